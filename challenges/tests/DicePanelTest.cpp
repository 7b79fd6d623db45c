/*
 * Tests the dice check panel from opening to answer, with scripted random numbers deciding each
 * die, pity draw and hard draw. A test opens the panel with a DicePara bag, steps the clock until
 * the roll has landed, then reads labels, taps Confirm or ReRoll and checks what the opener's
 * callbacks heard. Re-rolls are paid in Wish, and when that runs short a confirm dialog offers an
 * ad. Scripted numbers must be set before the opening or the tap that starts a roll, since the
 * draws are made at that moment.
 */
#include "hub/tests/AdRig.h"
#include "hub/tests/HubFixture.h"

#include "challenges/DicePanel.h"
#include "data/config/MetaRecords.h"
#include "data/logic/LogicFormat.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/tests/TestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/AdSimulator.h"
#include "engine/thread/WorkerPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "events/nodes/NodeParas.h"
#include "framework/audio/AudioComponent.h"
#include "services/ADMgr.h"
#include "services/AdPlatforms.h"
#include "services/CorvaleMultiAdRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Config::AchieveActionType;
using Logic::AttrType;

const std::string kDie = "DicePanel/Dice/Info";
const std::string kVerdict = "DicePanel/ResultInfo";
const std::string kConfirmBtn = "DicePanel/Confirm";
const std::string kReRollBtn = "DicePanel/ReRoll";
// The closing 0.1 is slack, so that checks run after the fade has ended and not on its last frame.
constexpr float kLand = 1.3f + DicePanel::kVerdictDura + 0.1f; // the "Roll" clip, then the verdict's fade

class DicePanelTest : public HubFixture {
protected:
    // Opens a check and lets its first roll land and its verdict show.
    DicePanel* OpenAndLand(const Event::DicePara& para)
    {
        DicePanel* panel = OpenPanel<DicePanel>(para);
        StepSeconds(kLand);
        return panel;
    }
    // Null once the panel has closed, which the tests use to check for closing.
    DicePanel* Panel() { return UI().Get<DicePanel>(); }
    // An element counts as shown when the driver can find a centre for it on screen.
    bool Shown(const std::string& path) { return driver->CenterOf("/UIRoot/Root/" + path).has_value(); }
    // A tap on ReRoll, then the new roll lands.
    bool ReRollAndLand()
    {
        // True means only that the tap went through. With too little Wish the tap succeeds as
        // well, but brings up the ad question or a tip and no roll.
        if (!Tap(kReRollBtn)) return false;
        StepSeconds(kLand);
        return true;
    }
    int Wish() { return Player().GetAttr(AttrType::Wish); }
    int Achieve(AchieveActionType type) { return Logic::GeneralInfo::Instance().AchieveProcess(type); }
    std::string TipText() { return Text(kTip); }
    // Whether the sound is playing now.
    bool Playing(int soundId)
    {
        auto* audio = Corvale::Framework::Runtime::AudioComponent::Find();
        if (!audio) return false;
        for (auto* helper : audio->SoundHelpers()) {
            // A helper may hold no clip, so the clip is checked before its id is read.
            if (helper->IsPlaying() && helper->AudioClipObject() && helper->AudioClipObject()->m_Id == soundId) return true;
        }
        return false;
    }
    // Needs an open panel, as nothing on the way to the text is checked for null.
    Engine::Color VerdictColour() { return Panel()->SceneObject()->Find("ResultInfo")->GetComponent<Engine::Text>()->GetColor(); }

    ScopedRandom random; // the die and the draws before it come from the engine's scripted source
};

