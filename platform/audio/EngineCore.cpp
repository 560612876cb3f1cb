#include "platform/audio/EngineCore.h"

#include "platform/audio/NullSink.h"

#include <algorithm>
#include <cstdlib>

namespace {

double aheadSeconds(float seconds)
{
    // Nothing held ahead cannot play; more than ten seconds helps no one.
    if (!(seconds > 0.0f))
        return 1.0;
    return std::min(static_cast<double>(seconds), 10.0);
}

} // namespace

size_t EngineCore::historyFrames() const
{
    // What the device holds, the block in hand and the scope's window.
    return sink->bufferFrames() + 2 * MaxBlock + WaveFrames;
}

void EngineCore::setUp(std::unique_ptr<AudioSink> newSink)
{
    sink = std::move(newSink);
    queue.reset(0, 0);
    // What a rewind may go back over, in song frames, up to four times the
    // playback pace of the output.
    queue.setHistory(sink->rewinds() ? 4 * (sink->bufferFrames() + 2 * MaxBlock) : 0);
    mixer.setFormat(sink->format(), historyFrames());
    mixer.setVolume(volume);
    mixer.setPan(pan);
    written = discarded = 0;
    carry.clear();
    carryOffset = 0;
    state = State::Empty;
    draining = false;
    loop = false;
    initialised = true;
}

void EngineCore::tearDown()
{
    sink.reset();
    mixer.unload();
    decoder.close();
    queue.reset(0, 0);
    state = State::Empty;
    draining = false;
    carry.clear();
    carryOffset = 0;
    initialised = false;
}

void EngineCore::discardOutput()
{
    const int64_t heard = heardFrame();
    if (sink)
        sink->discard();
    // Frames rendered and never heard (in the device or still in hand) are gone.
    mixer.timeline().discardFrom(heard);
    written = discarded = mixer.timeline().end();
    carry.clear();
    carryOffset = 0;
    draining = false;
    outputStarved = false;
}

void EngineCore::moveTo(int64_t frame)
{
    decoder.seek(frame);
    queue.reset(decoder.channels(), decoder.position());
    if (decoder.atEnd())
        queue.markEnd();
    mixer.restart();
}

void EngineCore::restartAt(int64_t frame)
{
    discardOutput();
    moveTo(frame);
}

void EngineCore::wakeThreads()
{
    wakeOutput.notify_all();
    wakeDecoder.notify_all();
}

size_t EngineCore::queueTarget() const
{
    const double ahead = aheadSeconds(bufferLength) * static_cast<double>(mixer.frequency());
    return std::max(2 * DecodeChunk, static_cast<size_t>(ahead));
}

bool EngineCore::queueWantsMore() const
{
    return !queue.ended() && queue.frames() + DecodeChunk <= queueTarget();
}

bool EngineCore::queueRunningLow() const
{
    return !queue.ended() && queue.frames() < queueTarget() / 2;
}

void EngineCore::takeBackUnheard()
{
    if (!sink || pulled || state != State::Playing || draining || !sink->rewinds())
        return;
    OutputTimeline &timeline = mixer.timeline();
    const int64_t heard = heardFrame();
    // It keeps as much as a device of OutputLatency holds after a top-up of a quarter of it,
    // and is topped up again at once.
    const int64_t keepEnd =
        heard + static_cast<int64_t>(0.75 * OutputLatency * static_cast<double>(sink->format().rate));
    if (timeline.end() <= keepEnd)
        return;
    // The earliest end the rewind can give; the queue must still hold the song frames from there.
    const int64_t lowest = std::min(written, keepEnd);
    const int64_t lowestFile = timeline.fileFrameAt(lowest);
    if (lowestFile < queue.oldestFrame() || lowestFile > queue.headFrame())
        return;
    if (written > lowest)
        written -= sink->rewind(static_cast<size_t>(written - lowest));
    const int64_t file = timeline.fileFrameAt(written);
    timeline.truncate(written);
    queue.rewindTo(file);
    mixer.rewound();
    carry.clear();
    carryOffset = 0;
    wakeOutput.notify_all();
}

