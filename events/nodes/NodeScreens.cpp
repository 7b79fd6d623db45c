/*
 * Tells which screen a node brings up. Nodes whose screen depends on their data are decided first,
 * by class; the rest are looked up by kind name in a fixed table. The order matters, because
 * condition and dialogue nodes also have table rows that would otherwise answer for them.
 */
#include "events/nodes/NodeScreens.h"

#include "events/actions/Actions.h"
#include "events/nodes/CheckNodes.h"
#include "events/nodes/FlowNodes.h"
#include "events/nodes/TextNodes.h"

#include <algorithm>

namespace Halvek::Event {

const std::vector<NodeScreen>& NodeScreens()
{
    // The views point at string constants, which live as long as the program.
    static const std::vector<NodeScreen> screens{
        {"ApprenticeNode", "ApprenticePanel"}, {"AstrologyNode", "AstrologyPanel"}, {"BottleNode", "BottleSpacePanel"},
        {"CatapultNode", "PlankPanel"},        {"ConditionNode", Screens::kDice},   {"CookNode", Screens::kPotEscape},
        {"DiceNode", Screens::kDice},          {"EndInfoNode", "EndInfoPanel"},     {"FightNode", "FightPanel"},
        {"FootlogNode", "FootlogPanel"},       {"HitDragonNode", "HitDragonPanel"}, {"MulFightNode", "FightPanel"},
        {"PharmacyNode", "PharmacyPanel"},     {"ProcessNode", Screens::kProcess},  {"ReasoningNode", "ReasoningPanel"},
        {"RollStoneNode", "StoneFallPanel"},   {"SpellNode", "SpellPanel"},         {"TriDialogNode", "DialogPanel"},
        {"WorkshopNode", "WorkshopPanel"},
    };
    return screens;
}

std::string_view ScreenOpenedBy(const ETNode& node)
{
    // A condition node that does not move on by itself waits for the dice it rolls.
    if (const auto* condition = dynamic_cast<const ConditionNode*>(&node); condition != nullptr && condition->SelfDriven())
        return {};
    if (const auto* dialog = dynamic_cast<const TriDialogNode*>(&node); dialog != nullptr && dialog->AimDialogue.empty())
        return {};
    // Action nodes have no row in the table, so they are answered here in full. A node without an
    // action casts to null and opens nothing.
    if (const auto* actionNode = dynamic_cast<const ActionNode*>(&node)) {
        const auto* cook = dynamic_cast<const EventEditor::Action::ChangeCookState*>(actionNode->action().get());
        if (cook != nullptr && cook->AniState == EventEditor::Action::PotAniState::ToPot) return Screens::kPotEscape;
        return {};
    }
    const std::string_view kind = node.KindName();
    const auto& screens = NodeScreens();
    // Matches the name, not the class, so a derived or renamed kind needs its own row:
    // RollStoneNode and CookMulNode share a base, yet only the first has a screen.
    const auto it = std::find_if(screens.begin(), screens.end(), [&](const NodeScreen& s) { return s.kind == kind; });
    return it != screens.end() ? it->screen : std::string_view();
}

} // namespace Halvek::Event
