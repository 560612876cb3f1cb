#pragma once
// The settings dialog: the general settings and the sound device, on two pages of a tab strip.
// Every activation (ui::ActivationWatch) reloads the controls from the settings values and locks
// the mixing choices the output device cannot change; the panning and tray-icon sliders act at
// once; Close copies the controls back, applies what can change while the program runs, saves the
// settings file and hides the dialog. A hidden frame edits the five hotkey slots, which are stored
// and never acted on.


#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedLayout;
class QTabBar;

class frmMain;
namespace ui {
class DialogService;
}

class frmSettings : public QDialog {
    Q_OBJECT
public:
    // Made hidden by the main window `main` at its first use, a top-level window without a Qt
    // parent; what the dialog changes while the program runs it applies to `main` and its
    // engine, and `main`'s unload destroys it. Its file dialog is one of `dialogs`.
    frmSettings(frmMain& main, ui::DialogService& dialogs);
    ~frmSettings() override;

    // Client size in twips.
    static constexpr int DesignWidthTwips = 6060;
    static constexpr int DesignHeightTwips = 5025;

    // --- Controls ----------------------------------------------------------------------------
    QTabBar* TabStrip1;          // "&General", "Sound &Device"
    QFrame* frmGeneral;
    QFrame* frmDevice;
    QPushButton* cmdClose;       // Enter and Esc press it

    // General page.
    QCheckBox* chkAlwaysTray;
    QCheckBox* chkMinimizeTray;
    QCheckBox* chkStartIntray;
    QCheckBox* chkAlwaysOntop;
    QCheckBox* chkNoID3;
    QCheckBox* chkSnap;
    QSlider* Slider1;            // tray icon 1 to 18
    QLabel* Image1;              // the icon at 32 x 32
    QLabel* Image2;              // the icon at 16 x 16

    // Hotkey frame (hidden; nothing shows it).
    QGroupBox* frmHotkeys;
    QLabel* Label1;
    QComboBox* cmdHotkey;
    QLabel* Label2;
    QComboBox* cmdActive;
    QLabel* Label3;
    QComboBox* cmdInactive;
    QLabel* Label4;
    QLineEdit* txtLocation;
    QPushButton* cmdBrowse;

    // Sound device page.
    QLabel* Label5;
    QComboBox* cmbDevices;       // "<Default Device>", then the engine's devices
    QLabel* Label6;
    QComboBox* cmbHz;            // "22050 hz", "44100 hz"
    QComboBox* cmbStereo;        // "Mono", "Stereo"
    QComboBox* cmbBits;          // "8-bits", "16-bits"
    QLabel* Label7;
    QComboBox* cmbBuffer;        // "500ms" to "2000ms"
    QLabel* Label8;
    QSlider* sdrPanning;         // -100 to 100
    QLabel* Label9;
    QLabel* Label10;

    // --- Handlers ----------------------------------------------------------------------------
    void Form_Activate();
    void TabStrip1_Click();
    void sdrPanning_Scroll();
    void Slider1_Scroll();
    void cmdClose_Click();
    void cmdHotkey_Click();
    void cmdActive_Click();
    void cmdInactive_Click();
    void cmdBrowse_Click();

protected:
    // Esc (and a close request) press Close.
    void reject() override;

private:
    frmMain& main_;
    ui::DialogService& dialogs_;

    QWidget* BuildGeneralPage();
    QWidget* BuildDevicePage();
    // The hotkey slot of the selected item of cmdHotkey (1 to 5), 0 when none is selected.
    int SelectedHotkey() const;
    void ShowTrayIconPreviews(int32_t index);

    QStackedLayout* pages_ = nullptr;
};
