// The program as a user starts it: without a display it says so in one line and ends with 1; a
// SIGTERM (a logout), SIGINT (Ctrl+C) or SIGHUP (a closed terminal) ends it through the normal
// unload, which saves the list and the settings of the run; on a file system that is full, that
// exit leaves settings.ini and current.playlist whole.

#include "test_playback_fixture.h"
#include "TestSkips.h"

#include "shared/modMisc.h"
#include "platform/dde/DdeClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace playertest;

namespace {

const QString Program = QStringLiteral(TAV_BIN_DIR "/TavPlayer");
const QString DdeExec = QStringLiteral(TAV_BIN_DIR "/ddeexec");

// unshare(1) with a mount namespace of its own; a user namespace too when not run as root, so
// that no privilege is needed where the system allows user namespaces.
QStringList UnshareArguments()
{
    QStringList args;
    if (geteuid() != 0)
        args << "--user" << "--map-root-user";
    args << "--mount" << "--propagation" << "private";
    return args;
}

// In the namespace: a small tmpfs on the program folder, the prepared files copied in, the rest
// filled to the last byte; then the player runs until it answers, gets SIGTERM, and the files it
// left are copied out. Exit code: the player's, 3 when it never answered.
const char* const FullDiskScript = R"(
set -u
home=$1 prepared=$2 out=$3 player=$4 ddeexec=$5
mount -t tmpfs -o size=256k tmpfs "$home" || exit 77
cp -a "$prepared"/. "$home"/
dd if=/dev/zero of="$home/filler" bs=4096 2>/dev/null
dd if=/dev/zero bs=1 count=4096 2>/dev/null >> "$home/filler"
"$player" &
pid=$!
tries=0
until "$ddeexec" TavPlayer frmDDE 4 2>/dev/null; do
  tries=$((tries + 1))
  if [ $tries -ge 300 ] || ! kill -0 $pid 2>/dev/null; then kill -9 $pid 2>/dev/null; exit 3; fi
  sleep 0.1
done
kill -TERM $pid
wait $pid
status=$?
cp "$home/settings.ini" "$home/current.playlist" "$out"/
ls -A "$home" > "$out/listing"
exit $status
)";

} // namespace

class TestProgramEnd : public QObject {
    Q_OBJECT

private slots:
    void noDisplaySaysSoInOneLine_data();
    void noDisplaySaysSoInOneLine();
    void endSignalsRunTheUnload_data();
    void endSignalsRunTheUnload();
    void exitOnAFullFileSystemKeepsBothFiles();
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

// A real full file system (a tmpfs of 256 KiB, filled): the exit's saves cannot write a byte, and
// both files stay as they were, with nothing left beside them. Skipped, saying why, where no
// mount namespace can be made.
void TestProgramEnd::exitOnAFullFileSystemKeepsBothFiles()
{
    PlayerTestHome scratch;
    QDir dir(scratch.Path());
    QVERIFY(dir.mkpath("home") && dir.mkpath("prepared") && dir.mkpath("out") && dir.mkpath("songs"));
    const QString probe = dir.filePath("home");
    if (QProcess::execute("unshare", UnshareArguments() << "sh" << "-c" << "mount -t tmpfs -o size=64k tmpfs \"$0\"" << probe) != 0)
        TAV_SKIP("no small file system can be made here (unshare and mount of a tmpfs refused)");

    QVERIFY(MakeMp3(dir.filePath("songs/a.mp3")));
    QVERIFY(QFile::link(QStringLiteral(TAV_SOURCE_DIR "/skins"), dir.filePath("prepared/skins")));
    const QByteArray settings = SettingsText({"Playing=1", "TotalStart=4", "Repeat=False"});
    const QByteArray list = PlaylistBytes(dir.filePath("songs") + "/", {{"a.mp3", 0, "", "", "", ""}});
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath("prepared/" + name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    QVERIFY(put("settings.ini", settings));
    QVERIFY(put("current.playlist", list));

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVPLAYER_HOME", dir.filePath("home"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start("unshare", UnshareArguments() << "sh" << "-c" << FullDiskScript << "full-disk" << dir.filePath("home")
                                            << dir.filePath("prepared") << dir.filePath("out") << Program << DdeExec);
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0); // the player ended normally, through its unload

    const auto read = [&](const QString& name) {
        QFile f(dir.filePath("out/" + name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    QCOMPARE(read("settings.ini"), settings);
    QCOMPARE(read("current.playlist"), list);
    QCOMPARE(QString::fromUtf8(read("listing")).split('\n', Qt::SkipEmptyParts),
             QStringList({"current.playlist", "filler", "settings.ini", "skins"}));
}

TAV_TEST_MAIN(TestProgramEnd)
#include "test_program_end.moc"
