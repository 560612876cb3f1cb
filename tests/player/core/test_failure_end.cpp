// A failure that no part of the player handles ends the program with a message that says what
// failed: thrown from an event handler, or out of the start-up. The program (a child process of
// the player's application object) writes the message to standard error and shows it in a
// message box, then ends with exit code 70.

#include <QProcess>
#include <QTest>

class TestFailureEnd : public QObject {
    Q_OBJECT
private slots:
    void failureEndsTheProgramSayingWhat_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("no memory left, in an event")
            << "memory" << "Tav Player has to end: there is not enough memory left.";
        QTest::newRow("another failure, in an event")
            << "other" << "Tav Player has to end: an unexpected failure (the disk is on fire).";
        QTest::newRow("a failure of no known kind, in an event")
            << "unknown" << "Tav Player has to end: an unexpected failure.";
        QTest::newRow("a failure of the start-up")
            << "startup" << "Tav Player has to end: an unexpected failure (the disk is on fire).";
    }

    void failureEndsTheProgramSayingWhat()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(FAILURE_CHILD), {failure});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 70);
        QVERIFY2(QString::fromLocal8Bit(child.readAllStandardError()).split('\n').contains(message),
                 qPrintable(message));
        QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()),
                 QString("message box \"Tav Player\", critical 1: %1\n").arg(message));
    }
};

QTEST_GUILESS_MAIN(TestFailureEnd)
#include "test_failure_end.moc"
