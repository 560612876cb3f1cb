// CPU share and wake-ups of the player while it plays, against qmmp and audacious doing the same
// in the same run.
//
//   bench_playing [ROUNDS] [SECONDS]      (defaults: 5 rounds, 15 s measured per run)
//
// A 60 s stereo MP3 (made once with sox and lame) plays with the main window shown on an X server
// of its own (Xvfb), through the null output, with the scope off and in each of its five modes.
// The peers play the same file beside it, each on an Xvfb of its own, with their skinned
// interfaces and the visualisation that comes nearest: none with the scope off, their scope for
// modes 1 and 2, their analyzer for modes 3, 4 and 5. qmmp uses its null output (which wakes
// about 105 times a second, as ours did), audacious its classic skinned Qt interface and the SDL
// output with SDL_AUDIODRIVER=dummy (whose device wakes about 11 times a second; ALSA's null
// device never plays under audacious). All start together; after a few seconds for start-up the
// CPU time (user + system, every thread) of each process is read from /proc over the measured
// span, as a share of one core, and so is that of each X server and the context switches of
// every thread (its wake-ups). Each round runs every mode once, all players side by side; the
// figures are medians over the rounds, and each ratio is the median of each round's own ratio.
//
// The peers are not needed by any test: a peer that is missing is left out and the line that
// installs it is printed. TAV_BENCH_PLAYER names another TavPlayer to measure (an older build).

#include "ThreadSwitches.h"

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
    int audaciousVis;    // audacious's vis_type in its skinned interface
};
const Mode Modes[] = {
    {6, "scope off", "None", 3},
    {1, "1 oscilloscope", "Scope", 1},
    {2, "2 sample lines", "Scope", 1},
    {3, "3 level bars", "Analyzer", 0},
    {4, "4 peak bars", "Analyzer", 0},
    {5, "5 level trace", "Analyzer", 0},
};

// The programs measured side by side.
enum Program { Player, Qmmp, Audacious, ProgramCount };
const char* const ProgramNames[ProgramCount] = {"player", "qmmp", "audacious"};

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

QByteArray AudaciousConfig(int vis)
{
    return "[audacious]\nresume_playback_on_startup=FALSE\nshow_interface=TRUE\n"
           "[skins]\nvis_type=" +
           QByteArray::number(vis) + "\nplaylist_visible=FALSE\nequalizer_visible=FALSE\nplayer_visible=TRUE\n";
}

// audacious's plug-in registry with the classic skinned Qt interface and the SDL output enabled,
// every other interface and output off. The registry lists each plug-in as a line naming its
// kind and file, then its fields, the last of them "enabled".
QByteArray AudaciousRegistry(const QByteArray& registry)
{
    QByteArray result;
    QByteArray current;
    for (const QByteArray& line : registry.split('\n')) {
        if (line.startsWith("output ") || line.startsWith("iface ") || line.startsWith("general ") ||
            line.startsWith("effect ") || line.startsWith("vis ") || line.startsWith("input ") ||
            line.startsWith("transport ") || line.startsWith("playlist "))
            current = line;
        if (line.startsWith("enabled ") && (current.startsWith("output ") || current.startsWith("iface "))) {
            const bool on = current.endsWith("/Output/sdlout.so") || current.endsWith("/General/skins-qt.so");
            result += on ? "enabled 1\n" : "enabled 0\n";
            continue;
        }
        result += line + '\n';
    }
    result.chop(1);
    return result;
}

