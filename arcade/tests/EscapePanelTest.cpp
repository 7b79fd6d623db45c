/*
 * Plays the escape form inside the hub, through taps and messages, and checks what it hands to the
 * journey screen. Opened with an action, the form shows the cave and a choice between flight and
 * help. Opened without one, it drops the pilgrim into the pot, where presses on the struggle
 * button race against the heating water. The fixture records the journey messages in sent, and
 * most checks are about the moment a message goes out and that it goes out once. Between actions
 * the tests step the harness, since fades and animations decide when the next part can start.
 */
#include "hub/tests/HubFixture.h"

#include "arcade/EscapePanel.h"
#include "data/logic/PlayerLogic.h"
#include "data/ui/TipParas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ui/MessageReceiver.h"
#include "journey/JourneyParas.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

// The paths start below /UIRoot/Root/, which Shown adds and Alpha does not need. The constants
// that follow are built from this one, so it has to be defined before them.
const std::string kPanel = "EscapePanel/Rim/";
const std::string kEscape = kPanel + "ChooseItems/Escape";
const std::string kHelp = kPanel + "ChooseItems/Help";
const std::string kStruggle = kPanel + "Struggle";
const std::string kInfo = kPanel + "InfoRim";

// What the form hands the journey screen: a choice (a ContinueEvePara) or the pot's end (a boxed int).
struct Sent {
    bool choice = false;
    // Stays at -1 when the payload was of neither type, so a wrong payload fails the checks on the
    // index.
    int index = -1;
    // Starts as true, so the false that a test expects must have come from the payload.
    bool canClick = true;
};

class EscapePanelTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        // An entry is added for every message, whatever its payload, so the size of sent is the
        // number of messages.
        UI().RegisterUIMessageReceiver("MainPanelContinueEvent", MessageReceiver::Of(this, "record", [this](const std::any& p) {
                                           Sent s;
                                           if (const auto* i = std::any_cast<int>(&p)) s.index = *i;
                                           if (const auto* para = std::any_cast<ContinueEvePara>(&p)) {
                                               s.choice = true;
                                               s.index = para->Index;
                                               s.canClick = para->CanClick;
                                           }
                                           sent.push_back(s);
                                       }));
    }

    EscapePanel* Panel() { return UI().Get<EscapePanel>(); }
    bool Shown(const std::string& path) { return driver->CenterOf("/UIRoot/Root/" + path).has_value(); }
    // Needs the form to be open. A missing object or CanvasGroup gives -1, which cannot be
    // mistaken for a group that has faded to 0.
    float Alpha(const std::string& path)
    {
        // Find searches below the form's own object, so the form's name is cut off the front of
        // the path.
        Engine::GameObject* go = Panel()->SceneObject()->Find(path.substr(std::string("EscapePanel/").size()));
        const Engine::CanvasGroup* group = go != nullptr ? go->GetComponent<Engine::CanvasGroup>() : nullptr;
        return group != nullptr ? group->Alpha() : -1.f;
    }
    // Opened by the cooking action: the drop into the pot up to the struggle button.
    bool ToThePot()
    {
        if (OpenPanel<EscapePanel>() == nullptr) return false;
        Logic::LogicContext::Send(EscapePanel::kDropPlayerToPotAni);
        // Waits for the water to be heating and for the button to be visible, since a press needs
        // both. After 300 steps it gives up and returns false.
        return harness->StepUntil([this] { return Panel()->Pot().IsChangeTemp() && Shown(kStruggle); }, 300, "the pot game");
    }

    std::vector<Sent> sent;
};

} // namespace

