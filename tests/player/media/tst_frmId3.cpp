// The tag editor window as a user meets it: opened on the selected rows with the playlist window
// held disabled, its tabs, boxes, limits and copy buttons, Revert, Close and Escape, the file
// information window closing meanwhile, main-window drops while it is open, always on top, the
// captions whole in DejaVu Sans; and a save over several rows with every option, read back by
// mutagen and kid3-cli. The editor opens from the row menu.

#include "media_window_fixture.h"
#include "ManualEngine.h"

#include "playlist/Drops.h"
#include "platform/audio/DMC.h"
#include "platform/ui/WrappingCheckBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QUrl>
#include <QWindow>

using mediawin::FileSpec;
using testsupport::Id3v1Tag;
using testsupport::PeerFrame;

namespace {

// With these four frames the ID3v2 boxes open showing "Song" and "Rock". The tests compare against
// those literals, so a change here has to be made there too.
const QList<PeerFrame> kSongV2 = {{"TIT2", "Song"}, {"TPE1", "Band"}, {"TALB", "Disc"}, {"TCON", "Rock"}};

// Sends a real click to the middle of the tab, so the editor's own tab handling runs, which
// setting the index directly would bypass. Index 0 is the ID3v1 tab, 1 the ID3v2 tab.
void ClickTab(QTabBar* tabs, int index)
{
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

} // namespace

// Qt Test runs init and cleanup around every test, and around every data row, so each one begins
// with a freshly started fixture. A test usually adds files, selects rows by number counted from
// 1, opens the editor and then works its widgets with mouse and keys. QVERIFY and QCOMPARE return
// from the test on failure, which is why the editor pointer is verified before it is used.
class tst_frmId3 : public QObject {
    Q_OBJECT

    mediawin::Fixture fx;

    // The widgets that follow the ID3v1 tick. The button copying from ID3v1 to ID3v2 is among
    // them, because it depends on its source tag. Tests compare against a list of 8 values, so
    // adding a widget here means changing those counts.
    QList<QWidget*> V1Fields(frmId3& e)
    {
        return {e.txtTitle, e.txtAlbum, e.txtArtist, e.txtTrack, e.txtComments, e.cmbGenre, e.txtYear, e.cmdv1v2};
    }
    // The counterpart for ID3v2, with the button that copies the other way; the tests expect 13
    // values from it.
    QList<QWidget*> V2Fields(frmId3& e)
    {
        return {e.txtTitle2,    e.txtAlbum2,   e.txtArtist2,        e.txtTrack2,    e.txtComments2,
                e.cmbGenre2,    e.txtYear2,    e.txtComposer,       e.txtOriginalArtist, e.txtCopyright,
                e.txtURL,       e.txtEncoded,  e.cmdv2v1};
    }
    // Gives one flag per widget, in the order passed in, so a single QCOMPARE checks a whole tab.
    // isEnabled does not depend on visibility, so the fields of the tab at the back can be checked
    // as well.
    static QList<bool> Enabled(const QList<QWidget*>& widgets)
    {
        QList<bool> out;
        for (QWidget* w : widgets)
            out << w->isEnabled();
        return out;
    }

private slots:
    // A failure here makes Qt Test skip all the tests, as none could run without the prepared
    // fixture.
    void initTestCase() { QVERIFY(fx.Prepare()); }
    void init() { fx.Start(); }
    // Qt Test calls this after a failed test too, so an editor left open by an early return does
    // not reach the next test.
    void cleanup() { fx.Stop(); }

