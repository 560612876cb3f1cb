// The audio engine through its manual null output: what it plays is compared
// with what mpg123 decodes from the same file.
#include "AudioFixtures.h"
#include "ManualEngine.h"
#include "platform/audio/DMC.h"
#include "platform/audio/AudioOutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <mutex>
#include <cmath>
#include <functional>
#include <memory>
#include <random>

using fixtures::samples;

namespace {

struct Fixture {
    QString path;
    long rate;
    int channels;
};

// An engine in manual mode, set up for `rate` Hz.
std::unique_ptr<DMC> engine(int rate, bool mono = false, bool eightBit = false)
{
    auto dmc = std::make_unique<DMC>();
    testsupport::UseManualOutput(*dmc);
    dmc->Init(0, rate, mono, eightBit);
    return dmc;
}

// Pumps in blocks of `block` frames until the engine gives no more, at most `limit` frames.
QByteArray pumpAll(DMC &dmc, int block = 1000, int limit = 10'000'000)
{
    QByteArray all;
    int total = 0;
    for (;;) {
        const QByteArray part = testsupport::PumpOutput(dmc, block);
        if (part.isEmpty() || total > limit)
            break;
        all += part;
        total += block;
    }
    return all;
}

// An output whose one device takes frames back as the null output does, and keeps what was
// written and not taken back: what the listener got. It is heard at the pace the test sets.
class RecordingOutput : public AudioOutput {
public:
    struct Sink : AudioSink {
        MixFormat fmt;
        size_t buffer;
        std::mutex mutex;
        std::vector<int16_t> record; // stereo 16-bit frames
        std::atomic<int64_t> heard{0}, written{0};
        Sink(const MixFormat &f, size_t frames) : fmt(f), buffer(frames) {}
        MixFormat format() const override { return fmt; }
        QString name() const override { return QStringLiteral("record"); }
        size_t bufferFrames() const override { return buffer; }
        long writable() override { return static_cast<long>(buffer) - pending(); }
        long write(const uint8_t *data, size_t frames) override
        {
            const long n = std::min<long>(static_cast<long>(frames), writable());
            if (n <= 0)
                return 0;
            std::lock_guard lock(mutex);
            const auto *samples = reinterpret_cast<const int16_t *>(data);
            record.insert(record.end(), samples, samples + n * 2);
            written += n;
            return n;
        }
        long pending() override { return static_cast<long>(written - std::min<int64_t>(heard, written)); }
        void discard() override { takeBack(pending()); }
        void finish() override {}
        bool drained() override { return pending() == 0; }
        bool rewinds() const override { return true; }
        long rewind(size_t frames) override { return takeBack(std::min<long>(static_cast<long>(frames), pending())); }
        long takeBack(long n)
        {
            std::lock_guard lock(mutex);
            record.resize(record.size() - static_cast<size_t>(n) * 2);
            written -= n;
            return n;
        }
    };

    std::vector<alsa::OutputDeviceInfo> devices() override { return {}; }
    DeviceCapabilities capabilities(const std::string &) override { return DeviceCapabilities::nullOutput(); }
    std::unique_ptr<AudioSink> open(const std::string &, const MixFormat &wanted, double) override
    {
        auto made = std::make_unique<Sink>(wanted, static_cast<size_t>(wanted.rate / 2));
        sink = made.get();
        return made;
    }
    Sink *sink = nullptr;
};

int maxDifference(const std::vector<int16_t> &a, const std::vector<int16_t> &b, size_t count,
                  size_t offsetA = 0, size_t offsetB = 0)
{
    int worst = 0;
    for (size_t i = 0; i < count; ++i)
        worst = std::max(worst, std::abs(a[offsetA + i] - b[offsetB + i]));
    return worst;
}

} // namespace

class TestDmc : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void decodesLikeMpg123_data();
    void decodesLikeMpg123();
    void mixesIntoOtherFormats_data();
    void mixesIntoOtherFormats();
    void frequencyPlaysLikeATape();
    void volumeAndPanScaleTheChannels_data();
    void volumeAndPanScaleTheChannels();
    void changesReachTheNextPumpedFrames_data();
    void changesReachTheNextPumpedFrames();
    void seekIsClampedAndExact();
    void pauseResumeAndStop();
    void endOfSong();
    void loopStartsOver();
    void undecodableFileEndsAtOnce_data();
    void undecodableFileEndsAtOnce();
    void harmlessWithoutInit();
    void waveDataAndLevels();
    void waveDataAndLevelsOfAnEarlierTick();
    void genreNames();
    void pacedNullOutputTakesRealTime();
    void changesAreHeardPromptly();
    void changeRendersTheUnheardAgain();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QString m_tone;     // 2 s, 440 Hz in both channels, 44100 Hz stereo layer III
    QString m_twoTones; // 1 s, 440 Hz left and 660 Hz right
    QString m_monoTone; // 1 s, 440 Hz, 44100 Hz mono layer III
    QString m_tone48;   // 1 s, 440 Hz, 48000 Hz stereo layer II
    QString m_longTone; // 5 s, 440 Hz, 44100 Hz stereo layer III
};