TEST_F(DicePanelTest, TheVerdictIsJudgedAgainstTheOpenersAimWhileTheBarShowsItClamped)
{
    struct Case {
        int need, die, willpower;
        const char* shownAim;
        const char* total;
        const char* verdict;
        const char* colour;
    };
    // The total is the die plus the Willpower bonus, which counts in full with no finished event:
    // 50 + 8 = 58 reaches 57, while 48 + 8 = 56 does not. An aim of 0 is shown as 1, the lowest
    // face.
    const Case cases[] = {
        {0, 1, 0, "1", "1", "成功", DicePanel::kSuccessColor},
        {57, 50, 8, "57", "58", "成功", DicePanel::kSuccessColor},
        {57, 48, 8, "57", "56", "失败", DicePanel::kFailureColor},
        // The bar cannot show more than 100; the opener asks for 150, and 108 does not reach it.
        {150, 100, 8, "100", "108", "失败", DicePanel::kFailureColor},
    };
    for (const Case& c : cases) {
        Player().SetAttr(AttrType::Willpower, c.willpower, false);
        random.engine.ints = {c.die};
        std::vector<std::string> heard;
        Event::DicePara para;
        // Both callbacks write to one list, so their order can be checked along with their values.
        para.SetNeed(c.need)
            .SetAttrType(AttrType::Willpower)
            .SetFinishAc([&](bool passed) { heard.push_back(passed ? "passed" : "failed"); })
            .SetFinishValueAc([&](int total) { heard.push_back(std::to_string(total)); });
        DicePanel* panel = OpenAndLand(para);
        ASSERT_NE(panel, nullptr);
        const bool passed = std::string(c.verdict) == "成功";
        EXPECT_EQ(Text("DicePanel/WheelUp/InfoRim/NeedValue"), c.shownAim) << c.need;
        EXPECT_EQ(Text("DicePanel/ProcessBkg/Process/Max"), "101");
        // The bar is 600 wide with its origin in the middle and runs to 101, not 100. Aim 57
        // therefore sits at 57 / 101 * 600 - 300, about 38.6.
        const float markerX = std::stof(c.shownAim) / 101.f * 600.f - 300.f;
        EXPECT_FLOAT_EQ(
            panel->SceneObject()->Find("ProcessBkg/NeedArrow")->GetComponent<Engine::RectTransform>()->AnchoredPosition().x,
            markerX);
        EXPECT_EQ(Text(kDie), c.total) << c.need;
        EXPECT_EQ(Text(kVerdict), c.verdict) << c.need;
        const Engine::Color colour = VerdictColour();
        const Engine::Color expected = Varnholt::UIFormRoot::GetColorByHtmlStr(c.colour);
        EXPECT_NEAR(colour.r, expected.r, 1e-3) << c.need;
        EXPECT_NEAR(colour.a, 1.f, 1e-3) << "faded in";
        EXPECT_TRUE(Shown(kConfirmBtn));
        EXPECT_TRUE(Shown(kReRollBtn));

        ASSERT_TRUE(Tap(kConfirmBtn)) << driver->LastFailure();
        EXPECT_EQ(heard, (std::vector<std::string>{passed ? "passed" : "failed", c.total})) << "the verdict, then the total";
        EXPECT_EQ(Panel(), nullptr) << "closed by Confirm";
    }
}

TEST_F(DicePanelTest, TheDieLandsFirstThenTheBonusCountsUpAndOnlyThenComeTheVerdictAndTheButtons)
{
    Player().SetAttr(AttrType::Willpower, 8, false);
    random.engine.ints = {50};
    DicePanel* panel = OpenPanel<DicePanel>(Event::DicePara().SetNeed(57).SetAttrType(AttrType::Willpower));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsRollAni());
    EXPECT_TRUE(Playing(DicePanel::kRollSound));
    EXPECT_EQ(panel->ExtraWinRate(), 0.f) << "the first roll has no pity";
    EXPECT_EQ(Text("DicePanel/ExtraAttrRim/AttrInfo"), "+8");
    EXPECT_EQ(Text("DicePanel/ProcessBkg/CurArrow/CurValue"), "0");
    StepSeconds(0.5f);
    EXPECT_EQ(Text(kDie), "50");
    EXPECT_FALSE(Shown(kConfirmBtn));
    EXPECT_FALSE(Shown(kReRollBtn));
    StepSeconds(0.4f); // the count-up is under way
    const int midway = std::stoi(Text(kDie));
    EXPECT_GT(midway, 50);
    EXPECT_LT(midway, 58);
    // 0.9 s have already been stepped, so this brings the clock to kLand in total.
    StepSeconds(kLand - 0.9f);
    EXPECT_EQ(Text(kDie), "58");
    EXPECT_EQ(Text("DicePanel/ProcessBkg/CurArrow/CurValue"), "58") << "the marker follows the count";
    EXPECT_FALSE(panel->IsRollAni());
    EXPECT_TRUE(Shown(kConfirmBtn));
    EXPECT_EQ(Text(kVerdict), "成功");
    ExpectMatchesReference("DicePanel");
}

