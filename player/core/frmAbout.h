#pragma once
// The about dialog: the program's logo, name and version, the build line, the credits and the two
// usage counters (starts, time played), refreshed at every activation. Ok hides it.


#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // Made hidden by the main window at its first use, a top-level window without a Qt parent;
    // the main window's unload destroys it.
    frmAbout();
    ~frmAbout() override;

    // Client size in twips (the height holds the counter line on two lines).
    static constexpr int DesignWidthTwips = 5715;
    static constexpr int DesignHeightTwips = 3090;

    // --- Controls ----------------------------------------------------------------------------
    QLabel* Picture1;          // the logo, at its own size
    QLabel* lblTitle;          // "Tav Player" and the version
    QLabel* lblBuild;          // "Build #", the revision and the executable's date
    QGroupBox* fraCredits;     // "Credits"
    QPlainTextEdit* txtCredits;
    QLabel* lblCounter;        // starts and time played
    QPushButton* cmdOk;        // Enter and Esc press it

    // --- Handlers ----------------------------------------------------------------------------
    void Form_Activate();
    void cmdOk_Click();

protected:
    void reject() override;
};