TEST_F(EscapePanelTest, TheChoiceAppearsWithTheCaveMovesTheGraphPastTheNodeOnceAndGoesOutAfterItsFade)
{
    int past = 0;
    // The action counts its calls, which shows both when the form moves the graph on and that it
    // does so once.
    ASSERT_NE(OpenPanel<EscapePanel>(std::function<void()>([&] { ++past; })), nullptr);
    EXPECT_EQ(Alpha(kPanel + "ChooseItems"), 0.f);
    EXPECT_EQ(past, 0);
    EXPECT_FALSE(Tap(kHelp)) << "the unseen buttons take no tap";
    // The graph is moved on when the buttons begin to appear. They need kChooseFade more to be
    // fully visible, which the next lines wait for.
    ASSERT_TRUE(harness->StepUntil([&] { return past > 0; }, 120, "the choice buttons"));
    StepSeconds(EscapePanel::kChooseFade + 0.05f);
    EXPECT_EQ(Alpha(kPanel + "ChooseItems"), 1.f);
    EXPECT_FALSE(Shown(kStruggle));

    ASSERT_TRUE(Tap(kHelp));
    // The second tap lands on a visible button but must not replace the first: the index sent
    // later is 1, for help.
    ASSERT_TRUE(Tap(kEscape)) << "the buttons stay until their fade is over";
    // Stops short of the fade's end and finds nothing sent. The 0.2 s that follow carry it past
    // the end.
    StepSeconds(EscapePanel::kChooseFade - 0.1f);
    EXPECT_TRUE(sent.empty()) << "the choice is sent once the buttons have faded";
    StepSeconds(0.2f);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].choice);
    EXPECT_EQ(sent[0].index, 1);
    EXPECT_FALSE(sent[0].canClick);
    EXPECT_EQ(past, 1);

    // Opening the open form again runs nothing of the opening: no second choice.
    UI().Open<EscapePanel>(OpenMode::Cover, std::function<void()>([&] { ++past; }));
    StepSeconds(2.f);
    EXPECT_EQ(past, 1);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(EscapePanelTest, TheStoryTextWaitsForATapBeforeItsFinishActionRuns)
{
    // An action that does nothing is enough to open the form on the choice and keep the pot game
    // out of this test.
    ASSERT_NE(OpenPanel<EscapePanel>(std::function<void()>([] {})), nullptr);
    int finished = 0;
    Logic::LogicContext::Send(EscapePanel::kShowEscapeInfo,
                              UI::BaseTipPara().SetInfo("小妖们七手八脚地烧起了水。").SetAction([&] { ++finished; }));
    EXPECT_EQ(Text(kInfo + "/Info"), "小妖们七手八脚地烧起了水。");
    // The hint to tap appears once the box has faded in, and the test taps after that.
    StepSeconds(EscapeInfo::kShowFade + 0.05f);
    EXPECT_TRUE(Shown(kInfo + "/ClickTip"));
    StepSeconds(5.f);
    EXPECT_EQ(finished, 0) << "the box never hides by itself";
    ASSERT_TRUE(Tap(kInfo));
    // Both taps reach the box, but the action still runs once, after the fade.
    ASSERT_TRUE(Tap(kInfo)) << "a second tap while it fades changes nothing";
    StepSeconds(EscapeInfo::kHideFade + 0.05f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Shown(kInfo));
    // A payload of another type is refused and logged.
    Logic::LogicContext::Send(EscapePanel::kShowEscapeInfo, std::string("不是提示"));
    EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Error, "EscapePanelShowEscapeInfo: the payload is not a tip"));
    EXPECT_FALSE(Shown(kInfo));
}