void TestDmc::initTestCase()
{
    QVERIFY(m_dir.isValid());
    using fixtures::makeWav;
    using fixtures::run;
    QVERIFY(makeWav(file("tone.wav"), 44100, 2, 2, {"sine", "440", "gain", "-3"}));
    QVERIFY(makeWav(file("two.wav"), 44100, 2, 1,
                    {"sine", "440", "sine", "660", "gain", "-3"}));
    QVERIFY(makeWav(file("mono.wav"), 44100, 1, 1, {"sine", "440", "gain", "-3"}));
    QVERIFY(makeWav(file("tone48.wav"), 48000, 2, 1, {"sine", "440", "gain", "-3"}));
    QVERIFY(makeWav(file("mono24.wav"), 24000, 1, 1, {"sine", "330", "gain", "-3"}));
    QVERIFY(makeWav(file("long.wav"), 44100, 2, 5, {"sine", "440", "gain", "-3"}));
    m_tone = file("tone.mp3");
    m_twoTones = file("two.mp3");
    m_monoTone = file("mono.mp3");
    m_tone48 = file("tone48.mp2");
    m_longTone = file("long.mp3");
    QVERIFY(run(LAME_PROGRAM, {"--quiet", "-b", "128", file("long.wav"), m_longTone}));
    QVERIFY(run(LAME_PROGRAM, {"--quiet", "-b", "128", file("tone.wav"), m_tone}));
    QVERIFY(run(LAME_PROGRAM, {"--quiet", "-b", "128", file("two.wav"), m_twoTones}));
    QVERIFY(run(LAME_PROGRAM, {"--quiet", "-b", "64", "-m", "m", file("mono.wav"), m_monoTone}));
    QVERIFY(run(TWOLAME_PROGRAM, {"--quiet", "-b", "192", file("tone48.wav"), m_tone48}));
    // Other versions and layers.
    QVERIFY(run(LAME_PROGRAM, {"--quiet", "--resample", "22.05", "-m", "m", "-b", "32",
                         file("two.wav"), file("mpeg2-l3-22050-mono.mp3")}));
    QVERIFY(run(LAME_PROGRAM, {"--quiet", "--resample", "8", "-b", "16", file("two.wav"),
                         file("mpeg25-l3-8000-stereo.mp3")}));
    QVERIFY(run(LAME_PROGRAM, {"--quiet", "--resample", "11.025", "-m", "m", "-b", "16",
                         file("mono.wav"), file("mpeg25-l3-11025-mono.mp3")}));
    QVERIFY(run(TWOLAME_PROGRAM, {"--quiet", "-b", "64", "-m", "m", file("mono24.wav"),
                            file("mpeg2-l2-24000-mono.mp2")}));
    QVERIFY(fixtures::writeLayerOne(file("mpeg1-l1-32000-mono.mp1"), 100));
    QVERIFY(run(LAME_PROGRAM, {"--quiet", "-b", "128", "--add-id3v2", "--tt", "A title", "--ta",
                         "An artist", "--tg", "Rock", file("two.wav"), file("tagged.mp3")}));
}

// ---------------------------------------------------------------- decoding

void TestDmc::decodesLikeMpg123_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::newRow("MPEG-1 layer III 44100 stereo") << "two.mp3" << 44100 << 2;
    QTest::newRow("MPEG-1 layer III 44100 mono") << "mono.mp3" << 44100 << 1;
    QTest::newRow("MPEG-1 layer II 48000 stereo") << "tone48.mp2" << 48000 << 2;
    QTest::newRow("MPEG-1 layer I 32000 mono") << "mpeg1-l1-32000-mono.mp1" << 32000 << 1;
    QTest::newRow("MPEG-2 layer III 22050 mono") << "mpeg2-l3-22050-mono.mp3" << 22050 << 1;
    QTest::newRow("MPEG-2 layer II 24000 mono") << "mpeg2-l2-24000-mono.mp2" << 24000 << 1;
    QTest::newRow("MPEG-2.5 layer III 8000 stereo") << "mpeg25-l3-8000-stereo.mp3" << 8000 << 2;
    QTest::newRow("MPEG-2.5 layer III 11025 mono") << "mpeg25-l3-11025-mono.mp3" << 11025 << 1;
    QTest::newRow("layer III behind an ID3v2 tag") << "tagged.mp3" << 44100 << 2;
}

void TestDmc::decodesLikeMpg123()
{
    QFETCH(QString, name);
    QFETCH(int, rate);
    QFETCH(int, channels);
    const QByteArray reference = fixtures::referenceDecode(file(name));
    QVERIFY(!reference.isEmpty());
    const int64_t referenceFrames = reference.size() / (2 * channels);

    // Mixing at the file's own rate and channels plays the decoded samples unchanged.
    auto dmc = engine(rate, channels == 1);
    QSignalSpy status(dmc.get(), &DMC::StatusEvent);
    dmc->OpenFile(file(name));
    QCOMPARE(dmc->Length(), referenceFrames);
    QCOMPARE(dmc->Position(), int64_t(0));
    QCOMPARE(dmc->Frequency(), rate);
    QCOMPARE(dmc->IsMono(), channels == 1);
    QCOMPARE(dmc->LengthSeconds(), int(referenceFrames / rate));
    QVERIFY(!dmc->IsPlaying());

    dmc->Play(false);
    QVERIFY(dmc->IsPlaying());
    const QByteArray played = pumpAll(*dmc, 777);
    QCOMPARE(played.size(), reference.size());
    QVERIFY(played == reference);

    // At the end: position equals length, and one status event is on its way.
    QCOMPARE(dmc->Position(), dmc->Length());
    QCOMPARE(dmc->ElapsedSeconds(), dmc->LengthSeconds());
    QVERIFY(!dmc->IsPlaying());
    QCOMPARE(status.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toInt(), DMC::EndOfSong);
}

void TestDmc::mixesIntoOtherFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("mono");
    QTest::addColumn<bool>("eightBit");
    QTest::newRow("48000 into 44100 stereo 16-bit") << m_tone48 << 44100 << false << false;
    QTest::newRow("48000 into 22050 mono 8-bit") << m_tone48 << 22050 << true << true;
    QTest::newRow("44100 into 22050 stereo 16-bit") << m_tone << 22050 << false << false;
    QTest::newRow("44100 mono into 44100 stereo 8-bit") << m_monoTone << 44100 << false << true;
    QTest::newRow("44100 stereo into 44100 mono 16-bit") << m_tone << 44100 << true << false;
}

