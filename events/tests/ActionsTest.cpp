/*
 * Runs event actions inside small graphs and checks what they change in the player, the wheel and
 * the running event, and which messages they send to the screens. Start runs a graph until a node
 * waits, so the effects are checked right after it without stepping frames. The tests share the
 * fixture's player and its recorded services, and a later graph in a test builds on what the
 * earlier ones left behind.
 */
#include "EventTestSupport.h"

#include "data/mgr/EventMgr.h"
#include "data/ui/TipParas.h"
#include "events/actions/Actions.h"

namespace Halvek::Testing {
namespace {

namespace Act = EventEditor::Task::Action;

// The action is pasted in as it is, so it has to be a complete JSON object. The card behind it
// waits for a tap: a finished action leaves the tree at "next", one that is still waiting leaves
// it at "a".
std::string ActionGraph(const std::string& action)
{
    return R"({"guid": "g", "nodes": [{"id": "a", "kind": "ActionNode", "action": )" + action + R"(},
        {"id": "next", "kind": "StatementNode"}], "connections": [{"from": "a", "to": "next"}]})";
}

TEST_F(EventTest, AttributeActionChangesTheAttributeAndShowsItsTip)
{
    player->SetAttr(Logic::AttrType::Luck, 10, false);
    // Without IsAdd the value is added: 10 - 3 = 7. The tip gives the amount without its sign and
    // tells the direction by its wording and by IsAdd.
    auto tree = Start(ActionGraph(R"({"type": "EffectAttrAction", "CurAttr": "Luck", "Value": -3})"));
    EXPECT_EQ(Current(*tree), "next");
    EXPECT_EQ(player->GetAttr(Logic::AttrType::Luck), 7);
    // Fatal on failure, because the cast below needs a last message that holds exactly a
    // GetAttrPara.
    ASSERT_EQ(services.Count("TipPanelShowGetAttrTip"), 1);
    const auto& para = std::any_cast<const UI::GetAttrPara&>(services.sent.back().payload);
    EXPECT_EQ(para.Info, "失去3点" + Logic::PlayerLogic::GetAttrTypeName(Logic::AttrType::Luck));
    EXPECT_FALSE(para.IsAdd);
    EXPECT_EQ(Mgr::EventMgr::Instance().ExtraInfo, para.Info);

    // The limit is raised first, so that 50 lies below it. With IsAdd false the value replaces the
    // attribute, and the tip names the new value instead of a difference.
    player->SetAttr(Logic::AttrType::FatigueLimit, 100, false);
    Start(ActionGraph(R"({"type": "EffectAttrAction", "CurAttr": "Fatigue", "Value": 50, "IsAdd": false})"));
    EXPECT_EQ(player->GetAttr(Logic::AttrType::Fatigue), 50);
    EXPECT_EQ(services.Tips().back(), Logic::PlayerLogic::GetAttrTypeName(Logic::AttrType::Fatigue) + "变为50");
}

TEST_F(EventTest, StateChangingActionsDoNothingWhileAReplayRuns)
{
    // From here on a replay counts as running. The flag outlives a single graph, so it is set back
    // further down.
    Event::EventReplay::SetRevertEventOver(false);
    // Compared with the amount at the start, which need not be zero.
    const int money = player->GetConsumable(Logic::ConsumablesType::Money);
    Start(ActionGraph(R"({"type": "EffectAttrAction", "CurAttr": "Luck", "Value": 5})"));
    Start(ActionGraph(R"({"type": "GetConsumable", "CurType": "Money", "Value": 30})"));
    Start(ActionGraph(R"({"type": "GetSoul", "Value": 4})"));
    Start(ActionGraph(R"({"type": "UnlockEvent", "CurEventTree": "evt-x"})"));
    Start(ActionGraph(R"({"type": "PlayerStateAction", "AimState": "Abandon"})"));
    EXPECT_EQ(player->GetAttr(Logic::AttrType::Luck), 0);
    EXPECT_EQ(player->GetConsumable(Logic::ConsumablesType::Money), money);
    EXPECT_EQ(wheel().SoulScore(), 0);
    EXPECT_TRUE(player->_unlockedEvents.empty());
    EXPECT_FALSE(player->isTriAbandon);
    EXPECT_EQ(services.Count("MainPanelSetRestartButtonState"), 1); // the screen still learns of it
    EXPECT_EQ(services.Count("TipPanelShowGetAttrTip"), 0);

    Event::EventReplay::SetRevertEventOver(true);
    // The same action as above now counts, which shows that the zero came from the replay and not
    // from a graph that does nothing.
    Start(ActionGraph(R"({"type": "GetSoul", "Value": 4})"));
    EXPECT_EQ(wheel().SoulScore(), 4); // the wheel's own record, once the replay is over
}