TEST_F(DicePanelTest, HardRollsNeedFourFinishedEventsAndFromThirtyEveryPlainRollMissesTheAim)
{
    struct Case {
        int events;
        float hardDraw;
        std::pair<int, int> dieRange;
    };
    // The upper end of a range is exclusive: {1, 101} gives 1 to 100, and {1, 60} gives 1 to 59,
    // all below the aim of 60. The draw of 0 would make a roll hard at four events but has no
    // effect at three.
    const Case cases[] = {{3, 0.f, {1, 101}}, {4, 0.5f, {1, 101}}, {4, 0.2f, {1, 60}}, {30, 1.f, {1, 60}}};
    for (const Case& c : cases) {
        // The event's name plays no part here; the length of the list sets the number of finished
        // events.
        Player().OverMainEves.assign(static_cast<std::size_t>(c.events), "evt");
        // Emptied for each case, so that the last call read below belongs to this opening.
        random.engine.intCalls.clear();
        random.engine.floats = {c.hardDraw};
        ASSERT_NE(OpenPanel<DicePanel>(Event::DicePara().SetNeed(60)), nullptr);
        ASSERT_FALSE(random.engine.intCalls.empty());
        EXPECT_EQ(random.engine.intCalls.back(), c.dieRange) << c.events << " events, draw " << c.hardDraw;
        // Closed without Confirm, so that the next case starts with a new check and a first roll.
        UI().Close<DicePanel>();
    }
}

TEST_F(DicePanelTest, AReRollCostsThreeWishAndAWishCheckTakesItsBonusBeforePaying)
{
    struct Case {
        int wish;
        bool rolled;
        int wishAfter;
        const char* bonus;
    };
    // With no finished event every point of Wish counts in full.
    const Case cases[] = {{3, true, 0, "+3"}, {2, false, 2, "+2"}, {10, true, 7, "+10"}};
    // Exactly 3 Wish is enough and leaves 0; with 2 nothing is paid. The bonus stays at the Wish
    // held before paying: +10 remains although only 7 are left.
    for (const Case& c : cases) {
        Player().SetAttr(AttrType::Wish, c.wish, false);
        ASSERT_NE(OpenAndLand(Event::DicePara().SetNeed(50).SetAttrType(AttrType::Wish)), nullptr);
        ASSERT_TRUE(Tap(kReRollBtn));
        EXPECT_EQ(Panel()->CurRollCount(), c.rolled ? 2 : 1) << c.wish;
        EXPECT_EQ(Wish(), c.wishAfter) << c.wish;
        EXPECT_EQ(Text("DicePanel/ExtraAttrRim/AttrInfo"), c.bonus) << c.wish;
        if (c.rolled) {
            // The offer is still open, so the second roll has a pity of 15, and the first had
            // none.
            EXPECT_EQ(Panel()->ExtraWinRate(), 15.f) << "the second roll's pity";
            EXPECT_FALSE(Shown(kConfirmBtn)) << "hidden while the die rolls";
            // The tap's own result is ignored, because the count alone tells whether a second roll
            // was started.
            Tap(kReRollBtn);
            EXPECT_EQ(Panel()->CurRollCount(), 2) << "no re-roll while rolling";
        } else {
            EXPECT_EQ(DialogText(), Logic::FormatText(DicePanel::kAdAsk, {1}));
            // The question is dismissed, so that it does not stand in the way of the next case.
            ASSERT_TRUE(Answer(kCancel));
        }
        UI().Close<DicePanel>();
    }
}

TEST_F(DicePanelTest, ALuckyReRollAtAimHundredGivesAHundred)
{
    // Just enough for one re-roll. The first die of 20 misses the aim of 100.
    Player().SetAttr(AttrType::Wish, 3, false);
    random.engine.ints = {20};
    ASSERT_NE(OpenAndLand(Event::DicePara().SetNeed(100)), nullptr);
    // Set only now, after the first roll. A draw equal to the pity still hits, so 15 succeeds
    // against 15.
    random.engine.floats = {15.f}; // the pity draw hits its 15 %
    random.engine.ints = {};       // the die answers the least it may: the aim
    ASSERT_TRUE(ReRollAndLand());
    EXPECT_EQ(Panel()->DiceValue(), 100);
    // A lucky roll draws from the aim up to 101 exclusive, and with aim 100 that leaves a single
    // face.
    EXPECT_EQ(random.engine.intCalls.back(), (std::pair<int, int>{100, 101}));
    EXPECT_EQ(Text(kVerdict), "成功");
}

