// Scope frames drawn from known wave buffers and levels: which pixels of the scope's image each
// display sets, on a scope of the design size (156 x 30 pixels, 2340 x 450 twips).

#include "core/ScopeDrawing.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

using namespace ScopeDrawing;

namespace {

const QRgb Background = qRgb(0x10, 0x20, 0x30);
// Colour values have red in the low byte.
const Colors TestColors{0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};
const QRgb Left = qRgb(0xFF, 0, 0);
const QRgb Right = qRgb(0, 0xFF, 0);
const QRgb Lines = qRgb(0, 0, 0xFF);
const QRgb Bars = qRgb(0xFF, 0xFF, 0);
const QRgb TraceColor = qRgb(0xFF, 0, 0xFF);

// An engine that hands out a fixed buffer and fixed levels and records what it was asked.
struct FakeEngine : EngineData {
    bool mono = true;
    std::vector<int16_t> samples = std::vector<int16_t>(WaveBufferLength, 0);
    int32_t levelA = 0, levelB = 0;
    mutable std::vector<int32_t> counts; // the count of every GetWaveData
    mutable int calls = 0;

    bool IsMono() const override { ++calls; return mono; }
    void GetWaveData(int16_t* buffer, int32_t count) const override
    {
        ++calls;
        counts.push_back(count);
        for (int i = 0; i < count; ++i)
            buffer[i] = samples[i];
    }
    int32_t LevelA() const override { ++calls; return levelA; }
    int32_t LevelB() const override { ++calls; return levelB; }
    const EngineData& Data() const { return *this; }
};

QImage SolidPicture(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The rows of one column that hold the colour.
std::set<int> RowsOf(const QImage& image, int x, QRgb color)
{
    std::set<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) == color)
            rows.insert(y);
    return rows;
}

std::set<int> Range(int from, int to)
{
    std::set<int> s;
    for (int i = from; i <= to; ++i)
        s.insert(i);
    return s;
}

// Every pixel of the image is one of the given colours.
bool OnlyColors(const QImage& image, std::initializer_list<QRgb> colors)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::find(colors.begin(), colors.end(), image.pixel(x, y)) == colors.end())
                return false;
    return true;
}

} // namespace

class TestScope : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void oscilloscopeSilence();
    void oscilloscopeFullScaleSine();
    void oscilloscopeMonoShowsOnlyFirst250();
    void oscilloscopeStereoTwoTraces();
    void sampleLines_data();
    void sampleLines();
    void levelBars();
    void peakBarsRiseAndDecay();
    void levelTraceScrolls();
    void levelTraceOnWideScope();
    void levelTraceOnNarrowScope();
    void otherModesDrawNothing_data();
    void otherModesDrawNothing();
    void pieces();
    void directRowsDrawAsSetPixel_data();
    void directRowsDrawAsSetPixel();
    void framesAreOnScreenWhenDrawn_data();
    void framesAreOnScreenWhenDrawn();
    void sampleRowsAreTheFormulas();
    void tracesDrawAsPointByPoint_data();
    void tracesDrawAsPointByPoint();
    void levelBarsDrawAsByPainter_data();
    void levelBarsDrawAsByPainter();

private:
    void Draw(int mode)
    {
        DrawFrame(mode, engine.Data(), *scope, *loader, bar, peaks, TestColors);
    }
    const QImage& Image() const { return scope->Image(); }

    FakeEngine engine;
    ui::PictureBox* scope = nullptr;
    ui::PictureBox* loader = nullptr;
    QImage bar;
    PeakHeights peaks{};
};

void TestScope::init()
{
    engine = FakeEngine();
    peaks = {};
    scope = new ui::PictureBox;
    scope->resize(156, 30);
    scope->SetPicture(SolidPicture(156, 30, Background));
    loader = new ui::PictureBox;
    loader->SetAutoSize(true);
    loader->SetPicture(SolidPicture(40, 40, qRgb(1, 2, 3))); // whatever the skin loader left
    // A bar whose columns differ, so that an unscaled copy can be told from a scaled one.
    bar = QImage(160, 12, QImage::Format_RGB32);
    for (int x = 0; x < bar.width(); ++x)
        for (int y = 0; y < bar.height(); ++y)
            bar.setPixel(x, y, qRgb(x, 200, y));
}

