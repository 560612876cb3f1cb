/*
 * Builds and runs the dialog that edits the ID3v1 and ID3v2 tags of the playlist rows selected
 * when it is first shown. The controls hold the working values: ReadFields gathers them into a
 * TagEditor::Fields, a TagEditor call changes that copy, and ShowFields puts it back, which is the
 * path of loading and of both copy buttons. The first setVisible(true) runs Form_Load, which must
 * capture the rows before it loads their tags. Close, Escape and a completed save all end in
 * closeEvent, which gives the playlist window back and then emits Unloaded.
 */
#include "media/frmId3.h"

#include "shared/AppState.h"
#include "shared/modMisc.h"
#include "media/PlaylistLink.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnabledState.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WrappingCheckBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>
#include <initializer_list>

namespace {

// The layout of a page, in pixels: a column of right-aligned labels, the fields beside them.
constexpr int kLabelLeft = 4;
constexpr int kLabelWidth = 70;
constexpr int kFieldLeft = 78;
constexpr int kFieldRight = 315;
constexpr int kRowHeight = 22;
// A row is 22 pixels high, so this pitch leaves a gap of 4 between rows.
constexpr int kRowPitch = 26;
constexpr int kFirstRow = 8;

// Rows count from 0, so row 0 starts at 8, row 4 at 8 + 26 * 4 = 112 and row 5 at 138.
int RowTop(int row)
{
    return kFirstRow + kRowPitch * row;
}

QLabel* Caption(QWidget* page, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, page);
    // Plain text keeps QLabel from guessing that a caption is rich text and reading it as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(place);
    return label;
}

// A labelled line edit across a page at `top`; a limit of 0 is none.
QLineEdit* Field(QWidget* page, const char* name, const QString& label, int top, int maxLength = 0)
{
    Caption(page, label, QRect(kLabelLeft, top, kLabelWidth, kRowHeight));
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QLatin1String(name));
    // A QLineEdit with a maximum length of 0 takes no text at all, so "no limit" has to skip the
    // call and leave Qt's default in place.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setGeometry(kFieldLeft, top, kFieldRight - kFieldLeft, kRowHeight);
    return edit;
}

// The tag box at the top left of a page, with the track box and its label at the right.
QCheckBox* TagBox(QWidget* page, const char* name, const QString& caption, QLineEdit*& track, const char* trackName,
                  int trackLimit)
{
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(8, RowTop(0), 140, kRowHeight);
    Caption(page, QStringLiteral("Track #:"), QRect(170, RowTop(0), 90, kRowHeight));
    // The track box goes back through the reference parameter, as the return value is already the
    // check box. The genre list in YearAndGenre is handed out the same way.
    track = new QLineEdit(page);
    track->setObjectName(QLatin1String(trackName));
    if (trackLimit > 0)
        track->setMaxLength(trackLimit);
    track->setGeometry(264, RowTop(0), kFieldRight - 264, kRowHeight);
    return box;
}

// The year box and, beside it, the genre list, on row `row`.
QLineEdit* YearAndGenre(QWidget* page, const char* yearName, int yearLimit, QComboBox*& genre, const char* genreName,
                        bool editable)
{
    Caption(page, QStringLiteral("Year:"), QRect(kLabelLeft, RowTop(4), kLabelWidth, kRowHeight));
    auto* year = new QLineEdit(page);
    year->setObjectName(QLatin1String(yearName));
    if (yearLimit > 0)
        year->setMaxLength(yearLimit);
    year->setGeometry(kFieldLeft, RowTop(4), 36, kRowHeight);
    Caption(page, QStringLiteral("Genre:"), QRect(116, RowTop(4), 38, kRowHeight));
    genre = new QComboBox(page);
    genre->setObjectName(QLatin1String(genreName));
    genre->setEditable(editable);
    genre->setInsertPolicy(QComboBox::NoInsert); // a typed genre is a text, not a new entry
    genre->setGeometry(157, RowTop(4), kFieldRight - 157, kRowHeight);
    return year;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false); // Enter in a box saves or closes nothing
    button->setGeometry(place);
    return button;
}