void TestDmc::mixesIntoOtherFormats()
{
    QFETCH(QString, name);
    QFETCH(int, rate);
    QFETCH(bool, mono);
    QFETCH(bool, eightBit);
    auto dmc = engine(rate, mono, eightBit);
    dmc->OpenFile(name);
    const int64_t length = dmc->Length();
    const int fileRate = dmc->Frequency();
    dmc->Play();
    const QByteArray played = pumpAll(*dmc);
    QCOMPARE(dmc->Position(), length);

    const int channels = mono ? 1 : 2;
    const int bytes = eightBit ? 1 : 2;
    QCOMPARE(played.size() % (channels * bytes), 0);
    const double frames = played.size() / (channels * bytes);
    const double expected = static_cast<double>(length) * rate / fileRate;
    QVERIFY2(std::abs(frames - expected) < expected * 0.002,
             qPrintable(QString("%1 frames, expected %2").arg(frames).arg(expected)));

    std::vector<int16_t> pcm;
    if (eightBit) {
        for (char c : played)
            pcm.push_back(static_cast<int16_t>((static_cast<uint8_t>(c) - 128) * 256));
    } else {
        pcm = samples(played);
    }
    // The tone keeps its pitch in every channel.
    for (int c = 0; c < channels; ++c) {
        const double hz = fixtures::toneFrequency(pcm, channels, c, rate);
        QVERIFY2(std::abs(hz - 440.0) < 2.0, qPrintable(QString("channel %1: %2 Hz").arg(c).arg(hz)));
    }
}

void TestDmc::frequencyPlaysLikeATape()
{
    auto dmc = engine(44100);
    dmc->setBufferLength(2.0f); // the whole song decoded ahead
    dmc->OpenFile(m_tone);
    QCOMPARE(dmc->Frequency(), 44100);
    dmc->Play();
    testsupport::PumpOutput(*dmc, 4410);
    dmc->setFrequency(66150);
    QCOMPARE(dmc->Frequency(), 66150);
    const std::vector<int16_t> fast = samples(testsupport::PumpOutput(*dmc, 44100));
    QCOMPARE(fast.size(), size_t(2 * 44100));
    // Higher and faster: 660 Hz, and one and a half seconds of song in one second.
    const double hz = fixtures::toneFrequency(fast, 2, 0, 44100);
    QVERIFY2(std::abs(hz - 660.0) < 3.0, qPrintable(QString::number(hz)));
    QVERIFY2(std::abs(dmc->Position() - (4410 + 66150)) < 100,
             qPrintable(QString::number(dmc->Position())));
    // From the first frames pumped after the change on.
    const double first = fixtures::toneFrequency({fast.begin(), fast.begin() + 2 * 2205}, 2, 0, 44100);
    QVERIFY2(std::abs(first - 660.0) < 10.0, qPrintable(QString::number(first)));

    // Lower and slower, while playing.
    dmc->setFrequency(22050);
    const std::vector<int16_t> slow = samples(testsupport::PumpOutput(*dmc, 22050));
    const double low = fixtures::toneFrequency(slow, 2, 1, 44100);
    QVERIFY2(std::abs(low - 220.0) < 2.0, qPrintable(QString::number(low)));

    // The ends of the pitch dialog's range: the song moves at that pace.
    for (const int hz : {100, 100000}) {
        dmc->setPosition(10000);
        dmc->setFrequency(hz);
        QCOMPARE(dmc->Frequency(), hz);
        QCOMPARE(testsupport::PumpOutput(*dmc, 8820).size(), qsizetype(4 * 8820));
        const double expected = 10000 + 8820.0 * hz / 44100;
        QVERIFY2(std::abs(dmc->Position() - expected) < expected * 0.01 + 20,
                 qPrintable(QString("%1 Hz: at %2, expected %3").arg(hz).arg(dmc->Position()).arg(expected)));
    }
    dmc->setFrequency(22050);

    // Values the resampler cannot take leave it alone.
    dmc->setFrequency(0);
    dmc->setFrequency(-44100);
    QCOMPARE(dmc->Frequency(), 22050);

    // A new song plays at its own rate again.
    dmc->OpenFile(m_tone48);
    QCOMPARE(dmc->Frequency(), 48000);
}

void TestDmc::volumeAndPanScaleTheChannels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("pan");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::newRow("as decoded") << m_twoTones << 100 << 0 << 1.0 << 1.0;
    QTest::newRow("half volume") << m_twoTones << 50 << 0 << 0.5 << 0.5;
    QTest::newRow("silent") << m_twoTones << 0 << 0 << 0.0 << 0.0;
    QTest::newRow("full left") << m_twoTones << 100 << -100 << 1.0 << 0.0;
    QTest::newRow("full right") << m_twoTones << 100 << 100 << 0.0 << 1.0;
    QTest::newRow("half left, volume 80") << m_twoTones << 80 << -50 << 0.8 << 0.4;
    QTest::newRow("beyond the right end") << m_twoTones << 100 << 250 << 0.0 << 1.0;
    QTest::newRow("mono song, full left") << m_monoTone << 100 << -100 << 1.0 << 0.0;
}

void TestDmc::volumeAndPanScaleTheChannels()
{
    QFETCH(QString, name);
    QFETCH(int, volume);
    QFETCH(int, pan);
    QFETCH(double, left);
    QFETCH(double, right);
    const std::vector<int16_t> reference = samples(fixtures::referenceDecode(name));
    auto dmc = engine(44100);
    dmc->setVolume(volume);
    dmc->setPan(pan);
    QCOMPARE(dmc->Pan(), std::clamp(pan, -100, 100));
    dmc->OpenFile(name);
    const bool mono = dmc->IsMono();
    dmc->Play();
    const std::vector<int16_t> played = samples(pumpAll(*dmc));
    const size_t frames = played.size() / 2;
    QCOMPARE(frames, reference.size() / (mono ? 1 : 2));
    int worst = 0;
    for (size_t i = 0; i < frames; ++i) {
        const int l = mono ? reference[i] : reference[2 * i];
        const int r = mono ? reference[i] : reference[2 * i + 1];
        worst = std::max(worst, static_cast<int>(std::abs(played[2 * i] - std::lround(l * left))));
        worst = std::max(worst, static_cast<int>(std::abs(played[2 * i + 1] - std::lround(r * right))));
    }
    QVERIFY2(worst <= 1, qPrintable(QString("off by %1").arg(worst)));
}

