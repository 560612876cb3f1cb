#include "platform/audio/PlaybackThreads.h"

#include <algorithm>
#include <chrono>
#include <pthread.h>

void PlaybackThreads::start()
{
    // Named, so that a look at the process (top -H, /proc) tells them apart.
    m_output = std::thread([this] {
        pthread_setname_np(pthread_self(), "tav-output");
        outputLoop();
    });
    m_decode = std::thread([this] {
        pthread_setname_np(pthread_self(), "tav-decode");
        decodeLoop();
    });
}

void PlaybackThreads::stop()
{
    {
        std::lock_guard lock(m_core.mutex);
        m_core.quit = true;
    }
    m_core.wakeThreads();
    if (m_output.joinable())
        m_output.join();
    if (m_decode.joinable())
        m_decode.join();
    std::lock_guard lock(m_core.mutex);
    m_core.quit = false;
}

void PlaybackThreads::decodeLoop()
{
    EngineCore &c = m_core;
    std::unique_lock decode(c.decodeMutex, std::defer_lock);
    std::unique_lock lock(c.mutex, std::defer_lock);
    for (;;) {
        decode.lock();
        lock.lock();
        if (c.quit)
            return;
        // Once woken, it fills the queue to the whole of what it keeps ahead.
        if (c.state == EngineCore::State::Playing && c.decodeChunk(lock)) {
            lock.unlock();
            decode.unlock();
            continue;
        }
        decode.unlock();
        c.wakeDecoder.wait(lock);
        lock.unlock();
    }
}

void PlaybackThreads::outputLoop()
{
    using namespace std::chrono;
    EngineCore &c = m_core;
    std::unique_lock lock(c.mutex);
    bool restartedEmpty = false; // a loop restart rendered nothing: stop looping
    bool filling = false;        // topping the sink up until it is full
    bool waitedForRoom = false;  // the last wait was for the sink to play
    while (!c.quit) {
        if (c.state != EngineCore::State::Playing) {
            c.wakeOutput.wait(lock);
            continue;
        }
        const MixFormat format = c.sink->format();
        const auto framesTime = [&](size_t frames) {
            return microseconds(std::max<int64_t>(
                1000, static_cast<int64_t>(frames) * 1000000 / std::max<long>(format.rate, 1)));
        };
        // A short wait: for the decoding, for a device that takes nothing now,
        // or for room that the device hands out later than its clock says.
        const size_t shortWait = std::clamp<size_t>(
            std::min(c.sink->bufferFrames() / 4, static_cast<size_t>(format.rate / 50)), 1,
            EngineCore::MaxBlock);
        // The sink is topped up when half of it has played: it is filled in
        // one step and still holds half its length against a late wake-up.
        const size_t minBlock = std::max<size_t>(c.sink->bufferFrames() / 2, 1);

        if (c.draining) {
            if (c.sink->drained() || steady_clock::now() > c.drainDeadline)
                c.endSong(lock);
            else
                c.wakeOutput.wait_for(
                    lock, std::min<steady_clock::duration>(
                              framesTime(static_cast<size_t>(std::max<long>(c.sink->pending(), 0))),
                              milliseconds(100)));
            continue;
        }

        if (c.carryOffset >= c.carry.size()) {
            if (c.mixer.exhausted()) {
                if (c.loop && !restartedEmpty) {
                    // Moving the decoder takes its lock first.
                    lock.unlock();
                    {
                        std::lock_guard decode(c.decodeMutex);
                        lock.lock();
                        if (c.state == EngineCore::State::Playing && c.loop && c.mixer.exhausted())
                            c.moveTo(0);
                    }
                    c.wakeDecoder.notify_all();
                    restartedEmpty = true;
                    continue;
                }
                const long left = std::max<long>(c.sink->pending(), 0);
                c.sink->finish();
                c.draining = true;
                c.drainDeadline =
                    steady_clock::now() + framesTime(static_cast<size_t>(left)) + milliseconds(1000);
                continue;
            }
            const long room = c.sink->writable();
            if (room < 0) {
                c.useNullOutput();
                continue;
            }
            // Once the wait timed from what the sink held is over, whatever room
            // there is gets filled: a device may hand out room in steps of its own.
            if (static_cast<size_t>(room) < minBlock && !((filling || waitedForRoom) && room > 0)) {
                filling = false;
                const size_t missing = minBlock - static_cast<size_t>(room);
                c.wakeOutput.wait_for(lock, framesTime(waitedForRoom ? std::min(missing, shortWait) : missing));
                waitedForRoom = true;
                continue;
            }
            waitedForRoom = false;
            filling = true;
            const size_t block = std::min(static_cast<size_t>(room), EngineCore::MaxBlock);
            c.carry.resize(block * format.bytesPerFrame());
            c.carryOffset = 0;
            const size_t got = c.mixer.render(block, c.carry.data());
            c.carry.resize(got * format.bytesPerFrame());
            if (c.queueRunningLow())
                c.wakeDecoder.notify_one();
            c.outputStarved = got == 0 && !c.mixer.exhausted();
            if (got > 0)
                restartedEmpty = false;
            else if (c.outputStarved)
                // The decoding is behind: it wakes this thread when it has more.
                c.wakeOutput.wait_for(lock, framesTime(shortWait));
            continue;
        }

        const size_t bytesPerFrame = format.bytesPerFrame();
        const size_t frames = (c.carry.size() - c.carryOffset) / bytesPerFrame;
        const long taken = c.sink->write(c.carry.data() + c.carryOffset, frames);
        if (taken < 0) {
            c.useNullOutput();
            continue;
        }
        if (taken == 0) {
            c.wakeOutput.wait_for(lock, framesTime(shortWait));
            continue;
        }
        c.written += taken;
        c.carryOffset += static_cast<size_t>(taken) * bytesPerFrame;
    }
}
