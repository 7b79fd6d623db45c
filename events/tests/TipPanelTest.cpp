/*
 * Sends tips to an open TipPanel through the UI message bus and checks their queues, spacing,
 * motion and finish actions. Normal, achievement and attribute tips wait in separate queues; with
 * no drain running, a tip is shown in the same call, and later ones follow at the spacing of their
 * kind. Normal and achievement lines share one "shown last" pointer, so the helpers here follow
 * both through the same text. Time moves only when a test steps frames, which makes exact frame
 * counts possible.
 */
#include "PanelFixture.h"

#include "data/logic/ItemLogic.h"
#include "data/ui/TipParas.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/AreaTip.h"
#include "events/ui/GetAttrTip.h"
#include "events/ui/TipPanel.h"
#include "events/ui/TipUI.h"
#include "framework/ui/TransitionPanel.h"

#include <memory>
#include <string>
#include <vector>

using namespace Halvek;

namespace {

// The tip panel opened the way the hub opens it; tips go in through the bus.
class TipPanelTest : public Testing::PanelFixture {
protected:
    // The base SetUp runs first because OpenPanel relies on the fixture. A failed ASSERT here
    // keeps the test body from running, so the tests can use panel without a null check.
    void SetUp() override
    {
        PanelFixture::SetUp();
        panel = OpenPanel<TipPanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->BindingSucceeded());
    }

    // The text of the tip line shown last, or "" before any.
    std::string CurrentText() const
    {
        // The pointer is null before the first tip and again once the last line has finished, so
        // both cases read as an empty text.
        const UI::TipUI* tip = panel->CurShowTipUI();
        return tip != nullptr && tip->TxtInfo() != nullptr ? tip->TxtInfo()->GetText() : std::string();
    }
    // Steps frame by frame until the tip line shown last has a new text; gives the frames stepped.
    int FramesUntilNextTip(int limit = 400)
    {
        // Change is detected by text alone. Two tips in a row with the same text are not told
        // apart, and a last line that vanishes counts as a change to "".
        const std::string before = CurrentText();
        for (int frames = 1; frames <= limit; ++frames) {
            Step();
            if (CurrentText() != before) return frames;
        }
        // No change within the limit gives -1, which fails a comparison with an expected frame
        // count instead of looping forever.
        return -1;
    }
    // Collects the active direct children of the panel whose name starts with the given text.
    // "Tip" therefore does not pick up "GetAttrTip", and inactive objects are left out.
    std::vector<Engine::GameObject*> Clones(const std::string& name) const
    {
        std::vector<Engine::GameObject*> out;
        for (Engine::GameObject* child : panel->SceneObject()->Children()) {
            if (child->ActiveSelf() && child->Name().rfind(name, 0) == 0) out.push_back(child);
        }
        return out;
    }

    TipPanel* panel = nullptr;
};

constexpr int kFramesPerTip = 78;      // 1.3 s at 60 frames per second
constexpr int kFramesPerAchieve = 162; // 2.7 s

} // namespace

TEST_F(TipPanelTest, TenTipsSentInOneFrameAreShownOneByOneAtTheirSpacing)
{
    // The first tip goes on screen during its own send, so nine of the ten are left waiting.
    for (int i = 0; i < 10; ++i) UI().SendUIMessage("TipPanelShowTip", std::string("获得了灵石") + std::to_string(i));
    EXPECT_EQ(CurrentText(), "获得了灵石0");
    int total = 0;
    for (int i = 1; i < 10; ++i) {
        const int frames = FramesUntilNextTip();
        // One frame of tolerance absorbs rounding when frame times are summed. Nine gaps of 78
        // frames give the 702 checked below.
        EXPECT_NEAR(frames, kFramesPerTip, 1) << i;
        EXPECT_EQ(CurrentText(), "获得了灵石" + std::to_string(i));
        total += frames;
    }
    EXPECT_NEAR(total, 702, 2); // the tenth 11.7 s after the first
    // A line lives 2.4 s, so two lines can be on screen together.
    EXPECT_EQ(Clones("Tip").size(), 2u);
    // Three seconds outlast both the 2.4 s life of the newest line and the 1.3 s wait after it, so
    // the lines are gone and the drain has stopped.
    StepSeconds(3.f);
    EXPECT_TRUE(Clones("Tip").empty());
    EXPECT_FALSE(panel->IsShowAni());
}

