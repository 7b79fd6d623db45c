/*
 * Runs the audio service frame by frame on a null device and checks what its helpers, clips and
 * volumes look like afterwards. AudioFixture wires the service to an asset store whose loads
 * finish inside the frame loop, so a play request is followed by a few stepped frames before a
 * test looks at the helpers. The expected fade volumes are worked out from its fixed 0.1 s frame,
 * and they shift if that step changes. The later tests reach the same service from outside,
 * through event triggers, button clicks and the volume controller, while the template test checks
 * how the triggers are read from JSON.
 */
#include "framework/audio/AudioComponent.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/io/Preferences.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"
#include "framework/audio/AudioButtonClick.h"
#include "framework/audio/AudioController.h"
#include "framework/audio/AudioEventTrigger.h"
#include "framework/audio/AudioTemplates.h"
#include "framework/audio/LibSounds.h"
#include "framework/setting/SettingComponent.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Corvale::Framework::Runtime;

namespace {

// Builds a group whose clips are numbered by their place inside it, so m_Id restarts at 0 in each
// group and differs from the library-wide id. The clip names the tests look up, such as Clip1,
// appear only as the file part of the address.
std::shared_ptr<AudioGroup> Group(int clips)
{
    auto group = std::make_shared<AudioGroup>();
    for (int i = 0; i < clips; ++i) {
        auto clip = std::make_shared<AudioClipObject>();
        clip->m_Id = i;
        clip->m_ReferenceAudioClip = "Audio/Clip" + std::to_string(i) + ".wav";
        group->m_AudioClipObjects.push_back(clip);
    }
    return group;
}

// The service over the default pack's library, with loads completing in the frame loop.
class AudioFixture : public ::testing::Test {
protected:
    // The harness must exist before assets, which takes its content directory. The members are
    // declared in that order, and declaration order is what C++ follows.
    AudioFixture() : harness(Options()), assets(harness.ContentDir())
    {
        Engine::AudioSystem::SetUseNullDevice(true);
        AudioLibrary::RegisterLoaders(assets);
        // Loads advance only when Update runs, and here that happens once per stepped frame.
        // Without this hook a test could step for as long as it liked and no pending clip would
        // arrive.
        harness.GetApp().AddHook(Engine::FramePhase::Queue, [this](float) { assets.Update(); });
        Engine::GameObject* object = Engine::GameObject::Create("Framework");
        // The object stays inactive while the component is added, so the asset store is already in
        // place when activation starts the service. Adding the component to an active object would
        // start it before the pointer is set.
        object->SetActive(false);
        audio = object->AddComponent<AudioComponent>();
        audio->assets = &assets;
        object->SetActive(true);
    }
    static Engine::Testing::HarnessOptions Options()
    {
        Engine::Testing::HarnessOptions options;
        // One frame is 0.1 s at time scale 1, so a 0.5 s fade spans five frames.
        options.dt = 0.1f;
        return options;
    }
    // Takes a snapshot of the helpers playing right now, in pool order. The list does not follow
    // later changes, so tests call it again after stepping, while the helper pointers stay usable
    // for watching a volume change.
    std::vector<MusicHelper*> PlayingMusic() const
    {
        std::vector<MusicHelper*> playing;
        for (MusicHelper* m : audio->MusicHelpers()) {
            if (m->IsPlaying()) playing.push_back(m);
        }
        return playing;
    }

    Engine::Testing::Harness harness;
    Engine::Assets assets;
    AudioComponent* audio = nullptr;
};

} // namespace

