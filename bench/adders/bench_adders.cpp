// Figures of adding a folder tree of 10,000 MP3 files to the playlist, page cache warm:
//   - the whole folder command (menAddDir_Click) until the last row is in the list;
//   - the data pass alone (tags and length of every file, as the adders read them);
//   - where the time goes: the search, the progress window's redraws, the rows, and inside the
//     data pass the ID3v2 bridge (and the tag object's creation alone), the ID3v1 read and the
//     stream analysis;
//   - TagLib reading the same files' title, artist, album, genre and length;
//   - the search alone against `find` over the same tree.
// Each figure is the median of several rounds; the two comparisons alternate their two sides
// round by round and give the median of the rounds' own ratios.
//
//   bench_adders [DATA_FOLDER] [ROUNDS]
//
// The files are made once into DATA_FOLDER (default: <temp>/tav-bench-adders): 100 folders of 100
// files copied from three lame-made songs (CBR 128 and 192 kbit/s, and every 50th file VBR with a
// Xing header); 80% carry an ID3v2.3 tag written by mutagen (half of them an ID3v1 tag too), 15% an
// ID3v1 tag only, 5% no tag.

#include "shared/AppState.h"
#include "core/frmMain.h"
#include "media/Mp3Info.h"
#include "media/modID3v1.h"
#include "media/modID3v2.h"
#include "playlist/EntryReader.h"
#include "playlist/PlaylistModel.h"
#include "playlist/colFiles.h"
#include "playlist/frmFind.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"
#include "platform/audio/DMC.h"
#include "platform/ui/Dialogs.h"
#include "taglib/Tagloom.h"

#include <taglib/mpegfile.h>
#include <taglib/taglib.h>
#include <taglib/tag.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int FileCount = 10000;
int Rounds = 5;

const char GeneratorScript[] = R"(
import os, sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TCON, TYER, COMM, TRCK
root, count = sys.argv[1], int(sys.argv[2])
bases = [open(p, 'rb').read() for p in sys.argv[3:6]]
genres = ['(13)Pop', 'Rock', '(17)Rock', 'Jazz', '(8)']
def fixed(text, n):
    return text.encode('latin-1')[:n].ljust(n, b'\0')
def v1(i):
    return (b'TAG' + fixed('Title %d' % i, 30) + fixed('Artist %d' % (i % 97), 30) +
            fixed('Album %d' % (i % 31), 30) + b'2001' + fixed('', 28) + b'\0' +
            bytes([i % 20 + 1, i % 148]))
for i in range(count):
    folder = os.path.join(root, 'd%03d' % (i // 100))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, 'song%05d.mp3' % i)
    kind = i % 20   # 0..15 ID3v2.3 (even ones with ID3v1 as well), 16..18 ID3v1 only, 19 none
    data = bases[2] if i % 50 == 0 else bases[i % 2]
    if kind >= 16 and kind <= 18 or kind < 16 and kind % 2 == 0:
        data = data + v1(i)
    with open(path, 'wb') as f:
        f.write(data)
    if kind < 16:
        enc = 1 if i % 3 == 0 else 0
        tag = ID3()
        tag.add(TRCK(encoding=0, text=str(i % 20 + 1)))
        tag.add(TIT2(encoding=enc, text='Title %d' % i))
        tag.add(TPE1(encoding=enc, text='Artist %d' % (i % 97)))
        tag.add(TALB(encoding=enc, text='Album %d' % (i % 31)))
        tag.add(TYER(encoding=0, text='2001'))
        tag.add(TCON(encoding=0, text=genres[i % len(genres)]))
        tag.add(COMM(encoding=enc, lang='eng', desc='', text='Comment %d' % i))
        tag.save(path, v2_version=3, v1=1)
)";

// Raw 16-bit stereo PCM at 44.1 kHz: a tone of `seconds`.
bool WriteTone(const QString& path, double seconds, double hz)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const int frames = int(seconds * 44100);
    QByteArray pcm(frames * 4, Qt::Uninitialized);
    auto* s = reinterpret_cast<int16_t*>(pcm.data());
    for (int i = 0; i < frames; ++i) {
        const auto v = int16_t(8000 * std::sin(2 * M_PI * hz * i / 44100.0));
        s[2 * i] = v;
        s[2 * i + 1] = v;
    }
    return f.write(pcm) == pcm.size();
}

