// The audio engine on an ALSA device that plays in real time: ALSA's pulse plug-in into the null
// sink of a sound server of the test's own, recorded from the sink's monitor.
#include "AudioFixtures.h"
#include "PulseNullServer.h"
#include "TestSkips.h"
#include "ThreadSwitches.h"
#include "platform/audio/DMC.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

class TestDmcPacedAlsa : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void playsWithoutGapsWakingSeldom();
    void controlsAreHeardPromptly();

private:
    // Plays the song through the device until it is heard.
    void startPlaying(DMC &dmc);

    testsupport::PulseNullServer m_server;
    QTemporaryDir m_dir;
    QString m_song; // 8 s, 440 Hz in both channels
};

void TestDmcPacedAlsa::initTestCase()
{
    QVERIFY2(m_server.Start(), qPrintable("no paced ALSA device: " + m_server.WhyNot()));
    qputenv("ALSA_CONFIG_PATH", m_server.AlsaConfig().toLocal8Bit());
    qunsetenv("TAV_AUDIO_OUTPUT");
    QVERIFY(m_dir.isValid());
    m_song = m_dir.filePath("song.mp3");
    QVERIFY(fixtures::makeToneMp3(m_song, 8));
}

void TestDmcPacedAlsa::startPlaying(DMC &dmc)
{
    dmc.Init(0, 44100, false, false);
    QCOMPARE(dmc.OutputName(), QString("default"));
    dmc.OpenFile(m_song);
    dmc.Play();
    QTRY_VERIFY_WITH_TIMEOUT(dmc.LevelA() > 20 && dmc.LevelB() > 20, 3000);
}

void TestDmcPacedAlsa::playsWithoutGapsWakingSeldom()
{
    // Topped up when half of it has played, the device never runs dry, and the output thread
    // wakes about once for each half of the device's length (60 ms), not for each quarter.
    DMC dmc;
    startPlaying(dmc);
    QTest::qWait(300);
    m_server.StartRecording();
    // The thread's own sleeps (a busy machine adds the scheduler's switches, and the thread may
    // meet the sound server's lock): the quietest half second of the six tells the engine's pace.
    double wakeUps = 1e9;
    for (int window = 0; window < 6; ++window) {
        const auto before = ThreadSwitches("self", SwitchKinds::VoluntaryOnly);
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(500);
        const auto after = ThreadSwitches("self", SwitchKinds::VoluntaryOnly);
        QVERIFY(before.count("tav-output") && after.count("tav-output"));
        wakeUps = std::min(wakeUps, (after.at("tav-output") - before.at("tav-output")) * 1000.0 / clock.elapsed());
    }
    const QByteArray played = m_server.Recorded();
    dmc.Shutdown();

    const double seconds = played.size() / 4.0 / testsupport::PulseNullServer::Rate;
    QVERIFY2(seconds > 2.5, qPrintable(QString("%1 s played").arg(seconds)));
    QCOMPARE(testsupport::CountGaps(played), 0);
    QVERIFY2(wakeUps < 50, qPrintable(QString("%1 wake-ups a second").arg(wakeUps)));
}

void TestDmcPacedAlsa::controlsAreHeardPromptly()
{
    // What the device holds is heard before a change of volume; the transport throws it away.
    DMC dmc;
    startPlaying(dmc);
    const auto silent = [&] { return dmc.LevelA() == 0 && dmc.LevelB() == 0; };
    const auto loud = [&] { return dmc.LevelA() > 20 && dmc.LevelB() > 20; };
    int64_t held = -1;
    struct Step {
        const char *name;
        std::function<void()> change;
        std::function<bool()> heard;
        int withinMs;
    };
    const std::vector<Step> steps = {
        {"volume 0", [&] { dmc.setVolume(0); }, silent, 150},
        {"volume 100", [&] { dmc.setVolume(100); }, loud, 150},
        {"pause", [&] { dmc.Pause(); held = dmc.Position(); },
         [&] { return silent() && dmc.Position() == held; }, 30},
        {"resume", [&] { dmc.Resume(); }, [&] { return loud() && dmc.Position() > held; }, 150},
        {"seek", [&] { dmc.setPosition(5 * 44100); },
         [&] { return loud() && dmc.Position() > 5 * 44100 && dmc.Position() < 6 * 44100; }, 30},
        {"stop", [&] { dmc.Stop(); }, [&] { return silent() && dmc.Position() == 0; }, 30},
        {"play", [&] { dmc.Play(); }, [&] { return loud() && dmc.Position() > 0; }, 150},
    };
    for (const Step &step : steps) {
        QTest::qWait(300);
        QElapsedTimer clock;
        clock.start();
        step.change();
        while (!step.heard() && clock.elapsed() < 2000)
            QTest::qWait(1);
        QVERIFY2(clock.elapsed() <= step.withinMs,
                 qPrintable(QString("%1: heard after %2 ms").arg(step.name).arg(clock.elapsed())));
    }
    dmc.Shutdown();
}

TAV_TEST_GUILESS_MAIN(TestDmcPacedAlsa)
#include "test_dmc_paced_alsa.moc"
