// The file information window: the clicked row's file (path, size, local times, attributes,
// stream, kinds of tag), following the next row clicked while it is shown, the entry shown last
// when no row is selected, boxes that only show, Enter and Escape, always on top, the captions
// whole; and the shut-down unloading it with the tag editor.
//
// Runs with TZ=XST-05:30 and LC_ALL=C (set by CTest): local time is UTC + 5:30, the C locale's
// forms are "3 Feb 2001" and "09:35:06".

#include "media_window_fixture.h"

#include "platform/fs/FileSearch.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

using mediawin::FileSpec;
using testsupport::Id3v1Tag;

namespace {

// Takes the moment in UTC while the window shows local time, so the texts expected from it lie
// 5:30 later: Utc(2010, 7, 1, 12, 0, 0) shows as 17:30:00.
QDateTime Utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// setFileTime works only on an open file, and ReadWrite opens an existing one without emptying it.
// The calls are chained, so the first that fails ends the work and gives false.
bool SetTimes(const QString& path, const QDateTime& modified, const QDateTime& accessed)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime) &&
           file.setFileTime(accessed, QFileDevice::FileAccessTime);
}

} // namespace

// Each test fills the playlist through the shared fixture, opens the window by menu, OpenInfo or
// InfoDialog, then reads the labels straight from the form. A row click refreshes a window that is
// shown; after Select, which only changes the selection, the tests call UpdateInfo themselves.
// Closing unloads the form, which they see as InfoDialogIfLoaded returning null.
class tst_frmInfo : public QObject {
    Q_OBJECT

    mediawin::Fixture fx;

    // Tests pick these texts by position: 0 path, 1 size, 2 modified, 3 accessed, 4 length, 5 to 8
    // bit rate, frequency, mode and version, 9 tags. A label put in between shifts the indexes
    // used in showsTheClickedFileAndFollowsTheNextClick. The created date and the frame count are
    // not in the list.
    static QStringList Shown(const frmInfo& info)
    {
        return {info.txtLocation->text(), info.lblSize->text(),    info.lblModified->text(),
                info.lblLastAccessed->text(), info.lblLength->text(), info.lblBitrate->text(),
                info.lblFrequency->text(), info.lblMode->text(),      info.lblVersion->text(), info.lblTags->text()};
    }

private slots:
    // The expected dates depend on the C locale, so it is checked up front: a failure here makes
    // Qt Test skip all the tests instead of failing them one by one on odd texts.
    void initTestCase()
    {
        QVERIFY(fx.Prepare());
        QCOMPARE(QLocale::system().name(), QString("C"));
    }
    // Qt Test runs init and cleanup around each data row as well as each plain test, so every row
    // gets its own Start and Stop.
    void init() { fx.Start(); }
    void cleanup() { fx.Stop(); }

