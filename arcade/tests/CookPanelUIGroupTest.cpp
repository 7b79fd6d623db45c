/*
 * Drives the cooking sub-panel alone, on a small tree described here in JSON, and records what it
 * sends to the journey. SetUp installs the channel and the receivers, builds the tree, then binds,
 * initialises and opens the group in that order. Tests act by sending messages or invoking
 * buttons, and read back the bubbles, the bar, the water and the recorded messages. The heat of a
 * step comes from the game's random source, which tests replace by a constant so that the end of a
 * scene can be worked out by hand.
 */
#include "events/tests/PanelFixture.h"

#include "arcade/CookPanelUIGroup.h"
#include "data/logic/LogicContext.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTemplate.h"
#include "framework/ui/MessageReceiver.h"
#include "hub/tests/RecordingChannel.h"
#include "journey/GroundUIGroup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

// The %s is a plain marker for BubbleJson, not a printf format. It should stand here once, since
// one occurrence is replaced.
const char* kBubble = R"({ "name": "%s", "components": [ { "type": "CanvasGroup" }, { "type": "Image" }, { "type": "Button" } ],
    "children": [ { "name": "Info", "components": [ { "type": "Text" } ] } ] })";

std::string BubbleJson(const std::string& name)
{
    std::string json = kBubble;
    // The 2 is the length of the marker. Replacing it leaves the braces and quotes around it as
    // they are.
    json.replace(json.find("%s"), 2, name);
    return json;
}

// The sub-panel's children as the Part names them.
std::string CookJson()
{
    // The text is cut into raw strings around the bubbles, so the commas between neighbours are
    // written by hand. A missing one makes the JSON parser throw in SetUp.
    return R"({ "name": "CookPanel", "components": [ { "type": "CanvasGroup" } ], "children": [
      { "name": "Catch", "components": [ { "type": "Animator" } ], "children": [
        { "name": "Person", "children": [ )" +
        BubbleJson("CatchEscape") + "," + BubbleJson("CatchHelp") + R"( ] } ] },
      { "name": "Pot", "components": [ { "type": "Animator" } ], "children": [
        { "name": "Temperature", "components": [ { "type": "Slider" } ] },
        { "name": "Person", "components": [ { "type": "Image" } ], "children": [ )" +
        BubbleJson("LeftBubble") + "," + BubbleJson("RightBubble") + R"( ] } ] },
      { "name": "Stone", "components": [ { "type": "Animator" } ] } ] })";
}

// Every heating step draws the same amount.
class FixedRandom final : public Mgr::RandomSource {
public:
    explicit FixedRandom(int value) : value_(value) {}
    // The bounds are ignored, so a test gets its number back whatever range the game asks for.
    int Range(int, int) override { return value_; }
    // Draws of fractions stay constant too, at the lower end of their range.
    float Range(float minInclusive, float) override { return minInclusive; }
    // Lets a test change the heat in the middle of a scene without installing another source.
    void Set(int value) { value_ = value; }

private:
    int value_;
};

class CookPanelUIGroupTest : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        Logic::UIChannel::Install(&bus);
        // The receivers are registered before the group opens, so a message sent during the
        // opening would be recorded too.
        UI().RegisterUIMessageReceiver("MainPanelContinueEvent", MessageReceiver::Of(this, "record", [this](const std::any& p) {
                                           // The pointer form of any_cast gives null for another
                                           // type instead of throwing. Such a payload is recorded
                                           // as -1 and shows up as a wrong result.
                                           const int* index = std::any_cast<int>(&p);
                                           sent.push_back(index != nullptr ? *index : -1);
                                       }));
        UI().RegisterUIMessageReceiver("GroundChangeGround", MessageReceiver::Of(this, "ground", [this](const std::any& p) {
                                           if (const auto* para = std::any_cast<ChangeGroundPara>(&p)) grounds.push_back(*para);
                                       }));
        tree = Engine::UiTemplate::FromJson(nlohmann::json::parse(CookJson()), "CookPanel.json");
        ASSERT_NE(tree, nullptr);
        root = tree->Instantiate();
        group = std::make_unique<CookPanelUIGroup>();
        // The group has to be bound before OnInit and Open, and the assertion stops SetUp if a
        // child was not found.
        group->BindSceneObject(root);
        ASSERT_TRUE(group->BindingSucceeded());
        group->OnInit({});
        group->Open({});
        Step();
    }
    void TearDown() override
    {
        // A test's random source is a local that is already gone here, so the pointer to it is
        // dropped before anything else runs.
        Mgr::GameRandom::SetEngine(nullptr);
        // The group is released while the scene objects it was bound to still exist; the tree is
        // destroyed after it.
        group->Release();
        group.reset();
        Engine::GameObject::DestroyImmediate(root);
        Logic::UIChannel::Install(nullptr);
        PanelFixture::TearDown();
    }
    // Invokes the button's handlers directly, without a pointer or a hit test, so it also works on
    // a bubble that is hidden.
    static void Click(Bubble* bubble) { bubble->GetGameObject()->GetComponent<Engine::Button>()->OnClick().Invoke(); }
    static bool Up(Bubble* bubble) { return bubble->GetGameObject()->ActiveSelf(); }
    // One message is one heating step. The amount is drawn by the group from GameRandom, so a
    // fixed source should be installed first.
    void Heat(int steps)
    {
        for (int i = 0; i < steps; ++i) Logic::LogicContext::Send(CookPanelUIGroup::kAutoChangeTemperature);
    }

    BusChannel bus;
    std::shared_ptr<Engine::UiTemplate> tree;
    Engine::GameObject* root = nullptr;
    std::unique_ptr<CookPanelUIGroup> group;
    std::vector<int> sent;
    std::vector<ChangeGroundPara> grounds;
};

} // namespace

