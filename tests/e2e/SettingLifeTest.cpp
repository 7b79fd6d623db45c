// A player on the journey opens the settings by taps, drags the music down, copies the group number on
// the contact page, and after the game has started again (the composition root anew on the same data)
// finds the music where it was left, on the audio service and on the slider.

#include "LifeFixtures.h"

#include "engine/platform/Clipboard.h"
#include "engine/ui/Slider.h"
#include "framework/audio/AudioComponent.h"
#include "framework/core/CoreMain.h"
#include "services/settings/ContanctUSPanel.h"
#include "services/settings/CopyToClipBoard.h"
#include "services/settings/SettingPanel.h"

#include <algorithm>

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;
using Corvale::Framework::Runtime::CoreMain;

namespace {

const std::string kSettingButton = kRoot + "MainPanel/HeadIconPart/NameRim/Setting";
const std::string kSetting = kRoot + "SettingPanel/";
const std::string kMusic = kSetting + "Rim/SoundTitle/MusicSliderPart/MusicSlider";
const std::string kContact = kRoot + "ContanctUSPanel/";
const std::string kCopy = kContact + "Rim/ContentBkg/Content/QQ/QQInfo/CopyToClipBoard";
const std::string kTipText = kRoot + "TipPanel/Tip/Info";

class SettingLife : public AstrologyLife {
protected:
    void OpenSettings()
    {
        ASSERT_TRUE(driver->Click(kSettingButton)) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return driver->CenterOf(kMusic).has_value(); }, 120, "the settings"));
        harness->StepSeconds(SettingPanel::kFadeDura + 0.1f);
    }
    void Leave(const std::string& returnButton, const std::function<bool()>& gone)
    {
        ASSERT_TRUE(driver->Click(returnButton)) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil(gone, 120, "the page to close"));
    }
    float MusicSlider()
    {
        return UI()
            .Get<SettingPanel>()
            ->SceneObject()
            ->Find("Rim/SoundTitle/MusicSliderPart/MusicSlider")
            ->GetComponent<Engine::Slider>()
            ->Value();
    }
};

} // namespace

TEST_F(SettingLife, TheMusicDraggedDownOnTheJourneyStaysDownAfterARestart)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;
    ASSERT_NE(CoreMain::Audio, nullptr);
    const float before = CoreMain::Audio->m_MusicVolume;

    OpenSettings();
    if (HasFatalFailure()) return;
    EXPECT_FLOAT_EQ(MusicSlider(), before) << "the slider starts where the music is";
    driver->Screenshot(Artifact("settings.png"));
    // From the middle of the track two fifths of its length to the left.
    ASSERT_TRUE(driver->Drag(kMusic, {-200.f, 0.f})) << driver->LastFailure();
    const float dragged = MusicSlider();
    EXPECT_NEAR(dragged, 0.1f, 0.02f);
    EXPECT_FLOAT_EQ(CoreMain::Audio->MusicVolume(), dragged) << "the music follows at once";

    // The contact page copies the group number and says so.
    ASSERT_TRUE(driver->Click(kSetting + "Rim/ServiceTitle/Content/Contanct")) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return driver->CenterOf(kCopy).has_value(); }, 120, "the contact page"));
    harness->StepSeconds(ContanctUSPanel::kFadeDura + 0.1f);
    ASSERT_TRUE(driver->Click(kCopy)) << driver->LastFailure();
    EXPECT_EQ(root->GetClipboard().LastText(), "1234567890");
    ASSERT_TRUE(harness->StepUntil([this] { return driver->ReadText(kTipText) == std::string(UI::CopyToClipBoard::kCopiedTip); },
                                   120, "the copied tip"));
    Leave(kContact + "Rim/Return", [this] { return UI().Get<ContanctUSPanel>() == nullptr; });
    if (HasFatalFailure()) return;
    Leave(kSetting + "Rim/Return", [this] { return UI().Get<SettingPanel>() == nullptr; });
    if (HasFatalFailure()) return;

    ContinueAfterRestart();
    if (HasFatalFailure()) return;
    ASSERT_NE(CoreMain::Audio, nullptr);
    EXPECT_FLOAT_EQ(CoreMain::Audio->MusicVolume(), dragged) << "the new start took the music from the preferences";
    ASSERT_TRUE(harness->StepUntil([this] { return driver->CenterOf(kSettingButton).has_value(); }, 300, "the journey"));
    OpenSettings();
    if (HasFatalFailure()) return;
    EXPECT_FLOAT_EQ(MusicSlider(), dragged);
    for (const Engine::LogLine& line : harness->Log().Lines()) EXPECT_NE(line.level, Engine::LogLevel::Error) << line.text;
}
