/*
 * Finds the sound device without holding up the game and moves the play heads of the registered
 * sources. A worker thread opens the device while a pending one stands in; the frame hook polls
 * for the answer, swaps the device in and then advances the sources. The worker writes only
 * probedDevice_ and probed_ and touches neither device_ nor sources_. While probe_ is joinable,
 * its answer has still to be collected.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/anim/AppService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Engine {

namespace {

bool& UseNull()
{
    static bool useNull = false;
    return useNull;
}

AudioSystem::DeviceOpener& Opener()
{
    static AudioSystem::DeviceOpener opener;
    return opener;
}

bool DummyDriver()
{
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && std::strcmp(driver, "dummy") == 0;
}

} // namespace

void AudioSystem::SetUseNullDevice(bool useNull)
{
    UseNull() = useNull;
}

void AudioSystem::SetDeviceOpener(DeviceOpener opener)
{
    Opener() = std::move(opener);
}

AudioSystem::AudioSystem() : app_(App::Current())
{
    // A set opener wins over the dummy driver, but not over UseNull().
    if (UseNull() || (!Opener() && DummyDriver())) {
        UseDevice(std::make_unique<NullAudioDevice>());
    } else {
        device_ = std::make_unique<PendingAudioDevice>();
        StartProbe(Opener() ? Opener() : [] {
            std::unique_ptr<AudioDevice> device = SdlAudioDevice::Open();
            // SDL keeps its error text per thread and frees it only on threads it made itself.
            SDL_TLSCleanup();
            return device;
        });
    }
    if (app_) {
        hookId_ = app_->AddHook(FramePhase::Clocks, [this](float) {
            PollProbe();
            Advance(app_->UnscaledDeltaTime());
        });
    }
}

AudioSystem::~AudioSystem()
{
    // The hook captures `this`, so it must go first; app_ is touched only while it is still the
    // current app.
    if (app_ && App::Current() == app_) app_->RemoveHook(hookId_);
    // The thread writes to members, and destroying a joinable std::thread would end the program.
    if (probe_.joinable()) probe_.join();
    for (const Ref<AudioSource>& ref : sources_) {
        if (AudioSource* s = ref.Get()) s->ForgetDevice();
    }
}

// The answer is polled rather than posted to the main-thread queue, so that a system that goes before
// its probe ends leaves nothing behind that would reach it.
void AudioSystem::StartProbe(DeviceOpener opener)
{
    probe_ = std::thread([this, opener = std::move(opener)] {
        probedDevice_ = opener();
        probed_.store(true, std::memory_order_release);
    });
}

void AudioSystem::PollProbe()
{
    // The acquire load pairs with the worker's release store; once it reads true, join() has next
    // to nothing to wait for.
    if (!probe_.joinable() || !probed_.load(std::memory_order_acquire)) return;
    probe_.join();
    UseDevice(std::move(probedDevice_));
}

void AudioSystem::WaitForDevice()
{
    if (!probe_.joinable()) return;
    probe_.join();
    UseDevice(std::move(probedDevice_));
}

void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> device)
{
    const bool replacing = device_ != nullptr;
    // A null `device`, as from a failed open, becomes the silent one. The assignment destroys the
    // old device, which is why MoveToDevice() starts a new voice without stopping the old.
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    Log::Info("audio device: " + device_->Name());
    if (!replacing) return;
    for (const Ref<AudioSource>& ref : sources_) {
        if (AudioSource* s = ref.Get()) s->MoveToDevice(*device_);
    }
}

void AudioSystem::CloseDevice()
{
    // Joining here leaves PollProbe() nothing to collect, so no late answer can replace the null
    // device.
    if (probe_.joinable()) probe_.join();
    probedDevice_.reset();
    // Voices are dropped rather than moved: playing sources keep their time and go on in silence.
    for (const Ref<AudioSource>& ref : sources_) {
        if (AudioSource* s = ref.Get()) s->ForgetDevice();
    }
    device_ = std::make_unique<NullAudioDevice>();
}

AudioSystem& AudioSystem::Get()
{
    return AppService<AudioSystem>::Get();
}

AudioSystem* AudioSystem::Find()
{
    return AppService<AudioSystem>::Find();
}

void AudioSystem::Add(AudioSource* source)
{
    if (std::find(sources_.begin(), sources_.end(), Ref<AudioSource>(source)) == sources_.end()) sources_.emplace_back(source);
}

void AudioSystem::Advance(float unscaledDt)
{
    const std::size_t count = sources_.size();
    bool gone = false;
    // An index and a count taken beforehand let sources_ grow during the loop; a newcomer first
    // advances on the next call. Dead entries are erased afterwards, so no index shifts.
    for (std::size_t i = 0; i < count; ++i) {
        if (AudioSource* s = sources_[i].Get()) {
            s->AdvanceAudio(unscaledDt);
        } else {
            gone = true;
        }
    }
    if (gone) std::erase_if(sources_, [](const Ref<AudioSource>& r) { return r.IsNull(); });
}

} // namespace Engine
