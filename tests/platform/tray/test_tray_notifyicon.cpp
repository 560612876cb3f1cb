// The notification-area icon: the shell's refusals, the state kept where no tray exists, and
// the button messages made from Qt's activations.

#include "platform/tray/NotifyIcon.h"
#include "platform/tray/TrayClickTranslator.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <utility>
#include <vector>

using tray::Mouse;
using Reason = QSystemTrayIcon::ActivationReason;
using Clicks = std::vector<std::pair<Reason, qint64>>; // activation and its time in ms
using Messages = std::vector<Mouse>;
// The alias keeps the comma of std::pair out of the one-argument macro, and the registration lets
// the type be a test data column.
Q_DECLARE_METATYPE(Clicks)
Q_DECLARE_METATYPE(Messages)
Q_DECLARE_METATYPE(tray::Mouse)

class TestTrayNotifyIcon : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs activations and their times with the whole message list expected. The times
    // count against the 400 ms that translation() gives the translator, so a gap of 150 makes a
    // pair and one of 900 does not.
    void translation_data()
    {
        QTest::addColumn<Clicks>("clicks");
        QTest::addColumn<Messages>("messages");
        const Reason L = QSystemTrayIcon::Trigger, D = QSystemTrayIcon::DoubleClick,
                     R = QSystemTrayIcon::Context, M = QSystemTrayIcon::MiddleClick;
        const auto LDown = Mouse::LButtonDown, LUp = Mouse::LButtonUp, LDbl = Mouse::LButtonDblClk,
                   RDown = Mouse::RButtonDown, RUp = Mouse::RButtonUp, RDbl = Mouse::RButtonDblClk;
        QTest::newRow("left click") << Clicks{{L, 0}} << Messages{LDown, LUp};
        QTest::newRow("tray reports the double-click") << Clicks{{L, 0}, {D, 150}}
                                                       << Messages{LDown, LUp, LDbl, LUp};
        // The second Trigger comes 150 ms after the first, so its press becomes LDbl. The result
        // equals the row above, whichever way the tray reports the pair.
        QTest::newRow("tray reports two clicks") << Clicks{{L, 0}, {L, 150}}
                                                 << Messages{LDown, LUp, LDbl, LUp};
        QTest::newRow("two slow clicks") << Clicks{{L, 0}, {L, 900}}
                                         << Messages{LDown, LUp, LDown, LUp};
        // The click at 300 is only 150 ms after the second, but that one already closed a pair, so
        // the third begins with a plain LDown.
        QTest::newRow("third quick click starts anew") << Clicks{{L, 0}, {L, 150}, {L, 300}}
                                                       << Messages{LDown, LUp, LDbl, LUp, LDown, LUp};
        // A reported DoubleClick uses up the pair too: the Trigger 150 ms later is a first click
        // again.
        QTest::newRow("click after a reported double-click") << Clicks{{L, 0}, {D, 150}, {L, 300}}
                                                             << Messages{LDown, LUp, LDbl, LUp, LDown, LUp};
        QTest::newRow("right click") << Clicks{{R, 0}} << Messages{RDown, RUp};
        QTest::newRow("right double-click") << Clicks{{R, 0}, {R, 200}}
                                            << Messages{RDown, RUp, RDbl, RUp};
        QTest::newRow("left then right is no double-click") << Clicks{{L, 0}, {R, 100}}
                                                            << Messages{LDown, LUp, RDown, RUp};
        QTest::newRow("middle click is no message") << Clicks{{M, 0}} << Messages{};
        // The two left clicks are 100 ms apart, well within 400, yet the middle click between them
        // makes the translator forget the first.
        QTest::newRow("middle click breaks a pair") << Clicks{{L, 0}, {M, 50}, {L, 100}}
                                                    << Messages{LDown, LUp, LDown, LUp};
    }

    void translation()
    {
        QFETCH(Clicks, clicks);
        QFETCH(Messages, messages);
        // The translator remembers the last click between calls, so each row needs a fresh one,
        // and its clicks must go in by rising time.
        tray::ClickTranslator translator(400);
        Messages got;
        for (const auto& [reason, at] : clicks)
            for (Mouse m : translator.Translate(reason, at))
                got.push_back(m);
        QVERIFY(got == messages);
    }

    void requestsWithoutATray()
    {
        QVERIFY(!tray::NotifyIcon::TrayAvailable()); // offscreen has no tray
        tray::NotifyIcon icon;
        // The Qt icon is a child object of the NotifyIcon and exists before any Add, so its
        // tooltip and picture can be read directly.
        QSystemTrayIcon* shown = icon.findChild<QSystemTrayIcon*>();
        QVERIFY(shown);
        QPixmap red(16, 16), blue(16, 16);
        red.fill(Qt::red);
        blue.fill(Qt::blue);

        // Nothing to change or take away yet.
        QVERIFY(!icon.Modify(QIcon(red), QStringLiteral("tip")));
        QVERIFY(!icon.Delete());
        QVERIFY(!icon.IsAdded());

        QVERIFY(icon.Add(QIcon(red), QStringLiteral("first")));
        QVERIFY(icon.IsAdded());
        // Added and shown are separate states: without a tray the add succeeds and is remembered,
        // but nothing is visible.
        QVERIFY(!icon.IsShown());
        QCOMPARE(shown->toolTip(), QStringLiteral("first"));
        // A second add is refused and changes nothing.
        QVERIFY(!icon.Add(QIcon(blue), QStringLiteral("second")));
        QCOMPARE(shown->toolTip(), QStringLiteral("first"));
        // The centre pixel of the 16x16 picture is still red, so the refused add left the picture
        // alone as well as the tip.
        QCOMPARE(shown->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));

        QVERIFY(icon.Modify(QIcon(blue), QStringLiteral("changed")));
        QCOMPARE(shown->toolTip(), QStringLiteral("changed"));
        QCOMPARE(shown->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::blue));

        // Delete succeeds once per Add. Afterwards the same object can be added again with new
        // contents.
        QVERIFY(icon.Delete());
        QVERIFY(!icon.IsAdded());
        QVERIFY(!icon.Delete());
        QVERIFY(icon.Add(QIcon(red), QStringLiteral("again")));
        QCOMPARE(shown->toolTip(), QStringLiteral("again"));
    }

    void clicksReachOnlyAnIconInTheTray()
    {
        tray::NotifyIcon icon;
        QSystemTrayIcon* shown = icon.findChild<QSystemTrayIcon*>();
        QSignalSpy messages(&icon, &tray::NotifyIcon::MouseMessage);
        // Emitting Qt's own signal takes the place of a real click. Before Add the activation is
        // dropped, not queued, as the count of exactly 2 below shows.
        emit shown->activated(QSystemTrayIcon::Context);
        QCOMPARE(messages.count(), 0);
        icon.Add(QIcon(), QString());
        emit shown->activated(QSystemTrayIcon::Context);
        // One Context activation yields a press and a release, in that order.
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.at(0).at(0).value<tray::Mouse>(), Mouse::RButtonDown);
        QCOMPARE(messages.at(1).at(0).value<tray::Mouse>(), Mouse::RButtonUp);
    }
};

QTEST_MAIN(TestTrayNotifyIcon)
#include "test_tray_notifyicon.moc"
