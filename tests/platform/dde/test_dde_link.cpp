// The DDE link over a private local socket: where the socket lives, who may talk to it, the
// message framing, round trips through the real ddeexec program, and a link that stays usable
// when other programs hold conversations open, flood it, or take the server's last descriptor.

#include "platform/dde/DdeAddress.h"
#include "platform/dde/DdeServer.h"
#include "DdeClients.h"
#include "TestSkips.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

using ddeclients::ClosedByServer;
using ddeclients::Connect;
using ddeclients::CpuMs;
using ddeclients::SendAndAck;

namespace {

// Servers made from this pair in this process claim the same socket path, so a case lets its
// server go out of scope before the next case listens. The child servers and ddeexec get the same
// two words as arguments.
const QString kService = QStringLiteral("TavPlayer");
const QString kTopic = QStringLiteral("frmDDE");

// Asks lstat, so a symbolic link is reported as a link and not as its target. A path that cannot
// be examined gives 0, which no S_IS* test accepts, so the callers' type checks fail on it. The
// file type bits are included: mask with 07777 before comparing permissions.
mode_t ModeOf(const QString& path)
{
    struct stat st{};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode;
}

// The exit code stays -1 when the program did not start, crashed or ran past the wait. No normal
// exit gives that number, so comparisons with 0, 1 or 2 fail then.
struct Run {
    int exitCode = -1;
    QString stderrText;
};

// Runs ddeexec while this thread keeps serving its events (the server lives here).
Run RunDdeExec(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(TAV_BIN_DIR "/ddeexec"), args);
    if (!process.waitForStarted(5000))
        return {};
    // The server under test answers from this thread's event loop. Blocking in waitForFinished
    // would leave ddeexec waiting for an acknowledgement that cannot be sent, so qWait runs events
    // in steps of 10 ms, for about 10 s in all.
    for (int waited = 0; process.state() != QProcess::NotRunning && waited < 10000; waited += 10)
        QTest::qWait(10);
    Run run;
    if (process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.stderrText = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Leaves a socket file behind as a server that died would: bound, then closed, never removed.
bool MakeStaleSocket(const QString& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The address was zeroed and qstrncpy ends the copy with a zero byte, so a path longer than
    // sun_path is cut and never overruns it.
    qstrncpy(addr.sun_path, native.constData(), sizeof addr.sun_path);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd, 1) == 0;
    close(fd);
    // Checked after the close: the file has to outlast its descriptor, or the case would not meet
    // a leftover at all.
    return bound && S_ISSOCK(ModeOf(path));
}

// A server in a process of its own (dde_test_server) under a low limit of open files.
class ChildServer {
public:
    // Does not return until the child has reported its socket or the wait is over. "listening " is
    // ten characters, so "listening /a/b" leaves "/a/b". Without that line the path stays empty,
    // which the cases check before they go on.
    explicit ChildServer(int openFilesLimit)
    {
        process_.start(QStringLiteral(TAV_BIN_DIR "/../tests/dde_test_server"),
                       {kService, kTopic, QString::number(openFilesLimit)});
        const QString first = Expect("listening ");
        path_ = first.mid(10);
    }
    ~ChildServer()
    {
        // End of input is the child's signal to quit: its read returns 0 and it leaves its event
        // loop, so its server is destroyed in the normal way. Killing is kept for a child that has
        // not ended after 5 s, and the second wait collects it.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(5000);
    }
    QString Path() const { return path_; }
    qint64 Pid() const { return process_.processId(); }
    bool Running() const { return process_.state() == QProcess::Running; }
    // The child takes whatever one read returns as a single command. Wait for its answer with
    // Expect before sending another, or two lines may arrive together and match neither command.
    void Send(const QByteArray& line) { process_.write(line + '\n'); }
    // The next line that begins with `prefix`, waiting while this thread serves its events;
    // empty when none came in time.
    QString Expect(const QString& prefix, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            // Lines that do not match are read and dropped, so ask for lines in the order the
            // child prints them. Checking canReadLine first keeps a half-received line in the
            // buffer until its end arrives.
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                if (line.startsWith(prefix))
                    return line;
            }
            QTest::qWait(5);
        }
        return QString();
    }

private:
    QProcess process_;
    QString path_;
};

} // namespace

