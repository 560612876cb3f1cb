// Playing a playlist row: the song labels from the ID3v2 tag, the ID3v1 tag or the file name,
// the stream information, the length written back; the next and previous rows by the shuffle
// and repeat rules; and the song's end learned from the engine's status event.

#include "test_playback_fixture.h"
#include "ManualEngine.h"

#include "PlaylistRecords.h"

#include "shared/AppState.h"
#include "core/clsSysTray.h"
#include "core/frmMain.h"
#include "playlist/frmPlaylist.h"

#include "platform/audio/DMC.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <algorithm>

using namespace playertest;

namespace {

// A program folder with `count` songs song1.mp3 ... (2 s each) in the list, `playing` saved as
// the current row.
struct Player : PlayerWithSongs {
    // The numbers are 1-based rows: `Player(3, 2)` lists song1 to song3 and starts on song2. A
    // `playing` of 0 names no row, and a `count` of 0 gives an empty list.
    Player(int count, int playing, const QStringList& keys = {}) : PlayerWithSongs(SongNames(count), playing, keys) {}

    // Numbering starts at 1, so that songN.mp3 stands in row N. The tests rely on this when they
    // read the title "song2" as proof that row 2 plays.
    static QStringList SongNames(int count)
    {
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names << QString("song%1.mp3").arg(i);
        return names;
    }
    ui::ListView& List() { return *form->PlaylistForm->lvwList; }
    // Gives back every bold row, not just one, so a comparison with a single-element list also
    // fails when the mark of an earlier song was left behind.
    QList<int> Bold() { return testsupport::BoldRows(List()); }
};

} // namespace

// Qt Test calls each private slot by itself, once for every row that the slot's `_data` function
// adds. Each test builds its own program folder and player form. The expected results are read
// from the form, from its audio engine and from the global `state`, whose `PlaylistEntries` and
// `CurrentIndex` the tests also change directly to set up a case.
class TestPlayback : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test; if it fails, none of the tests run.
    void initTestCase();
    void labelsFromId3v1OrFileName_data();
    void labelsFromId3v1OrFileName();
    void labelsFromId3v2_data();
    void labelsFromId3v2();
    void commentTipFollowsTheSong();
    void brokenId3v2FallsBackToId3v1();
    void streamInformation_data();
    void streamInformation();
    void coloursAndPictures();
    void noId3FillsTheRowAndCountsTheTotal();
    void currentIndexZeroPlaysTheFirstRow();
    void missingFileLeavesTheSongPlaying();
    void playScrollsTheCurrentRowIntoView();
    void playSetsTheEngineVolume();
    void nextAndPrevious_data();
    void nextAndPrevious();
    void songEnd_data();
    void songEnd();
    void statusEventBeforeTheEndIsIgnored();
    void undecodableSongEndsAtOnce_data();
    void undecodableSongEndsAtOnce();

private:
    // A member and not a local of `initTestCase`, because the directory is deleted with its object
    // and the registry file has to stay there through the last test.
    QTemporaryDir registry_;
};

void TestPlayback::initTestCase()
{
    QVERIFY(testsupport::RegisterTagloom(registry_.path() + "/registry.txt"));
}