void TestDmc::changesReachTheNextPumpedFrames_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("pan");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::newRow("volume down to silence") << 0 << 0 << false << 0.0 << 0.0;
    QTest::newRow("half volume") << 50 << 0 << false << 0.5 << 0.5;
    QTest::newRow("panned full left") << 100 << -100 << false << 1.0 << 0.0;
    QTest::newRow("panned half right, volume 80") << 80 << 50 << false << 0.4 << 0.8;
    QTest::newRow("volume changed while paused") << 30 << 0 << true << 0.3 << 0.3;
}

void TestDmc::changesReachTheNextPumpedFrames()
{
    // The whole song is decoded ahead; a change still reaches the frames that
    // go to the output after it, not those behind the decoded ones.
    QFETCH(int, volume);
    QFETCH(int, pan);
    QFETCH(bool, paused);
    QFETCH(double, left);
    QFETCH(double, right);
    const std::vector<int16_t> reference = samples(fixtures::referenceDecode(m_twoTones));
    auto dmc = engine(44100);
    dmc->setBufferLength(2.0f);
    dmc->OpenFile(m_twoTones);
    dmc->Play();
    const std::vector<int16_t> before = samples(testsupport::PumpOutput(*dmc, 4000));
    QCOMPARE(maxDifference(before, reference, before.size()), 0);

    int16_t wave[1000];
    if (paused) {
        dmc->Pause();
        dmc->setVolume(volume);
        dmc->setPan(pan);
        dmc->Resume();
    } else {
        dmc->setVolume(volume);
        dmc->setPan(pan);
        // Nothing heard since the change: the scope still shows the old level.
        dmc->GetWaveData(wave, 1000);
        QCOMPARE(maxDifference(std::vector<int16_t>(wave, wave + 1000), before, 1000, 0,
                               before.size() - 1000),
                 0);
    }
    const std::vector<int16_t> after = samples(testsupport::PumpOutput(*dmc, 4000));
    QCOMPARE(after.size(), size_t(8000));
    QCOMPARE(dmc->Position(), int64_t(8000));

    // Playing on, the new level glides in over 10 ms; at a standstill it is
    // there from the first frame.
    const size_t glide = paused ? 0 : 441;
    for (size_t i = 0; i < after.size(); ++i) {
        const int ref = reference[8000 + i];
        const int goal = static_cast<int>(std::lround(ref * (i % 2 == 0 ? left : right)));
        if (i / 2 >= glide) {
            QVERIFY2(std::abs(after[i] - goal) <= 1,
                     qPrintable(QString("frame %1: %2, expected %3").arg(i / 2).arg(after[i]).arg(goal)));
        } else {
            QVERIFY2(after[i] >= std::min(ref, goal) - 1 && after[i] <= std::max(ref, goal) + 1,
                     qPrintable(QString("frame %1 of the glide: %2, not between %3 and %4")
                                    .arg(i / 2).arg(after[i]).arg(ref).arg(goal)));
        }
    }

    // The scope and the levels show the frames now heard.
    dmc->GetWaveData(wave, 1000);
    QCOMPARE(maxDifference(std::vector<int16_t>(wave, wave + 1000), after, 1000, 0, 7000), 0);
    int peakLeft = 0, peakRight = 0;
    for (size_t i = 7000; i < 8000; i += 2) {
        peakLeft = std::max(peakLeft, std::abs(after[i]));
        peakRight = std::max(peakRight, std::abs(after[i + 1]));
    }
    QCOMPARE(dmc->LevelA(), peakLeft >> 8);
    QCOMPARE(dmc->LevelB(), peakRight >> 8);
}

// ---------------------------------------------------------------- position

void TestDmc::seekIsClampedAndExact()
{
    const std::vector<int16_t> reference = samples(fixtures::referenceDecode(m_tone));
    auto dmc = engine(44100);
    QSignalSpy status(dmc.get(), &DMC::StatusEvent);
    dmc->OpenFile(m_tone);
    const int64_t length = dmc->Length();
    dmc->Play();
    testsupport::PumpOutput(*dmc, 5000);

    dmc->setPosition(-5);
    QCOMPARE(dmc->Position(), int64_t(0));
    const std::vector<int16_t> fromStart = samples(testsupport::PumpOutput(*dmc, 2000));
    QCOMPARE(maxDifference(fromStart, reference, fromStart.size()), 0);

    // Into the middle: the song goes on from that frame.
    dmc->setPosition(50000);
    QCOMPARE(dmc->Position(), int64_t(50000));
    const std::vector<int16_t> fromMiddle = samples(testsupport::PumpOutput(*dmc, 4000));
    QCOMPARE(fromMiddle.size(), size_t(8000));
    QVERIFY(maxDifference(fromMiddle, reference, fromMiddle.size(), 0, 2 * 50000) <= 1);
    QCOMPARE(dmc->Position(), int64_t(54000));

    // Past the end: clamped to the length, and the song is over.
    dmc->setPosition(length + 1000);
    QCOMPARE(dmc->Position(), length);
    QVERIFY(testsupport::PumpOutput(*dmc, 1000).isEmpty());
    QCOMPARE(dmc->Position(), length);
    QVERIFY(!dmc->IsPlaying());
    QCOMPARE(status.count(), 0);
    QTRY_COMPARE(status.count(), 1);
}

