/*
 * Keeps the chosen device number and caches the output's device list and the chosen device's
 * capabilities, all under one mutex. Public methods take the lock; listOnce() and nameLocked()
 * rely on their caller holding it.
 */
#include "platform/audio/OutputDevices.h"

#include <algorithm>

OutputDevices::OutputDevices(std::shared_ptr<AudioOutput> output) : m_output(std::move(output)) {}

void OutputDevices::setOutput(std::shared_ptr<AudioOutput> output)
{
    std::lock_guard lock(m_mutex);
    m_output = std::move(output);
    // Both caches describe the previous output, so they are dropped with it.
    m_listed = false;
    m_caps.reset();
}

std::shared_ptr<AudioOutput> OutputDevices::output() const
{
    std::lock_guard lock(m_mutex);
    return m_output;
}

int32_t OutputDevices::selected() const
{
    std::lock_guard lock(m_mutex);
    return m_selected;
}

void OutputDevices::select(int32_t device)
{
    std::lock_guard lock(m_mutex);
    // Choosing the same device again keeps the cached answer.
    if (device != m_selected)
        m_caps.reset();
    m_selected = device;
}

void OutputDevices::listOnce()
{
    if (!m_listed) {
        m_devices = m_output->devices();
        m_listed = true;
    }
}

int16_t OutputDevices::count()
{
    std::lock_guard lock(m_mutex);
    // Asks the output anew each time, whereas description() reuses the list, so numbers refer to
    // the latest count.
    m_devices = m_output->devices();
    m_listed = true;
    return static_cast<int16_t>(std::min<size_t>(m_devices.size(), INT16_MAX));
}

QString OutputDevices::description(int32_t number)
{
    std::lock_guard lock(m_mutex);
    listOnce();
    if (number < 0 || static_cast<size_t>(number) >= m_devices.size())
        return {};
    return m_devices[static_cast<size_t>(number)].description;
}

std::string OutputDevices::nameLocked()
{
    if (m_selected < 0)
        return "default";
    listOnce();
    // select() accepts any number, so the range is checked here, against the current list;
    // negative or too large means the default device.
    if (static_cast<size_t>(m_selected) >= m_devices.size())
        return "default";
    return m_devices[static_cast<size_t>(m_selected)].name;
}

std::string OutputDevices::selectedName()
{
    std::lock_guard lock(m_mutex);
    return nameLocked();
}

DeviceCapabilities OutputDevices::capabilities()
{
    std::lock_guard lock(m_mutex);
    if (!m_caps)
        m_caps = m_output->capabilities(nameLocked());
    return *m_caps;
}

void OutputDevices::refreshCapabilities()
{
    std::lock_guard lock(m_mutex);
    m_caps = m_output->capabilities(nameLocked());
}