void TestScope::cleanup()
{
    delete scope;
    delete loader;
}

void TestScope::oscilloscopeSilence()
{
    // Silence lies at (0 + 32768) / 65535 of the height: 225 twips, row 15, across the width.
    Draw(Oscilloscope);
    QCOMPARE(engine.counts, std::vector<int32_t>{500});
    for (int x = 0; x < 156; ++x)
        QCOMPARE(RowsOf(Image(), x, Left), std::set<int>{15});
    QVERIFY(OnlyColors(Image(), {Background, Left}));
}

void TestScope::oscilloscopeFullScaleSine()
{
    // The lowest sample is at the top edge, the highest at the bottom edge.
    for (int i = 0; i < 500; ++i)
        engine.samples[i] = static_cast<int16_t>(std::lround(32767 * std::sin(2 * std::numbers::pi * i / 50.0)));
    Draw(Oscilloscope);
    bool top = false, bottom = false;
    for (int x = 0; x < 156; ++x) {
        top = top || Image().pixel(x, 0) == Left;
        bottom = bottom || Image().pixel(x, 29) == Left;
    }
    QVERIFY(top);
    QVERIFY(bottom);
    QVERIFY(OnlyColors(Image(), {Background, Left}));
}

void TestScope::oscilloscopeMonoShowsOnlyFirst250()
{
    // In mono sample i lies at W * i / 250: samples from 250 on are beyond the right edge.
    for (int i = 250; i < 500; ++i)
        engine.samples[i] = -32768;
    Draw(Oscilloscope);
    for (int x = 0; x < 156; ++x)
        QVERIFY2(Image().pixel(x, 0) == Background, qPrintable(QString("column %1").arg(x)));
    QCOMPARE(RowsOf(Image(), 100, Left), std::set<int>{15});
}

void TestScope::oscilloscopeStereoTwoTraces()
{
    // Left channel at the highest value (bottom edge, clipped), right at the lowest (top edge):
    // the first trace zig-zags over the whole height, the second runs along the top row.
    engine.mono = false;
    for (int i = 0; i < 1000; i += 2) {
        engine.samples[i] = 32767;
        engine.samples[i + 1] = -32768;
    }
    Draw(Oscilloscope);
    QCOMPARE(engine.counts, std::vector<int32_t>{1000});
    for (int x = 0; x < 156; ++x) {
        QCOMPARE(RowsOf(Image(), x, Right), std::set<int>{0});
        QCOMPARE(RowsOf(Image(), x, Left), Range(1, 29));
    }
}

void TestScope::sampleLines_data()
{
    QTest::addColumn<bool>("mono");
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("lastColumn");
    QTest::addColumn<std::set<int>>("rows");
    // s / 72 + 225 twips: 7200 gives 325 (row 22), -7200 gives 125 (row 8); lines from row 15.
    QTest::newRow("mono, positive points down") << true << 7200 << 155 << Range(15, 22);
    QTest::newRow("stereo, negative points up") << false << -7200 << 155 << Range(8, 15);
    QTest::newRow("mono, zero is one pixel") << true << 0 << 155 << std::set<int>{15};
    QTest::newRow("stereo, full scale clipped") << false << 32767 << 155 << Range(15, 29);
}

void TestScope::sampleLines()
{
    QFETCH(bool, mono);
    QFETCH(int, sample);
    QFETCH(int, lastColumn);
    QFETCH(std::set<int>, rows);
    engine.mono = mono;
    for (int i = 0; i < 1000; ++i)
        engine.samples[i] = static_cast<int16_t>(sample);
    Draw(SampleLines);
    for (int x = 0; x <= lastColumn; ++x)
        QCOMPARE(RowsOf(Image(), x, Lines), rows);
    QVERIFY(OnlyColors(Image(), {Background, Lines}));
}

