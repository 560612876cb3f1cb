// The audio engine on ALSA, with a configuration of our own (ALSA_CONFIG_PATH)
// whose devices discard the sound or fail to open, so no card is needed or used.
#include "AudioFixtures.h"
#include "platform/audio/DMC.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Runs the DMC engine against a private ALSA configuration and checks its device list, its
// reported capabilities and a whole playback. The setup slot runs once before the tests, points
// ALSA at that configuration and writes a half-second tone into a temporary directory that is
// removed with the object. Each test row then builds its own DMC, so a device chosen in one row
// can't carry over to the next.
class TestDmcAlsa : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void devicesComeFromAlsa();
    void capabilitiesOfTheSelectedDevice_data();
    void capabilitiesOfTheSelectedDevice();
    void playsThroughTheChosenDevice_data();
    void playsThroughTheChosenDevice();

private:
    QTemporaryDir m_dir;
    QString m_song;
};

void TestDmcAlsa::initTestCase()
{
    // Has to be set before the first DMC exists, because ALSA finds its configuration through this
    // variable.
    qputenv("ALSA_CONFIG_PATH", TAV_TEST_DATA "/audio/alsa-test.conf");
    qunsetenv("TAV_AUDIO_OUTPUT");
    QVERIFY(m_dir.isValid());
    m_song = m_dir.filePath("song.mp3");
    QVERIFY(fixtures::makeToneMp3(m_song, 0.5));
}

void TestDmcAlsa::devicesComeFromAlsa()
{
    DMC dmc;
    QCOMPARE(dmc.DeviceCount(), int16_t(2));
    QCOMPARE(dmc.DeviceName(0), QString("Silent test output (silent)"));
    QCOMPARE(dmc.DeviceName(1), QString("Missing card (broken)"));
    // Valid indexes are 0 and 1, so 2 is the first one past the end; it and -1 give an empty name.
    QCOMPARE(dmc.DeviceName(2), QString());
    QCOMPARE(dmc.DeviceName(-1), QString());
}

void TestDmcAlsa::capabilitiesOfTheSelectedDevice_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<bool>("opens");
    QTest::newRow("default") << -1 << true;
    QTest::newRow("listed") << 0 << true;
    QTest::newRow("cannot open") << 1 << false;
}

void TestDmcAlsa::capabilitiesOfTheSelectedDevice()
{
    QFETCH(int, device);
    QFETCH(bool, opens);
    DMC dmc;
    dmc.setOutputDevice(device);
    QCOMPARE(dmc.OutputDevice(), device);
    // The discarding device takes every format; the broken one tells nothing.
    QCOMPARE(dmc.Hardware8Bit(), opens);
    QCOMPARE(dmc.Hardware16Bit(), opens);
    QCOMPARE(dmc.HardwareMono(), opens);
    QCOMPARE(dmc.HardwareStereo(), opens);
    QCOMPARE(dmc.SampleRatesSupport(), opens);
    // Both bounds are needed: a rate of 0 from the broken device makes the left side false, which
    // matches opens == false.
    QCOMPARE(dmc.LowerSampleRate() > 0 && dmc.LowerSampleRate() <= 22050, opens);
    QCOMPARE(dmc.UpperSampleRate() >= 44100, opens);
    // A plug-in, not the card itself; what Linux does not have is false and 0.
    QVERIFY(!dmc.HardwareSupport());
    QVERIFY(!dmc.Certified());
    QCOMPARE(dmc.FreeSampleSlots(), 0);
    QCOMPARE(dmc.TotalHardwareMemory(), 0);
    QCOMPARE(dmc.FreeHardwareMemory(), 0);
}

void TestDmcAlsa::playsThroughTheChosenDevice_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("output");
    QTest::newRow("default device") << -1 << "default";
    QTest::newRow("listed device") << 0 << "silent";
    QTest::newRow("device that cannot open: null output") << 1 << "null";
    // Index 9 falls back to the default, whereas index 1 is in the list but fails to open and ends
    // on the null output.
    QTest::newRow("number beyond the list: default device") << 9 << "default";
}

void TestDmcAlsa::playsThroughTheChosenDevice()
{
    QFETCH(int, device);
    QFETCH(QString, output);
    DMC dmc;
    QSignalSpy status(&dmc, &DMC::StatusEvent);
    dmc.setOutputDevice(device);
    dmc.setBufferLength(0.3f);
    dmc.Init(0, 44100, false, false);
    QCOMPARE(dmc.OutputName(), output);
    dmc.OpenFile(m_song);
    const int64_t length = dmc.Length();
    QVERIFY(length > 0);
    dmc.Play();
    // Waits in the event loop until the song's end is signalled, for at most five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 1, 5000);
    QCOMPARE(dmc.Position(), length);
    QVERIFY(!dmc.IsPlaying());
    // Again from the start, stopped on the way or not.
    dmc.Play();
    dmc.Stop();
    QCOMPARE(dmc.Position(), int64_t(0));
    dmc.Shutdown();
    // Still 1: neither the stopped second run nor Shutdown may signal another end.
    QCOMPARE(status.count(), 1);
}

QTEST_GUILESS_MAIN(TestDmcAlsa)
#include "test_dmc_alsa.moc"
