#pragma once

#include "platform/audio/AlsaDevices.h"
#include "platform/audio/AudioSink.h"
#include "platform/audio/MixFormat.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What an output that asks for frames itself calls: the engine renders up to
// `frames` frames of the playing song as the output takes them (in the
// output's format) and counts them as heard at once.
class FrameSource {
public:
    virtual QByteArray pull(int32_t frames) = 0;

protected:
    ~FrameSource() = default;
};

// An output module: the engine plays through it, as an audio library plays
// through its output plug-ins. It lists its devices, tells what a device
// takes and opens a sink on one; the engine numbers the devices and drives
// the sinks.
//
// A module either takes what the engine pushes (the engine's threads fill
// its sinks in real time) or pulls: its owner asks for frames through the
// FrameSource it is given at Init, and the engine runs no threads for it.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // The devices to choose from, in the module's order, without its default
    // device (the engine's device -1, named "default").
    virtual std::vector<alsa::OutputDeviceInfo> devices() = 0;
    // What device `name` takes.
    virtual DeviceCapabilities capabilities(const std::string &name) = 0;
    // A sink on device `name` in `wanted` (or a format near it) whose frames
    // are heard within `seconds`: it holds that much, or more when it can take
    // back the frames it has not played (AudioSink::rewinds). Never null: a
    // module that cannot open the device gives a sink that stands in for it.
    virtual std::unique_ptr<AudioSink> open(const std::string &name, const MixFormat &wanted,
                                            double seconds) = 0;

    virtual bool pulls() const { return false; }
    // A pulling module gets the engine's source at Init and null at Shutdown.
    virtual void attach(FrameSource *source) { (void)source; }
};
