/*
 * Checks the settings component from two sides: the values it pushes into the running app, and the
 * key-value store it reads and writes. The first two tests attach it to a scene object under a
 * harness, so waking the component applies its settings and later setters change the app directly.
 * The last test builds it by hand and gives it a store through Init before any key is used.
 */
#include "framework/setting/SettingComponent.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

using Corvale::Framework::Runtime::SettingComponent;

namespace {

// The macro supplies the JSON conversion that SetObject and GetObject need, and the defaulted
// equality lets a whole value be compared in one expectation.
struct Contact {
    std::string mail;
    int times = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Contact, mail, times)
    bool operator==(const Contact&) const = default;
};

} // namespace

TEST(SettingComponent, AppliesDefaultsAndFollowsThePauseRules)
{
    Engine::Testing::Harness harness;
    // Starts from a scale other than 1, so the expectation after AddComponent proves that waking
    // the component sets it.
    harness.GetApp().SetTimeScale(3.f);
    auto* setting = Engine::GameObject::Create("Setting")->AddComponent<SettingComponent>();
    EXPECT_EQ(harness.GetApp().TimeScale(), 1.f);
    EXPECT_EQ(Corvale::Framework::Runtime::EngineSettings::Applied().frameRate, 30);

    // A negative speed is clamped to 0, and a speed of 0 counts as paused.
    setting->SetGameSpeed(-1.f);
    EXPECT_EQ(setting->GameSpeed(), 0.f);
    EXPECT_TRUE(setting->IsGamePaused());
    EXPECT_EQ(harness.GetApp().TimeScale(), 0.f);

    setting->SetGameSpeed(2.f);
    // The second pause must not store 0 as the speed to return to: 2 is paused twice, and one
    // resume brings back 2. A further resume while running changes nothing.
    setting->PauseGame();
    setting->PauseGame();
    EXPECT_EQ(harness.GetApp().TimeScale(), 0.f);
    setting->ResumeGame();
    EXPECT_EQ(setting->GameSpeed(), 2.f);
    EXPECT_EQ(harness.GetApp().TimeScale(), 2.f);
    setting->ResumeGame();
    EXPECT_EQ(setting->GameSpeed(), 2.f);
    EXPECT_FALSE(setting->IsNormalGameSpeed());
    setting->ResetNormalGameSpeed();
    EXPECT_TRUE(setting->IsNormalGameSpeed());
    EXPECT_EQ(harness.GetApp().TimeScale(), 1.f);
}

// The frame loop's settings reach the running app, which the window's loop reads: those set on the
// scene object when it wakes, and every later change.
TEST(SettingComponent, FrameLoopSettingsReachTheRunningApp)
{
    Engine::Testing::Harness harness;
    auto* object = Engine::GameObject::Create("Setting");
    // On an active object AddComponent wakes the component at once; keeping it inactive lets the
    // fields be set first, so waking applies 45 and not the default.
    object->SetActive(false);
    auto* setting = object->AddComponent<SettingComponent>();
    setting->m_FrameRate = 45;
    setting->m_RunInBackground = false;
    object->SetActive(true);
    EXPECT_EQ(harness.GetApp().GetFrameSettings(), (Engine::FrameSettings{45, 0, false, true}));

    setting->SetFrameRate(60);
    setting->SetSyncCount(1);
    setting->SetRunInBackground(true);
    setting->SetNeverSleep(false);
    EXPECT_EQ(harness.GetApp().GetFrameSettings(), (Engine::FrameSettings{60, 1, true, false}));
}

// Every change reaches the disk at once: a new store on the same file (the next start after a kill)
// sees it without any Save().
TEST(SettingComponent, PreferencesPersistOnEveryChange)
{
    Engine::Testing::Harness harness;
    const auto file = harness.DataDir() / "prefs.json";
    {
        Engine::Preferences prefs(file);
        // Declared after the store it points to, so it is destroyed first.
        SettingComponent setting;
        setting.Init(&prefs);
        setting.SetBool("AgreedPrivicay", true);
        setting.SetInt("AntiAddictionLimitPass", 1);
        setting.SetFloat("Setting.MusicVolume", 0.5f);
        setting.SetString("Setting.Language", "ChineseSimplified");
        setting.SetObject("Contact", Contact{"a@b.c", 2});
    }
    Engine::Preferences reread(file);
    SettingComponent setting;
    setting.Init(&reread);
    EXPECT_TRUE(setting.GetBool("AgreedPrivicay"));
    EXPECT_EQ(setting.GetInt("AntiAddictionLimitPass"), 1);
    EXPECT_EQ(setting.GetFloat("Setting.MusicVolume", 1.f), 0.5f);
    EXPECT_EQ(setting.GetString("Setting.Language"), "ChineseSimplified");
    EXPECT_EQ(setting.GetObject<Contact>("Contact"), (Contact{"a@b.c", 2}));

    EXPECT_EQ(setting.GetInt("Missing", 7), 7);
    EXPECT_FALSE(setting.GetBool("Missing"));
    EXPECT_EQ(setting.GetString("Missing", "x"), "x");
    EXPECT_EQ(setting.GetObject<Contact>("Missing", Contact{"d", 1}), (Contact{"d", 1}));
    // Without a fallback a missing object comes back empty.
    EXPECT_FALSE(setting.GetObject<Contact>("Missing"));

    // Text that does not parse as JSON yields the caller's fallback and a logged warning, not a
    // failure.
    setting.SetString("Broken", "{not json");
    EXPECT_EQ(setting.GetObject<Contact>("Broken", Contact{"d", 1}), (Contact{"d", 1}));
    EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Warning, "JSON"));

    setting.RemoveSetting("Contact");
    EXPECT_FALSE(setting.HasSetting("Contact"));
    setting.RemoveAllSettings();
    EXPECT_FALSE(setting.HasSetting("AgreedPrivicay"));
    EXPECT_TRUE(setting.Save());
}