// An id is the group index times 1000 plus the clip index, so group 1, clip 3 is 1003. That clip's
// own m_Id is 3, which shows that CalcAudioIds works from the clip's position in the library and
// not from the stored number.
TEST(AudioLibrary, IdsAreGroupTimesThousandPlusIndex)
{
    AudioLibrary library;
    // The null third group separates two failures: id 2001 names a slot that exists but is empty,
    // while id 3000 names a slot past the end.
    library.m_SoundGroups = {Group(2), Group(5), nullptr};
    Engine::LogCapture log;
    EXPECT_EQ(library.LoadSoundClipObject(1003), library.m_SoundGroups[1]->m_AudioClipObjects[3]);
    EXPECT_EQ(library.CalcAudioIds(library.m_SoundGroups[1]->m_AudioClipObjects[3].get()), 1003);
    EXPECT_EQ(AudioLibrary::AudioIdFormula(1, 3), 1003);
    EXPECT_TRUE(log.Lines().empty());

    // Which part of the id is blamed depends on integer division. -5 / 1000 truncates to group 0
    // and leaves index -5, so the audio id is reported, while -1000 gives group -1 and the group
    // is reported. 1005 is group 1, index 5, one past the last of its five clips.
    const std::pair<int, const char*> bad[] = {
        {-5, "Invalid audio Id (AudioId:-5)"},           {-1000, "Invalid sound group Id (AudioId:-1000)"},
        {3000, "Invalid sound group Id (AudioId:3000)"}, {2001, "Missing sound group: (groupId:2,audioId:2001)"},
        {1005, "Invalid audio Id (AudioId:1005)"},
    };
    for (const auto& [id, text] : bad) {
        // Clearing first means the message must come from this id and not from an earlier row.
        log.Clear();
        EXPECT_FALSE(library.LoadSoundClipObject(id)) << id;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, text)) << id;
    }
    EXPECT_FALSE(library.LoadMusicClipObject(0)); // no music groups
    EXPECT_TRUE(library.ValidAudioId("Clip1", 1, AudioGroupType::Sound));
    // -999 is 1 - 1000, so a remainder wrapped into the positive range would land on Clip1. The
    // check has to refuse it even though the name fits.
    EXPECT_FALSE(library.ValidAudioId("Clip1", -999, AudioGroupType::Sound));
    EXPECT_FALSE(library.ValidAudioId("Clip1", 1, AudioGroupType::Music));
}

// Checks sample ids from the constants against the names in the pack. Since an id is a position,
// inserting or reordering clips in a group moves the ids behind it, and the name comparison
// catches that.
TEST_F(AudioFixture, TheDefaultLibraryNamesEveryGameId)
{
    std::shared_ptr<const AudioLibrary> library;
    auto task = audio->LoadAudioLibrary();
    // The library loads asynchronously, so the task has to be stepped to completion before Result
    // is read. The limit keeps a stuck load from hanging the test.
    harness.StepUntil([&] { return task.IsDone(); }, 10);
    library = task.Result();
    ASSERT_TRUE(library);
    const std::pair<int, const char*> sounds[] = {
        {Halvek::LibSounds::SoundAddPartner, "SoundAddPartner"},       {Halvek::LibSounds::ChildCurious_4, "ChildCurious_4"},
        {Halvek::LibSounds::SoundClickNormal, "SoundClickNormal"},     {Halvek::LibSounds::talk, "talk"},
        {Halvek::LibSounds::SoundCharacterHurt, "SoundCharacterHurt"},
    };
    for (const auto& [id, name] : sounds) EXPECT_TRUE(library->ValidAudioId(name, id, AudioGroupType::Sound)) << name;
    // The group sizes are pinned as well: valid ids in these first groups run from 0 to 20 for
    // sounds and from 0 to 6 for music.
    EXPECT_EQ(library->m_SoundGroups[0]->m_AudioClipObjects.size(), 21u);
    EXPECT_EQ(library->m_MusicGroups[0]->m_AudioClipObjects.size(), 7u);
    EXPECT_TRUE(library->ValidAudioId("MusicFightBGM", Halvek::LibMusics::MusicFightBGM, AudioGroupType::Music));
}

