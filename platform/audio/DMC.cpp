/*
 * Plays one song at a time. decodeLoop() moves frames from m_decoder to m_queue, while
 * outputLoop() renders blocks through m_mixer into m_carry and writes them to m_sink; in manual
 * mode PumpOutput() does both jobs in the caller's thread. m_mutex guards the shared state, and
 * m_decodeMutex keeps the decoder and queue in place while a chunk is decoded without m_mutex.
 * Where both are held, m_decodeMutex is taken first. Init() must come before OpenFile(), and
 * OpenFile() before Play(). The end of a song is announced through the object's event queue.
 */
#include "platform/audio/DMC.h"

#include "platform/audio/AlsaSink.h"
#include "platform/audio/NullSink.h"
#include "platform/text/Id3Genres.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

// Frames of the wave data and the levels: 500 frames, as the scope asks.
constexpr size_t WaveFrames = 500;
// Largest block rendered while holding the lock, so that calls from the
// window thread never wait long.
constexpr size_t MaxBlock = 4096;
// Song frames decoded at a time. The queue holds at least two chunks.
constexpr size_t DecodeChunk = 2048;

// An unset variable reads as empty and does not match.
bool nullOutputAsked()
{
    return qEnvironmentVariable("TAV_AUDIO_OUTPUT").compare(QLatin1String("null"),
                                                             Qt::CaseInsensitive)
           == 0;
}

// The negated test also catches NaN: 0, -2 and NaN give 1.0, 3.5 stays as it is, 30 becomes 10.
double aheadSeconds(float seconds)
{
    // Nothing held ahead cannot play; more than ten seconds helps no one.
    if (!(seconds > 0.0f))
        return 1.0;
    return std::min(static_cast<double>(seconds), 10.0);
}

} // namespace

DMC::DMC(QObject *parent) : QObject(parent) {}

DMC::~DMC()
{
    // The threads use the members, so they must be joined before these are destroyed.
    Shutdown();
}

// ---------------------------------------------------------------- set-up

int32_t DMC::OutputDevice() const
{
    std::lock_guard lock(m_mutex);
    return m_outputDevice;
}

void DMC::setOutputDevice(int32_t device)
{
    std::lock_guard lock(m_mutex);
    // The cached capabilities belong to the old device. The sink itself stays: a new number is
    // opened by the next Init().
    if (device != m_outputDevice)
        m_caps.reset();
    m_outputDevice = device;
}

void DMC::Init(quintptr windowHandle, int32_t sampleRate, bool mono, bool eightBit)
{
    Q_UNUSED(windowHandle); // events reach this object's thread through its queue
    // Must run before the locks below are taken: it joins threads that need both mutexes to
    // finish.
    Shutdown();
    std::lock_guard decode(m_decodeMutex);
    std::lock_guard lock(m_mutex);
    MixFormat wanted;
    wanted.rate = std::clamp<int32_t>(sampleRate, 8000, 192000);
    wanted.channels = mono ? 1 : 2;
    wanted.bits = eightBit ? 8 : 16;
    // The device holds little: changes made while mixing are heard soon.
    const double seconds = OutputLatency;

    if (m_manual) {
        m_sink = std::make_unique<NullSink>(wanted, seconds, false);
    } else if (nullOutputAsked()) {
        m_sink = std::make_unique<NullSink>(wanted, seconds, true);
    } else {
        // pcmName() may fill the device list, which m_mutex guards.
        const std::string pcm = pcmName(m_outputDevice);
        // Asked before the device is ours: a card opened for playback may
        // refuse a second opening.
        m_caps = alsa::queryCapabilities(pcm);
        m_sink = AlsaSink::open(pcm, wanted, seconds);
        if (!m_sink)
            m_sink = std::make_unique<NullSink>(wanted, seconds, true);
    }
    m_queue.reset(0, 0);
    // The mixer gets the format the sink settled on, which may differ from the one wanted.
    // historyFrames() reads m_sink, so the sink must exist by now.
    m_mixer.setFormat(m_sink->format(), historyFrames());
    m_mixer.setVolume(m_volume);
    m_mixer.setPan(m_pan);
    m_written = m_discarded = 0;
    m_carry.clear();
    m_carryOffset = 0;
    m_state = State::Empty;
    m_draining = false;
    m_loop = false;
    m_initialised = true;
    m_quit = false;
    // Both threads start last and block on the mutexes held here until Init() returns, so they see
    // only the finished set-up.
    if (!m_manual) {
        m_thread = std::thread([this] { outputLoop(); });
        m_decodeThread = std::thread([this] { decodeLoop(); });
    }
}