// The genre names sorted as the lists show them: alphabetically, upper and lower case alike.
QStringList SortedGenres()
{
    QStringList names = TagEditor::Genres();
    // Names that differ only in case compare equal here; the stable sort keeps those in the order
    // Genres() gave them.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

} // namespace

// ---- The window -----------------------------------------------------------------------------

frmId3::frmId3(const PlaylistLink& playlist, ui::DialogService& dialogs)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), playlist_(playlist),
      dialogs_(dialogs), editor_(dialogs)
{
    setObjectName(QStringLiteral("frmId3"));
    setWindowTitle(QStringLiteral("Edit ID3"));
    // Closing deletes the object, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    setFont(font);
    // At 15 twips to a pixel, 5055 by 6330 twips comes to 337 by 422 pixels, which holds the
    // button row that ends at 392 + 24 = 416.
    setFixedSize(ui::PixelsFromTwipsX(WidthTwips), ui::PixelsFromTwipsY(HeightTwips));
    BuildControls();

    // The signals are connected only once BuildControls is done. Adding the first tab emits
    // currentChanged while frmv1 and frmv2 are still unset pointers, and tabTags_Click would use
    // them.
    connect(tabTags, &QTabBar::currentChanged, this, &frmId3::tabTags_Click);
    connect(chkID3v1, &QCheckBox::stateChanged, this, &frmId3::chkID3v1_Click);
    connect(chkID3v2, &QCheckBox::stateChanged, this, &frmId3::chkID3v2_Click);
    connect(cmdv1v2, &QPushButton::clicked, this, &frmId3::cmdv1v2_Click);
    connect(cmdv2v1, &QPushButton::clicked, this, &frmId3::cmdv2v1_Click);
    connect(cmdRevert, &QPushButton::clicked, this, &frmId3::cmdRevert_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmId3::cmdSave_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmId3::cmdOk_Click);
    connect(new ui::ActivationWatch(this), &ui::ActivationWatch::Activated, this, &frmId3::Form_Activate);
}

