#pragma once
// The pitch dialog: changes the playback frequency of the song that plays, live, with a slider.
// It remembers the frequency the song had when the dialog took it over (Update) and puts it back
// on Reset and when the dialog closes. Closing unloads it (Unloaded tells its owner, the main
// window, which lets it go): the next showing loads it anew.

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;
class QSlider;
class DMC;

class frmPitch : public QDialog {
    Q_OBJECT
public:
    // Made hidden by the main window at its first use after the last unload, a top-level window
    // without a Qt parent, on the main window's engine; Form_Load then takes over the song that
    // plays (Update).
    explicit frmPitch(::DMC& engine);
    ~frmPitch() override;

    // Client size in twips.
    static constexpr int DesignWidthTwips = 4680;
    static constexpr int DesignHeightTwips = 1125;

    // --- Controls ----------------------------------------------------------------------------
    QSlider* sdrFreq;      // 100 to 100000 Hz
    QLabel* Label1;        // "Current Frequency:"
    QLabel* Label2;        // the slider's value and " Hz"
    QPushButton* cmdReset; // Enter presses it

    // The engine's frequency as the last Update took it while a song played; 0 before that.
    int32_t m_lOriginalFreq = 0;

    // Takes over the song that plays now: the slider shows its frequency and Reset and closing
    // return to it. With nothing playing the controls are disabled and the slider rests at its
    // lowest place.
    void Update();

    // --- Handlers ----------------------------------------------------------------------------
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void sdrFreq_Scroll();
    void cmdReset_Click();

signals:
    // The dialog closed (Form_Unload ran): its owner lets it go.
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc does nothing: the dialog has no cancel button.
    void reject() override {}

private:
    ::DMC& engine_;

    void ShowFrequency();
    void SetControlsEnabled(bool enabled);
};