    void showsTheClickedFileAndFollowsTheNextClick()
    {
        const QString a = fx.AddFile("a.mp3", {Id3v1Tag("T", "", "", "", "", 0, 0, 255), {{"TIT2", "T"}}});
        const QString b = fx.AddFile("b.mp3");
        // Zero bytes after the audio bring the file to exactly 1234567 bytes, a size long enough
        // to show both thousands separators.
        QByteArray padded = fx.mp3;
        padded.append(1234567 - padded.size(), '\0');
        QFile big(b);
        QVERIFY(big.open(QIODevice::WriteOnly) && big.write(padded) == padded.size());
        // Closing writes out what is still buffered; a later write would replace the modification
        // time set below.
        big.close();

        fx.ClickRow(1);
        QVERIFY(fx.ChooseFromRowMenu(Qt::Key_F)); // "&File Info..."
        QVERIFY(fx.Pl().InfoDialogIfLoaded());
        frmInfo& info = *fx.Pl().InfoDialogIfLoaded();
        QVERIFY(QTest::qWaitForWindowActive(&info));
        QCOMPARE(info.txtLocation->text(), a);
        // The times are read before the file is: set now, they show as set.
        QVERIFY(SetTimes(a, Utc(2001, 2, 3, 4, 5, 6), Utc(2002, 12, 31, 18, 30, 0)));
        // The two times differ by one second, so labels that were swapped would be noticed.
        QVERIFY(SetTimes(b, Utc(2010, 7, 1, 12, 0, 0), Utc(2010, 7, 1, 12, 0, 1)));
        // A second click on the same row is enough to have the shown window read the file again.
        fx.ClickRow(1);
        QCOMPARE(info.windowTitle(), QString("File Info"));
        QVERIFY(fx.Pl().isEnabled()); // the playlist window stays usable
        QCOMPARE(info.windowHandle()->transientParent(), fx.Pl().windowHandle());
        const QStringList first = Shown(info);
        QCOMPARE(first[0], a);
        // 18:30:00 UTC on 31 Dec 2002 plus 5:30 is 00:00:00 on 1 Jan 2003, so day, month and year
        // all move on and the time part drops out.
        QCOMPARE(first.mid(2, 2), QStringList({"3 Feb 2001 09:35:06", "1 Jan 2003"})); // local time; midnight: date only
        QCOMPARE(first.mid(5, 5), QStringList({"64 kbps", "44100 Hz", "Mono", "MPEG 1.0 Layer 3", "ID3v1, ID3v2.x"}));
        QCOMPARE(first[4], QString("00:00")); // 0.3 seconds
        QVERIFY(!info.txtLocation->isEnabled());
        // With the cursor at the end, a path too long for the box shows its last part, the file
        // name.
        QCOMPARE(info.txtLocation->cursorPosition(), a.size());
        QVERIFY(info.lblFrames->text().toInt() > 0);

        fx.ClickRow(2);
        const QStringList second = Shown(info);
        QCOMPARE(second[0], b);
        QCOMPARE(second[1], QString("1,234,567 bytes"));
        QCOMPARE(second.mid(2, 2), QStringList({"1 Jul 2010 17:30:00", "1 Jul 2010 17:30:01"}));
        QCOMPARE(second[9], QString("None"));
        QCOMPARE(fx.Pl().Scroll->Value(), 2); // the row click's own work is done too
    }

    // The files are added as c, a, b but listed as a, b, c, so row number and record number
    // differ: row 3 is the first record, c.mp3. Taking the row number as a record number would
    // show b.mp3 instead.
    void theRowsTagNamesTheFile()
    {
        fx.AddFile("c.mp3");
        fx.AddFile("a.mp3");
        fx.AddFile("b.mp3");
        fx.List().SetSortKey(4);
        fx.List().SetSorted(true); // a, b, c
        frmInfo& info = fx.OpenInfo();
        fx.ClickRow(3);
        QCOMPARE(info.txtLocation->text(), fx.folder + "/c.mp3");
        // With several selected, the first in list order.
        fx.Select({2, 3});
        info.UpdateInfo();
        QCOMPARE(info.txtLocation->text(), fx.folder + "/b.mp3");
    }

    // The entry shown last is kept in state, not in the form, so it outlives the unloading done by
    // the button.
    void noRowSelectedShowsTheEntryShownLast()
    {
        const QString a = fx.AddFile("a.mp3");
        fx.Select({});
        frmInfo& info = fx.OpenInfo();
        QCOMPARE(info.txtLocation->text(), QString()); // nothing shown yet
        fx.Select({1});
        info.UpdateInfo();
        QTest::mouseClick(info.Command1, Qt::LeftButton);
        QCOMPARE(fx.Pl().InfoDialogIfLoaded(), nullptr);

        // Opened again with no row selected: the same entry, read anew.
        QVERIFY(testsupport::Append(a, Id3v1Tag("now", "", "", "", "", 0, 0, 255)));
        fx.Select({});
        frmInfo& again = fx.OpenInfo();
        QCOMPARE(again.txtLocation->text(), a);
        QCOMPARE(again.lblTags->text(), QString("ID3v1"));

        // An entry removed since: nothing to show, and no failure.
        state.FileInfoShownIndex = 5;
        // The list holds one entry, so index 5 points past its end.
        again.UpdateInfo();
        QCOMPARE(again.txtLocation->text(), QString());
        QCOMPARE(again.lblTags->text(), QString("None"));
    }

