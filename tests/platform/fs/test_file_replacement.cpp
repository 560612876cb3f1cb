// The replacement of a file's content: every fault of every call leaves the old file as it was
// and no new file behind; a success keeps the mode and a link; a kill before the rename leaves
// the old file, and the next replacement clears what the killed one left.
#include "ReplacementFaults.h"
#include "ScratchFiles.h"
#include "platform/fs/QtFileReplacement.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testsupport;

namespace {

const QByteArray OldContent = "old content of the file\n";

QByteArray NewContent()
{
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += "line " + QByteArray::number(i) + " of the new content\n";
    return bytes;
}

// The new content in three writes, as the callers that write in blocks do.
bool ReplaceInParts(const QString& path, const QByteArray& bytes, int* error = nullptr)
{
    fsio::QtFileReplacement file(path);
    const qsizetype third = bytes.size() / 3;
    const bool ok = file.Open() && file.Write(bytes.left(third)) && file.Write(bytes.mid(third, third)) &&
                    file.Write(bytes.mid(2 * third)) && file.Commit();
    if (error)
        *error = file.Error();
    return ok;
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

class TestFileReplacement : public QObject {
    Q_OBJECT

private slots:
    void replacesAndKeepsTheMode();
    void newFileGetsTheUsualMode();
    void linkStaysALink();
    void refusesWhatCannotBeReplaced();
    void everyFaultLeavesTheOldFile_data();
    void everyFaultLeavesTheOldFile();
    void killBeforeRenameLeavesTheOldFile();
    void newFilesOfWritersAtWorkStay();
};

void TestFileReplacement::replacesAndKeepsTheMode()
{
    ScratchFiles dir;
    const QString path = dir.Write(OldContent, "a.txt");
    QVERIFY(chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QVERIFY(ReplaceInParts(path, NewContent()));
    QCOMPARE(ScratchFiles::Read(path), NewContent());
    QCOMPARE(ModeOf(path), mode_t(0640));
    QVERIFY(StrayNewFiles(dir.Path()).isEmpty());
}

void TestFileReplacement::newFileGetsTheUsualMode()
{
    ScratchFiles dir;
    const mode_t old = umask(022);
    int error = -1;
    const bool ok = fsio::ReplaceFileContents(dir.FilePath("fresh.ini"), "x=1\n", &error);
    umask(old);
    QVERIFY(ok);
    QCOMPARE(error, 0);
    QCOMPARE(ScratchFiles::Read(dir.FilePath("fresh.ini")), QByteArray("x=1\n"));
    QCOMPARE(ModeOf(dir.FilePath("fresh.ini")), mode_t(0644));
}

void TestFileReplacement::linkStaysALink()
{
    ScratchFiles dir;
    const QString real = dir.Write(OldContent, "real.playlist");
    QVERIFY(QFile::link(real, dir.FilePath("link.playlist")));
    QVERIFY(fsio::ReplaceFileContents(dir.FilePath("link.playlist"), "new"));
    QVERIFY(QFileInfo(dir.FilePath("link.playlist")).isSymLink());
    QCOMPARE(ScratchFiles::Read(real), QByteArray("new"));
}

void TestFileReplacement::refusesWhatCannotBeReplaced()
{
    ScratchFiles dir;
    int error = 0;
    QVERIFY(!fsio::ReplaceFileContents(dir.Path(), "x", &error));
    QCOMPARE(error, EISDIR);
    QVERIFY(!fsio::ReplaceFileContents(dir.FilePath("no/such/folder/a.txt"), "x", &error));
    QCOMPARE(error, ENOENT);
    QVERIFY(!fsio::ReplaceFileContents(QString(), "x", &error));
    QCOMPARE(error, ENOENT);
}

void TestFileReplacement::everyFaultLeavesTheOldFile_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("partial");
    ScratchFiles dir;
    const QString path = dir.Write(OldContent, "count.txt");
    const auto faults = FaultsOf([&] { ReplaceInParts(path, NewContent()); });
    // Create, mode, three writes, fsync, close, rename, folder fsync.
    QCOMPARE(faults.size(), size_t(2 * 9 + 2 * 3));
    for (const ReplacementFault& fault : faults)
        QTest::newRow(fault.Name().constData()) << int(fault.Step) << fault.Nth << fault.Error << fault.Partial;
}

void TestFileReplacement::everyFaultLeavesTheOldFile()
{
    QFETCH(int, step);
    QFETCH(int, nth);
    QFETCH(int, error);
    QFETCH(bool, partial);
    ScratchFiles dir;
    const QString path = dir.Write(OldContent, "song.playlist");
    FaultyCalls calls(ReplacementStep(step), nth, error, partial);
    int reported = 0;
    bool ok;
    {
        ScopedReplacementCalls use(calls);
        ok = ReplaceInParts(path, NewContent(), &reported);
    }
    QVERIFY(calls.Fired());
    QVERIFY(!ok);
    QCOMPARE(reported, error);
    // Once renamed, only the folder's flush can fail: the file then holds all of the new content.
    const QByteArray expected = ReplacementStep(step) == ReplacementStep::SyncFolder ? NewContent() : OldContent;
    QCOMPARE(ScratchFiles::Read(path), expected);
    QCOMPARE(StrayNewFiles(dir.Path()), QStringList());
}

void TestFileReplacement::killBeforeRenameLeavesTheOldFile()
{
    ScratchFiles dir;
    const QString path = dir.Write(OldContent, "current.playlist");
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        FaultyCalls calls(ReplacementStep::Rename, 1, 0); // killed with everything written
        fsio::SetReplacementCalls(&calls);
        ReplaceInParts(path, NewContent());
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QCOMPARE(ScratchFiles::Read(path), OldContent);
    const QStringList left = StrayNewFiles(dir.Path());
    QCOMPARE(left.size(), 1);
    QCOMPARE(QFileInfo(dir.FilePath(left[0])).size(), qint64(NewContent().size()));

    // The next replacement of the same file removes what the dead process left.
    QVERIFY(fsio::ReplaceFileContents(path, "after"));
    QCOMPARE(ScratchFiles::Read(path), QByteArray("after"));
    QCOMPARE(StrayNewFiles(dir.Path()), QStringList());
}

void TestFileReplacement::newFilesOfWritersAtWorkStay()
{
    ScratchFiles dir;
    const QString path = dir.Write(OldContent, "settings.ini");
    // A writer at work holds the lock on its new file: that file stays. One that no writer holds
    // is stale, whichever process made it. A new file of another file is never touched.
    const QString busy = dir.Write("busy", ".settings.ini.tav-Busy01.new");
    dir.Write("dead", ".settings.ini.tav-Dead01.new");
    dir.Write("other", ".other.ini.tav-Dead01.new");
    const int held = open(QFile::encodeName(busy).constData(), O_RDONLY);
    QVERIFY(held >= 0);
    QVERIFY(flock(held, LOCK_EX) == 0);
    const bool ok = fsio::ReplaceFileContents(path, "n");
    close(held);
    QVERIFY(ok);
    QCOMPARE(StrayNewFiles(dir.Path()), QStringList({".other.ini.tav-Dead01.new", ".settings.ini.tav-Busy01.new"}));
    QCOMPARE(ScratchFiles::Read(busy), QByteArray("busy"));
}

QTEST_APPLESS_MAIN(TestFileReplacement)
#include "test_file_replacement.moc"