void TestDmc::pauseResumeAndStop()
{
    const QByteArray reference = fixtures::referenceDecode(m_twoTones);
    auto dmc = engine(44100);
    dmc->OpenFile(m_twoTones);
    dmc->Play();
    QByteArray played = testsupport::PumpOutput(*dmc, 10000);

    dmc->Pause();
    QVERIFY(dmc->IsPaused());
    QVERIFY(!dmc->IsPlaying());
    QCOMPARE(dmc->Position(), int64_t(10000));
    QVERIFY(testsupport::PumpOutput(*dmc, 1000).isEmpty());
    dmc->Pause(); // paused twice stays where it was
    QCOMPARE(dmc->Position(), int64_t(10000));

    // Resume goes on with the very next sample.
    dmc->Resume();
    QVERIFY(dmc->IsPlaying());
    QVERIFY(!dmc->IsPaused());
    played += testsupport::PumpOutput(*dmc, 10000);
    QVERIFY(played == reference.left(played.size()));

    // Stop goes back to the start and keeps the song.
    dmc->Stop();
    QVERIFY(!dmc->IsPlaying());
    QVERIFY(!dmc->IsPaused());
    QCOMPARE(dmc->Position(), int64_t(0));
    QCOMPARE(dmc->Length(), int64_t(reference.size() / 4));
    QVERIFY(testsupport::PumpOutput(*dmc, 1000).isEmpty());
    dmc->Resume(); // only a paused song resumes
    QVERIFY(!dmc->IsPlaying());
    dmc->Play();
    QVERIFY(testsupport::PumpOutput(*dmc, 3000) == reference.left(3000 * 4));

    // Stop while paused also goes back to the start.
    dmc->Pause();
    dmc->Stop();
    QVERIFY(!dmc->IsPaused());
    QCOMPARE(dmc->Position(), int64_t(0));
}

void TestDmc::endOfSong()
{
    auto dmc = engine(44100);
    QSignalSpy status(dmc.get(), &DMC::StatusEvent);
    QThread *deliveredOn = nullptr;
    connect(dmc.get(), &DMC::StatusEvent, this,
            [&deliveredOn] { deliveredOn = QThread::currentThread(); });
    dmc->OpenFile(m_monoTone);
    const int64_t length = dmc->Length();
    dmc->Play();
    QCOMPARE(testsupport::PumpOutput(*dmc, static_cast<int>(length) - 10).size(), qsizetype(4 * (length - 10)));
    QCOMPARE(dmc->Position(), length - 10);
    QVERIFY(dmc->IsPlaying());

    // The last frames: fewer than asked for, then the end.
    QCOMPARE(testsupport::PumpOutput(*dmc, 1000).size(), qsizetype(4 * 10));
    QCOMPARE(dmc->Position(), length);
    QVERIFY(!dmc->IsPlaying());
    QCOMPARE(status.count(), 0); // never from inside the engine call
    QCoreApplication::processEvents();
    QCOMPARE(status.count(), 1);
    QCOMPARE(deliveredOn, QThread::currentThread());

    // Nothing more comes, and no second event.
    QVERIFY(testsupport::PumpOutput(*dmc, 1000).isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(status.count(), 1);
    QCOMPARE(dmc->Position(), length);

    // Play after the end starts the song again.
    dmc->Play();
    QVERIFY(dmc->IsPlaying());
    QCOMPARE(dmc->Position(), int64_t(0));
    QVERIFY(!testsupport::PumpOutput(*dmc, 100).isEmpty());

    // A new song before the event is delivered: the event still comes, and
    // the new song is not at its end.
    dmc->setPosition(length);
    testsupport::PumpOutput(*dmc, 10);
    dmc->OpenFile(m_tone);
    QCoreApplication::processEvents();
    QCOMPARE(status.count(), 2);
    QVERIFY(dmc->Position() != dmc->Length());
}

void TestDmc::loopStartsOver()
{
    const QByteArray reference = fixtures::referenceDecode(m_monoTone);
    auto dmc = engine(44100, true);
    QSignalSpy status(dmc.get(), &DMC::StatusEvent);
    dmc->OpenFile(m_monoTone);
    const int length = static_cast<int>(dmc->Length());
    dmc->Play(true);
    const QByteArray played = testsupport::PumpOutput(*dmc, length + 3000);
    QCOMPARE(played.size(), qsizetype(2 * (length + 3000)));
    QVERIFY(played.left(reference.size()) == reference);
    QVERIFY(played.mid(reference.size()) == reference.left(2 * 3000));
    QCOMPARE(dmc->Position(), int64_t(3000));
    QVERIFY(dmc->IsPlaying());
    QCoreApplication::processEvents();
    QCOMPARE(status.count(), 0);
}

// ---------------------------------------------------------------- failures

void TestDmc::undecodableFileEndsAtOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("threads");
    std::mt19937 random(20240601);
    QByteArray noise(64 * 1024, '\0');
    for (char &c : noise)
        c = static_cast<char>(random() & 0xFF);
    // Noise that begins with a valid layer III header (128 kbit/s, 44100 Hz, stereo) and holds
    // more of them, as a damaged or renamed file may.
    QByteArray headed = noise;
    for (int at = 0; at + 4 <= headed.size(); at += 418)
        headed.replace(at, 4, QByteArray("\xFF\xFB\x90\x64", 4));
    // An ID3v2.3 tag with one title frame and padding, and nothing after it.
    QByteArray tagOnly = QByteArray("ID3\x03\x00\x00\x00\x00\x02\x00", 10) + QByteArray("TIT2\x00\x00\x00\x06\x00\x00", 10)
                         + QByteArray("\x00Title", 6);
    tagOnly += QByteArray(10 + 256 - tagOnly.size(), '\0');
    for (bool threads : {false, true}) {
        const char *how = threads ? "paced: " : "pumped: ";
        QTest::newRow(QByteArray(how) + "text") << "notes.mp3" << QByteArray("These are not the frames you are looking for.\n").repeated(200) << threads;
        QTest::newRow(QByteArray(how) + "random bytes") << "noise.mp3" << noise << threads;
        QTest::newRow(QByteArray(how) + "random bytes with headers") << "headed.mp3" << headed << threads;
        QTest::newRow(QByteArray(how) + "ID3v2 tag only") << "tag.mp3" << tagOnly << threads;
        QTest::newRow(QByteArray(how) + "empty file") << "empty.mp3" << QByteArray() << threads;
        QTest::newRow(QByteArray(how) + "missing file") << "missing.mp3" << QByteArray("-") << threads;
        QTest::newRow(QByteArray(how) + "folder") << "" << QByteArray() << threads;
    }
}