// Runs audacious once with its own HOME so that it writes its plug-in registry, then sets it up.
bool PrepareAudacious(const QString& ahome)
{
    const QString registry = ahome + "/.config/audacious/plugin-registry";
    if (!QFile::exists(registry)) {
        const XServer x = StartXvfb();
        if (x.pid < 0)
            return false;
        const pid_t pid = Spawn({"audacious"}, {"DISPLAY=" + x.display, "HOME=" + ahome.toStdString(),
                                                "XDG_CONFIG_HOME=" + ahome.toStdString() + "/.config",
                                                "SDL_AUDIODRIVER=dummy", "QT_QPA_PLATFORM=xcb"});
        for (int i = 0; i < 200 && !QFile::exists(registry); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        End(pid);
        End(x.pid);
    }
    QFile file(registry);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    file.close();
    return WriteFile(registry, AudaciousRegistry(text));
}

struct Sample {
    double cpu[ProgramCount] = {-1, -1, -1};   // per cent of one core
    double xcpu[ProgramCount] = {-1, -1, -1};  // of its X server
    double wakeups[ProgramCount] = {-1, -1, -1}; // context switches a second, whole process
    std::map<std::string, double> playerThreads; // the player's, a second, by thread name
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
    bool have[ProgramCount] = {true, !QStandardPaths::findExecutable(QStringLiteral("qmmp")).isEmpty(),
                               !QStandardPaths::findExecutable(QStringLiteral("audacious")).isEmpty()};
    const std::string playerProgram =
        qEnvironmentVariableIsSet("TAV_BENCH_PLAYER") ? qEnvironmentVariable("TAV_BENCH_PLAYER").toStdString() : TAVPLAYER;

    const QString data = QDir::tempPath() + "/tav-bench-playing";
    QDir().mkpath(data);
    const QString song = data + "/song60.mp3";
    if (!MakeSong(song)) {
        std::fprintf(stderr, "cannot make %s with %s and %s\n", qPrintable(song), SOX_PROGRAM, LAME_PROGRAM);
        return 1;
    }

    QTemporaryDir scratch;
    // Kept for a look at the programs' logs when TAV_BENCH_KEEP is set.
    if (qEnvironmentVariableIsSet("TAV_BENCH_KEEP")) {
        scratch.setAutoRemove(false);
        std::printf("scratch folder (kept): %s\n", qPrintable(scratch.path()));
    }
    const QString home = scratch.filePath("player"), qhome = scratch.filePath("qmmp"),
                  ahome = scratch.filePath("audacious");
    QDir().mkpath(home);
    QDir().mkpath(qhome + "/.qmmp");
    QDir().mkpath(ahome + "/.config/audacious");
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
    if (have[Audacious] && !PrepareAudacious(ahome)) {
        std::fprintf(stderr, "cannot set up audacious; it is left out\n");
        have[Audacious] = false;
    }

    std::printf("CPU while playing a 60 s MP3 under Xvfb, null outputs; %d rounds of %d s measured after %d s of "
                "start-up; share of one core, medians\nplayer: %s\n",
                rounds, seconds, WarmUpSeconds, playerProgram.c_str());
    if (!have[Qmmp] || !have[Audacious])
        std::printf("a peer is not installed, so it is left out; to compare, install it:\n"
                    "  apt-get install -y --no-install-recommends %s\n",
                    !have[Qmmp] && !have[Audacious] ? "qmmp audacious" : !have[Qmmp] ? "qmmp" : "audacious");

    std::map<int, std::vector<Sample>> samples;
    for (int round = 0; round < rounds; ++round) {
        for (const Mode& mode : Modes) {
            // A run whose player did not come up (an X server that another run took over) is
            // made again, twice at most.
            for (int attempt = 0; attempt < 3; ++attempt) {
                WriteFile(home + "/settings.ini", PlayerSettings(mode.spectrum));
                WriteFile(home + "/current.playlist", OneSongPlaylist(song));
                WriteFile(qhome + "/.qmmp/qmmprc", QmmpSettings(mode.qmmpVis));
                WriteFile(ahome + "/.config/audacious/config", AudaciousConfig(mode.audaciousVis));

                XServer x[ProgramCount];
                bool started = true;
                for (int p = 0; p < ProgramCount; ++p)
                    if (have[p]) {
                        x[p] = StartXvfb();
                        started = started && x[p].pid > 0;
                    }
                if (!started) {
                    std::fprintf(stderr, "cannot start Xvfb\n");
                    for (const XServer& server : x)
                        End(server.pid);
                    return 1;
                }
                const std::string run = scratch.filePath("run").toStdString();
                pid_t pid[ProgramCount] = {-1, -1, -1};
                pid[Player] = Spawn({playerProgram},
                                    {"DISPLAY=" + x[Player].display, "QT_QPA_PLATFORM=xcb", "TAV_AUDIO_OUTPUT=null",
                                     "TAVPLAYER_HOME=" + home.toStdString(), "TAV_COM_REGISTRY=" + registry,
                                     "HOME=" + home.toStdString(), "XDG_RUNTIME_DIR=" + run},
                                    scratch.filePath("player.log").toStdString());
                if (have[Qmmp])
                    pid[Qmmp] = Spawn({"qmmp", song.toStdString()},
                                      {"DISPLAY=" + x[Qmmp].display, "QT_QPA_PLATFORM=xcb", "HOME=" + qhome.toStdString(),
                                       "XDG_RUNTIME_DIR=" + run, "XDG_CONFIG_HOME=" + qhome.toStdString() + "/.config"},
                                      scratch.filePath("qmmp.log").toStdString());
                if (have[Audacious])
                    pid[Audacious] = Spawn({"audacious", song.toStdString()},
                                           {"DISPLAY=" + x[Audacious].display, "QT_QPA_PLATFORM=xcb",
                                            "HOME=" + ahome.toStdString(), "XDG_RUNTIME_DIR=" + run,
                                            "XDG_CONFIG_HOME=" + ahome.toStdString() + "/.config", "SDL_AUDIODRIVER=dummy",
                                            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + run + "/no-bus"},
                                           scratch.filePath("audacious.log").toStdString());
                std::this_thread::sleep_for(std::chrono::seconds(WarmUpSeconds));
                const double t0 = Now();
                double cpu0[ProgramCount], xcpu0[ProgramCount];
                std::map<std::string, double> switches0[ProgramCount];
                for (int p = 0; p < ProgramCount; ++p) {
                    cpu0[p] = CpuSeconds(pid[p]);
                    xcpu0[p] = CpuSeconds(x[p].pid);
                    switches0[p] = ThreadSwitches(QString::number(pid[p]));
                }
                std::this_thread::sleep_for(std::chrono::seconds(seconds));
                Sample s;
                const double span = Now() - t0;
                for (int p = 0; p < ProgramCount; ++p) {
                    if (!have[p])
                        continue;
                    const double cpu1 = CpuSeconds(pid[p]), xcpu1 = CpuSeconds(x[p].pid);
                    const std::map<std::string, double> switches1 = ThreadSwitches(QString::number(pid[p]));
                    if (!Alive(pid[p])) {
                        std::fprintf(stderr, "%s ended early (mode %s); see its log\n", ProgramNames[p], mode.name);
                        continue;
                    }
                    s.cpu[p] = Share(cpu0[p], cpu1, span);
                    s.xcpu[p] = Share(xcpu0[p], xcpu1, span);
                    double total = 0;
                    for (const auto& [name, count] : switches1) {
                        const auto was = switches0[p].find(name);
                        const double rate = (count - (was == switches0[p].end() ? 0 : was->second)) / span;
                        total += rate;
                        if (p == Player)
                            s.playerThreads[name] = rate;
                    }
                    s.wakeups[p] = total;
                }
                for (int p = 0; p < ProgramCount; ++p) {
                    End(pid[p]);
                    End(x[p].pid);
                }
                std::fprintf(stderr, "round %d, %-15s player %5.2f %% (%4.0f/s)  qmmp %5.2f %% (%4.0f/s)  audacious %5.2f %% (%4.0f/s)\n",
                             round + 1, mode.name, s.cpu[Player], s.wakeups[Player], s.cpu[Qmmp], s.wakeups[Qmmp],
                             s.cpu[Audacious], s.wakeups[Audacious]);
                if (s.cpu[Player] >= 0 || attempt == 2) {
                    samples[mode.spectrum].push_back(s);
                    break;
                }
            }
        }
    }

    std::printf("\nCPU, per cent of one core (its X server's in brackets), and context switches a second\n");
    std::printf("%-16s %18s %18s %18s %9s %9s\n", "mode", "player", "qmmp", "audacious", "/qmmp", "/audacious");
    bool allMet = true;
    QStringList verdicts;
    for (const Mode& mode : Modes) {
        std::vector<double> cpu[ProgramCount], xcpu[ProgramCount], wake[ProgramCount], ratioQ, ratioA;
        for (const Sample& s : samples[mode.spectrum]) {
            for (int p = 0; p < ProgramCount; ++p) {
                if (s.cpu[p] >= 0)
                    cpu[p].push_back(s.cpu[p]);
                if (s.xcpu[p] >= 0)
                    xcpu[p].push_back(s.xcpu[p]);
                if (s.wakeups[p] >= 0)
                    wake[p].push_back(s.wakeups[p]);
            }
            if (s.cpu[Player] >= 0 && s.cpu[Qmmp] > 0)
                ratioQ.push_back(s.cpu[Player] / s.cpu[Qmmp]);
            if (s.cpu[Player] >= 0 && s.cpu[Audacious] > 0)
                ratioA.push_back(s.cpu[Player] / s.cpu[Audacious]);
        }
        char cells[ProgramCount][64];
        for (int p = 0; p < ProgramCount; ++p)
            std::snprintf(cells[p], sizeof cells[p], "%5.2f (%4.2f) %4.0f", Median(cpu[p]), Median(xcpu[p]),
                          Median(wake[p]));
        std::printf("%-16s %18s %18s %18s %9.2f %9.2f\n", mode.name, cells[Player], have[Qmmp] ? cells[Qmmp] : "-",
                    have[Audacious] ? cells[Audacious] : "-", Median(ratioQ), Median(ratioA));
        QString verdict = QString::fromLatin1(mode.name) + ": ";
        QStringList parts;
        bool met = true;
        if (have[Qmmp]) {
            const bool ok = !ratioQ.empty() && Median(ratioQ) <= 0.8;
            parts << QStringLiteral("/qmmp <= 0.80 %1").arg(ok ? "met" : "NOT met");
            met = met && ok;
        }
        if (have[Audacious]) {
            const bool ok = !ratioA.empty() && Median(ratioA) <= 1.0;
            parts << QStringLiteral("/audacious <= 1.00 %1").arg(ok ? "met" : "NOT met");
            met = met && ok;
        }
        if (mode.spectrum == 6) {
            const bool ok = !wake[Player].empty() && Median(wake[Player]) <= 30;
            parts << QStringLiteral("player wake-ups <= 30/s %1").arg(ok ? "met" : "NOT met");
            met = met && ok;
        }
        allMet = allMet && met;
        verdicts << verdict + parts.join(QStringLiteral(", "));
    }

    std::printf("\nthe player's context switches a second by thread, medians:\n%-16s", "mode");
    std::vector<std::string> threadNames;
    for (const auto& [spectrum, list] : samples)
        for (const Sample& s : list)
            for (const auto& [name, rate] : s.playerThreads)
                if (std::find(threadNames.begin(), threadNames.end(), name) == threadNames.end())
                    threadNames.push_back(name);
    for (const std::string& name : threadNames)
        std::printf(" %15s", name.c_str());
    std::printf("\n");
    for (const Mode& mode : Modes) {
        std::printf("%-16s", mode.name);
        for (const std::string& name : threadNames) {
            std::vector<double> rates;
            for (const Sample& s : samples[mode.spectrum]) {
                const auto it = s.playerThreads.find(name);
                rates.push_back(it == s.playerThreads.end() ? 0 : it->second);
            }
            std::printf(" %15.1f", Median(rates));
        }
        std::printf("\n");
    }

    std::printf("\ngoals:\n");
    for (const QString& v : verdicts)
        std::printf("  %s\n", qPrintable(v));
    std::printf("all goals %s\n", allMet ? "met" : "not met");
    return 0;
}
