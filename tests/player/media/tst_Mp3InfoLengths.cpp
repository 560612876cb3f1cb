// Mp3Info on real streams: files made by lame, twolame and our frame writer at
// run time, compared with what libmpg123 finds in the same files (format of the
// first frame, frame count after a full scan, decoded length).

#include "media/Mp3Info.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <mpg123.h>

#include <cmath>

namespace {

// A 16-bit PCM WAV: a quiet tone, then a loud tone under noise, so that a
// variable-bitrate encoder varies its frames.
bool writeWav(const QString &path, int rate, int channels, int seconds)
{
    // The rate is widened to 64 bits before the multiplication. At 44100 Hz and 7 seconds this
    // gives 308700 frames, which in stereo take 308700 * 2 * 2 = 1234800 bytes of samples.
    const qint64 frames = qint64(rate) * seconds;
    QByteArray pcm;
    pcm.reserve(qsizetype(frames * channels * 2));
    // A fixed seed makes the noise, and so the encoder's input, the same on each run.
    quint32 noise = 12345;
    for (qint64 i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const bool loud = i > frames / 2;
        double v = std::sin(2 * M_PI * 440 * t) * (loud ? 0.5 : 0.05);
        if (loud) {
            // A linear congruential step; the unsigned product wraps modulo 2^32, which is well
            // defined. Bits 8 to 23 are scaled to 0..1, shifted to -0.5..0.5 and multiplied by
            // 0.6, so the noise stays within -0.3..0.3.
            noise = noise * 1103515245u + 12345u;
            v += (double((noise >> 8) & 0xFFFF) / 65535.0 - 0.5) * 0.6;
        }
        // Tone and noise together reach at most 0.5 + 0.3 = 0.8, and the factor 32000 keeps even a
        // clamped 1.0 below the 16-bit limit of 32767.
        const qint16 s = qint16(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
        // The same sample goes to each channel, low byte first as WAV requires, so stereo input
        // carries two identical channels.
        for (int c = 0; c < channels; ++c) {
            pcm += char(s & 0xFF);
            pcm += char((s >> 8) & 0xFF);
        }
    }
    auto le32 = [](quint32 v) { QByteArray b(4, '\0'); qToLittleEndian(v, b.data()); return b; };
    auto le16 = [](quint16 v) { QByteArray b(2, '\0'); qToLittleEndian(v, b.data()); return b; };
    // The RIFF size counts what follows it: 36 header bytes plus the samples. The fmt chunk is 16
    // bytes long with format 1 (PCM), and its byte rate is rate * channels * 2, for example 176400
    // for 44100 Hz stereo.
    QByteArray wav = "RIFF" + le32(quint32(36 + pcm.size())) + "WAVEfmt " + le32(16) + le16(1)
                     + le16(quint16(channels)) + le32(quint32(rate)) + le32(quint32(rate * channels * 2))
                     + le16(quint16(channels * 2)) + le16(16) + "data" + le32(quint32(pcm.size())) + pcm;
    QFile f(path);
    // A short write counts as failure too, so a full disk cannot leave a truncated input behind
    // unnoticed.
    return f.open(QIODevice::WriteOnly) && f.write(wav) == wav.size();
}

// What libmpg123 finds in a file.
struct Reference {
    // Stays false unless the file opened, scanned and gave a positive frame count and length; the
    // other fields mean something only when it is true.
    bool ok = false;
    int version = 0; // 1, 2 or 25
    int layer = 0;
    long rate = 0;
    // Numbered as in mpg123's own mode enum; matchesMpg123 uses it directly as an index into its
    // table of mode names.
    int mode = 0;
    int bitrate = 0;
    bool constantBitrate = false;
    qint64 frames = 0;
    double seconds = 0;
};

// Opens the file with libmpg123 and copies its findings. A failure at any step returns a Reference
// whose ok is false, and the caller reports that as a bad fixture, not as an error of Mp3Info.
Reference mpg123Reference(const QString &path)
{
    Reference r;
    int error = MPG123_OK;
    mpg123_handle *h = mpg123_new(nullptr, &error);
    if (!h)
        return r;
    // MPG123_ADD_FLAGS adds to the handle's flags instead of replacing them. Quiet keeps the
    // library's own messages out of the test log; failures still arrive as return codes.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    long rate = 0;
    int channels = 0, encoding = 0;
    mpg123_frameinfo info{};
    // The order matters: getformat reads up to the first frame, info then describes that frame,
    // and the scan walks the whole file so that the frame count and length below are exact and not
    // estimated from the file size.
    if (mpg123_open(h, QFile::encodeName(path).constData()) == MPG123_OK
        && mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK
        && mpg123_info(h, &info) == MPG123_OK && mpg123_scan(h) == MPG123_OK) {
        // MPEG 2.5 becomes 25 to stay an integer; the comparison turns it back into the text 2.5.
        r.version = info.version == MPG123_1_0 ? 1 : info.version == MPG123_2_0 ? 2 : 25;
        r.layer = info.layer;
        r.rate = info.rate;
        r.mode = int(info.mode);
        r.bitrate = info.bitrate;
        r.constantBitrate = info.vbr == MPG123_CBR;
        r.frames = mpg123_framelength(h);
        // mpg123_length counts samples, so dividing by the sampling rate gives seconds. An error
        // code is negative and makes ok false through the check below.
        r.seconds = double(mpg123_length(h)) / double(info.rate);
        r.ok = r.frames > 0 && r.seconds > 0;
    }
    mpg123_close(h);
    mpg123_delete(h);
    return r;
}

} // namespace

class tst_Mp3InfoLengths : public QObject {
    Q_OBJECT

private:
    // Holds the WAV inputs and the encoded files; they are deleted with the test object.
    QTemporaryDir m_dir;

