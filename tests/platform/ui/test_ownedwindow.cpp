// Owned windows: tied to their owner without being its Qt child, and the program's own activation
// (the first showing, and each time the window becomes active coming from another of our windows).

#include "platform/ui/OwnedWindow.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

class TestOwnedWindow : public QObject {
    Q_OBJECT
private slots:
    void ownedWindowIsTransientAndActive()
    {
        QWidget owner;
        owner.resize(200, 100);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QWidget owned;
        owned.resize(100, 50);
        ui::ShowOwned(&owned, &owner);
        QVERIFY(QTest::qWaitForWindowActive(&owned));
        QVERIFY(owned.windowHandle());
        QCOMPARE(owned.windowHandle()->transientParent(), owner.windowHandle());
        // Not a Qt child: disabling the owner leaves the owned window usable.
        QCOMPARE(owned.parentWidget(), nullptr);
        owner.setEnabled(false);
        QVERIFY(owned.isEnabled());
    }

    void showingAnOpenWindowBringsItBack()
    {
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QWidget owned;
        ui::ShowOwned(&owned, &owner);
        QVERIFY(QTest::qWaitForWindowActive(&owned));
        owner.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        ui::ShowOwned(&owned, &owner);
        QVERIFY(QTest::qWaitForWindowActive(&owned));
        QVERIFY(owned.isVisible());
    }

    void activationFromOurWindowsCounts()
    {
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QWidget window;
        ui::ActivationWatch watch(&window);
        QSignalSpy activated(&watch, &ui::ActivationWatch::Activated);
        QCOMPARE(activated.count(), 0); // built, not shown: nothing yet
        ui::ShowOwned(&window, &other);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(activated.count(), 1); // the first showing
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(activated.count(), 1); // leaving it is no activation
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(activated.count(), 2); // back from another window of ours
    }
};

QTEST_MAIN(TestOwnedWindow)
#include "test_ownedwindow.moc"