    void opensOnOneFileWithBothTags()
    {
        // The two tags carry different titles, so a box filled from the wrong tag would be
        // noticed. The last two numbers of the ID3v1 tag are track and genre: 4 appears as text in
        // the track box, and 17 appears as "Rock".
        fx.AddFile("a.mp3", {Id3v1Tag("V1 title", "V1 artist", "", "1999", "hi", 0, 4, 17), kSongV2});
        fx.AddFile("b.mp3");
        // Rows count from 1, so this picks a.mp3 alone; b.mp3 stays in the list unselected and
        // must not add to SelectedCount.
        fx.Select({1});
        frmId3* editor = fx.OpenEditor();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QCOMPARE(editor->windowTitle(), QString("Edit ID3"));
        QCOMPARE(editor->SelectedCount(), 1);
        QCOMPARE(editor->tabTags->tabText(0), QString("ID3v&1*"));
        QCOMPARE(editor->tabTags->tabText(1), QString("ID3v&2*"));
        // When a file has both tags, the ID3v2 tab comes to the front.
        QCOMPARE(editor->tabTags->currentIndex(), 1);
        QVERIFY(editor->frmv2->isVisible());
        QVERIFY(!editor->frmv1->isVisible());
        // Both frames occupy the same rectangle, so only one may be visible at a time.
        QCOMPARE(editor->frmv1->geometry(), editor->frmv2->geometry());
        QCOMPARE(editor->txtTitle->text(), QString("V1 title"));
        QCOMPARE(editor->txtTrack->text(), QString("4"));
        QCOMPARE(editor->txtComments->text(), QString("hi"));
        QCOMPARE(editor->cmbGenre->currentText(), QString("Rock"));
        QCOMPARE(editor->txtTitle2->text(), QString("Song"));
        QCOMPARE(editor->cmbGenre2->currentText(), QString("Rock"));
        // One file: the options for several are off limits, their ticks as designed.
        QCOMPARE(Enabled({editor->chkMulti, editor->chkTrackerize, static_cast<QWidget*>(editor->chkGrabTitle)}),
                 QList<bool>({false, false, false}));
        QVERIFY(editor->chkMulti->isChecked());
        // Owned by the playlist window, which is disabled, while the editor itself stays usable.
        QVERIFY(!fx.Pl().isEnabled());
        QVERIFY(editor->isEnabled());
        // In Qt, disabling a widget also disables its children. The editor therefore has no parent
        // widget, and the tie to the playlist is made between the native windows, as the transient
        // parent.
        QCOMPARE(editor->parentWidget(), nullptr);
        QCOMPARE(editor->windowHandle()->transientParent(), fx.Pl().windowHandle());
        // The genre lists hold the 148 names, sorted.
        QCOMPARE(editor->cmbGenre->count(), 148);
        // Because the names are sorted, a position in the list is not the genre number stored in
        // an ID3v1 tag, where 0 is Blues. The tests therefore compare genres by their text.
        QCOMPARE(editor->cmbGenre->itemText(0), QString("A Capella"));
        QCOMPARE(editor->cmbGenre->itemText(147), QString("Vocal"));
        QCOMPARE(editor->cmbGenre2->count(), 148);
    }

    void opensOnOneFileWithoutID3v2()
    {
        // The empty frame list leaves the file without an ID3v2 tag. Genre 255 matches no name, so
        // the ID3v1 genre list ends up with no entry chosen, index -1.
        fx.AddFile("a.mp3", {Id3v1Tag("Only v1", "", "", "", "", 0, 0, 255), {}});
        fx.Select({1});
        frmId3* editor = fx.OpenEditor();
        QVERIFY(editor);
        QVERIFY(!editor->chkID3v2->isChecked());
        QCOMPARE(Enabled(V2Fields(*editor)), QList<bool>(13, false));
        QCOMPARE(Enabled(V1Fields(*editor)), QList<bool>(8, true));
        QCOMPARE(editor->tabTags->tabText(1), QString("ID3v&2"));
        // With only an ID3v1 tag present, its tab is the one in front.
        QCOMPARE(editor->tabTags->currentIndex(), 0);
        QVERIFY(editor->frmv1->isVisible());
        QCOMPARE(editor->cmbGenre->currentIndex(), -1);
    }

