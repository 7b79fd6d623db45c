#include "engine/audio/AudioSystem.h"

#include "engine/anim/AppService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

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

AudioSystem::AudioSystem() : app_(App::Current())
{
    if (!UseNull() && !DummyDriver()) device_ = SdlAudioDevice::Open();
    if (!device_) device_ = std::make_unique<NullAudioDevice>();
    Log::Info("audio device: " + device_->Name());
    if (app_) {
        hookId_ = app_->AddHook(FramePhase::Clocks, [this](float) { Advance(app_->UnscaledDeltaTime()); });
    }
}

AudioSystem::~AudioSystem()
{
    if (app_ && App::Current() == app_) app_->RemoveHook(hookId_);
    for (const Ref<AudioSource>& ref : sources_) {
        if (AudioSource* s = ref.Get()) s->ForgetDevice();
    }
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
