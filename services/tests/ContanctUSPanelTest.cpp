// The contact page on its real template, headless, with a clipboard stand-in that can be made to fail:
// the copy button copies the group number at each tap and says so only when the text is there.

#include "events/tests/PanelFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "framework/ui/MessageReceiver.h"
#include "services/settings/ContanctUSPanel.h"
#include "services/settings/CopyToClipBoard.h"
#include "services/settings/SettingServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Halvek;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

namespace {

const std::string kPanel = "ContanctUSPanel/";
const std::string kCopy = kPanel + "Rim/ContentBkg/Content/QQ/QQInfo/CopyToClipBoard";
// The small addition puts the end of the wait safely past the fade, so that a tap finds the page
// fully open.
constexpr float kFadeIn = ContanctUSPanel::kFadeDura + 0.05f;

// The fixture stands in for both ends of the copy button: asked records what the clipboard was
// given, tips what the player was told. Tests set clipboardWorks to decide the clipboard's answer.
class ContanctUSPanelTest : public Halvek::Testing::PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        SettingServices::Install({[this](std::string_view text) {
            asked.emplace_back(text);
            return clipboardWorks;
                                  },
                                  false});
        // The pointer form of any_cast gives null for a message of another type, so such a message
        // is ignored and does not throw.
        UI().RegisterUIMessageReceiver("TipPanelShowTip", MessageReceiver::Of(this, "tips", [this](const std::any& a) {
                                           if (const auto* text = std::any_cast<std::string>(&a)) tips.push_back(*text);
                                       }));
    }
    void TearDown() override
    {
        // The installed function holds a pointer to this fixture and has to be taken out before
        // the fixture goes.
        SettingServices::Install({});
        PanelFixture::TearDown();
    }

    ContanctUSPanel* Open()
    {
        ContanctUSPanel* panel = OpenPanel<ContanctUSPanel>();
        StepSeconds(kFadeIn);
        return panel;
    }
    void CloseByReturn()
    {
        // A failed ASSERT returns from this helper only; the calling test goes on after it.
        ASSERT_TRUE(Tap(kPanel + "Rim/Return")) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<ContanctUSPanel>() == nullptr; }, 60, "the page to close"));
    }

    bool clipboardWorks = true;
    std::vector<std::string> asked;
    std::vector<std::string> tips;
};

TEST_F(ContanctUSPanelTest, TheCopiedTipComesOnlyWhenTheClipboardTookTheNumber)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(driver->ReadText("/UIRoot/Root/" + kPanel + "Rim/ContentBkg/Content/QQ/QQInfo"), "玩家交流QQ群：1234567890");
    // The tips add up over the taps, so the refused second tap must leave the list as the first
    // one left it.
    const struct {
        bool works;
        std::vector<std::string> tipsAfter;
    } taps[] = {
        {true, {"复制成功！"}},
        {false, {"复制成功！"}}, // the clipboard refused: nothing claims a copy
        {true, {"复制成功！", "复制成功！"}},
    };
    for (const auto& tap : taps) {
        clipboardWorks = tap.works;
        ASSERT_TRUE(Tap(kCopy)) << driver->LastFailure();
        // The number is handed over at the refused tap too; only the tip depends on the answer.
        EXPECT_EQ(asked.back(), "1234567890");
        EXPECT_EQ(tips, tap.tipsAfter);
    }
    EXPECT_EQ(asked.size(), 3u) << "each tap copies again";
}

// Closing hides the page without destroying its widget, so services installed between two openings
// do not reach it.
TEST_F(ContanctUSPanelTest, ReopeningKeepsTheWidgetAndItsClipboard)
{
    ASSERT_NE(Open(), nullptr);
    const UI::CopyToClipBoard* widget =
        UI().Get<ContanctUSPanel>()->SceneObject()->Find(kCopy.substr(kPanel.size()))->GetComponent<UI::CopyToClipBoard>();
    ASSERT_NE(widget, nullptr);
    CloseByReturn();
    // The platform's clipboard is taken once, when the widget is made.
    SettingServices::Install({});
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(UI().Get<ContanctUSPanel>()->SceneObject()->Find(kCopy.substr(kPanel.size()))->GetComponent<UI::CopyToClipBoard>(),
              widget);
    ASSERT_TRUE(Tap(kCopy)) << driver->LastFailure();
    // The tap still reached the function from SetUp, although the services installed now hold no
    // clipboard.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(tips, std::vector<std::string>{UI::CopyToClipBoard::kCopiedTip});
}

// A missing clipboard is a matter for the log. The player gets neither a false success nor an
// error.
TEST_F(ContanctUSPanelTest, WithoutAClipboardATapSaysNothingToThePlayer)
{
    SettingServices::Install({});
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Tap(kCopy)) << driver->LastFailure();
    EXPECT_TRUE(tips.empty());
    EXPECT_TRUE(harness->Log().Contains("no clipboard was handed over"));
}

TEST_F(ContanctUSPanelTest, TheContactPage)
{
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    ASSERT_NE(Open(), nullptr);
    ExpectMatchesReference("ContanctUSPanel");
}

} // namespace
