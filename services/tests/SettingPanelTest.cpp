// The settings page on its real template, headless: sliders that start where the volumes are, apply
// a drag at once and keep it across a restart of the framework on the same data; the version; the
// mail entry, which leads to the mail list only when the online service has a host.

#include "events/tests/PanelFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "framework/audio/AudioComponent.h"
#include "framework/build/BuildConfiguration.h"
#include "framework/core/CoreMain.h"
#include "framework/setting/SettingComponent.h"
#include "framework/ui/MessageReceiver.h"
#include "services/mail/MailPanel.h"
#include "services/recommend/GoodGameRec.h"
#include "services/report/ReportBugPanel.h"
#include "services/settings/ContanctUSPanel.h"
#include "services/settings/SettingPanel.h"
#include "services/settings/SettingServices.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace Halvek;
using Corvale::Framework::Runtime::CoreMain;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

namespace {

const std::string kPanel = "SettingPanel/";
const std::string kMusic = kPanel + "Rim/SoundTitle/MusicSliderPart/MusicSlider";
const std::string kSound = kPanel + "Rim/SoundTitle/SoundSliderPart/SoundSlider";
const std::string kEntries = kPanel + "Rim/ServiceTitle/Content/";
// Just longer than the page's own fade, so an opened page has reached full opacity before a test
// reads or taps it.
constexpr float kFadeIn = SettingPanel::kFadeDura + 0.05f;
// The sliders' track is 500 canvas units wide; a drag starts at its middle.
constexpr float kTrack = 500.f;

// Adds two things to the panel fixture: a record of the tips shown, and a restart that swaps the
// screen and host underneath a running test. After that restart, panel and slider pointers taken
// earlier are no longer valid and have to be looked up again.
class SettingPanelTest : public Halvek::Testing::PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        ListenForTips();
    }
    // The installed services are reached through a static call and would outlive the fixture, so
    // the defaults go back before the base is torn down. Otherwise a test that configured the
    // online service would change the next one.
    void TearDown() override
    {
        SettingServices::Install({});
        PanelFixture::TearDown();
    }

    // Stands in for the tip panel by receiving its message, and ignores a payload that is not a
    // std::string. The registration belongs to the current UI manager, so it has to be made again
    // after a restart.
    void ListenForTips()
    {
        UI().RegisterUIMessageReceiver("TipPanelShowTip", MessageReceiver::Of(this, "tips", [this](const std::any& a) {
                                           if (const auto* text = std::any_cast<std::string>(&a)) tips.push_back(*text);
                                       }));
    }
    // Opens the page and lets the fade finish. The frames are stepped even if opening failed, so
    // callers check the returned pointer.
    SettingPanel* Open()
    {
        SettingPanel* panel = OpenPanel<SettingPanel>();
        StepSeconds(kFadeIn);
        return panel;
    }
    // Closes the page as a player would and waits until the UI manager no longer has it. A failed
    // ASSERT here leaves just this helper; the calling test runs on unless it checks
    // HasFatalFailure.
    void CloseByReturn()
    {
        ASSERT_TRUE(Tap(kPanel + "Rim/Return")) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<SettingPanel>() == nullptr; }, 60, "the page to close"));
    }
    // The app quits and starts again on the same data folder: only what is on disk stays.
    void RestartFramework()
    {
        namespace fs = std::filesystem;
        // The process id keeps test processes running side by side out of each other's copy.
        const fs::path kept = fs::path(::testing::TempDir()) / ("halvek-settings-restart-" + std::to_string(::getpid()));
        fs::remove_all(kept);
        // The host goes before the copy is taken, so that anything it writes on its way down is
        // included. The screen has to live a little longer, because its harness names the data
        // folder.
        host.reset();
        fs::copy(harness->DataDir(), kept, fs::copy_options::recursive);
        // Destroyed explicitly first: assigning a new screen directly would construct it while the
        // old one still existed.
        screen.reset();
        screen = std::make_unique<Engine::Testing::HeadlessScreen>();
        // These raw pointers led into the destroyed screen and must be set anew before anything
        // uses the harness, the UI or the driver.
        harness = &screen->GetHarness();
        ui = &screen->Ui();
        driver = &screen->Driver();
        // The saved files must be in place before the host is built on this folder. Overwriting
        // lets them win over anything the new screen has already put there.
        fs::copy(kept, harness->DataDir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::remove_all(kept);
        host = std::make_unique<Corvale::Framework::Runtime::FrameworkHost>(harness->GetApp(), harness->ContentDir(),
                                                                            harness->DataDir());
        host->BuildScene();
        // Building the scene does not yet give a UI manager; it appears while frames are stepped,
        // and the listener needs it.
        ASSERT_TRUE(harness->StepUntil([] { return Halvek::Testing::CoreHotFix::UI() != nullptr; }, 60, "the UI manager"));
        harness->StepFrames(2);
        ListenForTips();
    }
    // Takes the same path constants as the driver but searches from the page's own object, so the
    // leading panel name is cut off: "SettingPanel/Rim/..." becomes "Rim/...". The page must be
    // open, as nothing here checks for null.
    Engine::Slider* SliderAt(const std::string& path)
    {
        return UI().Get<SettingPanel>()->SceneObject()->Find(path.substr(kPanel.size()))->GetComponent<Engine::Slider>();
    }
    // A volume lies between 0 and 1, so the default of -1 can only mean that the key was never
    // written.
    float Pref(const char* key) { return host->GetPreferences().GetFloat(key, -1.f); }

    // Collected over the whole test and never cleared, so counts include tips from earlier taps.
    std::vector<std::string> tips;
};