TEST_F(EventTest, GetPartnerWithThePartnerPresentContinuesTheEvent)
{
    // The partner asked for is already in the party, so the action has nobody to fetch and sends
    // its continue message at once.
    Member(1);
    auto tree = Start(ActionGraph(R"({"type": "GetPartner", "PartnerId": 1})"));
    EXPECT_EQ(Current(*tree), "a"); // moved on only through the recorded continue
    EXPECT_EQ(services.Count("MainPanelContinueEvent"), 1);
}

TEST_F(EventTest, NpcFavourAddsUpAndUnlockingTwiceKeepsOneEntry)
{
    // Both favour actions take the NPC's id from the blackboard variable, so both reach NPC 3 and
    // give 5 + 5 = 10. The two unlocks name the same event.
    const char* graph = R"({"guid": "g", "blackboard": [{"name": "npc", "type": "int", "value": 3}], "nodes": [
        {"id": "a", "kind": "ActionNode", "action": {"type": "SetNpcAttr", "NpcId": {"var": "npc"}, "Value": 5}},
        {"id": "b", "kind": "ActionNode", "action": {"type": "SetNpcAttr", "NpcId": {"var": "npc"}, "Value": 5}},
        {"id": "u", "kind": "ActionNode", "action": {"type": "UnlockEvent", "CurEventTree": "evt-y"}},
        {"id": "v", "kind": "ActionNode", "action": {"type": "UnlockEvent", "CurEventTree": "evt-y"}},
        {"id": "end", "kind": "StatementNode"}],
        "connections": [{"from": "a", "to": "b"}, {"from": "b", "to": "u"}, {"from": "u", "to": "v"}, {"from": "v", "to": "end"}]})";
    auto tree = Start(graph);
    EXPECT_EQ(Current(*tree), "end");
    // The test never adds this NPC; the first favour action has to bring it into being.
    auto npc = player->GetNpcById(3);
    ASSERT_TRUE(npc);
    EXPECT_TRUE(npc->CheckAttr(Act::NpcAttrType::Favorability, 10, Config::CompareType::Equal));
    EXPECT_EQ(std::count(player->_unlockedEvents.begin(), player->_unlockedEvents.end(), "evt-y"), 1);
}

TEST_F(EventTest, CookingActionOpensAndClosesTheEscapePanel)
{
    Start(ActionGraph(R"({"type": "ChangeCookState", "AniState": "ToPot"})"));
    EXPECT_EQ(FormCount("EscapePanel"), 1);
    EXPECT_EQ(services.Count("EscapePanelDropPlayerToPotAni"), 1);
    // Relies on the panel opened by the graph before. The whole list of closed forms is compared,
    // so closing any other form fails as well.
    Start(ActionGraph(R"({"type": "ChangeCookState", "AniState": "Escape"})"));
    EXPECT_EQ(services.closed, std::vector<std::string>{"EscapePanel"});
}

TEST_F(EventTest, PlayerStateDeadTriggersDeathAndTheAnimation)
{
    Start(ActionGraph(R"({"type": "PlayerStateAction", "AimState": "Dead"})"));
    EXPECT_EQ(services.Count("MainPanelSetDieAni"), 1);
    Start(ActionGraph(R"({"type": "PlayerStateAction", "AimState": "End"})"));
    EXPECT_TRUE(player->_isLastEvent);
}

} // namespace
} // namespace Halvek::Testing
