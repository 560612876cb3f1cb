// The DDE link on the loaded player: each execute text runs the main-window command its first
// character names, exactly as the matching button does.

#include "test_playback_fixture.h"

#include "shared/AppState.h"
#include "core/frmDDE.h"
#include "core/frmMain.h"
#include "playlist/PlaylistModel.h"
#include "playlist/frmPlaylist.h"
#include "skin/SkinFiles.h"

#include "platform/audio/DMC.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace playertest;

namespace {

const QStringList Songs = {"a.mp3", "b.mp3", "c.mp3"};

// Which of the toggle and play pictures a button shows ("" when none of them).
QString PictureKeyOf(const ui::ImageControl* button)
{
    for (const char* key : {"PlayUp", "PauseUp", "ShuffleOn", "ShuffleOffUp", "RepeatOn", "RepeatOffUp"})
        if (button->Picture() == SkinImage(QString::fromLatin1(key)))
            return QString::fromLatin1(key);
    return QString();
}

} // namespace

class TestDdeMain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandsReachTheButtons_data();
    void commandsReachTheButtons();

private:
    PlayerTestHome home;
    std::unique_ptr<frmMain> form;
};

void TestDdeMain::initTestCase()
{
    QVERIFY(home.IsValid());
    for (const QString& name : Songs)
        QVERIFY(MakeMp3(home.File(name), 44100, true, 64, 0.5));
}

void TestDdeMain::init()
{
    // The settings and no list of the last run (the shut-down of the test before saved both):
    // the player starts with nothing loaded, nothing playing, shuffle and repeat off.
    QVERIFY(home.Write("settings.ini", SettingsText()));
    QFile::remove(home.File("current.playlist"));
}

void TestDdeMain::cleanup()
{
    if (form)
        form->close();
    form.reset();
}

void TestDdeMain::commandsReachTheButtons_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("current");    // CurrentIndex before the request
    QTest::addColumn<int>("playedRow");  // the row that plays after it, 0 for none
    QTest::addColumn<bool>("shuffle");   // ShuffleEnabled after it
    QTest::addColumn<bool>("repeat");    // RepeatEnabled after it
    // The list has three rows; a row is found by the song that plays.
    QTest::newRow("0: play the current row") << "0" << 2 << 2 << false << false;
    QTest::newRow("0 without a current row: the first") << "0" << 0 << 1 << false << false;
    QTest::newRow("a letter counts as 0") << "x" << 2 << 2 << false << false;
    QTest::newRow("1: previous row") << "1" << 2 << 1 << false << false;
    QTest::newRow("1 and more: previous row") << "1 and more" << 2 << 1 << false << false;
    QTest::newRow("2: next row") << "2" << 2 << 3 << false << false;
    QTest::newRow("3: shuffle on") << "3" << 2 << 0 << true << false;
    QTest::newRow("4: repeat on") << "4" << 2 << 0 << false << true;
    QTest::newRow("4x: repeat on") << "4x" << 2 << 0 << false << true;
    QTest::newRow("7: nothing") << "7" << 2 << 0 << false << false;
}

void TestDdeMain::commandsReachTheButtons()
{
    QFETCH(QString, text);
    QFETCH(int, current);
    QFETCH(int, playedRow);
    QFETCH(bool, shuffle);
    QFETCH(bool, repeat);
    form = LoadPlayer(home.Dialogs);
    QVERIFY(form->DDEForm);
    QVERIFY(!form->DMC.IsPlaying());

    // The three songs in the list, none of them loaded into the engine.
    std::vector<PlaylistModel::PlaylistRow> rows;
    for (int k = 1; k <= Songs.size(); ++k) {
        PlaylistEntry record;
        record.Path = home.File(Songs[k - 1]);
        state.PlaylistEntries.push_back(record);
        rows.push_back(PlaylistModel::RowOf(record, k, false));
    }
    form->PlaylistForm->AppendRows(rows);
    state.CurrentIndex = current;
    const QString captionBefore = form->lblArtistTitle->Caption();
    skin::ShowSkinImage(form->imgPlayPause, "PlayUp");
    QCOMPARE(PictureKeyOf(form->imgShuffle), QString("ShuffleOffUp"));
    QCOMPARE(PictureKeyOf(form->imgRepeat), QString("RepeatOffUp"));

    form->DDEForm->Form_LinkExecute(text);

    QCOMPARE(form->DMC.IsPlaying(), playedRow > 0);
    QCOMPARE(state.CurrentIndex, playedRow > 0 ? playedRow : current);
    QCOMPARE(form->lblArtistTitle->Caption(),
             playedRow > 0 ? QFileInfo(Songs[playedRow - 1]).completeBaseName() : captionBefore);
    // The play button's picture follows a start of playback, as after a click on it.
    QCOMPARE(PictureKeyOf(form->imgPlayPause), QString(playedRow > 0 ? "PauseUp" : "PlayUp"));
    QCOMPARE(state.ShuffleEnabled, shuffle);
    QCOMPARE(state.RepeatEnabled, repeat);
    QCOMPARE(PictureKeyOf(form->imgShuffle), QString(shuffle ? "ShuffleOn" : "ShuffleOffUp"));
    QCOMPARE(PictureKeyOf(form->imgRepeat), QString(repeat ? "RepeatOn" : "RepeatOffUp"));

    // A second request of a toggle turns it back, picture and all.
    if (shuffle || repeat) {
        form->DDEForm->Form_LinkExecute(text);
        QVERIFY(!state.ShuffleEnabled && !state.RepeatEnabled);
        QCOMPARE(PictureKeyOf(form->imgShuffle), QString("ShuffleOffUp"));
        QCOMPARE(PictureKeyOf(form->imgRepeat), QString("RepeatOffUp"));
    }
}

QTEST_MAIN(TestDdeMain)
#include "test_dde_main.moc"