void frmId3::BuildControls()
{
    tabTags = new QTabBar(this);
    tabTags->setObjectName(QStringLiteral("tabTags"));
    tabTags->setDrawBase(false);
    tabTags->addTab(QStringLiteral("ID3v&1*"));
    tabTags->addTab(QStringLiteral("ID3v&2*"));
    // Taken after both tabs are added, because the size hint depends on the tabs and the font.
    const int tabHeight = tabTags->sizeHint().height();
    tabTags->setGeometry(6, 6, 325, tabHeight);

    // The strip's panel, with the two pages in the same place on it.
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    // The panel starts one pixel up, under the strip's last row, and ends at 386 whatever the tab
    // height. With tabs 24 high it starts at 6 + 24 - 1 = 29 and is 386 - 29 = 357 high.
    const int panelTop = 6 + tabHeight - 1;
    panel->setGeometry(6, panelTop, 325, 386 - panelTop);
    // Made after the strip, the panel would be stacked over it; lowering it leaves the tabs on top
    // in the row of pixels they share.
    panel->lower();
    // Coordinates within the panel, two pixels in on each side, so that the pages leave its border
    // visible.
    const QRect page(2, 2, panel->width() - 4, panel->height() - 4);

    frmv1 = new QFrame(panel);
    frmv1->setObjectName(QStringLiteral("frmv1"));
    frmv1->setGeometry(page);
    chkID3v1 = TagBox(frmv1, "chkID3v1", QStringLiteral("&ID3v1 tag"), txtTrack, "txtTrack", TagEditor::TrackLimit);
    txtTitle = Field(frmv1, "txtTitle", QStringLiteral("Title:"), RowTop(1), TagEditor::TitleLimit);
    txtArtist = Field(frmv1, "txtArtist", QStringLiteral("Artist:"), RowTop(2), TagEditor::ArtistLimit);
    txtAlbum = Field(frmv1, "txtAlbum", QStringLiteral("Album:"), RowTop(3), TagEditor::AlbumLimit);
    txtYear = YearAndGenre(frmv1, "txtYear", TagEditor::YearLimit, cmbGenre, "cmbGenre", false);
    txtComments = Field(frmv1, "txtComments", QStringLiteral("Comments:"), RowTop(5), TagEditor::CommentsLimit);
    cmdv1v2 = Button(frmv1, "cmdv1v2", QStringLiteral("Copy &to ID3v2"), QRect(8, 168, 150, 24));
    cmdv2v1 = Button(frmv1, "cmdv2v1", QStringLiteral("Copy &from ID3v2"), QRect(165, 168, 150, 24));

    frmMulti = new QGroupBox(QStringLiteral("Multiple File Options"), frmv1);
    frmMulti->setObjectName(QStringLiteral("frmMulti"));
    frmMulti->setGeometry(4, 200, 313, 108);
    chkMulti = new QCheckBox(QStringLiteral("&Do not write empty fields."), frmMulti);
    chkMulti->setObjectName(QStringLiteral("chkMulti"));
    chkMulti->setGeometry(8, 20, 297, 20);
    chkMulti->setChecked(true);
    chkTrackerize = new QCheckBox(QStringLiteral("&Add track # starting at first selected mp3 in list."), frmMulti);
    chkTrackerize->setObjectName(QStringLiteral("chkTrackerize"));
    chkTrackerize->setGeometry(8, 42, 297, 20);
    chkGrabTitle = new ui::WrappingCheckBox(
        QStringLiteral("&Grab title from filename (between the last \"-\" to \".mp3\")."), frmMulti);
    chkGrabTitle->setObjectName(QStringLiteral("chkGrabTitle"));
    chkGrabTitle->setGeometry(8, 64, 297, 36);

    frmv2 = new QFrame(panel);
    frmv2->setObjectName(QStringLiteral("frmv2"));
    frmv2->setGeometry(page);
    chkID3v2 = TagBox(frmv2, "chkID3v2", QStringLiteral("&ID3v2 tag"), txtTrack2, "txtTrack2", 0);
    txtTitle2 = Field(frmv2, "txtTitle2", QStringLiteral("Title:"), RowTop(1));
    txtArtist2 = Field(frmv2, "txtArtist2", QStringLiteral("Artist:"), RowTop(2));
    txtAlbum2 = Field(frmv2, "txtAlbum2", QStringLiteral("Album:"), RowTop(3));
    txtYear2 = YearAndGenre(frmv2, "txtYear2", 0, cmbGenre2, "cmbGenre2", true);
    Caption(frmv2, QStringLiteral("Comments:"), QRect(kLabelLeft, RowTop(5), kLabelWidth, kRowHeight));
    txtComments2 = new QPlainTextEdit(frmv2);
    txtComments2->setObjectName(QStringLiteral("txtComments2"));
    txtComments2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of being typed into the comment.
    txtComments2->setTabChangesFocus(true);
    txtComments2->setGeometry(kFieldLeft, RowTop(5), kFieldRight - kFieldLeft, 52);
    // 138 + 58 = 196, which is 6 pixels below the comment box of 52. The last of the five rows
    // then starts at 196 + 4 * 26 = 300.
    const int under = RowTop(5) + 58; // the rows under the comment box
    txtComposer = Field(frmv2, "txtComposer", QStringLiteral("Composer:"), under);
    txtOriginalArtist = Field(frmv2, "txtOriginalArtist", QStringLiteral("Orig. Artist:"), under + kRowPitch);
    txtCopyright = Field(frmv2, "txtCopyright", QStringLiteral("Copyright:"), under + 2 * kRowPitch);
    txtURL = Field(frmv2, "txtURL", QStringLiteral("URL:"), under + 3 * kRowPitch);
    txtEncoded = Field(frmv2, "txtEncoded", QStringLiteral("Encoded by:"), under + 4 * kRowPitch);

    cmdRevert = Button(this, "cmdRevert", QStringLiteral("&Revert"), QRect(6, 392, 80, 24));
    cmdSave = Button(this, "cmdSave", QStringLiteral("&Save"), QRect(165, 392, 80, 24));
    cmdOk = Button(this, "cmdOk", QStringLiteral("&Close"), QRect(251, 392, 80, 24));

    // The design: both tags ticked (so both captions starred), every field enabled, tab 1 shown.
    chkID3v1->setChecked(true);
    // No handler is connected yet, so the starred tab captions and enabled fields set up above
    // have to match these ticks already.
    chkID3v2->setChecked(true);
    // Made after frmv1 and in the same place, this page would cover it if left visible.
    frmv2->hide();
}

