/*
 * Drives the reasoning panel in a running UI harness and checks what a player would see: the room
 * filling with suspects, the questioning, the needle game and the final accusation. The fixture's
 * helpers carry the shared flow: OpenRoom must succeed before Question, Interactable or StopAt is
 * used, because those dereference the open panel. Taps go through the driver by scene path, and
 * the tests then step frames until the panel's state settles before they assert. The event the
 * panel sends on leaving is collected in the fixture, so a test can check both its payload and how
 * often it came.
 */
#include "hub/tests/HubFixture.h"

#include "challenges/ReasoningPanel.h"
#include "data/tests/TestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "framework/ui/MessageReceiver.h"
#include "framework/ui/TransitionPanel.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

// These paths start at the panel's own node. Shown puts "/UIRoot/Root/" in front of them, while
// Interactable searches from inside the panel and so takes paths without kRoot.
const std::string kRoot = "ReasoningPanel/";
const std::string kBeginInfo = kRoot + "RoomPart/BeginInfoBkg/BeginInfo";
const std::string kTitle = kRoot + "TitleBkg/TitleInfo";
const std::string kContinue = kRoot + "RoomPart/Continue";
const std::string kOverChat = kRoot + "ChatPart/ChatNormalPart/OverChat";
const std::string kContinueChat = kRoot + "ChatPart/ChatNormalPart/ContinueChat";
const std::string kPressure = kRoot + "ChatPart/ChatNormalPart/Pressure";
const std::string kConfirmPressure = kRoot + "ChatPart/PressurePart/ConfirmPressure";
const std::string kConfirmLeave = kRoot + "LeavePart/Rim/ConfirmLeave";
const std::string kCancelLeave = kRoot + "LeavePart/Rim/CancelLeave";

// Adds the panel's shortcuts to the hub fixture and records each MainPanelContinueEvent, so a
// missing or repeated event shows up in the length of results.
class ReasoningPanelTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        // Only the absence of a payload is stored: an empty std::any pushes true, and one holding
        // a value pushes false.
        UI().RegisterUIMessageReceiver("MainPanelContinueEvent", MessageReceiver::Of(this, "record", [this](const std::any& p) {
                                           results.push_back(!p.has_value());
                                       }));
    }

    ReasoningPanel* Panel() { return UI().Get<ReasoningPanel>(); }
    bool Shown(const std::string& path) { return driver->CenterOf("/UIRoot/Root/" + path).has_value(); }
    bool Covered() { return UI().Get<TransitionPanel>() != nullptr; }
    // Nothing is checked for null here, so the panel must be open and the child must exist and
    // carry a Button.
    bool Interactable(const std::string& child)
    {
        return Panel()->SceneObject()->Find(child)->GetComponent<Engine::Button>()->Interactable();
    }
    // Opens the room and waits for its suspects to arrive.
    ReasoningPanel* OpenRoom(const std::any& text)
    {
        // Returns null both when the panel does not open and when the suspects do not arrive
        // within the wait, so callers assert on the result before touching Panel().
        ReasoningPanel* panel = OpenPanel<ReasoningPanel>(text);
        if (panel == nullptr) return nullptr;
        if (!harness->StepUntil([panel] { return panel->SuspectsReady(); }, 120, "the suspects")) return nullptr;
        Step(2);
        return panel;
    }
    // Questions suspect `i` and waits for the first line of the conversation.
    bool Question(int i)
    {
        // The index is not range-checked, so it must be below Persons().size(). The wait below
        // looks only for a non-empty bubble list, which proves a new line only if the list was
        // empty before the click.
        ReasonPerson* person = Panel()->Persons()[static_cast<std::size_t>(i)];
        person->OnClick();
        return harness->StepUntil([this] { return !Panel()->ChatBubbles().empty(); }, 60, "the first line");
    }
    std::vector<std::string> Lines(const std::vector<ChatBubble*>& bubbles)
    {
        std::vector<std::string> out;
        for (const ChatBubble* b : bubbles) out.push_back(b->Info());
        return out;
    }
    // Waits until the needle is at `value` on its rising sweep and stops it.
    void StopAt(float value)
    {
        // The test is "at or above", so the stop lands on a stepped frame at or past the value,
        // not exactly on it. CanConfirm holds the tap back until the game accepts one. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(harness->StepUntil([&] { return Panel()->Pressure().CanConfirm() && Panel()->Pressure().Needle() >= value; },
                                       600, "the needle"));
        ASSERT_TRUE(Tap(kConfirmPressure)) << driver->LastFailure();
        Step(1);
    }

    std::vector<bool> results; // true: the null payload
};

} // namespace