// Stops the threads before taking the locks they need. A second call finds m_initialised false and
// does nothing more. Volume, pan, buffer length and device number are kept for the next Init().
void DMC::Shutdown()
{
    stopThreads();
    std::lock_guard decode(m_decodeMutex);
    std::lock_guard lock(m_mutex);
    if (!m_initialised)
        return;
    m_sink.reset();
    m_mixer.unload();
    m_decoder.close();
    m_queue.reset(0, 0);
    m_state = State::Empty;
    m_draining = false;
    m_carry.clear();
    m_carryOffset = 0;
    m_initialised = false;
}

// The caller must hold neither mutex, or the joins would never return. m_quit is set under
// m_mutex, so a thread cannot test it, miss the wake-up and then go to sleep. It is cleared once
// both threads are gone.
void DMC::stopThreads()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    wakeThreads();
    if (m_thread.joinable())
        m_thread.join();
    if (m_decodeThread.joinable())
        m_decodeThread.join();
    std::lock_guard lock(m_mutex);
    m_quit = false;
}

float DMC::BufferLength() const
{
    std::lock_guard lock(m_mutex);
    return m_bufferLength;
}

void DMC::setBufferLength(float seconds)
{
    {
        std::lock_guard lock(m_mutex);
        m_bufferLength = seconds;
    }
    // A longer buffer can make a full queue want more, and the decoding thread may be asleep.
    m_wakeDecoder.notify_all();
}

int32_t DMC::Pan() const
{
    std::lock_guard lock(m_mutex);
    return m_pan;
}

void DMC::setPan(int32_t pan)
{
    std::lock_guard lock(m_mutex);
    m_pan = std::clamp(pan, -100, 100);
    m_mixer.setPan(m_pan);
}

// With a sink of 4800 frames this is 4800 + 8192 + 500 = 13492. Needs a sink.
size_t DMC::historyFrames() const
{
    // What the device holds, the block in hand and the scope's window.
    return m_sink->bufferFrames() + 2 * MaxBlock + WaveFrames;
}

// ---------------------------------------------------------------- devices

std::vector<alsa::OutputDeviceInfo> DMC::listDevices() const
{
    return m_fakeDevices ? *m_fakeDevices : alsa::listOutputs();
}

// Call with m_mutex held. The number is an index into the list last fetched, which is fetched here
// only if there is none yet.
std::string DMC::pcmName(int32_t device)
{
    if (device < 0)
        return "default";
    if (!m_devicesListed) {
        m_devices = listDevices();
        m_devicesListed = true;
    }
    // A number that names no device (one unplugged since) plays on the default.
    if (static_cast<size_t>(device) >= m_devices.size())
        return "default";
    return m_devices[static_cast<size_t>(device)].name;
}

// Fetches the list anew on every call, so the numbers given to DeviceName() and pcmName()
// afterwards refer to this newest list.
int16_t DMC::DeviceCount()
{
    std::lock_guard lock(m_mutex);
    m_devices = listDevices();
    m_devicesListed = true;
    return static_cast<int16_t>(std::min<size_t>(m_devices.size(), INT16_MAX));
}

QString DMC::DeviceName(int32_t number)
{
    std::lock_guard lock(m_mutex);
    if (!m_devicesListed) {
        m_devices = listDevices();
        m_devicesListed = true;
    }
    if (number < 0 || static_cast<size_t>(number) >= m_devices.size())
        return {};
    return m_devices[static_cast<size_t>(number)].description;
}

// The first source that applies answers: the substitute capabilities, the null output, the cached
// answer, then the device itself. The cache matters while a card is open, as it may refuse a
// second opening.
DeviceCapabilities DMC::capabilities()
{
    std::lock_guard lock(m_mutex);
    if (m_fakeCaps)
        return *m_fakeCaps;
    if (m_manual || nullOutputAsked())
        return DeviceCapabilities::nullOutput();
    if (!m_caps)
        m_caps = alsa::queryCapabilities(pcmName(m_outputDevice));
    return *m_caps;
}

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