// Wish goes from 2 to 10 through the grant and then to 7 through the paid re-roll. After that 2
// Wish bring up only a tip, because the one offer is used up.
TEST_F(DicePanelTest, AWatchedAdGrantsEightWishOnceAndThenTheOfferIsGone)
{
    AdRig ads(*harness);
    Player().SetAttr(AttrType::Wish, 2, false);
    ASSERT_NE(OpenAndLand(Event::DicePara().SetNeed(50)), nullptr);
    ASSERT_TRUE(Tap(kReRollBtn));
    ASSERT_EQ(DialogText(), Logic::FormatText(DicePanel::kAdAsk, {1}));
    ASSERT_TRUE(Answer(kConfirm));
    ads.Settle(1.5f);
    // The 8 Wish are added to the 2 held, and nothing is paid until ReRoll is tapped again.
    EXPECT_EQ(Wish(), 10);
    EXPECT_EQ(Panel()->ReRollCount(), 0);
    EXPECT_EQ(Panel()->CurRollCount(), 1) << "the grant does not roll";
    EXPECT_TRUE(channel.Sent("TipPanelShowGetAttrTip"));
    const int* recorded = Logic::GeneralInfo::Instance().AdRecord.Find(Logic::AdType::Dice);
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(*recorded, 1);

    ASSERT_TRUE(ReRollAndLand());
    EXPECT_EQ(Wish(), 7);
    // Still the second roll, but with the offer taken its pity is 50 instead of 15.
    EXPECT_EQ(Panel()->ExtraWinRate(), 50.f) << "pity after the grant";
    // Puts Wish below the price of 3 again, to reach the path where no offer is left.
    Player().SetAttr(AttrType::Wish, 2, false);
    ASSERT_TRUE(Tap(kReRollBtn));
    EXPECT_EQ(TipText(), DicePanel::kNoWishTip);
    EXPECT_EQ(UI().Get<ConfirmPanel>(), nullptr) << "no second offer";
    EXPECT_EQ(Panel()->CurRollCount(), 2);
}

TEST_F(DicePanelTest, AFailedAdGrantsNothingAndTheOfferStands)
{
    // No ad network has started: no video can be had.
    Player().SetAttr(AttrType::Wish, 2, false);
    ASSERT_NE(OpenAndLand(Event::DicePara().SetNeed(50)), nullptr);
    ASSERT_TRUE(Tap(kReRollBtn));
    ASSERT_EQ(DialogText(), Logic::FormatText(DicePanel::kAdAsk, {1}));
    ASSERT_TRUE(Answer(kConfirm));
    // Gives the failed request time to put up its tip.
    Step(2);
    EXPECT_EQ(TipText(), Mgr::ADMgr::kFailTip);
    EXPECT_EQ(Wish(), 2);
    // A failed ad does not use up the offer, which is why the next tap asks again.
    EXPECT_EQ(Panel()->ReRollCount(), 1);
    ASSERT_TRUE(Tap(kReRollBtn));
    EXPECT_EQ(DialogText(), Logic::FormatText(DicePanel::kAdAsk, {1})) << "asked again";
}

TEST_F(DicePanelTest, TwoOffersTakenAtOnceGrantOnlyOnce)
{
    Engine::Build::ScopedDeveloper developer(true);
    Logic::GeneralInfo::Instance().HasFreeAd = true; // each offer is granted at once
    Player().SetAttr(AttrType::Wish, 2, false);
    ASSERT_NE(OpenAndLand(Event::DicePara().SetNeed(50)), nullptr);
    // Two presses before the question has shown: the second ask waits behind the first.
    Engine::Button* reRoll = Panel()->SceneObject()->Find("ReRoll")->GetComponent<Engine::Button>();
    // The click event is invoked directly, with no step between the two calls, so both presses
    // come before the first dialog can take the input.
    reRoll->OnClick().Invoke();
    reRoll->OnClick().Invoke();
    ASSERT_EQ(DialogText(), Logic::FormatText(DicePanel::kAdAsk, {1}));
    ASSERT_TRUE(Tap(kConfirm)); // the waiting question follows at once
    // Waits out the dialog's animation, so that the second question can be read and answered.
    StepSeconds(ConfirmPanel::kAniDura + 0.05f);
    EXPECT_EQ(Wish(), 10);
    ASSERT_EQ(DialogText(), Logic::FormatText(DicePanel::kAdAsk, {1}));
    ASSERT_TRUE(Answer(kConfirm));
    // A second grant would have made it 18. The offer was already taken by the first answer, so
    // the second adds nothing.
    EXPECT_EQ(Wish(), 10);
    EXPECT_EQ(Panel()->ReRollCount(), 0);
}