TEST_F(SettingPanelTest, TheSlidersStartWhereTheVolumesAreAndTheVersionIsTheBuilds)
{
    ASSERT_NE(CoreMain::Audio, nullptr);
    // Two different values, so sliders wired to each other's volume would be noticed.
    CoreMain::Audio->SetMusicVolume(0.3f);
    CoreMain::Audio->SetSoundVolume(0.65f);
    // A mute silences a volume but is no volume of its own: the slider shows the volume it would set.
    CoreMain::Audio->SetSoundMute(true);
    ASSERT_NE(Open(), nullptr);
    EXPECT_FLOAT_EQ(SliderAt(kMusic)->Value(), 0.3f);
    EXPECT_FLOAT_EQ(SliderAt(kSound)->Value(), 0.65f);
    EXPECT_FLOAT_EQ(Pref("Music"), -1.f) << "showing the volumes writes nothing";
    EXPECT_EQ(driver->ReadText("/UIRoot/Root/" + kPanel + "Rim/Version"),
              CorvaleBuild::Runtime::BuildConfiguration::Instance().VersionCode());
    EXPECT_FLOAT_EQ(UI().Get<SettingPanel>()->SceneObject()->GetComponent<Engine::CanvasGroup>()->Alpha(), 1.f);

    // Changed elsewhere while the page was closed: the next opening follows.
    CloseByReturn();
    CoreMain::Audio->SetMusicVolume(0.8f);
    ASSERT_NE(Open(), nullptr);
    EXPECT_FLOAT_EQ(SliderAt(kMusic)->Value(), 0.8f);
}

