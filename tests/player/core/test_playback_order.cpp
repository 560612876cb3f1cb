// The choice of the next and previous row: in order, at the ends with and without repeat, rows
// that are no longer in the list, and the shuffle's rows.

#include "core/PlayOrder.h"

#include <QTest>

#include <deque>

using PlayOrder::Action;
using PlayOrder::Step;

namespace {

// Draws that come from a list, then repeat its last one.
std::function<double()> Draws(std::deque<double> values)
{
    // The lambda owns its list, and `mutable` lets it consume it, so a copy of the function goes
    // on from its own position. The list must not be empty, since front() is read on every call.
    return [values]() mutable {
        const double v = values.front();
        if (values.size() > 1)
            values.pop_front();
        return v;
    };
}

} // namespace

// Lets QTest store a Step in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(Step)

class TestPlaybackOrder : public QObject {
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void shuffleNeverRepeatsTheCurrentRow();
    void shuffleDrawsAreUniformAndDiffer();
};

void TestPlaybackOrder::steps_data()
{
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<Step>("step");
    const Step nothing{Action::Nothing, 0};
    const auto play = [](int row) { return Step{Action::Play, row}; };
    const auto stopTest = [](int row) { return Step{Action::StopWhenEnded, row}; };

    // With no rows the answer is Nothing, whatever the current row, and the next line shows that
    // shuffle does not change this.
    QTest::newRow("next, empty list") << true << 1 << 0 << false << true << nothing;
    QTest::newRow("prev, empty list") << false << 1 << 0 << true << true << nothing;
    QTest::newRow("next, no current row") << true << 0 << 3 << false << false << play(1);
    QTest::newRow("next, middle") << true << 2 << 3 << false << false << play(3);
    QTest::newRow("next, last, no repeat") << true << 3 << 3 << false << false << stopTest(3);
    QTest::newRow("next, last, repeat") << true << 3 << 3 << false << true << play(1);
    QTest::newRow("next, beyond, no repeat") << true << 7 << 3 << false << false << stopTest(7);
    QTest::newRow("next, beyond, repeat") << true << 7 << 3 << false << true << play(1);
    // The step is plain arithmetic without clamping: -2 + 1 gives -1, just as 7 - 1 gives 6
    // further down in a list of three.
    QTest::newRow("next, negative row") << true << -2 << 3 << false << false << play(-1);
    QTest::newRow("prev, middle") << false << 2 << 3 << false << false << play(1);
    QTest::newRow("prev, beyond steps back") << false << 7 << 3 << false << false << play(6);
    QTest::newRow("prev, first, no repeat") << false << 1 << 3 << false << false << stopTest(1);
    QTest::newRow("prev, first, repeat") << false << 1 << 3 << false << true << play(3);
    QTest::newRow("prev, none, repeat") << false << 0 << 3 << false << true << play(3);
    // With one row the shuffle has to return the current row; drawing again until another row came
    // up would never end.
    QTest::newRow("next, shuffle, one row") << true << 1 << 1 << true << false << play(1);
    QTest::newRow("prev, shuffle, one row, repeat") << false << 1 << 1 << true << true << play(1);
    QTest::newRow("next, shuffle, two rows") << true << 1 << 2 << true << false << play(2);
    // The first draw, 0.9, names row 2, which is current, so the second draw, 0.0, decides for row
    // 1.
    QTest::newRow("prev, shuffle, two rows") << false << 2 << 2 << true << false << play(1);
    QTest::newRow("next, shuffle ignores the end") << true << 3 << 3 << true << false << play(1);
}

void TestPlaybackOrder::steps()
{
    QFETCH(bool, next);
    QFETCH(int, current);
    QFETCH(int, rows);
    QFETCH(bool, shuffle);
    QFETCH(bool, repeat);
    QFETCH(Step, step);
    // Draws of 0.9 (the last row of two or three), then 0.0 (row 1).
    const auto draw = Draws({0.9, 0.0});
    const Step got = next ? PlayOrder::Next(current, rows, shuffle, repeat, draw)
                          : PlayOrder::Previous(current, rows, shuffle, repeat, draw);
    // A Nothing step must carry row 0 too, because the row is compared for every action.
    QCOMPARE(int(got.action), int(step.action));
    QCOMPARE(got.Row, step.Row);
}

void TestPlaybackOrder::shuffleNeverRepeatsTheCurrentRow()
{
    // The draw for the current row is drawn again; a draw of exactly 1 still names the last row.
    QCOMPARE(PlayOrder::ShuffleRow(2, 4, Draws({0.3, 0.3, 0.6})), 3);
    QCOMPARE(PlayOrder::ShuffleRow(0, 4, Draws({1.0})), 4);
    // A current row outside the list excludes nothing, so the first draw stands. With no rows at
    // all, the next line still expects row 1.
    QCOMPARE(PlayOrder::ShuffleRow(9, 4, Draws({0.0})), 1);
    QCOMPARE(PlayOrder::ShuffleRow(5, 0, Draws({0.5})), 1);
}

void TestPlaybackOrder::shuffleDrawsAreUniformAndDiffer()
{
    PlayOrder::ShuffleDraw random;
    std::vector<int> counts(5, 0);
    int current = 1;
    for (int i = 0; i < 5000; ++i) {
        // Reseeding with an equal value must not restart the sequence. If it did, each step would
        // begin with the same draw and the rows would settle into a short cycle, which the counts
        // below would reveal.
        random.Reseed(1234); // the same second every time
        const int row = PlayOrder::ShuffleRow(current, 5, [&] { return random.Next(); });
        QVERIFY(row != current);
        ++counts[size_t(row - 1)];
        current = row;
    }
    // 5000 draws over five rows average 1000 each; excluding the current row favours no row over
    // another. The wide band leaves room for chance.
    for (int c : counts)
        QVERIFY2(c > 700 && c < 1300, qPrintable(QString::number(c)));
}

// No application object is created, as the tests call plain functions that need no event loop.
QTEST_APPLESS_MAIN(TestPlaybackOrder)
#include "test_playback_order.moc"
