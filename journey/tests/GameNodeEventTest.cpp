// The mini-game nodes of small stories: each opens its game behind a transition, with nothing or as an
// event game, and continues on the branch of the result the game hands back (0 won, 1 lost).

#include "journey/tests/NodeFormFixture.h"

#include "arcade/SmallGameType.h"

#include <any>

namespace Halvek::Testing {
namespace {

class GameNodeEventTest : public NodeFormFixture {
protected:
    GameNodeEventTest() : NodeFormFixture("", "") {}
};

} // namespace

TEST_F(GameNodeEventTest, EachGameNodeOpensItsGameAndGoesOnByItsResult)
{
    struct Case {
        const char* guid;
        const char* form;
        const char* node; // the node that waits for the game
        bool eventGame;   // opened with a boxed `EveGame` rather than with nothing
        const char* won;
        const char* lost;
    };
    const Case cases[] = {
        {"s-pharmacy", "PharmacyPanel", "maze", false, "found", "lost"},
        {"s-footlog", "FootlogPanel", "bridge", false, "across", "fell"},
        {"s-catapult", "PlankPanel", "plank", false, "won", "fled"},
        {"s-stones", "StoneFallPanel", "fall", false, "safe", "hit"},
        {"s-hitdragon", "HitDragonPanel", "whack", true, "beaten", "fled"},
    };
    for (const Case& c : cases) {
        Retarget(c.guid, c.form);
        for (int result : {0, 1}) {
            SCOPED_TRACE(std::string(c.form) + ", result " + std::to_string(result));
            ASSERT_NE(OpenOnTheEvent(), nullptr);
            ASSERT_TRUE(ReachTheForm());
            EXPECT_EQ(Node(), c.node);
            if (c.eventGame) {
                const auto* type = std::any_cast<SmallGameType>(&channel.paras.back());
                ASSERT_NE(type, nullptr);
                EXPECT_EQ(*type, SmallGameType::EveGame);
            } else {
                EXPECT_FALSE(channel.paras.back().has_value()) << "opened with nothing";
            }
            Logic::LogicContext::Send("MainPanelContinueEvent", result);
            EXPECT_EQ(Node(), result == 0 ? c.won : c.lost);
            UI().Close<MainPanel>();
            UI().Release<MainPanel>();
            Step(2);
        }
    }
}

// A life that quit after a game was played to its end goes on after it: the replay neither opens the game
// again nor takes the player back to the card in front of it, and the game's result stays in the log.
TEST_F(GameNodeEventTest, ALifeThatQuitAfterAGameKeepsItsResultOnTheNextStart)
{
    struct Case {
        const char* guid;
        const char* form;
        const char* after; // the card the result 0 leads to
    };
    const Case cases[] = {
        {"s-spell", "SpellPanel", "lost"},
        {"s-catapult", "PlankPanel", "won"},
        {"s-hitdragon", "HitDragonPanel", "beaten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        Retarget(c.guid, c.form);
        ASSERT_NE(OpenOnTheEvent(), nullptr);
        ASSERT_TRUE(ReachTheForm());
        Logic::LogicContext::Send("MainPanelContinueEvent", 0);
        ASSERT_EQ(Node(), c.after);
        const std::size_t steps = Player().curEventNodeOptions.size();
        const long opens = FormOpens();

        ASSERT_NE(RestartOnTheSaves(), nullptr);
        ASSERT_TRUE(harness->StepUntil([] { return MainPanel::RevertEventOver(); }, 600, "the replay"));
        // Where a replay ends on a game, the card in front of it comes back 2.5 s after the replay's cards
        // are dealt, which follows the screen's fade-in; nothing may happen here in that time or after.
        harness->StepSeconds(8.f);
        EXPECT_EQ(Node(), c.after);
        EXPECT_EQ(Player().curEventNodeOptions.size(), steps);
        EXPECT_EQ(FormOpens(), opens);
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
    }
}

// The workshop is asked for with the id of the item its node needs, and goes on by what it hands back.
TEST_F(GameNodeEventTest, TheWorkshopNodeOpensTheWorkshopForItsItemAndGoesOnByItsResult)
{
    Retarget("s-workshop", "WorkshopPanel");
    for (int result : {0, 1}) {
        SCOPED_TRACE("result " + std::to_string(result));
        ASSERT_NE(OpenOnTheEvent(), nullptr);
        ASSERT_TRUE(ReachTheForm());
        EXPECT_EQ(Node(), "bench");
        const auto* need = std::any_cast<int>(&channel.paras.back());
        ASSERT_NE(need, nullptr);
        EXPECT_EQ(*need, 1);
        Logic::LogicContext::Send("MainPanelContinueEvent", result);
        EXPECT_EQ(Node(), result == 0 ? "made" : "left");
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
    }
}

} // namespace Halvek::Testing