void TestScope::levelBars()
{
    // a = Int(2340 / 128 * 64) = 1170 twips = 78 pixels at (30, 30) twips = pixel (2, 2); b of a
    // full level is the scope's width, clipped at the right edge, at pixel (2, 16).
    engine.levelA = 64;
    engine.levelB = 128;
    Draw(LevelBars);
    for (int x = 0; x < 156; ++x)
        for (int y = 0; y < 30; ++y) {
            QRgb expected = Background;
            if (y >= 2 && y < 14 && x >= 2 && x < 80)
                expected = bar.pixel(x - 2, y - 2);
            if (y >= 16 && y < 28 && x >= 2)
                expected = bar.pixel(x - 2, y - 16);
            QVERIFY2(Image().pixel(x, y) == expected, qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
        }

    // A level of 0 draws no bar; the other one still shows.
    engine.levelA = 0;
    engine.levelB = 7; // Int(2340 / 128 * 7) = 127 twips = 8 pixels
    Draw(LevelBars);
    QCOMPARE(Image().pixel(5, 5), Background);
    QCOMPARE(Image().pixel(9, 20), bar.pixel(7, 4));
    QCOMPARE(Image().pixel(10, 20), Background);
}

void TestScope::peakBarsRiseAndDecay()
{
    // w = Int(2340 / 20) = 117; bar k spans twips 117k + 20 to 117k + 87 and rises Peaks / 52
    // twips from the bottom edge (450, pixel 30).
    for (int k = 0; k < 20; ++k)
        engine.samples[25 * k] = static_cast<int16_t>(k == 3 ? 0 : 10400);
    Draw(PeakBars);
    QCOMPARE(peaks[0], 10400);
    QCOMPARE(peaks[3], -750); // a tie decays too
    // Bar 0: columns 1 (20 twips) to 6 (87 twips); top at 450 - 200 = 250 twips, row 17.
    for (int x = 0; x < 9; ++x)
        QVERIFY2(RowsOf(Image(), x, Bars) == ((x >= 1 && x <= 6) ? Range(17, 29) : std::set<int>{}), qPrintable(QString("column %1 rows %2").arg(x).arg(RowsOf(Image(), x, Bars).size())));
    // Bar 1: columns 9 (137 twips) to 14 (204 twips).
    QCOMPARE(RowsOf(Image(), 9, Bars), Range(17, 29));
    QCOMPARE(RowsOf(Image(), 15, Bars), std::set<int>{});
    // Bar 3 has sunk below the bottom edge: nothing shows.
    for (int x = 24; x <= 29; ++x)
        QCOMPARE(RowsOf(Image(), x, Bars), std::set<int>{});

    // Silence: each bar sinks by 750; 9650 / 52 = 185.6 twips, top at 264.4 twips, row 18.
    std::fill(engine.samples.begin(), engine.samples.end(), 0);
    Draw(PeakBars);
    QCOMPARE(peaks[0], 9650);
    QCOMPARE(peaks[3], 0); // silence lies above the sunk bar: it rises to 0
    QCOMPARE(RowsOf(Image(), 3, Bars), Range(18, 29));

    // A louder sample raises the bar at once.
    engine.samples[0] = 20800; // 400 twips up: row 3
    Draw(PeakBars);
    QCOMPARE(peaks[0], 20800);
    QCOMPARE(RowsOf(Image(), 3, Bars), Range(3, 29));
    QVERIFY(OnlyColors(Image(), {Background, Bars}));
}

void TestScope::levelTraceScrolls()
{
    // The line sits at W - 30 = 2310 twips, column 154, from 420 twips (row 28) up by h.
    engine.levelA = 128;
    engine.levelB = 128; // h = Int(420 / 256 * 256) = 420: up to row 0
    Draw(LevelTrace);
    QCOMPARE(RowsOf(Image(), 154, TraceColor), Range(0, 28));

    engine.levelA = 0;
    engine.levelB = 0; // h = 1: a line of one pixel
    Draw(LevelTrace);
    QCOMPARE(RowsOf(Image(), 154, TraceColor), std::set<int>{28});
    // Last frame's line moved one column left; row 0 lies outside the moved block.
    QCOMPARE(RowsOf(Image(), 153, TraceColor), Range(1, 28));

    for (int i = 0; i < 152; ++i)
        Draw(LevelTrace);
    QCOMPARE(RowsOf(Image(), 1, TraceColor), Range(1, 28));
    Draw(LevelTrace);
    // Column 0 is outside the block: the old line has left the picture, and the one-pixel lines
    // of the later frames fill columns 1 to 154.
    QCOMPARE(RowsOf(Image(), 0, TraceColor), std::set<int>{});
    for (int x = 1; x <= 154; ++x)
        QCOMPARE(RowsOf(Image(), x, TraceColor), std::set<int>{28});
    QVERIFY(OnlyColors(Image(), {Background, TraceColor}));
}

void TestScope::levelTraceOnWideScope()
{
    // On a scope of 200 pixels the line (3000 - 30 twips, column 198) lies outside the 154-column
    // block, so the next frame clears it instead of moving it.
    scope->resize(200, 30);
    scope->SetPicture(SolidPicture(200, 30, Background));
    engine.levelA = engine.levelB = 128;
    Draw(LevelTrace);
    QCOMPARE(RowsOf(Image(), 198, TraceColor), Range(0, 28));
    engine.levelA = engine.levelB = 0;
    Draw(LevelTrace);
    QCOMPARE(RowsOf(Image(), 198, TraceColor), std::set<int>{28});
    for (int x = 0; x < 198; ++x)
        QCOMPARE(RowsOf(Image(), x, TraceColor), std::set<int>{});
}

void TestScope::levelTraceOnNarrowScope()
{
    // On a scope of 100 x 20 pixels the block's source columns end at the scope's right edge: its
    // last column, 99, takes the scratch box's cleared pixels one row higher, every frame, and the
    // next frame moves them on to the left like any other.
    const QRgb Scratch = qRgb(1, 2, 3);
    scope->resize(100, 20);
    scope->SetPicture(SolidPicture(100, 20, Background));
    loader->SetPicture(SolidPicture(120, 40, Scratch)); // the scratch box takes the scope's size
    engine.levelA = engine.levelB = 128; // h = Int(270 / 256 * 256) = 270: rows 18 up to 0
    Draw(LevelTrace);
    QCOMPARE(RowsOf(Image(), 98, TraceColor), Range(0, 18));
    QCOMPARE(RowsOf(Image(), 99, Scratch), Range(1, 19));
    QCOMPARE(RowsOf(Image(), 97, Background), Range(0, 19));

    engine.levelA = engine.levelB = 0; // one pixel at row 18
    Draw(LevelTrace);
    QCOMPARE(RowsOf(Image(), 97, TraceColor), Range(1, 18)); // row 0 lay outside the block
    QCOMPARE(RowsOf(Image(), 98, TraceColor), std::set<int>{18});
    QCOMPARE(RowsOf(Image(), 98, Scratch), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19}));
    QCOMPARE(RowsOf(Image(), 99, Scratch), Range(1, 19));
    QCOMPARE(RowsOf(Image(), 96, Background), Range(0, 19));
    QCOMPARE(RowsOf(Image(), 0, Background), Range(0, 19));
    QVERIFY(OnlyColors(Image(), {Background, TraceColor, Scratch}));
}

