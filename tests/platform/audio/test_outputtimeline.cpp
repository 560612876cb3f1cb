// The record of what went to the output: the peak read in place gives what the copy of the same
// frames gives.

#include "platform/audio/OutputTimeline.h"

#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

class TestOutputTimeline : public QObject {
    Q_OBJECT
private slots:
    void peakIsThatOfTheRecentFrames_data();
    void peakIsThatOfTheRecentFrames();
};

void TestOutputTimeline::peakIsThatOfTheRecentFrames_data()
{
    QTest::addColumn<int>("appended"); // frames rendered into a ring of 1000
    QTest::addColumn<int>("upTo");
    QTest::addColumn<int>("frames");
    QTest::newRow("inside the ring") << 800 << 700 << 500;
    QTest::newRow("across the ring's wrap") << 2300 << 2100 << 500;
    QTest::newRow("up to the end") << 2300 << 2300 << 500;
    QTest::newRow("beyond the end") << 2300 << 2600 << 500;
    QTest::newRow("before the first frame") << 800 << 300 << 500;
    QTest::newRow("older than the ring keeps") << 2300 << 1400 << 500;
    QTest::newRow("the whole ring") << 2300 << 2300 << 1000;
    QTest::newRow("nothing rendered") << 0 << 100 << 500;
    QTest::newRow("no frames") << 800 << 700 << 0;
}

void TestOutputTimeline::peakIsThatOfTheRecentFrames()
{
    QFETCH(int, appended);
    QFETCH(int, upTo);
    QFETCH(int, frames);
    OutputTimeline timeline;
    timeline.reset(1000);
    // Channels that differ, with the extremes of 16 bits and a frame whose channels cancel out.
    std::vector<int16_t> stereo;
    uint32_t noise = 99;
    for (int f = 0; f < appended; ++f) {
        noise = noise * 1103515245u + 12345u;
        int16_t left = f == 1950 ? int16_t(-32768) : int16_t(int(noise >> 16) % 20000 - 10000);
        int16_t right = f == 2050 ? int16_t(32767) : f == 650 ? int16_t(-left) : int16_t((f * 37) % 30001 - 15000);
        if (f == 2080 || f == 500) { // the loudest mean, of an odd negative sum (halved toward zero)
            left = -32768;
            right = -32767;
        }
        stereo.push_back(left);
        stereo.push_back(right);
    }
    // Appended in blocks of 128 frames, as the output renders them.
    for (int f = 0; f < appended; f += 128) {
        const int n = std::min(128, appended - f);
        timeline.append(&stereo[size_t(f) * 2], size_t(n), f, f + n);
    }

    std::vector<int16_t> copy(size_t(frames) * 2 + 2);
    timeline.recent(upTo, size_t(frames), copy.data());
    int32_t left = 0, right = 0, mixed = 0;
    for (int i = 0; i < frames; ++i) {
        left = std::max(left, std::abs(int32_t(copy[size_t(i) * 2])));
        right = std::max(right, std::abs(int32_t(copy[size_t(i) * 2 + 1])));
        mixed = std::max(mixed, std::abs((copy[size_t(i) * 2] + copy[size_t(i) * 2 + 1]) / 2));
    }
    QCOMPARE(timeline.peak(upTo, size_t(frames), 0), left);
    QCOMPARE(timeline.peak(upTo, size_t(frames), 1), right);
    QCOMPARE(timeline.peak(upTo, size_t(frames), OutputTimeline::MixedChannels), mixed);
    if (frames > 0 && appended > 0 && upTo > appended - 1000 && upTo - frames < appended)
        QVERIFY(left > 0 && right > 0); // frames of the song were read
}

QTEST_GUILESS_MAIN(TestOutputTimeline)
#include "test_outputtimeline.moc"
