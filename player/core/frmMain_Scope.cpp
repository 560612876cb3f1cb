// The scope of the main window: one frame per tick of the fast timer, and the mode switch by a
// click on the scope.

#include "core/frmMain.h"

#include "core/ScopeDrawing.h"
#include "shared/AppState.h"
#include "skin/SkinFiles.h"

#include "platform/audio/DMC.h"
#include "platform/ui/ControlEvents.h"

#include <cstdint>
#include <limits>

namespace {

// The engine as a scope frame asks it, as heard `msAgo` milliseconds before now.
struct ScopeEngine : ScopeDrawing::EngineData {
    ::DMC& engine;
    int32_t msAgo;
    ScopeEngine(::DMC& e, int32_t ago) : engine(e), msAgo(ago) {}
    bool IsMono() const override { return engine.IsMono(); }
    void GetWaveData(int16_t* buffer, int32_t count) const override { engine.GetWaveData(buffer, count, msAgo); }
    int32_t LevelA() const override { return engine.LevelA(msAgo); }
    int32_t LevelB() const override { return engine.LevelB(msAgo); }
};

} // namespace

void frmMain::DrawScope(int32_t Mode, int32_t msAgo)
{
    const ScopeEngine engine(DMC, msAgo);
    // The colours are the skin's, read at every frame.
    const ScopeDrawing::Colors colors{state.SpectrumColor1Left, state.SpectrumColor1Right, state.SpectrumColor2, state.SpectrumColor4,
                                      state.SpectrumColor5};
    ScopeDrawing::DrawFrame(Mode, engine, *PicSpectrum1, *PictureLoader, SpectrumBar->Picture(), Peaks, colors);
}

void frmMain::SwitchScope()
{
    PicSpectrum1_MouseDown(ui::vbLeftButton, 0, 0, 0);
}

void frmMain::PicSpectrum1_MouseDown(int Button, int, float, float)
{
    int64_t mode = state.SpectrumMode;
    if (Button == ui::vbLeftButton)
        ++mode;
    else if (Button == ui::vbRightButton)
        --mode;
    if (mode == 0)
        mode = ScopeDrawing::Off;
    else if (mode == ScopeDrawing::Off + 1)
        mode = ScopeDrawing::Oscilloscope;
    // A settings value at the end of the number range stays as it is instead of overflowing.
    if (mode < std::numeric_limits<int32_t>::min() || mode > std::numeric_limits<int32_t>::max())
        return;
    state.SpectrumMode = static_cast<int32_t>(mode);
    // A mode that draws has its first frame at the next tick.
    tmrMain->WakeSoon();

    static const char* const backgrounds[] = {"Spectrum1Background", "Spectrum2Background", "Spectrum3Background",
                                              "Spectrum4Background", "Spectrum5Background", "SpectrumBackgroundOff"};
    if (state.SpectrumMode < 1 || state.SpectrumMode > 6)
        return;
    // The new background replaces the drawn frame; read from the skin file at every switch. When
    // the picture cannot be loaded the mode still changes and the frame is wiped to the old
    // background.
    if (!skin::ShowSkinImage(PicSpectrum1, QString::fromLatin1(backgrounds[state.SpectrumMode - 1])))
        PicSpectrum1->Cls();
}