TEST_F(AudioFixture, PoolsStartWithTenAndGrowWhenAllAreBusy)
{
    EXPECT_EQ(audio->SoundHelpers().size(), 10u);
    EXPECT_EQ(audio->MusicHelpers().size(), 10u);
    EXPECT_EQ(audio->SoundSourceRoot()->Name(), "SoundSource");
    EXPECT_EQ(audio->MusicSourceRoot()->ChildCount(), 10u);
    EXPECT_TRUE(audio->MainMusicHelper()->AudioSource()->Loop());

    // Eleven requests are one more than the starting pool, so the last one finds no idle helper
    // and the pool must add one.
    for (int i = 0; i < 11; ++i) audio->PlaySound(Halvek::LibSounds::SoundClickNormal);
    // Two frames cover 0.2 s, less than the quarter second a click lasts, so all eleven clips
    // still overlap when they are counted.
    harness.StepFrames(2);
    EXPECT_EQ(audio->SoundHelpers().size(), 11u);
    int playing = 0;
    for (SoundHelper* s : audio->SoundHelpers()) playing += s->IsPlaying() ? 1 : 0;
    EXPECT_EQ(playing, 11);
    harness.StepFrames(5); // the placeholder click lasts a quarter second
    for (SoundHelper* s : audio->SoundHelpers()) EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioFixture, VolumesAndMutes)
{
    audio->PlayMusic(Halvek::LibMusics::MusicWeather0);
    harness.StepFrames(3);
    ASSERT_EQ(PlayingMusic().size(), 1u);
    MusicHelper* music = PlayingMusic().front();

    // The heard volume is master times music, 0.5 * 0.5 = 0.25. The master field is written
    // directly, so it is set before SetMusicVolume, whose update of the playing source then sees
    // both factors.
    audio->m_MasterVolume = 0.5f;
    audio->SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(music->AudioSource()->Volume(), 0.25f);
    // Muting silences the source of every helper in the pool, idle ones included, but leaves
    // m_MusicVolume at 0.5. Unmuting can therefore bring back 0.25 without the caller setting a
    // volume again.
    audio->SetMusicMute(true);
    for (MusicHelper* m : audio->MusicHelpers()) EXPECT_EQ(m->AudioSource()->Volume(), 0.f);
    EXPECT_EQ(audio->m_MusicVolume, 0.5f);
    audio->SetMusicMute(false);
    EXPECT_FLOAT_EQ(music->AudioSource()->Volume(), 0.25f);
    audio->SetSoundMute(true);
    EXPECT_EQ(audio->SoundVolume(), 0.f);
}

TEST_F(AudioFixture, StopMusicFadesOnScaledTime)
{
    audio->PlayMusic(Halvek::LibMusics::MusicWeather1);
    harness.StepFrames(3);
    MusicHelper* music = PlayingMusic().at(0);
    // The fade is linear over 0.5 s. Two frames take 0.2 s, leaving 1 - 0.2 / 0.5 = 0.6 of the
    // volume.
    audio->StopMusic(0.5f);
    harness.StepFrames(2);
    EXPECT_NEAR(music->AudioSource()->Volume(), 0.6f, 1e-4);
    // At double speed one frame counts as 0.2 s, so 0.4 s have passed and 1 - 0.4 / 0.5 = 0.2 is
    // left. The next frame goes past 0.5 s, and the helper stops instead of staying on at zero
    // volume.
    harness.GetApp().SetTimeScale(2.f);
    harness.StepFrames(1);
    EXPECT_NEAR(music->AudioSource()->Volume(), 0.2f, 1e-4);
    harness.StepFrames(1);
    EXPECT_FALSE(music->IsPlaying());

    audio->PlayMusic(Halvek::LibMusics::MusicWeather1);
    harness.StepFrames(3);
    ASSERT_EQ(PlayingMusic().size(), 1u);
    // A zero fade stops the music inside the call, so no frame is stepped before the check.
    audio->StopMusic(0.f);
    EXPECT_TRUE(PlayingMusic().empty());
}

TEST_F(AudioFixture, AMusicChangeWaitsItsFadeOutOnScaledTime)
{
    harness.GetApp().SetTimeScale(2.f);
    // The new track waits 0.5 s of game time before it starts, even though nothing was playing
    // beforehand.
    audio->PlayMusic(Halvek::LibMusics::MusicWeather2, 0.5f, 0.5f, 0.f);
    harness.StepFrames(2); // 0.4 s of game time
    EXPECT_TRUE(PlayingMusic().empty());
    // Five frames at double speed make 1.0 s in all. The wait ended after 0.5 s, so the track has
    // started but its own fade-in is still running.
    harness.StepFrames(3);
    ASSERT_EQ(PlayingMusic().size(), 1u);
    MusicHelper* music = PlayingMusic().front();
    EXPECT_EQ(music->AudioClipObject()->SafeName(), "MusicWeather2");
    EXPECT_LT(music->AudioSource()->Volume(), 1.f); // fading in
    // Another 1.0 s of game time outlasts the fade-in, so the volume must have settled at exactly
    // full.
    harness.StepFrames(5);
    EXPECT_FLOAT_EQ(music->AudioSource()->Volume(), 1.f);
}

// Two changes inside one fade-out: only the later one plays, so two tracks never loop together.
TEST_F(AudioFixture, ASupersededPendingMusicChangePlaysNothing)
{
    audio->PlayMusic(Halvek::LibMusics::MusicWeather0, 0.5f, 0.5f, 0.f);
    // Only 0.2 s of the 0.5 s wait has passed, so the first change is still pending when the
    // second arrives.
    harness.StepFrames(2);
    audio->PlayMusic(Halvek::LibMusics::MusicFightBGM, 0.5f, 0.5f, 0.f);
    // Two seconds are long enough for both waits to run out, so a first change that was not
    // dropped would show up as a second playing helper.
    harness.StepFrames(20);
    const auto playing = PlayingMusic();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing.front()->AudioClipObject()->SafeName(), "MusicFightBGM");
}

