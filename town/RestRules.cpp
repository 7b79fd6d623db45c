/*
 * Works out positions, begging results and chat texts for the rest stop in static functions that
 * keep no state. BegSucceeds takes its draw from the caller, while GrantBeggedFood makes its own
 * draws and changes the player it is given. ChatNames and FormatLine belong together: a
 * placeholder's number is a position in the list of names, so that list must keep the order of the
 * ids.
 */
#include "town/RestRules.h"

#include "data/config/CharacterRecords.h"
#include "data/config/ItemRecords.h"
#include "data/logic/ItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"

#include <memory>

namespace Halvek {

Engine::Vector2 RestRules::GetPersonPos(int id)
{
    // Two figures share a row, even ids on the left and odd ones on the right, and each row stands
    // 200 closer to the middle and 150 higher. Ids 0 and 1 stand at (-330, -313) and (330, -313),
    // ids 2 and 3 at (-130, -163) and (130, -163).
    const int k = id / 2;
    const float sign = id % 2 == 0 ? -1.f : 1.f;
    return {sign * static_cast<float>(330 - 200 * k), static_cast<float>(150 * k - 313)};
}

bool RestRules::BegSucceeds(int fatigue, float r)
{
    // A fatigue of 15 succeeds with any draw; at 16 a draw of 0.5 fails and 0.51 succeeds.
    return fatigue < kFreshFatigue || r > kBegChance;
}

void RestRules::GrantBeggedFood(Logic::PlayerLogic& player, int partnerId)
{
    const Mgr::ConfigDataMgr& config = Mgr::ConfigDataMgr::Instance();
    const Config::PartnerData* record = config.GetPartnerDataById(partnerId);
    if (record == nullptr || record->MendicityGroups.empty()) {
        const Config::FoodData* food = config.GetFoodDataById(0);
        if (food == nullptr) return;
        auto logic = std::make_shared<Logic::FoodLogic>();
        logic->Init(*food);
        player.AddItem(logic);
        Logic::LogicContext::ShowTip(Logic::FormatText(kFoodTip, {logic->Name()}));
        return;
    }
    std::vector<float> rates;
    rates.reserve(record->MendicityGroups.size());
    for (const Config::PartnerMendicityGroup& group : record->MendicityGroups) rates.push_back(group.Rate);
    const int index = Mgr::GameMgr::RandValueBaseWeightHelp(rates);
    // Guards the lookup below against an index that names no group; the trip then brings nothing
    // and shows no tip.
    if (index < 0 || index >= static_cast<int>(record->MendicityGroups.size())) return;
    const Config::MendicityData* data = config.GetRandMendicityData(record->MendicityGroups[static_cast<std::size_t>(index)].Id);
    if (data == nullptr || data->Ids.empty()) return;
    player.GetItemByType(data->Type, Mgr::GameMgr::GetRandData(data->Ids), 1, true);
}

std::vector<std::string> RestRules::ChatNames(const std::vector<int>& partnerIds, const Logic::PlayerLogic& player)
{
    std::vector<std::string> names;
    names.reserve(partnerIds.size());
    for (int id : partnerIds) {
        const Logic::PartnerLogic* own = nullptr;
        for (const auto& partner : player.partners) {
            if (partner != nullptr && partner->Id() == id) {
                own = partner.get();
                break;
            }
        }
        if (own != nullptr) {
            names.push_back(own->Name());
            continue;
        }
        const Config::PartnerData* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id);
        // An unknown id still adds an empty name, since leaving it out would shift every later
        // placeholder by one.
        names.push_back(record != nullptr ? record->Name : std::string());
    }
    return names;
}

std::string RestRules::FormatLine(std::string_view line, const std::vector<std::string>& names)
{
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        // Doubled braces stand for one literal brace, so "{{0}}" becomes "{0}" and is not filled.
        if ((c == '{' || c == '}') && i + 1 < line.size() && line[i + 1] == c) {
            out.push_back(c);
            i += 2;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t index = 0;
        // Reading stops once the number is past the names, so a long row of digits cannot
        // overflow. With two names, "{12}" reads 12, fails the test below and stays as written.
        while (j < line.size() && line[j] >= '0' && line[j] <= '9' && index < names.size() + 1) {
            index = index * 10 + static_cast<std::size_t>(line[j] - '0');
            ++j;
        }
        if (j > i + 1 && j < line.size() && line[j] == '}' && index < names.size()) {
            out += names[index];
            i = j + 1;
            continue;
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

} // namespace Halvek