// A file that does not decode is a song of no length: it ends as soon as it plays, with one
// StatusEvent and Position equal to Length, so that a player moves on as at the end of a song;
// nothing of the song before it sounds or shows in the wave data.
void TestDmc::undecodableFileEndsAtOnce()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, threads);
    const QString path = name.isEmpty() ? m_dir.path() : file(name);
    if (content != "-" && !name.isEmpty()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    qputenv("TAV_AUDIO_OUTPUT", "null");
    auto dmc = std::make_unique<DMC>();
    if (!threads)
        testsupport::UseManualOutput(*dmc);
    dmc->Init(0, 44100, false, false);
    QSignalSpy status(dmc.get(), &DMC::StatusEvent);
    dmc->OpenFile(m_tone);
    dmc->Play();
    if (threads)
        QTRY_VERIFY(dmc->Position() > 4410);
    else
        testsupport::PumpOutput(*dmc, 1000);
    QVERIFY(dmc->LevelA() > 0);

    dmc->OpenFile(path);
    QCOMPARE(dmc->Length(), int64_t(0));
    QCOMPARE(dmc->Position(), int64_t(0));
    QCOMPARE(dmc->LengthSeconds(), 0);
    QVERIFY(!dmc->IsMono());
    QVERIFY(!dmc->IsPlaying());
    dmc->Play();
    QVERIFY(!dmc->IsPlaying());
    QVERIFY(!dmc->IsPaused());
    QTRY_COMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toInt(), DMC::EndOfSong);
    QCOMPARE(dmc->Position(), dmc->Length());
    QVERIFY(testsupport::PumpOutput(*dmc, 1000).isEmpty());
    int16_t wave[1000];
    std::fill(std::begin(wave), std::end(wave), int16_t(7));
    dmc->GetWaveData(wave, 1000);
    QVERIFY(std::all_of(std::begin(wave), std::end(wave), [](int16_t v) { return v == 0; }));
    QCOMPARE(dmc->LevelA(), 0);
    QCOMPARE(dmc->LevelB(), 0);
    // Once: nothing more comes, also not from a move or a stop.
    dmc->setPosition(100);
    dmc->Stop();
    QTest::qWait(100);
    QCOMPARE(status.count(), 1);
    QCOMPARE(dmc->Position(), dmc->Length());

    // The next good song plays as usual.
    dmc->OpenFile(m_tone);
    QVERIFY(dmc->Length() > 0);
    dmc->Play();
    if (threads)
        QTRY_VERIFY(dmc->Position() > 0);
    else
        QVERIFY(!testsupport::PumpOutput(*dmc, 100).isEmpty());
}

void TestDmc::harmlessWithoutInit()
{
    const auto checkIdle = [this](DMC &dmc) {
        dmc.OpenFile(m_tone);
        dmc.Play(false);
        dmc.Pause();
        dmc.Resume();
        dmc.setPosition(1000);
        dmc.setFrequency(30000);
        dmc.setVolume(50);
        dmc.setPan(-20);
        dmc.Stop();
        QVERIFY(!dmc.IsPlaying());
        QVERIFY(!dmc.IsPaused());
        QVERIFY(!dmc.IsMono());
        QCOMPARE(dmc.Length(), int64_t(-1));
        QCOMPARE(dmc.Position(), int64_t(-1));
        QCOMPARE(dmc.LengthSeconds(), 0);
        QCOMPARE(dmc.ElapsedSeconds(), 0);
        QCOMPARE(dmc.Frequency(), 0);
        QCOMPARE(dmc.LevelA(), 0);
        QCOMPARE(dmc.LevelB(), 0);
        int16_t wave[1001];
        std::fill(std::begin(wave), std::end(wave), int16_t(7));
        dmc.GetWaveData(wave, 1000);
        QVERIFY(std::all_of(wave, wave + 1000, [](int16_t v) { return v == 0; }));
        QCOMPARE(wave[1000], int16_t(7));
        QVERIFY(testsupport::PumpOutput(dmc, 1000).isEmpty());
    };

    DMC before;
    testsupport::UseManualOutput(before);
    checkIdle(before);
    QCOMPARE(before.Pan(), -20);
    before.Shutdown();
    QCOMPARE(before.OutputName(), QString());

    // After a shutdown, the same; a second shutdown is harmless too.
    auto after = engine(44100);
    after->OpenFile(m_tone);
    after->Play();
    testsupport::PumpOutput(*after, 100);
    after->Shutdown();
    checkIdle(*after);
    after->Shutdown();

    // Set-up values given before Init hold after it.
    DMC early;
    testsupport::UseManualOutput(early);
    early.setVolume(0);
    early.setBufferLength(0.5f);
    early.Init(0, 44100, false, false);
    QCOMPARE(early.BufferLength(), 0.5f);
    QCOMPARE(early.OutputName(), QString("null"));
    early.OpenFile(m_tone);
    early.Play();
    const std::vector<int16_t> silent = samples(testsupport::PumpOutput(early, 1000));
    QVERIFY(std::all_of(silent.begin(), silent.end(), [](int16_t v) { return v == 0; }));
}

