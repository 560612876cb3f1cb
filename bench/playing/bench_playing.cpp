// CPU share of the player while it plays, against qmmp doing the same in the same run.
//
//   bench_playing [ROUNDS] [SECONDS]      (defaults: 5 rounds, 15 s measured per run)
//
// A 60 s stereo MP3 (made once with sox and lame) plays with the main window shown on an X server
// of its own (Xvfb), through the null output, with the scope off and in each of its five modes.
// qmmp plays the same file beside it, on a second Xvfb, with its skinned interface, its null output
// and the visualisation that comes nearest: none with the scope off, its scope for modes 1 and 2,
// its analyzer for modes 3, 4 and 5, at 50 frames a second. Both start together; after a few
// seconds for start-up the CPU time (user + system, every thread) of each process is read from
// /proc over the measured span, as a share of one core, and so is that of each X server.
// Each round runs every mode once, both players side by side; the figures are medians over the
// rounds, and the ratio is the median of each round's own ratio.
//
// qmmp is the peer, not needed by any test: when it is missing the player is measured alone and
// the line that installs qmmp is printed.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int WarmUpSeconds = 5;

struct Mode {
    int spectrum;        // the player's settings value
    const char* name;
    const char* qmmpVis; // qmmp's vis_type
};
const Mode Modes[] = {
    {6, "scope off", "None"},
    {1, "1 oscilloscope", "Scope"},
    {2, "2 sample lines", "Scope"},
    {3, "3 level bars", "Analyzer"},
    {4, "4 peak bars", "Analyzer"},
    {5, "5 level trace", "Analyzer"},
};

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool Run(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts a program with extra environment entries, its output thrown away (or kept in `log`).
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const std::string& log = "/dev/null")
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string key = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) { return x.rfind(key, 0) == 0; }))
            env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP); // its own group, ended as a whole
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? pid : -1;
}

bool Alive(pid_t pid)
{
    int status = 0;
    return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
}

