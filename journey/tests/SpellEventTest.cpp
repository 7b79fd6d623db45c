// A scripture node of a small story: it opens the scripture game with the node's bag, continues on the
// branch of the end state the game hands back, and a life that quit while the game was open gets the
// card before the node back, whose tap opens the game again.

#include "journey/tests/NodeFormFixture.h"

#include "challenges/SpellGamePara.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ProfileMgr.h"
#include "events/graph/EventReplay.h"

#include <algorithm>
#include <any>
#include <string>

namespace Halvek::Testing {
namespace {

class SpellEventTest : public NodeFormFixture {
protected:
    SpellEventTest() : NodeFormFixture("s-spell", "SpellPanel") {}
};

} // namespace

TEST_F(SpellEventTest, TheNodeOpensTheGameWithItsBagAndGoesOnByTheEndState)
{
    struct Case {
        std::any result;
        const char* node;
    };
    // Nothing handed back reads as 0, lost control.
    const Case cases[] = {{1, "calm"}, {0, "lost"}, {std::any(), "lost"}};
    for (const Case& c : cases) {
        ASSERT_NE(OpenOnTheEvent(), nullptr);
        ASSERT_TRUE(ReachTheForm());
        EXPECT_EQ(Node(), "chant");
        const auto* bag = std::any_cast<SpellGamePara>(&channel.paras.back());
        ASSERT_NE(bag, nullptr);
        EXPECT_EQ(bag->Icon, "Icon_SpellMonk");
        EXPECT_EQ(bag->SucDesc, "他静下来了");
        EXPECT_EQ(bag->FailDesc, SpellGamePara::kFailDesc) << "an empty text keeps the default";
        EXPECT_EQ(bag->TitleDesc, SpellGamePara::kTitleDesc);
        Logic::LogicContext::Send("MainPanelContinueEvent", c.result);
        EXPECT_EQ(Node(), c.node);
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
    }
}

TEST_F(SpellEventTest, ALifeThatQuitDuringTheGameGetsTheCardBeforeItBackAndPlaysAgain)
{
    ASSERT_NE(OpenOnTheEvent(), nullptr);
    ASSERT_TRUE(ReachTheForm());
    const long opens = FormOpens();

    // The app quits while the game is open; the replay hands back the card in front of the node.
    ASSERT_NE(RestartOnTheSaves(), nullptr);
    ASSERT_TRUE(harness->StepUntil([] { return MainPanel::RevertEventOver(); }, 600, "the replay"));
    ASSERT_TRUE(harness->StepUntil([this] { return Node() == "a0"; }, 600, "the card before the game"));
    EXPECT_EQ(FormOpens(), opens) << "the replay does not open the game by itself";
    ASSERT_TRUE(ReachTheForm());
    EXPECT_EQ(Node(), "chant");

    Logic::LogicContext::Send("MainPanelContinueEvent", 1);
    EXPECT_EQ(Node(), "calm");
    EXPECT_EQ(Player().curEventNodeOptions.back()->OptionIndex, 1);
}

} // namespace Halvek::Testing