TEST_F(TipPanelTest, OnlyTheTipTakenOutLastCountsAsADuplicate)
{
    // This one is shown at once and becomes the last tip taken out, which is what the next send is
    // compared with.
    UI().SendUIMessage("TipPanelShowTip", std::string("精魄不足"));
    UI().SendUIMessage("TipPanelShowTip", std::string("精魄不足"));
    EXPECT_TRUE(panel->Infos().empty()); // dropped: it is the tip on screen
    // A parameter bag and a plain string are both accepted, and "{0}" stays in the text as it is.
    UI().SendUIMessage("TipPanelShowTip", UI::BaseTipPara().SetInfo("获得了{0}"));
    UI().SendUIMessage("TipPanelShowTip", std::string("获得了{0}"));
    EXPECT_EQ(panel->Infos().size(), 2u); // both queued: the last taken out is still "精魄不足"
    Step(kFramesPerTip);
    EXPECT_EQ(CurrentText(), "获得了{0}");
    EXPECT_EQ(panel->Infos().size(), 1u);
    // The second copy is shown although it equals the tip before it: duplicates are judged when a
    // tip is sent, not when it leaves the queue.
    Step(kFramesPerTip);
    EXPECT_TRUE(panel->Infos().empty());
    const auto lines = Clones("Tip");
    ASSERT_EQ(lines.size(), 2u); // "精魄不足" has gone; both copies are up
    for (Engine::GameObject* line : lines) EXPECT_EQ(line->GetComponent<UI::TipUI>()->TxtInfo()->GetText(), "获得了{0}");

    // Not a string nor a bag: nothing happens.
    UI().SendUIMessage("TipPanelShowTip", 5);
    UI().SendUIMessage("TipPanelShowTip");
    EXPECT_TRUE(panel->Infos().empty());

    // With no drain running a tip is always taken, even the one shown last.
    StepSeconds(3.f);
    // The precondition for the last check: the duplicate rule applies while the drain runs, so the
    // test must first be sure it has stopped.
    ASSERT_FALSE(panel->IsShowAni());
    const std::size_t before = Clones("Tip").size();
    UI().SendUIMessage("TipPanelShowTip", std::string("获得了{0}"));
    EXPECT_EQ(Clones("Tip").size(), before + 1);
}

TEST_F(TipPanelTest, AchievementTipsSpaceBothQueuesTwoPointSevenSeconds)
{
    // "一" is shown at once; "二" and "三" wait in the normal queue.
    for (const char* text : {"一", "二", "三"}) UI().SendUIMessage("TipPanelShowTip", std::string(text));
    UI().SendUIMessage("TipPanelShowAchieveTip", std::string("\"初入江湖\"\n成就已达成！"));
    UI().SendUIMessage("TipPanelShowAchieveTip", std::string("\"再入江湖\"\n成就已达成！"));
    EXPECT_TRUE(panel->IsShowAchieveAni());
    // "一" started its wait before the achievement drain: 1.3 s. "二" waits while it drains: 2.7 s.
    EXPECT_EQ(FramesUntilNextTip(), kFramesPerTip);
    EXPECT_EQ(CurrentText(), "二");
    // Both drains started at frame 0. "二" came at frame 78 and the second achievement is due at
    // 162, which leaves 84 frames.
    const int untilAchieve = FramesUntilNextTip();
    EXPECT_EQ(untilAchieve, kFramesPerAchieve - kFramesPerTip);
    EXPECT_EQ(CurrentText(), "\"再入江湖\"\n成就已达成！");
    // "二" appeared at frame 78 and waits 162 frames, so "三" is due at frame 240. That is 84 frames
    // to the achievement plus 78 more.
    EXPECT_EQ(untilAchieve + FramesUntilNextTip(), kFramesPerAchieve);
    EXPECT_EQ(CurrentText(), "三");
}

