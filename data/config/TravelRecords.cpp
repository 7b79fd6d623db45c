/*
 * Decides which travel items, events and dialogs apply to the player, and plays a travel item when
 * its turn comes. The weight and index queries read the player's history through LogicContext;
 * TakeEffect then opens an event or hands over an item and reports back through a callback.
 * Without a player, the checks that need one answer false or -1 instead of failing. The field
 * lists at the end name the members of each record, so a new member belongs there as well.
 */
#include "data/config/TravelRecords.h"

#include "data/config/ConfigReader.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/JourneyScreen.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/ui/TipParas.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>

namespace Halvek::Config {

namespace {

constexpr float TravelTipOffsetY = -700.0f;

void ShowTravelTip(const std::string& text, std::function<void()> finish)
{
    Logic::LogicContext::Send("TipPanelShowTip",
                              UI::BaseTipPara().SetInfo(text).SetOffsetY(TravelTipOffsetY).SetAction(std::move(finish)));
}

bool Holds(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Searches TraveledEvents, a different list from the occuredEvent one that
// TerrainData::JudgeHasOccured reads. Without a player no event counts as travelled.
bool HasTraveledEvent(const std::string& guid)
{
    const auto* player = Logic::LogicContext::Player();
    return player != nullptr && Holds(player->TraveledEvents, guid);
}

} // namespace

bool TravelEveData::JudgeHasOccurOver(const std::vector<std::string>* occuredEve) const
{
    // The player matters only when no list is passed; a caller with its own list gets an answer
    // even without one.
    if (occuredEve == nullptr && Logic::LogicContext::Player() == nullptr) {
        return false;
    }
    // all_of is true for an empty range, so a record without events counts as over.
    return std::all_of(Events.begin(), Events.end(), [&](const EventTreeData& event) {
        if (occuredEve != nullptr) {
            return std::find(occuredEve->begin(), occuredEve->end(), event.Guid) != occuredEve->end();
        }
        return HasTraveledEvent(event.Guid);
    });
}

// Collects the events that are untravelled and whose own conditions hold, then draws one. With
// events 0 to 3, where 1 is travelled and 3 fails its conditions, the draw is between 0 and 2. The
// result is an index into Events, or -1 when nothing is left.
int TravelEveData::GetRandUsefulEveIndex() const
{
    if (Logic::LogicContext::Player() == nullptr) {
        return -1;
    }
    std::vector<int> useful;
    for (std::size_t i = 0; i < Events.size(); ++i) {
        if (!HasTraveledEvent(Events[i].Guid) && Events[i].JudgeConditions()) {
            useful.push_back(static_cast<int>(i));
        }
    }
    return useful.empty() ? -1 : Mgr::GameMgr::GetRandData(useful);
}

float TravelEveData::GetRealWeight() const
{
    const auto* player = Logic::LogicContext::Player();
    return GetTestWeight(player != nullptr ? player->GetFinishedEveCount() : 0);
}

// Each finished event shifts the weight by ExtraWeight, which may be negative, and the floor stops
// it at zero. Weight 10 with ExtraWeight -2 gives 4 after three events; after six the sum is -2
// and becomes 0.
float TravelEveData::GetTestWeight(int finishCount) const
{
    return std::max(Weight + ExtraWeight * static_cast<float>(finishCount), 0.0f);
}

// The index selects from Events for a branch and from ItemsData for an item. A value outside the
// list, such as the -1 from GetRandUsefulEveIndex, leaves the choice to chance.
void TravelEveData::TakeEffect(std::function<void()> ac, int index) const
{
    // This helper holds ac by reference, so it may only be called before TakeEffect returns. The
    // callbacks handed out below copy ac instead, because they can run after the parameter is
    // gone.
    auto finish = [&ac] {
        if (ac) {
            ac();
        }
    };
    switch (TravelItemType) {
    case TravelItemType::Npc:
        Engine::Log::Info("Npc Over");
        finish();
        return;
    case TravelItemType::Branch: {
        const EventTreeData* event = nullptr;
        if (index >= 0 && index < static_cast<int>(Events.size())) {
            event = &Events[static_cast<std::size_t>(index)];
        } else if (!Events.empty()) {
            // Events whose conditions hold are preferred, but if none do, the draw uses the whole
            // list, so a non-empty branch still gets an event. Unlike GetRandUsefulEveIndex, this
            // does not leave out travelled events.
            std::vector<const EventTreeData*> holding;
            std::vector<const EventTreeData*> all;
            for (const auto& candidate : Events) {
                all.push_back(&candidate);
                if (candidate.JudgeConditions()) {
                    holding.push_back(&candidate);
                }
            }
            event = Mgr::GameMgr::GetRandData(holding.empty() ? all : holding);
        }
        if (event == nullptr) {
            finish();
            return;
        }
        Logic::LogicContext::Send("MainPanelChangeTravelPauseState", true);
        // ac runs while travel is still paused; only then does the callback lift the pause set
        // above and count the finished event towards achievements.
        Logic::JourneyScreen::Current().OccurEvent(*event, [ac] {
            if (ac) {
                ac();
            }
            Logic::LogicContext::Send("MainPanelChangeTravelPauseState", false);
            Logic::GeneralInfo::Instance().AddAchieveCountByType(AchieveActionType::FinishEvent_Travel, 1);
        });
        return;
    }
    case TravelItemType::Item: {
        Logic::PlayerLogic* player = Logic::LogicContext::Player();
        if (player == nullptr) {
            return;
        }
        const ItemTypeData* found = nullptr;
        if (index >= 0 && index < static_cast<int>(ItemsData.size())) {
            found = &ItemsData[static_cast<std::size_t>(index)];
        } else if (!ItemsData.empty()) {
            // The pick is used directly as an index, so the upper bound has to be a value that
            // Range does not return.
            const int pick = Mgr::GameRandom::Shared().Range(0, static_cast<int>(ItemsData.size()));
            found = &ItemsData[static_cast<std::size_t>(pick)];
        }
        if (found == nullptr) {
            finish();
            return;
        }
        // The rate is a percentage chance of two pieces instead of one: at a rate of 30, a roll of
        // 29 gives 2 and a roll of 30 gives 1.
        const int count = Mgr::GameRandom::Engine().Range(0, 100) < player->titleAddGetItemCountRate ? 2 : 1;
        player->GetItemByType(found->Type, found->Id, count, false);
        // Looked up after the grant, so that the first piece of an item is found too.
        const auto entry = player->GetPlayerItem(found->Id, found->Type);
        const bool hasEntry = entry != nullptr;
        const std::string effectDesc = hasEntry ? entry->GetEffectDesc(count) : std::string();
        // Food and medicinal materials show a tip and finish through its action; other types
        // finish at the end of this case without a tip.
        const bool eaten = found->Type == ItemType::Food || found->Type == ItemType::MedicinalMat;
        if (eaten) {
            const std::string text = hasEntry && !effectDesc.empty() ? effectDesc : std::string("似乎没什么效果");
            ShowTravelTip(text, [ac] {
                if (ac) {
                    ac();
                }
                // Fetched again because this callback can run well after the grant, when the outer
                // pointer may no longer be valid.
                auto* player = Logic::LogicContext::Player();
                if (player == nullptr) {
                    return;
                }
                // The first value is a chance, the second an amount. With 25 and 5, a roll of 24
                // adds 5 to Fatigue and a roll of 25 adds nothing; an amount of zero skips the
                // roll.
                const int chance = std::get<0>(player->r_AttrIncByFood);
                const int amount = std::get<1>(player->r_AttrIncByFood);
                if (amount == 0 || Mgr::GameRandom::Engine().Range(0, 100) >= chance) {
                    return;
                }
                player->SetAttr(Logic::AttrType::Fatigue, amount, true);
                const auto* equip = Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(1);
                const std::string name = equip != nullptr ? equip->Name : std::string();
                const std::string tip = name + "生效，" + (amount > 0 ? "额外获得" : "失去") + std::to_string(std::abs(amount)) +
                    "点" + Logic::PlayerLogic::GetAttrTypeName(Logic::AttrType::Fatigue);
                ShowTravelTip(tip, nullptr);
                Mgr::ProfileMgr::Get().Save();
            });
        }
        if (hasEntry) {
            entry->Use(count, false);
        }
        // For eaten items the tip already carries ac, and calling finish here too would run it
        // twice.
        if (!eaten) {
            finish();
        }
        return;
    }
    default: finish(); return;
    }
}

// One main event found in the player's occuredEvent list is enough; NormalEvents are not looked
// at.
bool TerrainData::JudgeHasOccured() const
{
    const auto* player = Logic::LogicContext::Player();
    if (player == nullptr) {
        return false;
    }
    for (const auto& group : EventGroups) {
        for (const auto& event : group.MainEventGroup) {
            if (Holds(player->occuredEvent, event.Guid)) {
                return true;
            }
        }
    }
    return false;
}

// A missing continent gives no terrain rather than failing.
const TerrainData* EveLvData::GetTerrainData() const
{
    return Mgr::ConfigDataMgr::Instance().GetTerrainDataById(ContinentId, TerId);
}

// Null entries count as met, and so does an empty list.
bool EveLvData::CheckCondition() const
{
    return std::all_of(Conditions.begin(), Conditions.end(),
                       [](const auto& condition) { return !condition || condition->CheckResult(); });
}

bool DialogCondition::JudgeResult() const
{
    if (Logic::LogicContext::Player() == nullptr) {
        return false;
    }
    const auto partners = Logic::LogicContext::Party();
    switch (ConditionType) {
    // Value is a minimum: with Value 2, a party of two or three passes and a party of one does
    // not.
    case DialogConditionType::PartnerCount: return static_cast<int>(partners.size()) >= Value;
    case DialogConditionType::AimPartner:
        // Each listed id must be in the party, in any order; an empty list passes.
        return std::all_of(PartnerId.begin(), PartnerId.end(), [&](int id) {
            return std::any_of(partners.begin(), partners.end(),
                               [&](const Logic::PartnerLogic* p) { return p != nullptr && p->Id() == id; });
        });
    }
    return true;
}

// A dialog without conditions passes even when there is no player, since JudgeResult is then not
// called.
bool PartnerDialogData::JudgeCondition() const
{
    return std::all_of(Conditions.begin(), Conditions.end(), [](const auto& c) { return c.JudgeResult(); });
}

// Field lists.

HALVEK_RECORD_FIELDS(TravelEveData, ID, Name, TravelItemType, CurIcon, Weight, ExtraWeight, ItemsData, Events)
HALVEK_RECORD_FIELDS(ItemTypeWeight, CurType, Weight)
HALVEK_RECORD_FIELDS(WeatherWeight, Type, Desc, Weight)
HALVEK_RECORD_FIELDS(EventGroup, Id, MainEventGroup, NormalEvents)
HALVEK_RECORD_FIELDS(TerrainData, Id, Name, TerrainType, EventGroups, Buildings, DailyEve)
HALVEK_RECORD_FIELDS(ContinentData, Id, Name, EveLimit, TerrainDatas)
HALVEK_RECORD_FIELDS(DailyEveData, Id, EveData)
HALVEK_RECORD_FIELDS(EveLvData, Id, Note, ContinentId, TerId, Tags, Conditions)
HALVEK_RECORD_FIELDS(RewardData, RewardType, ItemReward, ConsumablesType, ConsumableValue)
HALVEK_RECORD_FIELDS(BuildingData, Icon, Id, Name, BuildingType, ExistType, DurMinutes, BuildingEffect, InteractionType,
                     DropItems, RewardDatas, EnemyIds)
HALVEK_RECORD_FIELDS(MisConditionData, MissionCondition)
HALVEK_DERIVED_RECORD_FIELDS(CollectCondition, MisConditionData, NeedData)
HALVEK_DERIVED_RECORD_FIELDS(FightCondition, MisConditionData, Id, Count)
HALVEK_DERIVED_RECORD_FIELDS(BuildingCondition, MisConditionData, BuildingType, Count)
HALVEK_RECORD_FIELDS(DeliveryData, DeliveryType, DeliveryNpc, BuildingType)
HALVEK_RECORD_FIELDS(MissionData, Id, MissionType, Desc, Tip, ConditionData, DeliveryData, Rewards, UnlockEve)
HALVEK_RECORD_FIELDS(ChatData, PartnerId, Info, EnablePartners)
HALVEK_RECORD_FIELDS(ChatGroup, GroupId, Note, NeedAimPartner, PartnerIds, ChatDatas)
HALVEK_RECORD_FIELDS(PartnerDialogPara, PartnerId, ActorId)
HALVEK_RECORD_FIELDS(DialogCondition, ConditionType, Value, PartnerId)
HALVEK_RECORD_FIELDS(PartnerDialogData, Id, Note, Conditions, DialogTreeAsset, DialogParas, NeedPlayer, PlayerActorId)

} // namespace Halvek::Config
