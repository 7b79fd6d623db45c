#pragma once

#include "data/config/ConfigEnums.h"
#include "data/logic/LogicEnums.h"

#include <string>
#include <string_view>
#include <vector>

namespace Halvek::UI {

// The attachment of a mail (its ExtraInfo): a JSON object whose values are all strings, e.g.
// {"RewardType":"Item","Count":"2","ItemType":"Equip","Id":"15"}. "RewardType" and "Count" are always
// there; "ConsumablesType" goes with Consumables, "ItemType" and "Id" with Item. Keys match exactly.
// The game only shows what an attachment holds in the log: nothing is granted.
struct MailReward {
    Config::RewardType rewardType = Config::RewardType::Item;
    Config::ItemType itemType{};
    Logic::ConsumablesType consumablesType{};
    int itemId = 0;
    int count = 0;

    // Reads the attachment over the values held: a key that is missing, or whose value is not a string
    // naming a member (or holding a member's number) or a decimal integer, leaves its value as it was.
    // False, with nothing changed, when the text is not a JSON object.
    bool Decode(std::string_view extraInfo);
    // What the mail item logs once it decoded: one line per value.
    std::vector<std::string> LogLines() const;
};

} // namespace Halvek::UI
