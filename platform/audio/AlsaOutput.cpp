#include "platform/audio/AlsaOutput.h"

#include "platform/audio/AlsaSink.h"
#include "platform/audio/NullSink.h"

#include <QString>
#include <algorithm>

namespace {

// The null output takes back what it has not played, so it holds more than
// the latency and is filled seldom.
constexpr double NullOutputSeconds = 0.5;

bool nullOutputAsked()
{
    return qEnvironmentVariable("TAV_AUDIO_OUTPUT").compare(QLatin1String("null"),
                                                             Qt::CaseInsensitive)
           == 0;
}

} // namespace

std::vector<alsa::OutputDeviceInfo> AlsaOutput::devices()
{
    return alsa::listOutputs();
}

DeviceCapabilities AlsaOutput::capabilities(const std::string &name)
{
    if (nullOutputAsked())
        return DeviceCapabilities::nullOutput();
    return alsa::queryCapabilities(name);
}

std::unique_ptr<AudioSink> AlsaOutput::open(const std::string &name, const MixFormat &wanted,
                                            double seconds)
{
    if (!nullOutputAsked()) {
        if (std::unique_ptr<AudioSink> sink = AlsaSink::open(name, wanted, seconds))
            return sink;
    }
    return std::make_unique<NullSink>(wanted, std::max(seconds, NullOutputSeconds), true);
}
