#pragma once
// The tag editor "Edit ID3": the ID3v1 and ID3v2 tags of the playlist rows selected when it opens,
// one tab for each version, with Copy to / Copy from between them, the options for several files,
// Revert, Save and Close (also Escape). It is shown owned by the playlist window, which is held
// disabled while the editor is open; its Close (and the end of a save) gives the playlist window
// back. The work itself is TagEditor's; the window maps its controls onto TagEditor::Fields.
//
// A top-level window with no Qt parent (a Qt child would be disabled with the playlist window).
// Its tags are loaded when it is first shown; with no row selected it says so and closes without
// showing.

#include "media/TagEditor.h"


#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace ui {
class DialogService;
class WrappingCheckBox;
}

class PlaylistLink;

class frmId3 : public QDialog {
    Q_OBJECT
public:
    // Size in twips (the inside of the window).
    static constexpr int WidthTwips = 5055;
    static constexpr int HeightTwips = 6330;

    // Made hidden by the playlist window at its first use, on what `playlist` gives (which
    // outlives the editor). Closing it destroys it once the close is done (Unloaded tells its
    // owner); the owner's unload destroys it at once, and its hold on the playlist window with it.
    // Its messages go through `dialogs`.
    frmId3(const PlaylistLink& playlist, ui::DialogService& dialogs);

    // --- Controls ---------------------------------------------------------------------------------
    QTabBar* tabTags;             // "ID3v&1", "ID3v&2", with "*" while that tag is to be written
    QFrame* frmv1;                // the ID3v1 page
    QFrame* frmv2;                // the ID3v2 page, in the same place
    QCheckBox* chkID3v1;
    QLineEdit* txtTrack;
    QLineEdit* txtTitle;
    QLineEdit* txtArtist;
    QLineEdit* txtAlbum;
    QLineEdit* txtYear;
    QComboBox* cmbGenre;          // list entries only, sorted
    QLineEdit* txtComments;
    QPushButton* cmdv1v2;         // "Copy &to ID3v2"
    QPushButton* cmdv2v1;         // "Copy &from ID3v2"
    QGroupBox* frmMulti;          // "Multiple File Options"
    QCheckBox* chkMulti;
    QCheckBox* chkTrackerize;
    ui::WrappingCheckBox* chkGrabTitle;
    QCheckBox* chkID3v2;
    QLineEdit* txtTrack2;
    QLineEdit* txtTitle2;
    QLineEdit* txtArtist2;
    QLineEdit* txtAlbum2;
    QLineEdit* txtYear2;
    QComboBox* cmbGenre2;         // any text or a list entry, sorted
    QPlainTextEdit* txtComments2;
    QLineEdit* txtComposer;
    QLineEdit* txtOriginalArtist;
    QLineEdit* txtCopyright;
    QLineEdit* txtURL;
    QLineEdit* txtEncoded;
    QPushButton* cmdRevert;
    QPushButton* cmdSave;
    QPushButton* cmdOk;           // "&Close"

    // The rows that were selected when the editor opened.
    int32_t SelectedCount() const { return editor_.SelectedCount(); }
    const TagEditor& Editor() const { return editor_; }

    // The fields as the controls hold them, and the controls set from fields (the boxes' handlers
    // run for a box that changes).
    TagEditor::Fields ReadFields() const;
    void ShowFields(const TagEditor::Fields& fields);

    // --- Handlers ---------------------------------------------------------------------------------
    // The first showing: captures the selected rows and loads their tags; false when there were
    // none (the editor has closed).
    bool Form_Load();
    void Form_Activate();
    void tabTags_Click();
    void chkID3v1_Click();
    void chkID3v2_Click();
    void cmdv1v2_Click();
    void cmdv2v1_Click();
    void cmdRevert_Click();
    void cmdSave_Click();
    void cmdOk_Click();

    void setVisible(bool visible) override;

signals:
    // The editor closed; it is deleted once the close is done.
    void Unloaded();

protected:
    void reject() override; // Escape
    void closeEvent(QCloseEvent* event) override;

private:
    const PlaylistLink& playlist_;
    ui::DialogService& dialogs_;
    void BuildControls();
    // Loads the tags of the targets; with none, the message and the Close. False when closed.
    bool LoadTags();
    // Gives the playlist window back (once).
    void ReleasePlaylist();

    TagEditor editor_;
    bool loaded_ = false;
};
