#pragma once

#include <SDL_mixer.h>

#include <mutex>
#include <string>

namespace Engine {

// SDL_mixer, loaded at run time instead of linked. The library pulls in every decoder it was built with
// (MIDI synthesis, trackers, FLAC, MP3, Opus and theirs), more than a tenth of the game's shared
// libraries; a run without sound never needs them, and a run with sound loads them on the device's probe
// worker, off the start. The entries are the mixer's own functions, named without their `Mix_` prefix.
struct MixerLibrary {
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_MusicDuration) MusicDuration = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;

    // Loaded on the first call, from any thread, and kept to the end of the process; null when the
    // library or one of its functions is missing, and then LoadError() says which.
    static const MixerLibrary* Get();
    static const std::string& LoadError();

    // Held while the mixer's global state changes or is read without an open device: the device's probe
    // (on its worker) and a compressed clip's length (on the main thread) must not meet.
    static std::mutex& SetupLock();
};

} // namespace Engine