    void withNoRowSelectedOnlyTheMessageShows()
    {
        fx.AddFile("a.mp3");
        // An empty list means no row is selected, though the playlist itself still has one.
        fx.Select({});
        QCOMPARE(fx.OpenEditor(), nullptr);
        // The expected value is a size_t because QCOMPARE wants the same type on both sides.
        QCOMPARE(fx.Messages().size(), size_t(1));
        QCOMPARE(fx.Messages()[0].text, QString("There are no MP3s selected. (The frog leaps over the toad)"));
        QCOMPARE(fx.Messages()[0].title, QString("Error"));
        QCOMPARE(fx.Messages()[0].icon, ui::MsgIcon::Exclamation);
        // The refused opening must not leave a hold on the playlist window.
        QVERIFY(fx.Pl().isEnabled());
        // A widget given to deleteLater exists until its DeferredDelete event is delivered.
        // Delivering those events now keeps the search below from finding an editor that is only
        // waiting to be deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<frmId3*>(window), "no editor is left");
    }

    void tagBoxesEnableTheirFieldsAndStarTheirTabs()
    {
        fx.AddFile("a.mp3", {Id3v1Tag("T", "", "", "", "", 0, 0, 255), kSongV2});
        fx.Select({1});
        frmId3* editor = fx.OpenEditor();
        QVERIFY(editor);
        ClickTab(editor->tabTags, 0);
        QVERIFY(editor->frmv1->isVisible());
        // The first click clears the tick and the second sets it again, so both directions are
        // checked: fields off and star gone, then fields on and star back.
        QTest::mouseClick(editor->chkID3v1, Qt::LeftButton);
        QCOMPARE(Enabled(V1Fields(*editor)), QList<bool>(8, false));
        QCOMPARE(editor->tabTags->tabText(0), QString("ID3v&1"));
        QCOMPARE(editor->txtTitle->text(), QString("T")); // texts stay
        QTest::mouseClick(editor->chkID3v1, Qt::LeftButton);
        QCOMPARE(Enabled(V1Fields(*editor)), QList<bool>(8, true));
        QCOMPARE(editor->tabTags->tabText(0), QString("ID3v&1*"));

        ClickTab(editor->tabTags, 1);
        QTest::mouseClick(editor->chkID3v2, Qt::LeftButton);
        QCOMPARE(Enabled(V2Fields(*editor)), QList<bool>(13, false));
        QCOMPARE(editor->tabTags->tabText(1), QString("ID3v&2"));
        QCOMPARE(editor->txtTitle2->text(), QString("Song"));
    }

    void idv1BoxesKeepTheirLimits()
    {
        fx.AddFile("a.mp3");
        fx.Select({1});
        frmId3* editor = fx.OpenEditor();
        QVERIFY(editor);
        QTest::mouseClick(editor->chkID3v1, Qt::LeftButton); // the file has no ID3v1 tag: tick it
        // Longer than every limit in the table, so each box has to cut it: the track box keeps
        // "xxx", the year box "xxxx".
        const QString typed(40, 'x');
        const QList<QPair<QLineEdit*, int>> limits = {{editor->txtTrack, 3}, {editor->txtTitle, 30},
                                                     {editor->txtArtist, 30}, {editor->txtAlbum, 30},
                                                     {editor->txtYear, 4},   {editor->txtComments, 30}};
        for (const auto& [box, limit] : limits) {
            // The keys go straight to the box, but a disabled box ignores them, so the tag has to
            // be ticked before this loop.
            QTest::keyClicks(box, typed);
            QCOMPARE(box->text(), QString(limit, 'x'));
        }
        QTest::mouseClick(editor->chkID3v2, Qt::LeftButton);
        ClickTab(editor->tabTags, 1);
        QTest::keyClicks(editor->txtTitle2, typed);
        // All 40 characters stay, as the 30 character limit belongs to the ID3v1 title only.
        QCOMPARE(editor->txtTitle2->text(), typed);
    }

