// The Buddha title of a finished life.
#include "data/mgr/ConfigDataMgr.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"

#include <map>

namespace Halvek::Mgr {

using namespace Halvek::Config;

// Builds a title from the Buddha records on the same side as the character, player or non-player.
// A first pass files each such record's Id under the level GetLevel gives it; a second strings
// random names together, High first, then Middle and Low while slots remain. The description comes
// from the first record used unless a limited one leads. Without the asset nothing is filed, so
// the name is the bare suffix and the score 0.
std::tuple<std::string, std::string, int> ConfigDataMgr::GetBuddhaName(Logic::CharacterLogic* c) const
{
    const bool isPlayer = dynamic_cast<Logic::PlayerLogic*>(c) != nullptr;
    const auto* config = GetBuddhaConfig();
    static const std::vector<BuddhaData> none;
    const auto& records = config != nullptr ? config->BaseItemList : none;

    std::map<BuddhaLevel, std::vector<int>> filed;
    bool limited = false;
    for (const auto& record : records) {
        if (record.IsPlayer != isPlayer) {
            continue;
        }
        const auto [met, level] = record.GetLevel(c);
        // The flag goes up before this record is filed and stays up, so this record and the later
        // ones go to the front of their level's list: with 2 and 5 filed, a limited 7 gives 7, 2,
        // 5.
        if (isPlayer && record.IsLimit && met) {
            limited = true;
        }
        auto it = filed.find(level);
        if (it == filed.end()) {
            filed.emplace(level, std::vector<int>{record.Id});
        } else if (limited) {
            it->second.insert(it->second.begin(), record.Id);
        } else {
            it->second.push_back(record.Id);
        }
    }

    // Records are filed by Id and read back by position: the asset keeps Id equal to the position.
    const auto at = [&records](int id) -> const BuddhaData* {
        return id >= 0 && static_cast<std::size_t>(id) < records.size() ? &records[static_cast<std::size_t>(id)] : nullptr;
    };
    int slots = 3;
    std::string name;
    std::string description;
    std::string leadingName;
    std::string leadingDescription;
    if (const auto it = filed.find(BuddhaLevel::High); it != filed.end()) {
        // High records are all used, with no cap, so slots can drop below zero; four of them leave
        // -1, and the lower levels are skipped.
        for (const int id : it->second) {
            const auto* record = at(id);
            if (record == nullptr) {
                continue;
            }
            if (limited && record->IsLimit) {
                leadingName = record->GetRandName(BuddhaLevel::High);
                leadingDescription = record->Desc;
            } else {
                name += record->GetRandName(BuddhaLevel::High);
                if (description.empty()) {
                    description = record->Desc;
                }
            }
            --slots;
        }
    }
    if (!leadingName.empty()) {
        name = leadingName + name;
        description = leadingDescription;
    }
    for (const BuddhaLevel level : {BuddhaLevel::Middle, BuddhaLevel::Low}) {
        const auto it = filed.find(level);
        if (slots < 1 || it == filed.end()) {
            continue;
        }
        // The draw never asks for more than the level holds: one High and one Middle leave a
        // single slot for five Low records.
        const int draws = std::min(slots, static_cast<int>(it->second.size()));
        for (const int id : GameMgr::GetRandDatasList(draws, it->second, false)) {
            const auto* record = at(id);
            if (record == nullptr) {
                continue;
            }
            name += record->GetRandName(level);
            if (description.empty()) {
                description = record->Desc;
            }
            --slots;
        }
    }

    const auto count = [&filed](BuddhaLevel level) {
        const auto it = filed.find(level);
        return it != filed.end() ? static_cast<int>(it->second.size()) : 0;
    };
    // The score counts every filed record, named in the title or not: two High and one Middle give
    // 8, enough for the higher suffix, while one of each level gives 6.
    const int score = 3 * count(BuddhaLevel::High) + 2 * count(BuddhaLevel::Middle) + count(BuddhaLevel::Low);
    const char* suffix = limited ? "佛祖" : (score >= 7 || isPlayer ? "佛" : "菩萨");
    return {name + suffix, description, score};
}

} // namespace Halvek::Mgr
