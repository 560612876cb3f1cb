#pragma once
// What the skin loader and the button pictures ask of the audio engine: whether it plays, is
// paused, and plays in mono. The main window answers from its engine, or from a stand-in it is
// handed (a test's).

class EngineStatus {
public:
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsMono() const = 0;

protected:
    ~EngineStatus() = default;
};
