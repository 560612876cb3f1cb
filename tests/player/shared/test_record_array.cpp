// The records' array: used as a vector, and made from a source a range at a time when a record is
// first asked for. Every way of using or changing an array whose ranges are partly made must give
// what a vector of the same records gives, and each range must be filled once.

#include "shared/RecordArray.h"

#include <QTest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <atomic>
#include <memory>
#include <new>
#include <numeric>
#include <vector>

namespace {

// Record i as the source makes it: texts that name it, a length of its own, one text many share.
PlaylistEntry Made(size_t i)
{
    PlaylistEntry r;
    r.Path = QString("/music/%1.mp3").arg(i);
    r.Seconds = int32_t(i * 7 % 1000);
    r.Title = QString("Title %1").arg(i);
    static const QString shared = "Shared artist";
    r.Artist = shared;
    return r;
}

// Counts its fills per range; can be told to fail the next fill.
class CountingSource : public RecordArray::Source {
public:
    explicit CountingSource(size_t count) : fills((count + RecordArray::Range - 1) / RecordArray::Range)
    {
    }
    void Fill(size_t first, size_t last, PlaylistEntry* records) const override
    {
        if (failNext.exchange(false))
            throw std::bad_alloc();
        for (size_t i = first; i <= last; ++i, ++records) {
            QVERIFY(records->Path.isNull() && records->Seconds == 0); // handed empty
            *records = Made(i);
        }
        ++fills[(first - 1) / RecordArray::Range];
    }
    int32_t Seconds(size_t i) const override { return Made(i).Seconds; }

    mutable std::vector<std::atomic<int>> fills;
    mutable std::atomic<bool> failNext{false};
};

bool Same(const PlaylistEntry& a, const PlaylistEntry& b)
{
    return a.Path == b.Path && a.Seconds == b.Seconds && a.Deleted == b.Deleted && a.Title == b.Title
        && a.Artist == b.Artist && a.Album == b.Album && a.Genre == b.Genre;
}

// What a vector of all the records holds: element 0 empty, then Made(1..count).
std::vector<PlaylistEntry> Expected(size_t count)
{
    std::vector<PlaylistEntry> records(1);
    for (size_t i = 1; i <= count; ++i)
        records.push_back(Made(i));
    return records;
}

constexpr size_t Count = 3 * RecordArray::Range + 17; // three whole ranges and a short one

} // namespace

class TestRecordArray : public QObject {
    Q_OBJECT

private slots:
    void onlyTheRangeAskedForIsMade();
    void changesOfAPartlyMadeArray_data();
    void changesOfAPartlyMadeArray();
    void readersOnSeveralThreadsFillEachRangeOnce();
    void aFailedFillLeavesTheRangeUnmade();
    void recordsChangedAfterwardsStayApart();
};

void TestRecordArray::onlyTheRangeAskedForIsMade()
{
    auto source = std::make_shared<CountingSource>(Count);
    const RecordArray records = RecordArray::FromSource(Count, source, *QThreadPool::globalInstance());
    QCOMPARE(records.size(), Count + 1);
    QVERIFY(Same(records[0], PlaylistEntry()));
    QCOMPARE(std::accumulate(source->fills.begin(), source->fills.end(), 0), 0);

    // A length is known without its record.
    for (size_t i = 1; i <= Count; ++i)
        QCOMPARE(records.SecondsOf(i), Made(i).Seconds);
    QCOMPARE(std::accumulate(source->fills.begin(), source->fills.end(), 0), 0);

    // The last record of the second range, then the first of the third, then the second again.
    const size_t second = 2 * RecordArray::Range;
    QVERIFY(Same(records[second], Made(second)));
    QVERIFY(Same(records[second + 1], Made(second + 1)));
    QVERIFY(Same(records[RecordArray::Range + 1], Made(RecordArray::Range + 1)));
    QCOMPARE(source->fills[0].load(), 0);
    QCOMPARE(source->fills[1].load(), 1);
    QCOMPARE(source->fills[2].load(), 1);
    QCOMPARE(source->fills[3].load(), 0);
    QCOMPARE(records.SecondsOf(second), Made(second).Seconds);

    // The last, short range ends at the last record.
    QVERIFY(Same(records[Count], Made(Count)));
    QCOMPARE(source->fills[3].load(), 1);
}

void TestRecordArray::changesOfAPartlyMadeArray_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("push_back") << 0;
    QTest::newRow("erase in the middle") << 1;
    QTest::newRow("resize smaller") << 2;
    QTest::newRow("resize larger") << 3;
    QTest::newRow("copy") << 4;
    QTest::newRow("insert at 1") << 5;
    QTest::newRow("moved away and swapped back") << 6;
    QTest::newRow("iterated") << 7;
    QTest::newRow("assigned anew") << 8;
}

