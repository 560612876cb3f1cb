/*
 * Each call takes the locks of the shared EngineCore, changes or reads its state, and leaves
 * decoding and output to the threads or to a pulling output. Calls that move the decoder or empty
 * the queue take decodeMutex and then mutex; the others take mutex alone. PlaybackChanged is
 * emitted after the locks are released, because the mutexes are not recursive and a slot may call
 * back into the engine. Init has to come before OpenFile, and OpenFile before Play, or those calls
 * return without effect.
 */
#include "platform/audio/DMC.h"

#include "platform/audio/AlsaOutput.h"
#include "platform/text/Id3Genres.h"

#include <QMetaObject>
#include <algorithm>

DMC::DMC(QObject *parent) : QObject(parent), m_devices(std::make_shared<AlsaOutput>())
{
    // Set before Init can start anything that ends a song. It runs on whichever thread finishes
    // the song, so it only posts.
    m_core.songEnded = [this] { postEndOfSong(); };
}

DMC::~DMC()
{
    // Detaches a pulling output while m_core still exists: the output is shared and may outlive
    // this object.
    Shutdown();
}

void DMC::postEndOfSong()
{
    // Queued even when called on this object's own thread, so Play returns before the event
    // arrives. With `this` as context, Qt drops the call if the object is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { emit StatusEvent(EndOfSong); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- set-up

int32_t DMC::OutputDevice() const
{
    return m_devices.selected();
}

void DMC::setOutputDevice(int32_t device)
{
    m_devices.select(device);
}

void DMC::setOutput(std::shared_ptr<AudioOutput> output)
{
    const std::shared_ptr<AudioOutput> old = m_devices.output();
    // The old output must not go on pulling from m_core. Setting the same output again keeps its
    // attachment.
    if (old && old != output)
        old->attach(nullptr);
    m_devices.setOutput(std::move(output));
}

void DMC::Init(quintptr windowHandle, int32_t sampleRate, bool mono, bool eightBit)
{
    Q_UNUSED(windowHandle); // events reach this object's thread through its queue
    // Gives up the previous sink and threads before the device is opened again; on a first Init it
    // finds nothing to tear down.
    Shutdown();
    MixFormat wanted;
    // 4000 becomes 8000, and 384000 becomes 192000.
    wanted.rate = std::clamp<int32_t>(sampleRate, 8000, 192000);
    wanted.channels = mono ? 1 : 2;
    wanted.bits = eightBit ? 8 : 16;
    const std::shared_ptr<AudioOutput> output = m_devices.output();
    // Asked before the device is ours: a card opened for playback may refuse a second opening.
    m_devices.refreshCapabilities();
    // The device holds little: changes made while mixing are heard soon.
    std::unique_ptr<AudioSink> sink = output->open(m_devices.selectedName(), wanted, OutputLatency);
    {
        // The device was opened before the locks were taken, so queries did not wait for it.
        // `pulled` is set before attach, since pull() returns no bytes while it is false.
        std::lock_guard decode(m_core.decodeMutex);
        std::lock_guard lock(m_core.mutex);
        m_core.setUp(std::move(sink));
        m_core.pulled = output->pulls();
    }
    if (output->pulls())
        output->attach(&m_core);
    else
        m_threads.start();
}

void DMC::Shutdown()
{
    // Comes before the locks, which the threads themselves need in order to go on.
    m_threads.stop();
    std::lock_guard decode(m_core.decodeMutex);
    std::lock_guard lock(m_core.mutex);
    // A repeated call ends here, so Init, the destructor and the owner can each call this in any
    // order.
    if (!m_core.initialised)
        return;
    if (m_core.pulled)
        m_devices.output()->attach(nullptr);
    m_core.pulled = false;
    m_core.tearDown();
}

float DMC::BufferLength() const
{
    std::lock_guard lock(m_core.mutex);
    return m_core.bufferLength;
}

void DMC::setBufferLength(float seconds)
{
    {
        std::lock_guard lock(m_core.mutex);
        // Stored as given; the limits apply where the queue's target is worked out. At 44100 Hz, 2
        // seconds make a target of 88200 frames, and 20 seconds count as 10, 441000 frames, though
        // BufferLength still answers 20.
        m_core.bufferLength = seconds;
    }
    m_core.wakeDecoder.notify_all();
}

int32_t DMC::Pan() const
{
    std::lock_guard lock(m_core.mutex);
    return m_core.pan;
}

void DMC::setPan(int32_t pan)
{
    std::lock_guard lock(m_core.mutex);
    // Taking back and changing the pan share one hold of the mutex, so no block is rendered
    // between them with the old value.
    m_core.takeBackUnheard();
    m_core.pan = std::clamp(pan, -100, 100);
    m_core.mixer.setPan(m_core.pan);
}

// ---------------------------------------------------------------- devices

int16_t DMC::DeviceCount() { return m_devices.count(); }
QString DMC::DeviceName(int32_t number) { return m_devices.description(number); }

bool DMC::Certified() { return capabilities().Certified; }
bool DMC::HardwareSupport() { return capabilities().HardwareSupport; }
bool DMC::Hardware8Bit() { return capabilities().Hardware8Bit; }
bool DMC::Hardware16Bit() { return capabilities().Hardware16Bit; }
bool DMC::HardwareMono() { return capabilities().HardwareMono; }
bool DMC::HardwareStereo() { return capabilities().HardwareStereo; }
bool DMC::SampleRatesSupport() { return capabilities().SampleRatesSupport; }
int32_t DMC::LowerSampleRate() { return capabilities().LowerSampleRate; }
int32_t DMC::UpperSampleRate() { return capabilities().UpperSampleRate; }
int32_t DMC::FreeSampleSlots() { return capabilities().FreeSampleSlots; }
int32_t DMC::TotalHardwareMemory() { return capabilities().TotalHardwareMemory; }
int32_t DMC::FreeHardwareMemory() { return capabilities().FreeHardwareMemory; }

QString DMC::OutputName() const
{
    std::lock_guard lock(m_core.mutex);
    // Follows the sink in use, so the answer changes when a null output has replaced a failed
    // device.
    return m_core.sink ? m_core.sink->name() : QString();
}

// ---------------------------------------------------------------- playback

void DMC::OpenFile(const QString &path)
{
    if (openLocked(path))
        emit PlaybackChanged();
}

bool DMC::openLocked(const QString &path)
{
    std::lock_guard decode(m_core.decodeMutex);
    std::lock_guard lock(m_core.mutex);
    EngineCore &c = m_core;
    if (!c.initialised)
        return false;
    // Comes first, while the mixer's timeline still belongs to the old song.
    c.discardOutput();
    c.mixer.unload();
    c.decoder.close();
    c.queue.reset(0, 0);
    c.mixer.timeline().silence();
    // Stays Empty until a load succeeds. If even the fallback load is refused, nothing is loaded,
    // yet the result is true because the old song is gone and listeners must hear of it.
    c.state = State::Empty;
    c.loop = false;
    if (!c.decoder.open(path) || !c.mixer.load(c.decoder.rate(), c.decoder.channels(), c.decoder.length())) {
        // A file that does not decode is a song of no length, which ends as soon as it plays:
        // a player moves on from it as from any song that has ended.
        c.decoder.close();
        if (!c.mixer.load(c.sink->format().rate, 2, 0))
            return true;
    }
    c.moveTo(0);
    c.state = State::Stopped;
    return true;
}

void DMC::Play(bool loop)
{
    bool endedAtOnce = false;
    {
        std::lock_guard decode(m_core.decodeMutex);
        std::lock_guard lock(m_core.mutex);
        EngineCore &c = m_core;
        if (!c.initialised || c.state == State::Empty)
            return;
        // Stored before the check for Playing, so Play(true) on a sounding song only switches
        // looping on, without a restart or a signal.
        c.loop = loop;
        if (c.state == State::Playing)
            return;
        if (c.mixer.length() == 0) {
            // Nothing to play: the song is at its end at once (and a loop would never sound).
            c.discardOutput();
            c.state = State::Ended;
            endedAtOnce = true;
        } else {
            // Only an ended song goes back to its start; a stopped or paused one goes on from
            // where it stands.
            if (c.state == State::Ended)
                c.moveTo(0);
            c.state = State::Playing;
        }
    }
    if (endedAtOnce)
        postEndOfSong();
    else
        m_core.wakeThreads();
    emit PlaybackChanged();
}

void DMC::Pause()
{
    {
        std::lock_guard decode(m_core.decodeMutex);
        std::lock_guard lock(m_core.mutex);
        if (m_core.state != State::Playing)
            return;
        // What the device held and the queue are gone: go on from the frame heard last.
        m_core.restartAt(m_core.position());
        // Changed only after position() was read: while Playing that is the frame heard, but in
        // Paused it is the mixer's own position, which restartAt has just set.
        m_core.state = State::Paused;
    }
    emit PlaybackChanged();
}

void DMC::Resume()
{
    {
        // No decodeMutex is needed: Pause already left decoder, queue and mixer at the right
        // frame, and only the state changes here.
        std::lock_guard lock(m_core.mutex);
        if (m_core.state != State::Paused)
            return;
        m_core.state = State::Playing;
    }
    m_core.wakeThreads();
    emit PlaybackChanged();
}

void DMC::Stop()
{
    {
        std::lock_guard decode(m_core.decodeMutex);
        std::lock_guard lock(m_core.mutex);
        if (m_core.state == State::Empty)
            return;
        m_core.restartAt(0);
        m_core.state = State::Stopped;
    }
    emit PlaybackChanged();
}

bool DMC::IsPlaying() const
{
    std::lock_guard lock(m_core.mutex);
    return m_core.state == State::Playing;
}

bool DMC::IsPaused() const
{
    std::lock_guard lock(m_core.mutex);
    return m_core.state == State::Paused;
}

bool DMC::IsMono() const
{
    std::lock_guard lock(m_core.mutex);
    return m_core.state != State::Empty && m_core.mixer.fileChannels() == 1;
}

void DMC::setVolume(int32_t volume)
{
    std::lock_guard lock(m_core.mutex);
    m_core.takeBackUnheard();
    m_core.volume = std::clamp(volume, 0, 100);
    m_core.mixer.setVolume(m_core.volume);
}

int64_t DMC::Length() const
{
    std::lock_guard lock(m_core.mutex);
    return m_core.state == State::Empty ? -1 : m_core.mixer.length();
}

int64_t DMC::Position() const
{
    std::lock_guard lock(m_core.mutex);
    return m_core.position();
}

void DMC::setPosition(int64_t frame)
{
    {
        std::lock_guard decode(m_core.decodeMutex);
        std::lock_guard lock(m_core.mutex);
        EngineCore &c = m_core;
        if (c.state == State::Empty)
            return;
        frame = std::clamp<int64_t>(frame, 0, c.mixer.length());
        c.restartAt(frame);
        // Moving back from the end leaves the song stopped, so it does not sound until Play. A
        // playing or paused song keeps its state.
        if (c.state == State::Ended && frame < c.mixer.length())
            c.state = State::Stopped;
    }
    m_core.wakeThreads();
    emit PlaybackChanged();
}

int32_t DMC::LengthSeconds() const
{
    std::lock_guard lock(m_core.mutex);
    const EngineCore &c = m_core;
    // The rate check guards the division. 1000000 frames at 44100 Hz give 22 seconds.
    if (c.state == State::Empty || c.mixer.fileRate() <= 0)
        return 0;
    return static_cast<int32_t>(c.mixer.length() / c.mixer.fileRate());
}

int32_t DMC::ElapsedSeconds() const
{
    std::lock_guard lock(m_core.mutex);
    const EngineCore &c = m_core;
    if (c.state == State::Empty || c.mixer.fileRate() <= 0)
        return 0;
    return static_cast<int32_t>(c.position() / c.mixer.fileRate());
}

int32_t DMC::Frequency() const
{
    std::lock_guard lock(m_core.mutex);
    return m_core.state == State::Empty ? 0 : static_cast<int32_t>(m_core.mixer.frequency());
}

void DMC::setFrequency(int32_t hz)
{
    {
        std::lock_guard lock(m_core.mutex);
        if (m_core.state == State::Empty)
            return;
        // A higher frequency also raises the queue's target: with one second of buffer, going from
        // 44100 to 88200 Hz doubles it to 88200 frames, hence the decoder is woken below.
        m_core.takeBackUnheard();
        m_core.mixer.setFrequency(hz);
    }
    // The queue holds seconds at the playback pace.
    m_core.wakeDecoder.notify_all();
    emit PlaybackChanged();
}

int32_t DMC::SongRate() const
{
    std::lock_guard lock(m_core.mutex);
    return m_core.state == State::Empty ? 0 : static_cast<int32_t>(m_core.mixer.fileRate());
}

void DMC::GetWaveData(int16_t *buffer, int32_t count, int32_t msAgo) const
{
    if (!buffer || count <= 0)
        return;
    std::lock_guard lock(m_core.mutex);
    const size_t n = static_cast<size_t>(count);
    if (m_core.state != State::Playing) {
        std::fill_n(buffer, n, int16_t(0));
        return;
    }
    const bool stereo = m_core.mixer.fileChannels() == 2;
    // Rounded up for an odd count: 5 samples need 3 frames, of which the first 5 samples are
    // copied.
    const size_t frames = stereo ? (n + 1) / 2 : n;
    m_core.recentHeard(frames, msAgo);
    // A reference to a buffer that all callers share, valid only while the mutex is held.
    const std::vector<int16_t> &heard = m_core.scratch;
    if (stereo) {
        std::copy_n(heard.begin(), n, buffer);
    } else {
        // Scratch holds two samples a frame even for a mono song. The sum is an int, so 30000 +
        // 30000 does not overflow before it is halved.
        for (size_t i = 0; i < n; ++i)
            buffer[i] = static_cast<int16_t>((heard[i * 2] + heard[i * 2 + 1]) / 2);
    }
}

int32_t DMC::LevelA(int32_t msAgo) const
{
    std::lock_guard lock(m_core.mutex);
    // The 16-bit peak is shifted right by 8: 20000 gives 78, and 32768 gives 128.
    return m_core.peakLevel(0, msAgo);
}

int32_t DMC::LevelB(int32_t msAgo) const
{
    std::lock_guard lock(m_core.mutex);
    return m_core.peakLevel(1, msAgo);
}

QString DMC::GenreName(uint8_t genre) const
{
    return id3::GenreName(genre);
}
