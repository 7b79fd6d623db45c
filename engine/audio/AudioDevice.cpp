/*
 * Gives sources two ways to play: a silent recorder and SDL_mixer. Both hand out an integer voice
 * that later calls turn back into a record or a channel, and a voice that matches nothing is
 * ignored. Opening and closing the SDL device hold MixerLibrary's setup lock, and closing undoes
 * the opening steps in reverse.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

// --- null device

int NullAudioDevice::Play(AudioClip& clip, bool loop, float volume)
{
    // Records are only ever added, so an index stays a valid voice for the device's life, even
    // after Stop().
    voices_.push_back({clip.Name(), loop, volume, true, false});
    return static_cast<int>(voices_.size()) - 1;
}

NullAudioDevice::Voice* NullAudioDevice::Find(int voice)
{
    return voice >= 0 && static_cast<std::size_t>(voice) < voices_.size() ? &voices_[voice] : nullptr;
}

void NullAudioDevice::Stop(int voice)
{
    if (Voice* v = Find(voice)) v->playing = false;
}

void NullAudioDevice::Pause(int voice)
{
    if (Voice* v = Find(voice)) v->paused = true;
}

void NullAudioDevice::Resume(int voice)
{
    if (Voice* v = Find(voice)) v->paused = false;
}

void NullAudioDevice::SetVolume(int voice, float volume)
{
    if (Voice* v = Find(voice)) v->volume = volume;
}

// --- SDL_mixer device

namespace {
// The low bits of a voice hold the channel and the rest its use count; 8 bits have room for 256
// channels, well above kChannels.
constexpr int kChannelBits = 8;
constexpr int kChannelMask = (1 << kChannelBits) - 1;

int MixVolume(float volume)
{
    // Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.3 gives 38.9 and so 38.
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}
} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open()
{
    const MixerLibrary* mix = MixerLibrary::Get();
    if (!mix) {
        Log::Info("no sound device: " + MixerLibrary::LoadError());
        return nullptr;
    }
    std::lock_guard lock(MixerLibrary::SetupLock());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("no sound device: ") + SDL_GetError());
        return nullptr;
    }
    mix->Init(MIX_INIT_OGG);
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info(std::string("no sound device: ") + Mix_GetError());
        mix->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(*mix));
}

SdlAudioDevice::~SdlAudioDevice()
{
    std::lock_guard lock(MixerLibrary::SetupLock());
    mix_.HaltChannel(-1);
    mix_.CloseAudio();
    mix_.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::Channel(int voice) const
{
    if (voice < 0) return -1;
    const int channel = voice & kChannelMask;
    // Voice 259 is channel 3 in use 1. Once channel 3 has started a second sound its count is 2,
    // and the old voice gives -1.
    if (channel >= kChannels || uses_[channel] != (voice >> kChannelBits)) return -1;
    return channel;
}

int SdlAudioDevice::Play(AudioClip& clip, bool loop, float volume)
{
    Mix_Chunk* chunk = clip.Chunk();
    if (!chunk) return -1;
    const int channel = mix_.PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        Log::Warning("every sound channel is busy; " + clip.Name() + " stays silent");
        return -1;
    }
    // The mixer picks the channel, so its volume can be set only now; without this it would keep
    // the level of its last sound.
    mix_.Volume(channel, MixVolume(volume));
    // Twenty bits of count shifted by eight still fit a positive int, so a voice is never mistaken
    // for the -1 of a failure.
    const int use = ++uses_[channel] & 0xFFFFF;
    uses_[channel] = use;
    return (use << kChannelBits) | channel;
}

void SdlAudioDevice::Stop(int voice)
{
    if (int channel = Channel(voice); channel >= 0) mix_.HaltChannel(channel);
}

void SdlAudioDevice::Pause(int voice)
{
    if (int channel = Channel(voice); channel >= 0) mix_.Pause(channel);
}

void SdlAudioDevice::Resume(int voice)
{
    if (int channel = Channel(voice); channel >= 0) mix_.Resume(channel);
}

void SdlAudioDevice::SetVolume(int voice, float volume)
{
    if (int channel = Channel(voice); channel >= 0) mix_.Volume(channel, MixVolume(volume));
}

} // namespace Engine