// Each row gives a file name, the tag appended to it, and the five labels and four record fields
// expected after playing. A field that the tag lacks shows a placeholder in its label, but the
// placeholder never reaches the record, which then keeps its old text.
void TestPlayback::labelsFromId3v1OrFileName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("tag"); // empty: none
    QTest::addColumn<QStringList>("labels"); // title, album, year, comment, genre
    QTest::addColumn<QStringList>("record"); // artist, title, album, genre afterwards

    // The record's texts before playing, in the order of the `record` column: artist first, then
    // title. A row that expects `old` says that playing changed none of the four.
    const QStringList old = {"Old artist", "Old title", "Old album", "Old genre"};
    // The two numbers before the genre are the last two bytes of the 30-byte comment field. Here
    // they are 0 and 5, the ID3v1.1 form of a track number, so the comment has to end before them.
    // Genre 17 is Rock.
    QTest::newRow("ID3v1.1") << "x.mp3" << Id3v1Tag("Song", "Band", "Record", "1999", "Nice one", 0, 5, 17)
                             << QStringList{"Band - Song", "Record", "1999", "Nice one", "Rock"}
                             << QStringList{"Band", "Song", "Record", "Rock"};
    // The comment text has 28 characters, and '3' and '4' fill bytes 29 and 30. With no zero byte
    // before the last one there is no track number, so all 30 characters belong to the comment.
    // Genre 255 stands for none: the label says "N/A" and the record keeps its genre.
    QTest::newRow("ID3v1.0 comment of 30 characters")
        << "x.mp3" << Id3v1Tag("Song", "Band", "", "", "abcdefghijklmnopqrstuvwxyz12", '3', '4', 255)
        << QStringList{"Band - Song", "Album N/A", "N/A", "abcdefghijklmnopqrstuvwxyz1234", "N/A"}
        << QStringList{"Band", "Song", "Old album", "Old genre"};
    // Two leading blanks, "Padded" and 20 blanks make 28 characters, and the last two bytes are
    // blanks as well. All of them are trimmed, at both ends. Genre 0 is a real genre, Blues, and
    // must not be taken for a missing one.
    QTest::newRow("ID3v1.0 comment ending in blanks")
        << "x.mp3" << Id3v1Tag("S", "B", "", "", "  Padded" + QByteArray(20, ' '), ' ', ' ', 0)
        << QStringList{"B - S", "Album N/A", "N/A", "Padded", "Blues"} << QStringList{"B", "S", "Old album", "Blues"};
    // Fields of nothing but blanks or NULs count as empty after cleaning, so the placeholders
    // appear and the record keeps its old album.
    QTest::newRow("blanks and NULs are cleaned")
        << "x.mp3"
        << Id3v1Tag("  Song" + QByteArray(24, ' '), "Band  ", QByteArray(30, ' '), "    ", QByteArray(28, ' '), 0, 0, 255)
        << QStringList{"Band - Song", "Album N/A", "N/A", "Comments N/A", "N/A"}
        << QStringList{"Band", "Song", "Old album", "Old genre"};
    // Title and artist are only used together. With the artist empty, the label falls back to the
    // file name without its extension, and the record keeps both old texts, while the album is
    // still taken from the tag.
    QTest::newRow("title without artist") << "Some file.mp3" << Id3v1Tag("Song", "", "Alb", "", "", 0, 0, 255)
                                          << QStringList{"Some file", "Alb", "N/A", "Comments N/A", "N/A"}
                                          << QStringList{"Old artist", "Old title", "Alb", "Old genre"};
    // The literal is split after \xF1 because a hex escape takes in every hex digit that follows
    // it: the "a" of "ana" would become part of the number.
    QTest::newRow("Windows-1252 texts") << "x.mp3" << Id3v1Tag("Caf\xE9", "Ma\xF1" "ana", "", "", "", 0, 0, 255)
                                        << QStringList{QString::fromUtf8("Mañana - Café"), "Album N/A", "N/A",
                                                       "Comments N/A", "N/A"}
                                        << QStringList{QString::fromUtf8("Mañana"), QString::fromUtf8("Café"),
                                                       "Old album", "Old genre"};
    // A file name of the form "Band - Song" is shown whole, but is not split into artist and title
    // for the record.
    QTest::newRow("no tag") << "Band - Song.mp3" << QByteArray()
                            << QStringList{"Band - Song", "Album N/A", "N/A", "Comments N/A", "N/A"} << old;
    // The ampersand has to come back from the caption single and in its place, neither dropped nor
    // doubled.
    QTest::newRow("no tag, ampersand shown as it is") << "Me & You.mp3" << QByteArray()
                                                      << QStringList{"Me & You", "Album N/A", "N/A", "Comments N/A", "N/A"}
                                                      << old;
}

// The labels are never set by the test: loading with a saved current row starts the song, and that
// fills them. The same play is checked in four places: the labels, the tray's tool tip, the record
// in `state` and the row in the list.
void TestPlayback::labelsFromId3v1OrFileName()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, tag);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, record);

    // Declared before `form`, so that the player is destroyed first and the home with its program
    // folder after it.
    PlayerTestHome home;
    QVERIFY(MakeMp3(home.File(file)));
    // An ID3v1 tag is found at the very end of the file, so it is appended after the audio.
    if (!tag.isEmpty())
        QVERIFY(Append(home.File(file), tag));
    home.Write("settings.ini", SettingsText({"Playing=1"}));
    // The record's texts come as title, artist, album, genre, unlike the `record` column, which
    // has the artist first.
    home.Write("current.playlist",
               PlaylistBytes(home.Path() + "/", {{file, 0, "Old title", "Old artist", "Old album", "Old genre"}}));
    auto form = LoadPlayer(home.Dialogs);
    QVERIFY(form->DMC.IsPlaying());

    QCOMPARE(form->lblArtistTitle->Caption(), labels[0]);
    QCOMPARE(form->lblAlbum->Caption(), labels[1]);
    QCOMPARE(form->lblYear->Caption(), labels[2]);
    QCOMPARE(form->lblComments->Caption(), labels[3]);
    QCOMPARE(form->lblGenre->Caption(), labels[4]);
    QCOMPARE(form->cTray.ToolTip(), labels[0]);
    // A tip appears only for a comment too long for its label; see `commentTipFollowsTheSong`.
    QVERIFY(form->lblComments->toolTip().isEmpty());
    // Records are numbered like the rows, from 1. Slot 0 holds no song.
    const PlaylistEntry& r = state.PlaylistEntries[1];
    QCOMPARE(QStringList({r.Artist, r.Title, r.Album, r.Genre}), record);
    QCOMPARE(r.Path, home.File(file));
    // Without NoID3 the row keeps the texts it was built with; only its length changes.
    QCOMPARE(form->PlaylistForm->lvwList->Row(1).Text, QString("Old artist - Old title"));
    // The record was saved with a length of 0; the 2 seconds come from the song itself once it
    // plays.
    QCOMPARE(form->PlaylistForm->lvwList->Row(1).SubItems[3], QString("00:02"));
    form->close();
}