TEST_F(AudioFixture, BadIdsPlayNothing)
{
    audio->PlaySound(-5);
    // The music group holds seven clips, ids 0 to 6, so 7 is the first id past its end.
    audio->PlayMusic(7);
    harness.StepFrames(3);
    // A bad sound id logs twice: the library names the id it refused, then the service reports
    // that it has no clip object to play.
    EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Error, "Invalid audio Id (AudioId:-5)"));
    EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Error, "Invalid sound clip object"));
    EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Error, "Invalid music clip object"));
    EXPECT_TRUE(PlayingMusic().empty());
}

// Launcher copies the saved volumes and mute flags into the service, but only through a settings
// service. Without one the stored 0.3 is ignored and the music volume stays at 1.
TEST_F(AudioFixture, LauncherReadsTheVolumePreferencesOnlyWithASettingsService)
{
    Engine::Preferences prefs;
    prefs.SetFloat("Setting.MusicVolume", 0.3f);
    prefs.SetFloat("Setting.SoundVolume", 0.6f);
    // The mute flag is stored as an integer. No music counterpart is written, so the later check
    // on MusicMute covers the default for a missing key.
    prefs.SetInt("Setting.SoundMuted", 1);
    auto noSetting = audio->Launcher();
    EXPECT_EQ(audio->m_MusicVolume, 1.f);

    auto* setting = Engine::GameObject::Create("Setting")->AddComponent<SettingComponent>();
    setting->Init(&prefs);
    audio->SetSettingService(setting);
    auto launched = audio->Launcher();
    EXPECT_TRUE(launched.IsDone());
    EXPECT_FLOAT_EQ(audio->m_MusicVolume, 0.3f);
    EXPECT_FLOAT_EQ(audio->m_SoundVolume, 0.6f);
    EXPECT_FALSE(audio->MusicMute());
    EXPECT_TRUE(audio->SoundMute());
}

// Builds its own service because the library reference has to be cleared before activation, and
// the fixture activates its component in the constructor.
TEST(AudioComponentLibrary, NoLibraryConfiguredWarnsAndPlaysNothing)
{
    Engine::Testing::Harness harness;
    Engine::AudioSystem::SetUseNullDevice(true);
    Engine::GameObject* object = Engine::GameObject::Create("Framework");
    object->SetActive(false);
    auto* audio = object->AddComponent<AudioComponent>();
    audio->m_LibraryReference.clear();
    object->SetActive(true);
    EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Warning, "未配置音频库"));
    // Id 0 is a valid position in the default pack, so the silence comes from having no library
    // and not from a bad id.
    audio->PlaySound(0);
    harness.StepFrames(2);
    for (SoundHelper* s : audio->SoundHelpers()) EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioFixture, AnEventTriggerPlaysOnlyOnItsEventAndMusicJoinsTheCurrentOne)
{
    auto* trigger = Engine::GameObject::Create("Button")->AddComponent<AudioEventTrigger>();
    trigger->SetAudioService(audio);
    auto clip = std::make_shared<AudioClipObject>();
    clip->m_ReferenceAudioClip = "Audio/Sound/SoundClickNormal";
    trigger->m_AudioClipObject = clip;
    // Execute returns whether the event was the one the trigger listens for. No event type has
    // been set yet, so this also fixes PointerClick as the default.
    EXPECT_FALSE(trigger->Execute(EventTriggerType::PointerDown));
    EXPECT_TRUE(trigger->Execute(EventTriggerType::PointerClick));

    audio->PlayMusic(Halvek::LibMusics::MusicWeather3);
    harness.StepFrames(3);
    ASSERT_EQ(PlayingMusic().size(), 1u);
    trigger->m_AudioGroupType = AudioGroupType::Music;
    trigger->m_EventTriggerType = EventTriggerType::Submit;
    auto music = std::make_shared<AudioClipObject>();
    music->m_ReferenceAudioClip = "Audio/Music/MusicFightBGM";
    trigger->m_AudioClipObject = music;
    // Music from a trigger starts beside the current track instead of replacing it, which is why
    // two helpers play afterwards.
    EXPECT_TRUE(trigger->Execute(EventTriggerType::Submit));
    harness.StepFrames(2);
    EXPECT_EQ(PlayingMusic().size(), 2u);
}