// ---------------------------------------------------------------- display data

void TestDmc::waveDataAndLevels()
{
    auto dmc = engine(44100);
    dmc->OpenFile(m_twoTones);
    dmc->setPan(-100); // the right channel goes silent
    dmc->Play();
    const std::vector<int16_t> played = samples(testsupport::PumpOutput(*dmc, 3000));

    // A stereo song: the last 500 frames heard, left at even indices.
    int16_t wave[1001];
    wave[1000] = 42;
    dmc->GetWaveData(wave, 1000);
    QCOMPARE(wave[1000], int16_t(42));
    QCOMPARE(maxDifference(std::vector<int16_t>(wave, wave + 1000), played, 1000, 0,
                           played.size() - 1000),
             0);
    int peak = 0;
    for (size_t i = played.size() - 1000; i < played.size(); i += 2)
        peak = std::max(peak, std::abs(played[i]));
    QVERIFY(peak > 16000);
    QCOMPARE(dmc->LevelA(), peak >> 8);
    QCOMPARE(dmc->LevelB(), 0);

    // A mono song: 500 frames of one sample.
    dmc->setPan(0);
    dmc->setVolume(50);
    dmc->OpenFile(m_monoTone);
    dmc->Play();
    const std::vector<int16_t> mono = samples(testsupport::PumpOutput(*dmc, 2000)); // stereo output, L = R
    dmc->GetWaveData(wave, 500);
    for (int i = 0; i < 500; ++i)
        QCOMPARE(wave[i], mono[mono.size() - 1000 + 2 * i]);
    QVERIFY(dmc->LevelA() > 20);
    QCOMPARE(dmc->LevelA(), dmc->LevelB());

    // Paused: nothing is heard.
    dmc->Pause();
    dmc->GetWaveData(wave, 500);
    QVERIFY(std::all_of(wave, wave + 500, [](int16_t v) { return v == 0; }));
    QCOMPARE(dmc->LevelA(), 0);

    // At the start of a song, before 500 frames were heard, the rest is silence.
    dmc->OpenFile(m_twoTones);
    dmc->Play();
    const std::vector<int16_t> start = samples(testsupport::PumpOutput(*dmc, 100));
    dmc->GetWaveData(wave, 1000);
    QVERIFY(std::all_of(wave, wave + 800, [](int16_t v) { return v == 0; }));
    QCOMPARE(maxDifference(std::vector<int16_t>(wave + 800, wave + 1000), start, 200), 0);
}

// A display that slept over a tick draws its frame late from what was heard then.
void TestDmc::waveDataAndLevelsOfAnEarlierTick()
{
    auto dmc = engine(44100);
    dmc->OpenFile(m_twoTones);
    dmc->Play();
    // Loud, then silent (after a glide of 441 frames) for the last 2000 frames.
    std::vector<int16_t> played = samples(testsupport::PumpOutput(*dmc, 3000));
    dmc->setVolume(0);
    const std::vector<int16_t> quiet = samples(testsupport::PumpOutput(*dmc, 2000));
    played.insert(played.end(), quiet.begin(), quiet.end());
    QCOMPARE(dmc->LevelA(), 0);

    int16_t wave[1000];
    dmc->GetWaveData(wave, 1000, 50);
    // The 500 frames that end 2205 frames (50 ms at 44.1 kHz) before the last one heard.
    const size_t end = played.size() - 2 * 2205;
    QCOMPARE(maxDifference(std::vector<int16_t>(wave, wave + 1000), played, 1000, 0, end - 1000), 0);
    int peak = 0;
    for (size_t i = end - 1000; i < end; i += 2)
        peak = std::max(peak, std::abs(played[i]));
    QVERIFY(peak > 16000);
    QCOMPARE(dmc->LevelA(50), peak >> 8);
    QVERIFY(dmc->LevelB(50) > 0);
    // Further back than the song has sounded: silence.
    dmc->GetWaveData(wave, 1000, 1000);
    QVERIFY(std::all_of(std::begin(wave), std::end(wave), [](int16_t v) { return v == 0; }));
}

void TestDmc::genreNames()
{
    DMC dmc;
    QCOMPARE(dmc.GenreName(0), QString("Blues"));
    QCOMPARE(dmc.GenreName(17), QString("Rock"));
    QCOMPARE(dmc.GenreName(79), QString("Hard Rock"));
    QVERIFY(!dmc.GenreName(147).isEmpty());
    QCOMPARE(dmc.GenreName(148), QString());
    QCOMPARE(dmc.GenreName(255), QString());
}

// ---------------------------------------------------------------- real time

void TestDmc::pacedNullOutputTakesRealTime()
{
    // TAV_AUDIO_OUTPUT=null without the manual mode: the null output takes
    // frames at the real-time pace on the engine's thread.
    QCOMPARE(qEnvironmentVariable("TAV_AUDIO_OUTPUT"), QString("null"));
    DMC dmc;
    QSignalSpy status(&dmc, &DMC::StatusEvent);
    dmc.setBufferLength(0.3f);
    dmc.Init(0, 44100, false, false);
    QCOMPARE(dmc.OutputName(), QString("null"));
    QVERIFY(dmc.Hardware8Bit() && dmc.Hardware16Bit() && dmc.HardwareMono() && dmc.HardwareStereo());
    dmc.OpenFile(m_monoTone);
    const int64_t length = dmc.Length();
    QElapsedTimer clock;
    clock.start();
    dmc.Play();
    QTest::qWait(300);
    const int64_t early = dmc.Position();
    QVERIFY2(early > 0 && early < length, qPrintable(QString::number(early)));
    QVERIFY(dmc.IsPlaying());
    // The scope sees what is heard, and the song is loud.
    QTRY_VERIFY(dmc.LevelA() > 20);

    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 1, 5000);
    // A one-second song takes its second, less the start-up slack of the clock.
    QVERIFY2(clock.elapsed() >= 900, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(dmc.Position(), length);
    QVERIFY(!dmc.IsPlaying());

    // Pause holds the position while time passes.
    dmc.Play();
    QTest::qWait(200);
    dmc.Pause();
    const int64_t held = dmc.Position();
    QTest::qWait(200);
    QCOMPARE(dmc.Position(), held);
    dmc.Resume();
    QTRY_VERIFY(dmc.Position() > held);
    dmc.Stop();
    QCOMPARE(dmc.Position(), int64_t(0));
}