// The `frames` texts are pasted into a Python list, so they must be valid Python, separated by
// commas, and use single quotes for their strings.
void TestPlayback::labelsFromId3v2_data()
{
    QTest::addColumn<QString>("frames"); // Python expressions of mutagen frames
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("record");
    // Of the genre "(17)Rock", only the text after the parenthesis is shown and stored.
    QTest::newRow("full") << "TIT2(encoding=0, text='Song'), TPE1(encoding=0, text='Band'), "
                             "TALB(encoding=0, text='Record'), TYER(encoding=0, text='2001'), "
                             "TCON(encoding=0, text='(17)Rock'), COMM(encoding=0, lang='eng', desc='', text='Hi')"
                          << QStringList{"Band - Song", "Record", "2001", "Hi", "Rock"}
                          << QStringList{"Band", "Song", "Record", "Rock"};
    // As with ID3v1, a title without an artist is not used: the label shows the file name,
    // "tagged", and the record keeps both old texts.
    QTest::newRow("title without artist") << "TIT2(encoding=0, text='Only')"
                                          << QStringList{"tagged", "Album N/A", "N/A", "Comments N/A", "N/A"}
                                          << QStringList{"Old artist", "Old title", "Old album", "Old genre"};
    QTest::newRow("genre without parenthesis") << "TCON(encoding=0, text='Rock')"
                                               << QStringList{"tagged", "Album N/A", "N/A", "Comments N/A", "Rock"}
                                               << QStringList{"Old artist", "Old title", "Old album", "Rock"};
    // Nothing follows the parenthesis, so the genre is an empty text. It is shown as such, not as
    // "N/A", and it replaces the old genre in the record.
    QTest::newRow("genre number only") << "TCON(encoding=0, text='(17)')"
                                       << QStringList{"tagged", "Album N/A", "N/A", "Comments N/A", ""}
                                       << QStringList{"Old artist", "Old title", "Old album", ""};
    // "B " and " S " joined by " - " give "B  -  S ", with two blanks on each side of the hyphen.
    // ID3v1 texts would have lost their outer blanks.
    QTest::newRow("texts are not trimmed") << "TIT2(encoding=0, text=' S '), TPE1(encoding=0, text='B ')"
                                           << QStringList{"B  -  S ", "Album N/A", "N/A", "Comments N/A", "N/A"}
                                           << QStringList{"B ", " S ", "Old album", "Old genre"};
}

void TestPlayback::labelsFromId3v2()
{
    QFETCH(QString, frames);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, record);

    PlayerTestHome home;
    const QString file = home.File("tagged.mp3");
    QVERIFY(MakeMp3(file));
    // An ID3v1 tag too: the ID3v2 tag comes first.
    QVERIFY(Append(file, Id3v1Tag("V1 title", "V1 artist", "V1 album", "1980", "", 0, 0, 0)));
    QProcess python;
    // Mutagen writes the tag, so the player's reader is tested against bytes from an independent
    // writer. The program is started without a shell, and the file's path arrives as
    // `sys.argv[1]`, which needs no quoting. `v2_version=3` asks for ID3v2.3, the version that
    // `TYER` belongs to.
    python.start(PYTHON3_PROGRAM, {"-c", "import sys\nfrom mutagen.id3 import ID3, TIT2, TPE1, TALB, TYER, TCON, COMM\ntag = ID3()\nfor f in [" + frames +
                                                "]: tag.add(f)\ntag.save(sys.argv[1], v2_version=3)\n",
                                      file});
    // The exit code means something only once the process has finished, hence this order. A Python
    // without mutagen fails here and not later at the labels.
    QVERIFY(python.waitForFinished(30000) && python.exitCode() == 0);
    home.Write("settings.ini", SettingsText({"Playing=1"}));
    home.Write("current.playlist", PlaylistBytes(home.Path() + "/", {{"tagged.mp3", 0, "Old title", "Old artist",
                                                                      "Old album", "Old genre"}}));
    auto form = LoadPlayer(home.Dialogs);
    QCOMPARE(QStringList({form->lblArtistTitle->Caption(), form->lblAlbum->Caption(), form->lblYear->Caption(),
                          form->lblComments->Caption(), form->lblGenre->Caption()}),
             labels);
    const PlaylistEntry& r = state.PlaylistEntries[1];
    QCOMPARE(QStringList({r.Artist, r.Title, r.Album, r.Genre}), record);
    form->close();
}

// The long comment comes first and the short one second, so the test sees the tip both set and
// taken away. A tip that was only ever set would still show the first song's comment during the
// second.
void TestPlayback::commentTipFollowsTheSong()
{
    PlayerTestHome home;
    const QString longComment = QString("A comment far too long for its little label, ").repeated(3);
    QVERIFY(MakeMp3(home.File("long.mp3")));
    QVERIFY(MakeMp3(home.File("short.mp3")));
    QProcess python;
    // One run tags both files. The long text is passed as an argument and not pasted into the
    // script, so its characters cannot break the Python source.
    python.start(PYTHON3_PROGRAM,
                 {"-c",
                  "import sys\nfrom mutagen.id3 import ID3, TIT2, TPE1, TALB, TYER, TCON, COMM\nfor path, text in ((sys.argv[1], sys.argv[2]), (sys.argv[3], 'ok')):\n"
                  "    tag = ID3(); tag.add(COMM(encoding=0, lang='eng', desc='', text=text)); tag.save(path, v2_version=3)\n",
                  home.File("long.mp3"), longComment, home.File("short.mp3")});
    QVERIFY(python.waitForFinished(30000) && python.exitCode() == 0);
    home.Write("settings.ini", SettingsText({"Playing=1"}));
    home.Write("current.playlist",
               PlaylistBytes(home.Path() + "/", {{"long.mp3", 0, "", "", "", ""}, {"short.mp3", 0, "", "", "", ""}}));
    auto form = LoadPlayer(home.Dialogs);
    QCOMPARE(form->lblComments->Caption(), longComment);
    QCOMPARE(form->lblComments->toolTip(), longComment);
    form->PlayNext();
    QCOMPARE(form->lblComments->Caption(), QString("ok"));
    QVERIFY(form->lblComments->toolTip().isEmpty());
    form->close();
}