namespace {

// A full-screen canvas with one raycast box centred at `center`.
Engine::GameObject* ClickBox(Engine::GameObject*& canvas, const std::string& name, Engine::Vector2 center)
{
    // The first call creates the canvas and hands it back through the reference. Later calls pass
    // the same pointer, so the boxes share one canvas.
    if (!canvas) {
        canvas = Engine::GameObject::Create("Canvas");
        // Anchors at opposite corners with a zero sizeDelta make the canvas take the full size of
        // its parent area.
        canvas->Transform()->anchorMin = {0.f, 0.f};
        canvas->Transform()->anchorMax = {1.f, 1.f};
        canvas->Transform()->sizeDelta = {0.f, 0.f};
        canvas->AddComponent<Engine::Canvas>();
    }
    Engine::GameObject* box = Engine::GameObject::Create(name, canvas);
    // Both anchors sit on the origin corner, so the position counts from there. A box centred at
    // (100, 100) covers 50 to 150 on each axis and stays clear of one centred at x = 300.
    box->Transform()->anchorMin = box->Transform()->anchorMax = {0.f, 0.f};
    box->Transform()->anchoredPosition = center;
    box->Transform()->sizeDelta = {100.f, 100.f};
    box->AddComponent<Engine::Image>();
    return box;
}

} // namespace

TEST_F(AudioFixture, ClickTriggersPlayTheirSoundIdOncePerClickThroughTheEventSystem)
{
    Engine::EventSystem events(harness.GetApp());
    auto library = audio->LoadAudioLibrary();
    ASSERT_TRUE(harness.StepUntil([&] { return library.IsDone(); }, 10));
    const auto lib = library.Result();
    ASSERT_TRUE(lib);
    // Counts the helpers that hold this very clip object, whether or not they are still playing.
    // It compares pointers, so the triggers must pass on the library's object and not a copy, and
    // a clip played twice at once would count 2.
    auto holding = [&](const std::shared_ptr<AudioClipObject>& clip) {
        int n = 0;
        for (SoundHelper* s : audio->SoundHelpers()) n += s->AudioClipObject() == clip ? 1 : 0;
        return n;
    };

    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* button = ClickBox(canvas, "Confirm", {100.f, 100.f});
    auto* click = button->AddComponent<AudioButtonClick>();
    button->AddComponent<Engine::Button>(); // added after the trigger: it finds the button when re-enabled
    click->m_AudioClipObject = lib->LoadSoundClipObject(Halvek::LibSounds::SoundClickNormal);
    ASSERT_TRUE(click->m_AudioClipObject);
    // Two rounds of disabling and enabling show that the listener is removed each time. If it were
    // only added, the button would end up with more than one and a click would play the sound
    // repeatedly.
    click->SetEnabled(false);
    click->SetEnabled(true);
    click->SetEnabled(false);
    click->SetEnabled(true);
    EXPECT_EQ(button->GetComponent<Engine::Button>()->OnClick().ListenerCount(), 1u);

    Engine::GameObject* pad = ClickBox(canvas, "Pad", {300.f, 100.f});
    auto* trigger = pad->AddComponent<AudioEventTrigger>();
    trigger->m_AudioClipObject = lib->LoadSoundClipObject(Halvek::LibSounds::SoundTriggerEvent);

    events.PointerDown({100.f, 100.f});
    events.PointerUp({100.f, 100.f});
    harness.StepFrames(3);
    EXPECT_EQ(holding(click->m_AudioClipObject), 1);

    // Press and release are stepped apart here, so a sound started by the press alone would be
    // noticed before the release completes the click.
    events.PointerDown({300.f, 100.f});
    harness.StepFrames(2);
    EXPECT_EQ(holding(trigger->m_AudioClipObject), 0) << "a pointer-down is silent for a click trigger";
    events.PointerUp({300.f, 100.f});
    harness.StepFrames(3);
    EXPECT_EQ(holding(trigger->m_AudioClipObject), 1);
}

