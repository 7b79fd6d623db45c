/*
 * Measures a sound file once when it is loaded and leaves the samples undecoded until a device
 * asks for them. LoadFile() picks a length reader by extension and gives a clip only if that
 * reader succeeds. Chunk() decodes on demand and keeps the result, or the failure, for later
 * calls; the clip owns the chunk and frees it through ReleaseChunk().
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

namespace {

bool HasExtension(const std::filesystem::path& path, const char* extension)
{
    // Only the file's side is lower-cased: "Hit.WAV" matches ".wav", but `extension` must itself
    // be lower case and include the dot.
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == extension;
}

// Seconds of a WAV file, read by SDL itself (no device needed).
bool WavLength(const std::filesystem::path& path, float& seconds)
{
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &spec, &buffer, &bytes)) return false;
    SDL_FreeWAV(buffer);
    // A frame is one sample for every channel: 16-bit stereo takes 4 bytes, so 176400 bytes at
    // 44100 Hz are 44100 frames, or 1 second.
    const int frameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (frameBytes <= 0 || spec.freq <= 0) return false;
    seconds = static_cast<float>(bytes / static_cast<Uint32>(frameBytes)) / static_cast<float>(spec.freq);
    return true;
}

// Seconds of a compressed file, by SDL_mixer's music decoder.
bool MusicLength(const std::filesystem::path& path, float& seconds)
{
    const MixerLibrary* mix = MixerLibrary::Get();
    if (!mix) {
        // LoadFile() logs SDL_GetError(), so the library's own load error is put there.
        SDL_SetError("%s", MixerLibrary::LoadError().c_str());
        return false;
    }
    // SdlAudioDevice opens and closes under the same lock, so neither can overlap this use of the
    // mixer.
    std::lock_guard lock(MixerLibrary::SetupLock());
    Mix_Music* music = mix->LoadMUS(path.string().c_str());
    if (!music) return false;
    const double duration = mix->MusicDuration(music);
    mix->FreeMusic(music);
    if (duration <= 0.0) return false;
    seconds = static_cast<float>(duration);
    return true;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& path)
{
    float length = 0.f;
    const bool read = HasExtension(path, ".wav") ? WavLength(path, length) : MusicLength(path, length);
    if (!read) {
        Log::Error("audio clip " + path.string() + " cannot be read: " + SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = path.stem().string();
    clip->path_ = path;
    clip->length_ = length;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float lengthSeconds)
{
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->length_ = lengthSeconds > 0.f ? lengthSeconds : 0.f;
    clip->chunkFailed_ = true; // nothing to decode
    return clip;
}

AudioClip::~AudioClip()
{
    ReleaseChunk();
}

Mix_Chunk* AudioClip::Chunk()
{
    // A failed decode is remembered, so a clip played again and again logs its error once.
    if (!chunk_ && !chunkFailed_) {
        // Asked only by the open SDL device, which has the mixer loaded.
        chunk_ = MixerLibrary::Get()->LoadWAV(path_.string().c_str());
        if (!chunk_) {
            chunkFailed_ = true;
            Log::Error("audio clip " + path_.string() + " cannot be decoded: " + Mix_GetError());
        }
    }
    return chunk_;
}

void AudioClip::ReleaseChunk()
{
    if (chunk_) MixerLibrary::Get()->FreeChunk(chunk_);
    chunk_ = nullptr;
}

} // namespace Engine
