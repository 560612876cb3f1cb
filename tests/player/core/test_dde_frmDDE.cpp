// The player's DDE window: which command each execute text selects, the hidden window itself,
// and requests sent by the real ddeexec program reaching the main window's commands.

#include "player/core/frmDDE.h"

#include <QApplication>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The commands a request ran, by name, in order.
struct Recorder : DdeCommands {
    // A test compares the whole list, so a command that runs twice, or in the wrong order, fails
    // it as surely as a missing one.
    QStringList calls;
    void imgPlayPause_Click() override { calls << "playpause"; }
    void imgPrev_Click() override { calls << "prev"; }
    void imgNext_Click() override { calls << "next"; }
    void imgShuffle_Click() override { calls << "shuffle"; }
    void imgRepeat_Click() override { calls << "repeat"; }
    DdeCommands& Commands() { return *this; }
};

// Returns the program's exit code, or -1 when it doesn't start within 5 seconds or is still
// running after about 10 seconds of waiting.
int RunDdeExec(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(TAV_BIN_DIR "/ddeexec"), args);
    if (!process.waitForStarted(5000))
        return -1;
    // The window that must answer lives in this same process, so the wait keeps the event loop
    // turning in 10 ms steps instead of blocking in waitForFinished.
    for (int waited = 0; process.state() != QProcess::NotRunning && waited < 10000; waited += 10)
        QTest::qWait(10);
    return process.state() == QProcess::NotRunning ? process.exitCode() : -1;
}

} // namespace

class TestDdeFrmDDE : public QObject {
    Q_OBJECT
private:
    QTemporaryDir runtime_;

private slots:
    // Runs before the other tests. The ddeexec child inherits the variable, so both sides of a
    // link use the same private directory.
    void initTestCase()
    {
        QVERIFY(runtime_.isValid());
        chmod(QFile::encodeName(runtime_.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    }

    // The first character alone decides: 0 to 4 select a command, 5 to 9 select none, and anything
    // else, even no text, counts as 0. So "4xyz" gives repeat, while " 2" gives playpause because
    // the blank is not skipped.
    void dispatch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("command"); // "" = nothing
        QTest::newRow("empty") << "" << "playpause";
        QTest::newRow("0") << "0" << "playpause";
        QTest::newRow("0 with more") << "09" << "playpause";
        QTest::newRow("1abc") << "1abc" << "prev";
        QTest::newRow("2") << "2" << "next";
        QTest::newRow("3") << "3" << "shuffle";
        QTest::newRow("4xyz") << "4xyz" << "repeat";
        for (char digit = '5'; digit <= '9'; ++digit)
            QTest::newRow(QByteArray(1, digit).constData()) << QString(QChar(digit)) << "";
        QTest::newRow("letter") << "a2" << "playpause";
        QTest::newRow("blank") << " 2" << "playpause";
        QTest::newRow("minus sign") << "-1" << "playpause";
        QTest::newRow("plus sign") << "+3" << "playpause";
        QTest::newRow("accented letter") << QString::fromUtf8("é2") << "playpause";
        // Unicode classes this character and the next row's as decimal digits, but only the ASCII
        // ones select by value.
        QTest::newRow("fullwidth digit") << QString::fromUtf8("２") << "playpause";
        QTest::newRow("Arabic-Indic digit") << QString::fromUtf8("٣") << "playpause";
        QTest::newRow("character beyond the basic plane") << QString::fromUtf8("🎵4") << "playpause";
        // Built from a QChar because a C string literal would end at the NUL.
        QTest::newRow("NUL first") << QString(QChar(0)) + "2" << "playpause";
    }

    void dispatch()
    {
        QFETCH(QString, text);
        QFETCH(QString, command);
        // Declared before the window, so it is destroyed after the window that calls into it.
        Recorder recorder;
        frmDDE dde(recorder.Commands());
        dde.Form_LinkExecute(text);
        QCOMPARE(recorder.calls, command.isEmpty() ? QStringList() : QStringList{command});
    }

    void hiddenWindow()
    {
        Recorder recorder;
        frmDDE dde(recorder.Commands());
        QCOMPARE(dde.windowTitle(), QStringLiteral("Tav Player DDE 010"));
        QVERIFY(dde.isWindow());
        QVERIFY(!dde.isVisible());
        // 2280 x 705 twips at 15 twips a pixel.
        QCOMPARE(dde.size(), QSize(152, 47));
        QVERIFY(!(dde.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                       | Qt::WindowCloseButtonHint)));
        QCOMPARE(frmDDE::ServiceName(), QStringLiteral("test_dde_frmDDE"));
    }

    void requestsFromDdeExec()
    {
        Recorder recorder;
        frmDDE dde(recorder.Commands());
        QVERIFY2(dde.LinkOpen(), qPrintable(dde.LinkError()));
        QCOMPARE(RunDdeExec({frmDDE::ServiceName(), QStringLiteral("frmDDE"), QStringLiteral("2")}), 0);
        // Retries, since the command may be recorded a little after ddeexec has ended.
        QTRY_COMPARE(recorder.calls, QStringList{"next"});
        // A request that selects no command still exits with 0. Had it run one, the name would
        // stand between "next" and "shuffle" below.
        QCOMPARE(RunDdeExec({frmDDE::ServiceName(), QStringLiteral("frmDDE"), QStringLiteral("7")}), 0);
        // The topic matches whatever its case.
        QCOMPARE(RunDdeExec({frmDDE::ServiceName(), QStringLiteral("FRMDDE"), QStringLiteral("3on")}), 0);
        QTRY_COMPARE(recorder.calls, (QStringList{"next", "shuffle"}));
        // Another topic of the same service is no link of ours.
        QCOMPARE(RunDdeExec({frmDDE::ServiceName(), QStringLiteral("frmMain"), QStringLiteral("2")}), 1);
    }

    void secondPlayerKeepsTheFirstOnesLink()
    {
        Recorder first, second;
        frmDDE dde(first.Commands());
        QVERIFY(dde.LinkOpen());
        {
            // This window is gone before the request below, which shows that neither its failed
            // attempt nor its destruction takes the first one's link away.
            frmDDE other(second.Commands());
            QVERIFY(!other.LinkOpen());
            QVERIFY(!other.LinkError().isEmpty());
        }
        QCOMPARE(RunDdeExec({frmDDE::ServiceName(), QStringLiteral("frmDDE"), QStringLiteral("4")}), 0);
        QTRY_COMPARE(first.calls, QStringList{"repeat"});
        QCOMPARE(second.calls, QStringList());
    }

    void linkEndsWithTheWindow()
    {
        Recorder recorder;
        {
            frmDDE dde(recorder.Commands());
            QVERIFY(dde.LinkOpen());
        }
        QCOMPARE(RunDdeExec({frmDDE::ServiceName(), QStringLiteral("frmDDE"), QStringLiteral("0")}), 1);
        // Gives a late command time to show up before the list is checked for being empty.
        QTest::qWait(20);
        QCOMPARE(recorder.calls, QStringList());
    }
};

QTEST_MAIN(TestDdeFrmDDE)
#include "test_dde_frmDDE.moc"
