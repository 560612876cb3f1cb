/*
 * Makes test songs from nothing: a sine tone goes out as raw PCM, the external lame program turns
 * it into an MPEG file, and tag bytes are built apart, to be appended by the caller. MakeMp3 runs
 * WriteTonePcm and then RunProgram, joined by a temporary file beside the target. Failures come
 * back as false.
 */
#include "TestSongs.h"

#include <QFile>
#include <QProcess>

#include <cmath>

namespace testsupport {

bool RunProgram(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    // A program that cannot start or outlasts the timeout fails at waitForFinished; a crash fails
    // at exitStatus.
    const bool ok = p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return ok;
}

bool WriteTonePcm(const QString& path, int rate, bool mono, double seconds)
{
    const int channels = mono ? 1 : 2;
    // 44100 Hz for 2.0 seconds gives 88200 frames, in stereo 352800 bytes.
    const int frames = static_cast<int>(std::lround(rate * seconds));
    QByteArray pcm(frames * channels * 2, '\0');
    auto* samples = reinterpret_cast<int16_t*>(pcm.data());
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * (c + 1) * i / rate));
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(pcm) == pcm.size();
}

bool MakeMp3(const QString& path, int rate, bool mono, int kbps, double seconds)
{
    const QString raw = path + ".raw";
    if (!WriteTonePcm(raw, rate, mono, seconds))
        return false;
    // Raw input has no header, so these options must repeat the format WriteTonePcm wrote; the
    // rate goes in kHz, 44100 as 44.1.
    const bool ok = RunProgram(LAME_PROGRAM, {"--quiet", "-r", "-s", QString::number(rate / 1000.0), "--bitwidth", "16",
                                        "--signed", "--little-endian", "-m", mono ? "m" : "s", "-b",
                                        QString::number(kbps), "--cbr", raw, path},
                               30000);
    QFile::remove(raw);
    return ok && QFile::exists(path);
}

QByteArray Id3v1Tag(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                    const QByteArray& year, const QByteArray& comment28, uint8_t zero, uint8_t track,
                    uint8_t genre)
{
    const auto field = [](QByteArray text, int width) {
        text.truncate(width);
        return text + QByteArray(width - text.size(), '\0');
    };
    QByteArray tag = "TAG";
    // 3 + 30 + 30 + 30 + 4 + 28 bytes, then three single ones, make 128.
    tag += field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) + field(comment28, 28);
    tag += char(zero);
    tag += char(track);
    tag += char(genre);
    return tag;
}

bool Append(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

} // namespace testsupport