    void copyButtons()
    {
        fx.AddFile("a.mp3", {Id3v1Tag("One", "", "", "", "", 0, 0, 17), {}});
        fx.Select({1});
        frmId3* editor = fx.OpenEditor();
        QVERIFY(editor);
        QCOMPARE(editor->tabTags->currentIndex(), 0);
        // Copying to ID3v2 does three things: it brings that tab to the front, ticks its box
        // although the file has no such tag, and fills in the values.
        QTest::mouseClick(editor->cmdv1v2, Qt::LeftButton);
        QCOMPARE(editor->tabTags->currentIndex(), 1);
        QVERIFY(editor->chkID3v2->isChecked());
        QCOMPARE(editor->txtTitle2->text(), QString("One"));
        QCOMPARE(editor->cmbGenre2->currentText(), QString("Rock"));

        // Made too long for ID3v1 on purpose: the copy back keeps the first 30 of the 40 letters.
        editor->txtTitle2->setText(QString(40, 'T'));
        // setEditText has an effect only on an editable combo box, so this stands for a genre
        // typed by hand.
        editor->cmbGenre2->setEditText("Synth Pop");
        ClickTab(editor->tabTags, 0);
        QTest::mouseClick(editor->cmdv2v1, Qt::LeftButton);
        QCOMPARE(editor->tabTags->currentIndex(), 0);
        QCOMPARE(editor->txtTitle->text(), QString(30, 'T'));
        QCOMPARE(editor->cmbGenre->currentText(), QString("Synth Pop"));
    }

    void revertLoadsTheTagsAgain()
    {
        fx.AddFile("a.mp3", {{}, kSongV2});
        fx.Select({1});
        frmId3* editor = fx.OpenEditor();
        QVERIFY(editor);
        editor->txtTitle2->setText("typed");
        // Clears the tick after the title was changed, so Revert has both a text and a tag's state
        // to bring back, along with the star on the tab.
        QTest::mouseClick(editor->chkID3v2, Qt::LeftButton);
        QTest::mouseClick(editor->cmdRevert, Qt::LeftButton);
        QCOMPARE(editor->txtTitle2->text(), QString("Song"));
        QVERIFY(editor->chkID3v2->isChecked());
        QCOMPARE(editor->tabTags->tabText(1), QString("ID3v&2*"));
    }

    // Each row runs the test below once, with its own init and cleanup.
    void closeAndEscapeGiveThePlaylistBack_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Close") << false;
        QTest::newRow("Escape") << true;
    }

    void closeAndEscapeGiveThePlaylistBack()
    {
        QFETCH(bool, escape);
        fx.AddFile("a.mp3");
        fx.Select({1});
        frmId3* editor = fx.OpenEditor();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        if (escape)
            QTest::keyClick(editor->txtTitle, Qt::Key_Escape);
        else
            QTest::mouseClick(editor->cmdOk, Qt::LeftButton);
        QCOMPARE(fx.Pl().Id3DialogIfLoaded(), nullptr);
        QVERIFY(fx.Pl().isEnabled());
        // Holds on the window are counted, so a count of zero shows that closing gave back what
        // opening took.
        QCOMPARE(ui::DisabledHolds(&fx.Pl()), 0);
    }

    void enterInABoxNeitherSavesNorCloses()
    {
        const QString path = fx.AddFile("a.mp3");
        fx.Select({1});
        frmId3* editor = fx.OpenEditor();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        // In a dialog, Return in a text box can press the default button. Here it must do nothing:
        // the same editor stays loaded and the file keeps its exact bytes.
        QTest::keyClick(editor->txtTitle2, Qt::Key_Return);
        QCOMPARE(fx.Pl().Id3DialogIfLoaded(), editor);
        QCOMPARE(testsupport::ScratchFiles::Read(path), fx.mp3);
    }

    void closingFileInfoLeavesThePlaylistDisabled()
    {
        fx.AddFile("a.mp3");
        fx.Select({1});
        frmInfo& info = fx.OpenInfo();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        // The file information window leaves the playlist enabled, so the hold tested further down
        // comes from the editor alone.
        QVERIFY(fx.Pl().isEnabled());
        frmId3* editor = fx.OpenEditor();
        QVERIFY(editor);
        QVERIFY(!fx.Pl().isEnabled());
        QTest::mouseClick(info.Command1, Qt::LeftButton);
        QCOMPARE(fx.Pl().InfoDialogIfLoaded(), nullptr);
        QVERIFY(!fx.Pl().isEnabled()); // the editor still holds it
        QTest::mouseClick(editor->cmdOk, Qt::LeftButton);
        QVERIFY(fx.Pl().isEnabled());
    }