void TestDmc::changesAreHeardPromptly()
{
    // Two seconds decoded ahead, on the paced null output: volume, panning and
    // frequency are heard within the device's latency all the same, and the
    // position is what is heard, not what was decoded.
    DMC dmc;
    dmc.setBufferLength(2.0f);
    dmc.Init(0, 44100, false, false);
    dmc.OpenFile(m_longTone);
    dmc.Play();
    QTest::qWait(200);
    QVERIFY2(dmc.Position() < 22050, qPrintable(QString::number(dmc.Position())));
    QTRY_VERIFY(dmc.LevelA() > 20 && dmc.LevelB() > 20);

    const auto pitch = [&dmc] {
        int16_t wave[1000];
        dmc.GetWaveData(wave, 1000);
        return fixtures::toneFrequency(std::vector<int16_t>(wave, wave + 1000), 2, 0, 44100);
    };
    struct Step {
        const char *name;
        std::function<void()> change;
        std::function<bool()> heard;
    };
    const std::vector<Step> steps = {
        {"volume 0", [&] { dmc.setVolume(0); }, [&] { return dmc.LevelA() == 0 && dmc.LevelB() == 0; }},
        {"volume 100", [&] { dmc.setVolume(100); }, [&] { return dmc.LevelA() > 20; }},
        {"pan left", [&] { dmc.setPan(-100); }, [&] { return dmc.LevelB() == 0 && dmc.LevelA() > 20; }},
        {"pan centre", [&] { dmc.setPan(0); }, [&] { return dmc.LevelB() > 20; }},
        {"frequency doubled", [&] { dmc.setFrequency(88200); }, [&] { return pitch() > 800; }},
        {"frequency restored", [&] { dmc.setFrequency(44100); }, [&] { return pitch() < 480; }},
    };
    // About 80 ms: the device latency, the 10 ms glide and the scope's 500
    // frames; the limit leaves room for a busy machine. A change that waited
    // for the decoded audio would take two seconds.
    constexpr qint64 limit = 250;
    for (const Step &step : steps) {
        step.change();
        QElapsedTimer clock;
        clock.start();
        while (!step.heard() && clock.elapsed() < 3000)
            QThread::msleep(1);
        QVERIFY2(clock.elapsed() <= limit,
                 qPrintable(QString("%1: heard after %2 ms").arg(step.name).arg(clock.elapsed())));
        QVERIFY(dmc.IsPlaying());
    }
}

// On a device that takes frames back, a change of volume takes back what lies beyond the latency
// and renders it again: the listener gets every frame of the song once, in order, at the old
// volume up to a point within the latency of the change and at the new one after the glide.
void TestDmc::changeRendersTheUnheardAgain()
{
    // What the song is at each volume: pumped from the manual output.
    const auto reference = [this](int volume) {
        auto dmc = engine(44100);
        dmc->setVolume(volume);
        dmc->OpenFile(m_longTone);
        dmc->Play();
        return samples(pumpAll(*dmc));
    };
    const std::vector<int16_t> loud = reference(100), soft = reference(50);

    const auto output = std::make_shared<RecordingOutput>();
    DMC dmc;
    QSignalSpy status(&dmc, &DMC::StatusEvent);
    dmc.setOutput(output);
    dmc.Init(0, 44100, false, false);
    RecordingOutput::Sink &sink = *output->sink;
    dmc.OpenFile(m_longTone);
    dmc.Play();
    // Heard at the real-time pace; half a second in, with a tenth to half a second in the
    // device, the volume halves. The position is what is heard, before the change and after it.
    QElapsedTimer clock;
    clock.start();
    int64_t changedAt = -1;
    while (status.isEmpty() && clock.elapsed() < 20000) {
        const int64_t now = clock.elapsed() * 44100 / 1000;
        sink.heard = std::min<int64_t>(now, sink.written);
        if (changedAt < 0 && now >= 22050) {
            QVERIFY(sink.written - sink.heard >= 4410);
            changedAt = sink.heard;
            dmc.setVolume(50);
        }
        if (status.isEmpty() && sink.heard < sink.written)
            QCOMPARE(dmc.Position(), sink.heard.load());
        QTest::qWait(2);
    }
    QCOMPARE(status.count(), 1);
    std::lock_guard lock(sink.mutex);
    const std::vector<int16_t> &got = sink.record;
    QCOMPARE(got.size(), loud.size());
    // The last frame that is as loud as before lies within three quarters of the latency.
    size_t same = 0;
    while (same < got.size() && got[same] == loud[same])
        ++same;
    const int64_t switched = static_cast<int64_t>(same / 2);
    QVERIFY2(switched >= changedAt && switched <= changedAt + 2000,
             qPrintable(QString("%1 after %2").arg(switched).arg(changedAt)));
    const size_t glide = 2 * (441 + 2);
    QCOMPARE(maxDifference(got, soft, got.size() - same - glide, same + glide, same + glide), 0);
}

QTEST_GUILESS_MAIN(TestDmc)
#include "test_dmc.moc"
