#include "platform/ui/EnabledState.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace ui {

namespace {

// The holds on one window, kept as a child of it so that they go with it.
class WindowHolds : public QObject {
    Q_OBJECT
public:
    explicit WindowHolds(QWidget* window) : QObject(window), window_(window) {}

    void Hold(QObject* holder)
    {
        Prune();
        for (const QPointer<QObject>& held : holders_)
            if (held == holder)
                return;
        holders_.emplace_back(holder);
        // A holder that goes away without letting go frees the window all the same.
        connect(holder, &QObject::destroyed, this, &WindowHolds::Prune);
        Apply();
    }

    void Release(QObject* holder)
    {
        Prune();
        const auto before = holders_.size();
        std::erase_if(holders_, [holder](const QPointer<QObject>& held) { return held == holder; });
        if (holders_.size() != before) {
            disconnect(holder, &QObject::destroyed, this, &WindowHolds::Prune);
            Apply();
        }
    }

    int Count() const
    {
        int count = 0;
        for (const QPointer<QObject>& held : holders_)
            count += held ? 1 : 0;
        return count;
    }

private:
    // Drops holders that were destroyed (QPointer turned null) and applies the state.
    void Prune()
    {
        const auto before = holders_.size();
        std::erase_if(holders_, [](const QPointer<QObject>& held) { return held.isNull(); });
        if (holders_.size() != before)
            Apply();
    }

    void Apply()
    {
        if (window_)
            window_->setEnabled(holders_.empty());
    }

    QPointer<QWidget> window_;
    std::vector<QPointer<QObject>> holders_;
};

WindowHolds* HoldsOf(const QWidget* window)
{
    return window ? window->findChild<WindowHolds*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void HoldDisabled(QWidget* window, QObject* holder)
{
    if (!window || !holder)
        return;
    WindowHolds* holds = HoldsOf(window);
    if (!holds)
        holds = new WindowHolds(window);
    holds->Hold(holder);
}

void ReleaseDisabled(QWidget* window, QObject* holder)
{
    if (WindowHolds* holds = HoldsOf(window))
        holds->Release(holder);
}

int DisabledHolds(const QWidget* window)
{
    const WindowHolds* holds = HoldsOf(window);
    return holds ? holds->Count() : 0;
}

} // namespace ui

#include "EnabledState.moc"
