#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Halvek {

namespace Logic {
class PlayerLogic;
} // namespace Logic

// The rules of the rest stop that hold without its widgets: where each figure of the cast stands, who
// comes back from begging with food and what food, and how a chat line takes the partners' names.
class RestRules {
public:
    // Below this the pilgrim still looks fresh enough for every begging trip to succeed.
    static constexpr int kFreshFatigue = 16;
    static constexpr float kBegChance = 0.5f;
    // The share of openings that find an item lying by the river.
    static constexpr float kDropRate = 0.4f;
    static constexpr const char* kFoodTip = "获得一份<{0}>";

    // The place of figure `id` (0 the player) under the person part.
    static Engine::Vector2 GetPersonPos(int id);
    // `r` is the trip's uniform draw in [0, 1].
    static bool BegSucceeds(int fatigue, float r);
    static bool DropsAtOpening(float r) { return r < kDropRate; }

    // A successful trip of the partner with record `partnerId`: by the record's mendicity groups, or the
    // food record 0 when it has none. A partner without a record begs as one without groups.
    static void GrantBeggedFood(Logic::PlayerLogic& player, int partnerId);

    // The names that fill a chat group's lines, in the order of `partnerIds`: the name a partner of the
    // player bears, else its record's name, else nothing.
    static std::vector<std::string> ChatNames(const std::vector<int>& partnerIds, const Logic::PlayerLogic& player);
    // A line with {0}, {1}, ... filled from `names`; a placeholder past the names, or one the content
    // wrote wrongly, stays in the line as written, so that a chat never breaks on its text.
    static std::string FormatLine(std::string_view line, const std::vector<std::string>& names);
};

} // namespace Halvek
