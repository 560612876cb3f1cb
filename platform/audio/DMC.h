#pragma once

#include "platform/audio/AudioOutput.h"
#include "platform/audio/EngineCore.h"
#include "platform/audio/OutputDevices.h"
#include "platform/audio/PlaybackThreads.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

// The audio engine of the main window: decodes MPEG audio files, plays them
// through ALSA on threads of its own and hands out what the display needs.
//
// Positions and lengths are sample frames of the song. Everything is safe to
// call at any time: before Init, after Shutdown and with nothing loaded the
// engine does nothing and answers "not playing", with a Length and Position
// of -1 when no song is loaded.
//
// One thread decodes ahead into a queue (BufferLength seconds of the song),
// which carries the sound over slow reads of the file; another takes from the
// queue, applies frequency, volume and panning and feeds the device. A device
// that can take back frames it has not played yet (the null output) is given
// a long buffer and filled seldom; on one of those three changes what it
// holds beyond OutputLatency is taken back and rendered again. Other devices
// hold only OutputLatency. So the changes are heard within OutputLatency,
// whatever BufferLength is, and Position, GetWaveData and the levels follow
// what is heard. Both threads sleep until there is work: the decoding refills
// the queue when half of it has been played, the output the device when half
// of it has.
//
// The output is a device of the output module (AlsaOutput unless another is
// given), chosen by OutputDevice (-1 for the module's default device). When
// the device fails while playing, a null output takes the samples at the
// real-time pace instead, so songs still run their length. A module that
// pulls (ManualOutput, for tests in the process) asks for the frames itself.
//
// StatusEvent reaches the object's own thread through its event queue, never
// from inside a call into the engine. It is posted when a song has played to
// its end; Position then equals Length.
class DMC : public QObject {
    Q_OBJECT

public:
    // The argument of StatusEvent: the song has played to its end.
    static constexpr int32_t EndOfSong = 1;
    // How long a change of volume, panning or frequency takes to be heard, in
    // seconds.
    static constexpr double OutputLatency = EngineCore::OutputLatency;

    explicit DMC(QObject *parent = nullptr);
    ~DMC() override;

    // --- Set-up ---
    // The output device: -1 for the default, else a number 0 to DeviceCount() - 1.
    // Init opens it; the device queries below describe it.
    int32_t OutputDevice() const;
    void setOutputDevice(int32_t device);
    // Opens the output at `sampleRate` Hz (kept within 8000 to 192000), one
    // channel when `mono`, unsigned 8-bit samples when `eightBit`, else signed
    // 16-bit. The device may settle on a near rate or channel count; the engine
    // then mixes in that. `windowHandle` names the window the engine belongs
    // to; events go to this object's thread. A second Init starts over.
    void Init(quintptr windowHandle, int32_t sampleRate, bool mono, bool eightBit);
    // Stops, closes the output and unloads the song.
    void Shutdown();
    // Seconds of decoded song held ahead of what is heard (default 1; at
    // most 10, a value of 0 or less counts as 1); acts at once. It guards
    // against stalls in reading the file and adds nothing to the latency.
    float BufferLength() const;
    void setBufferLength(float seconds);
    // -100 (left only) to 100 (right only), 0 in the middle. Values beyond
    // the range count as its ends. Heard within OutputLatency; see setVolume.
    int32_t Pan() const;
    void setPan(int32_t pan);

    // --- Devices ---
    // The playback devices ALSA lists (read anew by each call), without its
    // default device.
    int16_t DeviceCount();
    // The description of device `number` from the last list; "" for a number
    // outside it.
    QString DeviceName(int32_t number);
    // Of the selected device (see DeviceCapabilities for what each means).
    bool Certified();
    bool HardwareSupport();
    bool Hardware8Bit();
    bool Hardware16Bit();
    bool HardwareMono();
    bool HardwareStereo();
    bool SampleRatesSupport();
    int32_t LowerSampleRate();
    int32_t UpperSampleRate();
    int32_t FreeSampleSlots();
    int32_t TotalHardwareMemory();
    int32_t FreeHardwareMemory();

