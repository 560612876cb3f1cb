// The end of the program asked for from outside: each end signal, and the session manager's quit,
// calls back once, from the event loop; the default handlers come back afterwards.
#include "platform/ui/SessionEnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <csignal>

class TestSessionEnd : public QObject {
    Q_OBJECT

private slots:
    void endSignalCallsBackOnce_data();
    void endSignalCallsBackOnce();
    void defaultHandlersComeBack();
    void sessionManagerQuitCallsBack(); // last: the application is asked to quit
};

void TestSessionEnd::endSignalCallsBackOnce_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestSessionEnd::endSignalCallsBackOnce()
{
    QFETCH(int, signal);
    int calls = 0;
    ui::SessionEnd end([&] { ++calls; });
    QVERIFY(!end.Requested());
    QCOMPARE(raise(signal), 0);
    QCOMPARE(calls, 0); // never from inside the handler
    QTRY_COMPARE(calls, 1);
    QVERIFY(end.Requested());
    // A second signal while the program ends changes nothing.
    QCOMPARE(raise(SIGTERM), 0);
    QTest::qWait(50);
    QCOMPARE(calls, 1);
}

void TestSessionEnd::defaultHandlersComeBack()
{
    { ui::SessionEnd end([] {}); }
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now {};
        QCOMPARE(sigaction(signal, nullptr, &now), 0);
        QVERIFY(now.sa_handler == SIG_DFL);
    }
}

void TestSessionEnd::sessionManagerQuitCallsBack()
{
    int calls = 0;
    ui::SessionEnd end([&] { ++calls; });
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    QCOMPARE(calls, 1);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    QCOMPARE(calls, 1);
}

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "test_session_end.moc"
