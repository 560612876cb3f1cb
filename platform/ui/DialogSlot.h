#pragma once
// A dialog that its owner window makes at its first use and holds until it unloads it: the owner
// keeps one slot per dialog as a member and hands the dialog what it uses when it makes it.
//
//   ui::DialogSlot<frmAbout> about_;
//   frmAbout& About() { return about_.Get([] { return new frmAbout(); }); }

#include <QObject>

#include <utility>

namespace ui {

template <class Dialog>
class DialogSlot {
public:
    DialogSlot() = default;
    DialogSlot(const DialogSlot&) = delete;
    DialogSlot& operator=(const DialogSlot&) = delete;
    ~DialogSlot() { Unload(); }

    // The dialog, made by `make` (which returns a new one) when none is loaded.
    template <class Make>
    Dialog& Get(Make&& make)
    {
        if (!dialog_)
            dialog_ = std::forward<Make>(make)();
        return *dialog_;
    }
    // The same for a dialog that deletes itself once it has closed (Qt::WA_DeleteOnClose) and
    // then sends `closed`: from that signal on the slot is empty.
    template <class Make, class Signal>
    Dialog& Get(Make&& make, Signal closed)
    {
        if (!dialog_) {
            dialog_ = std::forward<Make>(make)();
            QObject::connect(dialog_, closed, dialog_, [this] { dialog_ = nullptr; });
        }
        return *dialog_;
    }
    // The dialog while one is loaded, else nullptr.
    Dialog* IfLoaded() const { return dialog_; }
    // Hands the dialog over (the slot is empty afterwards): nullptr when none is loaded.
    Dialog* Take() { return std::exchange(dialog_, nullptr); }
    // Destroys the dialog at once.
    void Unload() { delete Take(); }

private:
    Dialog* dialog_ = nullptr;
};

} // namespace ui