void TestScope::otherModesDrawNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("off") << 6;
    QTest::newRow("0") << 0;
    QTest::newRow("7") << 7;
    QTest::newRow("-1") << -1;
}

void TestScope::otherModesDrawNothing()
{
    QFETCH(int, mode);
    QImage& image = scope->Image();
    image.setPixel(3, 3, Left); // a frame left from earlier stays
    Draw(mode);
    QCOMPARE(engine.calls, 0);
    QCOMPARE(Image().pixel(3, 3), Left);
}

void TestScope::pieces()
{
    QCOMPARE(PixelOf(2310, 420), QPoint(154, 28));
    QCOMPARE(PixelOf(22.5, 7.5), QPoint(2, 0)); // halves to even
    QCOMPARE(LevelTraceHeight(450, 0, 0), 1);
    QCOMPARE(LevelTraceHeight(450, 1, 0), 1);  // Int(420 / 256) = 1
    QCOMPARE(LevelTraceHeight(450, 64, 64), 210);
    QCOMPARE(LevelTraceHeight(450, 3, 3), 9); // Int(9.84)
    QCOMPARE(LevelBarWidth(2340, 1), 18);     // Int(18.28)
    QCOMPARE(LevelBarWidth(2340, 128), 2340);

    // Lines include both ends; the part off the image is left out and the rest is the same line.
    const auto linePixels = [](QSize size, QPoint from, QPoint to) {
        QImage image = SolidPicture(size.width(), size.height(), Background);
        DrawLine(image, from, to, Left);
        std::set<std::pair<int, int>> pixels;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == Left)
                    pixels.insert({x, y});
        return pixels;
    };
    using Pixels = std::set<std::pair<int, int>>;
    QCOMPARE(linePixels(QSize(6, 5), QPoint(1, 1), QPoint(4, 3)), (Pixels{{1, 1}, {2, 2}, {3, 2}, {4, 3}}));
    QCOMPARE(linePixels(QSize(4, 5), QPoint(1, 1), QPoint(4, 3)), (Pixels{{1, 1}, {2, 2}, {3, 2}}));
    QCOMPARE(linePixels(QSize(6, 5), QPoint(4, 3), QPoint(1, 1)), (Pixels{{4, 3}, {3, 2}, {2, 2}, {1, 1}}));
    QCOMPARE(linePixels(QSize(6, 5), QPoint(2, 4), QPoint(2, 1)), (Pixels{{2, 1}, {2, 2}, {2, 3}, {2, 4}}));
    QCOMPARE(linePixels(QSize(6, 3), QPoint(2, 4), QPoint(2, 1)), (Pixels{{2, 1}, {2, 2}}));

    // A block copy leaves out what lies outside either image.
    QImage source = SolidPicture(4, 4, Left);
    QImage target = SolidPicture(3, 3, Background);
    CopyBlock(source, QPoint(2, 2), 5, 5, target, QPoint(1, 1));
    QCOMPARE(RowsOf(target, 0, Left), std::set<int>{});
    QCOMPARE(RowsOf(target, 1, Left), (std::set<int>{1, 2}));
    QCOMPARE(RowsOf(target, 2, Left), (std::set<int>{1, 2}));
}