TEST_F(DicePanelTest, LosingFocusHandsTheCurrentTotalToTheOpenerUntilThePanelCloses)
{
    Player().SetAttr(AttrType::Willpower, 8, false);
    random.engine.ints = {40};
    std::vector<int> heard;
    Event::DicePara para;
    // The bag names no attribute, yet the total below is 40 + 8 = 48, so Willpower is the one
    // counted by default.
    para.SetNeed(30).SetBackGroundAc([&](int total) { heard.push_back(total); });
    ASSERT_NE(OpenPanel<DicePanel>(para), nullptr);
    // The total is fixed as soon as the roll starts, so the opener gets the final 48 even while
    // the label is still counting.
    DicePanel::RunBackgroundAction();
    EXPECT_EQ(heard, (std::vector<int>{48})) << "while the die still rolls";
    StepSeconds(kLand);
    ASSERT_TRUE(Tap(kConfirmBtn));
    // The list stays at one entry, since closing the panel ends the opener's claim to this call.
    DicePanel::RunBackgroundAction();
    EXPECT_EQ(heard, (std::vector<int>{48})) << "nothing once closed";
}

TEST_F(DicePanelTest, EveryVerdictShownCountsTowardTheAchievements)
{
    // Sets up a single achievement with a threshold of 60, so the expected counts do not depend on
    // the shipped config.
    ASSERT_TRUE(Mgr::ResMgr::Instance().ReplaceConfigAsset("AchieveConfig", R"({"$class": "AchieveConfig", "BaseItemList": [
        {"Id": 40, "Name": "一掷", "ConditionDesc": "掷出60点以上", "CurMainType": "CharacterAction",
         "ActionType": "CharacterType_DiceOutSuccess", "ActionCount": 60}]})"));
    // Both counters live in the shared GeneralInfo instance, so they start from 0 here and not
    // from what was there before.
    Logic::GeneralInfo::Instance().achieveProcessDic.Set(AchieveActionType::FinishEvent_Travel, 0);
    Logic::GeneralInfo::Instance().achieveProcessDic.Set(AchieveActionType::CharacterType_DiceOutSuccess, 0);
    // Pays for the two re-rolls at 3 each and leaves 3, so no ad question interrupts the loop.
    Player().SetAttr(AttrType::Wish, 9, false);
    // Travel counts the passed checks, best keeps the highest total, and diceOut counts the rolls
    // that reach the achievement's 60.
    struct Roll {
        int die;
        int travel, best, diceOut;
    };
    // Aim 50: 70 passes and beats 60; 55 passes; 20 fails and keeps the counts.
    const Roll rolls[] = {{70, 1, 70, 1}, {55, 2, 70, 1}, {20, 2, 70, 1}};
    random.engine.ints = {rolls[0].die};
    ASSERT_NE(OpenAndLand(Event::DicePara().SetNeed(50)), nullptr);
    for (std::size_t i = 0; i < std::size(rolls); ++i) {
        if (i > 0) {
            // 100 lies above the pity of 15 at the second roll and 30 at the third, so the
            // scripted die is used as it stands.
            random.engine.floats = {100.f}; // the pity draw misses
            random.engine.ints = {rolls[i].die};
            ASSERT_TRUE(ReRollAndLand());
        }
        EXPECT_EQ(Achieve(AchieveActionType::FinishEvent_Travel), rolls[i].travel) << "roll " << i;
        EXPECT_EQ(Achieve(AchieveActionType::CharacterType_DiceOutGreater), rolls[i].best) << "roll " << i;
        EXPECT_EQ(Achieve(AchieveActionType::CharacterType_DiceOutSuccess), rolls[i].diceOut) << "roll " << i;
    }
}