// ---------------------------------------------------------------- playback

void DMC::discardOutput()
{
    // Taken before the sink is emptied, because it depends on what the sink still holds. With
    // 10000 frames written and 3000 pending, frame 7000 is where the timeline is cut.
    const int64_t heard = heardFrame();
    if (m_sink)
        m_sink->discard();
    // Frames rendered and never heard (in the device or still in hand) are gone.
    m_mixer.timeline().discardFrom(heard);
    // With both counters equal, heardFrame() has no pending frames to subtract until something new
    // is written.
    m_written = m_discarded = m_mixer.timeline().end();
    m_carry.clear();
    m_carryOffset = 0;
    m_draining = false;
}

// Both mutexes must be held. The queue restarts at the position the decoder reports after the
// seek, so the two agree wherever it landed. The mixer restarts last, once the queue is in place.
void DMC::moveTo(int64_t frame)
{
    m_decoder.seek(frame);
    m_queue.reset(m_decoder.channels(), m_decoder.position());
    // A seek to the very end leaves nothing to decode, so the queue is told at once that no frames
    // follow.
    if (m_decoder.atEnd())
        m_queue.markEnd();
    m_mixer.restart();
}

// The output is discarded first, while the timeline still matches the frames in the sink.
void DMC::restartAt(int64_t frame)
{
    discardOutput();
    moveTo(frame);
}

void DMC::wakeThreads()
{
    m_wake.notify_all();
    m_wakeDecoder.notify_all();
}

// Asks for another chunk only if the whole chunk fits below the target. One second at 44100 Hz
// allows it up to 42052 queued frames; a very short setting falls back to two chunks, 4096 frames,
// and allows it up to 2048.
bool DMC::queueWantsMore() const
{
    if (m_queue.ended())
        return false;
    const double ahead = aheadSeconds(m_bufferLength) * static_cast<double>(m_mixer.frequency());
    const size_t target = std::max(2 * DecodeChunk, static_cast<size_t>(ahead));
    return m_queue.frames() + DecodeChunk <= target;
}

// Call with both mutexes held, m_mutex through `lock`. It is released during the slow read, so
// that the output and the window thread go on, and is held again on return. True means that a
// chunk was read, false that none was wanted.
bool DMC::decodeChunk(std::unique_lock<std::mutex> &lock)
{
    if (m_state == State::Empty || !queueWantsMore())
        return false;
    m_decodeBuffer.resize(DecodeChunk * static_cast<size_t>(m_decoder.channels()));
    // Whoever could move the decoder or the queue waits for m_decodeMutex,
    // which is held: the frames still belong at the queue's end.
    lock.unlock();
    const size_t got = m_decoder.read(m_decodeBuffer.data(), DecodeChunk);
    const bool atEnd = m_decoder.atEnd();
    lock.lock();
    m_queue.push(m_decodeBuffer.data(), got);
    if (atEnd)
        m_queue.markEnd();
    // The output thread may be waiting for frames or for the news that the song has ended.
    m_wake.notify_all();
    return true;
}

// Replaces the song and leaves it stopped at frame 0, with looping off. Without an Init() it does
// nothing.
void DMC::OpenFile(const QString &path)
{
    std::lock_guard decode(m_decodeMutex);
    std::lock_guard lock(m_mutex);
    if (!m_initialised)
        return;
    discardOutput();
    m_mixer.unload();
    m_decoder.close();
    m_queue.reset(0, 0);
    m_mixer.timeline().silence();
    m_state = State::Empty;
    m_loop = false;
    if (!m_decoder.open(path) || !m_mixer.load(m_decoder.rate(), m_decoder.channels(), m_decoder.length())) {
        // A file that does not decode is a song of no length, which ends as soon as it plays:
        // a player moves on from it as from any song that has ended.
        m_decoder.close();
        // A length of 0 is what Play() recognises as a song that ends at once. If even this load
        // fails, the state stays Empty.
        if (!m_mixer.load(m_sink->format().rate, 2, 0))
            return;
    }
    moveTo(0);
    m_state = State::Stopped;
}

