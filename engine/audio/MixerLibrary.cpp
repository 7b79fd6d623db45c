/*
 * Binds SDL_mixer's functions to a table of pointers on first use and keeps the outcome, good or
 * bad, for the rest of the process. Get and LoadError both go through Load, so either may come
 * first, and a failed load is not tried again. SetupLock stands apart: it hands out a mutex that
 * Load itself does not take.
 */
#include "engine/audio/MixerLibrary.h"

#include <dlfcn.h>

#include <type_traits>

namespace Engine {

namespace {

// The soname SDL_mixer 2 has kept through all its releases.
constexpr const char* kMixerSoname = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    MixerLibrary library;
    std::string error;
    bool complete = false;
};

// The initialiser of a local static runs once, and threads that call meanwhile wait for it, so no
// caller sees a half-filled table.
const Loaded& Load()
{
    static const Loaded loaded = [] {
        Loaded l;
        // Never closed: the mixer's own threads and exit handlers may run until the process ends.
        void* handle = dlopen(kMixerSoname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // dlerror clears its message when read, so it is called once and the result kept.
            const char* why = dlerror();
            l.error = why ? why : std::string("cannot load ") + kMixerSoname;
            return l;
        }
        bool all = true;
        auto bind = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            // `all` turns false at the first missing name, so the error names that one and later
            // gaps do not overwrite it.
            if (!function && all) {
                all = false;
                l.error = std::string(kMixerSoname) + " has no " + name;
            }
        };
        MixerLibrary& m = l.library;
        bind(m.Init, "Mix_Init");
        bind(m.Quit, "Mix_Quit");
        bind(m.OpenAudio, "Mix_OpenAudio");
        bind(m.CloseAudio, "Mix_CloseAudio");
        bind(m.AllocateChannels, "Mix_AllocateChannels");
        bind(m.PlayChannel, "Mix_PlayChannel");
        bind(m.HaltChannel, "Mix_HaltChannel");
        bind(m.Volume, "Mix_Volume");
        bind(m.Pause, "Mix_Pause");
        bind(m.Resume, "Mix_Resume");
        bind(m.LoadWAV, "Mix_LoadWAV");
        bind(m.FreeChunk, "Mix_FreeChunk");
        bind(m.LoadMUS, "Mix_LoadMUS");
        bind(m.MusicDuration, "Mix_MusicDuration");
        bind(m.FreeMusic, "Mix_FreeMusic");
        l.complete = all;
        return l;
    }();
    return loaded;
}

} // namespace

const MixerLibrary* MixerLibrary::Get()
{
    const Loaded& loaded = Load();
    return loaded.complete ? &loaded.library : nullptr;
}

const std::string& MixerLibrary::LoadError()
{
    return Load().error;
}

std::mutex& MixerLibrary::SetupLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace Engine
