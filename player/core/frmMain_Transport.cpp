// The transport commands of the main window (play or pause, stop, next, previous), the two
// timers that keep the display moving, and the position and volume sliders.

#include "core/frmMain.h"

#include "core/DisplaySchedule.h"
#include "core/ScopeDrawing.h"
#include "playlist/frmPlaylist.h"
#include "shared/AppState.h"
#include "shared/modMisc.h"
#include "skin/SkinFiles.h"

#include "platform/audio/DMC.h"

#include <algorithm>
#include <limits>

namespace {

// An engine position or length as the position slider holds it.
int32_t SliderUnits(int64_t frames)
{
    return static_cast<int32_t>(std::clamp<int64_t>(frames, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A time as the display ticks show it, formatted again only when its second changes (a hundred
// ticks show the same second).
class TickTimeText {
public:
    const QString& Of(int32_t seconds)
    {
        if (text_.isNull() || seconds != seconds_) {
            text_ = modMisc::FormatTime(seconds, false);
            seconds_ = seconds;
        }
        return text_;
    }

private:
    int32_t seconds_ = 0;
    QString text_;
};

} // namespace

void frmMain::imgPlayPause_Click()
{
    // No current row, or one beyond the list: the next song by the play order.
    if (state.CurrentIndex == 0 || state.CurrentIndex > PlaylistForm->lvwList->Count()) {
        PlayNext();
        return;
    }
    if (DMC.IsPaused()) {
        if (DMC.Position() != -1) {
            skin::ShowSkinImage(imgPlayPause, QStringLiteral("PauseUp"));
            DMC.Resume();
        } else {
            Play();
            skin::ShowSkinImage(imgPlayPause, QStringLiteral("PauseUp"));
        }
        return;
    }
    if (DMC.IsPlaying()) {
        skin::ShowSkinImage(imgPlayPause, QStringLiteral("PlayUp"));
        DMC.Pause();
        return;
    }
    Play();
    // Shown even when Play found nothing to play.
    skin::ShowSkinImage(imgPlayPause, QStringLiteral("PauseUp"));
}

void frmMain::imgStop_Click()
{
    DMC.Stop();
    lblTime->SetCaption(QStringLiteral("00:00"));
    PicSpectrum1->Cls();
    PicSpectrum1->Refresh();
    Position->SetValue(Position->Min());
    skin::ShowSkinImage(imgPlayPause, QStringLiteral("PlayUp"));
    // The song texts stay, in the stopped colours.
    ColorSongLabels(false);
}

void frmMain::imgNext_Click()
{
    PlayNext();
}

void frmMain::imgPrev_Click()
{
    PlayPrev();
}

void frmMain::tmrMain_Timer()
{
    // Only a window that is seen in its normal state, and only while a song plays. Until one of
    // those changes (which wakes the timer) the ticks have nothing to do; a second's sleep at a
    // time all the same.
    constexpr std::chrono::milliseconds Idle(1000);
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        tmrMain->SleepFor(Idle);
        return;
    }
    if (!isVisible() || !DMC.IsPlaying()) {
        tmrMain->SleepFor(Idle);
        return;
    }
    // The slider keeps its own rules: a Max below the Value, or a Value beyond Max, is refused.
    const int64_t length = DMC.Length();
    const int64_t position = DMC.Position();
    Position->SetMax(SliderUnits(length));
    Position->SetValue(SliderUnits(position));
    static TickTimeText elapsed, total;
    lblTime->SetCaption(elapsed.Of(DMC.ElapsedSeconds()));
    lblTotalTime->SetCaption(total.Of(DMC.LengthSeconds()));
    // The frames of the ticks slept over, where a frame builds on the one before, from what was
    // heard at their ticks; then this tick's.
    if (ScopeDrawing::BuildsOnLastFrame(state.SpectrumMode))
        for (int k = tmrMain->TicksSkipped(); k >= 1; --k)
            DrawScope(state.SpectrumMode, k * tmrMain->interval());
    DrawScope(state.SpectrumMode);

    // Nothing shown changes before the next frame of a drawing scope, the next second of the
    // time label or the knob's next pixel: the timer sleeps until then.
    DisplaySchedule::Facts facts;
    if (ScopeDrawing::DrawsFrames(state.SpectrumMode))
        facts.scopeDue = PicSpectrum1->UntilShown();
    facts.sliderSettled = Position->Max() == SliderUnits(length) && Position->Value() == SliderUnits(position);
    facts.position = position;
    facts.length = length;
    facts.songRate = DMC.SongRate();
    facts.frequency = DMC.Frequency();
    facts.nextKnobValue = Position->NextValueThatMovesKnob();
    tmrMain->SleepFor(DisplaySchedule::NextChange(facts));
}

void frmMain::tmrCounter_Timer()
{
    // Seconds of music in this run, counted also while the window is hidden.
    if (DMC.IsPlaying() && state.RunSeconds < std::numeric_limits<int32_t>::max())
        ++state.RunSeconds;
}

void frmMain::Position_Change()
{
    if (DMC.IsPlaying())
        DMC.setPosition(Position->Value());
}

void frmMain::Volume_Change()
{
    state.VolumeLevel = Volume->Value();
    DMC.setVolume(Volume->Value());
}
