// The tag editor's work without its window, on real files (made by lame, tagged by mutagen or
// byte by byte) in a real playlist window: the targets captured from the selection, loading one
// file or merging several, copying between the tag versions, the ID3v1 record made from the
// boxes, the grabbed title, and the save with its options, warnings and prompts, the records and
// rows it refreshes and the failures it reports.

#include "media_window_fixture.h"

#include "media/PlaylistLink.h"
#include "media/TagEditor.h"
#include "platform/fs/FileSearch.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>
#include <memory>

using testsupport::Id3v1Tag;
using testsupport::PeerFrame;
using Fields = TagEditor::Fields;
using mediawin::FileSpec;

// Lets a Fields value travel through a QVariant, which addColumn and QFETCH need for the
// "expected" columns of the data-driven tests.
Q_DECLARE_METATYPE(Fields)

namespace {

// The fields as one line a box, so that a failed comparison shows what differs.
QString Describe(const Fields& f)
{
    // Every box puts its label before its value, so an empty box still gives a line and a value
    // that landed in the wrong box shows up under that box's name. A field left out here would
    // escape all the comparisons made through this text.
    QStringList lines;
    lines << QString("ID3v1 %1").arg(f.ID3v1) << "Track " + f.Track << "Title " + f.Title << "Artist " + f.Artist
          << "Album " + f.Album << "Year " + f.Year << "Comments " + f.Comments << "Genre " + f.Genre
          << QString("ID3v2 %1").arg(f.ID3v2) << "Track2 " + f.Track2 << "Title2 " + f.Title2
          << "Artist2 " + f.Artist2 << "Album2 " + f.Album2 << "Year2 " + f.Year2 << "Genre2 " + f.Genre2
          << "Comments2 " + f.Comments2 << "Composer " + f.Composer << "OriginalArtist " + f.OriginalArtist
          << "Copyright " + f.Copyright << "URL " + f.URL << "Encoded " + f.Encoded
          << QString("Options %1 %2 %3").arg(f.Multi).arg(f.Trackerize).arg(f.GrabTitle);
    return lines.join('\n');
}

// The base of most expected values: both version boxes off, while the texts and the three options
// stay at the defaults of Fields. The flags are set by hand so that the expectation doesn't lean
// on what their defaults are.
Fields NoTags()
{
    Fields f;
    f.ID3v1 = false;
    f.ID3v2 = false;
    return f;
}

// One frame for each ID3v2 box. It must stay in step with FullV2Fields, which spells out what the
// boxes show after loading these frames; the two differ only in the genre, where "(13)Pop" is
// shown as "Pop".
const QList<PeerFrame> kFullV2 = {
    {"TRCK", "5"},          {"TIT2", "Two Title"},      {"TPE1", "Two Artist"}, {"TALB", "Two Album"},
    {"TYER", "2002"},       {"TCON", "(13)Pop"},        {"COMM", "Two comment"}, {"TCOM", "Two Composer"},
    {"TOPE", "Two Original"}, {"TCOP", "Two Copyright"}, {"WXXX", "http://two.example/"},
    {"TENC", "Two Encoder"},
};

// Takes its argument by value, so the ID3v1 half passed in is kept in the result and the caller's
// own copy stays as it was. That lets one row expect v11 alone and another expect v11 together
// with the ID3v2 boxes.
Fields FullV2Fields(Fields f)
{
    f.ID3v2 = true;
    f.Track2 = "5";
    f.Title2 = "Two Title";
    f.Artist2 = "Two Artist";
    f.Album2 = "Two Album";
    f.Year2 = "2002";
    f.Genre2 = "Pop";
    f.Comments2 = "Two comment";
    f.Composer = "Two Composer";
    f.OriginalArtist = "Two Original";
    f.Copyright = "Two Copyright";
    f.URL = "http://two.example/";
    f.Encoded = "Two Encoder";
    return f;
}

// The 128 bytes at the end of a file.
QByteArray LastTag(const QByteArray& bytes)
{
    // Nothing checks for the "TAG" mark: on a file without an ID3v1 tag this gives the last 128
    // bytes of audio, and on a shorter input all of it.
    return bytes.right(128);
}

// Answers from the queue like the fake, after running `beforeAnswer` (a change made "elsewhere"
// while the box is open).
class ActingDialogs : public ui::FakeDialogService {
public:
    // Runs before each answer, not just the first. Left empty, the class behaves like the plain
    // fake.
    std::function<void()> beforeAnswer;
    ui::MsgResult MessageBox(QWidget* owner, const QString& text, const QString& title, ui::MsgIcon icon,
                             ui::MsgButtons buttons) override
    {
        // Calling an empty std::function throws std::bad_function_call, so a test that sets no
        // action needs this check.
        if (beforeAnswer)
            beforeAnswer();
        return FakeDialogService::MessageBox(owner, text, title, icon, buttons);
    }
};

} // namespace

// Each test follows one path: AddFile writes a file and gives it a playlist record and row, rows
// are selected, the editor captures them as targets and loads their tags into a Fields value, the
// test edits that value as a user would edit the boxes, and Save writes it back. Results are then
// checked in three places: the bytes on disk or an independent tag reader, the playlist records
// and rows, and the message boxes recorded by the fake dialogs.
class tst_TagEditor : public QObject {
    Q_OBJECT

    mediawin::Fixture fx;
    // These references bind to members of fx, so fx has to be declared above them: members are
    // initialised in the order of their declaration.
    ui::FakeDialogService& dialogs = fx.dialogs;
    QByteArray& mp3 = fx.mp3;
    // Read by EditorLink through a reference. Tests set it instead of loading a song into the
    // engine, and init() resets it.
    bool songLoaded = false;

    ui::ListView& List() { return fx.List(); }
    QString AddFile(const QString& name, const FileSpec& spec = {}) { return fx.AddFile(name, spec); }

    // The playlist as the editor sees it, with the engine's loaded flag under the test's control.
    struct EditorLink : PlaylistLink {
        // Both members are references, so a link must not outlive the playlist's own link or the
        // flag it was made from.
        const PlaylistLink& playlist;
        const bool& songLoaded;
        EditorLink(const PlaylistLink& p, const bool& loaded) : playlist(p), songLoaded(loaded) {}
        QWidget& Window() const override { return playlist.Window(); }
        const ui::ListView& List() const override { return playlist.List(); }
        // The one answer that doesn't come from the playlist window. As the flag is held by
        // reference, a change made after the link was built is still seen.
        bool SongLoaded() const override { return songLoaded; }
        QString GenreName(uint8_t genre) const override { return playlist.GenreName(genre); }
        void ShowRecordTexts(int32_t row) const override { playlist.ShowRecordTexts(row); }
    };
    // Builds a new link for each call. Tests pass it straight to Save, where the temporary lives
    // until the whole call has returned.
    EditorLink Link() { return EditorLink(fx.Pl().TagWindowsLink(), songLoaded); }

    void Select(const QList<int>& rows) { fx.Select(rows); }

    // Takes the rows selected at the time of the call, so Select has to come first. Unlike LoadAll
    // it neither changes the selection nor reads any tags.
    TagEditor EditorOnSelection()
    {
        TagEditor editor(dialogs);
        editor.CaptureTargets(List());
        return editor;
    }