TEST_F(TipPanelTest, AnotherPanelOpeningDropsOnlyThePendingNormalTips)
{
    // Of each kind the first tip is shown during its send. That leaves five normal tips, one
    // achievement and one attribute tip pending when the cover opens.
    for (int i = 0; i < 6; ++i) UI().SendUIMessage("TipPanelShowTip", "提示" + std::to_string(i));
    UI().SendUIMessage("TipPanelShowAchieveTip", std::string("成就一"));
    UI().SendUIMessage("TipPanelShowAchieveTip", std::string("成就二"));
    UI().SendUIMessage("TipPanelShowGetAttrTip", UI::GetAttrPara().SetInfo("获得1点运").SetAttrType(Logic::AttrType::Luck));
    UI().SendUIMessage("TipPanelShowGetAttrTip", UI::GetAttrPara().SetInfo("获得2点运").SetAttrType(Logic::AttrType::Luck));
    ASSERT_EQ(panel->Infos().size(), 5u);

    UI().Open<TransitionPanel>(Testing::OpenMode::Cover, UI::TransPara().SetDuration(0.1f));
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<TransitionPanel>() != nullptr; }, 30, "the cover"));
    EXPECT_TRUE(panel->Infos().empty());
    EXPECT_EQ(panel->AchieveInfos().size(), 1u);
    EXPECT_EQ(panel->GetAttrParas().size(), 1u);
    EXPECT_EQ(Clones("Tip").size(), 2u); // the lines on screen finish
    // The normal drain finds its queue empty after its wait; the achievement drain goes on.
    Step(kFramesPerTip);
    EXPECT_FALSE(panel->IsShowAni());
    EXPECT_EQ(CurrentText(), "成就一");
    // Together with the 78 frames above this makes 162 since the cover arrived, so a full
    // achievement spacing has passed since "成就一".
    Step(kFramesPerAchieve - kFramesPerTip);
    EXPECT_EQ(CurrentText(), "成就二");
}