void TestScope::sampleRowsAreTheFormulas()
{
    // Every sample value, on scopes from one pixel to thousands high (the blocks of values then
    // hold several rows each).
    for (SampleRows::Formula formula : {&OscilloscopeRow, &SampleLineRow}) {
        for (int pixels : {1, 2, 30, 31, 156, 1024, 4000}) {
            const int H = pixels * 15;
            const SampleRows rows(formula, H);
            for (int v = -32768; v <= 32767; ++v)
                if (rows(int16_t(v)) != formula(int16_t(v), H))
                    QFAIL(qPrintable(QString("height %1, sample %2: %3 instead of %4")
                                         .arg(H).arg(v).arg(rows(int16_t(v))).arg(formula(int16_t(v), H))));
        }
    }
    // The formulas themselves: silence in the middle, the extremes at the edges.
    QCOMPARE(OscilloscopeRow(0, 450), 15);
    QCOMPARE(OscilloscopeRow(-32768, 450), 0);
    QCOMPARE(OscilloscopeRow(32767, 450), 30);
    QCOMPARE(SampleLineRow(0, 450), 15);
    QCOMPARE(SampleLineRow(-32768, 450), -15);
}

void TestScope::tracesDrawAsPointByPoint_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("mono");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("shape"); // 0 a sine, 1 noise over the full range, 2 the extremes
    for (int mode : {int(Oscilloscope), int(SampleLines)})
        for (bool mono : {false, true})
            for (QSize size : {QSize(156, 30), QSize(400, 100), QSize(40, 7)})
                for (int shape : {0, 1, 2})
                    QTest::addRow("mode %d, %s, %dx%d, shape %d", mode, mono ? "mono" : "stereo", size.width(),
                                  size.height(), shape)
                        << mode << mono << size << shape;
}

