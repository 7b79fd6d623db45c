#include "engine/audio/AudioSystem.h"
#include "engine/io/Preferences.h"
#include "engine/testing/Harness.h"
#include "framework/ads/AdsComponent.h"
#include "framework/audio/AudioComponent.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/CoreMain.h"
#include "framework/core/FrameworkHost.h"
#include "framework/core/SplashComponent.h"
#include "framework/entry/CenterHotFixComponent.h"
#include "framework/localization/LocalizationComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/setting/SettingComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Corvale::Framework::Runtime;
using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Halvek::UI::CenterHotFixComponent;

namespace {

// The app's own start-up on the shipped content, with a fresh data folder.
class ServiceWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::AudioSystem::SetUseNullDevice(true);
        LocalizationComponent::OverrideSystemLanguage(Language::English);
        CenterHotFixComponent::ResetLoadOver();
        harness = std::make_unique<Engine::Testing::Harness>();
        // What an earlier run left: the launchers must read it back.
        Engine::Preferences earlier(harness->DataDir() / Engine::Preferences::kFileName);
        earlier.SetFloat("Setting.MusicVolume", 0.25f);
        earlier.SetInt("Setting.SoundMuted", 1);
        host = std::make_unique<FrameworkHost>(harness->GetApp(), harness->ContentDir(), harness->DataDir());
        host->BuildScene();
    }
    void TearDown() override
    {
        host.reset();
        harness.reset();
        LocalizationComponent::OverrideSystemLanguage(std::nullopt);
    }
    int At(const std::string& text) const
    {
        const auto& lines = harness->Log().Lines();
        auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return line.text == text; });
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }
    std::unique_ptr<Engine::Testing::Harness> harness;
    std::unique_ptr<FrameworkHost> host;
};

} // namespace

TEST_F(ServiceWiring, TheSceneServicesRegisterLaunchAndFillTheAccessors)
{
    ASSERT_TRUE(harness->StepUntil([] { return CenterHotFixComponent::LoadOver(); }, 400, "the load-over flag"));
    ASSERT_NE(CoreMain::Save, nullptr);
    ASSERT_NE(CoreMain::Setting, nullptr);
    ASSERT_NE(CoreMain::Audio, nullptr);
    ASSERT_NE(CoreMain::Loc, nullptr);
    ASSERT_NE(CoreMain::Ads, nullptr);
    ASSERT_NE(CoreMain::Splash, nullptr);
    EXPECT_NE(CoreHotFix::UI(), nullptr);

    // Each service is launched in scene order, all before the hot-fix stage.
    const std::vector<std::string> order{"Corvale.Framework.Runtime.SaveComponent",
                                         "Corvale.Framework.Runtime.SettingComponent",
                                         "Corvale.Framework.Runtime.AudioComponent",
                                         "Corvale.Framework.Runtime.LocalizationComponent",
                                         "Corvale.Framework.Runtime.AdsComponent",
                                         "Corvale.Framework.Runtime.SplashComponent",
                                         "StartGame",
                                         "找到ComponentConfig特性，获取配置UIConfig",
                                         "创建带参组件UIComponent",
                                         "创建无参组件CenterHotFixComponent",
                                         "CoreHotFix",
                                         "OnLauncher",
                                         "Corvale.Framework.Runtime.HotFix.UI.UIComponent",
                                         "Halvek.UI.CenterHotFixComponent"};
    int previous = -1;
    for (const std::string& line : order) {
        const int at = At(line);
        EXPECT_GT(at, previous) << line;
        previous = std::max(previous, at);
    }

    // The launchers read and write through the one file-backed store.
    EXPECT_EQ(CoreMain::Setting->Preferences(), &host->GetPreferences());
    EXPECT_FLOAT_EQ(CoreMain::Audio->m_MusicVolume, 0.25f);
    EXPECT_TRUE(CoreMain::Audio->SoundMute());
    EXPECT_EQ(CoreMain::Loc->Language(), Language::ChineseSimplified);
    EXPECT_TRUE(harness->Log().Contains("Init language settings complete, current language is 'ChineseSimplified'."));
    Engine::Preferences reread(harness->DataDir() / Engine::Preferences::kFileName);
    EXPECT_EQ(reread.GetString("Setting.Language"), "ChineseSimplified");

    // The audio service woke with the host's asset system and built its pools.
    EXPECT_EQ(CoreMain::Audio->AssetSystem(), &host->GetAssets());
    EXPECT_EQ(CoreMain::Audio->SoundHelpers().size(), 10u);

    // Saves go under the data folder. The ads facade is never given a platform and stays refused; the
    // market's ad configuration is the game's ad start-up's to look up, not the framework's.
    EXPECT_EQ(CoreMain::Save->DirPath(), harness->DataDir().string() + "/Save/");
    EXPECT_EQ(CoreMain::Ads->AdsPlatform(), nullptr);
    EXPECT_FALSE(harness->Log().Contains("没找到广告配置"));
    EXPECT_FALSE(harness->Log().Contains("Current AdConfig.Name is :"));
    // The splash played its timed animation; nothing asked it to hide.
    EXPECT_TRUE(CoreMain::Splash->IsAnimationComplete());
    EXPECT_FALSE(CoreMain::Splash->IsHide);
}
