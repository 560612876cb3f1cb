#pragma once
// The file information window "File Info": for one playlist entry its path, size, the three file
// times (local time), the hidden and read-only attributes (shown, never changed), the stream
// information and which tags the file holds. Shown owned by the playlist window, which stays
// enabled: while the window is shown, each click on a playlist row shows that row's file. Close
// (also Enter and Escape) unloads it.
//
// A top-level window with no Qt parent. Each activation and each row click reads the file anew.

#include "shared/clsFile.h"


#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class PlaylistLink;

class frmInfo : public QDialog {
    Q_OBJECT
public:
    // Size in twips (the inside of the window).
    static constexpr int WidthTwips = 6090;
    static constexpr int HeightTwips = 2970;

    // Made hidden by the playlist window at its first use, on what `playlist` gives (which
    // outlives the window). Closing it destroys it once the close is done (Unloaded tells its
    // owner); the owner's unload destroys it at once. The owner calls UpdateInfo on a row click
    // while the window is shown.
    explicit frmInfo(const PlaylistLink& playlist);

    // --- Controls ---------------------------------------------------------------------------------
    QLineEdit* txtLocation;       // the path, disabled, its end in view
    QGroupBox* frmFile;           // "File Info"
    QLabel* lblSize;
    QLabel* lblCreated;
    QLabel* lblModified;
    QLabel* lblLastAccessed;
    QCheckBox* chkHidden;
    QCheckBox* chkReadonly;
    QGroupBox* frmStream;         // "Mp3 Info"
    QLabel* lblLength;
    QLabel* lblBitrate;
    QLabel* lblFrequency;
    QLabel* lblMode;
    QLabel* lblFrames;
    QLabel* lblVersion;
    QLabel* lblTags;
    QPushButton* Command1;        // "&Close", the default and the cancel button

    // The file whose attributes the two boxes show.
    clsFile ShownFile;

    // Fills the window for the first selected row of the playlist (the entry shown last when none
    // is selected), reading the file anew.
    void UpdateInfo();

    // --- Handlers ---------------------------------------------------------------------------------
    void Form_Activate();
    void chkHidden_Click();
    void chkReadonly_Click();
    void Command1_Click();

protected:
    void reject() override; // Escape
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

signals:
    // The window closed; it is deleted once the close is done.
    void Unloaded();

private:
    const PlaylistLink& playlist_;
    void BuildControls();

    bool centred_ = false;
};
