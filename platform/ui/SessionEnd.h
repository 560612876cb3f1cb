#pragma once
// The end of the program asked for from outside: SIGTERM (a logout, a shut-down, `kill`), SIGINT
// (Ctrl+C), SIGHUP (the terminal went away) and the session manager's end of session, which Qt
// turns into a quit of the application. Each calls back once, on the window thread from its event
// loop, never from inside a signal handler: the handler only writes the signal into a pipe that a
// socket notifier watches. Where Windows sends its end-of-session message, Linux sends these.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace ui {

class SessionEnd : public QObject {
    Q_OBJECT
public:
    // One at a time. The handlers stay until the object goes; the default ones come back then.
    explicit SessionEnd(std::function<void()> onEnd, QObject* parent = nullptr);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // The end was asked for (and the callback has run).
    bool Requested() const { return requested_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void signalArrived();
    void end();

    std::function<void()> onEnd_;
    QSocketNotifier* notifier_ = nullptr;
    int pipe_[2] = {-1, -1};
    bool requested_ = false;
};

} // namespace ui