TEST_F(CookPanelUIGroupTest, TheCatchingSceneOffersFlightAndHelpOnceAndSendsTheChoice)
{
    EXPECT_FALSE(Up(group->FleeBubble()));
    Logic::LogicContext::Send(CookPanelUIGroup::kShowCatchBubble);
    EXPECT_TRUE(Up(group->FleeBubble()));
    EXPECT_TRUE(Up(group->HelpBubble()));
    // Help sends 1, and choosing either bubble takes both away, so the other can no longer be
    // picked.
    Click(group->HelpBubble());
    EXPECT_EQ(sent, std::vector<int>{1});
    EXPECT_FALSE(Up(group->FleeBubble()));
    EXPECT_FALSE(Up(group->HelpBubble()));
}

TEST_F(CookPanelUIGroupTest, EightHeatingStepsEndThePotSceneOnceAndTheBarFollowsTheWater)
{
    // Here endingStep counts from one. With 15 a step the water would reach 105 on the 7th, and
    // with 29 it would reach 116 on the 4th, so both scenes end by boiling, with the result 1.
    const struct {
        int drawn;
        int steps;
        int result;
        std::size_t endingStep;
    } cases[] = {{15, 8, 1, 7}, {29, 8, 1, 4}};
    for (const auto& c : cases) {
        // The source lives for one pass of the loop, so the engine is set back to null at the end
        // of the pass, before the object is destroyed.
        FixedRandom fixed(c.drawn);
        Mgr::GameRandom::SetEngine(&fixed);
        sent.clear();
        Logic::LogicContext::Send(CookPanelUIGroup::kShowPot);
        EXPECT_EQ(group->BarValue(), 0.f);
        // All eight steps are sent even though the water boils earlier. The single entry in sent
        // then shows that the steps after the end report nothing.
        for (int i = 0; i < c.steps; ++i) {
            Heat(1);
            if (i + 1 < static_cast<int>(c.endingStep)) {
                EXPECT_TRUE(sent.empty()) << i;
            }
        }
        EXPECT_EQ(sent, std::vector<int>{c.result}) << c.drawn;
        // The bar's last move takes the drawn amount divided by kBarSpeed, and a tenth of a second
        // is added for it to settle.
        StepSeconds(c.drawn / CookPot::kBarSpeed + 0.1f);
        EXPECT_FLOAT_EQ(group->BarValue(), 1.f);
        Mgr::GameRandom::SetEngine(nullptr);
    }
}

// Follows one scene through: a struggle in cold water, one heating step, a struggle that cools,
// giving up, and the seven steps that remain.
TEST_F(CookPanelUIGroupTest, StrugglingCoolsTheWaterAndItsBarFallsOverAPositiveTimeWhileGivingUpOnlyHidesTheBubbles)
{
    FixedRandom fixed(20);
    Mgr::GameRandom::SetEngine(&fixed);
    Logic::LogicContext::Send(CookPanelUIGroup::kShowPot);
    Logic::LogicContext::Send(CookPanelUIGroup::kShowPotBubble);
    ASSERT_TRUE(Up(group->StruggleBubble()));
    Click(group->StruggleBubble());
    // A struggle takes 10 off, and 0 - 10 is held at 0.
    EXPECT_EQ(group->Game().TempValue(), 0) << "struggling in cold water keeps it cold";
    Heat(1);
    // A rise of 20 takes 4 s on the bar, so after 4.1 s it stands at 20/100 = 0.2.
    StepSeconds(4.1f);
    EXPECT_FLOAT_EQ(group->BarValue(), 0.2f);
    Click(group->StruggleBubble());
    EXPECT_EQ(group->Game().TempValue(), 10);
    // The fall from 20 to 10 takes 2 s. After one second the bar is halfway between 0.2 and 0.1,
    // at 0.15, with a little room for the length of a step.
    StepSeconds(1.f);
    EXPECT_NEAR(group->BarValue(), 0.15f, 0.01f) << "halfway down its two seconds";
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(group->BarValue(), 0.1f);

    Click(group->GiveUpBubble());
    EXPECT_FALSE(Up(group->StruggleBubble()));
    EXPECT_FALSE(Up(group->GiveUpBubble()));
    fixed.Set(10);
    // One of the eight steps has been used, so seven remain: 10 + 7 × 10 = 80. That is below 100,
    // so the last step ends the scene with 0 and not with the boiling.
    Heat(7);
    EXPECT_EQ(group->Game().TempValue(), 80);
    EXPECT_EQ(sent, std::vector<int>{0}) << "the eighth step lets the pilgrim out";
}

// The payload false asks for hiding. The sub-panel does not close itself at once but hands its
// closing to the ground change as MiddleAction.
TEST_F(CookPanelUIGroupTest, HidingHasTheGroundChangedAndClosesTheSubPanelInItsMiddle)
{
    Logic::LogicContext::Send(CookPanelUIGroup::kShowAni, false);
    EXPECT_TRUE(grounds.empty());
    // The ground change is requested after the fade, not with the message, as the empty list just
    // before shows.
    StepSeconds(CookPanelUIGroup::kShowDura + 0.05f);
    ASSERT_EQ(grounds.size(), 1u);
    EXPECT_EQ(grounds[0].Back, "Back_0");
    EXPECT_EQ(grounds[0].Middle, "Middle_0");
    EXPECT_EQ(grounds[0].Front, "Front_0");
    EXPECT_TRUE(root->ActiveSelf());
    ASSERT_TRUE(grounds[0].MiddleAction);
    // The test plays the part of the ground here. Until the action is run the sub-panel stays
    // active.
    grounds[0].MiddleAction();
    EXPECT_FALSE(root->ActiveSelf());
}

} // namespace Halvek::Testing
