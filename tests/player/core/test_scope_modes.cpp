// The scope on the main window: the mode switch by mouse with its wrap-around and the background
// each mode loads from the skin, and frames drawn from the engine as it stands when nothing plays.

#include "test_buttons_fixture.h"

#include "platform/audio/DMC.h"

#include <QMouseEvent>

using mainui::Fixture;

namespace {

// The key of the background of a mode, "" for none.
QString BackgroundKey(int mode)
{
    static const char* const keys[] = {"Spectrum1Background", "Spectrum2Background", "Spectrum3Background",
                                       "Spectrum4Background", "Spectrum5Background", "SpectrumBackgroundOff"};
    return mode >= 1 && mode <= 6 ? QString::fromLatin1(keys[mode - 1]) : QString();
}

QStringList BackgroundKeys()
{
    QStringList keys;
    for (int m = 1; m <= 6; ++m)
        keys << BackgroundKey(m);
    return keys;
}

QRgb Rgb(uint32_t colorValue) { return qRgb(colorValue & 0xFF, (colorValue >> 8) & 0xFF, (colorValue >> 16) & 0xFF); }

} // namespace

class TestScopeModes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { f.Stop(); }

    void modeSwitch_data();
    void modeSwitch();
    void switchWipesTheFrame();
    void framesOfAnIdleEngine();

private:
    frmMain& main() { return *f.main; }
    Fixture f;
};

void TestScopeModes::initTestCase()
{
    QVERIFY(f.Prepare());
    state.CurrentSkin = "Platinum";
    for (const QString& key : BackgroundKeys())
        QVERIFY2(Fixture::KeyOf(Fixture::SkinImage(key), BackgroundKeys()) == key, qPrintable(key));
}

void TestScopeModes::init()
{
    f.Start();
    main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&main()));
}

void TestScopeModes::modeSwitch_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("background"); // the key shown after the switch
    QTest::newRow("1 left") << 1 << 1 << 2 << "Spectrum2Background";
    QTest::newRow("4 left") << 4 << 1 << 5 << "Spectrum5Background";
    QTest::newRow("5 left: off") << 5 << 1 << 6 << "SpectrumBackgroundOff";
    QTest::newRow("6 left wraps to 1") << 6 << 1 << 1 << "Spectrum1Background";
    QTest::newRow("1 right wraps to 6") << 1 << 2 << 6 << "SpectrumBackgroundOff";
    QTest::newRow("6 right") << 6 << 2 << 5 << "Spectrum5Background";
    QTest::newRow("3 right") << 3 << 2 << 2 << "Spectrum2Background";
    QTest::newRow("middle keeps 3 and reloads it") << 3 << 4 << 3 << "Spectrum3Background";
    QTest::newRow("0 left") << 0 << 1 << 1 << "Spectrum1Background";
    // No background for values outside 1 to 6: the one shown before stays.
    QTest::newRow("0 right gives -1") << 0 << 2 << -1 << "Spectrum4Background";
    QTest::newRow("8 left gives 9") << 8 << 1 << 9 << "Spectrum4Background";
    QTest::newRow("8 right gives 7, then 1") << 8 << 2 << 1 << "Spectrum1Background";
    QTest::newRow("the top of the range stays") << 2147483647 << 1 << 2147483647 << "Spectrum4Background";
}

void TestScopeModes::modeSwitch()
{
    QFETCH(int, from);
    QFETCH(int, button);
    QFETCH(int, to);
    QFETCH(QString, background);
    // Start from a known background that no switch of the table loads by accident.
    state.SpectrumMode = 4;
    main().PicSpectrum1->SetPicture(Fixture::SkinImage("Spectrum4Background"));
    state.SpectrumMode = from;

    const auto b = button == 1 ? Qt::LeftButton : button == 2 ? Qt::RightButton : Qt::MiddleButton;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), main().PicSpectrum1->mapToGlobal(QPointF(5, 5)), b, b,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(main().PicSpectrum1, &press);
    QCOMPARE(state.SpectrumMode, to);
    QCOMPARE(Fixture::KeyOf(main().PicSpectrum1->Picture(), BackgroundKeys()), background);
}

void TestScopeModes::switchWipesTheFrame()
{
    ui::PictureBox& scope = *main().PicSpectrum1;
    state.SpectrumMode = 2;
    main().PicSpectrum1_MouseDown(4, 0, 0, 0);
    const QImage clean = scope.Image().copy();
    scope.Image().setPixel(10, 10, qRgb(255, 0, 0));
    main().PicSpectrum1_MouseDown(4, 0, 0, 0);
    QCOMPARE(scope.Image(), clean);
    QCOMPARE(state.SpectrumMode, 2);
    // The main menu's command steps on like a left click.
    main().PicSpectrum1_MouseDown(1, 0, 0, 0);
    QCOMPARE(state.SpectrumMode, 3);
}

void TestScopeModes::framesOfAnIdleEngine()
{
    // With nothing playing the engine hands out silence and levels of 0. The skin gives the scope
    // 156 x 30 pixels.
    ui::PictureBox& scope = *main().PicSpectrum1;
    QCOMPARE(scope.size(), QSize(156, 30));
    QCOMPARE(main().Peaks, (std::array<int32_t, 20>{}));

    // Mode 1: silence is the middle row, in the first trace colour, drawn over by the right
    // channel's trace when the engine counts two channels.
    state.SpectrumMode = 6;
    main().PicSpectrum1_MouseDown(1, 0, 0, 0);
    main().DrawScope(1);
    const QRgb trace = Rgb(main().DMC.IsMono() ? state.SpectrumColor1Left : state.SpectrumColor1Right);
    for (int x = 0; x < 156; ++x)
        QCOMPARE(scope.Image().pixel(x, 15), trace);

    // Mode 5: the one-pixel line of a silent level at column 154, row 28.
    state.SpectrumMode = 4;
    main().PicSpectrum1_MouseDown(1, 0, 0, 0);
    const QImage background = scope.Image().copy();
    main().DrawScope(5);
    QCOMPARE(scope.Image().pixel(154, 28), Rgb(state.SpectrumColor5));
    QCOMPARE(scope.Image().pixel(154, 27), background.pixel(154, 27));

    // Mode 4: silence decays every bar below the bottom edge: nothing but the background shows.
    main().DrawScope(4);
    QCOMPARE(main().Peaks[0], -750);
    QCOMPARE(scope.Image(), Fixture::SkinImage("Spectrum5Background").convertToFormat(scope.Image().format()));

    // Any other mode leaves the last frame.
    scope.Image().setPixel(3, 3, qRgb(1, 2, 3));
    main().DrawScope(6);
    main().DrawScope(0);
    QCOMPARE(scope.Image().pixel(3, 3), qRgb(1, 2, 3));
}

QTEST_MAIN(TestScopeModes)
#include "test_scope_modes.moc"
