#pragma once
// One frame of the scope: the five displays drawn from the engine's wave samples and levels into
// the scope's persistent image. Coordinates are computed in twips (ScaleWidth and ScaleHeight of
// the scope) exactly as the displays define them and only then turned into pixels, each to the
// nearest pixel; whatever falls outside the image is clipped.

#include <QImage>
#include <QPoint>
#include <QRgb>

#include <array>
#include <cstdint>

namespace ui {
class PictureBox;
}

namespace ScopeDrawing {

// The wave buffer the engine fills: 1001 samples, of which 500 (mono) or 1000 (stereo, channels
// alternating, left at even indices) are asked for.
constexpr int WaveBufferLength = 1001;
constexpr int MonoSampleCount = 500;
constexpr int StereoSampleCount = 1000;
using WaveBuffer = std::array<int16_t, WaveBufferLength>;

// Mode 4 keeps one height per bar, in sample units, from frame to frame.
constexpr int PeakBarCount = 20;
using PeakHeights = std::array<int32_t, PeakBarCount>;
// What a bar sinks by in a frame in which its sample does not rise above it.
constexpr int32_t PeakDecay = 750;

// Mode 5 moves a block of fixed size one pixel to the left each frame.
constexpr int TraceBlockWidth = 154;
constexpr int TraceBlockHeight = 29;

// The modes, as the settings value SpectrumMode numbers them.
enum Mode { Oscilloscope = 1, SampleLines = 2, LevelBars = 3, PeakBars = 4, LevelTrace = 5, Off = 6 };

// The five drawing colours, colour values with red in the low byte.
struct Colors {
    uint32_t Trace1Left = 0;
    uint32_t Trace1Right = 0;
    uint32_t Lines2 = 0;
    uint32_t Bars4 = 0;
    uint32_t Trace5 = 0;
};

// What a frame asks of the audio engine, in the order each display asks: the main window hands
// its engine over this narrow interface.
class EngineData {
public:
    virtual bool IsMono() const = 0;
    virtual void GetWaveData(int16_t* buffer, int32_t count) const = 0;
    virtual int32_t LevelA() const = 0;
    virtual int32_t LevelB() const = 0;

protected:
    ~EngineData() = default;
};

// Whether DrawFrame draws in `mode`: 1 to 5.
inline bool DrawsFrames(int mode) { return mode >= Oscilloscope && mode <= LevelTrace; }
// Whether a frame of `mode` builds on the frame before: the peak bars sink from their last
// heights, the level trace moves its past one pixel on.
inline bool BuildsOnLastFrame(int mode) { return mode == PeakBars || mode == LevelTrace; }

// Draws one frame of `mode` (1 to 5) into `scope` and shows it; any other mode does nothing.
// `loader` is the scratch box of mode 5, `bar` the bar picture of mode 3, `peaks` the heights of
// mode 4.
void DrawFrame(int mode, const EngineData& engine, ui::PictureBox& scope, ui::PictureBox& loader,
               const QImage& bar, PeakHeights& peaks, const Colors& colors);

// --- The pieces, in pixels unless named otherwise ------------------------------------------------

// The pixel of a drawing coordinate in twips (nearest pixel, halves to even).
QPoint PixelOf(double xTwips, double yTwips);

// A line from `from` to `to`, both end points included, clipped to the image.
void DrawLine(QImage& image, QPoint from, QPoint to, QRgb color);
// A filled box between two corners, both included, clipped to the image.
void FillBox(QImage& image, QPoint corner1, QPoint corner2, QRgb color);
// Copies a width x height block from `source` at `from` to `target` at `to` (a BitBlt): pixels
// that lie outside either image are left out.
void CopyBlock(const QImage& source, QPoint from, int width, int height, QImage& target, QPoint to);

// Mode 5's move of its history in the scope's image: what the two block copies through the
// scratch picture give (the block of columns 2 to 154, rows 1 to 29, one column to the left, over
// the cleared scope), made in place. `cleared` is the cleared scope and `scratch` the cleared
// scratch picture, both of the scope's size.
void MoveTraceBlock(QImage& scope, const QImage& cleared, const QImage& scratch);

// The pixel row of a sample: mode 1's (its trace point) and mode 2's (the end of its line), for a
// scope `scaleHeight` twips high. Both rise with the sample.
int OscilloscopeRow(int16_t sample, int scaleHeight);
int SampleLineRow(int16_t sample, int scaleHeight);

// The rows of a rising formula above for every sample, for one scope height: kept per block of
// 64 sample values, where a block whose first and last value have the same row has it for all
// (most blocks; the formula answers for the others). A table of every value would be 128 kB for
// a thousand look-ups a frame.
class SampleRows {
public:
    using Formula = int (*)(int16_t sample, int scaleHeight);
    SampleRows(Formula formula, int scaleHeight);
    int ScaleHeight() const { return scaleHeight_; }
    int operator()(int16_t sample) const
    {
        const size_t b = size_t(sample + 32768) / BlockSize;
        return firstRow_[b] == lastRow_[b] ? firstRow_[b] : formula_(sample, scaleHeight_);
    }

private:
    static constexpr size_t BlockSize = 64;
    static constexpr size_t BlockCount = 65536 / BlockSize;
    Formula formula_;
    int scaleHeight_;
    std::array<int, BlockCount> firstRow_{};
    std::array<int, BlockCount> lastRow_{};
};

// Mode 5: the height in twips of the line for the two levels, at least 1.
int LevelTraceHeight(int scaleHeight, int32_t levelA, int32_t levelB);
// Mode 3: the width in twips of a bar for a level.
int LevelBarWidth(int scaleWidth, int32_t level);

} // namespace ScopeDrawing
