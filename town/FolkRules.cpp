/*
 * Decides who in the player's party may beg, how likely a beg is to succeed and what it brings
 * home, and runs the trade of a prayer item for food. Beg compares one random draw with the
 * candidate's rate and, on success, hands over to GrantBeg, which tries its sources in a fixed
 * order and stops at the first that applies. Food from either begging or trading goes through
 * AddFood. There is no state here: everything is read from the player and the configuration, and
 * results land in the player's items.
 */
#include "town/FolkRules.h"

#include "data/config/CharacterRecords.h"
#include "data/config/ItemRecords.h"
#include "data/logic/BaseItemLogic.h"
#include "data/logic/ItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"

#include <cmath>

namespace Halvek {

namespace {

using Logic::FormatText;

// Null means the candidate is not a partner, which the rules here treat as the player begging in
// person.
const Logic::PartnerLogic* AsPartner(const Logic::CharacterLogic& c)
{
    return dynamic_cast<const Logic::PartnerLogic*>(&c);
}

// One unit of food made from the record, added to the player's items (merged with a stack of its id).
std::shared_ptr<Logic::BaseItemLogic> AddFood(Logic::PlayerLogic& player, const Config::FoodData& record)
{
    auto food = std::make_shared<Logic::FoodLogic>();
    food->Init(record);
    food->count = 1;
    food->itemType = Config::ItemType::Food;
    player.AddItem(food);
    // The unit just made is returned so that the callers can name it in their tips.
    return food;
}

} // namespace

// The pointers are borrowed from the player and its partners, so the list must not outlive either.
std::vector<Logic::CharacterLogic*> FolkRules::Candidates(Logic::PlayerLogic& player)
{
    std::vector<Logic::CharacterLogic*> list{&player};
    for (const auto& partner : player.partners)
        if (partner != nullptr) list.push_back(partner.get());
    return list;
}

float FolkRules::BegRate(const Logic::CharacterLogic* candidate)
{
    if (candidate == nullptr) return 0.f;
    const Logic::PartnerLogic* partner = AsPartner(*candidate);
    return partner != nullptr ? partner->_begRate : 1.f;
}

int FolkRules::RatePercent(const Logic::CharacterLogic* candidate)
{
    // Rounded, not cut off: a rate of 0.125 gives 12.5 and shows as 13, where a plain cast would
    // show 12.
    return static_cast<int>(std::lround(BegRate(candidate) * 100.f));
}

std::string FolkRules::RateText(const Logic::CharacterLogic* candidate)
{
    return FormatText(kRateText, {RatePercent(candidate)});
}

bool FolkRules::IsBegHelp(const Logic::BaseItemLogic& item)
{
    if (item.ItemType() != Config::ItemType::Equip) return false;
    // The item itself only says that it is equipment; its kind is in the configuration record, and
    // equipment without a record does not count as help.
    const Config::EquipData* record = Mgr::ConfigDataMgr::Instance().GetEquipDataById(item.Id());
    return record != nullptr && record->EquipType == Config::EquipType::Help &&
        record->EquipHelpType == Config::EquipHelpType::Beg;
}

std::vector<std::shared_ptr<Logic::BaseItemLogic>> FolkRules::BegHelpItems(const Logic::PlayerLogic& player)
{
    std::vector<std::shared_ptr<Logic::BaseItemLogic>> list;
    for (const auto& item : player.items)
        if (item != nullptr && IsBegHelp(*item)) list.push_back(item);
    return list;
}

bool FolkRules::Beg(Logic::PlayerLogic& player, const Logic::CharacterLogic& candidate)
{
    // With a rate of 0.3 a draw of 0.25 succeeds and one of 0.31 fails. The player's rate of 1
    // covers the whole range, so the player's own beg cannot fail.
    const float draw = Mgr::GameRandom::Engine().Range(0.f, 1.f);
    if (!BegSucceeds(BegRate(&candidate), draw)) {
        Logic::LogicContext::ShowTip(FormatText(kFailTip, {candidate.Name()}));
        return false;
    }
    GrantBeg(player, candidate);
    return true;
}

// Sources in order: the partner's own mendicity groups, then a random beg entry from the
// configuration, then a single random food. Only the food branch shows its tip here.
void FolkRules::GrantBeg(Logic::PlayerLogic& player, const Logic::CharacterLogic& candidate)
{
    const Mgr::ConfigDataMgr& config = Mgr::ConfigDataMgr::Instance();
    const Logic::PartnerLogic* partner = AsPartner(candidate);
    // A partner whose record is gone begs as one without mendicity groups.
    const Config::PartnerData* partnerRecord = partner != nullptr ? config.GetPartnerDataById(partner->Id()) : nullptr;
    if (const Config::PartnerData* record = partnerRecord; record != nullptr && !record->MendicityGroups.empty()) {
        // The rates are copied in group order, so the index drawn from them is also the index of
        // the group.
        std::vector<float> rates;
        rates.reserve(record->MendicityGroups.size());
        for (const Config::PartnerMendicityGroup& group : record->MendicityGroups) rates.push_back(group.Rate);
        const int index = Mgr::GameMgr::RandValueBaseWeightHelp(rates);
        // Once a partner has groups, a draw that yields nothing ends the beg here; it does not
        // fall through to the common sources below.
        if (index < 0 || index >= static_cast<int>(record->MendicityGroups.size())) return;
        const Config::MendicityData* data =
            config.GetRandMendicityData(record->MendicityGroups[static_cast<std::size_t>(index)].Id);
        if (data == nullptr || data->Ids.empty()) return;
        player.GetItemByType(data->Type, Mgr::GameMgr::GetRandData(data->Ids), 1, true);
        return;
    }
    // Reached by the player and by partners without groups. A null entry leads on to the food
    // below.
    if (const Config::ItemTypeQuaData* entry = config.GetRandBegItemType()) {
        player.GetItemByType(entry->Type, entry->Id, 1, true);
        return;
    }
    const Config::FoodData* record = config.GetRandFoodData();
    if (record == nullptr) return;
    const auto food = AddFood(player, *record);
    if (partner != nullptr) Logic::LogicContext::ShowTip(FormatText(kPartnerFoodTip, {candidate.Name(), food->Name()}));
    else Logic::LogicContext::ShowTip(FormatText(kPlayerFoodTip, {food->Name()}));
}

// Checks the prayer item, then the food record, and only then takes payment.
bool FolkRules::Trade(Logic::PlayerLogic& player)
{
    if (!player.JudgeHasItem(kTradePrayId, Config::ItemType::Pray)) {
        Logic::LogicContext::ShowTip(kNoPrayTip);
        return false;
    }
    // The record is fetched before the item is spent, so a missing record costs the player
    // nothing.
    const Config::FoodData* record = Mgr::ConfigDataMgr::Instance().GetRandFoodData();
    if (record == nullptr) return false;
    player.CostAimItem(kTradePrayId, 1, Config::ItemType::Pray);
    const auto food = AddFood(player, *record);
    Logic::LogicContext::ShowTip(FormatText(kTradeTip, {food->Name()}));
    return true;
}

} // namespace Halvek