// Takes the values whether or not their controls are enabled: the fields of an unticked tag, and
// the three options when a single file is edited, are still reported.
TagEditor::Fields frmId3::ReadFields() const
{
    TagEditor::Fields f;
    f.ID3v1 = chkID3v1->isChecked();
    f.Track = txtTrack->text();
    f.Title = txtTitle->text();
    f.Artist = txtArtist->text();
    f.Album = txtAlbum->text();
    f.Year = txtYear->text();
    f.Comments = txtComments->text();
    // Index -1 means that no genre is chosen and gives an empty text, which ShowFields turns back
    // into -1.
    f.Genre = cmbGenre->currentIndex() >= 0 ? cmbGenre->currentText() : QString();
    f.ID3v2 = chkID3v2->isChecked();
    f.Track2 = txtTrack2->text();
    f.Title2 = txtTitle2->text();
    f.Artist2 = txtArtist2->text();
    f.Album2 = txtAlbum2->text();
    f.Year2 = txtYear2->text();
    // For an editable list this is the text in its edit box, so a typed genre that is not among
    // the entries is read too.
    f.Genre2 = cmbGenre2->currentText();
    f.Comments2 = txtComments2->toPlainText();
    f.Composer = txtComposer->text();
    f.OriginalArtist = txtOriginalArtist->text();
    f.Copyright = txtCopyright->text();
    f.URL = txtURL->text();
    f.Encoded = txtEncoded->text();
    f.Multi = chkMulti->isChecked();
    f.Trackerize = chkTrackerize->isChecked();
    f.GrabTitle = chkGrabTitle->isChecked();
    return f;
}

void frmId3::ShowFields(const TagEditor::Fields& f)
{
    // A changed tick runs chkID3v1_Click at once, which enables or disables the fields. Setting
    // text works on disabled controls as well, so the order of the calls below doesn't matter to
    // them.
    chkID3v1->setChecked(f.ID3v1);
    txtTrack->setText(f.Track);
    txtTitle->setText(f.Title);
    txtArtist->setText(f.Artist);
    txtAlbum->setText(f.Album);
    txtYear->setText(f.Year);
    txtComments->setText(f.Comments);
    // findText returns -1 for a genre that is not in the list, so such a genre shows as no choice
    // and reads back as empty. The match minds case: "rock" does not find "Rock".
    cmbGenre->setCurrentIndex(f.Genre.isEmpty() ? -1 : cmbGenre->findText(f.Genre, Qt::MatchExactly | Qt::MatchCaseSensitive));
    chkID3v2->setChecked(f.ID3v2);
    txtTrack2->setText(f.Track2);
    txtTitle2->setText(f.Title2);
    txtArtist2->setText(f.Artist2);
    txtAlbum2->setText(f.Album2);
    txtYear2->setText(f.Year2);
    // Sets the text only and leaves the list's current index alone, so a genre outside the list
    // survives a round trip through ReadFields.
    cmbGenre2->setEditText(f.Genre2);
    cmbGenre2->lineEdit()->setCursorPosition(0); // a long genre shows its start
    // setPlainText resets the cursor and the undo history, so an unchanged comment is left alone.
    if (txtComments2->toPlainText() != f.Comments2)
        txtComments2->setPlainText(f.Comments2);
    txtComposer->setText(f.Composer);
    txtOriginalArtist->setText(f.OriginalArtist);
    txtCopyright->setText(f.Copyright);
    txtURL->setText(f.URL);
    txtEncoded->setText(f.Encoded);
    chkMulti->setChecked(f.Multi);
    chkTrackerize->setChecked(f.Trackerize);
    chkGrabTitle->setChecked(f.GrabTitle);
}