// Ends a process group that Spawn started: SIGTERM, then SIGKILL after two seconds.
void End(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(-pid, SIGTERM);
    for (int i = 0; i < 40 && Alive(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (Alive(pid))
        kill(-pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// User + system CPU seconds of a process, all its threads; -1 when it is gone.
double CpuSeconds(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 13)
        return -1;
    const double ticks = f[11].toDouble() + f[12].toDouble(); // utime, stime
    return ticks / double(sysconf(_SC_CLK_TCK));
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// An X server of its own: the display number it picked, and its process.
struct XServer {
    pid_t pid = -1;
    std::string display;
};

// Display numbers from 400 up, away from the low ones that test runs take; a number in use (its
// lock file there, or a server that fails to start) is skipped.
XServer StartXvfb()
{
    static int next = 400 + int(getpid() % 200);
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int n = next++;
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
            QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        XServer x;
        x.display = ":" + std::to_string(n);
        x.pid = Spawn({XVFB_PROGRAM, x.display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {});
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        for (int i = 0; i < 100 && Alive(x.pid) && !QFile::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (Alive(x.pid) && QFile::exists(socket)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return x;
        }
        End(x.pid);
    }
    return XServer();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The song: 60 s, 44.1 kHz stereo, a slow sweep on the left and pink noise on the right, so that
// the scope and the levels move.
bool MakeSong(const QString& song)
{
    if (QFileInfo(song).size() > 0)
        return true;
    const QString wav = song + ".wav";
    const bool ok = Run({SOX_PROGRAM, "-q", "-n", "-r", "44100", "-c", "2", "-b", "16", wav.toStdString(), "synth", "60", "sine",
                         "110-1760", "pinknoise", "vol", "0.6"}) &&
                    Run({LAME_PROGRAM, "--quiet", "-b", "192", wav.toStdString(), song.toStdString()});
    QFile::remove(wav);
    return ok;
}

// A playlist file of one entry: the song, 60 s, no tags.
QByteArray OneSongPlaylist(const QString& song)
{
    const QFileInfo info(song);
    const QByteArray folder = QFile::encodeName(info.absolutePath() + "/");
    const QByteArray name = QFile::encodeName(info.fileName());
    auto text = [](const QByteArray& t) { return QByteArray(1, char(t.size())) + t; };
    auto number = [](int v) {
        const char bytes[4] = {char((v >> 21) & 0x7F), char((v >> 14) & 0x7F), char((v >> 7) & 0x7F), char(v & 0x7F)};
        return QByteArray(bytes, 4);
    };
    return "SAMPEXT" + number(1) + text(folder) + text(name) + number(60) + text("") + text("") + text("") + text("");
}

QByteArray PlayerSettings(int spectrum)
{
    QByteArray s = "[Tav Player]\n"
                   "Skin=Platinum\nRepeat=True\nShuffle=False\nSubdirs=False\nVolume=50\n"
                   "Windowx=1500\nWindowY=1500\nPlaylistx=3000\nPlaylistY=1500\n"
                   "AlwaysTray=False\nMinimizeTray=False\nOnTop=False\nTrayIcon=1\nNoID3=False\n"
                   "StartInTray=False\nSnap=False\nPlaying=1\nTotalStart=1\nTotalTime=0\nPlaylistOn=False\n";
    s += "Spectrum=" + QByteArray::number(spectrum) + "\n";
    for (int k = 1; k <= 5; ++k)
        s += "Hotkey" + QByteArray::number(k) + "Inactive=0\nHotkey" + QByteArray::number(k) + "Active=0\nHotkey" +
             QByteArray::number(k) + "Location=\n";
    s += "[Device]\nDeviceNum=-1\nMixing44100=True\nMixingStereo=True\nMixing16bits=True\nBuffer=1\nPanning=0\n";
    return s;
}

QByteArray QmmpSettings(const char* vis)
{
    return QByteArray("[Output]\ncurrent_plugin=null\n[Ui]\ncurrent_plugin=skinned\n[Skinned]\nvis_type=") + vis +
           "\nvis_rate=50\npl_visible=false\neq_visible=false\n";
}

struct Sample {
    double player = -1, qmmp = -1, playerX = -1, qmmpX = -1; // per cent of one core
};

double Share(double cpu0, double cpu1, double span)
{
    return cpu0 < 0 || cpu1 < 0 ? -1 : 100.0 * (cpu1 - cpu0) / span;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int seconds = argc > 2 ? std::clamp(atoi(argv[2]), 2, 50) : 15;
    const bool haveQmmp = !QStandardPaths::findExecutable(QStringLiteral("qmmp")).isEmpty();

    const QString data = QDir::tempPath() + "/tav-bench-playing";
    QDir().mkpath(data);
    const QString song = data + "/song60.mp3";
    if (!MakeSong(song)) {
        std::fprintf(stderr, "cannot make %s with %s and %s\n", qPrintable(song), SOX_PROGRAM, LAME_PROGRAM);
        return 1;
    }

    QTemporaryDir scratch;
    // Kept for a look at the two programs' logs when TAV_BENCH_KEEP is set.
    if (qEnvironmentVariableIsSet("TAV_BENCH_KEEP")) {
        scratch.setAutoRemove(false);
        std::printf("scratch folder (kept): %s\n", qPrintable(scratch.path()));
    }
    const QString home = scratch.filePath("player"), qhome = scratch.filePath("qmmp");
    QDir().mkpath(home);
    QDir().mkpath(qhome + "/.qmmp");
    QDir().mkpath(scratch.filePath("run"));
    QFile::setPermissions(scratch.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::string registry = scratch.filePath("registry.txt").toStdString();
    if (!QFile::link(TAV_SOURCE_DIR "/skins", home + "/skins")) {
        std::fprintf(stderr, "cannot link the skins\n");
        return 1;
    }
    setenv("TAV_COM_REGISTRY", registry.c_str(), 1);
    if (!Run({COMREG, TAGLOOM_LIBRARY})) {
        std::fprintf(stderr, "cannot register %s\n", TAGLOOM_LIBRARY);
        return 1;
    }

    std::printf("CPU while playing a 60 s MP3 under Xvfb, null outputs; %d rounds of %d s measured after %d s of "
                "start-up; share of one core, medians\n",
                rounds, seconds, WarmUpSeconds);
    if (!haveQmmp)
        std::printf("qmmp is not installed, so the player is measured alone; to compare, install it:\n"
                    "  apt-get install -y --no-install-recommends qmmp\n");

    std::map<int, std::vector<Sample>> samples;
    for (int round = 0; round < rounds; ++round) {
        for (const Mode& mode : Modes) {
            WriteFile(home + "/settings.ini", PlayerSettings(mode.spectrum));
            WriteFile(home + "/current.playlist", OneSongPlaylist(song));
            WriteFile(qhome + "/.qmmp/qmmprc", QmmpSettings(mode.qmmpVis));

            const XServer x1 = StartXvfb();
            const XServer x2 = haveQmmp ? StartXvfb() : XServer();
            if (x1.pid < 0 || (haveQmmp && x2.pid < 0)) {
                std::fprintf(stderr, "cannot start Xvfb\n");
                End(x1.pid);
                End(x2.pid);
                return 1;
            }
            const std::string run = scratch.filePath("run").toStdString();
            const pid_t player = Spawn({TAVPLAYER},
                                       {"DISPLAY=" + x1.display, "QT_QPA_PLATFORM=xcb", "TAV_AUDIO_OUTPUT=null",
                                        "TAVPLAYER_HOME=" + home.toStdString(), "TAV_COM_REGISTRY=" + registry,
                                        "HOME=" + home.toStdString(), "XDG_RUNTIME_DIR=" + run},
                                       scratch.filePath("player.log").toStdString());
            const pid_t qmmp = haveQmmp ? Spawn({"qmmp", song.toStdString()},
                                                {"DISPLAY=" + x2.display, "QT_QPA_PLATFORM=xcb",
                                                 "HOME=" + qhome.toStdString(), "XDG_RUNTIME_DIR=" + run,
                                                 "XDG_CONFIG_HOME=" + qhome.toStdString() + "/.config"},
                                                scratch.filePath("qmmp.log").toStdString())
                                        : -1;
            std::this_thread::sleep_for(std::chrono::seconds(WarmUpSeconds));
            const double t0 = Now();
            const double p0 = CpuSeconds(player), q0 = CpuSeconds(qmmp), px0 = CpuSeconds(x1.pid),
                         qx0 = CpuSeconds(x2.pid);
            std::this_thread::sleep_for(std::chrono::seconds(seconds));
            const double p1 = CpuSeconds(player), q1 = CpuSeconds(qmmp), px1 = CpuSeconds(x1.pid),
                         qx1 = CpuSeconds(x2.pid);
            const double span = Now() - t0;
            Sample s;
            s.player = Alive(player) ? Share(p0, p1, span) : -1;
            s.playerX = Share(px0, px1, span);
            if (haveQmmp) {
                s.qmmp = Alive(qmmp) ? Share(q0, q1, span) : -1;
                s.qmmpX = Share(qx0, qx1, span);
            }
            End(player);
            End(qmmp);
            End(x1.pid);
            End(x2.pid);
            if (s.player < 0)
                std::fprintf(stderr, "the player ended early (mode %s); see its log\n", mode.name);
            if (haveQmmp && s.qmmp < 0)
                std::fprintf(stderr, "qmmp ended early (mode %s)\n", mode.name);
            samples[mode.spectrum].push_back(s);
            std::fprintf(stderr, "round %d, %-15s player %5.2f %%  qmmp %5.2f %%\n", round + 1, mode.name, s.player,
                         s.qmmp);
        }
    }

    std::printf("\n%-16s %9s %9s %7s   %9s %9s   %s\n", "mode", "player", "qmmp", "ratio", "X(player)", "X(qmmp)", "goal");
    bool allMet = true;
    for (const Mode& mode : Modes) {
        std::vector<double> player, qmmp, ratio, px, qx;
        for (const Sample& s : samples[mode.spectrum]) {
            if (s.player >= 0)
                player.push_back(s.player);
            if (s.playerX >= 0)
                px.push_back(s.playerX);
            if (s.qmmp > 0)
                qmmp.push_back(s.qmmp);
            if (s.qmmpX >= 0)
                qx.push_back(s.qmmpX);
            if (s.player >= 0 && s.qmmp > 0)
                ratio.push_back(s.player / s.qmmp);
        }
        const double p = Median(player), r = Median(ratio);
        bool met = !ratio.empty() && r <= 0.8;
        QString goal = QStringLiteral("ratio <= 0.80");
        if (mode.spectrum == 6) {
            met = met && p <= 2.5;
            goal += QStringLiteral(", player <= 2.5 %");
        }
        allMet = allMet && met;
        std::printf("%-16s %7.2f %% %7.2f %% %7.2f   %7.2f %% %7.2f %%   %s: %s\n", mode.name, p, Median(qmmp), r,
                    Median(px), Median(qx), qPrintable(goal), ratio.empty() ? "not measured" : met ? "met" : "NOT met");
    }
    std::printf("\nall goals %s\n", allMet ? "met" : "not met");
    return 0;
}