TEST_F(EscapePanelTest, ThePressesNeededRiseWithTheFinishedAreasAndTheRaceEndsOnceByPressesOrByTheBoiling)
{
    // With 40 presses at one in 8 frames the pilgrim is out after 320 frames, about 5.3 s. At one
    // in 20 frames the 42 presses would take 840 frames, 14 s, and the water boils before that.
    // Result 0 is getting out and 1 is being boiled.
    const struct {
        int finishedAreas;
        int framesPerPress; // 0: no press at all
        int result;
        float roughSeconds;
    } cases[] = {{0, 8, 0, 5.5f}, {3, 0, 1, 10.f}, {1, 20, 1, 12.f}};
    for (const auto& c : cases) {
        sent.clear();
        // The number of finished areas is the length of this list. It is emptied first, because
        // the loop reuses the same player and the entries would add up.
        Player().OverMainEves.clear();
        for (int i = 0; i < c.finishedAreas; ++i) Player().OverMainEves.push_back("0_" + std::to_string(i));
        ASSERT_TRUE(ToThePot());
        // Two more presses are needed for each finished area: 40, 46 and 42 in these cases.
        EXPECT_EQ(Panel()->Pot().ClickLimit(), 40 + 2 * c.finishedAreas);
        EXPECT_TRUE(sent.empty()) << "the drop into the pot sends nothing";
        EXPECT_EQ(Alpha(kPanel + "ChooseItems"), 0.f) << "no choice is offered on the way into the pot";
        EXPECT_FALSE(Shown(kEscape));
        int frames = 0;
        ASSERT_TRUE(harness->StepUntil(
            [&] {
            // Looks for the result before counting the frame, so no press is made once the race is
            // decided.
            if (!sent.empty()) return true;
            ++frames;
            if (c.framesPerPress > 0 && frames % c.framesPerPress == 0) driver->Click("/UIRoot/Root/" + kStruggle);
            return false;
            },
            60 * 20, "the pot's end"));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_FALSE(sent[0].choice);
        EXPECT_EQ(sent[0].index, c.result) << c.finishedAreas << " areas, a press every " << c.framesPerPress << " frames";
        // Allows 1.5 s either way, so small changes to the animations do not break the test while
        // a change to the race's pace does.
        EXPECT_NEAR(static_cast<float>(frames) / 60.f, c.roughSeconds, 1.5f) << c.framesPerPress;
        // The pilgrim's last animation closes the form; nothing more is sent.
        for (int i = 0; i < 5; ++i) driver->Click("/UIRoot/Root/" + kStruggle);
        ASSERT_TRUE(harness->StepUntil([this] { return Panel() == nullptr; }, 300, "the form to close"));
        EXPECT_EQ(sent.size(), 1u);
    }
}

TEST_F(EscapePanelTest, OpenedWithoutTheNodesActionTheFormDropsThePilgrimIntoThePotOnce)
{
    // The cooking action's request for the drop may reach the form before it has loaded, or after.
    for (const bool asked : {false, true}) {
        ASSERT_NE(OpenPanel<EscapePanel>(), nullptr);
        // In the second pass the request reaches a form that drops the pilgrim by itself anyway,
        // so the two must not start the race twice.
        if (asked) Logic::LogicContext::Send(EscapePanel::kDropPlayerToPotAni);
        ASSERT_TRUE(harness->StepUntil([this] { return Shown(kStruggle); }, 300, "the pot game")) << asked;
        StepSeconds(1.f);
        EXPECT_FALSE(Shown(kEscape)) << "no choice on the way into the pot";
        // The water stands near 10 one second after the button appears. A race started over would
        // read lower, and two running together higher.
        EXPECT_NEAR(Panel()->Pot().TempValue(), 10.f, 0.5f) << "one drop, one race";
        UI().Close<EscapePanel>();
        // Gives the form time to go before the next pass opens it again.
        Step(2);
    }
}

// The race here needs 40 presses. The counts used are 14, just past a third of them (13.3), 27,
// just past two thirds (26.7), and the full 40.
TEST_F(EscapePanelTest, ThePotsEffectRisesWithThePressesAndItsPictureWithIt)
{
    ASSERT_TRUE(ToThePot());
    EXPECT_EQ(Panel()->PotRange(), EscapePanel::kRangeOff);
    int presses = 0;
    // Takes a running total and not a number of extra presses: pressTo(20) after pressTo(14) adds
    // six. A failed assertion leaves the lambda but not the test.
    auto pressTo = [&](int n) {
        while (presses < n) {
            ASSERT_TRUE(Tap(kStruggle));
            ++presses;
            Step(2);
        }
    };
    pressTo(14);
    EXPECT_EQ(Panel()->Pot().FireStage(), 1);
    EXPECT_FLOAT_EQ(Panel()->PotRange(), 0.3f);
    pressTo(20);
    // Lets the effect settle before the picture is compared.
    StepSeconds(0.5f);
    ExpectMatchesReference("EscapeMidPlay");
    pressTo(27);
    EXPECT_EQ(Panel()->Pot().FireStage(), 2);
    EXPECT_FLOAT_EQ(Panel()->PotRange(), 0.6f);
    pressTo(40);
    // The last press ends the race, so one message with 0 is out and the effect is at its third
    // stage.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].index, 0);
    EXPECT_EQ(Panel()->Pot().FireStage(), 3);
}

} // namespace Halvek::Testing