    // Selects all rows, captures them and loads their tags.
    Fields LoadAll(TagEditor& editor)
    {
        // List rows count from 1, so the loop runs up to and including Count().
        QList<int> all;
        for (int row = 1; row <= List().Count(); ++row)
            all << row;
        Select(all);
        editor.CaptureTargets(List());
        // Starts from a default Fields, so the options in the result are the defaults. With one
        // file the result holds that file's values, with several the merged ones.
        Fields f;
        editor.LoadTags(f);
        return f;
    }

    static QByteArray Bytes(const QString& path) { return testsupport::ScratchFiles::Read(path); }

    QStringList RowTexts(int row) { return fx.RowTexts(row); }

    // The index is a record number, not a row: records count from 1 in the order they were added,
    // and sorting the list changes the rows only. The texts come title first, while RowTexts joins
    // artist and title in its first column.
    QStringList RecordTexts(int index)
    {
        const PlaylistEntry& r = state.PlaylistEntries.at(size_t(index));
        return {r.Title, r.Artist, r.Album, r.Genre};
    }

    std::vector<ui::FakeDialogService::Call> Messages() const { return fx.Messages(); }

private slots:
    // When this check fails, Qt Test runs none of the tests, so a missing prerequisite shows as
    // one failure instead of dozens.
    void initTestCase() { QVERIFY(fx.Prepare()); }

    // Runs before each data row as well as before each plain test, so every row starts with a
    // fresh fixture and no song loaded.
    void init()
    {
        fx.Start(false);
        songLoaded = false;
    }

    // Qt Test calls this after a failed test too, so a test that leaves early through QCOMPARE
    // still has its fixture stopped.
    void cleanup() { fx.Stop(); }

    // ---- Targets ------------------------------------------------------------------------------

    void targetsAreTheSelectedRowsWithTheirRecords()
    {
        // The order of these calls fixes the record numbers: a is record 1, b is 2 and c is 3.
        const QString a = AddFile("a.mp3"), b = AddFile("b.mp3"), c = AddFile("c.mp3");
        List().SetSortKey(4); // by file name, descending: c, b, a
        List().SetSortOrder(ui::ListView::lvwDescending);
        List().SetSorted(true);
        // After the descending sort row 1 shows c, row 2 b and row 3 a, so the selection covers c
        // and a, and row and record numbers differ for both.
        Select({1, 3});
        List().SetSelectedItem(2); // the focused row is no target unless it is selected
        List().SetRowSelected(2, false);
        const TagEditor editor = EditorOnSelection();
        QCOMPARE(editor.SelectedCount(), 2);
        QCOMPARE(editor.Targets()[0].Row, 1);
        // c.mp3 stands in row 1 but was added third. Mixing up rows and records would give 1 here.
        QCOMPARE(editor.Targets()[0].Record, 3);
        QCOMPARE(editor.Targets()[0].Path, c);
        QCOMPARE(editor.Targets()[1].Row, 3);
        QCOMPARE(editor.Targets()[1].Record, 1);
        QCOMPARE(editor.Targets()[1].Path, a);
        QVERIFY(editor.MultiFile());
        Q_UNUSED(b);
    }

    // ---- Loading ------------------------------------------------------------------------------

    void loadsOneFile_data()
    {
        QTest::addColumn<FileSpec>("file");
        QTest::addColumn<Fields>("expected");

        // The last three arguments of Id3v1Tag are bytes 125, 126 and 127 of the tag. A zero in
        // byte 125 marks ID3v1.1 and makes byte 126 the track, here 7; genre 17 is Rock.
        Fields v11 = NoTags();
        v11.ID3v1 = true;
        v11.Track = "7";
        v11.Title = "Song";
        v11.Artist = "Band";
        v11.Album = "Disc";
        v11.Year = "2001";
        v11.Comments = "hi";
        v11.Genre = "Rock";
        QTest::newRow("ID3v1.1: track and the comment without its fill")
            << FileSpec{Id3v1Tag("Song", "Band", "Disc", "2001", "hi", 0, 7, 17), {}} << v11;

        // Byte 125 holds 'x' and not zero, so 'x' and 'y' are characters 29 and 30 of the comment
        // and the track box stays empty. The title loses its spaces on both sides.
        Fields v10 = NoTags();
        v10.ID3v1 = true;
        v10.Title = "Padded";
        v10.Comments = "A comment of twenty-eight chxy";
        v10.Genre = "Trip Hop"; // genre 27, named as the editor's list names it
        QTest::newRow("ID3v1.0: a 30-character comment and no track")
            << FileSpec{Id3v1Tag("  Padded    ", "", "", "", "A comment of twenty-eight ch", 'x', 'y', 27), {}} << v10;

        // Byte 125 is zero but byte 126 is zero as well, which means no track number, so the track
        // box stays empty rather than showing "0".
        Fields noGenre = NoTags();
        noGenre.ID3v1 = true;
        noGenre.Title = "No genre";
        QTest::newRow("genre 255 selects nothing")
            << FileSpec{Id3v1Tag("No genre", "", "", "", "", 0, 0, 255), {}} << noGenre;

        // The same ID3v1 tag as in the first row, so this also shows that loading the ID3v2 tag
        // leaves the ID3v1 boxes alone.
        Fields both = FullV2Fields(v11);
        QTest::newRow("both tags; the genre number in parentheses dropped")
            << FileSpec{Id3v1Tag("Song", "Band", "Disc", "2001", "hi", 0, 7, 17), kFullV2} << both;

        // Tags that are absent must leave both version boxes off, not merely the texts empty.
        QTest::newRow("no tags") << FileSpec{} << NoTags();
    }

    void loadsOneFile()
    {
        QFETCH(FileSpec, file);
        QFETCH(Fields, expected);
        AddFile("one.mp3", file);
        TagEditor editor(dialogs);
        const Fields loaded = LoadAll(editor);
        QVERIFY(!editor.MultiFile());
        QCOMPARE(Describe(loaded), Describe(expected));
    }

    void mergesSeveralFiles_data()
    {
        QTest::addColumn<QList<FileSpec>>("files");
        QTest::addColumn<Fields>("expected");

        // The artist is common to both tags and the album to both ID3v1 tags, so those stay.
        // Titles, tracks (1 and 2) and genres (17 and 18) differ and end up empty.
        Fields sameArtist = NoTags();
        sameArtist.ID3v1 = true;
        sameArtist.Artist = "Same";
        sameArtist.Album = "Disc";
        sameArtist.ID3v2 = true;
        sameArtist.Artist2 = "Same";
        QTest::newRow("common artist kept, differing titles emptied")
            << QList<FileSpec>{{Id3v1Tag("One", "Same", "Disc", "", "", 0, 1, 17), {{"TIT2", "One"}, {"TPE1", "Same"}}},
                               {Id3v1Tag("Two", "Same", "Disc", "", "", 0, 2, 18), {{"TIT2", "Two"}, {"TPE1", "Same"}}}}
            << sameArtist;

        // A file without a tag of a version differs in every field of it: no file's values
        // stand for the others.
        Fields secondOnly = NoTags();
        // The version box is ticked as soon as one file has such a tag, although none of its
        // values may show.
        secondOnly.ID3v2 = true;
        QTest::newRow("only the second has an ID3v2 tag") << QList<FileSpec>{{}, {{}, kFullV2}} << secondOnly;

        // Two files without the tag follow the one that has it, so a value already taken from the
        // first file has to be emptied again.
        Fields firstOnly = NoTags();
        firstOnly.ID3v1 = true;
        QTest::newRow("only the first of three has an ID3v1 tag")
            << QList<FileSpec>{{Id3v1Tag("First", "", "", "", "", 0, 3, 17), {}}, {}, {}} << firstOnly;

        // A file without a track number or a named genre differs from one that has them, in
        // either order.
        Fields differ = NoTags();
        // Just the title is common. Both orders are tried because a merge that treated an empty
        // value as "nothing seen yet" would pass one of them and fail the other.
        differ.ID3v1 = true;
        differ.Title = "Same";
        const QByteArray withTrack = Id3v1Tag("Same", "", "", "", "", 0, 3, 17);
        // With 'a' in byte 125 the tag is ID3v1.0: 'a' and 'b' belong to the comment and there is
        // no track. Genre 255 names no entry.
        const QByteArray without = Id3v1Tag("Same", "", "", "", "", 'a', 'b', 255);
        QTest::newRow("track and genre, numbered file first") << QList<FileSpec>{{withTrack, {}}, {without, {}}} << differ;
        QTest::newRow("track and genre, numbered file last") << QList<FileSpec>{{without, {}}, {withTrack, {}}} << differ;
    }