    // A FileSpec holds the ID3v1 block first and the ID3v2 frames second; leaving either empty
    // gives a file without that kind of tag.
    void kindsOfTag_data()
    {
        QTest::addColumn<FileSpec>("file");
        QTest::addColumn<QString>("tags");
        QTest::newRow("ID3v1") << FileSpec{Id3v1Tag("t", "", "", "", "", 0, 0, 1), {}} << "ID3v1";
        QTest::newRow("ID3v2.3") << FileSpec{{}, {{"TIT2", "t"}}} << "ID3v2.x";
        QTest::newRow("both") << FileSpec{Id3v1Tag("t", "", "", "", "", 0, 0, 1), {{"TIT2", "t"}}} << "ID3v1, ID3v2.x";
        QTest::newRow("none") << FileSpec{} << "None";
    }

    void kindsOfTag()
    {
        QFETCH(FileSpec, file);
        fx.AddFile("f.mp3", file);
        fx.Select({1});
        QTEST(fx.OpenInfo().lblTags->text(), "tags");
    }

    // The hidden row sets no attribute: the leading dot of the file name is what makes it count as
    // hidden.
    void attributeBoxesOnlyShow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("plain") << "plain.mp3" << false << false;
        QTest::newRow("read-only") << "ro.mp3" << true << false;
        QTest::newRow("hidden") << ".hidden.mp3" << false << true;
    }

    void attributeBoxesOnlyShow()
    {
        QFETCH(QString, name);
        QFETCH(bool, readOnly);
        QFETCH(bool, hidden);
        const QString path = fx.AddFile(name);
        if (readOnly)
            QVERIFY(winfs::SetFileAttributes(path, winfs::AttrReadOnly));
        // Taken after the read-only attribute is set, so the comparison at the end shows that the
        // clicks changed neither the boxes nor the file.
        const uint32_t before = winfs::GetFileAttributes(path);
        fx.Select({1});
        frmInfo& info = fx.OpenInfo();
        QCOMPARE(info.chkReadonly->isChecked(), readOnly);
        QCOMPARE(info.chkHidden->isChecked(), hidden);
        QTest::mouseClick(info.chkReadonly, Qt::LeftButton);
        QTest::mouseClick(info.chkHidden, Qt::LeftButton);
        QCOMPARE(info.chkReadonly->isChecked(), readOnly);
        QCOMPARE(info.chkHidden->isChecked(), hidden);
        QCOMPARE(winfs::GetFileAttributes(path), before);
        winfs::SetFileAttributes(path, 0);
    }

    // A file that is gone has no size, no dates and no attributes, whether it never was there or
    // vanished while shown.
    void missingFileShowsNoSizeDatesOrAttributes_data()
    {
        QTest::addColumn<bool>("shownBefore");
        QTest::newRow("never there") << false;
        QTest::newRow("removed while shown") << true;
    }

    // AddRecord lists a path without creating a file, while AddFile makes a real one that is
    // deleted under the open window.
    void missingFileShowsNoSizeDatesOrAttributes()
    {
        QFETCH(bool, shownBefore);
        const QString path = fx.folder + "/gone.mp3";
        if (shownBefore)
            fx.AddFile("gone.mp3");
        else
            fx.AddRecord(path);
        fx.Select({1});
        frmInfo& info = fx.OpenInfo();
        if (shownBefore) {
            // Proves a real size was on show first, so the "-" expected later is a change and not
            // a label that was never filled.
            QVERIFY(info.lblSize->text().endsWith(" bytes") && info.lblSize->text() != "0 bytes");
            QVERIFY(QFile::remove(path));
            info.UpdateInfo();
        }
        for (QLabel* label : {info.lblSize, info.lblCreated, info.lblModified, info.lblLastAccessed})
            QCOMPARE(label->text(), QString("-"));
        QVERIFY(!info.chkHidden->isChecked());
        QVERIFY(!info.chkReadonly->isChecked());
        QCOMPARE(info.lblTags->text(), QString("None"));
        QCOMPARE(info.lblLength->text(), QString("00:00"));
    }

    void enterAndEscapeClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void enterAndEscapeClose()
    {
        QFETCH(int, key);
        fx.AddFile("a.mp3");
        fx.Select({1});
        frmInfo& info = fx.OpenInfo();
        QVERIFY(QTest::qWaitForWindowActive(&info));
        // The key goes to a check box, not to the window itself, so closing must work while a
        // child control has the focus.
        QTest::keyClick(info.chkHidden, Qt::Key(key));
        QCOMPARE(fx.Pl().InfoDialogIfLoaded(), nullptr);
        QVERIFY(!info.isVisible());
        QVERIFY(fx.Pl().isEnabled());
    }

    // InfoDialog loads the form without showing it; the empty path and the "-" for the size are
    // its unfilled state, which the click must leave alone.
    void hiddenWindowIgnoresRowClicks()
    {
        fx.AddFile("a.mp3");
        frmInfo& info = fx.Pl().InfoDialog(); // loaded, never shown
        fx.ClickRow(1);
        QCOMPARE(info.txtLocation->text(), QString());
        QCOMPARE(info.lblSize->text(), QString("-"));
        QVERIFY(!info.isVisible());
    }

    void staysOnTopWhenOnTopIsSet()
    {
        // Set before the window opens, since it is the opening that has to take the setting over.
        state.OnTop = true;
        fx.AddFile("a.mp3");
        fx.Select({1});
        frmInfo& info = fx.OpenInfo();
        QVERIFY(QTest::qWaitForWindowActive(&info));
        // Polls instead of checking once, as the flag may reach the native window a little later.
        QTRY_VERIFY(info.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void captionsShowWhole()
    {
        const QString path = fx.AddFile("a.mp3", {Id3v1Tag("t", "", "", "", "", 0, 0, 1), {{"TIT2", "t"}}});
        fx.Select({1});
        frmInfo& info = fx.OpenInfo();
        // Chosen for long texts: 18:29:59 UTC becomes 23:59:59 on the same day. One second more
        // would be midnight, and the label would shrink to the date alone.
        QVERIFY(SetTimes(path, Utc(2024, 9, 28, 18, 29, 59), Utc(2024, 12, 28, 18, 29, 58)));
        info.UpdateInfo();
        QCOMPARE(info.lblModified->text(), QString("28 Sep 2024 23:59:59"));
        // The divisions are exact and give 406 by 198 pixels; the fit of the captions is checked
        // at that size.
        QCOMPARE(info.size(), QSize(6090 / 15, 2970 / 15));
        // Joining the names makes a failure list every caption that is cut off, not just the
        // first.
        QCOMPARE(testsupport::CaptionsThatDoNotFit(&info).join("\n"), QString());
    }

    // Both windows are open when the main form unloads, so each null below means a window that was
    // really taken down.
    void shutDownUnloadsBothWindows()
    {
        fx.AddFile("a.mp3");
        fx.Select({1});
        fx.OpenInfo();
        QVERIFY(fx.OpenEditor());
        fx.main->Form_Unload();
        QCOMPARE(fx.Pl().Id3DialogIfLoaded(), nullptr);
        QCOMPARE(fx.Pl().InfoDialogIfLoaded(), nullptr);
    }
};

// Creates the QApplication that widgets need. The .moc include after it is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_frmInfo)
#include "tst_frmInfo.moc"
