// Times what adding a folder costs per file in the media layer: the stream
// analysis the adder runs (setFilename, then GetMPEGTime) and the ID3v1 read.
//
//   bench_media [FILES]   (default 10000)

#include "media/Mp3Info.h"
#include "media/modID3v1.h"

#include "MpegFrameWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace mpegfixture;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;

    // A small song: an ID3v2 tag, 20 frames of 128 kbit/s, an ID3v1 tag.
    FrameFormat format;
    Bytes song = id3v2Tag("Title", 2048);
    const Bytes audio = stream(format, 20);
    song.insert(song.end(), audio.begin(), audio.end());
    const Bytes v1 = id3v1Tag("Title");
    song.insert(song.end(), v1.begin(), v1.end());

    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QString("song%1.mp3").arg(i, 5, 10, QLatin1Char('0')));
        if (!writeFile(QFile::encodeName(path).toStdString(), song)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        paths << path;
    }

    QElapsedTimer timer;
    timer.start();
    qint64 seconds = 0;
    Mp3Info info;
    for (const QString &path : paths) {
        info.setFilename(path);
        info.GetMPEGTime();
        seconds += info.Seconds();
    }
    const double analysis = timer.nsecsElapsed() / 1e6;

    timer.restart();
    int tagged = 0;
    for (const QString &path : paths)
        tagged += modID3v1::ReadID3v1(path) ? 1 : 0;
    const double id3v1 = timer.nsecsElapsed() / 1e6;

    std::printf("files: %d (%zu bytes each, page cache warm)\n", count, song.size());
    std::printf("Mp3Info setFilename + GetMPEGTime: %.1f ms total, %.1f us per file (sum %lld s)\n",
                analysis, analysis * 1000 / count, static_cast<long long>(seconds));
    std::printf("modID3v1::ReadID3v1:                %.1f ms total, %.1f us per file (%d tagged)\n",
                id3v1, id3v1 * 1000 / count, tagged);
    return 0;
}