    void mergesSeveralFiles()
    {
        QFETCH(QList<FileSpec>, files);
        QFETCH(Fields, expected);
        // The files go in as f1, f2 and so on, so the order in the data row is the order of the
        // rows and hence the order of the merge.
        for (int i = 0; i < files.size(); ++i)
            AddFile(QString("f%1.mp3").arg(i + 1), files[i]);
        TagEditor editor(dialogs);
        const Fields loaded = LoadAll(editor);
        QVERIFY(editor.MultiFile());
        QCOMPARE(Describe(loaded), Describe(expected));
    }

    void reloadStartsFromEmptyFieldsAndKeepsTheOptions()
    {
        // The file has an ID3v1 title and nothing else, so anything else in the boxes after the
        // second load can only be left over from before it.
        AddFile("a.mp3", {Id3v1Tag("Title", "", "", "", "", 0, 0, 255), {}});
        TagEditor editor(dialogs);
        Fields f = LoadAll(editor);
        f.Title = "typed";
        f.Track = "9";
        f.Title2 = "typed";
        // The file has no ID3v2 tag, so the reload must untick this box again, just as it must
        // drop the typed texts. Multi and GrabTitle are options and not tag values, so they
        // survive.
        f.ID3v2 = true;
        f.Multi = false;
        f.GrabTitle = true;
        // The second load reads the targets captured in LoadAll; the selection isn't looked at
        // again.
        editor.LoadTags(f);
        Fields expected = NoTags();
        expected.ID3v1 = true;
        expected.Title = "Title";
        expected.Multi = false;
        expected.GrabTitle = true;
        QCOMPARE(Describe(f), Describe(expected));
    }

    // ---- Copying between the versions ---------------------------------------------------------

    void copiesFromID3v2WithTheLimits()
    {
        Fields f = NoTags();
        f.Genre = "Rock";
        // The lengths overshoot what ID3v1 can hold: 40, 31 and 35 characters against 30, four
        // digits of track against three, and six of year against four. The 31 tests the edge of
        // the limit.
        f.Title2 = QString(40, 'T');
        f.Artist2 = "Artist";
        f.Album2 = QString(31, 'A');
        f.Track2 = "1234";
        f.Year2 = "199999";
        f.Comments2 = QString(35, 'c');
        f.Genre2 = "rock"; // differs from the entry "Rock" in case only: the selection stays
        f.Composer = "kept on the ID3v2 side";
        TagEditor::CopyFromID3v2(f);
        // Copying ticks the version copied to and leaves the other box as it was, here off.
        QVERIFY(f.ID3v1);
        QVERIFY(!f.ID3v2);
        QCOMPARE(f.Title, QString(30, 'T'));
        QCOMPARE(f.Artist, QString("Artist"));
        QCOMPARE(f.Album, QString(30, 'A'));
        // The copy cuts the text and doesn't look at its value: "1234" becomes "123", not 255. The
        // limit of a byte is applied later, in RecordFromFields.
        QCOMPARE(f.Track, QString("123"));
        QCOMPARE(f.Year, QString("1999"));
        QCOMPARE(f.Comments, QString(30, 'c'));
        QCOMPARE(f.Genre, QString("Rock"));
        // A genre that differs in more than case does move the selection to the matching entry.
        f.Genre2 = "Synth Pop";
        TagEditor::CopyFromID3v2(f);
        QCOMPARE(f.Genre, QString("Synth Pop"));
    }

    void copiesToID3v2()
    {
        Fields f = NoTags();
        f.Title = "T";
        f.Artist = "Ar";
        f.Album = "Al";
        f.Track = "4";
        f.Year = "2020";
        f.Comments = "C";
        // The ID3v1 genre is empty here, and the copy still carries that over: the old text is
        // wiped. The composer has no ID3v1 counterpart, so it stays.
        f.Genre2 = "was there";
        f.Composer = "untouched";
        TagEditor::CopyToID3v2(f);
        QVERIFY(f.ID3v2);
        QCOMPARE(QStringList({f.Title2, f.Artist2, f.Album2, f.Track2, f.Year2, f.Comments2, f.Genre2, f.Composer}),
                 QStringList({"T", "Ar", "Al", "4", "2020", "C", "", "untouched"}));
        f.Genre = "Jazz";
        TagEditor::CopyToID3v2(f);
        QCOMPARE(f.Genre2, QString("Jazz"));
    }

    // ---- The ID3v1 record from the boxes ------------------------------------------------------

    void recordFromTheBoxes_data()
    {
        QTest::addColumn<QString>("track");
        QTest::addColumn<QString>("comments");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("trackBoxAfter");
        QTest::addColumn<QString>("comment28");
        QTest::addColumn<int>("zero");
        QTest::addColumn<int>("trackByte");
        QTest::addColumn<int>("genreByte");

        // Exactly thirty characters, ending in 'C' and 'D'. Those two fall on bytes 125 and 126,
        // which a track number needs for itself.
        const QString thirty = "abcdefghijklmnopqrstuvwxyzABCD";
        // 300 doesn't fit in a byte, so it becomes 255, in the box as well as in the record. The
        // track takes the last two bytes, so the comment loses its "CD".
        QTest::newRow("track over 255") << "300" << thirty << "Rock" << "255" << thirty.left(28) << 0 << 255 << 17;
        // Without a track the two bytes belong to the comment, and "four" padded to thirty
        // characters puts a space (32) in each. An empty genre gives 255.
        QTest::newRow("no track, short comment")
            << "" << "four" << "" << "" << QString("four").leftJustified(28) << 32 << 32 << 255;
        QTest::newRow("no track, the comment's last two characters")
            << "" << thirty << "Trip Hop" << "" << thirty.left(28) << int('C') << int('D') << 27;
        // Reading stops at the first character that is no part of the number: "12a" gives 12. The
        // value is in range, so the box keeps the text as typed.
        QTest::newRow("leading number of the track box") << "12a" << "x" << "Synth Pop" << "12a"
                                                          << QString("x").leftJustified(28) << 0 << 12 << 147;
        // 2.5 lies halfway between 2 and 3 and goes to the even one, 2. Rounding halves up would
        // give 3.
        QTest::newRow("a half rounds to even") << "2.5" << "" << "A Capella" << "2.5" << QString(28, ' ') << 0 << 2
                                               << 123;
        // A text that isn't in the genre list is stored as 255, like an empty one, and the save
        // doesn't stop for it.
        QTest::newRow("an unknown genre text") << "1" << "" << "Nope" << "1" << QString(28, ' ') << 0 << 1 << 255;
        // The euro sign is 0x80 and the right quote 0x92 in Windows-1252. Standing at positions 29
        // and 30 they land in the two shared bytes, where Latin-1 or UTF-8 could not produce these
        // values.
        QTest::newRow("comment with Windows-1252 characters")
            << "" << QString(28, '-') + QString::fromUtf8("\u20AC\u2019") << "" << "" << QString(28, '-') << 0x80
            << 0x92 << 255;
    }