bool EngineCore::decodeChunk(std::unique_lock<std::mutex> &lock)
{
    if (state == State::Empty || !queueWantsMore())
        return false;
    decodeBuffer.resize(DecodeChunk * static_cast<size_t>(decoder.channels()));
    // Whoever could move the decoder or the queue waits for decodeMutex,
    // which is held: the frames still belong at the queue's end.
    lock.unlock();
    const size_t got = decoder.read(decodeBuffer.data(), DecodeChunk);
    const bool atEnd = decoder.atEnd();
    lock.lock();
    queue.push(decodeBuffer.data(), got);
    if (atEnd)
        queue.markEnd();
    if (outputStarved)
        wakeOutput.notify_all();
    return true;
}

int64_t EngineCore::heardFrame() const
{
    if (!sink)
        return written;
    // Never behind the last emptying: a device may count its own latency.
    const long pending = std::clamp<int64_t>(sink->pending(), 0, written - discarded);
    return written - pending;
}

int64_t EngineCore::position() const
{
    switch (state) {
    case State::Empty:
        return -1;
    case State::Ended:
        return mixer.length();
    case State::Playing:
        return std::clamp<int64_t>(mixer.timeline().fileFrameAt(heardFrame()), 0, mixer.length());
    case State::Stopped:
    case State::Paused:
        break;
    }
    return mixer.position();
}

int64_t EngineCore::heardBefore(int32_t msAgo) const
{
    const int64_t ago = sink ? int64_t(std::max(msAgo, 0)) * sink->format().rate / 1000 : 0;
    return heardFrame() - ago;
}

void EngineCore::recentHeard(size_t frames, int32_t msAgo) const
{
    scratch.resize(frames * 2);
    mixer.timeline().recent(heardBefore(msAgo), frames, scratch.data());
}

int32_t EngineCore::peakLevel(int channel, int32_t msAgo) const
{
    if (state != State::Playing)
        return 0;
    const bool stereo = mixer.fileChannels() == 2;
    return mixer.timeline().peak(heardBefore(msAgo), WaveFrames, stereo ? channel : OutputTimeline::MixedChannels) >> 8;
}

void EngineCore::endSong(std::unique_lock<std::mutex> &lock)
{
    discardOutput();
    state = State::Ended;
    lock.unlock();
    songEnded();
    lock.lock();
}

void EngineCore::useNullOutput()
{
    const MixFormat format = sink->format();
    const size_t frames = sink->bufferFrames();
    sink = std::make_unique<NullSink>(
        format, static_cast<double>(frames) / static_cast<double>(format.rate), true);
    written = discarded = mixer.timeline().end();
    carry.clear();
    carryOffset = 0;
    draining = false;
}

QByteArray EngineCore::pull(int32_t frames)
{
    QByteArray result;
    bool ended = false;
    {
        std::lock_guard decode(decodeMutex);
        std::unique_lock lock(mutex);
        if (!initialised || !pulled || state != State::Playing || frames <= 0)
            return result;
        const size_t bytesPerFrame = mixer.format().bytesPerFrame();
        result.resize(static_cast<qsizetype>(static_cast<size_t>(frames) * bytesPerFrame));
        uint8_t *out = reinterpret_cast<uint8_t *>(result.data());
        size_t done = 0;
        bool restartedEmpty = false;
        while (done < static_cast<size_t>(frames)) {
            // Ahead by BufferLength, as the decoding thread keeps it.
            bool decoded = false;
            while (decodeChunk(lock))
                decoded = true;
            const size_t got = mixer.render(static_cast<size_t>(frames) - done, out + done * bytesPerFrame);
            done += got;
            written += static_cast<int64_t>(got);
            if (got > 0)
                restartedEmpty = false;
            if (!mixer.exhausted()) {
                if (got == 0 && !decoded)
                    break;
                continue;
            }
            if (loop && !restartedEmpty) {
                moveTo(0);
                restartedEmpty = true;
                continue;
            }
            discardOutput();
            state = State::Ended;
            ended = true;
            break;
        }
        result.resize(static_cast<qsizetype>(done * bytesPerFrame));
    }
    if (ended)
        songEnded();
    return result;
}
