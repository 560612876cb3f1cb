/*
 * Lists the ALSA playback devices, asks one of them what it takes, and holds the fixed answer for
 * the null output. Both ALSA functions silence the library's console messages first, then release
 * whatever ALSA handed them before they return. Failure is told by the result alone: an empty
 * list, or capabilities left at their defaults.
 */
#include "platform/audio/AlsaDevices.h"

#include <QStringList>
#include <algorithm>
#include <alsa/asoundlib.h>
#include <cstdlib>
#include <cstdarg>
#include <mutex>

DeviceCapabilities DeviceCapabilities::nullOutput()
{
    DeviceCapabilities caps;
    caps.Hardware8Bit = caps.Hardware16Bit = true;
    caps.HardwareMono = caps.HardwareStereo = true;
    caps.SampleRatesSupport = true;
    caps.LowerSampleRate = 8000;
    caps.UpperSampleRate = 192000;
    return caps;
}

namespace alsa {

namespace {

// ALSA's handler type is variadic, so the signature must match it even though every argument is
// dropped.
void quietHandler(const char *, int, const char *, int, const char *, ...) {}

// ALSA returns an allocated string that the caller must free, so the text is copied first. A hint
// without this id gives an empty string.
QString hintText(void *hint, const char *id)
{
    char *value = snd_device_name_get_hint(hint, id);
    if (!value)
        return {};
    QString text = QString::fromUtf8(value);
    free(value);
    return text;
}

} // namespace

void silenceErrors()
{
    // The handler is global to the library; call_once keeps threads that arrive together from
    // setting it twice.
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(quietHandler); });
}

std::vector<OutputDeviceInfo> listOutputs()
{
    silenceErrors();
    std::vector<OutputDeviceInfo> devices;
    void **hints = nullptr;
    // Card -1 asks for the devices of all cards.
    if (snd_device_name_hint(-1, "pcm", &hints) < 0 || !hints)
        return devices;
    // The array ends with a null pointer.
    for (void **hint = hints; *hint; ++hint) {
        const QString name = hintText(*hint, "NAME");
        const QString io = hintText(*hint, "IOID");
        if (name.isEmpty() || name == QLatin1String("default"))
            continue;
        // A hint without IOID serves both directions and is kept; one marked "Input" is skipped.
        if (!io.isEmpty() && io != QLatin1String("Output"))
            continue;
        // ALSA describes a device in lines ("card, device" then the use).
        QStringList lines = hintText(*hint, "DESC").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.trimmed();
        // The lines "Card A" and "Front" of the device "front:0" become "Card A, Front (front:0)".
        const QString description = lines.isEmpty()
                                        ? name
                                        : lines.join(QLatin1String(", ")) + QLatin1String(" (")
                                              + name + QLatin1Char(')');
        devices.push_back({name.toStdString(), description});
    }
    snd_device_name_free_hint(hints);
    return devices;
}

DeviceCapabilities queryCapabilities(const std::string &pcmName)
{
    silenceErrors();
    DeviceCapabilities caps;
    snd_pcm_t *pcm = nullptr;
    // Without blocking, a busy device makes the opening fail at once instead of waiting for its
    // owner.
    if (snd_pcm_open(&pcm, pcmName.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return caps;
    snd_pcm_hw_params_t *hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    // The test calls do not narrow hw, so each question is put to the device's full range and not
    // to a combination of the earlier answers.
    if (snd_pcm_hw_params_any(pcm, hw) >= 0) {
        caps.HardwareSupport = snd_pcm_type(pcm) == SND_PCM_TYPE_HW;
        caps.Hardware8Bit = snd_pcm_hw_params_test_format(pcm, hw, SND_PCM_FORMAT_U8) == 0;
        caps.Hardware16Bit = snd_pcm_hw_params_test_format(pcm, hw, SND_PCM_FORMAT_S16) == 0;
        caps.HardwareMono = snd_pcm_hw_params_test_channels(pcm, hw, 1) == 0;
        caps.HardwareStereo = snd_pcm_hw_params_test_channels(pcm, hw, 2) == 0;
        caps.SampleRatesSupport = snd_pcm_hw_params_test_rate(pcm, hw, 22050, 0) == 0
                                  && snd_pcm_hw_params_test_rate(pcm, hw, 44100, 0) == 0;
        unsigned int rate = 0;
        int dir = 0;
        // A failed query leaves the field at 0; the cap keeps the cast from turning negative.
        if (snd_pcm_hw_params_get_rate_min(hw, &rate, &dir) == 0)
            caps.LowerSampleRate = static_cast<int32_t>(std::min<unsigned int>(rate, INT32_MAX));
        if (snd_pcm_hw_params_get_rate_max(hw, &rate, &dir) == 0)
            caps.UpperSampleRate = static_cast<int32_t>(std::min<unsigned int>(rate, INT32_MAX));
    }
    snd_pcm_close(pcm);
    return caps;
}

} // namespace alsa
