/*
 * Makes audio files with external encoders, or bit by bit for MPEG layer I, and measures decoded
 * sound. The external tools go through one runner, which blocks until the child has ended and
 * reports failure as false. Decoded bytes become a sample vector, whose zero crossings give a
 * tone's pitch. The functions share no state and pass on their results in files and return values.
 */
#include "AudioFixtures.h"

#include <QFile>
#include <QProcess>
#include <QtGlobal>
#include <cstring>

namespace fixtures {

bool run(const QString &program, const QStringList &args, QByteArray *output)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000)) {
        qWarning("cannot start %s", qPrintable(program));
        return false;
    }
    // The child sees the end of its input, so a tool that reads standard input does not wait for
    // more.
    process.closeWriteChannel();
    QByteArray out;
    // The total time has no limit; each wait of up to 100 ms also lets QProcess notice that the
    // child has ended.
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput();
    }
    out += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(args.join(' ')),
                 process.readAllStandardError().constData());
        return false;
    }
    if (output)
        *output = out;
    return true;
}

bool makeWav(const QString &path, int rate, int channels, double seconds,
             const QStringList &synth)
{
    QStringList args{"-q", "-n", "-r", QString::number(rate), "-c", QString::number(channels),
                     "-b", "16", path, "synth", QString::number(seconds)};
    args += synth;
    return run(SOX_PROGRAM, args);
}

bool makeToneMp3(const QString &path, double seconds)
{
    const QString wav = path + ".wav";
    return makeWav(wav, 44100, 2, seconds, {"sine", "440", "gain", "-3"})
        && run(LAME_PROGRAM, {"--quiet", "-b", "128", wav, path});
}

namespace {

// Bits written most significant first.
class BitWriter {
public:
    // Fields may cross bytes: after the 12 sync bits m_bit is 4, so put(1, 1) sets 0x80 >> 4 =
    // 0x08 in the second byte.
    void put(uint32_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            if (m_bit == 0)
                m_bytes.push_back('\0');
            if ((value >> i) & 1u)
                m_bytes.back() = static_cast<char>(m_bytes.back() | (0x80 >> m_bit));
            m_bit = (m_bit + 1) % 8;
        }
    }
    QByteArray &bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_bit = 0;
};

} // namespace

bool writeLayerOne(const QString &path, int frames)
{
    constexpr int FrameBytes = 192; // 12 * 128000 / 32000 slots of 4 bytes
    constexpr int Subband = 2;      // centre (2 + 0.5) * 32000 / 64 = 1250 Hz
    QByteArray file;
    for (int f = 0; f < frames; ++f) {
        BitWriter w;
        w.put(0xFFF, 12); // sync
        w.put(1, 1);      // MPEG-1
        w.put(3, 2);      // layer I
        w.put(1, 1);      // no CRC
        w.put(4, 4);      // 128 kbit/s
        w.put(2, 2);      // 32000 Hz
        w.put(0, 1);      // no padding
        w.put(0, 1);      // private
        w.put(3, 2);      // single channel
        w.put(0, 2);      // mode extension
        w.put(0, 4);      // copyright, original, emphasis
        for (int sb = 0; sb < 32; ++sb)
            w.put(sb == Subband ? 7 : 0, 4); // 8 bits a sample in the one subband
        w.put(6, 6); // scale factor 2^-1
        for (int s = 0; s < 12; ++s)
            w.put(0xE0, 8); // a steady positive value
        QByteArray frame = w.bytes();
        // Header 32 bits, allocations 128, scale factor 6 and samples 96 make 262 bits, or 33
        // bytes; zeros fill the rest, so that the next sync comes where the header implies.
        frame.resize(FrameBytes, '\0');
        file += frame;
    }
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}

QByteArray referenceDecode(const QString &path)
{
    QByteArray raw;
    // A failed decode and a file without samples both give an empty array.
    if (!run(MPG123_PROGRAM, {"-q", "-s", path}, &raw))
        return {};
    return raw;
}

std::vector<int16_t> samples(const QByteArray &bytes)
{
    std::vector<int16_t> out(static_cast<size_t>(bytes.size()) / 2);
    std::memcpy(out.data(), bytes.constData(), out.size() * 2);
    return out;
}

double toneFrequency(const std::vector<int16_t> &interleaved, int channels, int channel,
                     double rate)
{
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    // Rising crossings with a little hysteresis against noise near zero.
    long first = -1, last = -1, count = 0;
    // A crossing counts only after a sample under -200, so a tone that starts high must first
    // swing down.
    bool below = false;
    for (size_t i = 0; i < frames; ++i) {
        const int v = interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
        if (v < -200) {
            below = true;
        } else if (v > 200 && below) {
            below = false;
            if (first < 0)
                first = static_cast<long>(i);
            else
                ++count;
            last = static_cast<long>(i);
        }
    }
    if (count == 0)
        return 0.0;
    // The periods are one fewer than the crossings: at frames 100, 200 and 300 with 44100 Hz,
    // count is 2 and the result 2 * 44100 / 200 = 441 Hz.
    return count * rate / static_cast<double>(last - first);
}

} // namespace fixtures
