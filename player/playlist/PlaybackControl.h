#pragma once
// What the playlist's window, commands and menus ask of playback. The main window plays and
// implements this; the playlist reaches it only through this interface, never through the main
// window's header.

class DMC;

class PlaybackControl {
public:
    // Plays row CurrentIndex of the playlist window's list; nothing when that row is not in the
    // list or its file is missing.
    virtual void Play() = 0;
    // Makes the next or the previous row current by the shuffle and repeat rules and plays it.
    virtual void PlayNext() = 0;
    virtual void PlayPrev() = 0;
    // The transport commands of the main window's buttons: play or pause, and stop.
    virtual void PlayPause() = 0;
    virtual void Stop() = 0;
    // The audio engine, whose names of the ID3v1 genres the added entries take.
    virtual const DMC& Engine() const = 0;

protected:
    ~PlaybackControl() = default;
};
