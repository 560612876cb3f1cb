#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// What the engine tells about an output device. ALSA gives the sample
// formats, channel counts, rates and whether the device is the hardware
// itself; Linux has no driver certification, no free mixing slots and no
// sound memory to report, so those are always false and 0.
struct DeviceCapabilities {
    bool Certified = false;          // no certification programme on Linux
    bool HardwareSupport = false;    // the device is the card itself, no plug-in between
    bool Hardware8Bit = false;       // takes unsigned 8-bit samples
    bool Hardware16Bit = false;      // takes signed 16-bit samples
    bool HardwareMono = false;       // takes one channel
    bool HardwareStereo = false;     // takes two channels
    bool SampleRatesSupport = false; // takes both mixing rates, 22050 and 44100 Hz
    int32_t LowerSampleRate = 0;
    int32_t UpperSampleRate = 0;
    int32_t FreeSampleSlots = 0;     // no hardware mixing slots on Linux
    int32_t TotalHardwareMemory = 0; // no sound memory on Linux
    int32_t FreeHardwareMemory = 0;

    // The null output: every format, the rates 8000 to 192000 Hz, no hardware.
    static DeviceCapabilities nullOutput();
};

namespace alsa {

// Makes ALSA print nothing on the console; cheap to call again.
void silenceErrors();

struct OutputDeviceInfo {
    std::string name;    // the PCM name to open, such as "front:CARD=PCH,DEV=0"
    QString description; // what the user sees
};

// The playback devices ALSA knows, in ALSA's order, without "default" (the
// engine's device -1).
std::vector<OutputDeviceInfo> listOutputs();

// What the device `pcmName` takes; all false and 0 when it cannot be opened.
DeviceCapabilities queryCapabilities(const std::string &pcmName);

} // namespace alsa
