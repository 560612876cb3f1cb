#pragma once
// The skin chooser: lists the skin files of the "skins" folder by their "Name", shows the author
// and the readme of the selected one, and puts the chosen skin on both windows (Load) through the
// main window's skin loader. It keeps its own list of the skin files, so that a folder search of
// the playlist made while it is open cannot change what Load finds. Every activation
// (ui::ActivationWatch) lists the skins anew.

#include "playlist/colFiles.h"


#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class frmMain;

class frmSkin : public QDialog {
    Q_OBJECT
public:
    // Made hidden by the main window `main` at its first use, a top-level window without a Qt
    // parent; Load applies the chosen skin to `main`, whose unload destroys the dialog.
    explicit frmSkin(frmMain& main);
    ~frmSkin() override;

    // Client size in twips.
    static constexpr int DesignWidthTwips = 6105;
    static constexpr int DesignHeightTwips = 3000;
    // The largest readme shown; a larger file leaves the box empty.
    static constexpr qint64 MaxReadmeBytes = 1024 * 1024;

    // --- Controls ----------------------------------------------------------------------------
    QLabel* Label1;            // "Available skins:"
    QListWidget* lstSkins;     // one entry per skin file, in the order of SkinFiles
    QGroupBox* frmInfo;        // "Skin Info"
    QLabel* Label2;            // "Author:"
    QLabel* lblAuthor;
    QPlainTextEdit* txtReadme;
    QPushButton* cmdLoad;
    QPushButton* cmdOk;        // Esc presses it, and Enter while no other button has the focus

    // The skin files found by the last activation; list entry k is file k + 1.
    colFiles SkinFiles;

    // --- Handlers ----------------------------------------------------------------------------
    void Form_Activate();
    void lstSkins_Click();
    void cmdLoad_Click();
    void cmdOk_Click();

protected:
    void reject() override;

private:
    frmMain& main_;

    // The file of the selected entry, or nullptr when none is selected.
    clsFile* SelectedFile() const;
};