// Qt Test calls initTestCase once, then init before each test function and each of its data rows;
// a slot ending in _data supplies the rows for the slot it is named after. The cases share one
// scratch folder and the process environment, so a case that changes either relies on init or its
// own last lines to restore it.
class TestDdeLink : public QObject {
    Q_OBJECT
private:
    QTemporaryDir scratch_;
    QString tmp_;
    QString runtime_;

    // The folder the cases expect from dde::RuntimeFolder when XDG_RUNTIME_DIR is of no use. With
    // TMPDIR set to tmp_, user 1000 gets "tav-dde-1000" inside it.
    QString FallbackFolder() const { return tmp_ + QStringLiteral("/tav-dde-") + QString::number(geteuid()); }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch_.isValid());
        tmp_ = scratch_.filePath(QStringLiteral("tmp"));
        runtime_ = scratch_.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(tmp_));
        QVERIFY(QDir().mkpath(runtime_));
        // Set explicitly, because the mode mkpath gives depends on the umask and the cases need a
        // runtime folder that nobody else may enter.
        QCOMPARE(chmod(QFile::encodeName(runtime_).constData(), 0700), 0);
        // Children (ddeexec) inherit both.
        qputenv("TMPDIR", QFile::encodeName(tmp_));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_));
    }

    void init()
    {
        // Some cases unset or redirect this variable and do not put it back.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_));
        QDir(FallbackFolder()).removeRecursively();
        // The line before clears a real folder. This one removes a plain file or a link left in
        // its place by a case that stopped at a failed check.
        QFile::remove(FallbackFolder());
    }

    void runtimeFolder_data()
    {
        QTest::addColumn<QString>("xdg");          // "" unset; "private", "open", "relative"
        QTest::addColumn<bool>("expectRuntime");   // the runtime folder is used, not the fallback
        QTest::newRow("private runtime folder") << "private" << true;
        QTest::newRow("no runtime folder") << "" << false;
        QTest::newRow("runtime folder others may enter") << "open" << false;
        QTest::newRow("relative runtime folder") << "relative" << false;
        // A runtime folder that is named but does not exist is expected to lead to the fallback,
        // not to be created.
        QTest::newRow("runtime folder missing") << "missing" << false;
    }

    void runtimeFolder()
    {
        QFETCH(QString, xdg);
        QFETCH(bool, expectRuntime);
        const QString open = scratch_.filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkpath(open));
        // Mode 0755 lets group and others enter, which is enough for the folder to be passed over
        // even though this user owns it.
        QCOMPARE(chmod(QFile::encodeName(open).constData(), 0755), 0);
        if (xdg.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else if (xdg == "open")
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open));
        else if (xdg == "relative")
            qputenv("XDG_RUNTIME_DIR", "run");
        else if (xdg == "missing")
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch_.filePath(QStringLiteral("gone"))));

        QString error;
        const QString folder = dde::RuntimeFolder(&error);
        QCOMPARE(folder, expectRuntime ? runtime_ : FallbackFolder());
        QVERIFY(S_ISDIR(ModeOf(folder)));
        // Holds for both outcomes: whether the folder was found or had to be made, its owner alone
        // has access.
        QCOMPARE(ModeOf(folder) & 07777, mode_t(0700));

        // The socket lies in that folder.
        dde::Server server(kService, kTopic);
        // The server is given no folder, so this shows that it arrives at the same one as the
        // direct call above.
        QVERIFY2(server.Listen(&error), qPrintable(error));
        QCOMPARE(QFileInfo(server.Path()).absolutePath(), folder);
    }

    void fallbackFolderOfOurOwnIsMadePrivate()
    {
        qunsetenv("XDG_RUNTIME_DIR");
        QVERIFY(QDir().mkpath(FallbackFolder()));
        // Set by chmod because the umask would narrow a mode given at creation. A folder that is
        // ours but too open is expected to be tightened to 0700, not refused.
        QCOMPARE(chmod(QFile::encodeName(FallbackFolder()).constData(), 0777), 0);
        QCOMPARE(dde::RuntimeFolder(), FallbackFolder());
        QCOMPARE(ModeOf(FallbackFolder()) & 07777, mode_t(0700));
    }

    void fallbackFolderThatIsNotOursIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("symbolic link to a folder") << "link";
        QTest::newRow("plain file") << "file";
        QTest::newRow("folder of another user") << "foreign";
    }

    void fallbackFolderThatIsNotOursIsRefused()
    {
        QFETCH(QString, kind);
        qunsetenv("XDG_RUNTIME_DIR");
        const QByteArray fallback = QFile::encodeName(FallbackFolder());
        if (kind == "link") {
            const QString target = scratch_.filePath(QStringLiteral("elsewhere"));
            QVERIFY(QDir().mkpath(target));
            // The target is private and our own, so the link itself is the one thing left to
            // refuse.
            chmod(QFile::encodeName(target).constData(), 0700);
            QCOMPARE(symlink(QFile::encodeName(target).constData(), fallback.constData()), 0);
        } else if (kind == "file") {
            QFile file(FallbackFolder());
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            if (geteuid() != 0)
                TAV_SKIP("needs root to give a folder to another user");
            // The mode is already the wanted 0700, which leaves the owner as the reason for
            // refusal. The case runs as user 0 here, so 65534 is a different user.
            QCOMPARE(mkdir(fallback.constData(), 0700), 0);
            QCOMPARE(chown(fallback.constData(), 65534, 65534), 0);
        }
        QString error;
        QVERIFY(dde::RuntimeFolder(&error).isEmpty());
        QVERIFY(!error.isEmpty());
        dde::Server server(kService, kTopic);
        // The refusal has to reach Listen as well; a server must not go on and listen somewhere
        // else.
        QVERIFY(!server.Listen(&error));
        // The first call removes the link or the file, the second the foreign folder. Whichever
        // does not fit what is there fails without effect.
        QFile::remove(FallbackFolder());
        rmdir(fallback.constData());
    }

    void socketNames()
    {
        const QString path = dde::SocketPath(kService, kTopic);
        QCOMPARE(QFileInfo(path).absolutePath(), runtime_);
        // DDE names do not depend on case.
        QCOMPARE(dde::SocketPath(QStringLiteral("TAVPLAYER"), QStringLiteral("frmdde")), path);
        QVERIFY(dde::SocketPath(QStringLiteral("TavPlayer2"), kTopic) != path);
        // Dots and slashes in names never leave the folder nor run service and topic together.
        const QString odd = dde::SocketPath(QStringLiteral("../../etc"), QStringLiteral("a/b.c"));
        QCOMPARE(QFileInfo(odd).absolutePath(), runtime_);
        // Joined simply with a dot, both pairs would give "a.b.c" and two different links would
        // share one socket.
        QVERIFY(dde::SocketPath(QStringLiteral("a.b"), QStringLiteral("c")) != dde::SocketPath(QStringLiteral("a"), QStringLiteral("b.c")));

        QString error;
        QVERIFY(dde::SocketPath(QString(), kTopic, &error).isEmpty());
        QVERIFY(!error.isEmpty());
        // Cleared so that the next check cannot pass on the message left by the empty service
        // name.
        error.clear();
        // On Linux sun_path holds 108 bytes, so 200 characters cannot fit. The name must be
        // refused with an error, not cut short, since shortened names could coincide.
        QVERIFY(dde::SocketPath(QString(200, u'x'), kTopic, &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }

    void roundTripThroughDdeExec_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("text");
        QTest::newRow("next") << "TavPlayer" << "2";
        // A message without text is still a request: it must be acknowledged and must emit Execute
        // once, with an empty string.
        QTest::newRow("empty text") << "TavPlayer" << "";
        QTest::newRow("text goes on") << "TavPlayer" << "4xyz and more";
        QTest::newRow("non-ASCII text") << "TavPlayer" << QString::fromUtf8("é🎵 ü");
        QTest::newRow("service in other case") << "tavplayer" << "1";
    }

    void roundTripThroughDdeExec()
    {
        QFETCH(QString, service);
        QFETCH(QString, text);
        dde::Server server(kService, kTopic);
        QString error;
        QVERIFY2(server.Listen(&error), qPrintable(error));
        QCOMPARE(ModeOf(QFileInfo(server.Path()).absolutePath()) & 07777, mode_t(0700));
        // Attached before ddeexec runs, since a spy records nothing emitted before it exists.
        QSignalSpy executed(&server, &dde::Server::Execute);

        const Run run = RunDdeExec({service, kTopic, text});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.stderrText.isEmpty());
        // Polled, so the case does not depend on whether Execute comes before or after the
        // acknowledgement that lets ddeexec finish.
        QTRY_COMPARE(executed.count(), 1);
        QCOMPARE(executed.at(0).at(0).toString(), text);
    }

    void ddeExecWithoutServer()
    {
        const Run run = RunDdeExec({kService, kTopic, QStringLiteral("2")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.stderrText.contains(QStringLiteral("no DDE server")), qPrintable(run.stderrText));

        const Run usage = RunDdeExec({kService, kTopic});
        // Wrong usage exits with 2, while a request that could not be delivered exits with 1, so a
        // calling script can tell them apart.
        QCOMPARE(usage.exitCode, 2);
        QVERIFY(usage.stderrText.contains(QStringLiteral("usage")));

        // Too long a text is refused before anything is sent.
        dde::Server server(kService, kTopic);
        QVERIFY(server.Listen());
        QSignalSpy executed(&server, &dde::Server::Execute);
        // "0" takes one byte in UTF-8, so this text is exactly one byte over the limit.
        const Run tooLong = RunDdeExec({kService, kTopic, QString(dde::MaxExecuteBytes + 1, u'0')});
        QCOMPARE(tooLong.exitCode, 1);
        QVERIFY(tooLong.stderrText.contains(QStringLiteral("longer")));
        // Gives a message sent by mistake time to arrive; a count of 0 read at once would prove
        // little.
        QTest::qWait(50);
        QCOMPARE(executed.count(), 0);
    }

    void staleSocketIsReplaced()
    {
        const QString path = dde::SocketPath(kService, kTopic);
        // Nothing listens behind this file, yet its presence alone would make a plain bind fail
        // with "address in use".
        QVERIFY(MakeStaleSocket(path));
        dde::Server server(kService, kTopic);
        QString error;
        QVERIFY2(server.Listen(&error), qPrintable(error));
        QSignalSpy executed(&server, &dde::Server::Execute);
        QCOMPARE(RunDdeExec({kService, kTopic, QStringLiteral("2")}).exitCode, 0);
        QTRY_COMPARE(executed.count(), 1);
    }

    void anotherFileInThePlaceIsLeftAlone()
    {
        const QString path = dde::SocketPath(kService, kTopic);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The block closes the file before Listen looks at it.
            file.write("not a socket");
        }
        dde::Server server(kService, kTopic);
        QString error;
        QVERIFY(!server.Listen(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(S_ISREG(ModeOf(path)));
        // Left in place, it would block the later cases, which listen on this same path.
        QFile::remove(path);
    }

    void secondServerOfTheSameName()
    {
        dde::Server first(kService, kTopic);
        QVERIFY(first.Listen());
        QSignalSpy firstExecuted(&first, &dde::Server::Execute);
        {
            // The other spelling maps to the same path, so this also shows that the clash is found
            // whatever the case of the name.
            dde::Server second(QStringLiteral("TAVPLAYER"), kTopic);
            QString error;
            QVERIFY(!second.Listen(&error));
            QVERIFY2(error.contains(QStringLiteral("another program")), qPrintable(error));
        } // the failed one goes away without touching the first one's socket
        QVERIFY(S_ISSOCK(ModeOf(first.Path())));
        QCOMPARE(RunDdeExec({kService, kTopic, QStringLiteral("3")}).exitCode, 0);
        QTRY_COMPARE(firstExecuted.count(), 1);
        QCOMPARE(firstExecuted.at(0).at(0).toString(), QStringLiteral("3"));
    }

    void closeRemovesTheLink()
    {
        dde::Server server(kService, kTopic);
        QVERIFY(server.Listen());
        const QString path = server.Path();
        server.Close();
        QVERIFY(!QFileInfo::exists(path));
        // After Close, ddeexec must fail just as it does when no server was ever there.
        QCOMPARE(RunDdeExec({kService, kTopic, QStringLiteral("2")}).exitCode, 1);
    }

    void framing()
    {
        dde::Server server(kService, kTopic);
        QVERIFY(server.Listen());
        QSignalSpy executed(&server, &dde::Server::Execute);

        QLocalSocket peer;
        peer.connectToServer(server.Path());
        QVERIFY(peer.waitForConnected(1000));
        // Two messages in one write, then a third split in the middle of its length field and text.
        peer.write(dde::EncodeExecute(QStringLiteral("1")) + dde::EncodeExecute(QStringLiteral("4x")));
        // Four length bytes and six of text make ten. The pieces are two bytes of length, then the
        // other two with "0 ", then "play".
        const QByteArray third = dde::EncodeExecute(QStringLiteral("0 play"));
        peer.write(third.left(2));
        // The first two requests must run although the start of a third already lies behind them
        // in the stream.
        QTRY_COMPARE(executed.count(), 2);
        peer.write(third.mid(2, 4));
        QTest::qWait(50);
        // At this point the length is known but only two of six text bytes are there, so nothing
        // may be emitted yet.
        QCOMPARE(executed.count(), 2);
        peer.write(third.mid(6));
        QTRY_COMPARE(executed.count(), 3);
        QCOMPARE(executed.at(0).at(0).toString(), QStringLiteral("1"));
        QCOMPARE(executed.at(1).at(0).toString(), QStringLiteral("4x"));
        QCOMPARE(executed.at(2).at(0).toString(), QStringLiteral("0 play"));
        // One acknowledgement byte per message, with nothing between them: three messages, three
        // bytes.
        QTRY_COMPARE(peer.bytesAvailable(), qint64(3));
        QCOMPARE(peer.readAll(), QByteArray(3, dde::AckByte));
    }

    void oversizedMessageEndsTheConversation()
    {
        dde::Server server(kService, kTopic);
        QVERIFY(server.Listen());
        QSignalSpy executed(&server, &dde::Server::Execute);
        QLocalSocket peer;
        peer.connectToServer(server.Path());
        QVERIFY(peer.waitForConnected(1000));
        QByteArray header(4, '\0');
        // The length field is big-endian and announces one byte more than allowed. Only 16 bytes
        // follow, so the server has to refuse on the length alone and not wait for the rest.
        qToBigEndian<quint32>(dde::MaxExecuteBytes + 1, header.data());
        peer.write(header + QByteArray(16, '2'));
        QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(peer.readAll(), QByteArray());
        QCOMPARE(executed.count(), 0);
        // The server goes on serving others.
        QCOMPARE(RunDdeExec({kService, kTopic, QStringLiteral("2")}).exitCode, 0);
        QTRY_COMPARE(executed.count(), 1);
    }

    void peersOfAnotherUserAreRefused_data()
    {
        QTest::addColumn<uid_t>("peerUid");
        QTest::addColumn<bool>("served");
        QTest::newRow("same user") << geteuid() << true;
        QTest::newRow("another user") << uid_t(65534) << false;
    }

    void peersOfAnotherUserAreRefused()
    {
        QFETCH(uid_t, peerUid);
        QFETCH(bool, served);
        if (peerUid != geteuid() && geteuid() != 0)
            TAV_SKIP("needs root to connect as another user");
        dde::Server server(kService, kTopic);
        QVERIFY(server.Listen());
        QSignalSpy executed(&server, &dde::Server::Execute);
        const QByteArray path = QFile::encodeName(server.Path());
        // Path and message are built before the fork, so the child needs little beyond plain
        // system calls.
        const QByteArray message = dde::EncodeExecute(QStringLiteral("2"));

        // The child runs as the peer user but keeps root's file access, so that only the
        // server's own check can turn it away. Exit 0: acknowledged; 3: closed unanswered.
        const pid_t child = fork();
        if (child == 0) {
            // The order matters: seteuid also moves the file system user id, so setfsuid must come
            // after it to bring root's file access back.
            if (peerUid != geteuid()) {
                if (seteuid(peerUid) != 0)
                    _exit(10);
                setfsuid(0);
            }
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            qstrncpy(addr.sun_path, path.constData(), sizeof addr.sun_path);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
                _exit(11);
            // With MSG_NOSIGNAL, a connection the server has already closed makes send fail
            // instead of killing the child with SIGPIPE, which would not count as a normal exit.
            if (send(fd, message.constData(), message.size(), MSG_NOSIGNAL) != message.size())
                _exit(3); // already cut off
            pollfd wait{fd, POLLIN, 0};
            if (poll(&wait, 1, 5000) != 1)
                _exit(12);
            char answer = 0;
            // poll wakes for data and for a hang-up alike; the read tells them apart, giving one
            // byte for an answer and 0 for a close. Leaving through _exit skips the destructors
            // and exit handlers copied from the parent, among them those of its server.
            _exit(read(fd, &answer, 1) == 1 && answer == dde::AckByte ? 0 : 3);
        }
        QVERIFY(child > 0);
        int status = 0;
        bool reaped = false;
        // The server runs in this thread, so a blocking waitpid would stop it from answering the
        // child. The macro may evaluate its condition again after success, and the flag keeps
        // waitpid from being called for a child already collected.
        QTRY_VERIFY_WITH_TIMEOUT(reaped || (reaped = waitpid(child, &status, WNOHANG) == child), 8000);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), served ? 0 : 3);
        QTest::qWait(50);
        QCOMPARE(executed.count(), served ? 1 : 0);
    }

    void newestConversationsAreKept();
    void silentConversationsAreClosed();
    void floodUnderALowDescriptorLimit();
    void acceptWithoutDescriptorsWaits();
};