// The controller reads its own keys, falls back to 0.2 for each one that is missing, and pushes
// the result into the service. It also resets its index and changing flag.
TEST_F(AudioFixture, TheControllerSetsTheServiceVolumesFromItsOwnPreferences)
{
    // An empty optional means the key is not written at all. With store false the controller gets
    // no preferences object, which must give the same 0.2 as an empty one.
    struct Case {
        std::optional<float> music, sound;
        bool store;
        float wantMusic, wantSound;
    };
    // The last row stores a volume of 0, which has to be kept as a real value and not taken for a
    // missing key.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false, 0.2f, 0.2f},
        {std::nullopt, std::nullopt, true, 0.2f, 0.2f},
        {0.5f, std::nullopt, true, 0.5f, 0.2f},
        {0.f, 0.9f, true, 0.f, 0.9f},
    };
    for (const Case& c : cases) {
        Engine::Preferences prefs;
        prefs.SetFloat("Setting.MusicVolume", 0.7f); // the service's own keys are not the controller's
        if (c.music) prefs.SetFloat("MusicVolume", *c.music);
        if (c.sound) prefs.SetFloat("SoundVolume", *c.sound);
        // The index is static and outlives each controller, so it is set to a non-zero value
        // before every Init to make the reset visible.
        Halvek::Audio::AudioController::CurIndex = 4;
        auto* controller = Engine::GameObject::Create("AudioController")->AddComponent<Halvek::Audio::AudioController>();
        if (c.store) controller->SetPreferences(&prefs);
        controller->isChanging = true;
        controller->Init();
        EXPECT_FLOAT_EQ(audio->m_MusicVolume, c.wantMusic);
        EXPECT_FLOAT_EQ(audio->m_SoundVolume, c.wantSound);
        EXPECT_EQ(Halvek::Audio::AudioController::CurIndex, 0);
        EXPECT_FALSE(controller->isChanging);
        EXPECT_TRUE(controller->GetGameObject()->GetComponent<Engine::AudioListener>());
        for (MusicHelper* m : audio->MusicHelpers()) EXPECT_FLOAT_EQ(m->AudioSource()->Volume(), c.wantMusic);
        // Removes this row's controller and its listener at once, so the next row starts without
        // them.
        Engine::GameObject::DestroyImmediate(controller->GetGameObject());
    }
}

TEST(AudioTemplates, TriggersReadTheirClipAndEventFromTemplates)
{
    Engine::Testing::Harness harness;
    // The component types must be registered before the JSON is parsed, or the template would not
    // know the audio entries.
    RegisterAudioTemplateComponents();
    const nlohmann::json clip = {{"id", Halvek::LibSounds::SoundClickNormal}, {"address", "Audio/Sound/SoundClickNormal"}};
    auto panel = Engine::UiTemplate::FromJson(
        {{"name", "Panel"},
         {"components",
          {{{"type", "Button"}},
           {{"type", "AudioButtonClick"}, {"clip", clip}},
           {{"type", "AudioEventTrigger"}, {"clip", clip}, {"groupType", "Music"}, {"eventType", "PointerDown"}}}}});
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->ErrorCount(), 0);
    Engine::GameObject* instance = panel->Instantiate();
    auto* click = instance->GetComponent<AudioButtonClick>();
    auto* trigger = instance->GetComponent<AudioEventTrigger>();
    ASSERT_TRUE(click && trigger);
    ASSERT_TRUE(click->m_AudioClipObject);
    EXPECT_EQ(click->m_AudioClipObject->m_Id, 13);
    EXPECT_EQ(click->m_AudioClipObject->m_ReferenceAudioClip, "Audio/Sound/SoundClickNormal");
    // The Button entry comes before the click component in the template, so the listener attaches
    // on instantiation without the disable and enable round needed above.
    EXPECT_EQ(instance->GetComponent<Engine::Button>()->OnClick().ListenerCount(), 1u);
    EXPECT_EQ(trigger->m_AudioGroupType, AudioGroupType::Music);
    EXPECT_EQ(trigger->m_EventTriggerType, EventTriggerType::PointerDown);
    // Writing back starts from the prototype, not the instance. Components keep their order, so
    // index 2 is the event trigger.
    const auto written = Engine::UiTemplate::ToJson(*panel->Prototype());
    EXPECT_EQ(written["components"][2]["clip"]["id"], 13);
    EXPECT_EQ(written["components"][2]["clip"]["address"], "Audio/Sound/SoundClickNormal");
    EXPECT_EQ(written["components"][2]["eventType"], "PointerDown");

    int errors = 0;
    // Two separate mistakes are counted: Hover is not a known event name, and the clip is a bare
    // number where an object is expected.
    Engine::UiTemplate::Build({{"components", {{{"type", "AudioEventTrigger"}, {"eventType", "Hover"}, {"clip", 13}}}}}, nullptr,
                              "bad", &errors);
    EXPECT_EQ(errors, 2);
}
