// A program of the player's application object alone, for test_failure_end: it throws what its
// argument names from an event handler (a timer's), or hands a failure of its start-up to the
// application's end as the player's main does. Message boxes are written to standard output.
//
//   failure_end_child memory|other|unknown|startup

#include "core/PlayerApplication.h"

#include "platform/ui/Dialogs.h"

#include <QTimer>

#include <cstdio>
#include <new>
#include <stdexcept>

namespace {

class PrintedDialogs : public ui::FakeDialogService {
public:
    ui::MsgResult MessageBox(QWidget* owner, const QString& text, const QString& title, ui::MsgIcon icon,
                             ui::MsgButtons buttons) override
    {
        std::printf("message box \"%s\", critical %d: %s\n", qPrintable(title), int(icon == ui::MsgIcon::Critical),
                    qPrintable(text));
        std::fflush(stdout);
        return ui::FakeDialogService::MessageBox(owner, text, title, icon, buttons);
    }
};

[[noreturn]] void Fail(const QByteArray& what)
{
    if (what == "memory")
        throw std::bad_alloc();
    if (what == "other")
        throw std::runtime_error("the disk is on fire");
    throw 42;
}

} // namespace

int main(int argc, char** argv)
{
    PrintedDialogs dialogs;
    PlayerApplication app(argc, argv, dialogs);
    const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (what == "startup") {
        try {
            Fail("other");
        } catch (...) {
            app.EndOnFailure(std::current_exception());
        }
    }
    QTimer::singleShot(0, [what] { Fail(what); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(0); }); // the failure never came
    return app.exec();
}