// Modes 1 and 2 look up rows and columns in tables and plot steps to the next column at once; the
// frame is what the formulas give point by point, joined by lines plotted pixel by pixel.
void TestScope::tracesDrawAsPointByPoint()
{
    QFETCH(int, mode);
    QFETCH(bool, mono);
    QFETCH(QSize, size);
    QFETCH(int, shape);
    engine.mono = mono;
    uint32_t noise = 12345;
    for (int i = 0; i < WaveBufferLength; ++i) {
        noise = noise * 1103515245u + 12345u;
        engine.samples[size_t(i)] = shape == 0   ? int16_t(20000 * std::sin(i * 2 * std::numbers::pi / 37.0))
                                    : shape == 1 ? int16_t(noise >> 16)
                                                 : int16_t(i % 3 == 0 ? -32768 : 32767);
    }
    scope->resize(size);
    scope->SetPicture(SolidPicture(size.width(), size.height(), Background));
    Draw(mode);

    // Pixel by pixel through QImage on a 24-bit image, from the points' formulas.
    QImage expected = SolidPicture(size.width(), size.height(), Background).convertToFormat(QImage::Format_RGB888);
    const int W = scope->ScaleWidth(), H = scope->ScaleHeight();
    const int n = mono ? MonoSampleCount : StereoSampleCount;
    const std::vector<int16_t>& s = engine.samples;
    auto column = [](double twips) { return ui::PixelsFromTwipsX(std::nearbyint(twips)); };
    if (mode == Oscilloscope) {
        QPoint last(0, OscilloscopeRow(s[0], H));
        for (int i = 0; i <= 499; ++i) {
            const QPoint p(column(double(W) * 2.0 * i / n), OscilloscopeRow(s[size_t(i)], H));
            DrawLine(expected, last, p, Left);
            last = p;
        }
        if (!mono) {
            last = QPoint(0, OscilloscopeRow(s[1], H));
            for (int i = 1; i <= 499; i += 2) {
                const QPoint p(column(double(W) * i / 500.0), OscilloscopeRow(s[size_t(i)], H));
                DrawLine(expected, last, p, Right);
                last = p;
            }
        }
    } else {
        const int middle = ui::PixelsFromTwipsY(H / 2.0);
        for (int i = 0; i <= 499; ++i) {
            const int x = column(double(W) * 2.0 * i / n);
            DrawLine(expected, QPoint(x, middle), QPoint(x, SampleLineRow(s[size_t(i)], H)), Lines);
        }
    }
    QCOMPARE(Image(), expected.convertToFormat(QImage::Format_RGB32));
}

void TestScope::levelBarsDrawAsByPainter_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("barSize");
    QTest::addColumn<int>("levelA");
    QTest::addColumn<int>("levelB");
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
        QTest::addRow("format %d, both half", int(format)) << int(format) << QSize(160, 12) << 64 << 64;
        QTest::addRow("format %d, full and none", int(format)) << int(format) << QSize(160, 12) << 128 << 0;
        QTest::addRow("format %d, beyond the bar", int(format)) << int(format) << QSize(50, 12) << 100 << 120;
        QTest::addRow("format %d, bar taller than the scope", int(format)) << int(format) << QSize(160, 40) << 3 << 90;
        QTest::addRow("format %d, one pixel", int(format)) << int(format) << QSize(160, 12) << 1 << 2;
    }
}

// An opaque 32-bit bar is copied row by row; the frame is what a painter draws for any bar.
void TestScope::levelBarsDrawAsByPainter()
{
    QFETCH(int, format);
    QFETCH(QSize, barSize);
    QFETCH(int, levelA);
    QFETCH(int, levelB);
    QImage source(barSize, QImage::Format_ARGB32);
    for (int x = 0; x < barSize.width(); ++x)
        for (int y = 0; y < barSize.height(); ++y)
            source.setPixel(x, y, qRgba(x, 200, 7 * y, 60 + x)); // alpha where the form has it
    bar = source.convertToFormat(QImage::Format(format));
    engine.levelA = levelA;
    engine.levelB = levelB;
    Draw(LevelBars);

    QImage expected = SolidPicture(156, 30, Background);
    QPainter painter(&expected);
    for (auto [level, y] : {std::pair{levelA, 30}, std::pair{levelB, 240}}) {
        const int width = ui::PixelsFromTwipsX(LevelBarWidth(2340, level));
        if (LevelBarWidth(2340, level) > 0 && width > 0)
            painter.drawImage(PixelOf(30, y), bar, QRect(0, 0, width, bar.height()));
    }
    painter.end();
    QCOMPARE(Image(), expected);
    QVERIFY(Image() != SolidPicture(156, 30, Background));
}

QTEST_MAIN(TestScope)
#include "test_scope.moc"