// Loading hangs on the first show, and a hide before that passes straight through. If the load
// closes the editor, the base call is skipped and the window does not appear.
void frmId3::setVisible(bool visible)
{
    if (visible && !loaded_) {
        // Set before the load, so that a second show arriving while Form_Load has its message box
        // open does not load again.
        loaded_ = true;
        if (!Form_Load())
            return; // closed: nothing to show
    }
    QDialog::setVisible(visible);
}

// ---- Handlers -------------------------------------------------------------------------------

bool frmId3::Form_Load()
{
    // 1. The width, and both pages in the same place with the ID3v1 page showing.
    setFixedWidth(ui::PixelsFromTwipsX(WidthTwips));
    frmv1->move(frmv2->pos());
    frmv1->show();
    frmv2->hide();

    // 2. Both genre lists.
    const QStringList genres = SortedGenres();
    // The lists must be filled before LoadTags, since ShowFields looks the ID3v1 genre up among
    // the entries.
    cmbGenre->clear();
    cmbGenre->addItems(genres);
    // Adding entries to an empty QComboBox selects the first one; -1 takes that back, or the first
    // genre would look chosen.
    cmbGenre->setCurrentIndex(-1);
    cmbGenre2->clear();
    cmbGenre2->addItems(genres);
    cmbGenre2->setCurrentIndex(-1);

    // 3. The selected rows, captured with their records and paths: the save keeps to them.
    editor_.CaptureTargets(playlist_.List());

    // 4. Their tags.
    if (!LoadTags())
        return false;

    // 5. The ID3v2 page when that tag is to be written.
    if (chkID3v2->isChecked())
        tabTags->setCurrentIndex(1);
    ui::CentreOnScreen(this);
    return true;
}

// Runs on each activation, so a change of state.OnTop to true while the editor is open takes
// effect the next time it becomes active.
void frmId3::Form_Activate()
{
    if (state.OnTop)
        modMisc::SetTopMost(this, true);
}

bool frmId3::LoadTags()
{
    // The count comes from the rows captured in Form_Load, not from the playlist's present
    // selection.
    if (editor_.SelectedCount() <= 0) {
        dialogs_.MessageBox(this, QStringLiteral("There are no MP3s selected. (The frog leaps over the toad)"),
                            QStringLiteral("Error"), ui::MsgIcon::Exclamation, ui::MsgButtons::Ok);
        // The close defers the deletion, so the object still exists for the return. The false
        // result tells Form_Load and setVisible to stop.
        cmdOk_Click();
        return false;
    }
    // The editor starts from what the controls hold now, so a value it leaves alone stays as it is
    // on screen.
    TagEditor::Fields fields = ReadFields();
    editor_.LoadTags(fields);
    ShowFields(fields);
    // Read back from the controls rather than passed from `fields`, because showing can change a
    // value: a line edit cuts a text at its maximum length, and an unlisted ID3v1 genre turns
    // empty. The editor is thus told what is really on screen.
    editor_.NoteShown(ReadFields());
    const bool multi = editor_.MultiFile();
    for (QCheckBox* option : std::initializer_list<QCheckBox*>{chkMulti, chkTrackerize, chkGrabTitle})
        option->setEnabled(multi);
    // Only for several files. With a single file Revert leaves the current tab as it is; the
    // switch at opening is made by Form_Load.
    if (multi && chkID3v2->isChecked())
        tabTags->setCurrentIndex(1);
    return true;
}

