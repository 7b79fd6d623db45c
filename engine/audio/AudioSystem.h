#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace Engine {

class App;
class AudioSource;

// The sound of one world: its device and its sources. Once per frame, in the clocks phase, it moves
// every playing source's play head by the frame's unscaled time (sound does not slow down with the game's
// time scale).
//
// The device: SDL_mixer on the sound card, unless the null device is asked for (SetUseNullDevice, which
// headless runs and tests do), SDL's audio driver is "dummy" (headless CI, the test runner), or no sound
// device opens; then the null device, which behaves the same without sound.
class AudioSystem {
public:
    static constexpr const char* kServiceName = "AudioSystem";

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Get();
    static AudioSystem* Find();

    // For the systems made after the call.
    static void SetUseNullDevice(bool useNull);

    AudioDevice& Device() { return *device_; }
    // The null device when that is the one in use, else null.
    NullAudioDevice* Null() { return dynamic_cast<NullAudioDevice*>(device_.get()); }

    void Add(AudioSource* source);
    void Advance(float unscaledDt);

private:
    std::unique_ptr<AudioDevice> device_;
    App* app_ = nullptr;
    int hookId_ = 0;
    std::vector<Ref<AudioSource>> sources_;
};

} // namespace Engine