    void recordFromTheBoxes()
    {
        QFETCH(QString, track);
        QFETCH(QString, comments);
        QFETCH(QString, genre);
        // Not const, because RecordFromFields writes a corrected track number back into the box.
        Fields f;
        f.Title = " spaced title as typed ";
        f.Track = track;
        f.Comments = comments;
        f.Genre = genre;
        const ID3v1Record r = TagEditor::RecordFromFields(f);
        QTEST(f.Track, "trackBoxAfter");
        QTEST(r.Comment.text(), "comment28");
        QTEST(int(r.Zero), "zero");
        QTEST(int(r.Track), "trackByte");
        QTEST(int(r.Genre), "genreByte");
        // The title goes into the record untrimmed, with its leading space, and is filled up with
        // spaces to thirty characters.
        QCOMPARE(r.Title.text(), QString(" spaced title as typed ").leftJustified(30));
    }

    void grabbedTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // Four steps show in this row: the folders go, ".MP3" goes whatever its case, the text
        // after the last dash is trimmed, and its first letter is made a capital.
        QTest::newRow("after the last dash") << "/music/Band - my song.MP3" << "My song";
        // The dash in "Old-Songs" must not count. A search over the whole path would give
        // "Songs/Intro".
        QTest::newRow("the file name only, not its folders") << "/music/Old-Songs/Intro.mp3" << "Intro";
        QTest::newRow("any case of .mp3") << "x/Band - live.Mp3" << "Live";
        QTest::newRow("no dash") << "/music/intro.mp3" << "Intro";
        // Only ".mp3" is removed as an extension; any other ending remains part of the title.
        QTest::newRow("another extension stays") << "/music/a - b.wav" << "B.wav";
        // With nothing between the dash and the extension the title is empty; it doesn't fall back
        // to the whole name.
        QTest::newRow("nothing after the dash") << "/music/Band -.mp3" << "";
        // A Latin-1 name whose bytes are no UTF-8 ("Band - été.mp3"): the title as it is shown.
        QTest::newRow("a name that is no UTF-8") << QStringLiteral("/m/Band - ") + QChar(0xDCE9) + "t" + QChar(0xDCE9) + ".mp3"
                                                 << QString::fromUtf8("Été");
    }

    // In the last row each byte 0xE9 that isn't valid UTF-8 arrives as the lone surrogate 0xDCE9.
    // The title must hold the real letter é, and the first one must also become a capital.
    void grabbedTitle()
    {
        QFETCH(QString, path);
        QTEST(TagEditor::GrabbedTitle(path), "title");
    }

    void genreEntriesAndNumbers()
    {
        // The list runs from number 0 to 147, so 148 is the first number without an entry and
        // gives a null string.
        QCOMPARE(TagEditor::Genres().size(), 148);
        QCOMPARE(TagEditor::GenreEntry(0), QString("Blues"));
        // The entries are matched and shown exactly as the list spells them, so these spellings
        // are part of what the tests hold in place.
        QCOMPARE(TagEditor::GenreEntry(67), QString("Phychedelic"));
        QCOMPARE(TagEditor::GenreEntry(147), QString("Synth Pop"));
        QCOMPARE(TagEditor::GenreEntry(148), QString());
        QCOMPARE(int(TagEditor::GenreNumber("Comteporary Christian")), 140);
        // The lookup minds the case: "Blues" is entry 0, "blues" isn't found and gives 255.
        // CopyFromID3v2 is laxer and treats "rock" and "Rock" as the same.
        QCOMPARE(int(TagEditor::GenreNumber("blues")), 255);
        QCOMPARE(int(TagEditor::GenreNumber("")), 255);
    }

    // ---- Saving one file ----------------------------------------------------------------------

    void savesOneFileInBothVersions()
    {
        // APIC and USLT have no box in the editor. They are here to show that a save changes the
        // frames it knows and carries the others over.
        const QString path = AddFile("one.mp3", {Id3v1Tag("Old", "", "", "", "", 0, 0, 255),
                                                 {{"TIT2", "Old"}, {"APIC", "picture bytes"}, {"USLT", "lyrics"}}});
        TagEditor editor(dialogs);
        Fields f = LoadAll(editor);
        // The leading spaces separate the two versions: the ID3v1 title is written as typed, the
        // ID3v2 title trimmed.
        f.Title = "  New title";
        f.Artist = "New artist";
        f.Album = "New album";
        f.Year = "2024";
        f.Track = "9";
        f.Comments = "Nice";
        f.Genre = "Jazz";
        f.Title2 = "  New title  ";
        f.Artist2 = "New artist";
        f.Album2 = "New album";
        f.Genre2 = "Acid Jazz ";
        // "9/12" is a valid ID3v2 track text and must be stored whole, while the ID3v1 box holds
        // just the number that fits its byte.
        f.Track2 = "9/12";
        f.Composer = "Someone";
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
        QVERIFY(Messages().empty());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The full layout adds up to 128 bytes: mark 3, title, artist and album 30 each, year 4,
        // comment 28, then the zero, the track 9 and genre 8 for Jazz. The texts are padded with
        // spaces, not NULs.
        QCOMPARE(LastTag(bytes), QByteArray("TAG") + QByteArray("  New title").leftJustified(30) +
                                     QByteArray("New artist").leftJustified(30) +
                                     QByteArray("New album").leftJustified(30) + "2024" +
                                     QByteArray("Nice").leftJustified(28) + '\0' + '\x09' + char(8));
        const QMap<QString, QString> tag = testsupport::MutagenRead(path);
        QCOMPARE(tag.value("version"), QString("2.3"));
        QCOMPARE(tag.value("TIT2"), QString("New title"));
        QCOMPARE(tag.value("TPE1"), QString("New artist"));
        QCOMPARE(tag.value("TCON"), QString("Acid Jazz"));
        QCOMPARE(tag.value("TRCK"), QString("9/12"));
        QCOMPARE(tag.value("TCOM"), QString("Someone"));
        QCOMPARE(tag.value("APIC"), QString("picture bytes"));
        QCOMPARE(tag.value("USLT"), QString("lyrics"));
        // With the tags set aside, the audio must be the same bytes as before the save.
        QCOMPARE(testsupport::AudioBytes(path), mp3);

        // Single-file mode shows the boxes' texts, trimmed.
        QCOMPARE(RecordTexts(1), QStringList({"New title", "New artist", "New album", "Acid Jazz"}));
        // The genre is the ID3v2 one, "Acid Jazz", not the "Jazz" of the ID3v1 box: with both
        // versions ticked the ID3v2 boxes supply the texts.
        QCOMPARE(RowTexts(1), QStringList({"New artist - New title", "New album", "Acid Jazz"}));
    }

    // A genre stored as a number shows that number's name and, while its box still shows it, is
    // written back as the file held it; so is every other value the save does not change.
    void numericGenreSurvivesTheSave_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<bool>("editTitle");
        QTest::newRow("one file, nothing changed") << 1 << "(17)" << false;
        QTest::newRow("one file, the title changed") << 1 << "(13)" << true;
        // With two files the genre reaches the box through the merge, so this row checks that the
        // number survives when the name shown stands for several files.
        QTest::newRow("two files merged, the title changed") << 2 << "(17)" << true;
    }

    void numericGenreSurvivesTheSave()
    {
        QFETCH(int, files);
        QFETCH(QString, genre);
        QFETCH(bool, editTitle);
        // What the box shows for the stored number: 17 is Rock, 13 is Pop.
        const QString name = genre == "(17)" ? "Rock" : "Pop";
        QStringList paths;
        for (int i = 1; i <= files; ++i)
            paths << AddFile(QString("g%1.mp3").arg(i), {{}, {{"TIT2", "Old"}, {"TCON", genre}}});
        TagEditor editor(dialogs);
        Fields f = LoadAll(editor);
        QCOMPARE(f.Genre2, name);
        if (editTitle)
            f.Title2 = "New";
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
        QVERIFY(Messages().empty());
        for (int i = 1; i <= files; ++i) {
            const QString& path = paths[i - 1];
            const QMap<QString, QString> tag = testsupport::MutagenRead(path);
            // The raw frame must still read "(17)" or "(13)". Writing the box's text back would
            // have turned it into "Rock" or "Pop".
            QCOMPARE(tag.value("TCON"), genre);
            QCOMPARE(tag.value("TIT2"), QString(editTitle ? "New" : "Old"));
            // A second reader resolves the number to its name, so the frame is still understood
            // outside the editor, and the row shows the same name.
            QCOMPARE(testsupport::Kid3Get(path, "genre", 2), name);
            QCOMPARE(RowTexts(i).at(2), name);
        }
    }

    // Several files, some without a tag of a version: nothing of one file shows as the value of
    // all, and a save of the one box changed writes no other file's values anywhere.
    void mergeOverFilesWithoutATagOfAVersion()
    {
        // The four files cover the cases that can meet in one selection: ID3v1 only, ID3v2.3 only,
        // no tag at all, and ID3v2.4 (the third value of FileSpec is the tag's version).
        const QString v1Only = AddFile("v1.mp3", {Id3v1Tag("N1 v1", "", "", "", "", 0, 0, 255), {}});
        const QString v2 = AddFile("v2.mp3", {{}, {{"TIT2", "N2 v2"}, {"TPE1", "Old"}}});
        const QString none = AddFile("none.mp3");
        const QString v24 = AddFile("v24.mp3", {{}, {{"TIT2", "N4 v24"}}, 4});
        TagEditor editor(dialogs);
        Fields f = LoadAll(editor);
        // Both boxes are ticked because some file has each version, and Multi is on, so boxes left
        // blank keep what each file holds.
        QVERIFY(f.ID3v1 && f.ID3v2 && f.Multi);
        QCOMPARE(f.Title, QString());
        QCOMPARE(f.Title2, QString());
        QCOMPARE(f.Artist2, QString());
        f.Artist2 = "New";
        // A file that could not be written is reported in a message, but the run goes on and still
        // counts as Completed.
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
        // The ID3v2.4 tag is not replaced by a version-3 tag.
        QCOMPARE(Messages().size(), size_t(1));
        QCOMPARE(Messages()[0].text, "Could not write ID3v2 tag to " + v24 + ". Two of each makes one of both.");

        QCOMPARE(testsupport::Kid3Get(v1Only, "title", 1), QString("N1 v1"));
        QCOMPARE(testsupport::MutagenRead(v1Only).value("v1.title"), QString("N1 v1"));
        // These two had no ID3v2 tag. They get one with the typed artist, and no title from v2 or
        // v24 may slip into it.
        for (const QString& path : {v1Only, none}) {
            const QMap<QString, QString> tag = testsupport::MutagenRead(path);
            QCOMPARE(tag.value("TPE1"), QString("New"));
            QVERIFY2(!tag.contains("TIT2") || tag.value("TIT2").isEmpty(), qPrintable(path));
            QCOMPARE(testsupport::Kid3Get(path, "title", 2), QString());
        }
        // The ID3v1 box is ticked too, so this file may receive a record of that version, but its
        // title must read as empty.
        QCOMPARE(testsupport::Kid3Get(none, "title", 1), QString());
        QCOMPARE(testsupport::Kid3Get(v2, "title", 2), QString("N2 v2"));
        QCOMPARE(testsupport::Kid3Get(v2, "artist", 2), QString("New"));
        QCOMPARE(testsupport::Kid3Get(v2, "title", 1), QString());
        // The refused file keeps its own title, so the failed write left its tag readable.
        QCOMPARE(testsupport::MutagenRead(v24).value("TIT2"), QString("N4 v24"));
    }

    void oneFileWithTheID3v1BoxOnlyShowsItsTexts()
    {
        // The file starts with an ID3v2 tag only. Ticking ID3v1 and unticking ID3v2 therefore asks
        // for one tag to be added and the other to be removed in the same save.
        AddFile("one.mp3", {{}, {{"TIT2", "Gone"}}});
        TagEditor editor(dialogs);
        Fields f = LoadAll(editor);
        f.ID3v1 = true;
        f.ID3v2 = false;
        f.Title = "Title ";
        f.Genre = "Trip Hop";
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
        QCOMPARE(testsupport::MutagenRead(state.PlaylistEntries[1].Path).value("version"), QString("none"));
        // An artist without a title gives the file's name.
        QCOMPARE(RecordTexts(1), QStringList({"Title", "", "", "Trip Hop"}));
        // The title is set and the artist is blank, and the first column then shows the file's
        // name. The record still keeps the title, and the trailing space typed in the box is gone.
        QCOMPARE(RowTexts(1), QStringList({"one.mp3", "", "Trip Hop"}));
        // Byte 127, the last of the tag, is the genre; 27 is the entry the editor calls "Trip
        // Hop".
        QCOMPARE(int(uint8_t(LastTag(Bytes(state.PlaylistEntries[1].Path)).at(127))), 27);
    }

    void oneFileWithNeitherBoxRemovesBothTags()
    {
        const QString path = AddFile("one.mp3", {Id3v1Tag("T", "A", "", "", "", 0, 1, 1), {{"TIT2", "T"}}});
        const QString bare = AddFile("bare.mp3");
        // Each file is selected and saved by itself, so both passes run in single-file mode;
        // "one.mp3" is row 1 and "bare.mp3" row 2.
        for (const QString& target : {path, bare}) {
            Select({target == path ? 1 : 2});
            TagEditor editor = EditorOnSelection();
            Fields f;
            editor.LoadTags(f);
            f.ID3v1 = false;
            f.ID3v2 = false;
            QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
            // Comparing with the untagged audio shows that both tags are gone to the last byte,
            // and that the bare file didn't change at all.
            QCOMPARE(Bytes(target), mp3);
        }
        QVERIFY(Messages().empty()); // no removal is tried on the file without tags
        // With both tags removed there is no text left to show, so the old texts of the record are
        // emptied rather than kept.
        QCOMPARE(RecordTexts(1), QStringList({"", "", "", ""}));
        QCOMPARE(RowTexts(1), QStringList({"one.mp3", "", ""}));
    }

    void loadedCurrentFileIsNotSaved()
    {
        const QString path = AddFile("a.mp3", {Id3v1Tag("A", "", "", "", "", 0, 0, 255), {}});
        AddFile("b.mp3");
        // CurrentIndex alone doesn't block the save; it takes the current row together with a
        // loaded song, as the second half of the test shows.
        state.CurrentIndex = 1;
        songLoaded = true;
        Select({1});
        TagEditor editor = EditorOnSelection();
        Fields f;
        editor.LoadTags(f);
        f.Title = "Changed";
        const QByteArray before = Bytes(path);
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Stopped);
        QCOMPARE(Bytes(path), before);
        QCOMPARE(Messages().size(), size_t(1));
        QCOMPARE(Messages()[0].title, QString("Warning"));
        QCOMPARE(Messages()[0].text, QString("The selected MP3 is currently loaded by the player. Tags cannot be "
                                             "changed on MP3's while playing them."));
        QCOMPARE(Messages()[0].icon, ui::MsgIcon::Exclamation);
        QCOMPARE(Messages()[0].buttons, ui::MsgButtons::Ok);
        // The row keeps the texts AddFile gave it, because a save that stops early must not
        // refresh anything.
        QCOMPARE(RowTexts(1)[0], QString("old artist - old title"));

        // With no song loaded the current row is saved.
        songLoaded = false;
        // The same editor and boxes are used again: a stopped save leaves them fit for another try
        // without loading anew.
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
        QCOMPARE(QString::fromLatin1(LastTag(Bytes(path)).mid(3, 7)), QString("Changed"));
    }

    void sortedRowThatIsNotCurrentIsSavedWhileASongPlays()
    {
        AddFile("b.mp3");
        const QString a = AddFile("a.mp3");
        List().SetSortKey(4);
        List().SetSorted(true); // row 1 now holds record 2
        // CurrentIndex is a row number. The selected file is row 1 but record 2, so comparing the
        // index with the record would wrongly take it for the playing song and refuse the save.
        state.CurrentIndex = 2;  // record 1 plays, in row 2
        songLoaded = true;
        Select({1});
        TagEditor editor = EditorOnSelection();
        Fields f;
        editor.LoadTags(f);
        // The file has no tag yet, so loading left this box off, and without it no ID3v1 record
        // would be written.
        f.ID3v1 = true;
        f.Title = "Saved";
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
        QVERIFY(Messages().empty());
        QCOMPARE(QString::fromLatin1(LastTag(Bytes(a)).mid(3, 5)), QString("Saved"));
    }

    void readOnlySingleFile()
    {
        const QString path = AddFile("ro.mp3");
        QVERIFY(winfs::SetFileAttributes(path, winfs::AttrReadOnly));
        TagEditor editor(dialogs);
        Fields f = LoadAll(editor);
        f.ID3v1 = true;
        f.Title = "x";
        // Retry checks the attribute again, finds it still set and asks a second time; only Cancel
        // ends it. For a single file Cancel stops the save, while among several it skips the one
        // file.
        dialogs.messageAnswers = {ui::MsgResult::Retry, ui::MsgResult::Cancel};
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Stopped);
        QCOMPARE(Bytes(path), mp3);
        QCOMPARE(Messages().size(), size_t(2)); // asked again after Retry
        QCOMPARE(Messages()[0].title, QString("Read-only file"));
        QCOMPARE(Messages()[0].text, "The file " + path +
                                         " is read-only.\r\n\r\nPress retry to try again or cancel to abort the save.");
        QCOMPARE(Messages()[0].buttons, ui::MsgButtons::RetryCancel);
        QVERIFY(winfs::GetFileAttributes(path) & winfs::AttrReadOnly); // the save never changes it
        // Clears the attribute so that the file can be written and removed normally afterwards.
        QVERIFY(winfs::SetFileAttributes(path, 0));
    }

    // ---- Saving several files -----------------------------------------------------------------

    void loadedFileAmongSeveral_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QList<int>>("trackBytes"); // 0: the file was not written
        // The skipped file still uses up its number: the third file gets 3, not 2, so the numbers
        // follow the rows and not the files written.
        QTest::newRow("OK saves the others") << int(ui::MsgResult::Ok) << QList<int>{1, 0, 3};
        QTest::newRow("Cancel saves none") << int(ui::MsgResult::Cancel) << QList<int>{0, 0, 0};
    }

    void loadedFileAmongSeveral()
    {
        QFETCH(int, answer);
        QFETCH(QList<int>, trackBytes);
        const QStringList paths = {AddFile("1.mp3"), AddFile("2.mp3"), AddFile("3.mp3")};
        TagEditor editor(dialogs);
        Fields f = LoadAll(editor);
        // The files have no tags, so the box must be ticked by hand for the numbers to land in an
        // ID3v1 record.
        f.ID3v1 = true;
        f.Trackerize = true;
        state.CurrentIndex = 2;
        songLoaded = true;
        dialogs.messageAnswers = {ui::MsgResult(answer)};
        const auto result = editor.Save(f, Link(), nullptr);
        // The first file is written exactly when the answer was OK, so its track byte also tells
        // which result to expect.
        QCOMPARE(result, trackBytes[0] ? TagEditor::SaveResult::Completed : TagEditor::SaveResult::Stopped);
        QCOMPARE(Messages().size(), size_t(1));
        QCOMPARE(Messages()[0].text,
                 QString("One of the selected MP3's are currently loaded by the player. Tags cannot be changed on "
                         "MP3's while playing them.\r\n\r\nPress OK to continue saving the other MP3's or Cancel to "
                         "abort."));
        QCOMPARE(Messages()[0].buttons, ui::MsgButtons::OkCancel);
        for (int i = 0; i < 3; ++i) {
            const QByteArray bytes = Bytes(paths[i]);
            // A skipped file must equal the plain audio, so not even an empty tag may have been
            // added.
            if (trackBytes[i] == 0)
                QCOMPARE(bytes, mp3);
            else
                QCOMPARE(int(uint8_t(LastTag(bytes).at(126))), trackBytes[i]);
        }
    }

    void readOnlyFileAmongSeveral_data()
    {
        QTest::addColumn<bool>("clearBeforeRetry");
        QTest::newRow("Cancel skips it") << false;
        QTest::newRow("Retry after the attribute was cleared saves it") << true;
    }

    void readOnlyFileAmongSeveral()
    {
        QFETCH(bool, clearBeforeRetry);
        // Takes the place of the fixture's dialogs for this editor, so the boxes are counted in
        // acting.calls and not through Messages().
        ActingDialogs acting;
        const QStringList paths = {AddFile("1.mp3"), AddFile("2.mp3"), AddFile("3.mp3")};
        QVERIFY(winfs::SetFileAttributes(paths[1], winfs::AttrReadOnly));
        if (clearBeforeRetry) {
            // Clears the attribute while the question is open, so the Retry that follows finds the
            // file writable and no second question is asked.
            acting.beforeAnswer = [&] { winfs::SetFileAttributes(paths[1], 0); };
            acting.messageAnswers = {ui::MsgResult::Retry};
        } else {
            acting.messageAnswers = {ui::MsgResult::Cancel};
        }
        TagEditor editor(acting);
        Fields f = LoadAll(editor);
        f.ID3v1 = true;
        f.Artist = "Everyone";
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
        QCOMPARE(acting.calls.size(), size_t(1));
        QCOMPARE(acting.calls[0].text, "The file " + paths[1] +
                                           " is read-only.\r\n\r\nPress retry to try again or cancel to continue "
                                           "with the next file.");
        for (int i = 0; i < 3; ++i) {
            const bool written = i != 1 || clearBeforeRetry;
            // A new ID3v1 record makes a file exactly 128 bytes longer; the skipped one keeps its
            // size.
            QCOMPARE(Bytes(paths[i]).size(), mp3.size() + (written ? 128 : 0));
            // The boxes give an artist but no title, so a written row falls back to its file's
            // name. A skipped row still shows its old texts, which is how the two are told apart.
            QCOMPARE(RowTexts(i + 1)[0], written ? QString("%1.mp3").arg(i + 1) : QString("old artist - old title"));
        }
        winfs::SetFileAttributes(paths[1], 0);
    }

    void mergeWithBlankBoxesKeepsEachFilesTag_data()
    {
        QTest::addColumn<bool>("numbering");
        QTest::newRow("as they were") << false;
        QTest::newRow("numbered") << true;
    }

    void mergeWithBlankBoxesKeepsEachFilesTag()
    {
        QFETCH(bool, numbering);
        // 'z' and 'q' sit in bytes 125 and 126, so this comment fills all thirty characters and
        // there is no track. The second tag has track 5 instead.
        const QByteArray tagA = Id3v1Tag("A title", "A artist", "A album", "1990", "A comment", 'z', 'q', 17);
        const QByteArray tagB = Id3v1Tag("B title", "B artist", "B album", "1991", "B comment", 0, 5, 27);
        const QStringList paths = {AddFile("a.mp3", {tagA, {}}), AddFile("b.mp3", {tagB, {}}), AddFile("none.mp3")};
        TagEditor editor(dialogs);
        Fields f = LoadAll(editor);
        QCOMPARE(f.Title, QString()); // they differ
        f.ID3v2 = false;
        f.Multi = true;
        f.Trackerize = numbering;
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
        QByteArray expectedA = tagA, expectedB = tagB;
        // A file without a tag has nothing to keep, so its texts are 122 spaces (three times 30, 4
        // for the year, 28 for the comment), followed by no track and genre 255.
        QByteArray expectedNone = "TAG" + QByteArray(30 * 3 + 4 + 28, ' ') + '\0' + '\0' + char(255);
        // Numbering overrides what the files held: the first tag gives up 'z' and 'q' for a zero
        // and 1, the second goes from 5 to 2, and the third gets 3. All other bytes stay.
        if (numbering) {
            expectedA[125] = 0;
            expectedA[126] = 1;
            expectedB[126] = 2;
            expectedNone[126] = 3;
        }
        QCOMPARE(LastTag(Bytes(paths[0])), expectedA);
        QCOMPARE(LastTag(Bytes(paths[1])), expectedB);
        QCOMPARE(LastTag(Bytes(paths[2])), expectedNone);
        // ID3v1 only: the rows show what the tags hold, without NULs, the genre by the engine's name.
        QCOMPARE(RecordTexts(1), QStringList({"A title", "A artist", "A album", "Rock"}));
        // The row takes the engine's spelling "Trip-Hop" for genre 27, where the editor's own list
        // says "Trip Hop".
        QCOMPARE(RowTexts(2), QStringList({"B artist - B title", "B album", "Trip-Hop"}));
        QCOMPARE(RowTexts(3), QStringList({"none.mp3", "", ""}));
    }

    void mergeReplacesOnlyTheFilledBoxes()
    {
        const QStringList paths = {
            AddFile("a.mp3", {Id3v1Tag("A", "x", "Old", "1990", "keep", 0, 4, 17),
                              {{"TIT2", "A"}, {"TYER", "1990"}, {"COMM", "keep"}, {"TPE1", "x"}}}),
            AddFile("b.mp3", {Id3v1Tag("B", "y", "Old", "1991", "also", 0, 6, 18), {{"TIT2", "B"}, {"TYER", "1991"}}}),
        };
        // Only the album is common to both ID3v1 tags. Titles, years, comments, tracks and genres
        // differ, so their boxes load blank and must leave each file's own values in place.
        TagEditor editor(dialogs);
        Fields f = LoadAll(editor);
        f.Artist = "New artist";
        f.Artist2 = " New artist ";
        f.Genre = "Jazz";
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
        QCOMPARE(f.Album, QString("Old")); // common to both: the box is filled and written
        // The filled boxes are written as typed, padded with spaces; the others keep the files' own.
        const auto expected = [](const QByteArray& title, const QByteArray& year, const QByteArray& comment,
                                 uint8_t track) {
            // The tag helper builds the parts the files keep, then the artist at offset 33 and the
            // album at offset 63 are replaced by space-padded texts. That shows the difference in
            // fill between kept and rewritten fields.
            return Id3v1Tag(title, "", "", year, comment, 0, track, 8)
                .replace(33, 30, QByteArray("New artist").leftJustified(30))
                .replace(63, 30, QByteArray("Old").leftJustified(30));
        };
        QCOMPARE(LastTag(Bytes(paths[0])), expected("A", "1990", "keep", 4));
        QCOMPARE(LastTag(Bytes(paths[1])), expected("B", "1991", "also", 6));
        const QMap<QString, QString> a = testsupport::MutagenRead(paths[0]);
        QCOMPARE(a.value("TIT2"), QString("A"));
        QCOMPARE(a.value("TYER"), QString("1990"));
        QCOMPARE(a.value("COMM"), QString("keep"));
        // The spaces typed around the name are trimmed for ID3v2.
        QCOMPARE(a.value("TPE1"), QString("New artist"));
        QCOMPARE(testsupport::MutagenRead(paths[1]).value("TYER"), QString("1991"));
        // ID3v2 ticked: the rows show the ID3v2 tag as written.
        QCOMPARE(RowTexts(1), QStringList({"New artist - A", "", ""}));
        // Album and genre are empty here although the ID3v1 tag has "Old" and Jazz: with ID3v2
        // ticked the rows don't fall back to the ID3v1 values.
        QCOMPARE(RowTexts(2), QStringList({"New artist - B", "", ""}));
    }

    void numberingAndGrabbedTitlesOverTenFiles()
    {
        // Ten files bring in a two-digit number: in alphabetical order "song 10" would come before
        // "song 2", but the numbers must follow the rows.
        QStringList paths;
        for (int i = 1; i <= 10; ++i)
            paths << AddFile(QString("Band - song %1.mp3").arg(i));
        TagEditor editor(dialogs);
        Fields f = LoadAll(editor);
        f.ID3v1 = true;
        f.ID3v2 = true;
        f.Multi = false;
        f.Trackerize = true;
        // The title boxes stay empty, so each title has to come from its file's name: "Band - song
        // 3.mp3" gives "Song 3" in both versions.
        f.GrabTitle = true;
        f.Artist = "Band";
        f.Artist2 = "Band";
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
        for (int i = 1; i <= 10; ++i) {
            const QByteArray tag = LastTag(Bytes(paths[i - 1]));
            // The zero before the number is what makes the byte after it a track under ID3v1.1.
            QCOMPARE(int(tag.at(125)), 0);
            QCOMPARE(int(uint8_t(tag.at(126))), i);
            QCOMPARE(tag.mid(3, 30), QString("Song %1").arg(i).toLatin1().leftJustified(30));
            const QMap<QString, QString> v2 = testsupport::MutagenRead(paths[i - 1]);
            QCOMPARE(v2.value("TRCK"), QString::number(i));
            QCOMPARE(v2.value("TIT2"), QString("Song %1").arg(i));
            QCOMPARE(RowTexts(i)[0], QString("Band - Song %1").arg(i));
        }
    }

    void numbersBeyond255GoToTheID3v2TagOnly()
    {
        // 256 rows: only the last one is a file; the others are rows whose files are missing.
        for (int i = 1; i <= 255; ++i)
            fx.AddRecord(fx.folder + QString("/missing%1.mp3").arg(i));
        const QString last = AddFile("last.mp3");
        TagEditor editor(dialogs);
        Fields f = LoadAll(editor);
        f.ID3v1 = true;
        f.ID3v2 = true;
        f.Multi = false;
        f.Trackerize = true;
        // Thirty characters, so 'y' and 'z' lie in bytes 125 and 126, where a number would go.
        f.Comments = QString(28, 'c') + "yz";
        // Each of the 255 missing files fails once for ID3v1 and once for ID3v2, which makes 510
        // messages; 600 queued answers cover them.
        dialogs.messageAnswers.assign(600, ui::MsgResult::Ok);
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
        const QByteArray tag = LastTag(Bytes(last));
        // 256 doesn't fit in a byte, and cut to its low eight bits it would be 0. So the number is
        // left out of the ID3v1 record and the comment keeps its last two characters.
        QCOMPARE(tag.mid(125, 2), QByteArray("yz")); // no number that the byte could not hold
        QCOMPARE(testsupport::MutagenRead(last).value("TRCK"), QString("256"));
    }

    // ---- Failures -----------------------------------------------------------------------------

    void failedWritesAreReportedAndTheRowsStay()
    {
        const QString missing = AddFile("missing.mp3");
        const QString good = AddFile("good.mp3");
        // The file goes after its row was made, so the editor still has it as a target and finds
        // out only when reading and writing.
        QVERIFY(QFile::remove(missing));
        TagEditor editor(dialogs);
        Fields f = LoadAll(editor);
        f.ID3v1 = true;
        f.ID3v2 = true;
        f.Artist = f.Artist2 = "Written";
        f.Title = f.Title2 = "Song";
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
        const auto messages = Messages();
        // One message for each version that failed, ID3v1 first. The second file is saved without
        // any.
        QCOMPARE(messages.size(), size_t(2));
        QCOMPARE(messages[0].title, QString("Write Error"));
        QCOMPARE(messages[0].text, "Could not write ID3v1 tag to " + missing + ".");
        QCOMPARE(messages[1].text, "Could not write ID3v2 tag to " + missing + ". Two of each makes one of both.");
        QCOMPARE(messages[1].icon, ui::MsgIcon::Exclamation);
        QVERIFY(!QFile::exists(missing)); // nothing is created
        QCOMPARE(RowTexts(1), QStringList({"old artist - old title", "old album", "old genre"}));
        // The record must agree with its row: neither takes over the typed texts when nothing was
        // written.
        QCOMPARE(RecordTexts(1), QStringList({"old title", "old artist", "old album", "old genre"}));
        QCOMPARE(RowTexts(2)[0], QString("Written - Song"));
        QCOMPARE(testsupport::MutagenRead(good).value("TPE1"), QString("Written"));
    }

    // A leading tag of another version is never written over: reported like any failed write.
    void tagOfAnotherVersionIsNotWritten_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("ID3v2.4") << 4;
        QTest::newRow("ID3v2.2") << 2;
    }

    void tagOfAnotherVersionIsNotWritten()
    {
        QFETCH(int, version);
        const QString good = AddFile("good.mp3");
        // FileSpec makes the ID3v2.4 tag itself; for ID3v2.2 the plain file is overwritten below
        // with a tag put together by hand.
        const QString other = AddFile("other.mp3", version == 4 ? FileSpec{{}, {{"TIT2", "Four"}}, 4} : FileSpec{});
        if (version == 2) {
            // A ID3v2.2 tag: three-letter frame ids with three-byte sizes.
            const QByteArray frame = "TT2" + QByteArray::fromHex("000006") + '\0' + "Hello";
            const QByteArray tag = "ID3" + QByteArray::fromHex("020000000000") + frame;
            QByteArray bytes = tag + fx.mp3;
            // The tag size goes into the last byte of the ten-byte header. The frame is 12 bytes:
            // the id 3, its size 3, the encoding byte and the five letters of "Hello". A size
            // below 128 fits in this one byte.
            bytes[9] = char(frame.size());
            QFile file(other);
            // The file object ends with this block, which closes it, so the bytes are on disk
            // before they are read back below.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        const QByteArray before = Bytes(other);
        TagEditor editor(dialogs);
        Fields f = LoadAll(editor);
        f.ID3v1 = false;
        f.ID3v2 = true;
        f.Artist2 = "Both";
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
        QCOMPARE(Bytes(other), before);
        QCOMPARE(Messages().size(), size_t(1));
        QCOMPARE(Messages()[0].text, "Could not write ID3v2 tag to " + other + ". Two of each makes one of both.");
        QCOMPARE(RowTexts(2)[0], QString("old artist - old title"));
        QCOMPARE(testsupport::MutagenRead(good).value("TPE1"), QString("Both"));
    }

    void unreadableID3v2TagIsLeftAloneAndStartsFromEmpty()
    {
        const QString good = AddFile("good.mp3", {{}, {{"TIT2", "Good"}, {"TCOM", "Composer of good"}}});
        // A tag whose size claims far more bytes than the file holds: the library refuses it.
        const QString bad = AddFile("bad.mp3");
        // The four size bytes carry seven bits each, so 7f7f7f7f claims 268435455 bytes, far
        // beyond the end of the file.
        QByteArray damaged = "ID3" + QByteArray::fromHex("0300007f7f7f7f") + mp3;
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(damaged) == damaged.size());
        // Closed here so that the buffered bytes are written before the editor loads the file.
        file.close();
        // Comes after a readable tag and a refused one. If the values of an earlier file were
        // carried along, the composer of good.mp3 would turn up in this file.
        const QString plain = AddFile("plain.mp3");
        TagEditor editor(dialogs);
        Fields f = LoadAll(editor);
        f.ID3v1 = false;
        f.ID3v2 = true;
        f.Multi = true;
        // Title and composer are blanked with Multi on, so each file should keep its own: good.mp3
        // its composer, plain.mp3 none.
        f.Title2.clear();
        f.Composer.clear();
        f.Artist2 = "Both";
        QCOMPARE(editor.Save(f, Link(), nullptr), TagEditor::SaveResult::Completed);
        // The damaged file must stay as it is to the last byte: a tag that can't be read is
        // neither replaced nor given a second one in front.
        QCOMPARE(Bytes(bad), damaged);
        QCOMPARE(Messages().size(), size_t(1));
        QCOMPARE(Messages()[0].text, "Could not write ID3v2 tag to " + bad + ". Two of each makes one of both.");
        // A file without a tag that reads starts empty, not from the file before it.
        QCOMPARE(testsupport::MutagenRead(plain).value("TCOM"), QString());
        QCOMPARE(testsupport::MutagenRead(plain).value("TPE1"), QString("Both"));
        QCOMPARE(testsupport::MutagenRead(good).value("TCOM"), QString("Composer of good"));
        QCOMPARE(RowTexts(2)[0], QString("old artist - old title"));
    }
};

// Supplies main() with an application object, which the playlist window needs. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_TagEditor)
#include "tst_TagEditor.moc"