bool Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return false;
    }
    return true;
}

bool Generate(const QString& root)
{
    const QString marker = root + "/ready-" + QString::number(FileCount);
    if (QFile::exists(marker))
        return true;
    std::printf("making %d files in %s ...\n", FileCount, qPrintable(root));
    QDir(root).removeRecursively();
    QDir().mkpath(root + "/bases");
    const QString b = root + "/bases/";
    if (!WriteTone(b + "a.raw", 2.0, 440) || !WriteTone(b + "b.raw", 4.0, 330) || !WriteTone(b + "c.raw", 3.0, 550))
        return false;
    const QStringList raw{"--quiet", "-r", "-s", "44.1", "--bitwidth", "16"};
    if (!Run(LAME_PROGRAM, raw + QStringList{"-b", "128", b + "a.raw", b + "cbr128.mp3"}) ||
        !Run(LAME_PROGRAM, raw + QStringList{"-b", "192", b + "b.raw", b + "cbr192.mp3"}) ||
        !Run(LAME_PROGRAM, raw + QStringList{"-V", "4", b + "c.raw", b + "vbr.mp3"}))
        return false;
    if (!Run(PYTHON3_PROGRAM, {"-c", GeneratorScript, root + "/tree", QString::number(FileCount),
                                  b + "cbr128.mp3", b + "cbr192.mp3", b + "vbr.mp3"}))
        return false;
    QFile f(marker);
    return f.open(QIODevice::WriteOnly);
}

// The files in the order the folder search gives them.
QStringList SearchOrder(const QString& tree)
{
    colFiles files;
    files.LoadFiles(tree + "/*.mp3", true, nullptr);
    QStringList paths;
    for (const auto& file : files)
        paths << file->sFilename();
    return paths;
}

void WarmCache(const QStringList& paths)
{
    for (const QString& path : paths) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            f.readAll();
    }
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// The median of the rounds, in milliseconds.
double MedianOf(const std::function<void()>& round)
{
    std::vector<double> times;
    for (int r = 0; r < Rounds; ++r)
        times.push_back(Milliseconds(round));
    return Median(times);
}

// Two pieces of work timed in turn, round by round: the median of each and of the rounds' ratios.
struct Pair {
    double a = 0, b = 0, ratio = 0;
};
Pair Paired(const std::function<void()>& a, const std::function<void()>& b)
{
    std::vector<double> as, bs, ratios;
    for (int r = 0; r < Rounds; ++r) {
        as.push_back(Milliseconds(a));
        bs.push_back(Milliseconds(b));
        ratios.push_back(as.back() / bs.back());
    }
    return Pair{Median(as), Median(bs), Median(ratios)};
}

// `find` over the tree, its output thrown away: the files that the search finds.
void RunFind(const QString& tree)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        const QByteArray root = QFile::encodeName(tree);
        execlp("find", "find", root.constData(), "-type", "f", "-iname", "*.mp3", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

void Line(const char* what, double ms, int files)
{
    std::printf("  %-46s %9.1f ms  %7.2f us/file\n", what, ms, ms * 1000.0 / files);
}

// Counts the paints of a window.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& window) : window_(window) { window_.installEventFilter(this); }
    ~PaintCounter() override { window_.removeEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Paint)
            ++Count;
        return false;
    }

private:
    QWidget& window_;
};

