#pragma once

#include "engine/core/Component.h"

namespace Engine {

// The ears of the scene. The listener's volume is the master volume of every source.
class AudioListener final : public ComponentOf<AudioListener> {
public:
    static float Volume();
    // Applies to sources as they next start or change volume.
    static void SetVolume(float volume);

    std::string TypeName() const override { return "AudioListener"; }
};

} // namespace Engine