// The four size bytes of 7F carry seven bits each, which makes 268,435,455 bytes, far beyond the
// end of the file. The reader has to give up on this tag and use the ID3v1 tag at the end instead.
// The header's length of 10 is given explicitly because the literal contains NUL bytes, at which a
// plain conversion would stop.
void TestPlayback::brokenId3v2FallsBackToId3v1()
{
    PlayerTestHome home;
    const QString file = home.File("broken.mp3");
    // The audio is made in a file of its own because the broken header has to stand in front of
    // it.
    QVERIFY(MakeMp3(home.File("audio.mp3")));
    QFile audio(home.File("audio.mp3"));
    QVERIFY(audio.open(QIODevice::ReadOnly));
    // An ID3v2.3 header whose size claims far more than the file holds, then the audio.
    QVERIFY(home.Write("broken.mp3", QByteArray("ID3\x03\x00\x00\x7F\x7F\x7F\x7F", 10) + audio.readAll()));
    QVERIFY(Append(file, Id3v1Tag("Song", "Band", "Rec", "2000", "", 0, 0, 17)));
    home.Write("settings.ini", SettingsText({"Playing=1"}));
    home.Write("current.playlist", PlaylistBytes(home.Path() + "/", {{"broken.mp3", 0, "", "", "", ""}}));
    auto form = LoadPlayer(home.Dialogs);
    QCOMPARE(form->lblArtistTitle->Caption(), QString("Band - Song"));
    QCOMPARE(form->lblAlbum->Caption(), QString("Rec"));
    QCOMPARE(form->lblGenre->Caption(), QString("Rock"));
    form->close();
}

// The rate is shown in whole kilohertz, so 44100 gives 44 and 22050 gives 22. The last row makes
// sure that a single digit gets no padding.
void TestPlayback::streamInformation_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("mono");
    QTest::addColumn<int>("kbps");
    QTest::addColumn<QString>("info");
    QTest::newRow("44100 stereo") << 44100 << false << 128 << "128 kbps 44 khz";
    QTest::newRow("48000 stereo") << 48000 << false << 192 << "192 kbps 48 khz";
    QTest::newRow("22050 mono") << 22050 << true << 64 << "64 kbps 22 khz";
    QTest::newRow("8000 mono: one digit") << 8000 << true << 16 << "16 kbps 8 khz";
}

void TestPlayback::streamInformation()
{
    QFETCH(int, rate);
    QFETCH(bool, mono);
    QFETCH(int, kbps);
    QFETCH(QString, info);
    PlayerTestHome home;
    // Three seconds, unlike the 2-second songs elsewhere, so the lengths checked below must come
    // from this file.
    QVERIFY(MakeMp3(home.File("a.mp3"), rate, mono, kbps, 3.0));
    home.Write("settings.ini", SettingsText({"Playing=1"}));
    home.Write("current.playlist", PlaylistBytes(home.Path() + "/", {{"a.mp3", 0, "", "", "", ""}}));
    auto form = LoadPlayer(home.Dialogs);
    QCOMPARE(form->lblInfo->Caption(), info);
    QCOMPARE(form->imgStereoMono->Picture(), SkinImage(mono ? "Mono" : "Stereo"));
    QCOMPARE(form->DMC.LengthSeconds(), 3);
    QCOMPARE(form->lblTotalTime->Caption(), QString("00:03"));
    // The playlist was saved with a length of 0. Playing writes the 3 seconds into the record, and
    // the total of the one-song list follows.
    QCOMPARE(state.PlaylistEntries[1].Seconds, 3);
    QCOMPARE(state.TotalSeconds, 3);
    form->close();
}

void TestPlayback::coloursAndPictures()
{
    Player p(1, 1);
    frmMain& form = *p.form;
    // Stopping first puts the labels into their disabled colours, so the checks after `Play()` can
    // only pass if playing sets the colours again.
    form.imgStop_Click();
    QCOMPARE(form.lblArtistTitle->ForeColor(), SkinColorOf("ArtistDisabledText"));
    form.Play();
    // Pairs each label with the prefix of its skin colour key: "Artist" becomes
    // "ArtistEnabledText".
    const std::pair<ui::SkinLabel*, const char*> labels[] = {
        {form.lblArtistTitle, "Artist"}, {form.lblAlbum, "Album"}, {form.lblYear, "Year"},
        {form.lblComments, "Comments"},  {form.lblGenre, "Genre"}, {form.lblInfo, "Info"},
        {form.lblTime, "Time"},          {form.lblTotalTime, "TotalTime"}};
    for (const auto& [label, prefix] : labels)
        QCOMPARE(label->ForeColor(), SkinColorOf(QString(prefix) + "EnabledText"));
    // Were the two colours the same in the skin, the checks above would pass without any change of
    // colour.
    QVERIFY(SkinColorOf("ArtistEnabledText") != SkinColorOf("ArtistDisabledText"));
    // While a song plays, the button offers the opposite action and so shows the pause picture.
    QCOMPARE(form.imgPlayPause->Picture(), SkinImage("PauseUp"));
    QCOMPARE(form.PlaylistForm->Scroll->Value(), 1);
}