TEST_F(SettingPanelTest, ADraggedSliderAppliesItsVolumeAndKeepsItAcrossARestart)
{
    // One drag on one slider. Each volume is expected under two preference keys, the page's and
    // the audio component's, and both must hold the same value.
    struct Case {
        const char* name;
        const std::string& slider;
        float drag; // canvas units from the middle of the track
        const char* key;
        const char* audioKey;
        bool music;
    };
    // Music: 0.5 - 500/500 is -0.5, clamped to 0. Sound: 0.5 - 150/500 is 0.2.
    const Case cases[] = {
        {"music down to silence", kMusic, -kTrack, "Music", SettingPanel::kAudioMusicKey, true},
        {"sound to a fifth", kSound, -0.3f * kTrack, "Sound", SettingPanel::kAudioSoundKey, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open(), nullptr);
        // Read from the fields before the drag, to show afterwards that the drag touched one
        // volume alone.
        const float other = c.music ? CoreMain::Audio->m_SoundVolume : CoreMain::Audio->m_MusicVolume;
        ASSERT_TRUE(driver->Drag("/UIRoot/Root/" + c.slider, {c.drag, 0.f})) << driver->LastFailure();
        // The value actually reached is what later checks compare with exactly. The tolerance of
        // 0.02, or 10 units of the track, covers only where the drag lands.
        const float v = SliderAt(c.slider)->Value();
        EXPECT_NEAR(v, std::clamp(0.5f + c.drag / kTrack, 0.f, 1.f), 0.02f);
        EXPECT_FLOAT_EQ(c.music ? CoreMain::Audio->MusicVolume() : CoreMain::Audio->SoundVolume(), v) << "applied at once";
        EXPECT_FLOAT_EQ(c.music ? CoreMain::Audio->m_SoundVolume : CoreMain::Audio->m_MusicVolume, other)
            << "the other volume is left alone";
        EXPECT_FLOAT_EQ(Pref(c.key), v);
        EXPECT_FLOAT_EQ(Pref(c.audioKey), v);

        RestartFramework();
        // The ASSERTs inside the restart end only that function, so a half-restarted framework has
        // to be caught here before it is used.
        if (HasFatalFailure()) return;
        ASSERT_NE(CoreMain::Audio, nullptr);
        // Checked before the page is opened, so the volume must have been restored by the start
        // itself and not by the slider.
        EXPECT_FLOAT_EQ(c.music ? CoreMain::Audio->MusicVolume() : CoreMain::Audio->SoundVolume(), v)
            << "the next start takes the volume it was left at";
        ASSERT_NE(Open(), nullptr);
        EXPECT_FLOAT_EQ(SliderAt(c.slider)->Value(), v);
        CloseByReturn();
    }
}

TEST_F(SettingPanelTest, TheMailEntryLeadsToTheMailListOnlyWhenTheServiceHasAHost)
{
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Tap(kEntries + "Mail")) << driver->LastFailure();
    Step(2);
    EXPECT_EQ(tips, std::vector<std::string>{"敬请期待！"});
    EXPECT_EQ(UI().Get<MailPanel>(), nullptr);

    // Installed while the page stays open, so the entry has to look at the configuration when
    // tapped and not when the page was opened.
    SettingServices::Install({{}, /*onlineConfigured*/ true});
    ASSERT_TRUE(Tap(kEntries + "Mail")) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<MailPanel>() != nullptr; }, 30, "the mail list"));
    // The one tip is from the first tap.
    EXPECT_EQ(tips.size(), 1u) << "no tip beside the list";
}

TEST_F(SettingPanelTest, EachServiceEntryOpensItsPageOverTheSettings)
{
    // The first member is the entry's object name in the template, the second tells whether its
    // page has arrived.
    const struct {
        const char* entry;
        std::function<bool()> open;
    } entries[] = {
        {"Contanct", [this] { return UI().Get<ContanctUSPanel>() != nullptr; }},
        {"Report", [this] { return UI().Get<ReportBugPanel>() != nullptr; }},
        {"GoodGameRec", [this] { return UI().Get<GoodGameRec>() != nullptr; }},
    };
    ASSERT_NE(Open(), nullptr);
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        ASSERT_TRUE(Tap(kEntries + e.entry)) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil(e.open, 30, "the page"));
        EXPECT_NE(UI().Get<SettingPanel>(), nullptr) << "the settings stay beneath it";
        // This takes the settings down along with the page above them, so each round ends by
        // opening them afresh for the next entry.
        UI().CloseAll();
        Step(2);
        ASSERT_NE(Open(), nullptr);
    }
    EXPECT_TRUE(tips.empty());
}

TEST_F(SettingPanelTest, TheSettingsPage)
{
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    // Fixed volumes put the slider handles where the reference picture has them.
    CoreMain::Audio->SetMusicVolume(0.7f);
    CoreMain::Audio->SetSoundVolume(0.35f);
    ASSERT_NE(Open(), nullptr);
    ExpectMatchesReference("SettingPanel");
}

} // namespace