    // Returns the 7-second input for a rate and channel count, writing it on first use only. The
    // rows share these inputs, since many of them start from 44100 Hz stereo.
    QString wav(int rate, int channels)
    {
        const QString path = m_dir.filePath(QString("in-%1-%2.wav").arg(rate).arg(channels));
        // QVERIFY can only leave a function that returns nothing, so a helper returning a path
        // ends the whole run instead.
        if (!QFile::exists(path) && !writeWav(path, rate, channels, 7))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Done once before any handle is made, for library versions that need initialising before
        // mpg123_new.
        mpg123_init();
    }

    // Each row names the tool, its options and the WAV to feed it. The mpegframes rows have 0 for
    // rate and channels because that tool takes no input.
    void matchesMpg123_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("inputRate");
        QTest::addColumn<int>("inputChannels");

        const QStringList noTag = {"-t"};
        // lame: layer III of MPEG 1, 2 and 2.5, with and without a Xing or Info frame.
        QTest::newRow("lame CBR Info") << "lame" << QStringList{"-b", "128"} << 44100 << 2;
        // With -t lame leaves out the Xing or Info frame, so no frame count is stored in the file.
        QTest::newRow("lame CBR plain") << "lame" << QStringList{"-b", "128", "-t"} << 44100 << 2;
        // -p adds a 16-bit checksum after the frame headers, which moves the data behind them.
        QTest::newRow("lame CBR CRC") << "lame" << QStringList{"-b", "160", "-p", "-t"} << 44100 << 2;
        QTest::newRow("lame VBR Xing") << "lame" << QStringList{"-V", "2"} << 44100 << 2;
        QTest::newRow("lame ABR Xing mono") << "lame" << QStringList{"--abr", "80", "-m", "m"} << 44100 << 1;
        QTest::newRow("lame 48k joint") << "lame" << QStringList{"--resample", "48", "-b", "192", "-m", "j", "-t"} << 44100 << 2;
        QTest::newRow("lame 32k dual") << "lame" << QStringList{"--resample", "32", "-b", "96", "-m", "d", "-t"} << 44100 << 2;
        QTest::newRow("lame MPEG 2 CBR mono") << "lame" << QStringList{"--resample", "22.05", "-b", "32", "-m", "m", "-t"} << 44100 << 2;
        QTest::newRow("lame MPEG 2 VBR") << "lame" << QStringList{"--resample", "24", "-V", "5"} << 44100 << 2;
        QTest::newRow("lame MPEG 2 16k") << "lame" << QStringList{"--resample", "16", "-b", "48", "-t"} << 44100 << 2;
        QTest::newRow("lame MPEG 2.5 CBR mono") << "lame" << QStringList{"--resample", "8", "-b", "16", "-m", "m", "-t"} << 44100 << 1;
        QTest::newRow("lame MPEG 2.5 VBR") << "lame" << QStringList{"--resample", "11.025", "-V", "6"} << 44100 << 2;
        QTest::newRow("lame MPEG 2.5 12k Info") << "lame" << QStringList{"--resample", "12", "-b", "24"} << 44100 << 2;
        // The padding makes the leading tag larger than the audio: 7 seconds at 128 kbit/s are
        // about 112000 bytes. Counting the 150000 tag bytes as sound would add over 9 seconds, far
        // beyond the tolerance.
        QTest::newRow("lame both tags, big ID3v2") << "lame" << QStringList{"-b", "128", "-t", "--tt", "Title", "--ta", "Artist", "--add-id3v2", "--pad-id3v2-size", "150000"} << 44100 << 2;
        // The only tag here is the 128 bytes at the end, which must not be taken for a frame.
        QTest::newRow("lame ID3v1 only") << "lame" << QStringList{"-b", "64", "-t", "--tt", "Title", "--id3v1-only"} << 44100 << 2;
        QTest::newRow("lame VBR with ID3v2") << "lame" << QStringList{"-V", "4", "--tt", "Title", "--id3v2-only", "--pad-id3v2-size", "20000"} << 44100 << 2;
        // twolame: layer II of MPEG 1 and 2.
        QTest::newRow("twolame 192k") << "twolame" << QStringList{"-b", "192"} << 44100 << 2;
        QTest::newRow("twolame 48k CRC joint") << "twolame" << QStringList{"-b", "256", "-m", "j", "--protect"} << 48000 << 2;
        QTest::newRow("twolame 32k mono") << "twolame" << QStringList{"-b", "64", "-m", "m"} << 32000 << 1;
        QTest::newRow("twolame MPEG 2 mono") << "twolame" << QStringList{"-b", "64", "-m", "m"} << 22050 << 1;
        QTest::newRow("twolame MPEG 2 16k") << "twolame" << QStringList{"-b", "32"} << 16000 << 2;
        // Our frame writer: layer I, CRC, MPEG 2.5 and VBR headers no encoder here writes.
        QTest::newRow("layer I tone") << "mpegframes" << QStringList{"--layer", "1", "--bitrate-index", "12", "--tone", "--frames", "800"} << 0 << 0;
        QTest::newRow("layer I CRC joint") << "mpegframes" << QStringList{"--layer", "1", "--bitrate-index", "6", "--crc", "--mode", "joint", "--tone", "--frames", "600"} << 0 << 0;
        QTest::newRow("layer I MPEG 2 mono") << "mpegframes" << QStringList{"--version", "2", "--layer", "1", "--bitrate-index", "4", "--mode", "mono", "--tone", "--frames", "600"} << 0 << 0;
        QTest::newRow("layer I MPEG 2.5") << "mpegframes" << QStringList{"--version", "2.5", "--layer", "1", "--bitrate-index", "3", "--frequency-index", "2", "--frames", "300"} << 0 << 0;
        QTest::newRow("layer II MPEG 2.5") << "mpegframes" << QStringList{"--version", "2.5", "--layer", "2", "--bitrate-index", "8", "--frequency-index", "1", "--frames", "100"} << 0 << 0;
        QTest::newRow("layer III CRC dual") << "mpegframes" << QStringList{"--layer", "3", "--crc", "--mode", "dual", "--frames", "500"} << 0 << 0;
        QTest::newRow("layer III MPEG 2.5 8 kHz") << "mpegframes" << QStringList{"--version", "2.5", "--layer", "3", "--bitrate-index", "2", "--frequency-index", "2", "--frames", "200"} << 0 << 0;
        // Several bitrate indices in one file make the frames differ in size, so the first frame's
        // bitrate alone does not give the length.
        QTest::newRow("VBRI varying") << "mpegframes" << QStringList{"--layer", "3", "--bitrate-index", "1,14,9,5", "--vbr", "vbri", "--frames", "600"} << 0 << 0;
        QTest::newRow("Xing varying") << "mpegframes" << QStringList{"--layer", "3", "--bitrate-index", "1,14,9", "--vbr", "xing", "--frames", "600"} << 0 << 0;
        QTest::newRow("Info MPEG 2 mono") << "mpegframes" << QStringList{"--version", "2", "--layer", "3", "--bitrate-index", "5,8", "--mode", "mono", "--vbr", "info", "--frames", "600"} << 0 << 0;
    }

