#pragma once

#include "platform/audio/AudioOutput.h"

#include <QString>
#include <memory>
#include <mutex>
#include <optional>

// The devices of the engine's output module as the engine numbers them: 0 to
// count - 1 in the order of the module's last list, -1 for its default
// device; the selected one and what it takes. Safe to call from any thread.
class OutputDevices {
public:
    explicit OutputDevices(std::shared_ptr<AudioOutput> output);

    // From now on devices and capabilities are those of `output`.
    void setOutput(std::shared_ptr<AudioOutput> output);
    std::shared_ptr<AudioOutput> output() const;

    int32_t selected() const;
    void select(int32_t device);

    // Lists the devices anew.
    int16_t count();
    // The description of device `number` of the last list (listed once when
    // nothing was); "" for a number outside it.
    QString description(int32_t number);
    // The name the module opens the selected device by: "default" for -1 and
    // for a number that names no device (one unplugged since).
    std::string selectedName();

    // What the selected device takes, asked once for each selection.
    DeviceCapabilities capabilities();
    // Asks the module anew (before it opens the device: a card opened for
    // playback may refuse a second opening).
    void refreshCapabilities();

private:
    void listOnce();
    std::string nameLocked();

    mutable std::mutex m_mutex;
    std::shared_ptr<AudioOutput> m_output;
    int32_t m_selected = -1;
    std::vector<alsa::OutputDeviceInfo> m_devices;
    bool m_listed = false;
    std::optional<DeviceCapabilities> m_caps;
};
