#pragma once
// The one window of its kind that a program loads at its first use and unloads on demand (a
// dialog): Instance makes it hidden when none is loaded, Loaded answers it or nullptr, Unload
// deletes it. However the window goes, it is no longer reported loaded.
//
//   class frmAbout : public QDialog, public ui::SingleWindow<frmAbout> { ... };

namespace ui {

template <class Window>
class SingleWindow {
public:
    static Window& Instance()
    {
        if (!loaded_)
            loaded_ = new Window();
        return *loaded_;
    }
    static Window* Loaded() { return loaded_; }
    static void Unload() { delete loaded_; }

protected:
    SingleWindow() = default;
    ~SingleWindow() { Forget(); }
    // From here on this window is no longer the loaded one (a window that closes for good and is
    // deleted later).
    void Forget()
    {
        if (loaded_ == static_cast<Window*>(this))
            loaded_ = nullptr;
    }

private:
    static inline Window* loaded_ = nullptr;
};

} // namespace ui
