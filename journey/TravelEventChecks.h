#pragma once

#include <vector>

namespace Halvek {

namespace Config {
struct ConditionData;
} // namespace Config

// The checks of the travel events, apart from any screen: whether a triggered event's conditions hold
// for the current player, and the developer's statistic of the travel-event draw.
class TravelEventChecks {
public:
    TravelEventChecks() = delete;

    // Attribute conditions chain, a pass going on to the next; the first condition of another kind
    // decides alone. No condition holds.
    static bool JudgeTriEventCondition(const std::vector<Config::ConditionData>& conditions);
    // Draws 10,000 made-up lives of 56 steps on a copy of the current player and logs how often each
    // record came up, the ratio of the small, middle and large chances and the distinct events met.
    static void SimulateRollResult();
};

} // namespace Halvek
