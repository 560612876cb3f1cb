// The program itself, on a real X server, under the usual limit of 1,024 open files: 1,100 idle
// connections to its DDE socket leave the link in place and the player idle; a request after
// them acts, and Add > Dir..., worked with real keys in the real folder dialog, adds two folders;
// the list and the settings saved at the end hold what the run did. (xdotool types characters
// outside the keyboard map by remapping a key, which loses them on a loaded machine: the names
// here are plain; test_add covers folders that differ only in an emoji.)
//
// Run under xvfb-run with QT_QPA_PLATFORM=xcb.

#include "test_playback_fixture.h"

#include "DdeClients.h"
#include "TestSkips.h"
#include "XServer.h"

#include "playlist/PlaylistFile.h"
#include "shared/modMisc.h"
#include "platform/dde/DdeAddress.h"
#include "platform/dde/DdeClient.h"
#include "platform/dde/DdeServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using testsupport::Xdotool;

const QString DialogTitle = QStringLiteral("Select an folder to search in:");

// The visible window of a process with that caption, or "".
QString WindowOf(const QString& pid, const QString& caption)
{
    QString ids;
    Xdotool({"search", "--onlyvisible", "--pid", pid, "--name", ".*"}, &ids);
    for (const QString& id : ids.split('\n', Qt::SkipEmptyParts)) {
        QString name;
        if (Xdotool({"getwindowname", id}, &name) && name == caption)
            return id;
    }
    return QString();
}

bool IsSocket(const QString& path)
{
    struct stat st{};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Whether `done` comes true within `ms` milliseconds.
bool Within(int ms, const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms)
            return false;
        QTest::qWait(100);
    }
    return true;
}

// Add > Dir... by its key in the playlist's list, the folder typed into the real dialog.
bool AddDir(const QString& pid, const QString& folder)
{
    QString list, dialog;
    // The window gets the input focus (there is no window manager to give it on a click), a
    // click in the list gives the list the focus, and Shift+Insert is the folder command there.
    // (mousemove --sync would wait for ever when the pointer is there already.)
    const auto focus = [](const QString& window) {
        return Xdotool({"windowfocus", "--sync", window}) && Xdotool({"mousemove", "--window", window, "60", "60"})
            && Xdotool({"click", "1"});
    };
    if (!Within(15000, [&] { return !(list = WindowOf(pid, "Playlist")).isEmpty(); }) || !focus(list)
        || !Xdotool({"key", "shift+Insert"}))
        return false;
    // The dialog's folder box has the focus: the whole path, and Return accepts it; the dialog goes.
    return Within(15000, [&] { return !(dialog = WindowOf(pid, DialogTitle)).isEmpty(); })
        && Xdotool({"windowfocus", "--sync", dialog}) && Xdotool({"type", "--delay", "20", folder})
        && Xdotool({"key", "Return"}) && Within(15000, [&] { return WindowOf(pid, DialogTitle).isEmpty(); });
}

} // namespace

class TestDdeFloodXvfb : public QObject {
    Q_OBJECT
private slots:
    void floodThenRequestAndAddDir();
};

void TestDdeFloodXvfb::floodThenRequestAndAddDir()
{
    testsupport::PlayerProgram program({});
    QVERIFY(program.Prepared());
    const QString folder = program.Folder();
    const QString first = folder + "/songs/rock";
    const QString second = folder + "/songs/rap";
    for (const QString& songs : {first, second}) {
        QVERIFY(QDir().mkpath(songs));
        QVERIFY(testsupport::MakeMp3(songs + "/song.mp3"));
    }
    QVERIFY(program.Write("settings.ini", playertest::SettingsText({"PlaylistOn=True", "Repeat=False"})));
    // The folder dialog keeps its state in the user's configuration: a home of its own.
    QVERIFY(QDir().mkpath(folder + "/home"));
    qputenv("HOME", QFile::encodeName(folder + "/home"));
    QProcess& player = program.Process();
    // The usual limit of open files of a desktop session.
    player.setChildProcessModifier([] {
        const rlimit files{1024, 1024};
        setrlimit(RLIMIT_NOFILE, &files);
    });
    QVERIFY(program.Start());
    const QString pid = QString::number(player.processId());
    const QString runtime = folder + "/runtime";

    // The link answers once start-up is done (9 selects no command).
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QElapsedTimer waited;
    waited.start();
    while (!dde::Execute("TavPlayer", "frmDDE", "9", 1000)) {
        QVERIFY2(!player.waitForFinished(50), "the player ended before it answered");
        QVERIFY2(waited.elapsed() < 30000, "the player never answered");
    }
    const QString socketPath = dde::SocketPath("TavPlayer", "frmDDE");
    QVERIFY(IsSocket(socketPath));

    // 1,100 connections that say nothing.
    std::vector<int> idle;
    for (int i = 0; i < 1100; ++i) {
        const int fd = ddeclients::Connect(socketPath);
        QVERIFY2(fd >= 0, qPrintable(QStringLiteral("connection %1: %2").arg(i).arg(strerror(errno))));
        idle.push_back(fd);
    }
    const auto open = [&] {
        return std::count_if(idle.begin(), idle.end(), [](int fd) { return !ddeclients::ClosedByServer(fd); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(open() <= dde::Server::MaxConversations, 10000);
    QVERIFY(IsSocket(socketPath));
    QCOMPARE(player.state(), QProcess::Running);
    // The player sits idle while they wait.
    const qint64 before = ddeclients::CpuMs(player.processId());
    QTest::qWait(2000);
    const qint64 used = ddeclients::CpuMs(player.processId()) - before;
    QVERIFY2(before >= 0 && used < 400, qPrintable(QStringLiteral("%1 ms of processor time in 2 s").arg(used)));

    // A request after the flood acts: repeat goes on.
    QString error;
    QVERIFY2(dde::Execute("TavPlayer", "frmDDE", "4", 5000, &error), qPrintable(error));

    // Add > Dir... needs descriptors of its own (the dialog's threads and pipes): both folders
    // come in, and the player is still there.
    QVERIFY2(AddDir(pid, first), "the first folder was not chosen");
    QVERIFY2(AddDir(pid, second), "the second folder was not chosen");
    QCOMPARE(player.state(), QProcess::Running);
    for (int fd : idle)
        close(fd);

    QCOMPARE(::kill(pid_t(player.processId()), SIGTERM), 0);
    QVERIFY(player.waitForFinished(20000));
    QCOMPARE(player.exitStatus(), QProcess::NormalExit);
    QCOMPARE(player.exitCode(), 0);

    // The exit saved both: the list names the two songs, and repeat is on.
    QCOMPARE(modMisc::ReadINI("Tav Player", "Repeat", folder + "/settings.ini"), QString("True"));
    RecordArray entries;
    QString base;
    QThreadPool pool;
    QVERIFY(PlaylistFile::Load(folder + "/current.playlist", entries, base, pool));
    QCOMPARE(base, folder + "/songs/r");
    QCOMPARE(entries.size(), size_t(3));
    QCOMPARE(entries[1].Path, first + "/song.mp3");
    QCOMPARE(entries[2].Path, second + "/song.mp3");
    QVERIFY(QFileInfo::exists(entries[1].Path) && QFileInfo::exists(entries[2].Path));
}

TAV_TEST_MAIN(TestDdeFloodXvfb)
#include "test_dde_flood_xvfb.moc"
