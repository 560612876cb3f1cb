// The work on long lists that runs on several threads: the batches of records, and the last
// run's playlist read while start-up goes on. No window and no
// program state take part.

#include "PlaylistRecords.h"

#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistPrefetch.h"

#include "platform/ui/WorkBatches.h"

#include <QFile>
#include <QFuture>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using testsupport::Record;

// The records of a loaded file are made this many at a time.
constexpr int Range = int(RecordArray::Range);

namespace {

RecordArray Entries(int count)
{
    RecordArray entries(1);
    for (int i = 1; i <= count; ++i)
        entries.push_back(Record(QString("/m/%1/song %2.mp3").arg(i % 9).arg(i), i % 5 ? i : 0,
                                 i % 3 ? QString("Title %1").arg(i) : QString(), i % 4 ? "Artist" : "",
                                 QString("Album %1").arg(i % 9), "Rock"));
    return entries;
}

} // namespace

class TestPlaylistThreads : public QObject {
    Q_OBJECT
private slots:
    void batchesCoverEveryItemOnce_data();
    void batchesCoverEveryItemOnce();
    void failuresComeBackAfterEveryBatch();
    void prefetchGivesTheRecordsAndTheirRows();
    void prefetchOfWhatCannotBeRead_data();
    void prefetchOfWhatCannotBeRead();
    void prefetchWithOneThreadEach();

private:
    QTemporaryDir m_dir;
};

void TestPlaylistThreads::batchesCoverEveryItemOnce_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("batches");
    QTest::newRow("none") << qint64(0) << qint64(4096) << qint64(0);
    QTest::newRow("one item") << qint64(1) << qint64(4096) << qint64(1);
    QTest::newRow("one short of a batch") << qint64(4095) << qint64(4096) << qint64(1);
    QTest::newRow("a whole batch") << qint64(4096) << qint64(4096) << qint64(1);
    QTest::newRow("one past a batch") << qint64(4097) << qint64(4096) << qint64(2);
    QTest::newRow("three batches and a bit") << qint64(3 * 4096 + 7) << qint64(4096) << qint64(4);
    QTest::newRow("batches of three") << qint64(10) << qint64(3) << qint64(4);
    QTest::newRow("batches of one") << qint64(50) << qint64(1) << qint64(50);
}

void TestPlaylistThreads::batchesCoverEveryItemOnce()
{
    QFETCH(qint64, count);
    QFETCH(qint64, size);
    QFETCH(qint64, batches);

    std::vector<std::atomic<int>> visits(size_t(count) + 1);
    std::mutex lock;
    std::vector<std::pair<int64_t, int64_t>> seen; // by batch: first, last
    seen.resize(size_t(batches), {-1, -1});
    int64_t calls = 0;
    bool strayBatch = false; // checked here: the test's checks may not run on other threads
    ui::RunBatches(*QThreadPool::globalInstance(), count, size, [&](int64_t batch, int64_t first, int64_t last) {
        for (int64_t i = first; i <= last; ++i)
            ++visits[size_t(i)];
        const std::lock_guard<std::mutex> guard(lock);
        ++calls;
        if (batch < 0 || batch >= batches)
            strayBatch = true;
        else
            seen[size_t(batch)] = {first, last};
    });
    QVERIFY(!strayBatch);
    QCOMPARE(calls, batches);
    for (int64_t i = 1; i <= count; ++i)
        QCOMPARE(visits[size_t(i)].load(), 1);
    for (int64_t b = 0; b < batches; ++b) {
        QCOMPARE(seen[size_t(b)].first, 1 + b * size);
        QCOMPARE(seen[size_t(b)].second, std::min(count, (b + 1) * size));
    }
    QCOMPARE(ui::BatchCount(count, size), batches);
}

void TestPlaylistThreads::failuresComeBackAfterEveryBatch()
{
    // Batches 2 and 5 throw: every batch still runs to its end, and the caller gets batch 2's.
    std::atomic<int> ended{0};
    try {
        ui::RunBatches(*QThreadPool::globalInstance(), 8 * 4096, 4096, [&](int64_t batch, int64_t, int64_t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(batch == 7 ? 50 : 0));
            ++ended;
            if (batch == 5)
                throw std::runtime_error("five");
            if (batch == 2)
                throw std::runtime_error("two");
        });
        QFAIL("nothing was thrown");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QByteArray(error.what()), QByteArray("two"));
    }
    QCOMPARE(ended.load(), 8);

    // One batch runs in the calling thread, and what it throws comes back as it is.
    QVERIFY_THROWS_EXCEPTION(std::length_error, ui::RunBatches(*QThreadPool::globalInstance(), 3, 4096, [](int64_t, int64_t, int64_t) {
                                 throw std::length_error("alone");
                             }));
}

