// The move rule of the borderless windows: which place a drag request ends at, against a work
// area, with and without snapping.

#include "shared/WindowSnap.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(WorkAreaRect)

class TestSnap : public QObject {
    Q_OBJECT
private slots:
    void snappedPosition_data();
    void snappedPosition();
    void readWorkArea();
};

void TestSnap::snappedPosition_data()
{
    QTest::addColumn<WorkAreaRect>("area");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<QPoint>("requested");
    QTest::addColumn<QPoint>("expected");

    // A 1280 x 1000 work area (a panel below), a window of 400 x 170.
    const WorkAreaRect a{0, 0, 1280, 1000};
    // Right edge of the window at 1280 - d for a left of 880 - d; bottom at 1000 - d for a top of
    // 830 - d.
    QTest::newRow("off: anywhere, also off screen") << a << 400 << 170 << false << QPoint(-350, 1900) << QPoint(-350, 1900);
    QTest::newRow("off: near an edge stays") << a << 400 << 170 << false << QPoint(5, 5) << QPoint(5, 5);
    QTest::newRow("in the middle") << a << 400 << 170 << true << QPoint(500, 400) << QPoint(500, 400);
    QTest::newRow("right edge 19 inside snaps") << a << 400 << 170 << true << QPoint(861, 400) << QPoint(880, 400);
    QTest::newRow("right edge 20 inside stays") << a << 400 << 170 << true << QPoint(860, 400) << QPoint(860, 400);
    QTest::newRow("right edge 19 beyond snaps") << a << 400 << 170 << true << QPoint(899, 400) << QPoint(880, 400);
    QTest::newRow("right edge 20 beyond stays") << a << 400 << 170 << true << QPoint(900, 400) << QPoint(900, 400);
    QTest::newRow("left edge 19 inside snaps") << a << 400 << 170 << true << QPoint(19, 400) << QPoint(0, 400);
    QTest::newRow("left edge 20 inside stays") << a << 400 << 170 << true << QPoint(20, 400) << QPoint(20, 400);
    QTest::newRow("left edge 19 beyond snaps") << a << 400 << 170 << true << QPoint(-19, 400) << QPoint(0, 400);
    QTest::newRow("left edge 20 beyond stays") << a << 400 << 170 << true << QPoint(-20, 400) << QPoint(-20, 400);
    QTest::newRow("bottom edge 19 inside snaps") << a << 400 << 170 << true << QPoint(500, 811) << QPoint(500, 830);
    QTest::newRow("bottom edge 20 inside stays") << a << 400 << 170 << true << QPoint(500, 810) << QPoint(500, 810);
    QTest::newRow("bottom edge 19 beyond snaps") << a << 400 << 170 << true << QPoint(500, 849) << QPoint(500, 830);
    QTest::newRow("bottom edge 20 beyond stays") << a << 400 << 170 << true << QPoint(500, 850) << QPoint(500, 850);
    QTest::newRow("top edge 19 beyond snaps") << a << 400 << 170 << true << QPoint(500, -19) << QPoint(500, 0);
    QTest::newRow("top edge 20 inside stays") << a << 400 << 170 << true << QPoint(500, 20) << QPoint(500, 20);
    QTest::newRow("corner: both axes snap") << a << 400 << 170 << true << QPoint(-7, 843) << QPoint(0, 830);
    QTest::newRow("along a snapped edge the other axis is free") << a << 400 << 170 << true << QPoint(321, 3) << QPoint(321, 0);
    // Width within 40 of the area's: both side bands hold, the right edge wins; the same for the
    // bottom over the top.
    QTest::newRow("right wins over left") << a << 1250 << 170 << true << QPoint(12, 400) << QPoint(30, 400);
    QTest::newRow("bottom wins over top") << a << 400 << 975 << true << QPoint(500, 10) << QPoint(500, 25);
    // A work area that does not start at 0 (panels at the top and the left).
    const WorkAreaRect b{64, 28, 1280, 1024};
    QTest::newRow("offset area: left band at its left") << b << 400 << 170 << true << QPoint(80, 500) << QPoint(64, 500);
    QTest::newRow("offset area: 0 is outside the band") << b << 400 << 170 << true << QPoint(0, 500) << QPoint(0, 500);
    QTest::newRow("offset area: top band at its top") << b << 400 << 170 << true << QPoint(500, 40) << QPoint(500, 28);
    QTest::newRow("offset area: bottom") << b << 400 << 170 << true << QPoint(500, 860) << QPoint(500, 854);
    // Far off the screen: no overflow into a band.
    QTest::newRow("far off") << a << 400 << 170 << true << QPoint(2147483000, -2147483000)
                             << QPoint(2147483000, -2147483000);
}

void TestSnap::snappedPosition()
{
    QFETCH(WorkAreaRect, area);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, snap);
    QFETCH(QPoint, requested);
    QFETCH(QPoint, expected);
    QCOMPARE(WindowSnap::SnappedPosition(requested.x(), requested.y(), width, height, area, snap), expected);
}

void TestSnap::readWorkArea()
{
    // The screen of main() below: 1280 x 1024 pixels from (64, 28). Right and Bottom lie just past
    // its last pixel.
    WorkAreaRect area{1, 2, 3, 4};
    QVERIFY(WindowSnap::ReadWorkArea(area));
    QCOMPARE(area.Left, 64);
    QCOMPARE(area.Top, 28);
    QCOMPARE(area.Right, 1344);
    QCOMPARE(area.Bottom, 1052);
}

// The offscreen platform with one screen of a known place and size, which it reports whole as
// the work area.
int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no scratch folder");
    QFile screens(dir.filePath("screens.json"));
    if (!screens.open(QIODevice::WriteOnly) ||
        screens.write(R"({"screens": [{"name": "work", "x": 64, "y": 28, "width": 1280, "height": 1024}]})") < 0)
        qFatal("cannot write %s", qPrintable(screens.fileName()));
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));

    QGuiApplication app(argc, argv);
    TestSnap test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_snap.moc"