// A stopped or paused song starts from its present position, an ended one from the beginning. For
// a song already playing only the loop flag changes.
void DMC::Play(bool loop)
{
    bool endedAtOnce = false;
    {
        std::lock_guard decode(m_decodeMutex);
        std::lock_guard lock(m_mutex);
        if (!m_initialised || m_state == State::Empty)
            return;
        m_loop = loop;
        if (m_state == State::Playing)
            return;
        if (m_mixer.length() == 0) {
            // Nothing to play: the song is at its end at once (and a loop would never sound).
            discardOutput();
            m_state = State::Ended;
            endedAtOnce = true;
        } else {
            if (m_state == State::Ended)
                moveTo(0);
            m_state = State::Playing;
        }
    }
    // The event is posted and the threads are woken after both mutexes have been released.
    if (endedAtOnce)
        postEndOfSong();
    else
        wakeThreads();
}

void DMC::Pause()
{
    std::lock_guard decode(m_decodeMutex);
    std::lock_guard lock(m_mutex);
    if (m_state != State::Playing)
        return;
    // What the device held and the queue are gone: go on from the frame heard last.
    restartAt(positionLocked());
    // Set only now, because positionLocked() above gives the frame heard last only while the state
    // is Playing.
    m_state = State::Paused;
}

// Needs no m_decodeMutex: Pause() has already moved the decoder and queue to the right frame, and
// here only the state changes.
void DMC::Resume()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Paused)
            return;
        m_state = State::Playing;
    }
    wakeThreads();
}

void DMC::Stop()
{
    std::lock_guard decode(m_decodeMutex);
    std::lock_guard lock(m_mutex);
    if (m_state == State::Empty)
        return;
    // Works from any state with a song, so it also brings an ended one back to frame 0.
    restartAt(0);
    m_state = State::Stopped;
}

bool DMC::IsPlaying() const
{
    std::lock_guard lock(m_mutex);
    return m_state == State::Playing;
}

bool DMC::IsPaused() const
{
    std::lock_guard lock(m_mutex);
    return m_state == State::Paused;
}

bool DMC::IsMono() const
{
    std::lock_guard lock(m_mutex);
    return m_state != State::Empty && m_mixer.fileChannels() == 1;
}

// The value is also kept in m_volume, from which the next Init() sets the mixer again.
void DMC::setVolume(int32_t volume)
{
    std::lock_guard lock(m_mutex);
    m_volume = std::clamp(volume, 0, 100);
    m_mixer.setVolume(m_volume);
}

int64_t DMC::Length() const
{
    std::lock_guard lock(m_mutex);
    return m_state == State::Empty ? -1 : m_mixer.length();
}

// Counts in output frames since Init(). With 10000 written, 9000 of them at the last emptying and
// a sink that reports 1500 pending, only 1000 are subtracted and the result is 9000.
int64_t DMC::heardFrame() const
{
    if (!m_sink)
        return m_written;
    // Never behind the last emptying: a device may count its own latency.
    const long pending = std::clamp<int64_t>(m_sink->pending(), 0, m_written - m_discarded);
    return m_written - pending;
}

// Call with m_mutex held. While playing, the output frame being heard is translated by the
// timeline into a file frame. When stopped or paused nothing is under way in the sink, so the
// mixer's own position is the answer. -1 means no song.
int64_t DMC::positionLocked() const
{
    switch (m_state) {
    case State::Empty:
        return -1;
    case State::Ended:
        return m_mixer.length();
    case State::Playing:
        return std::clamp<int64_t>(m_mixer.timeline().fileFrameAt(heardFrame()), 0,
                                   m_mixer.length());
    case State::Stopped:
    case State::Paused:
        break;
    }
    return m_mixer.position();
}

int64_t DMC::Position() const
{
    std::lock_guard lock(m_mutex);
    return positionLocked();
}

void DMC::setPosition(int64_t frame)
{
    {
        std::lock_guard decode(m_decodeMutex);
        std::lock_guard lock(m_mutex);
        if (m_state == State::Empty)
            return;
        // The length itself is a valid target: a playing song then runs into its end.
        frame = std::clamp<int64_t>(frame, 0, m_mixer.length());
        restartAt(frame);
        // An ended song moved back before its end becomes stopped and waits for Play(); moved to
        // its end, it stays ended. Other states are kept.
        if (m_state == State::Ended && frame < m_mixer.length())
            m_state = State::Stopped;
    }
    wakeThreads();
}

