/*
 * Funnels termination signals and Qt's quit event into one callback. The signal handler writes a
 * byte to a pipe, the notifier wakes the event loop, and signalArrived empties the pipe and calls
 * end(). The quit event reaches end() through the application's event filter, and requested_ keeps
 * the two paths from calling back twice.
 */
#include "platform/ui/SessionEnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace ui {

namespace {

constexpr int EndSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_writeEnd = -1;

void onSignal(int signal)
{
    // The handler may interrupt code that is about to read errno, and write can change it.
    const int saved = errno;
    const char byte = char(signal);
    // Non-blocking: a pipe that is full already holds a wake-up.
    [[maybe_unused]] const ssize_t n = write(g_writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

SessionEnd::SessionEnd(std::function<void()> onEnd, QObject* parent)
    : QObject(parent), onEnd_(std::move(onEnd))
{
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) == 0) {
        // Set before the handlers are installed, so that a signal arriving at once finds the pipe.
        g_writeEnd = pipe_[1];
        notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::signalArrived);
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : EndSignals)
            sigaction(signal, &action, nullptr);
    }
    // The session manager's end of session reaches the application as a quit.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

SessionEnd::~SessionEnd()
{
    if (g_writeEnd == pipe_[1]) {
        // Default handling returns before the descriptor is forgotten and closed, so a later
        // signal does not write to a closed or reused one.
        for (int signal : EndSignals)
            std::signal(signal, SIG_DFL);
        g_writeEnd = -1;
    }
    delete notifier_;
    for (int fd : pipe_)
        if (fd >= 0)
            close(fd);
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event)
{
    // Before Qt closes the windows itself, in no order of ours.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
        end();
    return QObject::eventFilter(watched, event);
}

void SessionEnd::signalArrived()
{
    char bytes[16];
    // Reads until the non-blocking pipe is empty; leftover bytes would fire the notifier again.
    // Several signals thus merge into one end().
    while (read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    end();
}

void SessionEnd::end()
{
    if (requested_)
        return;
    // Set before the callback, so a quit it triggers returns above instead of calling it again.
    requested_ = true;
    if (onEnd_)
        onEnd_();
}

} // namespace ui