void TestRecordArray::changesOfAPartlyMadeArray()
{
    QFETCH(int, change);
    auto source = std::make_shared<CountingSource>(Count);
    RecordArray records = RecordArray::FromSource(Count, source, *QThreadPool::globalInstance());
    std::vector<PlaylistEntry> expected = Expected(Count);
    // One range made and changed before the array changes as a whole.
    records[RecordArray::Range + 5].Title = "changed";
    records[RecordArray::Range + 5].Deleted = -1;
    expected[RecordArray::Range + 5].Title = "changed";
    expected[RecordArray::Range + 5].Deleted = -1;

    const PlaylistEntry extra = Made(99999);
    switch (change) {
    case 0:
        records.push_back(extra);
        expected.push_back(extra);
        break;
    case 1:
        records.erase(records.begin() + 3, records.begin() + 5000);
        expected.erase(expected.begin() + 3, expected.begin() + 5000);
        break;
    case 2:
        records.resize(2 * RecordArray::Range + 3);
        expected.resize(2 * RecordArray::Range + 3);
        break;
    case 3:
        records.resize(Count + 10);
        expected.resize(Count + 10);
        break;
    case 4: {
        const RecordArray copy = records;
        records = copy;
        break;
    }
    case 5:
        records.insert(records.begin() + 1, extra);
        expected.insert(expected.begin() + 1, extra);
        break;
    case 6: {
        RecordArray moved = std::move(records);
        RecordArray other;
        other.swap(moved);
        records.swap(other);
        break;
    }
    case 7: {
        size_t n = 0;
        for (const PlaylistEntry& record : std::as_const(records))
            QVERIFY(Same(record, expected[n++]));
        QCOMPARE(n, expected.size());
        break;
    }
    case 8:
        records.assign(3, extra);
        expected.assign(3, extra);
        break;
    }
    QCOMPARE(records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        QVERIFY2(Same(records[i], expected[i]), qPrintable(QString::number(i)));
        QCOMPARE(records.SecondsOf(i), expected[i].Seconds);
    }
    for (const std::atomic<int>& fills : source->fills)
        QVERIFY(fills.load() <= 1);
}

void TestRecordArray::readersOnSeveralThreadsFillEachRangeOnce()
{
    for (int round = 0; round < 20; ++round) {
        auto source = std::make_shared<CountingSource>(Count);
        const RecordArray records = RecordArray::FromSource(Count, source, *QThreadPool::globalInstance());
        // Every thread reads every record, in its own order.
        std::vector<int> threads(8);
        std::iota(threads.begin(), threads.end(), 0);
        std::atomic<int> wrong{0};
        QtConcurrent::blockingMap(threads, [&](int thread) {
            for (size_t k = 0; k < Count; ++k) {
                const size_t i = 1 + (k * 7919 + size_t(thread) * 4099) % Count;
                if (!Same(records[i], Made(i)))
                    ++wrong;
            }
        });
        QCOMPARE(wrong.load(), 0);
        for (const std::atomic<int>& fills : source->fills)
            QCOMPARE(fills.load(), 1);
    }
}

void TestRecordArray::aFailedFillLeavesTheRangeUnmade()
{
    auto source = std::make_shared<CountingSource>(Count);
    RecordArray records = RecordArray::FromSource(Count, source, *QThreadPool::globalInstance());
    source->failNext = true;
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, (void)records[10]);
    QCOMPARE(source->fills[0].load(), 0);
    QCOMPARE(records.SecondsOf(10), Made(10).Seconds);
    // Asked again, the range is made; what the array holds is whole.
    QVERIFY(Same(records[10], Made(10)));
    QCOMPARE(source->fills[0].load(), 1);
    records.push_back(Made(5));
    QVERIFY(Same(records[Count], Made(Count)));
}

void TestRecordArray::recordsChangedAfterwardsStayApart()
{
    // Records of one range share their artist's characters; changing one changes no other.
    auto source = std::make_shared<CountingSource>(Count);
    RecordArray records = RecordArray::FromSource(Count, source, *QThreadPool::globalInstance());
    records[1].Artist[0] = u'X';
    records[2].Artist.append(" and friends");
    records[3].Path.clear();
    QCOMPARE(records[1].Artist, QString("Xhared artist"));
    QCOMPARE(records[2].Artist, QString("Shared artist and friends"));
    QCOMPARE(records[4].Artist, QString("Shared artist"));
    QCOMPARE(records[4].Path, Made(4).Path);
    QCOMPARE(records[RecordArray::Range + 1].Artist, QString("Shared artist"));
}

QTEST_GUILESS_MAIN(TestRecordArray)
#include "test_record_array.moc"