TEST_F(ReasoningPanelTest, FourOfTheSuspectsWalkInWithTheOpeningTextAndTheRoomTitle)
{
    ReasoningPanel* panel = OpenRoom(std::string("王宫失窃，真凶就在其中。"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Persons().size(), 4u);
    EXPECT_EQ(Text(kBeginInfo), "王宫失窃，真凶就在其中。");
    EXPECT_EQ(Text(kTitle), "王宫中");
    for (const ReasonPerson* p : panel->Persons()) {
        EXPECT_TRUE(p->Walking());
        EXPECT_TRUE(p->TipShown());
    }
    // The suspects are still walking at this point, so time has to pass before the picture is
    // compared.
    StepSeconds(8.f);
    ExpectMatchesReference("ReasoningRoom");

    // Opening data that is not a text keeps the previous opening text; every opening rebuilds the room.
    UI().Close<ReasoningPanel>();
    Step(2);
    // An int stands in for opening data of the wrong type.
    ASSERT_NE(OpenRoom(7), nullptr);
    EXPECT_EQ(Text(kBeginInfo), "王宫失窃，真凶就在其中。");
    EXPECT_EQ(Panel()->Persons().size(), 4u);
}

TEST_F(ReasoningPanelTest, ConversationsStepAlongTheirLinesUntilNothingIsLeftToAsk)
{
    ASSERT_NE(OpenRoom(std::string("审")), nullptr);
    ReasonPerson* person = Panel()->Persons()[0];
    const int id = person->NpcId();
    ASSERT_TRUE(Question(0));
    EXPECT_EQ(Text(kTitle), "施压中");
    ASSERT_EQ(person->StartedDialogs().size(), 1u);
    // Either conversation may come first, so the expectation is derived from the one that started:
    // index 0 is the revealing one and must enable Pressure, any other index must leave it
    // disabled.
    const bool revealing = person->StartedDialogs()[0] == 0;
    EXPECT_EQ(Interactable("ChatPart/ChatNormalPart/Pressure"), revealing);

    // Step through both conversations: each ContinueChat adds a line, then the next conversation begins.
    for (int guard = 0; guard < 12 && person->StartedDialogs().size() < 2; ++guard) {
        ASSERT_TRUE(Tap(kContinueChat)) << driver->LastFailure();
        Step(3);
    }
    ASSERT_EQ(person->StartedDialogs().size(), 2u);
    // The end of the last conversation is recognised by ContinueChat becoming disabled.
    for (int guard = 0; guard < 12 && Interactable("ChatPart/ChatNormalPart/ContinueChat"); ++guard) {
        ASSERT_TRUE(Tap(kContinueChat)) << driver->LastFailure();
        Step(3);
    }
    EXPECT_EQ(Text(kTip), "已经没什么好问的了");
    EXPECT_FALSE(Interactable("ChatPart/ChatNormalPart/ContinueChat"));
    EXPECT_FALSE(Interactable("ChatPart/ChatNormalPart/Pressure"));

    // Back in the room the revealing talk has been had: the marker hides. The same suspect tapped again
    // clears the old lines.
    ASSERT_TRUE(Tap(kOverChat)) << driver->LastFailure();
    StepSeconds(0.3f);
    EXPECT_EQ(Text(kTitle), "王宫中");
    EXPECT_FALSE(person->TipShown()) << id;
    // Clicks directly instead of calling Question, which would wait for a line, while here the
    // list is expected to stay empty.
    person->OnClick();
    Step(3);
    EXPECT_TRUE(Panel()->ChatBubbles().empty());
}

TEST_F(ReasoningPanelTest, TheNeedleGameOfThreeTriesPlaysTheSuccessOrFailureConversation)
{
    // Two hits out of three are enough and one is not: stops at 0.68, 0.68 and 0.1 succeed, while
    // 0.68, 0.1 and 0.1 fail. A null picture skips the reference comparison.
    struct Case {
        std::vector<float> stops; // the zone sits at 150 on the track: windows around 0.676
        bool success;
        const char* picture;
    };
    const Case cases[] = {
        {{0.68f, 0.68f, 0.1f}, true, "ReasoningPressure"},
        {{0.68f, 0.1f, 0.1f}, false, nullptr},
    };
    // Each case opens the room anew and closes it at the end, so the second game does not inherit
    // bubbles or tries from the first.
    for (const Case& c : cases) {
        ASSERT_NE(OpenRoom(std::string("审")), nullptr);
        ReasonPerson* person = Panel()->Persons()[0];
        // Question until the revealing conversation is on.
        ASSERT_TRUE(Question(0));
        // Pressure is enabled only during the revealing conversation, which may be the second one,
        // so the lines are tapped through until the button responds.
        for (int guard = 0; guard < 12 && !Interactable("ChatPart/ChatNormalPart/Pressure"); ++guard) {
            ASSERT_TRUE(Tap(kContinueChat));
            Step(3);
        }
        ASSERT_TRUE(Interactable("ChatPart/ChatNormalPart/Pressure"));
        ASSERT_TRUE(Tap(kPressure)) << driver->LastFailure();
        Step(2);
        EXPECT_TRUE(Shown(kConfirmPressure));
        EXPECT_FALSE(Shown(kContinueChat));
        if (c.picture != nullptr) {
            StepSeconds(0.6f);
            ExpectMatchesReference(c.picture);
        }
        EXPECT_FALSE(Panel()->PressureBubbles().empty()) << "chatter at once";
        for (float stop : c.stops) StopAt(stop);
        ASSERT_TRUE(harness->StepUntil([this] { return Panel()->Pressure().Over(); }, 120, "the end of the game"));
        Step(3);
        // The tips queue: the last verdict shows first.
        EXPECT_TRUE(harness->StepUntil([this] { return Text(kTip) == "施压结束"; }, 600, "the end tip"));
        EXPECT_TRUE(Shown(kContinueChat));
        EXPECT_FALSE(Interactable("ChatPart/ChatNormalPart/Pressure"));
        const Config::ReasoningNpcData* record = person->Record();
        ASSERT_NE(record, nullptr);
        // The exact line is known for one suspect on success only. In every other combination
        // expected is empty, and the test checks just that some line was spoken.
        const std::string expected = record->Name == "店小二" && c.success ? "好好好，我说！那人穿着侍卫的靴子！" : "";
        ASSERT_FALSE(Panel()->ChatBubbles().empty());
        if (!expected.empty()) {
            EXPECT_EQ(Panel()->ChatBubbles().back()->Info(), expected);
        }
        UI().Close<ReasoningPanel>();
        Step(2);
    }
}

TEST_F(ReasoningPanelTest, TheAccusationStoresTheChosenSuspectAndGoesOnOnce)
{
    ASSERT_NE(OpenRoom(std::string("审")), nullptr);
    ASSERT_TRUE(Tap(kContinue)) << driver->LastFailure();
    StepSeconds(0.3f);
    ExpectMatchesReference("ReasoningAccuse");
    // Cancelling must only hide the dialog, leaving Continue usable for the second attempt below.
    ASSERT_TRUE(Tap(kCancelLeave)) << driver->LastFailure();
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown(kConfirmLeave));

    ASSERT_TRUE(Tap(kContinue));
    StepSeconds(0.3f);
    // The id is read now because the panel is gone once the accusation has gone through. Dropdown
    // entry 1 is expected to match Persons()[1].
    const int second = Panel()->Persons()[1]->NpcId();
    Panel()->SceneObject()->Find("LeavePart/Rim/ChoosePerson")->GetComponent<Engine::Dropdown>()->SetValue(1);
    // Preloads a different value, so the final check passes only if confirming really overwrites
    // it.
    Player().chosenReasoningPerson = 99;
    ASSERT_TRUE(Tap(kConfirmLeave)) << driver->LastFailure();
    // The result of this second tap is ignored, since it may find the button already gone. What
    // matters is that it causes no second event.
    Tap(kConfirmLeave);
    // Waits for the transition cover to go as well as for the event, then steps a little longer so
    // that a late duplicate would still be recorded.
    ASSERT_TRUE(harness->StepUntil([this] { return !results.empty() && !Covered(); }, 120, "the result"));
    StepSeconds(0.5f);
    // Comparing the whole vector checks two things at once: exactly one event arrived, and it had
    // no payload.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(Player().chosenReasoningPerson, second);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_TRUE(Opened("MainPanel"));
}

} // namespace Halvek::Testing