// Conversations beyond the limit: the oldest are closed, the newest kept, and a request after
// them acts. Each one here sends a request and then stays open, as a client that hangs would.
void TestDdeLink::newestConversationsAreKept()
{
    dde::Server server(kService, kTopic);
    QVERIFY(server.Listen());
    QSignalSpy executed(&server, &dde::Server::Execute);
    // With eight connections too many, clients 0 to 7 are the oldest and must be found closed
    // below, and the rest open.
    const int extra = 8;
    std::vector<int> clients;
    for (int i = 0; i < dde::Server::MaxConversations + extra; ++i) {
        const int fd = Connect(server.Path());
        QVERIFY(fd >= 0);
        clients.push_back(fd);
        QVERIFY2(SendAndAck(fd, QStringLiteral("9")), qPrintable(QString::number(i)));
    }
    QTest::qWait(50);
    for (int i = 0; i < int(clients.size()); ++i)
        QVERIFY2(ClosedByServer(clients[size_t(i)]) == (i < extra), qPrintable(QString::number(i)));
    // Being closed later takes nothing back: the requests of the eight dropped clients count too.
    QCOMPARE(executed.count(), int(clients.size()));

    QCOMPARE(RunDdeExec({kService, kTopic, QStringLiteral("2")}).exitCode, 0);
    QTRY_COMPARE(executed.count(), int(clients.size()) + 1);
    QCOMPARE(executed.last().at(0).toString(), QStringLiteral("2"));
    for (int fd : clients)
        close(fd);
}