void EmptyPlaylist(frmPlaylist& pl)
{
    state.PlaylistEntries.assign(1, PlaylistEntry());
    pl.lvwList->Clear();
    state.TotalSeconds = 0;
    state.BasePath.clear();
    state.CurrentIndex = 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TAV_AUDIO_OUTPUT", "null");
    QApplication app(argc, argv);

    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + "/tav-bench-adders";
    if (argc > 2)
        Rounds = std::max(1, atoi(argv[2]));
    if (!Generate(root))
        return 1;
    const QString tree = root + "/tree";

    // A program folder and a registration store of our own.
    QTemporaryDir home;
    qputenv("TAVPLAYER_HOME", QFile::encodeName(home.path()));
    qputenv("TAV_COM_REGISTRY", QFile::encodeName(home.filePath("registry.txt")));
    if (!QFile::link(TAV_SOURCE_DIR "/skins", home.filePath("skins")) || !Run(COMREG, {TAGLOOM_LIBRARY}))
        return 1;

    const QStringList paths = SearchOrder(tree);
    const int n = int(paths.size());
    WarmCache(paths);
    std::printf("files: %d in 100 folders, page cache warm, platform %s, medians of %d rounds\n\n", n,
                qPrintable(QApplication::platformName()), Rounds);

    // ---- The whole folder command --------------------------------------------------------------
    state.CurrentSkin = "Platinum";
    state.SubdirsEnabled = true;
    state.NoID3 = false;
    ui::FakeDialogService dialogs;
    frmMain main(dialogs);
    main.LoadSkin(state.CurrentSkin);
    frmPlaylist& pl = *main.PlaylistForm;
    pl.show();

    // ---- The whole folder command against TagLib on the same files ----------------------------
    int64_t taglibSeconds = 0;
    int taglibTitles = 0;
    const auto taglibRead = [&] {
        taglibSeconds = 0;
        taglibTitles = 0;
        for (const QString& p : paths) {
            TagLib::MPEG::File file(QFile::encodeName(p).constData(), true, TagLib::AudioProperties::Average);
            if (TagLib::Tag* tag = file.tag()) {
                const TagLib::String title = tag->title();
                const TagLib::String artist = tag->artist();
                const TagLib::String album = tag->album();
                const TagLib::String genre = tag->genre();
                taglibTitles += title.isEmpty() ? 0 : 1;
                (void)artist;
                (void)album;
                (void)genre;
            }
            if (const TagLib::AudioProperties* props = file.audioProperties())
                taglibSeconds += props->lengthInSeconds();
        }
    };
    int rows = 0;
    const Pair add = Paired(
        [&] {
            EmptyPlaylist(pl);
            dialogs.folderAnswers.push_back(tree);
            pl.Menus().menAddDir_Click();
            rows = pl.lvwList->Count();
        },
        taglibRead);
    const double whole = add.a, taglib = add.b;
    std::printf("adding the folder (menAddDir_Click, %d rows):   %.1f ms, %.0f files per second\n", rows, whole,
                n / (whole / 1000.0));
    std::printf("TagLib %d.%d (MPEG::File, title, artist, album, genre, lengthInSeconds, Average): %.1f ms\n",
                TAGLIB_MAJOR_VERSION, TAGLIB_MINOR_VERSION, taglib);
    std::printf("  (%d titles, %lld s in all)\n\n", taglibTitles, static_cast<long long>(taglibSeconds));

    // ---- The data pass alone and its parts -----------------------------------------------------
    RecordArray records(size_t(n) + 1);
    for (int i = 0; i < n; ++i)
        records[size_t(i) + 1].Path = paths[i];
    int32_t total = 0;
    const double dataPass = MedianOf([&] {
        total = 0;
        for (int i = 1; i <= n; ++i)
            EntryReader::ReadEntryData(records[size_t(i)], true, total, main.DMC);
    });

    int v2 = 0, v1 = 0;
    const double id3v2 = MedianOf([&] {
        v2 = 0;
        for (const QString& p : paths)
            v2 += modID3v2::ReadID3v2(p) ? 1 : 0;
    });
    const double id3v1 = MedianOf([&] {
        v1 = 0;
        for (const QString& p : paths)
            v1 += modID3v1::ReadID3v1(p) ? 1 : 0;
    });
    const double creation = MedianOf([&] {
        for (int i = 0; i < n; ++i) {
            _clsID3v2* tag = nullptr;
            if (SUCCEEDED(CoCreateInstance(CLSID_clsID3v2, nullptr, CLSCTX_INPROC_SERVER, IID__clsID3v2,
                                           reinterpret_cast<void**>(&tag))) && tag)
                tag->Release();
        }
    });
    int64_t seconds = 0;
    const double analysis = MedianOf([&] {
        seconds = 0;
        for (const QString& p : paths) {
            Mp3Info info;
            info.setFilename(p);
            seconds += info.Seconds();
        }
    });

    std::printf("data pass (EntryReader::ReadEntryData, tags + length):\n");
    Line("whole data pass", dataPass, n);
    Line("modID3v2::ReadID3v2, every file", id3v2, n);
    Line("  of it: CoCreateInstance + Release alone", creation, n);
    Line("modID3v1::ReadID3v1, every file", id3v1, n);
    Line("Mp3Info (setFilename, Seconds)", analysis, n);
    std::printf("  (%d files with an ID3v2 tag, %d with an ID3v1 tag, %lld s in all, total %d s)\n\n", v2, v1,
                static_cast<long long>(seconds), total);

    // ---- The rest of the command ---------------------------------------------------------------
    frmFind& find = pl.FindDialog();
    find.hide();
    const double searchHidden = MedianOf([&] { pl.Menus().AddedFiles.LoadFiles(tree + "/*.mp3", true, nullptr, &find); });
    find.ShowOwned(&pl);
    // As the command searches: the window shown, its bar given.
    const Pair search = Paired([&] { pl.Menus().AddedFiles.LoadFiles(tree + "/*.mp3", true, find.prbProgress, &find); },
                               [&] { RunFind(tree); });
    const double searchShown = search.a;
    auto redrawPasses = [&] {
        find.prbProgress->setRange(0, n);
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 1; i <= n; ++i) {
                find.prbProgress->setValue(i);
                find.lblInfo->setText("Getting data from song" + QString::number(i) + ".mp3.");
                find.setWindowTitle("Working... [" + QString::number(int64_t(i) * 100 / n) + "%]");
                find.Redraw();
            }
    };
    PaintCounter paints(find);
    const double redraws = MedianOf(redrawPasses);
    const int paintsUnexposed = paints.Count;
    // The same once the window system has shown the window (the bench may run the event loop;
    // the command itself never does), so that every redraw really paints.
    QElapsedTimer exposeWait;
    exposeWait.start();
    while (!(find.windowHandle() && find.windowHandle()->isExposed()) && exposeWait.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    paints.Count = 0;
    const double redrawsExposed = MedianOf(redrawPasses);
    const int paintsExposed = paints.Count;
    find.hide();
    const double rowsTime = MedianOf([&] {
        pl.lvwList->Clear();
        std::vector<PlaylistModel::PlaylistRow> built;
        built.reserve(size_t(n));
        for (int i = 1; i <= n; ++i)
            built.push_back(PlaylistModel::RowOf(records[size_t(i)], i, false));
        pl.AppendRows(built);
    });

    std::printf("the rest of the folder command:\n");
    Line("search, progress window hidden", searchHidden, n);
    Line("search, progress window shown (count, redraws)", searchShown, n);
    Line("find TREE -type f -iname '*.mp3' (a process)", search.b, n);
    Line("progress window: 2 passes of text + repaint", redraws, n);
    std::printf("    (%d paints: at most one redraw every 15 ms reaches the screen)\n",
                paintsUnexposed);
    Line("  the same on an exposed window", redrawsExposed, n);
    std::printf("    (%d paints)\n", paintsExposed);
    Line("rows: RowOf + AppendRows", rowsTime, n);
    std::printf("\n");

    std::printf("data pass / TagLib: %.2f\n", dataPass / taglib);
    std::printf("whole add / TagLib: %.2f (goal: 0.70 or less: %s)\n", add.ratio, add.ratio <= 0.7 ? "met" : "NOT met");
    std::printf("search / find:      %.2f (goal: 2.00 or less: %s)\n", search.ratio,
                search.ratio <= 2.0 ? "met" : "NOT met");
    return 0;
}