// With `NoID3` on, the list rows are filled from the songs as they play. The test plays a tagged
// song and then one without tags, and follows the total of all known lengths through both.
void TestPlayback::noId3FillsTheRowAndCountsTheTotal()
{
    PlayerTestHome home;
    QVERIFY(MakeMp3(home.File("tagged.mp3")));
    QVERIFY(Append(home.File("tagged.mp3"), Id3v1Tag("Song", "Band", "", "", "", 0, 0, 17)));
    QVERIFY(MakeMp3(home.File("plain.mp3")));
    home.Write("settings.ini", SettingsText({"NoID3=True", "Playing=1"}));
    // Five records, three without a length; playing the first gives it one.
    home.Write("current.playlist",
               PlaylistBytes(home.Path() + "/", {{"tagged.mp3", 0, "", "", "", ""},
                                                 {"plain.mp3", 10, "", "", "Kept album", "Kept genre"},
                                                 {"c.mp3", 0, "", "", "", ""},
                                                 {"d.mp3", 20, "", "", "", ""},
                                                 {"e.mp3", 0, "", "", "", ""}}));
    auto form = LoadPlayer(home.Dialogs);
    ui::ListView& list = *form->PlaylistForm->lvwList;
    QCOMPARE(list.Row(1).Text, QString("Band - Song"));
    QCOMPARE(list.Row(1).SubItems[1], QString()); // "Album N/A" is not written
    QCOMPARE(list.Row(1).SubItems[2], QString("Rock"));
    QCOMPARE(list.Row(1).SubItems[3], QString("00:02"));
    // 2 seconds just learned for row 1, plus the saved 10 and 20, make 32. The "+" in the label
    // stays because rows 3 and 5 still have no length.
    QCOMPARE(state.TotalSeconds, 32);
    QCOMPARE(form->PlaylistForm->lblTotalTime->Caption(), QString("00:32+"));

    // A song without tags: the row text becomes its file-name title, the columns stay.
    state.CurrentIndex = 2;
    // `Play()` takes its row from `state.CurrentIndex`, so setting the index is all it takes to
    // choose the song.
    form->Play();
    QCOMPARE(list.Row(2).Text, QString("plain"));
    QCOMPARE(list.Row(2).SubItems[1], QString("Kept album"));
    QCOMPARE(list.Row(2).SubItems[2], QString("Kept genre"));
    // The real length of row 2, 2 seconds, replaces the saved 10 and is not added to it: 2 + 2 +
    // 20 = 24.
    QCOMPARE(state.TotalSeconds, 24);
    QCOMPARE(form->PlaylistForm->lblTotalTime->Caption(), QString("00:24+"));
    form->close();
}

// Row 2 plays at first, so the title "song1" can only come from the `Play()` under test. An index
// of 0, no current row, is turned into 1 and stored back.
void TestPlayback::currentIndexZeroPlaysTheFirstRow()
{
    Player p(3, 2);
    p.form->imgStop_Click();
    state.CurrentIndex = 0;
    p.form->Play();
    QCOMPARE(state.CurrentIndex, 1);
    QCOMPARE(p.form->lblArtistTitle->Caption(), QString("song1"));
    QVERIFY(p.form->DMC.IsPlaying());
    QCOMPARE(p.Bold(), QList<int>{1});
}

void TestPlayback::missingFileLeavesTheSongPlaying()
{
    Player p(3, 1);
    // Moves song 1 away from its start. A position of exactly 1000 afterwards shows that it was
    // neither restarted nor stopped by the failed step.
    Pump(*p.form, 1000);
    // Deleted only after loading, so the row is still in the list and its file is found missing at
    // the moment of playing.
    QVERIFY(QFile::remove(p.home.File("song2.mp3")));
    p.form->PlayNext();
    // Row 2 is current now, but song 1 goes on and keeps its mark.
    QCOMPARE(state.CurrentIndex, 2);
    QVERIFY(p.form->DMC.IsPlaying());
    QCOMPARE(p.form->DMC.Position(), int64_t(1000));
    QCOMPARE(p.form->lblArtistTitle->Caption(), QString("song1"));
    QCOMPARE(p.Bold(), QList<int>{1});
    // The next step moves on from row 2.
    p.form->PlayNext();
    QCOMPARE(p.form->lblArtistTitle->Caption(), QString("song3"));
    QCOMPARE(p.Bold(), QList<int>{3});
}

