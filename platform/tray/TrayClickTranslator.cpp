/*
 * Remembers the button and time of the last single click and answers an activation with two
 * messages or none. A second click that pairs with the remembered one becomes a double-click and
 * clears the memory.
 */
#include "platform/tray/TrayClickTranslator.h"

namespace tray {

bool ClickTranslator::PairsWithLast(Button button, qint64 atMs) const
{
    // With an interval of 400 ms, a click at 1000 pairs with one at 1400 but not at 1401.
    return lastButton_ == button && atMs - lastAtMs_ <= intervalMs_;
}

std::vector<Mouse> ClickTranslator::Translate(QSystemTrayIcon::ActivationReason reason, qint64 atMs)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        if (PairsWithLast(Button::Left, atMs)) {
            lastButton_ = Button::None; // a third click starts anew
            return {Mouse::LButtonDblClk, Mouse::LButtonUp};
        }
        lastButton_ = Button::Left;
        lastAtMs_ = atMs;
        return {Mouse::LButtonDown, Mouse::LButtonUp};
    case QSystemTrayIcon::DoubleClick:
        // Cleared so that the next click is a plain one and not paired with an earlier Trigger.
        lastButton_ = Button::None;
        return {Mouse::LButtonDblClk, Mouse::LButtonUp};
    case QSystemTrayIcon::Context:
        if (PairsWithLast(Button::Right, atMs)) {
            lastButton_ = Button::None;
            return {Mouse::RButtonDblClk, Mouse::RButtonUp};
        }
        lastButton_ = Button::Right;
        lastAtMs_ = atMs;
        return {Mouse::RButtonDown, Mouse::RButtonUp};
    default:
        // Middle clicks and anything else are no messages of the icon's owner.
        lastButton_ = Button::None;
        return {};
    }
}

} // namespace tray