// A conversation that sends nothing (or stops in the middle of a message, or stays after its
// request) is given a few seconds and then closed; the link serves others all along.
void TestDdeLink::silentConversationsAreClosed()
{
    dde::Server server(kService, kTopic);
    QVERIFY(server.Listen());
    QSignalSpy executed(&server, &dde::Server::Execute);
    const int silent = Connect(server.Path());
    const int halfway = Connect(server.Path());
    const int done = Connect(server.Path());
    QVERIFY(silent >= 0 && halfway >= 0 && done >= 0);
    // Three bytes do not even complete the four-byte length field.
    QCOMPARE(send(halfway, dde::EncodeExecute(QStringLiteral("1")).constData(), 3, MSG_NOSIGNAL), ssize_t(3));
    QVERIFY(SendAndAck(done, QStringLiteral("3")));

    // Halfway through the allowed time none of the three may be closed yet, so a server that drops
    // quiet clients at once fails here.
    QTest::qWait(dde::Server::IdleMs / 2);
    for (int fd : {silent, halfway, done})
        QVERIFY(!ClosedByServer(fd));
    QCOMPARE(RunDdeExec({kService, kTopic, QStringLiteral("4")}).exitCode, 0);

    QTRY_VERIFY_WITH_TIMEOUT(ClosedByServer(silent) && ClosedByServer(halfway) && ClosedByServer(done),
                             dde::Server::IdleMs + 3000);
    // The two are "3" from the client that stayed on and "4" from ddeexec.
    QTRY_COMPARE(executed.count(), 2); // the half message never ran
    for (int fd : {silent, halfway, done})
        close(fd);
}

