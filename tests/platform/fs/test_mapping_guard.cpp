// A mapped file shortened by another program while its bytes are read: guarded, the pages that
// went read as zeros and the guard says so; unguarded, the read still ends the program.

#include "platform/fs/MappingGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const qint64 Page = sysconf(_SC_PAGESIZE);

QByteArray Pattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(1 + i % 251); // never 0
    return bytes;
}

} // namespace

class TestMappingGuard : public QObject {
    Q_OBJECT

private slots:
    void shortenedFileReadsAsZeros_data();
    void shortenedFileReadsAsZeros();
    void unguardedMappingStillEndsTheProgram();

private:
    QTemporaryDir m_dir;
};

void TestMappingGuard::shortenedFileReadsAsZeros_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("cutTo");
    QTest::addColumn<bool>("faulted"); // whole pages went
    QTest::newRow("emptied") << 3 * Page + 100 << qint64(0) << true;
    QTest::newRow("inside a page") << 3 * Page + 100 << Page + 17 << true;
    QTest::newRow("at a page's end") << 3 * Page << 2 * Page << true;
    QTest::newRow("inside its last page") << 3 * Page + 100 << 3 * Page + 10 << false;
    QTest::newRow("not shortened") << 2 * Page << 2 * Page << false;
}

void TestMappingGuard::shortenedFileReadsAsZeros()
{
    QFETCH(qint64, size);
    QFETCH(qint64, cutTo);
    QFETCH(bool, faulted);
    const QByteArray original = Pattern(size);
    QFile file(m_dir.filePath(QTest::currentDataTag()));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QCOMPARE(file.write(original), size);
    QVERIFY(file.flush());
    uchar* mapped = file.map(0, size);
    QVERIFY(mapped);
    {
        winfs::MappingGuard guard(mapped, size_t(size));
        QVERIFY(guard.Valid());
        QVERIFY(file.resize(cutTo)); // as another program would
        const QByteArray seen(reinterpret_cast<const char*>(mapped), size);
        QCOMPARE(seen.left(cutTo), original.left(cutTo));
        QCOMPARE(seen.mid(cutTo), QByteArray(size - cutTo, '\0'));
        QCOMPARE(guard.Faulted(), faulted);
    }
    QVERIFY(file.unmap(mapped));
}

void TestMappingGuard::unguardedMappingStillEndsTheProgram()
{
    // One mapping guarded, another not: a read of the other's lost page goes on to the handler
    // that was there before (the default one, or a sanitizer's, which also ends the program).
    QFile guardedFile(m_dir.filePath("guarded")), otherFile(m_dir.filePath("other"));
    for (QFile* f : {&guardedFile, &otherFile}) {
        QVERIFY(f->open(QIODevice::ReadWrite));
        QCOMPARE(f->write(Pattern(2 * Page)), 2 * Page);
        QVERIFY(f->flush());
    }
    uchar* guardedBytes = guardedFile.map(0, 2 * Page);
    uchar* otherBytes = otherFile.map(0, 2 * Page);
    QVERIFY(guardedBytes && otherBytes);
    winfs::MappingGuard guard(guardedBytes, size_t(2 * Page));
    QVERIFY(otherFile.resize(0));
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        volatile uchar sum = 0;
        for (qint64 i = 0; i < 2 * Page; ++i)
            sum = uchar(sum + otherBytes[i]);
        _exit(0); // the read survived: the fault was swallowed
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY2(!(WIFEXITED(status) && WEXITSTATUS(status) == 0), "an unguarded lost page was read");
    if (WIFSIGNALED(status))
        QCOMPARE(WTERMSIG(status), SIGBUS);
    QVERIFY(!guard.Faulted());
}

int main(int argc, char** argv)
{
    // The test's own crash handler would catch the child's fault (and wait for a debugger).
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.insert(1, "-nocrashhandler");
    TestMappingGuard test;
    return QTest::qExec(&test, arguments);
}
#include "test_mapping_guard.moc"
