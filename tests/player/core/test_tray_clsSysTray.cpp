// The player's tray object where the desktop has no tray (offscreen): the state it records,
// the tip rule, the click events and their guard, the default double-click, and the pictures.

#include "player/core/clsSysTray.h"

#include <QApplication>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

namespace {

QIcon Filled(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

QColor CentreOf(const QIcon& icon)
{
    return icon.pixmap(16).toImage().pixelColor(8, 8);
}

} // namespace

class TestTrayClsSysTray : public QObject {
    Q_OBJECT
private slots:
    void recordsStateWithoutATray()
    {
        QWidget window;
        clsSysTray tray;
        QSystemTrayIcon* shown = tray.findChild<QSystemTrayIcon*>();
        QVERIFY(shown);
        QVERIFY(!tray.TrayAvailable());
        QVERIFY(tray.DefaultDblClk());
        QVERIFY(tray.Icon().isNull());
        QVERIFY(tray.ToolTip().isEmpty());

        // Start-up gives window, picture and tip before any add.
        tray.setSourceWindow(&window);
        tray.setIcon(Filled(Qt::green));
        tray.setToolTip(QStringLiteral("Tav Player 2.2"));
        tray.setDefaultDblClk(false);
        QCOMPARE(tray.SourceWindow(), &window);
        QVERIFY(!tray.DefaultDblClk());
        QVERIFY(!tray.InSysTray());

        // The add shows the latest picture and tip; with no tray nothing becomes visible.
        tray.IconInSysTray();
        QVERIFY(tray.InSysTray());
        QVERIFY(!shown->isVisible());
        QCOMPARE(shown->toolTip(), QStringLiteral("Tav Player 2.2"));
        QCOMPARE(CentreOf(shown->icon()), QColor(Qt::green));

        // A second add (AlwaysTray on, then minimizing to the tray) keeps the one icon.
        tray.IconInSysTray();
        QVERIFY(tray.InSysTray());

        // Changes while the icon is there show at once; while it is away they wait for the add.
        tray.ChangeIcon(Filled(Qt::blue));
        QCOMPARE(CentreOf(shown->icon()), QColor(Qt::blue));
        tray.RemoveFromSysTray();
        QVERIFY(!tray.InSysTray());
        tray.RemoveFromSysTray();
        tray.ChangeIcon(Filled(Qt::red));
        tray.ChangeToolTip(QStringLiteral("Artist - Title"));
        QCOMPARE(CentreOf(tray.Icon()), QColor(Qt::red));
        QCOMPARE(CentreOf(shown->icon()), QColor(Qt::blue));
        tray.IconInSysTray();
        QCOMPARE(CentreOf(shown->icon()), QColor(Qt::red));
        QCOMPARE(shown->toolTip(), QStringLiteral("Artist - Title"));
    }

    void tipText_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("shown");
        const QString sixtyThree(63, u'a');
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("short") << "Tav Player 2.2" << "Tav Player 2.2";
        QTest::newRow("63 characters") << sixtyThree << sixtyThree;
        QTest::newRow("64 characters") << sixtyThree + "b" << sixtyThree;
        QTest::newRow("long title") << sixtyThree + " and much more" << sixtyThree;
        // Characters, not bytes: accented letters count once.
        QTest::newRow("accented letters") << QString(70, u'é') << QString(63, u'é');
        // A character outside the basic plane is kept whole, never split.
        const QString note = QString::fromUtf8("🎵");
        QTest::newRow("pair at the cut") << QString(62, u'a') + note + "tail" << QString(62, u'a') + note;
        QTest::newRow("pairs throughout") << note.repeated(70) << note.repeated(63);
    }

    void tipText()
    {
        QFETCH(QString, tip);
        QFETCH(QString, shown);
        QCOMPARE(TrayTipText(tip), shown);

        clsSysTray tray;
        tray.IconInSysTray();
        tray.setToolTip(tip);
        QCOMPARE(tray.ToolTip(), tip); // kept whole
        QCOMPARE(tray.ShownTip(), shown);
        QCOMPARE(tray.findChild<QSystemTrayIcon*>()->toolTip(), shown);
    }

