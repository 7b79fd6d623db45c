/*
 * Keeps one master volume for the whole process, held between 0 and 1.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace Engine {

namespace {
float g_volume = 1.f;
}

float AudioListener::Volume()
{
    return g_volume;
}

void AudioListener::SetVolume(float volume)
{
    g_volume = std::clamp(volume, 0.f, 1.f);
}

} // namespace Engine
