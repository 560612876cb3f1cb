/*
 * Serves capabilities and a device list from its own fields, and hands out unpaced sinks; audio
 * moves only when Pump pulls from the attached source.
 */
#include "platform/audio/ManualOutput.h"

#include "platform/audio/NullSink.h"

ManualOutput::ManualOutput(const std::vector<QString> &descriptions,
                           const DeviceCapabilities &capabilities)
    : m_devices(std::vector<alsa::OutputDeviceInfo>()), m_capabilities(capabilities)
{
    for (const QString &description : descriptions)
        m_devices->push_back({"null", description});
}

std::vector<alsa::OutputDeviceInfo> ManualOutput::devices()
{
    // The list is set even when no descriptions were given, so an empty one is returned as it is;
    // ALSA is asked only after default construction.
    return m_devices ? *m_devices : alsa::listOutputs();
}

DeviceCapabilities ManualOutput::capabilities(const std::string &)
{
    return m_capabilities;
}

std::unique_ptr<AudioSink> ManualOutput::open(const std::string &, const MixFormat &wanted,
                                              double seconds)
{
    return std::make_unique<NullSink>(wanted, seconds, false);
}

QByteArray ManualOutput::Pump(int32_t frames)
{
    return m_source ? m_source->pull(frames) : QByteArray();
}
