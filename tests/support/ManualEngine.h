#pragma once
// The audio engine on the output that a test drives by hand.

#include "platform/audio/DMC.h"
#include "platform/audio/ManualOutput.h"

#include <QByteArray>
#include <cstdint>
#include <memory>

namespace testsupport {

// From the next Init on, `dmc` plays only when pumped.
inline void UseManualOutput(DMC& dmc)
{
    dmc.setOutput(std::make_shared<ManualOutput>());
}

// Plays up to `frames` frames of the engine's song as the manual output takes them (see
// ManualOutput::Pump); nothing when the engine is not on the manual output.
inline QByteArray PumpOutput(DMC& dmc, int32_t frames)
{
    auto* manual = dynamic_cast<ManualOutput*>(dmc.output().get());
    return manual ? manual->Pump(frames) : QByteArray();
}

} // namespace testsupport