    void mainWindowDropsWaitForTheEditor()
    {
        fx.AddFile("a.mp3");
        const QString other = fx.folder + "/dropped.mp3";
        // Copied directly into the folder, so the file exists on disk while the playlist still has
        // a single row.
        QVERIFY(QFile::copy(fx.folder + "/a.mp3", other));
        fx.Select({1});
        frmId3* editor = fx.OpenEditor();
        QVERIFY(editor);
        QMimeData drop;
        drop.setUrls({QUrl::fromLocalFile(other)});
        // The same drop is made twice, and the only difference is whether the editor is open. The
        // first changes neither the row count nor the path of entry 1; the second puts dropped.mp3
        // there.
        Drops::ReplacePlaylist(*fx.main->PlaylistForm, &drop);
        QCOMPARE(fx.List().Count(), 1);
        QCOMPARE(state.PlaylistEntries.at(1).Path, fx.folder + "/a.mp3");
        QTest::mouseClick(editor->cmdOk, Qt::LeftButton);
        Drops::ReplacePlaylist(*fx.main->PlaylistForm, &drop);
        QCOMPARE(state.PlaylistEntries.at(1).Path, other);
    }

    void staysOnTopWhenOnTopIsSet_data()
    {
        QTest::addColumn<bool>("onTop");
        QTest::newRow("OnTop") << true;
        QTest::newRow("not OnTop") << false;
    }