void TestPlaylistThreads::prefetchGivesTheRecordsAndTheirRows()
{
    // Two and a half batches: the records as the file holds them, one row each in record order.
    const RecordArray saved = Entries(2 * Range + 2048);
    const QString name = m_dir.filePath("long.playlist");
    QVERIFY(PlaylistFile::Save(name, saved, "/m/"));

    PlaylistPrefetch prefetch(*QThreadPool::globalInstance());
    prefetch.Start(name);
    PlaylistPrefetch::Result result = prefetch.Take(m_dir.filePath("other.playlist"));
    QVERIFY(result.Loaded);
    QCOMPARE(result.BasePath, QString("/m/"));
    QCOMPARE(result.Entries.size(), saved.size());
    QCOMPARE(result.List.Rows.size(), saved.size() - 1);
    for (size_t i = 1; i < saved.size(); ++i) {
        QCOMPARE(result.Entries[i].Path, saved[i].Path);
        QCOMPARE(result.Entries[i].Title, saved[i].Title);
        const PlaylistModel::PlaylistRow row = PlaylistModel::RowOf(saved[i], int32_t(i), true);
        const ui::ListRow& made = result.List.Rows[i - 1];
        QCOMPARE(made.Text, row.Text);
        QCOMPARE(made.SubItems[1], row.Album);
        QCOMPARE(made.SubItems[2], row.Genre);
        QCOMPARE(made.SubItems[3], row.Length);
        QCOMPARE(made.SubItems[4], row.Filename);
        QCOMPARE(made.Tag.toInt(), int(i));
    }
    QCOMPARE(result.List.Rows[2].Text, QString("song 3.mp3"));   // no title
    QCOMPARE(result.List.Rows[4].SubItems[3], QString("??:??")); // no length
    QCOMPARE(result.List.Totals.TotalNum, QString("10240 files."));

    // Taken once: a second Take reads the file it is given.
    QVERIFY(PlaylistFile::Save(m_dir.filePath("short.playlist"), Entries(2), "/m/"));
    result = prefetch.Take(m_dir.filePath("short.playlist"));
    QVERIFY(result.Loaded);
    QCOMPARE(result.Entries.size(), size_t(3));
    QCOMPARE(result.List.Rows[1].Text, QString("Artist - Title 2"));
}

void TestPlaylistThreads::prefetchOfWhatCannotBeRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("missing") << "missing.playlist" << QByteArray();
    QTest::newRow("foreign") << "foreign.playlist" << QByteArray("#EXTM3U\n/m/a.mp3\n");
    QTest::newRow("more entries than bytes")
        << "claims.playlist" << QByteArray("SAMPEXT\x00\x00\x7F\x7F\x00", 12);
}

void TestPlaylistThreads::prefetchOfWhatCannotBeRead()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    const QString name = m_dir.filePath(file);
    if (!bytes.isEmpty()) {
        QFile out(name);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(bytes), bytes.size());
    }
    PlaylistPrefetch prefetch(*QThreadPool::globalInstance());
    prefetch.Start(name);
    const PlaylistPrefetch::Result result = prefetch.Take(name);
    QVERIFY(!result.Loaded);
    QVERIFY(result.Entries.empty());
    QVERIFY(result.List.Rows.empty());
}

void TestPlaylistThreads::prefetchWithOneThreadEach()
{
    // On a machine of one core the program's pool has one thread, which the caller here takes:
    // the reading and the steps beside it, queued behind it, still end without a deadlock.
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    const QString name = m_dir.filePath("one.playlist");
    QVERIFY(PlaylistFile::Save(name, Entries(3 * Range), "/m/"));
    QFuture<bool> loaded = QtConcurrent::run(&pool, [&] {
        PlaylistPrefetch prefetch(pool);
        prefetch.Start(name);
        const PlaylistPrefetch::Result result = prefetch.Take(name);
        return result.Loaded && result.List.Rows.size() == size_t(3 * Range);
    });
    QTRY_VERIFY_WITH_TIMEOUT(loaded.isFinished(), 20000);
    QVERIFY(loaded.result());
}

QTEST_GUILESS_MAIN(TestPlaylistThreads)
#include "test_playlist_threads.moc"