// A server limited to 256 open files, flooded with 600 idle conversations: its socket stays, it
// keeps only its limit of them, sits idle while they wait, and a request after the flood acts.
void TestDdeLink::floodUnderALowDescriptorLimit()
{
    // The limit applies to the child process alone. This process holds the 600 client ends, so its
    // own limit of open files must be higher than that.
    ChildServer server(256);
    QVERIFY(!server.Path().isEmpty());
    std::vector<int> clients;
    for (int i = 0; i < 600; ++i) {
        const int fd = Connect(server.Path());
        QVERIFY2(fd >= 0, qPrintable(QStringLiteral("connection %1: %2").arg(i).arg(strerror(errno))));
        clients.push_back(fd);
    }
    const auto open = [&] {
        return std::count_if(clients.begin(), clients.end(), [](int fd) { return !ClosedByServer(fd); });
    };
    // Polled, because the child accepts and closes at its own pace after the last connect has
    // returned.
    QTRY_COMPARE(open(), ptrdiff_t(dde::Server::MaxConversations));
    QVERIFY(server.Running());
    QVERIFY(S_ISSOCK(ModeOf(server.Path())));

    const qint64 before = CpuMs(server.Pid());
    QTest::qWait(1000);
    const qint64 used = CpuMs(server.Pid()) - before;
    // A loop that keeps waking for connections it cannot settle would use close to 1000 ms here;
    // the bound allows a tenth of one processor.
    QVERIFY2(before >= 0 && used < 100, qPrintable(QStringLiteral("%1 ms of processor time in 1 s").arg(used)));

    // Blocking is fine here because the server lives in another process; a server in this thread
    // needs RunDdeExec.
    QCOMPARE(QProcess::execute(QStringLiteral(TAV_BIN_DIR "/ddeexec"), {kService, kTopic, QStringLiteral("2")}), 0);
    QCOMPARE(server.Expect(QStringLiteral("execute ")), QStringLiteral("execute 2"));
    for (int fd : clients)
        close(fd);
}