TEST_F(DicePanelTest, TheOpenerMayStartTheNextCheckFromItsAnswer)
{
    // One die for each check: 80 passes the first, 30 fails the second.
    random.engine.ints = {80, 30};
    int second = -1;
    Event::DicePara next;
    next.SetNeed(50).SetFinishValueAc([&](int total) { second = total; });
    Event::DicePara first;
    // Opens the next check from inside the first one's answer. Closing the first must therefore
    // not take down or reset the panel that was just opened. The lambda refers to next, which has
    // to outlive the tap.
    first.SetNeed(50).SetFinishValueAc([&](int) { UI().Open<DicePanel>(OpenMode::Cover, next); });
    ASSERT_NE(OpenAndLand(first), nullptr);
    ASSERT_TRUE(Tap(kConfirmBtn));
    ASSERT_NE(Panel(), nullptr) << "the next check is open";
    EXPECT_TRUE(Panel()->IsRollAni());
    EXPECT_EQ(Panel()->CurRollCount(), 1);
    StepSeconds(kLand);
    EXPECT_EQ(Text(kVerdict), "失败");
    ASSERT_TRUE(Tap(kConfirmBtn));
    EXPECT_EQ(second, 30);

    // The bus key reports too, once.
    int reports = 0;
    ASSERT_NE(OpenAndLand(Event::DicePara().SetNeed(1).SetFinishValueAc([&](int) { ++reports; })), nullptr);
    // The message ends the check just as Confirm does. The second one finds nothing left to
    // report, so the opener hears a single answer.
    UI().SendUIMessage("DicePanelRollOver");
    UI().SendUIMessage("DicePanelRollOver");
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(DicePanelTest, AnOpeningWithoutABagNeitherRollsNorResets)
{
    // The payload is a string and not a DicePara. The panel opens, but no die is drawn and the
    // roll count stays 0.
    DicePanel* panel = OpenPanel<DicePanel>(std::string("no bag"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsRollAni());
    EXPECT_EQ(panel->CurRollCount(), 0);
    EXPECT_TRUE(random.engine.intCalls.empty());
}

TEST_F(DicePanelTest, WithoutItsRollAnimationTheCheckStillReachesItsVerdict)
{
    Player().SetAttr(AttrType::Wish, 3, false);
    random.engine.ints = {40};
    DicePanel* panel = OpenAndLand(Event::DicePara().SetNeed(30).SetAttrType(AttrType::Wish));
    ASSERT_NE(panel, nullptr);
    // Removed only after the first roll has landed normally, so just the re-roll has to do without
    // its clip.
    panel->SceneObject()->GetComponent<Engine::Animator>()->SetController(nullptr);
    Engine::LogCapture log;
    random.engine.floats = {100.f};
    random.engine.ints = {10};
    ASSERT_TRUE(ReRollAndLand());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no \"Roll\" state"));
    // The re-roll has spent all 3 Wish, but the bonus was taken beforehand, so the total is 10 + 3
    // = 13, short of the aim of 30.
    EXPECT_EQ(Text(kDie), "13") << "10 and the bonus of the 3 Wish held";
    EXPECT_EQ(Text(kVerdict), "失败");
    EXPECT_TRUE(Shown(kConfirmBtn));
}

TEST_F(DicePanelTest, ThePKeyCountsAMillionRollsSilentlyOnItsOwnSourceAndOnlyInADeveloperBuild)
{
    random.engine.ints = {42};
    DicePanel* panel = OpenAndLand(Event::DicePara().SetNeed(50));
    ASSERT_NE(panel, nullptr);
    // The plain build comes first and must ignore the key; the developer build then prints its
    // table.
    for (const bool developer : {false, true}) {
        Engine::Build::ScopedDeveloper flavour(developer);
        Engine::LogCapture log;
        // Counts the draws before the key press, to show afterwards that the test rolls took none
        // from the game's source.
        const std::size_t draws = random.engine.intCalls.size() + random.engine.floatCalls.size();
        driver->Press(Engine::KeyCode::P);
        long long total = 0;
        int lines = 0;
        for (const Engine::LogLine& line : log.Lines()) {
            // The head holds the next face expected, so a line counts only in its turn. Faces run
            // from 0 to 100, which makes 101 lines.
            const std::string head = "数值：" + std::to_string(lines) + "的占比：";
            if (line.text.rfind(head, 0) != 0) continue;
            // The rest of the line is that face's count, and all counts together must give the
            // number of test rolls.
            total += std::stoll(line.text.substr(head.size()));
            ++lines;
        }
        EXPECT_EQ(lines, developer ? 101 : 0) << "one line per face, in order";
        EXPECT_EQ(total, developer ? DicePanel::kTestRollCount : 0);
        EXPECT_EQ(random.engine.intCalls.size() + random.engine.floatCalls.size(), draws) << "the game's source is untouched";
        EXPECT_EQ(panel->DiceValue(), 42);
        EXPECT_EQ(panel->CurRollCount(), 1);
        EXPECT_FALSE(panel->IsRollAni());
        EXPECT_EQ(Text(kDie), "42");
        EXPECT_TRUE(Shown(kConfirmBtn));
        EXPECT_FALSE(Playing(DicePanel::kRollSound));
    }
}

} // namespace
} // namespace Halvek::Testing