void TestScope::directRowsDrawAsSetPixel_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("onImage"); // some of the line lies on the image
    QTest::newRow("a point") << QPoint(3, 3) << QPoint(3, 3) << true;
    QTest::newRow("down a column") << QPoint(5, 0) << QPoint(5, 29) << true;
    QTest::newRow("up a column") << QPoint(155, 29) << QPoint(155, 0) << true;
    QTest::newRow("column leaving at the bottom") << QPoint(7, 20) << QPoint(7, 30) << true;
    QTest::newRow("column from above the top") << QPoint(0, -4) << QPoint(0, 6) << true;
    QTest::newRow("column left of the image") << QPoint(-1, 2) << QPoint(-1, 9) << false;
    QTest::newRow("column right of the image") << QPoint(156, 2) << QPoint(156, 9) << false;
    QTest::newRow("steep") << QPoint(10, 2) << QPoint(12, 27) << true;
    QTest::newRow("flat, reversed") << QPoint(150, 4) << QPoint(3, 9) << true;
    QTest::newRow("across the left edge") << QPoint(-20, 25) << QPoint(20, 5) << true;
    QTest::newRow("across the right edge") << QPoint(140, 1) << QPoint(170, 28) << true;
    QTest::newRow("wholly off") << QPoint(-9, -9) << QPoint(-1, -30) << false;
    // One column over, as a trace's steps are, in each direction and over each count of rows.
    for (int dy : {0, 1, 2, 3, 4, 5, 8, 13, 29}) {
        for (int dx : {1, -1}) {
            for (int sy : {1, -1}) {
                const QPoint from(80, sy > 0 ? 0 : 29);
                QTest::addRow("next column, dx %d, dy %d", dx, sy * dy) << from << from + QPoint(dx, sy * dy) << true;
            }
        }
    }
}

// Lines on a 32-bit image are written into its rows directly; on any other image pixel by pixel
// through QImage. Both give the same pixels.
void TestScope::directRowsDrawAsSetPixel()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, onImage);
    QImage direct = SolidPicture(156, 30, Background);
    QImage plain = direct.convertToFormat(QImage::Format_RGB888);
    DrawLine(direct, from, to, Left);
    DrawLine(plain, from, to, Left);
    QCOMPARE(direct, plain.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(direct != SolidPicture(156, 30, Background), onImage);
}

// What the window system shows of the scope, as 32-bit pixels.
static QImage Shown(ui::PictureBox& box)
{
    return box.screen()->grabWindow(box.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

void TestScope::framesAreOnScreenWhenDrawn_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("mono");
    QTest::addColumn<int>("amplitude"); // of a sine over the buffer
    QTest::addColumn<int>("level");     // both levels
    QTest::newRow("oscilloscope, stereo") << int(Oscilloscope) << false << 30000 << 0;
    QTest::newRow("oscilloscope, mono") << int(Oscilloscope) << true << 12000 << 0;
    QTest::newRow("sample lines") << int(SampleLines) << false << 20000 << 0;
    QTest::newRow("level bars") << int(LevelBars) << false << 0 << 90;
    QTest::newRow("peak bars") << int(PeakBars) << true << 25000 << 0;
    QTest::newRow("level trace") << int(LevelTrace) << false << 0 << 60;
}

void TestScope::framesAreOnScreenWhenDrawn()
{
    QFETCH(int, mode);
    QFETCH(bool, mono);
    QFETCH(int, amplitude);
    QFETCH(int, level);
    engine.mono = mono;
    for (int i = 0; i < WaveBufferLength; ++i)
        engine.samples[size_t(i)] = int16_t(amplitude * std::sin(i * 2 * std::numbers::pi / 97.0));
    engine.levelA = engine.levelB = level;
    scope->show();
    QVERIFY(QTest::qWaitForWindowExposed(scope));
    QTest::qWait(50); // the last painting a refresh ago: the next frame is painted at once

    // Shown as drawn before the drawing returns, with no turn of the event loop to wait for.
    Draw(mode);
    const QImage first = Image().copy();
    QVERIFY(first != SolidPicture(156, 30, Background));
    QCOMPARE(Shown(*scope), first);

    // A frame drawn before the screen's next refresh waits for it and is then shown as drawn.
    engine.levelA = engine.levelB = level / 2;
    for (int16_t& v : engine.samples)
        v = int16_t(-v / 2);
    Draw(mode);
    const QImage second = Image().copy();
    QVERIFY(second != first);
    QCOMPARE(Shown(*scope), first);
    QTRY_COMPARE(Shown(*scope), second);
}
