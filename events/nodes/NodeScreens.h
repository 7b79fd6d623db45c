#pragma once

#include <string_view>
#include <vector>

namespace Halvek::Event {

class ETNode;

// The screens an event graph opens. The dice and the process panel are opened by their nodes; the others
// by the journey screen for the node its event stands on, and the pot escape also by the cooking action
// that drops the player into the pot.
namespace Screens {
inline constexpr const char* kDice = "DicePanel";
inline constexpr const char* kProcess = "ProcessPanel";
inline constexpr const char* kPotEscape = "EscapePanel";
} // namespace Screens

struct NodeScreen {
    std::string_view kind;
    std::string_view screen;
};

// Each node kind that opens a screen when its graph reaches it, in kind order. A condition node opens the
// dice only when its condition is rolled for, and a dialogue node the dialogue only when it names one.
const std::vector<NodeScreen>& NodeScreens();

// The screen `node` opens when its graph reaches it, or empty when it opens none.
std::string_view ScreenOpenedBy(const ETNode& node);

} // namespace Halvek::Event
