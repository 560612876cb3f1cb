/*
 * Catches what escapes an event's delivery, words it by its type and ends the process. Each stage
 * of the report has its own catch, so a second failure while reporting still reaches the exit.
 */
#include "core/PlayerApplication.h"

#include "platform/ui/Dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>

PlayerApplication::PlayerApplication(int& argc, char** argv, ui::DialogService& dialogs)
    : QApplication(argc, argv), dialogs_(dialogs)
{
}

bool PlayerApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Never returns, so no result for the event is needed here.
        EndOnFailure(std::current_exception());
    }
}

QString PlayerApplication::FailureText(const std::exception_ptr& failure)
{
    const QString ends = QStringLiteral("Tav Player has to end: ");
    try {
        // Rethrown to sort it by type; bad_alloc comes first because it is itself a
        // std::exception.
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return ends + QStringLiteral("there is not enough memory left.");
    } catch (const std::exception& other) {
        return ends + QStringLiteral("an unexpected failure (%1).").arg(QString::fromLocal8Bit(other.what()));
    } catch (...) {
        return ends + QStringLiteral("an unexpected failure.");
    }
}

void PlayerApplication::EndOnFailure(const std::exception_ptr& failure)
{
    // Stays empty when building the message throws, which later skips the message box.
    QString text;
    try {
        text = FailureText(failure);
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    } catch (...) {
        // A plain literal, as building a QString may be what just failed.
        std::fputs("Tav Player has to end: there is not enough memory left.\n", stderr);
    }
    // _Exit need not flush open streams, so the line is pushed out here.
    std::fflush(stderr);
    // The message box needs memory too; without it the line above has said it.
    try {
        if (!text.isEmpty())
            dialogs_.MessageBox(nullptr, text, QStringLiteral("Tav Player"), ui::MsgIcon::Critical,
                                ui::MsgButtons::Ok);
    } catch (...) {
    }
    // Nothing more runs: whatever the failure left half done is not saved over the user's files.
    std::_Exit(70);
}
