// The shipped game's localized texts: the templates' own texts come from the scene dictionary, and a
// language change reaches the screen while the texts the code writes stay as the code wrote them.

#include "FrontDoorFixture.h"

#include "framework/core/CoreMain.h"
#include "framework/localization/LocalizationComponent.h"

using namespace Halvek;
using namespace Halvek::Testing;
using Corvale::Framework::Runtime::CoreMain;
using Corvale::Framework::Runtime::Language;

TEST_F(FrontDoor, ALanguageChangeReachesTheBeginPageAndLeavesTheTextsTheCodeWrites)
{
    StartToBeginPage();
    const std::string title = kPage + "Title";
    const std::string label = kPage + "Rim/BtnStart/Label";
    EXPECT_EQ(driver->ReadText(title), "取经之路");
    EXPECT_EQ(driver->ReadText(label), "开始游戏");
    const std::optional<std::string> privacy = driver->ReadText(kPrivacy);

    auto* loc = CoreMain::Loc;
    ASSERT_NE(loc, nullptr);
    // The default pack ships only ChineseSimplified: in English every template text shows its missing key.
    loc->SupportLanguages.push_back(Language::English);
    auto change = [&](Language language) {
        auto task = loc->ChangeLanguage(language);
        ASSERT_TRUE(harness->StepUntil([&] { return task.IsDone(); }, 60, "the language change"));
    };
    change(Language::English);
    EXPECT_EQ(driver->ReadText(title), "<NoKey>BeginPage/Title");
    EXPECT_EQ(driver->ReadText(label), "<NoKey>BeginPage/Rim/BtnStart/Label");
    EXPECT_EQ(driver->ReadText(kPrivacy), privacy) << "a text the code binds is not the dictionary's";
    EXPECT_EQ(root->Framework().GetPreferences().GetString("Setting.Language"), "English");

    change(Language::ChineseSimplified);
    EXPECT_EQ(driver->ReadText(title), "取经之路");
    EXPECT_EQ(driver->ReadText(label), "开始游戏");
}