    void minimizedWindowTakesTheTipAsCaption()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Tav Player 2.2"));
        window.show();
        clsSysTray tray;
        tray.setSourceWindow(&window);
        tray.setToolTip(QStringLiteral("First song"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tav Player 2.2"));
        window.showMinimized();
        QVERIFY(window.isMinimized());
        tray.setToolTip(QStringLiteral("Second song"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Second song"));
        // The caption stays after the window is restored.
        window.showNormal();
        tray.setToolTip(QStringLiteral("Third song"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Second song"));
    }

    void clickEvents()
    {
        QWidget window;
        clsSysTray tray;
        tray.setDefaultDblClk(false);
        tray.setSourceWindow(&window);
        tray.IconInSysTray();
        QSystemTrayIcon* shown = tray.findChild<QSystemTrayIcon*>();
        QStringList events;
        connect(&tray, &clsSysTray::LButtonDown, [&] { events << "LDown"; });
        connect(&tray, &clsSysTray::LButtonUp, [&] { events << "LUp"; });
        connect(&tray, &clsSysTray::LButtonDblClk, [&] { events << "LDbl"; });
        connect(&tray, &clsSysTray::RButtonDown, [&] { events << "RDown"; });
        connect(&tray, &clsSysTray::RButtonUp, [&] { events << "RUp"; });
        connect(&tray, &clsSysTray::RButtonDblClk, [&] { events << "RDbl"; });

        emit shown->activated(QSystemTrayIcon::Trigger);
        emit shown->activated(QSystemTrayIcon::DoubleClick);
        emit shown->activated(QSystemTrayIcon::MiddleClick);
        QCOMPARE(events, (QStringList{"LDown", "LUp", "LDbl", "LUp"}));
        // Without the default the double-click leaves window and icon alone.
        QVERIFY(!window.isVisible());
        QVERIFY(tray.InSysTray());

        events.clear();
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        emit shown->activated(QSystemTrayIcon::Context);
        emit shown->activated(QSystemTrayIcon::Context);
        QCOMPARE(events, (QStringList{"RDown", "RUp", "RDbl", "RUp"}));
    }

    void clicksWhileAHandlerRunsAreDropped()
    {
        QWidget window;
        clsSysTray tray;
        tray.setSourceWindow(&window);
        tray.IconInSysTray();
        QSystemTrayIcon* shown = tray.findChild<QSystemTrayIcon*>();
        QSignalSpy leftDown(&tray, &clsSysTray::LButtonDown);
        int menus = 0;
        // The tray menu of the right-button-up handler waits for the user; clicks on the icon
        // meanwhile reach the object again and must not run a second handler.
        connect(&tray, &clsSysTray::RButtonUp, [&] {
            ++menus;
            emit shown->activated(QSystemTrayIcon::Trigger);
            emit shown->activated(QSystemTrayIcon::Context);
        });
        emit shown->activated(QSystemTrayIcon::Context);
        QCOMPARE(menus, 1);
        QCOMPARE(leftDown.count(), 0);
        // Once it returns, clicks count again.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        emit shown->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(leftDown.count(), 1);
    }

    void defaultDoubleClickRestoresTheWindow()
    {
        QWidget window;
        clsSysTray tray;
        tray.setSourceWindow(&window);
        QSignalSpy doubleClicks(&tray, &clsSysTray::LButtonDblClk);
        tray.MinToSysTray();
        QVERIFY(tray.InSysTray());
        QVERIFY(!window.isVisible());

        QSystemTrayIcon* shown = tray.findChild<QSystemTrayIcon*>();
        emit shown->activated(QSystemTrayIcon::Trigger);
        emit shown->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        QVERIFY(!tray.InSysTray());
        QCOMPARE(doubleClicks.count(), 1);
    }

    void noClicksBeforeTheSourceWindowIsSet()
    {
        clsSysTray tray;
        tray.IconInSysTray();
        QSignalSpy rightUp(&tray, &clsSysTray::RButtonUp);
        QSystemTrayIcon* shown = tray.findChild<QSystemTrayIcon*>();
        emit shown->activated(QSystemTrayIcon::Context);
        QCOMPARE(rightUp.count(), 0);
        // Setting the window (twice, as a second start-up step might) hooks the clicks up once.
        QWidget window;
        tray.setSourceWindow(&window);
        tray.setSourceWindow(&window);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        emit shown->activated(QSystemTrayIcon::Context);
        QCOMPARE(rightUp.count(), 1);
    }

    void trayPictures()
    {
        QList<QImage> seen;
        for (int index = 1; index <= TrayIconCount; ++index) {
            const QIcon icon = TrayIcon(index);
            QVERIFY(!icon.isNull());
            QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
            QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
            const QImage image = icon.pixmap(32).toImage();
            QCOMPARE(image.size(), QSize(32, 32));
            // A disc that fills the middle, a light note on it, see-through corners.
            QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
            QCOMPARE(image.pixelColor(6, 16).alpha(), 255);
            QVERIFY(image.pixelColor(17, 12).lightness() > 230);
            for (const QImage& other : seen)
                QVERIFY2(other != image, qPrintable(QStringLiteral("picture %1 repeats another").arg(index)));
            seen << image;
        }
        // Numbers out of range give the nearest picture.
        QCOMPARE(TrayIcon(0).pixmap(32).toImage(), seen.first());
        QCOMPARE(TrayIcon(-5).pixmap(32).toImage(), seen.first());
        QCOMPARE(TrayIcon(19).pixmap(32).toImage(), seen.last());
    }
};

QTEST_MAIN(TestTrayClsSysTray)
#include "test_tray_clsSysTray.moc"