// The tab bar holds no pages of its own, so exactly one of the two frames is made visible here.
void frmId3::tabTags_Click()
{
    const bool first = tabTags->currentIndex() == 0;
    frmv1->setVisible(first);
    frmv2->setVisible(!first);
}

// Runs for a click and for a change made by ShowFields. Unticking disables the fields but keeps
// their text, so ticking again brings them back as they were. Of the copy buttons only cmdv1v2 is
// switched here, as ID3v1 is its source.
void frmId3::chkID3v1_Click()
{
    const bool on = chkID3v1->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{txtTitle, txtAlbum, txtArtist, txtTrack, txtComments, cmbGenre,
                                                      txtYear, cmdv1v2})
        w->setEnabled(on);
    tabTags->setTabText(0, on ? QStringLiteral("ID3v&1*") : QStringLiteral("ID3v&1"));
}

// Also switches cmdv2v1, although that button lies on the ID3v1 page: it copies from ID3v2, so it
// follows this tag's box.
void frmId3::chkID3v2_Click()
{
    const bool on = chkID3v2->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{txtTitle2, txtAlbum2, txtArtist2, txtTrack2, txtComments2,
                                                      cmbGenre2, txtYear2, txtComposer, txtOriginalArtist,
                                                      txtCopyright, txtURL, txtEncoded, cmdv2v1})
        w->setEnabled(on);
    tabTags->setTabText(1, on ? QStringLiteral("ID3v&2*") : QStringLiteral("ID3v&2"));
}

void frmId3::cmdv1v2_Click()
{
    TagEditor::Fields fields = ReadFields();
    TagEditor::CopyToID3v2(fields);
    ShowFields(fields);
    // The button is on the ID3v1 page, so the tab is changed to show the result. cmdv2v1_Click
    // needs no such step, because its result lands on the page it was clicked on.
    tabTags->setCurrentIndex(1);
}

void frmId3::cmdv2v1_Click()
{
    TagEditor::Fields fields = ReadFields();
    TagEditor::CopyFromID3v2(fields);
    ShowFields(fields);
}

// Loads again for the rows captured at opening, whatever is selected in the playlist by now, and
// replaces the edits in the controls.
void frmId3::cmdRevert_Click()
{
    LoadTags();
}

void frmId3::cmdSave_Click()
{
    setCursor(Qt::WaitCursor);
    TagEditor::Fields fields = ReadFields();
    // Save takes `fields` by reference and can alter it; of those changes only the track number is
    // put back into a control.
    const TagEditor::SaveResult result = editor_.Save(fields, playlist_, this);
    txtTrack->setText(fields.Track); // a track number over 255 shows as 255
    // Restored before the result is looked at, so an editor that stays open does not keep the wait
    // cursor. With a result other than Completed it stays open with the entries in place.
    unsetCursor();
    if (result == TagEditor::SaveResult::Completed)
        cmdOk_Click();
}

void frmId3::cmdOk_Click()
{
    close();
}

// QDialog's own reject hides the dialog without a close event, so the playlist window would stay
// disabled and Unloaded would not be emitted. Going through close() runs closeEvent.
void frmId3::reject()
{
    cmdOk_Click();
}

void frmId3::closeEvent(QCloseEvent* event)
{
    // Every way out gives the playlist window back, a close from the window system too; the
    // editor then goes (deleted later, so that the click that closed it can finish).
    ReleasePlaylist();
    // QWidget's version is called on purpose to pass over QDialog's, which calls reject() for a
    // visible dialog. Here that leads back into close(), and the event would then be ignored
    // because the dialog is still visible.
    QWidget::closeEvent(event);
    // Emitted while the object still exists and after the playlist window has been released, so a
    // receiver can rely on both.
    emit Unloaded();
}

void frmId3::ReleasePlaylist()
{
    ui::ReleaseDisabled(&playlist_.Window(), this);
}