void TestPlayback::playScrollsTheCurrentRowIntoView()
{
    // Sixty rows, more than the list shows at once, all of one song.
    PlayerTestHome home;
    QVERIFY(MakeMp3(home.File("song1.mp3")));
    std::vector<ListEntry> entries{{"song1.mp3", 0, "", "", "", ""}};
    // Links to the first file give sixty playable rows without encoding sixty songs. The count
    // starts at 2 because song1.mp3 is the real file.
    for (int k = 2; k <= 60; ++k) {
        const QString name = QString("song%1.mp3").arg(k);
        QVERIFY(QFile::link(home.File("song1.mp3"), home.File(name)));
        entries.push_back({name, 0, "", "", "", ""});
    }
    home.Write("settings.ini", SettingsText({"PlaylistOn=True", "Playing=1"}));
    home.Write("current.playlist", PlaylistBytes(home.Path() + "/", entries));
    auto form = LoadPlayer(home.Dialogs);
    const ui::ListView& list = *form->PlaylistForm->lvwList;
    QVERIFY(form->PlaylistForm->isVisible());
    QCOMPARE(list.Count(), 60);
    QVERIFY(testsupport::RowInView(list, 1));
    // The starting condition of the test: if row 50 were in view already, the check after `Play()`
    // would prove nothing.
    QVERIFY(!testsupport::RowInView(list, 50));

    state.CurrentIndex = 50;
    form->Play();
    QCOMPARE(form->lblArtistTitle->Caption(), QString("song50"));
    QVERIFY(testsupport::RowInView(list, 50));
    QCOMPARE(testsupport::BoldRows(list), QList<int>{50});
    QCOMPARE(form->PlaylistForm->Scroll->Value(), 50);

    // Previous on row 1 without repeat plays nothing, yet row 1 is marked and brought back
    // into view.
    state.CurrentIndex = 1;
    form->PlayPrev();
    // The title belongs to the song that is heard, the bold mark to the current row. Here they
    // differ: song50 goes on while row 1 is marked.
    QCOMPARE(form->lblArtistTitle->Caption(), QString("song50"));
    QVERIFY(form->DMC.IsPlaying());
    QVERIFY(testsupport::RowInView(list, 1));
    QCOMPARE(testsupport::BoldRows(list), QList<int>{1});
    QCOMPARE(form->PlaylistForm->Scroll->Value(), 1);
    form->close();
}

void TestPlayback::playSetsTheEngineVolume()
{
    // Each song starts at the volume setting, whatever the engine was left at; the slider is
    // not touched.
    Player p(1, 1);
    frmMain& form = *p.form;
    for (int level : {0, 100}) {
        form.imgStop_Click();
        // Leaves the engine at the opposite extreme, 100 before level 0 and 0 before level 100, so
        // the sound is right only if `Play()` sets the volume anew.
        form.DMC.setVolume(100 - level);
        state.VolumeLevel = level;
        form.Play();
        QVERIFY(form.DMC.IsPlaying());
        const QByteArray sound = testsupport::PumpOutput(form.DMC, 2000);
        // A frame of output takes 4 bytes. The size is checked first because an empty buffer would
        // pass for silence: no zeros out of no bytes.
        QCOMPARE(sound.size(), 2000 * 4);
        // At level 0 every byte must be zero. At level 100 fewer than half may be, since even loud
        // sound has some zero bytes.
        if (level == 0)
            QCOMPARE(sound.count('\0'), sound.size());
        else
            QVERIFY(sound.count('\0') < sound.size() / 2);
    }
    // The loop wrote 0 and 100 straight into `state.VolumeLevel`, and the slider still stands at
    // 80.
    QCOMPARE(form.Volume->Value(), 80);
}

// `start` and `current` are separate because the song that is heard need not be the current row:
// next and previous count from `current`, whatever plays.
void TestPlayback::nextAndPrevious_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("start");   // row playing at the start (0: none)
    QTest::addColumn<int>("current"); // CurrentIndex set then
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<QStringList>("commands");
    // After each command: "songN" when row N started anew, "=" when nothing new started.
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<int>("finalIndex");
    QTest::addColumn<int>("boldRow");

    // Repeat has no row to wrap round to, so both commands do nothing and the index stays 0.
    QTest::newRow("empty list") << 0 << 0 << 0 << false << true << QStringList{"next", "prev"}
                                << QStringList{"=", "="} << 0 << 0;
    // Next from index 0 is row 1, even though row 2 is playing.
    QTest::newRow("no current row") << 3 << 2 << 0 << false << false << QStringList{"next"}
                                    << QStringList{"song1"} << 1 << 1;
    QTest::newRow("beyond the list, repeat") << 3 << 1 << 5 << false << true << QStringList{"next"}
                                             << QStringList{"song1"} << 1 << 1;
    // The index stays at 5 and the mark stays with the playing row 2. Only repeat would turn the
    // step into row 1, as in the case before.
    QTest::newRow("beyond the list, song goes on") << 3 << 2 << 5 << false << false << QStringList{"next"}
                                                   << QStringList{"="} << 5 << 2;
    // Previous counts down from 5: the first step reaches 4, which is no row, so nothing starts.
    // The second reaches 3 and plays it.
    QTest::newRow("beyond the list, previous steps back") << 3 << 2 << 5 << false << false
                                                          << QStringList{"prev", "prev"} << QStringList{"=", "song3"}
                                                          << 3 << 3;
    QTest::newRow("in order") << 3 << 1 << 1 << false << false << QStringList{"next", "next", "prev"}
                              << QStringList{"song2", "song3", "song2"} << 2 << 2;
    // Shuffle has only the current row to choose, so both commands start the same song again.
    QTest::newRow("shuffle, one row") << 1 << 1 << 1 << true << false << QStringList{"next", "prev"}
                                      << QStringList{"song1", "song1"} << 1 << 1;
    // With more than one row, shuffle does not pick the current one. With two rows this leaves a
    // single choice, so the outcome is certain despite the random pick: 1, 2, 1, 2.
    QTest::newRow("shuffle, two rows alternate") << 2 << 1 << 1 << true << false
                                                 << QStringList{"next", "next", "prev"}
                                                 << QStringList{"song2", "song1", "song2"} << 2 << 2;
    QTest::newRow("last row without repeat") << 3 << 3 << 3 << false << false << QStringList{"next"}
                                             << QStringList{"="} << 3 << 3;
    // Repeat wraps at both ends: next from row 3 gives row 1, and previous from row 1 gives row 3.
    QTest::newRow("ends with repeat") << 3 << 3 << 3 << false << true << QStringList{"next", "prev"}
                                      << QStringList{"song1", "song3"} << 3 << 3;
    QTest::newRow("row 1, previous without repeat") << 3 << 1 << 1 << false << false << QStringList{"prev"}
                                                    << QStringList{"="} << 1 << 1;
    // The song of row 2 goes on, but the mark moves to the current row.
    QTest::newRow("row 1 current while row 2 plays, previous") << 3 << 2 << 1 << false << false
                                                               << QStringList{"prev"} << QStringList{"="} << 1 << 1;
}

