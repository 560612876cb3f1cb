// A window's enabled state shared by its holders: disabled while any holder holds it, enabled when
// the last one lets go, a release by a window that holds nothing changes nothing, and a holder that
// is destroyed lets go by itself.

#include "platform/ui/EnabledState.h"

#include <QtTest>
#include <QWidget>

#include <memory>

class TestEnabledState : public QObject {
    Q_OBJECT
private slots:
    // Steps on one window with two holders, A (the editor) and B (the file information window):
    // "+A" holds, "-A" releases; after each step the window's enabled flag and hold count.
    void holdsAndReleases_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<QList<int>>("holds");
        QTest::newRow("one holder") << QStringList{"+A", "-A"} << QList<bool>{false, true} << QList<int>{1, 0};
        QTest::newRow("release without a hold changes nothing")
            << QStringList{"+A", "-B", "-A"} << QList<bool>{false, false, true} << QList<int>{1, 1, 0};
        QTest::newRow("last holder frees it")
            << QStringList{"+A", "+B", "-A", "-B"} << QList<bool>{false, false, false, true} << QList<int>{1, 2, 1, 0};
        QTest::newRow("holding twice counts once")
            << QStringList{"+A", "+A", "-A"} << QList<bool>{false, false, true} << QList<int>{1, 1, 0};
        QTest::newRow("release of a free window") << QStringList{"-B"} << QList<bool>{true} << QList<int>{0};
    }

    void holdsAndReleases()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<bool>, enabled);
        QFETCH(QList<int>, holds);
        QWidget window;
        QObject a, b;
        for (int i = 0; i < steps.size(); ++i) {
            QObject* holder = steps[i].endsWith('A') ? &a : &b;
            if (steps[i].startsWith('+'))
                ui::HoldDisabled(&window, holder);
            else
                ui::ReleaseDisabled(&window, holder);
            QCOMPARE(window.isEnabled(), enabled[i]);
            QCOMPARE(ui::DisabledHolds(&window), holds[i]);
        }
    }

    void destroyedHolderLetsGo()
    {
        QWidget window;
        QObject other;
        auto editor = std::make_unique<QObject>();
        ui::HoldDisabled(&window, editor.get());
        ui::HoldDisabled(&window, &other);
        editor.reset();
        QCOMPARE(ui::DisabledHolds(&window), 1);
        QVERIFY(!window.isEnabled());
        ui::ReleaseDisabled(&window, &other);
        QVERIFY(window.isEnabled());
    }

    void nullsAreIgnored()
    {
        QWidget window;
        ui::HoldDisabled(nullptr, &window);
        ui::HoldDisabled(&window, nullptr);
        ui::ReleaseDisabled(nullptr, &window);
        QVERIFY(window.isEnabled());
        QCOMPARE(ui::DisabledHolds(nullptr), 0);
    }
};

QTEST_MAIN(TestEnabledState)
#include "test_enabledstate.moc"
