// ddeexec SERVICE TOPIC TEXT: sends one execute request over a DDE link.
// Exit code 0 when the server acknowledged it, 1 when it could not be delivered, 2 on bad usage.

#include "platform/dde/DdeClient.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fputs("usage: ddeexec SERVICE TOPIC TEXT\n", stderr);
        return 2;
    }
    QString error;
    if (!dde::Execute(args.at(1), args.at(2), args.at(3), 5000, &error)) {
        std::fprintf(stderr, "ddeexec: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
