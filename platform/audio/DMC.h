#pragma once

#include "platform/audio/AlsaDevices.h"
#include "platform/audio/DecodeQueue.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MpegDecoder.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class AudioSink;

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
// queue, applies frequency, volume and panning and feeds a short device
// buffer (OutputLatency). So those three changes are heard within the device
// latency, whatever BufferLength is, and Position, GetWaveData and the levels
// follow what is heard.
//
// The output is the ALSA device chosen by OutputDevice (-1 for ALSA's default
// device). With TAV_AUDIO_OUTPUT=null in the environment, or when the device
// cannot be opened or fails while playing, a null output takes the samples at
// the real-time pace instead, so songs still run their length. Tests in the
// process can drive the null output by hand (setManualOutput, PumpOutput).
//
// StatusEvent reaches the object's own thread through its event queue, never
// from inside a call into the engine. It is posted when a song has played to
// its end; Position then equals Length.
class DMC : public QObject {
    Q_OBJECT

public:
    // The argument of StatusEvent: the song has played to its end.
    static constexpr int32_t EndOfSong = 1;
    // Seconds of sound the output device holds: how long a change of volume,
    // panning or frequency takes to be heard.
    static constexpr double OutputLatency = 0.06;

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
    void GetWaveData(int16_t *buffer, int32_t count) const;
    // Peak levels 0 to 128 of the samples now heard: left and right (both the
    // one channel for a mono song).
    int32_t LevelA() const;
    int32_t LevelB() const;

    // The name of ID3v1 genre `genre`; "" for a number without one.
    QString GenreName(uint8_t genre) const;

    // --- For tests inside the process ---
    // From the next Init on, the output is the null output without its clock
    // and without the engine's threads: nothing plays until PumpOutput asks
    // for frames.
    void setManualOutput(bool manual);
    // With the manual output: decodes ahead as the decoding thread would
    // (BufferLength), then renders up to `frames` frames of the playing song
    // as the output takes them (its format's bytes) and counts them as heard
    // at once. Fewer at the end of the song, none when nothing plays. A
    // change of volume, panning or frequency reaches the frames pumped after
    // it: volume and panning reach their new level within rate / 100 frames.
    QByteArray PumpOutput(int32_t frames);
    // "null", or the ALSA device in use; "" before Init.
    QString OutputName() const;
    // From now on the engine lists the devices `descriptions` instead of ALSA's
    // (each one plays on ALSA's "null" device), and every device, the default
    // one included, answers `capabilities` to the device queries.
    void setFakeDevices(const std::vector<QString> &descriptions, const DeviceCapabilities &capabilities);

signals:
    // Posted when a song has played to its end (argument EndOfSong).
    void StatusEvent(int32_t status);

private:
    enum class State { Empty, Stopped, Playing, Paused, Ended };

    void outputLoop();
    void decodeLoop();
    void stopThreads();
    // Throws away what the output holds and has in hand; what was heard stays heard.
    void discardOutput();
    // Both locks held: the decoder, the queue and the mixer go to song frame
    // `frame`.
    void moveTo(int64_t frame);
    // Both locks held: the output is discarded and everything goes to song frame `frame`.
    void restartAt(int64_t frame);
    // Both threads look at the state again.
    void wakeThreads();
    // The queue has room for a chunk, and the song has more.
    bool queueWantsMore() const;
    // Both locks held (`lock` is m_mutex): decodes one chunk into the queue
    // when it wants more, with m_mutex released while the decoder reads.
    // False when it did not.
    bool decodeChunk(std::unique_lock<std::mutex> &lock);
    int64_t heardFrame() const;
    int64_t positionLocked() const;
    // LevelA (channel 0) or LevelB (channel 1); a mono song's two channels are averaged.
    int32_t peakLevel(int channel) const;
    size_t historyFrames() const;
    void useNullOutput();
    void endSong(std::unique_lock<std::mutex> &lock);
    void postEndOfSong();
    std::string pcmName(int32_t device);
    // ALSA's playback devices, or those of setFakeDevices.
    std::vector<alsa::OutputDeviceInfo> listDevices() const;
    DeviceCapabilities capabilities();

    // Lock order: m_decodeMutex, then m_mutex. m_decodeMutex is held by all
    // that reads or moves the decoder, so the queue always ends where the
    // decoder stands. m_mutex guards the rest; it is not held while the
    // decoder reads, so a slow read holds up neither the output nor the
    // window thread's queries and volume, panning and frequency changes.
    std::mutex m_decodeMutex;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;        // the output thread
    std::condition_variable m_wakeDecoder; // the decoding thread
    std::thread m_thread;
    std::thread m_decodeThread;
    bool m_quit = false;

    bool m_initialised = false;
    bool m_manual = false;
    int32_t m_outputDevice = -1;
    float m_bufferLength = 1.0f;
    int32_t m_pan = 0;
    int32_t m_volume = 100;

    MpegDecoder m_decoder;                // under m_decodeMutex
    std::vector<int16_t> m_decodeBuffer;  // under m_decodeMutex
    DecodeQueue m_queue;
    Mixer m_mixer{m_queue};
    std::unique_ptr<AudioSink> m_sink;
    State m_state = State::Empty;
    bool m_loop = false;
    bool m_draining = false;
    // When a drain that the sink never reports finished counts as done.
    std::chrono::steady_clock::time_point m_drainDeadline;
    // Output frame numbers (those of the mixer's timeline): frames the sink has
    // taken, and that count when the sink was last emptied.
    int64_t m_written = 0;
    int64_t m_discarded = 0;
    std::vector<uint8_t> m_carry; // rendered, not yet taken by the sink
    size_t m_carryOffset = 0;
    mutable std::vector<int16_t> m_scratch;

    std::vector<alsa::OutputDeviceInfo> m_devices;
    bool m_devicesListed = false;
    std::optional<DeviceCapabilities> m_caps;
    // Set by setFakeDevices.
    std::optional<std::vector<alsa::OutputDeviceInfo>> m_fakeDevices;
    std::optional<DeviceCapabilities> m_fakeCaps;
};