void TestPlayback::nextAndPrevious()
{
    QFETCH(int, rows);
    QFETCH(int, start);
    QFETCH(int, current);
    QFETCH(bool, shuffle);
    QFETCH(bool, repeat);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, results);
    QFETCH(int, finalIndex);
    QFETCH(int, boldRow);

    Player p(rows, start, {QString("Shuffle=") + (shuffle ? "True" : "False"),
                           QString("Repeat=") + (repeat ? "True" : "False")});
    frmMain& form = *p.form;
    // Set after loading, so that the song of row `start` keeps playing while the commands count
    // from `current`.
    state.CurrentIndex = current;
    for (int i = 0; i < commands.size(); ++i) {
        const QString before = form.lblArtistTitle->Caption();
        const bool wasPlaying = form.DMC.IsPlaying();
        // Moves the song off position 0. Otherwise a restart could not be told from a song left
        // alone, above all in the one-row shuffle case, where the title stays the same.
        if (wasPlaying)
            Pump(form, 500);
        const int64_t position = form.DMC.Position();
        if (commands[i] == "next")
            form.imgNext_Click();
        else
            form.imgPrev_Click();
        if (results[i] == "=") {
            QCOMPARE(form.lblArtistTitle->Caption(), before);
            QCOMPARE(form.DMC.IsPlaying(), wasPlaying);
            // The same position means that the song was neither restarted nor replaced; a click by
            // itself takes no frames from the engine.
            QCOMPARE(form.DMC.Position(), position);
        } else {
            QCOMPARE(form.lblArtistTitle->Caption(), results[i]);
            QVERIFY(form.DMC.IsPlaying());
            QCOMPARE(form.DMC.Position(), int64_t(0));
        }
    }
    QCOMPARE(state.CurrentIndex, finalIndex);
    QCOMPARE(p.Bold(), boldRow > 0 ? QList<int>{boldRow} : QList<int>{});
    if (boldRow > 0)
        QCOMPARE(form.PlaylistForm->Scroll->Value(), boldRow);
}

// The emptied list is tested with repeat on: even then there is nothing to wrap round to, and the
// player has to stop.
void TestPlayback::songEnd_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("emptyList"); // every row deleted while the song plays
    QTest::addColumn<QString>("next");   // the song that follows, "" when the stop command runs
    QTest::newRow("moves on") << 2 << 1 << false << false << "song2";
    QTest::newRow("last row with repeat") << 2 << 2 << true << false << "song1";
    QTest::newRow("last row without repeat stops") << 2 << 2 << false << false << "";
    QTest::newRow("list emptied while playing stops") << 2 << 1 << true << true << "";
}

void TestPlayback::songEnd()
{
    QFETCH(int, rows);
    QFETCH(int, start);
    QFETCH(bool, repeat);
    QFETCH(bool, emptyList);
    QFETCH(QString, next);

    Player p(rows, start, {QString("Repeat=") + (repeat ? "True" : "False")});
    frmMain& form = *p.form;
    QVERIFY(form.DMC.IsPlaying());
    const QString title = form.lblArtistTitle->Caption();
    // Empties both the visible rows and the records behind them. One blank record remains because
    // slot 0 is never a song, so a size of 1 means an empty list.
    if (emptyList) {
        p.List().Clear();
        state.PlaylistEntries.assign(1, PlaylistEntry());
    }
    // Play the song out; its end arrives as the engine's event.
    for (int i = 0; i < 100 && form.lblArtistTitle->Caption() == title && form.DMC.Position() != form.DMC.Length(); ++i)
        Pump(form, 10000);
    // Asks for no more frames, so that a song which has just started still stands at position 0
    // for the check below.
    Pump(form, 0);
    if (!next.isEmpty()) {
        QCOMPARE(form.lblArtistTitle->Caption(), next);
        QVERIFY(form.DMC.IsPlaying());
        QCOMPARE(form.DMC.Position(), int64_t(0));
    } else {
        // The stop command: the display is reset, the texts stay in the stopped colours.
        QVERIFY(!form.DMC.IsPlaying());
        QCOMPARE(form.lblTime->Caption(), QString("00:00"));
        QCOMPARE(form.lblArtistTitle->Caption(), title);
        QCOMPARE(form.lblArtistTitle->ForeColor(), SkinColorOf("ArtistDisabledText"));
        QCOMPARE(form.imgPlayPause->Picture(), SkinImage("PlayUp"));
        // Stopping does not move the current row, not even when its row is gone from the list.
        QCOMPARE(state.CurrentIndex, start);
    }
}