    // --- Playback ---
    // Loads a song, leaving the previous one, stopped at its start. A file that
    // does not decode (or is missing) loads as a song of no length (Length 0,
    // two channels at the output's rate), which ends as soon as it plays: one
    // StatusEvent, Position equal to Length. The frequency becomes the song's
    // own sampling rate.
    void OpenFile(const QString &path);
    // Starts the loaded song where it stands (from its start once it has
    // ended). With `loop` the song starts over at its end instead of ending.
    void Play(bool loop = false);
    // Holds the song where it is heard; Resume goes on from there.
    void Pause();
    void Resume();
    // Stops and goes back to the start of the song.
    void Stop();
    // Playing: started and not paused, stopped or ended.
    bool IsPlaying() const;
    bool IsPaused() const;
    // The loaded song has one channel.
    bool IsMono() const;
    // 0 (silent) to 100 (as decoded), a linear gain. Heard within
    // OutputLatency: the samples that go to the device after the call glide
    // to the new level over 10 ms (at once when the song has not sounded
    // since it was loaded, moved, paused or stopped).
    void setVolume(int32_t volume);

    // Length of the song in frames; -1 with nothing loaded.
    int64_t Length() const;
    // The frame now being heard; -1 with nothing loaded. Equals Length once
    // the song has ended.
    int64_t Position() const;
    // Moves to `frame`, clamped to 0 .. Length. Moving to Length ends the song.
    void setPosition(int64_t frame);
    // Whole seconds (rounded down) of the length and of the position; 0 with
    // nothing loaded.
    int32_t LengthSeconds() const;
    int32_t ElapsedSeconds() const;

    // Playback frequency in Hz: song frames played per second. Higher plays
    // faster and higher, as a tape. 0 with nothing loaded; a value the
    // resampler cannot take is ignored. Heard within OutputLatency.
    int32_t Frequency() const;
    void setFrequency(int32_t hz);

    // The samples now being heard: for a stereo song `count` samples of
    // count / 2 frames, left at even indices; for a mono song `count` frames of
    // one sample. The most recent ones end the buffer. Silence when nothing plays.
    // With `msAgo`, the samples heard that many milliseconds before now (a
    // display that drew no frame then draws it late), as long as the engine
    // still holds them.
    void GetWaveData(int16_t *buffer, int32_t count, int32_t msAgo = 0) const;
    // Peak levels 0 to 128 of the samples now heard: left and right (both the
    // one channel for a mono song).
    // With `msAgo`, those heard that many milliseconds before now.
    int32_t LevelA(int32_t msAgo = 0) const;
    int32_t LevelB(int32_t msAgo = 0) const;

    // The name of ID3v1 genre `genre`; "" for a number without one.
    QString GenreName(uint8_t genre) const;

    // "null", or the device in use; "" before Init.
    QString OutputName() const;
    // The output module from the next Init on; its devices and their
    // capabilities answer the device queries at once.
    void setOutput(std::shared_ptr<AudioOutput> output);
    std::shared_ptr<AudioOutput> output() const { return m_devices.output(); }

    // The loaded song's own sampling rate in frames a second (the frames of
    // one ElapsedSeconds); 0 with nothing loaded.
    int32_t SongRate() const;

signals:
    // Posted when a song has played to its end (argument EndOfSong).
    void StatusEvent(int32_t status);
    // Emitted on the caller's thread, before the call returns, by each call
    // that changes what plays, whether it plays, where or how fast: OpenFile,
    // Play, Pause, Resume, Stop, setPosition, setFrequency. A display that
    // sleeps until its next change is due wakes on it.
    void PlaybackChanged();

private:
    using State = EngineCore::State;

    void postEndOfSong();
    // OpenFile under the locks; false when the engine is not set up.
    bool openLocked(const QString &path);
    DeviceCapabilities capabilities() { return m_devices.capabilities(); }

    EngineCore m_core;
    PlaybackThreads m_threads{m_core};
    OutputDevices m_devices;
};
