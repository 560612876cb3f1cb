// A DDE server in a process of its own, for tests that must take its descriptors away:
//   dde_test_server SERVICE TOPIC OPEN_FILES_LIMIT
// lowers its limit of open files, listens, and prints "listening PATH", then one line
// "execute TEXT" per request. Lines on its standard input: "fill" opens /dev/null until no
// descriptor is left (then prints "filled"), "free" closes those again (then prints "freed").

#include "platform/dde/DdeServer.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

void Say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const rlim_t limit = rlim_t(std::atol(argv[3]));
    const rlimit files{limit, limit};
    if (setrlimit(RLIMIT_NOFILE, &files) != 0)
        return 3;
    QCoreApplication app(argc, argv);
    dde::Server server(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    QObject::connect(&server, &dde::Server::Execute, [](const QString& text) { Say("execute " + text.toUtf8()); });
    QString error;
    if (!server.Listen(&error)) {
        Say("error " + error.toUtf8());
        return 1;
    }
    Say("listening " + server.Path().toUtf8());

    std::vector<int> held;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // In the sanitizer build, the first check of a member call on a type reads the object's
    // type through a pipe, which a process without descriptors cannot make: the server's notifier
    // type is checked here, while there are descriptors.
    input.setEnabled(true);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64] = {};
        const ssize_t got = read(STDIN_FILENO, line, sizeof line - 1);
        if (got <= 0) {
            app.quit();
            return;
        }
        const QByteArray command = QByteArray(line, int(got)).trimmed();
        if (command == "fill") {
            for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
                held.push_back(fd);
            Say("filled");
        } else if (command == "free") {
            for (int fd : held)
                close(fd);
            held.clear();
            Say("freed");
        }
    });
    return app.exec();
}