    void matchesMpg123()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, args);
        QFETCH(int, inputRate);
        QFETCH(int, inputChannels);

        // The row's name becomes the file name, for example lame_CBR_Info.mpa, so rows do not
        // overwrite each other's output.
        const QString out = m_dir.filePath(QString(QTest::currentDataTag()).replace(' ', '_') + ".mpa");
        QString program = tool == "lame" ? QStringLiteral(LAME_PROGRAM) : QStringLiteral(TWOLAME_PROGRAM);
        QStringList arguments;
        if (tool == "mpegframes") {
            program = MPEGFRAMES;
            // The frame writer takes its output path first, while the encoders take input and
            // output last.
            arguments << out << args;
        } else {
            const QString input = wav(inputRate, inputChannels);
            // The quiet option has to stay at index 0, because for lame that entry is replaced by
            // its own spelling, --silent.
            arguments << "--quiet" << args << input << out;
            if (tool == "lame")
                arguments.replace(0, "--silent");
        }
        QProcess encoder;
        encoder.start(program, arguments);
        // This also fails when the program could not be started, not just after the 30 seconds
        // have passed.
        QVERIFY2(encoder.waitForFinished(30000), qPrintable(program + " did not finish"));
        QVERIFY2(encoder.exitStatus() == QProcess::NormalExit && encoder.exitCode() == 0,
                 qPrintable(program + ": " + encoder.readAllStandardError()));

        const Reference ref = mpg123Reference(out);
        QVERIFY2(ref.ok, "libmpg123 cannot read the fixture");

        Mp3Info info;
        info.setFilename(out);
        QCOMPARE(info.Version(), ref.version == 25 ? QString("2.5") : QString::number(ref.version));
        QCOMPARE(info.Layer(), QString::number(ref.layer));
        QCOMPARE(long(info.Frequency()), ref.rate);
        // The order follows mpg123's enum: 0 stereo, 1 joint stereo, 2 dual channel, 3 mono.
        static const char *const modes[] = {"Stereo", "Joint Stereo", "Dual Channel", "Mono"};
        QCOMPARE(info.Mode(), QString(modes[ref.mode]));
        // mpg123 gives the bitrate of a single frame, which is comparable with the file's bitrate
        // only when it is constant.
        if (ref.constantBitrate)
            QCOMPARE(int(info.BitRate()), ref.bitrate);

        // One second of difference is allowed here. The frame tolerance below grows with the file
        // through integer division: 268 frames allow 2 + 0, and 600 frames allow 2 + 1.
        const double difference = std::abs(info.Seconds() - ref.seconds);
        QVERIFY2(difference <= 1.0, qPrintable(QString("Mp3Info %1 s, mpg123 %2 s").arg(info.Seconds()).arg(ref.seconds)));
        // Frame counts agree to a frame or two (a VBR header frame, rounding).
        QVERIFY2(std::abs(info.Frames() - ref.frames) <= 2 + ref.frames / 500,
                 qPrintable(QString("Mp3Info %1 frames, mpg123 %2").arg(info.Frames()).arg(ref.frames)));
    }
};

// A core application without a GUI is enough, since the test only runs processes and reads files.
QTEST_GUILESS_MAIN(tst_Mp3InfoLengths)
#include "tst_Mp3InfoLengths.moc"