int32_t DMC::LengthSeconds() const
{
    std::lock_guard lock(m_mutex);
    if (m_state == State::Empty || m_mixer.fileRate() <= 0)
        return 0;
    return static_cast<int32_t>(m_mixer.length() / m_mixer.fileRate());
}

int32_t DMC::ElapsedSeconds() const
{
    std::lock_guard lock(m_mutex);
    if (m_state == State::Empty || m_mixer.fileRate() <= 0)
        return 0;
    // File frames over the file's own rate, rounded down, so a changed playback frequency does not
    // alter the seconds of a given position.
    return static_cast<int32_t>(positionLocked() / m_mixer.fileRate());
}

int32_t DMC::Frequency() const
{
    std::lock_guard lock(m_mutex);
    return m_state == State::Empty ? 0 : static_cast<int32_t>(m_mixer.frequency());
}

void DMC::setFrequency(int32_t hz)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Empty)
            m_mixer.setFrequency(hz);
    }
    // The queue holds seconds at the playback pace.
    m_wakeDecoder.notify_all();
}

// Fills `count` samples with what is being heard now, or with zeros unless the song is playing.
// Stereo songs give left and right in turn, mono songs one sample per frame.
void DMC::GetWaveData(int16_t *buffer, int32_t count) const
{
    if (!buffer || count <= 0)
        return;
    std::lock_guard lock(m_mutex);
    const size_t n = static_cast<size_t>(count);
    if (m_state != State::Playing) {
        std::fill_n(buffer, n, int16_t(0));
        return;
    }
    const bool stereo = m_mixer.fileChannels() == 2;
    // An odd count is rounded up to a whole frame: 5 samples need 3 frames, of which the sixth
    // sample is not copied.
    const size_t frames = stereo ? (n + 1) / 2 : n;
    // The timeline hands out two samples per frame for mono songs too; the loop below averages
    // them.
    m_scratch.resize(frames * 2);
    m_mixer.timeline().recent(heardFrame(), frames, m_scratch.data());
    if (stereo) {
        std::copy_n(m_scratch.begin(), n, buffer);
    } else {
        for (size_t i = 0; i < n; ++i)
            buffer[i] = static_cast<int16_t>((m_scratch[i * 2] + m_scratch[i * 2 + 1]) / 2);
    }
}

int32_t DMC::LevelA() const { return peakLevel(0); }

int32_t DMC::LevelB() const { return peakLevel(1); }

// The largest absolute sample among the last 500 frames heard. The shift reduces it to 0 to 128:
// 32767 gives 127, and -32768 gives 128.
int32_t DMC::peakLevel(int channel) const
{
    std::lock_guard lock(m_mutex);
    if (m_state != State::Playing)
        return 0;
    m_scratch.resize(WaveFrames * 2);
    m_mixer.timeline().recent(heardFrame(), WaveFrames, m_scratch.data());
    const bool stereo = m_mixer.fileChannels() == 2;
    int32_t peak = 0;
    for (size_t i = 0; i < WaveFrames; ++i) {
        const int32_t v = stereo ? m_scratch[i * 2 + channel] : (m_scratch[i * 2] + m_scratch[i * 2 + 1]) / 2;
        peak = std::max(peak, std::abs(v));
    }
    return peak >> 8;
}

QString DMC::GenreName(uint8_t genre) const
{
    return id3::GenreName(genre);
}

// ---------------------------------------------------------------- output

void DMC::postEndOfSong()
{
    // Queued, so the signal is emitted later in this object's thread. A handler can therefore call
    // back into this class without meeting a mutex held by the poster.
    QMetaObject::invokeMethod(
        this, [this] { emit StatusEvent(EndOfSong); }, Qt::QueuedConnection);
}

// Call with m_mutex held. It is given up while the event is posted, so another thread may change
// the state; the caller has to read it again afterwards.
void DMC::endSong(std::unique_lock<std::mutex> &lock)
{
    discardOutput();
    m_state = State::Ended;
    lock.unlock();
    postEndOfSong();
    lock.lock();
}

