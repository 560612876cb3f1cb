// The program as a user starts it: without a display it says so in one line and ends with 1; a
// SIGTERM (a logout), SIGINT (Ctrl+C) or SIGHUP (a closed terminal) ends it through the normal
// unload, which saves the list and the settings of the run.

#include "test_playback_fixture.h"

#include "shared/modMisc.h"
#include "platform/dde/DdeClient.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>

using namespace playertest;

namespace {

const QString Program = QStringLiteral(TAV_BIN_DIR "/TavPlayer");

} // namespace

class TestProgramEnd : public QObject {
    Q_OBJECT

private slots:
    void noDisplaySaysSoInOneLine_data();
    void noDisplaySaysSoInOneLine();
    void endSignalsRunTheUnload_data();
    void endSignalsRunTheUnload();
};

void TestProgramEnd::noDisplaySaysSoInOneLine_data()
{
    QTest::addColumn<QString>("display");
    QTest::newRow("DISPLAY not set") << QString();
    QTest::newRow("DISPLAY names no server") << ":97";
}

void TestProgramEnd::noDisplaySaysSoInOneLine()
{
    QFETCH(QString, display);
    PlayerTestHome home;
    QProcess player;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    if (display.isEmpty())
        env.remove("DISPLAY");
    else
        env.insert("DISPLAY", display);
    player.setProcessEnvironment(env);
    player.start(Program, {});
    QVERIFY(player.waitForFinished(20000));
    QCOMPARE(player.exitStatus(), QProcess::NormalExit);
    QCOMPARE(player.exitCode(), 1);
    QCOMPARE(player.readAllStandardError(), QByteArray("TavPlayer: no display; set DISPLAY or run under a desktop\n"));
    QVERIFY(!QFile::exists(home.File("settings.ini")));
}

void TestProgramEnd::endSignalsRunTheUnload_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestProgramEnd::endSignalsRunTheUnload()
{
    QFETCH(int, signal);
    PlayerTestHome home;
    QVERIFY(MakeMp3(home.File("a.mp3")));
    home.Write("settings.ini", SettingsText({"Playing=1", "TotalStart=4", "Repeat=False"}));
    home.Write("current.playlist", PlaylistBytes(home.Path() + "/", {{"a.mp3", 0, "", "", "", ""}}));

    QProcess player;
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    player.start(Program, {});
    QVERIFY(player.waitForStarted(10000));
    // The link answers once start-up is done; the request turns repeat on, a change of this run.
    QElapsedTimer waited;
    waited.start();
    while (!dde::Execute("TavPlayer", "frmDDE", "4", 1000)) {
        QVERIFY2(!player.waitForFinished(50), "the player ended before it answered");
        QVERIFY2(waited.elapsed() < 30000, "the player never answered");
    }

    QCOMPARE(::kill(pid_t(player.processId()), signal), 0);
    QVERIFY(player.waitForFinished(20000));
    QCOMPARE(player.exitStatus(), QProcess::NormalExit);
    QCOMPARE(player.exitCode(), 0);

    const QString ini = home.File("settings.ini");
    QCOMPARE(modMisc::ReadINI("Tav Player", "TotalStart", ini), QString("5"));
    QCOMPARE(modMisc::ReadINI("Tav Player", "Repeat", ini), QString("True"));
    QCOMPARE(modMisc::ReadINI("Tav Player", "Playing", ini), QString("1"));
    // The song that played gave its record its length, which the saved list holds.
    QCOMPARE(home.Read("current.playlist"), PlaylistBytes(home.Path() + "/", {{"a.mp3", 2, "", "", "", ""}}));
}

QTEST_MAIN(TestProgramEnd)
#include "test_program_end.moc"