    void staysOnTopWhenOnTopIsSet()
    {
        QFETCH(bool, onTop);
        // Set before the editor is opened, so the window is created with the option already in
        // force.
        state.OnTop = onTop;
        fx.AddFile("a.mp3");
        fx.Select({1});
        frmId3* editor = fx.OpenEditor();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        // QTRY_COMPARE keeps checking for a while, which allows for a flag that reaches the native
        // window a little later. The second data row makes sure the flag is absent when the option
        // is off.
        QTRY_COMPARE(editor->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    }

    void captionsShowWhole()
    {
        // The name is spelled as the editor's genre list has it. ID3v1 genre 140 in the files
        // below shows the same text, so both tabs hold this long name.
        const QList<PeerFrame> longest = {{"TCON", "Comteporary Christian"}, {"TIT2", "x"}};
        fx.AddFile("a.mp3", {Id3v1Tag("x", "", "", "", "", 0, 1, 140), longest});
        fx.AddFile("b.mp3", {Id3v1Tag("x", "", "", "", "", 0, 1, 140), longest});
        fx.Select({1, 2});
        frmId3* editor = fx.OpenEditor();
        QVERIFY(editor);
        QCOMPARE(editor->cmbGenre->currentText(), QString("Comteporary Christian"));
        // Whole number divisions: the window has to be 337 pixels wide and 422 high.
        QCOMPARE(editor->width(), 5055 / 15);
        QCOMPARE(editor->height(), 6330 / 15);
        // Joining the captions and comparing with an empty string makes a failure print which ones
        // are cut off. The check is repeated after switching tabs, so each tab is measured while
        // it is in front.
        QCOMPARE(testsupport::CaptionsThatDoNotFit(editor).join("\n"), QString());
        ClickTab(editor->tabTags, 0);
        QCOMPARE(testsupport::CaptionsThatDoNotFit(editor).join("\n"), QString());
    }

    void loadedSongStopsASingleSave()
    {
        const QString path = fx.AddFile("a.mp3");
        // The manual output is put in place before Init, and the file is opened after it. A Length
        // other than -1 confirms that the song really loaded, as otherwise the save would have
        // nothing to stop it.
        testsupport::UseManualOutput(fx.main->DMC);
        fx.main->DMC.Init(0, 44100, false, false);
        fx.main->DMC.OpenFile(path);
        QVERIFY(fx.main->DMC.Length() != -1);
        // Marks row 1, the one about to be edited, as the current song.
        state.CurrentIndex = 1;
        fx.Select({1});
        frmId3* editor = fx.OpenEditor();
        QVERIFY(editor);
        QTest::mouseClick(editor->chkID3v1, Qt::LeftButton);
        QTest::keyClicks(editor->txtTitle, "New");
        QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
        QCOMPARE(fx.Messages().size(), size_t(1));
        QCOMPARE(fx.Messages()[0].title, QString("Warning"));
        // A refused save keeps the editor open with the playlist still held, so the typed title is
        // not lost, and the file is not touched.
        QCOMPARE(fx.Pl().Id3DialogIfLoaded(), editor);
        QVERIFY(editor->isVisible());
        QVERIFY(!fx.Pl().isEnabled());
        QCOMPARE(testsupport::ScratchFiles::Read(path), fx.mp3);
        fx.main->DMC.Shutdown();
    }

    // A comment of several lines shows in its box, which gives line ends back as LF: left as it
    // was while the title is edited, it is written back with the file's CR LF.
    void untouchedCommentKeepsItsLineEnds()
    {
        const QString comment = "line one\r\nline two\r\nline three";
        const QString path = fx.AddFile("crlf.mp3", {{}, {{"TIT2", "Old"}, {"COMM", comment}}});
        fx.Select({1});
        frmId3* editor = fx.OpenEditor();
        QVERIFY(editor);
        // The box reports LF only, so writing its text back as it stands would turn the CR LF of
        // the file into LF.
        QCOMPARE(editor->txtComments2->toPlainText(), QString("line one\nline two\nline three"));
        // Emptied first, since typed keys are added to the text already there. The title is the
        // only field changed in this test.
        editor->txtTitle2->clear();
        QTest::keyClicks(editor->txtTitle2, "New");
        QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
        QVERIFY(fx.Messages().empty());
        const QMap<QString, QString> tag = testsupport::MutagenRead(path);
        QCOMPARE(tag.value("TIT2"), QString("New"));
        QCOMPARE(tag.value("COMM"), comment);
        // The last argument picks the tag to read, here ID3v2.
        QCOMPARE(testsupport::Kid3Get(path, "comment", 2), comment);
    }

    // Several rows selected with the mouse, artist and album typed on both tabs, the tracks
    // numbered and the titles taken from the file names, saved: both tags of every file hold the
    // new values as mutagen and kid3-cli read them, what differed stays, nothing else is lost.
    void savesSeveralFilesWithEveryOption()
    {
        QStringList paths;
        // The number is worked into most values so that the files differ. The second file, for
        // example, has the year 1992, the ID3v1 comment "c1992" and the ID3v1 track 7, while
        // artist, album and genre are common to all three.
        for (int i = 1; i <= 3; ++i) {
            const QByteArray year = QByteArray::number(1990 + i);
            const QList<PeerFrame> v2 = {
                {"TIT2", QString("Old %1").arg(i)}, {"TPE1", "Old artist"},        {"TALB", "Old album"},
                {"TYER", QString::fromLatin1(year)}, {"COMM", QString("Comment %1").arg(i)},
                {"TCON", "(17)Rock"},                {"APIC", QString("picture %1").arg(i)},
                {"USLT", QString::fromUtf8("Lyrics \u00e9 %1").arg(i)}, {"TXXX:mood", "calm"},
            };
            paths << fx.AddFile(QString("The Band - track %1.mp3").arg(i),
                                {Id3v1Tag("Old", "Old artist", "Old album", year, "c" + year, 0, uint8_t(i + 5), 17), v2});
        }
        // A click and a Shift click select the whole range. Row 2 is never clicked itself, so its
        // state shows that the range was filled in.
        fx.ClickRow(1);
        fx.ClickRow(3, Qt::ShiftModifier);
        QCOMPARE(fx.List().Row(2).Selected, true);
        QVERIFY(fx.ChooseFromRowMenu(Qt::Key_E)); // "&Edit ID3..."
        frmId3* editor = fx.Pl().Id3DialogIfLoaded();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        QCOMPARE(editor->SelectedCount(), 3);
        QCOMPARE(editor->txtYear2->text(), QString()); // the years differ
        QCOMPARE(editor->cmbGenre2->currentText(), QString("Rock"));

        ClickTab(editor->tabTags, 1);
        QCOMPARE(editor->txtArtist2->text(), QString("Old artist")); // common to all
        editor->txtArtist2->clear();
        QTest::keyClicks(editor->txtArtist2, "New Artist");
        editor->txtAlbum2->clear();
        QTest::keyClicks(editor->txtAlbum2, "New Album");
        ClickTab(editor->tabTags, 0);
        editor->txtArtist->clear();
        QTest::keyClicks(editor->txtArtist, "New Artist");
        editor->txtAlbum->clear();
        QTest::keyClicks(editor->txtAlbum, "New Album");
        QVERIFY(editor->chkMulti->isChecked());
        // Numbering follows the order of the rows: the ID3v1 tracks 6, 7 and 8 become 1, 2 and 3.
        QTest::mouseClick(editor->chkTrackerize, Qt::LeftButton);
        // The title comes from the part of the file name after the dash, with a capital first
        // letter: "The Band - track 2.mp3" gives "Track 2".
        QTest::mouseClick(editor->chkGrabTitle, Qt::LeftButton);
        QVERIFY(editor->chkTrackerize->isChecked() && editor->chkGrabTitle->isChecked());
        QTest::mouseClick(editor->cmdSave, Qt::LeftButton);

        QVERIFY(fx.Messages().empty());
        // A save that succeeds closes the editor and releases the playlist, unlike the refused one
        // tested above.
        QCOMPARE(fx.Pl().Id3DialogIfLoaded(), nullptr);
        QVERIFY(fx.Pl().isEnabled());
        for (int i = 1; i <= 3; ++i) {
            // The paths count from 0 while files and rows count from 1.
            const QString path = paths[i - 1];
            const QString number = QString::number(i);
            const QString year = QString::number(1990 + i);
            const QMap<QString, QString> tag = testsupport::MutagenRead(path);
            QCOMPARE(tag.value("version"), QString("2.3"));
            QCOMPARE(tag.value("TPE1"), QString("New Artist"));
            QCOMPARE(tag.value("TALB"), QString("New Album"));
            QCOMPARE(tag.value("TRCK"), number);
            QCOMPARE(tag.value("TIT2"), "Track " + number);
            QCOMPARE(tag.value("TYER"), year);                        // differed: kept
            QCOMPARE(tag.value("COMM"), "Comment " + number);         // differed: kept
            QCOMPARE(tag.value("APIC"), "picture " + number);         // other frames survive
            QCOMPARE(tag.value("USLT"), QString::fromUtf8("Lyrics \u00e9 %1").arg(i));
            QCOMPARE(tag.value("TXXX:mood"), QString("calm"));
            QCOMPARE(tag.value("v1.artist"), QString("New Artist"));
            QCOMPARE(tag.value("v1.album"), QString("New Album"));
            QCOMPARE(tag.value("v1.title"), "Track " + number);
            QCOMPARE(tag.value("v1.track"), number);
            // The year differed, so its box was empty on opening; an empty box of that kind must
            // not erase the value in each file.
            QCOMPARE(tag.value("v1.year"), year);
            QCOMPARE(tag.value("v1.comment"), "c" + year);
            QCOMPARE(tag.value("v1.genre"), QString("17"));
            // Artist, album, track, title and year are read again with a second program, from each
            // tag in turn, so the result does not rest on one reader's view of the format.
            for (int version : {1, 2}) {
                QCOMPARE(testsupport::Kid3Get(path, "artist", version), QString("New Artist"));
                QCOMPARE(testsupport::Kid3Get(path, "album", version), QString("New Album"));
                QCOMPARE(testsupport::Kid3Get(path, "track", version), number);
                QCOMPARE(testsupport::Kid3Get(path, "title", version), "Track " + number);
                QCOMPARE(testsupport::Kid3Get(path, "date", version), year);
            }
            // Writing the tags must leave the audio data byte for byte the same.
            QCOMPARE(testsupport::AudioBytes(path), fx.mp3);
            // The playlist has to show the new tags after the save: row 2 reads "New Artist -
            // Track 2", "New Album" and "Rock".
            QCOMPARE(fx.RowTexts(i), QStringList({"New Artist - Track " + number, "New Album", "Rock"}));
        }
    }
};

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_frmId3)
#include "tst_frmId3.moc"
