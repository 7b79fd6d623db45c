#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Object.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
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
//
// The sound card is probed on a worker thread, so the start never waits for it (a machine without one
// spends a tenth of a second finding that out). Until the answer is in, the pending device stands in:
// sources play on it silently with their play heads moving as usual. The answer is taken at the start of
// the next clocks phase; then every sound still playing starts on the chosen device from its beginning
// (paused ones paused), and those that ended or were stopped meanwhile are dropped.
class AudioSystem {
public:
    static constexpr const char* kServiceName = "AudioSystem";

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Get();
    static AudioSystem* Find();

    // Opens the sound device on the probe worker; null when there is none.
    using DeviceOpener = std::function<std::unique_ptr<AudioDevice>()>;

    // For the systems made after the call.
    static void SetUseNullDevice(bool useNull);
    // For the systems made after the call, in place of the SDL probe (whatever SDL's audio driver); an
    // empty opener restores the SDL probe. Tests hold a probe open with it.
    static void SetDeviceOpener(DeviceOpener opener);

    AudioDevice& Device() { return *device_; }
    // The null device when that is the one in use, else null.
    NullAudioDevice* Null() { return dynamic_cast<NullAudioDevice*>(device_.get()); }
    // False while the probe runs (the pending device is in use).
    bool DeviceDecided() const { return !probe_.joinable(); }
    // True once the probe has answered; the answer is taken in the next clocks phase.
    bool ProbeAnswered() const { return probed_.load(std::memory_order_acquire); }
    // Waits for the probe, then takes its answer at once.
    void WaitForDevice();
    // Lets go of the sound device before SDL quits (waiting for the probe if it still runs); sources
    // go on silently on the null device.
    void CloseDevice();

    void Add(AudioSource* source);
    void Advance(float unscaledDt);

private:
    void StartProbe(DeviceOpener opener);
    // Takes the probe's answer when it is in.
    void PollProbe();
    void UseDevice(std::unique_ptr<AudioDevice> device);

    std::unique_ptr<AudioDevice> device_;
    // Written by the probe worker before it sets `probed_`, read on the main thread after.
    std::unique_ptr<AudioDevice> probedDevice_;
    std::atomic<bool> probed_{false};
    std::thread probe_;
    App* app_ = nullptr;
    int hookId_ = 0;
    std::vector<Ref<AudioSource>> sources_;
};

} // namespace Engine