// The end event alone is not enough to move on: it counts only when the song really stands at its
// end. The test sends the event by hand, once at frame 2000 of the song and once after the engine
// was shut down.
void TestPlayback::statusEventBeforeTheEndIsIgnored()
{
    Player p(2, 1);
    Pump(*p.form, 2000);
    emit p.form->DMC.StatusEvent(DMC::EndOfSong);
    QCOMPARE(p.form->lblArtistTitle->Caption(), QString("song1"));
    QCOMPARE(p.form->DMC.Position(), int64_t(2000));
    QCOMPARE(state.CurrentIndex, 1);
    // Nothing loaded: the event changes nothing either.
    p.form->DMC.Shutdown();
    emit p.form->DMC.StatusEvent(DMC::EndOfSong);
    QCOMPARE(state.CurrentIndex, 1);
}

void TestPlayback::undecodableSongEndsAtOnce_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("rows");   // the undecodable song is the second, then maybe a third
    QTest::addColumn<QString>("next"); // what follows it, "" when the stop command runs
    QByteArray noise(20000, '\0');
    // Fills the buffer by a fixed formula, so every run tests the same bytes. The unsigned factor
    // makes the product wrap round without undefined behaviour, and the cast keeps the low 8 bits
    // after the shift: i = 1 gives 324027, of which 187 remains.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 2654435761u) >> 13);
    // A well-formed tag with no audio after it. Its header states a size of 128 (each size byte
    // counts seven bits, so the 1 stands for 128), and the 10 bytes of the header itself make 138,
    // the length that the zeros below pad it to.
    QByteArray tagOnly = QByteArray("ID3\x03\x00\x00\x00\x00\x01\x00", 10) + QByteArray("TIT2\x00\x00\x00\x04\x00\x00\x00Tag", 14);
    tagOnly += QByteArray(138 - tagOnly.size(), '\0');
    QTest::newRow("random bytes, then a song") << noise << 3 << "song3";
    QTest::newRow("an ID3v2 tag alone, then a song") << tagOnly << 3 << "song3";
    QTest::newRow("random bytes at the end") << noise << 2 << "";
}

// A song the engine cannot decode ends as soon as it starts: the player moves on as at the end
// of any song, and the scope shows nothing of the song before it.
void TestPlayback::undecodableSongEndsAtOnce()
{
    QFETCH(QByteArray, content);
    QFETCH(int, rows);
    QFETCH(QString, next);
    Player p(rows, 1, {"Repeat=False"});
    frmMain& form = *p.form;
    QFile song(p.home.File("song2.mp3"));
    // `Truncate` matters for the short tag: without it, the rest of the old MP3 would follow the
    // 138 bytes and could be decoded.
    QVERIFY(song.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(song.write(content), content.size());
    // Closing writes out what is still buffered, so the whole content is on disk before the player
    // gets to the second song.
    song.close();

    QVERIFY(form.DMC.IsPlaying());
    // Plays song 1 out until the index leaves row 1. The limit of 100 rounds keeps a player that
    // never moves on from hanging the test.
    for (int i = 0; i < 100 && state.CurrentIndex == 1; ++i)
        Pump(form, 10000);
    Pump(form, 0);
    QCOMPARE(state.PlaylistEntries[2].Seconds, 0); // the second song has no length
    if (!next.isEmpty()) {
        // Already 3, without any frames played for song 2: its end was handled as soon as it
        // started.
        QCOMPARE(state.CurrentIndex, 3);
        QCOMPARE(form.lblArtistTitle->Caption(), next);
        QVERIFY(form.DMC.IsPlaying());
        QCOMPARE(form.DMC.Position(), int64_t(0));
    } else {
        // The stop command ran, and nothing of the first song is left to show.
        QCOMPARE(state.CurrentIndex, 2);
        QVERIFY(!form.DMC.IsPlaying());
        // The undecodable song counts as standing at its end, which is what lets its end event
        // through.
        QCOMPARE(form.DMC.Position(), form.DMC.Length());
        QCOMPARE(form.imgPlayPause->Picture(), SkinImage("PlayUp"));
        QCOMPARE(form.lblTime->Caption(), QString("00:00"));
        int16_t wave[500];
        form.DMC.GetWaveData(wave, 500);
        // The array starts out uninitialised, so this holds only if the engine writes zeros into
        // all 500 samples.
        QVERIFY(std::all_of(std::begin(wave), std::end(wave), [](int16_t v) { return v == 0; }));
    }
}

// The tests create real windows, so they need a full application object. The moc file is included
// at the end because the class with `Q_OBJECT` is declared in this source file and not in a
// header.
QTEST_MAIN(TestPlayback)
#include "test_playback.moc"