TEST_F(TipPanelTest, TipLinesStartAtTheirOffsetRiseAndRunTheirFinishActionOnce)
{
    // The template's position is the base that the offset is added to.
    const Engine::Vector2 place = panel->m_TipTipUI->Transform()->AnchoredPosition();
    int finished = 0;
    UI().SendUIMessage("TipPanelShowTip",
                       UI::BaseTipPara().SetInfo("获得了{0}").SetOffsetY(100.f).SetAction([&] { ++finished; }));
    // No drain is running yet, so the line already exists when the send returns and its start
    // position can be read before any frame.
    Engine::RectTransform* line = panel->CurShowTipUI()->Transform();
    EXPECT_FLOAT_EQ(line->AnchoredPosition().y, place.y + 100.f);
    // The rise takes at most 0.25 s and covers 200 units: from 100 above the template's place to
    // 300 above it.
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(line->AnchoredPosition().y, place.y + 300.f);
    EXPECT_FLOAT_EQ(line->GetGameObject()->GetComponent<Engine::CanvasGroup>()->Alpha(), 1.f);
    // The line is now 2.25 s old and still inside its 2.4 s life. The next 0.2 s bring it to 2.45
    // s, when the action must have run.
    StepSeconds(2.f);
    EXPECT_EQ(finished, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(finished, 1);
    StepSeconds(1.f);
    EXPECT_EQ(finished, 1);

    // The archive flag selects another motion for a tip sent through the same message: the line
    // slides in sideways from x 450 to 225.
    UI().SendUIMessage("TipPanelShowTip", UI::BaseTipPara().SetInfo("成就").SetOffsetY(100.f).SetIsArchiveTip(true));
    Engine::RectTransform* achieve = panel->CurShowTipUI()->Transform();
    EXPECT_FLOAT_EQ(achieve->AnchoredPosition().x, 450.f);
    EXPECT_FLOAT_EQ(achieve->AnchoredPosition().y, 600.f);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(achieve->AnchoredPosition().x, 225.f);
    // At 2.3 s the line is on its way out but not yet finished, so its position is only checked
    // against bounds. At 2.5 s it is gone and the pointer is null again.
    StepSeconds(2.05f);
    EXPECT_GT(achieve->AnchoredPosition().x, 225.f); // sliding out to the right
    EXPECT_LT(achieve->AnchoredPosition().x, 1000.f);
    StepSeconds(0.2f);
    EXPECT_EQ(panel->CurShowTipUI(), nullptr);
}

TEST_F(TipPanelTest, ATipLineIsAsHighAsItsTextNeedsButAtLeast198)
{
    UI().SendUIMessage("TipPanelShowTip", std::string("获得了灵石"));
    EXPECT_FLOAT_EQ(panel->CurShowTipUI()->Transform()->SizeDelta().y, 198.f);

    std::string longText;
    for (int i = 0; i < 6; ++i) longText += "行路至此，忽见一座破庙，庙中有人低声诵经。";
    UI().SendUIMessage("TipPanelShowTip", longText);
    ASSERT_EQ(panel->Infos().size(), 1u);
    FramesUntilNextTip();
    UI::TipUI* tall = panel->CurShowTipUI();
    // The line's height is the text's height at a width of 700 plus 98, with 198 as the minimum.
    // Text up to 100 high therefore gets 198, and the check for more than 100 makes sure the
    // minimum is not what is measured.
    const float h = tall->TxtInfo()->PreferredHeightForWidth(700.f);
    EXPECT_GT(h, 100.f);
    EXPECT_FLOAT_EQ(tall->Transform()->SizeDelta().y, h + 98.f);
    EXPECT_FLOAT_EQ(tall->Transform()->SizeDelta().x, panel->m_TipTipUI->Transform()->SizeDelta().x);
}

TEST_F(TipPanelTest, ATipLineRisesAboveTheTitlesOfTheCards)
{
    // Builds a rectangle from two opposite corners, 0 and 2, so lines and titles can be compared
    // in world space whatever their parents are.
    const auto worldRect = [](const Engine::RectTransform* t) {
        Engine::Vector2 corners[4];
        t->GetWorldCorners(corners);
        return Engine::Rect{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    };
    UI().SendUIMessage("TipPanelShowTip", std::string("获得了九转还魂丹"));
    const Engine::Rect start = worldRect(panel->CurShowTipUI()->Transform());
    StepSeconds(0.25f);
    const Engine::Rect risen = worldRect(panel->CurShowTipUI()->Transform());
    // The path below runs from the bottom of the start to the top of the risen line, so it covers
    // the movement only if the line really went up.
    ASSERT_GT(risen.y, start.y);
    // Everything the line passes over on its way up.
    const Engine::Rect path{start.x, start.y, start.width, risen.YMax() - start.y};
    for (const char* title :
         {"RewardTip/Rim/Title", "MendicityTip/Rim/Title", "MissionTip/Rim/Title", "RefineOverTip/Rim/TitleBkg/Name"}) {
        Engine::GameObject* object = panel->SceneObject()->Find(title);
        ASSERT_NE(object, nullptr) << title;
        const Engine::Rect card = worldRect(object->Transform());
        // Two rectangles are apart when one ends before the other begins on either axis. Edges
        // that just touch count as apart.
        const bool apart = card.YMax() <= path.y || card.y >= path.YMax() || card.XMax() <= path.x || card.x >= path.XMax();
        EXPECT_TRUE(apart) << title << " spans y " << card.y << ".." << card.YMax() << ", the line " << path.y << ".."
                           << path.YMax();
    }
}

TEST_F(TipPanelTest, TheAreaTipHidesOnlyOnATapAfterItIsShownAndFinishesOnce)
{
    int finished = 0;
    UI().SendUIMessage("TipPanelShowAreaTip", UI::BaseTipPara().SetInfo("黑风山").SetAction([&] { ++finished; }));
    UI::AreaTip* area = panel->m_AreaTipAreaTip;
    ASSERT_TRUE(area->GetGameObject()->ActiveSelf());
    EXPECT_EQ(area->TxtInfo()->GetText(), "黑风山");
    // Ten frames are about 0.17 s, which is still inside the show animation. The tap lands on the
    // object but must not start hiding.
    Step(10);
    EXPECT_TRUE(Tap("TipPanel/AreaTip"));
    EXPECT_FALSE(area->IsShow());
    EXPECT_EQ(area->TipAnimator()->CurrentState(), "ShowAreaTip");

    StepSeconds(0.5f);
    EXPECT_TRUE(area->IsShow());
    EXPECT_TRUE(Tap("TipPanel/AreaTip"));
    EXPECT_EQ(area->TipAnimator()->CurrentState(), "HideAni");
    EXPECT_TRUE(Tap("TipPanel/AreaTip")); // hiding already: nothing more
    // The action waits for the hide animation: it has not run 0.3 s after the tap, but it has at
    // 0.5 s, when the object is inactive too.
    StepSeconds(0.3f);
    EXPECT_EQ(finished, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(area->GetGameObject()->ActiveSelf());
    StepSeconds(1.f);
    EXPECT_EQ(finished, 1);
}

TEST_F(TipPanelTest, AttributeTipsShowTheirIconAndAGainOrLossColour)
{
    struct Case {
        Logic::AttrType type;
        bool isAdd;
        const char* icon;
        const char* colour;
    };
    // Both cases send the same loss text, so the colour can only follow the isAdd flag and not the
    // wording.
    const Case cases[] = {
        {Logic::AttrType::Luck, false, "icon_Luck", "#ff834a"},
        {Logic::AttrType::Willpower, true, "icon_Willpower", "#ffeecb"},
    };
    for (const Case& c : cases) {
        // Waiting longer than the 1.3 s spacing lets the previous tip's drain end. The new tip is
        // then shown during its send instead of being queued.
        StepSeconds(1.5f);
        const std::size_t before = Clones("GetAttrTip").size();
        UI().SendUIMessage("TipPanelShowGetAttrTip",
                           UI::GetAttrPara().SetInfo("失去3点运").SetAttrType(c.type).SetIsAdd(c.isAdd));
        const auto clones = Clones("GetAttrTip");
        ASSERT_EQ(clones.size(), before + 1) << c.icon;
        // The newest clone is taken to be the last child, after any older tip that is still
        // fading.
        Engine::GameObject* tip = clones.back();
        EXPECT_EQ(tip->Find("AttrIcon")->GetComponent<Engine::Image>()->SpriteName(), c.icon);
        const Engine::Color expected = *Engine::ParseHtmlColor(c.colour);
        const Engine::Color shown = tip->Find("Info")->GetComponent<Engine::TextGraphic>()->GetColor();
        EXPECT_NEAR(shown.r, expected.r, 1e-3) << c.icon;
        EXPECT_NEAR(shown.g, expected.g, 1e-3) << c.icon;
        EXPECT_NEAR(shown.b, expected.b, 1e-3) << c.icon;
    }
    // Attribute tips are spaced 1.3 s apart and never dropped as duplicates.
    // The second case's tip is still waiting out its 1.3 s.
    for (int i = 0; i < 2; ++i) UI().SendUIMessage("TipPanelShowGetAttrTip", UI::GetAttrPara().SetInfo("获得1点运"));
    EXPECT_EQ(panel->GetAttrParas().size(), 2u);
    Step(kFramesPerTip);
    EXPECT_EQ(panel->GetAttrParas().size(), 1u);
    Step(kFramesPerTip);
    EXPECT_TRUE(panel->GetAttrParas().empty());
}

TEST_F(TipPanelTest, LooksLikeTheReference)
{
    if (!HasFont()) GTEST_SKIP() << "no CJK font";
    auto item = std::make_shared<Logic::ItemLogic>();
    item->name = "九转还魂丹";
    item->description = "以九种灵草炼成，服之可回复大量体力。";
    item->icon = "TipItemIcon";
    UI().SendUIMessage("RewardTipShow", std::shared_ptr<Logic::BaseItemLogic>(item));
    UI().SendUIMessage("TipPanelShowAreaTip", UI::BaseTipPara().SetInfo("黑风山"));
    UI().SendUIMessage("TipPanelShowTip", std::string("获得了九转还魂丹"));
    // At 0.6 s the tip line has finished its 0.25 s rise and is far from the end of its 2.4 s
    // life, so it stands still in the picture.
    StepSeconds(0.6f);
    ExpectMatchesReference("TipPanel");
}