void DMC::useNullOutput()
{
    // The device has gone away: the song goes on without sound.
    const MixFormat format = m_sink->format();
    // Taken from the old sink before it is replaced: 4800 frames at 48000 Hz ask for 0.1 s again.
    // With the same format the mixer can go on unchanged.
    const size_t frames = m_sink->bufferFrames();
    m_sink = std::make_unique<NullSink>(
        format, static_cast<double>(frames) / static_cast<double>(format.rate), true);
    // Counting starts from the end of all that was rendered, so frames lost with the device are
    // passed over and not played again.
    m_written = m_discarded = m_mixer.timeline().end();
    m_carry.clear();
    m_carryOffset = 0;
    m_draining = false;
}

// Decodes one chunk per pass and releases both mutexes between passes, so that a seek or a stop
// can get in.
void DMC::decodeLoop()
{
    std::unique_lock decode(m_decodeMutex, std::defer_lock);
    std::unique_lock lock(m_mutex, std::defer_lock);
    for (;;) {
        decode.lock();
        lock.lock();
        if (m_quit)
            return;
        if (m_state == State::Playing && decodeChunk(lock)) {
            lock.unlock();
            decode.unlock();
            continue;
        }
        // The wait gives up only m_mutex, so this one must go first, or Stop() and the others
        // would block while the thread sleeps. m_mutex stays held up to the wait, so no change of
        // state slips by unnoticed.
        decode.unlock();
        m_wakeDecoder.wait(lock);
        lock.unlock();
    }
}

// Each pass does one step and then looks at the state afresh: sleep when not playing, wait for the
// drain, render a block, or write what is in hand. All waits give up m_mutex, so state, sink and
// song may differ after them.
void DMC::outputLoop()
{
    using namespace std::chrono;
    std::unique_lock lock(m_mutex);
    bool restartedEmpty = false; // a loop restart rendered nothing: stop looping
    while (!m_quit) {
        if (m_state != State::Playing) {
            m_wake.wait(lock);
            continue;
        }
        const MixFormat format = m_sink->format();
        // The playing time of that many frames, at least 1 ms so that a wait never spins: 480
        // frames at 48000 Hz are 10 ms.
        const auto framesTime = [&](size_t frames) {
            return microseconds(std::max<int64_t>(
                1000, static_cast<int64_t>(frames) * 1000000 / std::max<long>(format.rate, 1)));
        };
        // Wake when a worthwhile block fits: a quarter of the buffer, at most 20 ms.
        const size_t minBlock = std::clamp<size_t>(
            std::min(m_sink->bufferFrames() / 4, static_cast<size_t>(format.rate / 50)), 1, MaxBlock);

        if (m_draining) {
            // The deadline ends the song even if the sink never reports that it has drained.
            if (m_sink->drained() || steady_clock::now() > m_drainDeadline)
                endSong(lock);
            else
                m_wake.wait_for(lock, milliseconds(10));
            continue;
        }

        // A new block is rendered only once the last one has been written completely.
        if (m_carryOffset >= m_carry.size()) {
            if (m_mixer.exhausted()) {
                if (m_loop && !restartedEmpty) {
                    // Moving the decoder takes its lock first.
                    lock.unlock();
                    {
                        std::lock_guard decode(m_decodeMutex);
                        lock.lock();
                        // Tested again, because a stop, a seek or a new song may have come in
                        // while m_mutex was released.
                        if (m_state == State::Playing && m_loop && m_mixer.exhausted())
                            moveTo(0);
                    }
                    m_wakeDecoder.notify_all();
                    // Stays set until a block yields frames, so a song that gives none after a
                    // restart ends instead of looping for ever.
                    restartedEmpty = true;
                    continue;
                }
                // Read before finish(). With 4800 frames left at 48000 Hz the drain gets 100 ms
                // plus one second of grace.
                const long left = std::max<long>(m_sink->pending(), 0);
                m_sink->finish();
                m_draining = true;
                m_drainDeadline = steady_clock::now() + framesTime(static_cast<size_t>(left))
                                  + milliseconds(1000);
                continue;
            }
            const long room = m_sink->writable();
            if (room < 0) {
                useNullOutput();
                continue;
            }
            // A 4800-frame buffer at 48000 Hz makes minBlock min(1200, 960) = 960; with room for
            // 480 the thread sleeps 10 ms, until the other 480 should fit.
            if (static_cast<size_t>(room) < minBlock) {
                m_wake.wait_for(lock, framesTime(minBlock - static_cast<size_t>(room)));
                continue;
            }
            const size_t block = std::min(static_cast<size_t>(room), MaxBlock);
            m_carry.resize(block * format.bytesPerFrame());
            m_carryOffset = 0;
            const size_t got = m_mixer.render(block, m_carry.data());
            // Cut to what was rendered, so nothing stale is written. With no frames the block is
            // empty, and the next pass checks for the end of the song again.
            m_carry.resize(got * format.bytesPerFrame());
            if (queueWantsMore())
                m_wakeDecoder.notify_one();
            if (got > 0)
                restartedEmpty = false;
            else if (!m_mixer.exhausted())
                // The decoding is behind: it wakes this thread when it has more.
                m_wake.wait_for(lock, framesTime(minBlock));
            continue;
        }

        const size_t bytesPerFrame = format.bytesPerFrame();
        const size_t frames = (m_carry.size() - m_carryOffset) / bytesPerFrame;
        // The sink may take only part; the rest stays in m_carry and is offered on the next pass.
        const long taken = m_sink->write(m_carry.data() + m_carryOffset, frames);
        if (taken < 0) {
            useNullOutput();
            continue;
        }
        if (taken == 0) {
            m_wake.wait_for(lock, framesTime(minBlock));
            continue;
        }
        // Only frames the sink has taken are counted, as heardFrame() subtracts the sink's pending
        // frames from this number.
        m_written += taken;
        m_carryOffset += static_cast<size_t>(taken) * bytesPerFrame;
    }
}

