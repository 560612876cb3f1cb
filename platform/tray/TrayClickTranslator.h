#pragma once
// Turns the activations that Qt reports for a tray icon into the button messages of a notify
// icon: down and up of each button, and the double-clicks.
//
// Qt reports one activation per click, and only some trays report a left double-click of their
// own (the XEmbed tray does, a StatusNotifier host does not). A second click of the same button
// within the double-click interval therefore counts as its double-click, as it would on a
// desktop that delivers every button message.

#include <QSystemTrayIcon>

#include <vector>

namespace tray {

enum class Mouse { LButtonDown, LButtonUp, LButtonDblClk, RButtonDown, RButtonUp, RButtonDblClk };

class ClickTranslator {
public:
    explicit ClickTranslator(int doubleClickIntervalMs) : intervalMs_(doubleClickIntervalMs) {}

    // The messages of one activation that came at `atMs` (a monotonic clock, milliseconds).
    std::vector<Mouse> Translate(QSystemTrayIcon::ActivationReason reason, qint64 atMs);

private:
    enum class Button { None, Left, Right };
    // A click that could still become the first half of a double-click.
    bool PairsWithLast(Button button, qint64 atMs) const;

    int intervalMs_;
    Button lastButton_ = Button::None;
    qint64 lastAtMs_ = 0;
};

} // namespace tray