// Connections that come while the server has no descriptor left wait for it without a busy
// loop; the socket stays, and once descriptors are free they are taken and a request acts.
void TestDdeLink::acceptWithoutDescriptorsWaits()
{
    ChildServer server(128);
    QVERIFY(!server.Path().isEmpty());
    server.Send("fill");
    // Connecting before this answer could still find a free descriptor in the child, and the case
    // would not test the shortage.
    QVERIFY(!server.Expect(QStringLiteral("filled")).isEmpty());

    std::vector<int> waiting;
    for (int i = 0; i < 3; ++i) {
        // The kernel completes a connect to a listening socket before the server accepts it, so
        // these succeed while the child cannot take them.
        const int fd = Connect(server.Path());
        QVERIFY(fd >= 0);
        waiting.push_back(fd);
    }
    QProcess request;
    // Started without waiting for its end: it cannot be answered until the descriptors are freed
    // further down.
    request.start(QStringLiteral(TAV_BIN_DIR "/ddeexec"), {kService, kTopic, QStringLiteral("3")});
    QVERIFY(request.waitForStarted());

    const qint64 before = CpuMs(server.Pid());
    QTest::qWait(1500);
    const qint64 used = CpuMs(server.Pid()) - before;
    QVERIFY2(before >= 0 && used < 150, qPrintable(QStringLiteral("%1 ms of processor time in 1.5 s").arg(used)));
    QVERIFY(S_ISSOCK(ModeOf(server.Path())));
    // Waiting connections must be neither dropped nor answered: the clients are still open, and
    // ddeexec below is still waiting for its acknowledgement.
    for (int fd : waiting)
        QVERIFY(!ClosedByServer(fd));
    QVERIFY(request.state() == QProcess::Running);

    server.Send("free");
    QVERIFY(!server.Expect(QStringLiteral("freed")).isEmpty());
    // Nothing new connects between "free" and this line, so the server has to return to the
    // waiting connections by itself.
    QCOMPARE(server.Expect(QStringLiteral("execute ")), QStringLiteral("execute 3"));
    QTRY_COMPARE(request.state(), QProcess::NotRunning);
    QCOMPARE(request.exitCode(), 0);
    // A fresh connection shows that accepting works normally again, beyond clearing what had piled
    // up.
    const int late = Connect(server.Path());
    QVERIFY(late >= 0);
    QVERIFY(SendAndAck(late, QStringLiteral("9")));
    for (int fd : waiting)
        close(fd);
    close(late);
}

TAV_TEST_GUILESS_MAIN(TestDdeLink)
#include "test_dde_link.moc"