// Takes effect at the next Init(), which decides by it whether to start the threads.
void DMC::setManualOutput(bool manual)
{
    std::lock_guard lock(m_mutex);
    m_manual = manual;
}

// Renders up to `frames` frames in the caller's thread and returns them. The result is empty
// unless a song is playing in manual mode with no output thread, and shorter than asked when the
// song ends or no more frames come.
QByteArray DMC::PumpOutput(int32_t frames)
{
    QByteArray result;
    bool ended = false;
    {
        std::lock_guard decode(m_decodeMutex);
        std::unique_lock lock(m_mutex);
        if (!m_initialised || !m_manual || m_thread.joinable() || m_state != State::Playing
            || frames <= 0)
            return result;
        const size_t bytesPerFrame = m_mixer.format().bytesPerFrame();
        result.resize(static_cast<qsizetype>(static_cast<size_t>(frames) * bytesPerFrame));
        uint8_t *out = reinterpret_cast<uint8_t *>(result.data());
        size_t done = 0;
        bool restartedEmpty = false;
        while (done < static_cast<size_t>(frames)) {
            // Ahead by BufferLength, as the decoding thread keeps it.
            bool decoded = false;
            while (decodeChunk(lock))
                decoded = true;
            const size_t got =
                m_mixer.render(static_cast<size_t>(frames) - done, out + done * bytesPerFrame);
            done += got;
            m_written += static_cast<int64_t>(got);
            if (got > 0)
                restartedEmpty = false;
            if (!m_mixer.exhausted()) {
                // Neither decoding nor rendering got any further, so another pass would change
                // nothing.
                if (got == 0 && !decoded)
                    break;
                continue;
            }
            // The same guard as in outputLoop(): a restart that yields no frames is not repeated.
            if (m_loop && !restartedEmpty) {
                moveTo(0);
                restartedEmpty = true;
                continue;
            }
            discardOutput();
            m_state = State::Ended;
            ended = true;
            break;
        }
        // Drops the part of the array that was never filled.
        result.resize(static_cast<qsizetype>(done * bytesPerFrame));
    }
    if (ended)
        postEndOfSong();
    return result;
}

QString DMC::OutputName() const
{
    std::lock_guard lock(m_mutex);
    return m_sink ? m_sink->name() : QString();
}

// Puts a fixed device list and fixed capabilities in place of ALSA's answers. Every entry gets the
// PCM name "null", whatever its description.
void DMC::setFakeDevices(const std::vector<QString> &descriptions, const DeviceCapabilities &capabilities)
{
    std::lock_guard lock(m_mutex);
    std::vector<alsa::OutputDeviceInfo> devices;
    for (const QString &description : descriptions)
        devices.push_back({"null", description});
    m_fakeDevices = std::move(devices);
    m_fakeCaps = capabilities;
    // Makes the next lookup by number fetch the new list instead of using the old one.
    m_devicesListed = false;
}
