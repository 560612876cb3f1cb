#pragma once
// The player's application object. A failure that no part of the program handles, thrown while an
// event is delivered or handed here by the start-up, ends the program with a message that says
// what failed (no memory left, or the failure's own text), instead of running on in a state no
// one knows or leaving through Qt's event loop.

#include <QApplication>
#include <QString>

#include <exception>

namespace ui {
class DialogService;
}

class PlayerApplication : public QApplication {
public:
    // The failure's message box is one of `dialogs`, which outlives the application object.
    PlayerApplication(int& argc, char** argv, ui::DialogService& dialogs);

    bool notify(QObject* receiver, QEvent* event) override;

    // The message that tells of `failure`.
    static QString FailureText(const std::exception_ptr& failure);
    // Writes the message to standard error, shows it in a message box when one can be shown, and
    // ends the program at once with exit code 70.
    [[noreturn]] void EndOnFailure(const std::exception_ptr& failure);

private:
    ui::DialogService& dialogs_;
};
