/*
 * Runs two pools of source helpers, one for sounds and one for music, each under its own child
 * object. A play by id awaits the shared library load, turns the id into a clip and hands it to
 * the first idle helper of its pool, or to a new one when none is idle. Music changes stop what is
 * playing and wait out the fade first; those made by id are numbered so that a superseded one
 * plays nothing. Volume and mute setters store raw values and then have the helpers refresh. The
 * pools hold references that can turn null, so loops check each one.
 */
#include "framework/audio/AudioComponent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/build/ResourceSource.h"
#include "framework/setting/SettingComponent.h"

#include <cmath>

namespace Corvale::Framework::Runtime {

void AudioComponent::SetSettingService(SettingComponent* setting)
{
    setting_ = setting;
}

Engine::Assets* AudioComponent::AssetSystem() const
{
    return assets ? assets : ResourceSource::Get();
}

// Creates both roots before the helpers, because CreateNewSourceHelper returns null without its
// parent. The library load starts here so that later plays by id can join it instead of starting
// their own.
void AudioComponent::Awake()
{
    CorvaleFrameworkComponent::Awake();
    m_SoundSourceRoot = Engine::GameObject::Create("SoundSource", GetGameObject());
    m_MusicSourceRoot = Engine::GameObject::Create("MusicSource", GetGameObject());
    for (int i = 0; i < m_AudioSettings.m_InitialSoundAudioSourceHelperCount; ++i) CreateNewSourceHelper<SoundHelper>();
    for (int i = 0; i < m_AudioSettings.m_InitialMusicAudioSourceHelperCount; ++i) {
        if (MusicHelper* music = CreateNewSourceHelper<MusicHelper>()) music->AudioSource()->SetLoop(true);
    }
    LoadAudioLibrary().BindTo(Engine::Ref<Engine::Object>(this)).Forget();
}

// Without a settings service the volume and mute fields keep their present values. With one, a
// missing preference falls back to full volume or unmuted, and any non-zero integer counts as
// muted.
Engine::Task<> AudioComponent::Launcher()
{
    SettingComponent* setting = setting_.Get();
    if (!setting) co_return;
    SetMusicVolume(setting->GetFloat("Setting.MusicVolume", 1.f));
    SetSoundVolume(setting->GetFloat("Setting.SoundVolume", 1.f));
    SetMusicMute(setting->GetInt("Setting.MusicMuted", 0) != 0);
    SetSoundMute(setting->GetInt("Setting.SoundMuted", 0) != 0);
}

template <class T>
T* AudioComponent::CreateNewSourceHelper()
{
    constexpr bool isMusic = std::is_same_v<T, MusicHelper>;
    Engine::GameObject* parent = isMusic ? m_MusicSourceRoot.Get() : m_SoundSourceRoot.Get();
    if (!parent) return nullptr;
    Engine::GameObject* object = nullptr;
    if (Engine::GameObject* prefab = m_AudioSettings.m_SourcePrefab.Get()) {
        object = Engine::GameObject::Instantiate(*prefab, parent);
    } else {
        object = Engine::GameObject::Create("Source", parent);
        object->AddComponent<Engine::AudioSource>();
    }
    object->SetName("AudioSource " + std::to_string(m_SoundHelpers.size()));
    // A prefab may come without an audio source, so one is added before the helper is attached and
    // bound.
    if (!object->GetComponent<Engine::AudioSource>()) object->AddComponent<Engine::AudioSource>();
    T* helper = object->AddComponent<T>();
    helper->Bind(this);
    if constexpr (isMusic) m_MusicHelpers.push_back(helper);
    else m_SoundHelpers.push_back(helper);
    return helper;
}

// Takes the first live helper that is not playing. With ten helpers all busy, the eleventh request
// creates an eleventh, which stays in the pool for reuse. The result is null only when a new
// helper cannot be made.
template <class T>
T* AudioComponent::GetAvailableAudioSource()
{
    constexpr bool isMusic = std::is_same_v<T, MusicHelper>;
    // The two pools are vectors of different types, so the choice is made at compile time and
    // returned by reference.
    auto& pool = [this]() -> auto&
    {
        if constexpr (isMusic) return m_MusicHelpers;
        else return m_SoundHelpers;
    }
    ();
    for (const auto& ref : pool) {
        if (T* helper = ref.Get(); helper && !helper->IsPlaying()) return helper;
    }
    return CreateNewSourceHelper<T>();
}

// The template body is visible only in this source file, so these instantiations are what callers
// elsewhere link against.
template SoundHelper* AudioComponent::GetAvailableAudioSource<SoundHelper>();
template MusicHelper* AudioComponent::GetAvailableAudioSource<MusicHelper>();

// Registered sound helpers go to a separate list, so GetAvailableAudioSource does not lend them
// out. Other helper kinds are ignored.
void AudioComponent::RegisterAudioSourceHelper(AudioSourceHelper* audioSourceHelper)
{
    if (auto* sound = dynamic_cast<SoundHelper*>(audioSourceHelper)) m_RegisterManuallySoundHelpers.push_back(sound);
}

Engine::Task<std::shared_ptr<const AudioLibrary>> AudioComponent::LoadAudioLibrary()
{
    if (m_LibraryReference.empty() || !AssetSystem()) {
        Engine::Log::Warning("未配置音频库");
        co_return nullptr;
    }
    // The first caller starts the load and later ones wait on the same handle. The flag is not
    // reset, so changing the library address after this point has no effect.
    if (!libraryStarted_) {
        libraryStarted_ = true;
        libraryHandle_ = AssetSystem()->Load<AudioLibrary>(m_LibraryReference);
    }
    // An invalid handle also ends the wait; otherwise every play by id would hang on it.
    co_await Engine::WaitUntil([this] { return libraryHandle_.IsDone() || !libraryHandle_.IsValid(); });
    co_return libraryHandle_.Result();
}

void AudioComponent::PlaySound(int audioId, float fadeInSeconds, float delay)
{
    PlaySoundAsync(audioId, fadeInSeconds, delay).BindTo(Engine::Ref<Engine::Object>(this)).Forget();
}

Engine::Task<SoundHelper*> AudioComponent::PlaySoundAsync(int audioId, float fadeInSeconds, float delay)
{
    std::shared_ptr<const AudioLibrary> library = co_await LoadAudioLibrary();
    if (!library) co_return nullptr;
    co_return PlaySound(library->LoadSoundClipObject(audioId), fadeInSeconds, delay);
}

SoundHelper* AudioComponent::PlaySound(std::shared_ptr<AudioClipObject> audioClipObject, float fadeInSeconds, float delay)
{
    if (!audioClipObject) {
        Engine::Log::Error("Invalid sound clip object");
        return nullptr;
    }
    SoundHelper* helper = GetAvailableAudioSource<SoundHelper>();
    if (helper) helper->Play(std::move(audioClipObject), fadeInSeconds, delay);
    return helper;
}

void AudioComponent::PlayMusic(int audioId, float fadeOutSeconds, float fadeInSeconds, float delay)
{
    PlayMusicAsync(audioId, fadeOutSeconds, fadeInSeconds, delay).BindTo(Engine::Ref<Engine::Object>(this)).Forget();
}

Engine::Task<MusicHelper*> AudioComponent::PlayMusicAsync(int audioId, float fadeOutSeconds, float fadeInSeconds, float delay)
{
    // Taken before the first wait, so calls are ordered by when they began. If one call takes 1
    // and another takes 2 during its fade, the first resumes, finds 1 is not 2 and returns null.
    const std::uint64_t generation = ++musicGeneration_;
    StopMusic(fadeOutSeconds);
    // Cuts the wait down to whole milliseconds: 0.2505 seconds becomes 250.5, then 250, then 0.25
    // seconds.
    co_await Engine::Delay(std::trunc(fadeOutSeconds * 1000.f) / 1000.f);
    std::shared_ptr<const AudioLibrary> library = co_await LoadAudioLibrary();
    // A newer change began while this one waited: only the newest music plays.
    if (generation != musicGeneration_ || !library) co_return nullptr;
    co_return PlayMusic(library->LoadMusicClipObject(audioId), fadeInSeconds, delay);
}

MusicHelper* AudioComponent::PlayMusic(std::shared_ptr<AudioClipObject> audioClipObject, float fadeInSeconds, float delay)
{
    if (!audioClipObject) {
        Engine::Log::Error("Invalid music clip object");
        return nullptr;
    }
    MusicHelper* helper = GetAvailableAudioSource<MusicHelper>();
    if (helper) helper->Play(std::move(audioClipObject), fadeInSeconds, delay);
    return helper;
}

// The list is taken by value, so this coroutine iterates its own copy across the waits and the
// caller may change or drop theirs.
Engine::Task<> AudioComponent::PlayMusic(AudioPlayList audioPlayList, float fadeOutSeconds)
{
    StopMusic(fadeOutSeconds);
    co_await Engine::Delay(fadeOutSeconds);
    std::shared_ptr<const AudioLibrary> library = co_await LoadAudioLibrary();
    if (!library) co_return;
    for (int id : audioPlayList.Values()) {
        std::shared_ptr<AudioClipObject> clip = library->LoadMusicClipObject(id);
        PlayMusic(clip, 0.f, 0.f);
        // Holds the next id back while the first music helper plays this very clip object; the
        // wait ends when that helper stops, is gone or has taken another clip.
        co_await Engine::WaitWhile([this, clip] {
            MusicHelper* main = MainMusicHelper();
            return main && main->AudioClipObject() == clip && main->IsPlaying();
        });
    }
}

void AudioComponent::StopMusic(float fadeOutSeconds)
{
    for (const auto& ref : m_MusicHelpers) {
        if (MusicHelper* helper = ref.Get(); helper && helper->IsPlaying()) helper->Stop(fadeOutSeconds);
    }
}

void AudioComponent::StopAllSound(float fadeOutSeconds)
{
    for (const auto& ref : m_SoundHelpers) {
        if (SoundHelper* helper = ref.Get(); helper && helper->IsPlaying()) helper->Stop(fadeOutSeconds);
    }
}

// With sound at 0.5 and master at 0.8 the result is 0.4. A mute yields 0 without touching the
// stored volumes, so unmuting brings 0.4 back.
float AudioComponent::SoundVolume() const
{
    return m_MasterMuted || m_SoundMuted ? 0.f : m_SoundVolume * m_MasterVolume;
}

float AudioComponent::MusicVolume() const
{
    return m_MasterMuted || m_MusicMuted ? 0.f : m_MusicVolume * m_MasterVolume;
}

// Stores before applying, because ApplyVolume takes no argument and the helpers have to get the
// new level from elsewhere. The value is neither clamped nor written to the settings store.
void AudioComponent::SetSoundVolume(float value)
{
    m_SoundVolume = value;
    ApplySoundVolume();
}

void AudioComponent::SetMusicVolume(float value)
{
    m_MusicVolume = value;
    ApplyMusicVolume();
}

void AudioComponent::SetSoundMute(bool value)
{
    m_SoundMuted = value;
    ApplySoundVolume();
}

void AudioComponent::SetMusicMute(bool value)
{
    m_MusicMuted = value;
    ApplyMusicVolume();
}

void AudioComponent::ApplySoundVolume()
{
    for (const auto& ref : m_SoundHelpers) {
        if (SoundHelper* helper = ref.Get()) helper->ApplyVolume();
    }
}

void AudioComponent::ApplyMusicVolume()
{
    for (const auto& ref : m_MusicHelpers) {
        if (MusicHelper* helper = ref.Get()) helper->ApplyVolume();
    }
}

// The master fields have no setters, so call this after changing either of them to reach helpers
// that are already playing.
void AudioComponent::ApplyMasterVolume()
{
    ApplySoundVolume();
    ApplyMusicVolume();
}

// Helpers that are gone are left out, so positions here need not match those in the pool.
std::vector<SoundHelper*> AudioComponent::SoundHelpers() const
{
    std::vector<SoundHelper*> out;
    for (const auto& ref : m_SoundHelpers) {
        if (SoundHelper* h = ref.Get()) out.push_back(h);
    }
    return out;
}

std::vector<MusicHelper*> AudioComponent::MusicHelpers() const
{
    std::vector<MusicHelper*> out;
    for (const auto& ref : m_MusicHelpers) {
        if (MusicHelper* h = ref.Get()) out.push_back(h);
    }
    return out;
}

// This is the first helper of the pool, not necessarily the one playing: while it is busy, new
// music goes to a later one.
MusicHelper* AudioComponent::MainMusicHelper() const
{
    return m_MusicHelpers.empty() ? nullptr : m_MusicHelpers.front().Get();
}

} // namespace Corvale::Framework::Runtime

namespace Corvale::Framework::Runtime {

// Remembers the first service found and searches again only once that one is gone. A failed search
// is not remembered, so a service created later is found by the next call.
AudioComponent* AudioComponent::Find()
{
    static Engine::Ref<AudioComponent> cached;
    if (AudioComponent* live = cached.Get()) return live;
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world) return nullptr;
    const std::vector<AudioComponent*> found = world->FindAll<AudioComponent>(true);
    if (!found.empty()) cached = found.front();
    return cached.Get();
}

} // namespace Corvale::Framework::Runtime
