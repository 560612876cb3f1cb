#include "core/ScopeDrawing.h"

#include "platform/ui/ControlEvents.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Screen.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>

namespace ScopeDrawing {

namespace {

// Rounds to the nearest integer, halves to the even neighbour (the default rounding mode).
double Nearest(double v) { return std::nearbyint(v); }

// The largest integer not above v, kept within the range of an int.
int IntPart(double v)
{
    const double f = std::floor(v);
    if (!(f > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (f > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(f);
}

QRgb RgbOf(uint32_t colorValue) { return ui::ColorFromValue(colorValue).rgb(); }

// Modes 1, 2 and 4 begin alike: the sample count by the channel count, the samples, a clear.
int FetchSamples(const EngineData& engine, WaveBuffer& s, ui::PictureBox& scope)
{
    const int n = engine.IsMono() ? MonoSampleCount : StereoSampleCount;
    engine.GetWaveData(s.data(), n);
    scope.ClearImage();
    return n;
}

// The 32-bit pixel rows of an image that keeps its pixels as 32-bit words (the surfaces here),
// written directly: a pixel set through QImage::setPixel costs a call, a detach test and a bounds
// test each time. Null for other formats, which take the slow way.
class PixelRows {
public:
    explicit PixelRows(QImage& image)
    {
        const QImage::Format f = image.format();
        if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied) {
            bits_ = image.bits();
            stride_ = image.bytesPerLine();
            opaque_ = f == QImage::Format_RGB32 ? 0xFF000000u : 0u;
        }
    }
    explicit operator bool() const { return bits_ != nullptr; }
    QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(bits_ + qsizetype(y) * stride_); }
    // Sets column x from row `top` to row `bottom`, both included.
    void Column(int top, int bottom, int x, QRgb word) const
    {
        uchar* pixel = bits_ + qsizetype(top) * stride_ + qsizetype(x) * 4;
        for (int y = top; y <= bottom; ++y, pixel += stride_)
            *reinterpret_cast<QRgb*>(pixel) = word;
    }
    // What setPixel stores for the colour.
    QRgb Word(QRgb color) const { return color | opaque_; }

private:
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    QRgb opaque_ = 0;
};

// Bresenham from `from` to `to`, both ends included: plot(x, y) for each pixel in order.
template <class Plot>
void EachPixelOfLine(QPoint from, QPoint to, Plot plot)
{
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x, y);
        if (x == to.x() && y == to.y())
            return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Lines on one image, its pixel rows taken once for all of them.
class LinePlotter {
public:
    explicit LinePlotter(QImage& image) : image_(image), rows_(image), width_(image.width()), height_(image.height()) {}

    // The whole line, plotting only what lies on the image.
    void Draw(QPoint from, QPoint to, QRgb color)
    {
        const QRgb word = rows_.Word(color);
        // A line with both ends on the image lies on it wholly: no test per pixel (the scope's
        // traces are thousands of pixels a frame).
        if (rows_ && OnImage(from.x(), from.y()) && OnImage(to.x(), to.y())) {
            DrawInside(from, to, word);
            return;
        }
        EachPixelOfLine(from, to, [&](int x, int y) {
            if (!OnImage(x, y))
                return;
            if (rows_)
                rows_.Row(y)[x] = word;
            else
                image_.setPixel(x, y, color);
        });
    }

private:
    // Inline: QRect::contains is a call into the library, made twice for each of a frame's lines.
    bool OnImage(int x, int y) const { return unsigned(x) < unsigned(width_) && unsigned(y) < unsigned(height_); }

    void DrawInside(QPoint from, QPoint to, QRgb word)
    {
        if (from.x() == to.x()) { // a vertical run, as most of a trace's steps are: one row apart
            const int top = std::min(from.y(), to.y()), bottom = std::max(from.y(), to.y());
            rows_.Column(top, bottom, from.x(), word);
            return;
        }
        if (std::abs(to.x() - from.x()) == 1) { // the other steps: to the next column
            DrawToNextColumn(from, to, word);
            return;
        }
        EachPixelOfLine(from, to, [&](int x, int y) { rows_.Row(y)[x] = word; });
    }

    // What Bresenham plots from one column to the next, k rows apart: the rows from `from` on in
    // its column, (k + 1) / 2 of them (at least one), and the rest up to `to` in the next column.
    void DrawToNextColumn(QPoint from, QPoint to, QRgb word)
    {
        const int k = std::abs(to.y() - from.y());
        if (k == 0) {
            rows_.Row(from.y())[from.x()] = word;
            rows_.Row(to.y())[to.x()] = word;
            return;
        }
        const int first = std::max(1, (k + 1) / 2);
        const int sy = to.y() > from.y() ? 1 : -1;
        const int lastOfFirst = from.y() + sy * (first - 1);
        rows_.Column(std::min(from.y(), lastOfFirst), std::max(from.y(), lastOfFirst), from.x(), word);
        const int firstOfNext = lastOfFirst + sy;
        rows_.Column(std::min(firstOfNext, to.y()), std::max(firstOfNext, to.y()), to.x(), word);
    }

    QImage& image_;
    PixelRows rows_;
    int width_;
    int height_;
};

// A polyline from `start` through the given points.
class Trace {
public:
    Trace(LinePlotter& plotter, QRgb color, QPoint start) : plotter_(plotter), color_(color), last_(start) {}
    void To(QPoint p)
    {
        plotter_.Draw(last_, p, color_);
        last_ = p;
    }

private:
    LinePlotter& plotter_;
    QRgb color_;
    QPoint last_;
};

// The pixel columns of samples 0 to 499 at x = nearest(W x 2 x i / n) twips, for the width and
// sample count of the last frame (the same for every frame of a song).
const std::array<int, 500>& SampleColumns(double W, int n)
{
    static double width = -1;
    static int count = -1;
    static std::array<int, 500> columns{};
    if (W != width || n != count) {
        for (int i = 0; i < 500; ++i)
            columns[size_t(i)] = PixelOf(Nearest(W * 2.0 * i / n), 0).x();
        width = W;
        count = n;
    }
    return columns;
}

// The pixel columns of the right channel's samples 1, 3, ... 499 at x = nearest(W x i / 500)
// twips, for the width of the last frame.
const std::array<int, 500>& RightColumns(double W)
{
    static double width = -1;
    static std::array<int, 500> columns{};
    if (W != width) {
        for (int i = 1; i < 500; i += 2)
            columns[size_t(i)] = PixelOf(Nearest(W * i / 500.0), 0).x();
        width = W;
    }
    return columns;
}

// The rows of a display's formula for the scope height of the last frame.
const SampleRows& RowsFor(SampleRows::Formula formula, int scaleHeight)
{
    static std::map<SampleRows::Formula, SampleRows> tables;
    auto it = tables.find(formula);
    if (it == tables.end() || it->second.ScaleHeight() != scaleHeight)
        it = tables.insert_or_assign(formula, SampleRows(formula, scaleHeight)).first;
    return it->second;
}

void DrawOscilloscope(const EngineData& engine, ui::PictureBox& scope, const Colors& colors)
{
    WaveBuffer s{};
    const int n = FetchSamples(engine, s, scope);
    const double W = scope.ScaleWidth();
    const SampleRows& rows = RowsFor(OscilloscopeRow, scope.ScaleHeight());
    const std::array<int, 500>& columns = SampleColumns(W, n);
    LinePlotter plotter(scope.Image());
    auto point = [&](int i) { return QPoint(columns[size_t(i)], rows(s[size_t(i)])); };

    // Both channel layouts draw samples 0 to 499 in the first colour; stereo adds the right
    // channel's samples on their own, spread over the same width.
    Trace first(plotter, RgbOf(colors.Trace1Left), QPoint(0, rows(s[0])));
    for (int i = 0; i <= 499; ++i)
        first.To(point(i));
    if (engine.IsMono())
        return;
    const std::array<int, 500>& right = RightColumns(W);
    Trace second(plotter, RgbOf(colors.Trace1Right), QPoint(0, rows(s[1])));
    for (int i = 1; i <= 499; i += 2)
        second.To(QPoint(right[size_t(i)], rows(s[size_t(i)])));
}

void DrawSampleLines(const EngineData& engine, ui::PictureBox& scope, const Colors& colors)
{
    WaveBuffer s{};
    const int n = FetchSamples(engine, s, scope);
    const double W = scope.ScaleWidth();
    const double H = scope.ScaleHeight();
    const std::array<int, 500>& columns = SampleColumns(W, n);
    const SampleRows& rows = RowsFor(SampleLineRow, scope.ScaleHeight());
    LinePlotter plotter(scope.Image());
    const QRgb color = RgbOf(colors.Lines2);
    const int middle = ui::PixelsFromTwipsY(H / 2.0);
    for (int i = 0; i <= 499; ++i) {
        const int x = columns[size_t(i)];
        plotter.Draw(QPoint(x, middle), QPoint(x, rows(s[size_t(i)])), color);
    }
}

void DrawLevelBars(const EngineData& engine, ui::PictureBox& scope, const QImage& bar)
{
    scope.ClearImage();
    const int W = scope.ScaleWidth();
    const int a = LevelBarWidth(W, engine.LevelA());
    const int b = LevelBarWidth(W, engine.LevelB());
    QImage& image = scope.Image();
    // An opaque 32-bit bar is drawn as it is: its rows are copied (what a painter does with it,
    // without a painter's set-up each frame). Other bars are drawn by a painter.
    const bool copied = bar.format() == QImage::Format_RGB32 && image.format() == QImage::Format_RGB32;
    std::optional<QPainter> painter;
    if (!copied)
        painter.emplace(&image);
    auto paint = [&](int widthTwips, double yTwips) {
        const int widthPixels = ui::PixelsFromTwipsX(widthTwips);
        if (widthPixels <= 0 || bar.isNull())
            return;
        if (copied)
            CopyBlock(bar, QPoint(0, 0), widthPixels, bar.height(), image, PixelOf(30, yTwips));
        else
            painter->drawImage(PixelOf(30, yTwips), bar, QRect(0, 0, widthPixels, bar.height()));
    };
    if (a > 0)
        paint(a, 30);
    if (b > 0)
        paint(b, 240);
}

void DrawPeakBars(const EngineData& engine, ui::PictureBox& scope, PeakHeights& peaks, const Colors& colors)
{
    WaveBuffer s{};
    FetchSamples(engine, s, scope);
    const int W = scope.ScaleWidth();
    const double H = scope.ScaleHeight();
    const int w = IntPart(W / 20.0);
    QImage& image = scope.Image();
    const QRgb color = RgbOf(colors.Bars4);
    for (int k = 0; k < PeakBarCount; ++k) {
        const int32_t v = s[25 * k];
        if (v > peaks[k])
            peaks[k] = v;
        else
            peaks[k] -= PeakDecay;
        FillBox(image, PixelOf(w * k + 20, H), PixelOf(w * k + w - 30, H - peaks[k] / 52.0), color);
    }
}

void DrawLevelTrace(const EngineData& engine, ui::PictureBox& scope, ui::PictureBox& loader, const Colors& colors)
{
    const int32_t a = engine.LevelA();
    const int32_t b = engine.LevelB();
    const int W = scope.ScaleWidth();
    const int H = scope.ScaleHeight();
    const int h = LevelTraceHeight(H, a, b);

    // The history lives only in the scope's pixels: the block moves one pixel to the left, then
    // the newest level is added at the right. The scratch box takes the scope's size, as the move
    // through it needs.
    loader.resize(scope.size());
    MoveTraceBlock(scope.Image(), scope.ClearedImage(), loader.ClearedImage());
    DrawLine(scope.Image(), PixelOf(W - 30, H - 30), PixelOf(W - 30, static_cast<double>(H) - h - 30),
             RgbOf(colors.Trace5));
}

} // namespace

int OscilloscopeRow(int16_t sample, int scaleHeight)
{
    return ui::PixelsFromTwipsY(Nearest((sample + 32768.0) / 65535.0 * scaleHeight));
}

int SampleLineRow(int16_t sample, int scaleHeight)
{
    return ui::PixelsFromTwipsY(Nearest(sample / 72.0 + scaleHeight / 2.0));
}

SampleRows::SampleRows(Formula formula, int scaleHeight) : formula_(formula), scaleHeight_(scaleHeight)
{
    for (size_t b = 0; b < BlockCount; ++b) {
        const int first = int(b * BlockSize) - 32768;
        firstRow_[b] = formula(int16_t(first), scaleHeight);
        lastRow_[b] = formula(int16_t(first + int(BlockSize) - 1), scaleHeight);
    }
}

QPoint PixelOf(double xTwips, double yTwips)
{
    return QPoint(ui::PixelsFromTwipsX(xTwips), ui::PixelsFromTwipsY(yTwips));
}

void DrawLine(QImage& image, QPoint from, QPoint to, QRgb color)
{
    LinePlotter(image).Draw(from, to, color);
}

void FillBox(QImage& image, QPoint corner1, QPoint corner2, QRgb color)
{
    // From the corners themselves: QRect::normalized() would move a reversed edge by a pixel.
    const QRect box = QRect(QPoint(std::min(corner1.x(), corner2.x()), std::min(corner1.y(), corner2.y())),
                            QPoint(std::max(corner1.x(), corner2.x()), std::max(corner1.y(), corner2.y())))
                          .intersected(image.rect());
    if (box.isEmpty())
        return;
    const PixelRows rows(image);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        if (rows) {
            QRgb* row = rows.Row(y);
            std::fill(row + box.left(), row + box.right() + 1, rows.Word(color));
        } else {
            for (int x = box.left(); x <= box.right(); ++x)
                image.setPixel(x, y, color);
        }
    }
}

void CopyBlock(const QImage& source, QPoint from, int width, int height, QImage& target, QPoint to)
{
    // The block as far as it lies on both images: where a pixel falls off either one, the whole
    // run of its column or row does.
    int sx = from.x(), sy = from.y(), tx = to.x(), ty = to.y(), w = width, h = height;
    const auto clipStart = [&](int& a, int& b, int& length) {
        const int cut = std::max({0, -a, -b});
        a += cut;
        b += cut;
        length -= cut;
    };
    clipStart(sx, tx, w);
    clipStart(sy, ty, h);
    w = std::min({w, source.width() - sx, target.width() - tx});
    h = std::min({h, source.height() - sy, target.height() - ty});
    if (w <= 0 || h <= 0)
        return;
    // Rows of the same 32-bit form are moved whole (source and target may be the same image).
    const bool sameForm = source.format() == target.format() && source.depth() == 32;
    for (int row = 0; row < h; ++row) {
        if (sameForm) {
            const uchar* from = source.constScanLine(sy + row) + qsizetype(sx) * 4;
            uchar* into = target.scanLine(ty + row) + qsizetype(tx) * 4;
            std::memmove(into, from, size_t(w) * 4);
        } else {
            for (int col = 0; col < w; ++col)
                target.setPixel(tx + col, ty + row, source.pixel(sx + col, sy + row));
        }
    }
}

void MoveTraceBlock(QImage& scope, const QImage& cleared, const QImage& scratch)
{
    // Two copies through a cleared scratch picture, then a cleared scope: the block of columns 2
    // to 154, rows 1 to 29 lands one column to the left, and every other pixel shows the cleared
    // scope. On a scope too narrow for the block, the source of its last column lies off the scope,
    // so that column gets what the scratch picture shows there, one row higher. Here in place: one
    // move per row, and the cleared pixels copied back around the block.
    const int W = scope.width(), H = scope.height();
    CopyBlock(scope, QPoint(2, 1), TraceBlockWidth - 1, TraceBlockHeight, scope, QPoint(1, 1));
    if (W >= 2 && W - 1 <= TraceBlockWidth - 1)
        CopyBlock(scratch, QPoint(W - 1, 0), 1, TraceBlockHeight, scope, QPoint(W - 1, 1));
    CopyBlock(cleared, QPoint(0, 0), W, 1, scope, QPoint(0, 0));
    CopyBlock(cleared, QPoint(0, 1), 1, TraceBlockHeight, scope, QPoint(0, 1));
    CopyBlock(cleared, QPoint(TraceBlockWidth, 1), W - TraceBlockWidth, TraceBlockHeight, scope,
              QPoint(TraceBlockWidth, 1));
    CopyBlock(cleared, QPoint(0, TraceBlockHeight + 1), W, H - TraceBlockHeight - 1, scope,
              QPoint(0, TraceBlockHeight + 1));
}

int LevelTraceHeight(int scaleHeight, int32_t levelA, int32_t levelB)
{
    const int h = IntPart((scaleHeight - 30) / 256.0 * (static_cast<double>(levelA) + levelB));
    return h < 1 ? 1 : h;
}

int LevelBarWidth(int scaleWidth, int32_t level) { return IntPart(scaleWidth / 128.0 * level); }

void DrawFrame(int mode, const EngineData& engine, ui::PictureBox& scope, ui::PictureBox& loader,
               const QImage& bar, PeakHeights& peaks, const Colors& colors)
{
    switch (mode) {
    case Oscilloscope: DrawOscilloscope(engine, scope, colors); break;
    case SampleLines: DrawSampleLines(engine, scope, colors); break;
    case LevelBars: DrawLevelBars(engine, scope, bar); break;
    case PeakBars: DrawPeakBars(engine, scope, peaks, colors); break;
    case LevelTrace: DrawLevelTrace(engine, scope, loader, colors); break;
    default: return;
    }
    scope.Refresh();
}

} // namespace ScopeDrawing
