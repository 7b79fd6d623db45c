/*
 * Follows achievements from a raised counter to a granted reward. AddAchieveCountByType adds to
 * the counter of an action type and rechecks the achievements of that type; CheckCondition asks
 * RuleHolds about the record's rule, marks the achievement reached and may call GetReward, which
 * grants and saves. States and counters live in GeneralInfo, wheel rewards in RouletteInfo.
 * InitAllAchieves creates missing states and counters, and a type without a counter is neither
 * counted nor checked.
 */
#include "data/logic/AchieveLogic.h"

#include "data/config/ConfigAssets.h"
#include "data/config/MetaRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ProfileMgr.h"

#include <algorithm>

namespace Halvek::Logic {

namespace {

bool Contains(const std::vector<int>& list, int id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The rule of an achievement type; nullopt when the check must end without its follow-up steps.
std::optional<bool> RuleHolds(const Config::AchieveItemData& data, GeneralInfo& info, int counter)
{
    using A = Config::AchieveActionType;
    PlayerLogic* player = LogicContext::Player();
    switch (data.ActionType) {
    case A::CharacterType_GetNewCharacter: {
        std::vector<int>& unlocked = info.UnlockedProfessionsList();
        // A record that names characters needs all of them unlocked; one missing id ends the check
        // with nullopt rather than false.
        if (data.IsAimCharacter) {
            for (int id : data.CharacterId) {
                if (!Contains(unlocked, id)) return std::nullopt;
            }
            return true;
        }
        return static_cast<int>(unlocked.size()) > data.ActionCount;
    }
    case A::CharacterType_FixedTeamType: {
        // The player must be the first listed character and the party must match Apprentice in
        // members and size. With apprentices 4 and 7, a party of 4 and 7 can pass, adding 9 makes
        // it false, and 4 alone gives nullopt.
        if (data.CharacterId.empty() || !player) return std::nullopt;
        std::vector<int> party;
        for (const auto& p : player->partners) {
            if (p) party.push_back(p->Id());
        }
        for (int id : data.Apprentice) {
            if (!Contains(party, id)) return std::nullopt;
        }
        return player->Id() == data.CharacterId.front() && party.size() == data.Apprentice.size();
    }
    // Measures how far distance has fallen below 108000: at 107000 the result is 1000, which meets
    // an ActionCount of 1000 or less.
    case A::CharacterType_TravelDis: return player && 108000 - player->distance >= data.ActionCount;
    case A::CharacterType_DefeatAimEnemy: return Contains(info.defeatAimCharacterId, data.EnemyId);
    // Types without a rule of their own are met once the counter reaches ActionCount.
    default: return counter >= data.ActionCount;
    }
}

} // namespace

void AchieveLogic::Init(const Config::AchieveItemData& data)
{
    id = data.Id;
}

void AchieveLogic::CheckCondition()
{
    // A reached achievement is not tested again, so its tip is not repeated.
    if (hasReached || hasGetReward) return;
    const Config::AchieveItemData* data = Mgr::ConfigDataMgr::Instance().GetAimAchieveItemDataById(id);
    if (!data) return;
    GeneralInfo& info = GeneralInfo::Instance();
    const int* counter = info.achieveProcessDic.Find(data->ActionType);
    // Even the rules that ignore the counter's value need the counter to exist.
    if (!counter) return;
    const std::optional<bool> met = RuleHolds(*data, info, *counter);
    // nullopt stops here, while a plain false still goes on to UnlockNewCharacter below.
    if (!met) return;
    if (*met) {
        hasReached = true;
        LogicContext::Send("TipPanelShowAchieveTip", std::string("\"" + data->Name + "\"\n成就已达成！"));
    }
    if (LogicContext::Player()) info.UnlockNewCharacter();
    if (!hasReached || hasGetReward) return;
    // A wheel-slot reward is granted when the achievement is reached, together with its other rewards,
    // once however many wheel-slot entries the record lists.
    const bool hasSlotReward =
        std::any_of(data->ActionRewards.begin(), data->ActionRewards.end(),
                    [](const Config::AchieveReward& r) { return r.RewardType == Config::AchieveRewardType::UnlockWheelSlot; });
    // Without a slot reward the achievement stays reached but unrewarded until something else
    // calls GetReward.
    if (hasSlotReward) GetReward();
}

void AchieveLogic::GetReward()
{
    if (hasGetReward) return;
    const Config::AchieveItemData* data = Mgr::ConfigDataMgr::Instance().GetAimAchieveItemDataById(id);
    // Marked first: the grants below raise counters that check achievements again.
    hasGetReward = true;
    if (data) {
        RouletteInfo& wheel = RouletteInfo::Instance();
        GeneralInfo& info = GeneralInfo::Instance();
        for (const Config::AchieveReward& reward : data->ActionRewards) {
            switch (reward.RewardType) {
            case Config::AchieveRewardType::SoulEquip: {
                // Equipment already held is skipped. The break leaves only the switch, so the
                // remaining rewards are still granted.
                if (wheel.HoldsEquipId(reward.EquipId)) break;
                const Config::RouletteEquipData* equipData =
                    Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(reward.EquipId);
                if (!equipData) break;
                auto equip = std::make_shared<RouletteEquip>();
                equip->Init(*equipData);
                wheel.GetEquip(equip, true);
                break;
            }
            case Config::AchieveRewardType::SoulScore: wheel.AddSoulScore(static_cast<float>(reward.Count)); break;
            case Config::AchieveRewardType::Title: info.GetTitle(reward.TitleId); break;
            case Config::AchieveRewardType::Character: info.GetNewCharacter(reward.CharacterId); break;
            case Config::AchieveRewardType::UnlockWheelSlot: {
                std::vector<int>& slots = wheel.UnlockWheelSlotsList();
                // Slot ids stay unique, so two rewards that unlock the same slot add it once.
                if (!Contains(slots, reward.UnlockWheelSlotId)) slots.push_back(reward.UnlockWheelSlotId);
                break;
            }
            }
        }
    }
    LogicContext::Send("BeginSecondPageRefreshRouletteTip");
    // The wheel first: a quit between the two writes must not leave a rewarded achievement whose soul
    // score or equipment was never stored.
    Mgr::ProfileMgr::Get().SaveRouletteInfo();
    Mgr::ProfileMgr::Get().SaveGeneralInfo();
}

void GeneralInfo::InitAllAchieves()
{
    if (const Config::AchieveConfig* config = Mgr::ConfigDataMgr::Instance().GetAchieveConfig()) {
        for (const Config::AchieveItemData& record : config->BaseItemList) {
            // Matching by id makes this repeatable: existing states keep their flags and only new
            // records are added.
            const bool held =
                std::any_of(achieves.begin(), achieves.end(), [&](const auto& a) { return a && a->id == record.Id; });
            if (held) continue;
            auto state = std::make_shared<AchieveLogic>();
            state->Init(record);
            achieves.push_back(state);
            // Several achievements can share an action type, so a counter that already holds
            // progress must not be set back to zero.
            if (!achieveProcessDic.ContainsKey(record.ActionType)) achieveProcessDic.Set(record.ActionType, 0);
        }
    }
    // Existing progress may already meet a newly added record, so the check comes before the save.
    CheckAllAchieve();
    Mgr::ProfileMgr::Get().SaveGeneralInfo();
}

void GeneralInfo::CheckAllAchieve()
{
    // By index: a check may grant a role, which appends nothing here but may save.
    for (std::size_t i = 0; i < achieves.size(); ++i) {
        if (achieves[i]) achieves[i]->CheckCondition();
    }
}

// Goes through the config records because a state stores only its id, not its action type.
void GeneralInfo::CheckAimTypeAchieve(Config::AchieveActionType achieveType)
{
    const Config::AchieveConfig* config = Mgr::ConfigDataMgr::Instance().GetAchieveConfig();
    if (!config) return;
    for (const Config::AchieveItemData& record : config->BaseItemList) {
        if (record.ActionType != achieveType) continue;
        auto it = std::find_if(achieves.begin(), achieves.end(), [&](const auto& a) { return a && a->id == record.Id; });
        if (it != achieves.end()) (*it)->CheckCondition();
    }
}

void GeneralInfo::AddAchieveCountByType(Config::AchieveActionType type, int tmpValue)
{
    // Raised before the check so that this step can complete an achievement: under the default
    // rule, 9 of 10 plus 1 is enough.
    if (int* counter = achieveProcessDic.Find(type)) *counter += tmpValue;
    CheckAimTypeAchieve(type);
    // The travelled distance grows on every frame of a journey: it goes to disk with the step's next save
    // (which writes this record too), not with a write per frame. A reached achievement saves itself.
    if (type == Config::AchieveActionType::CharacterType_TravelDis) return;
    Mgr::ProfileMgr::Get().SaveGeneralInfo();
}

// Reached is enough here, whether or not the reward was taken; an unknown id gives false.
bool GeneralInfo::GetAimAchieveHasFinishedById(int id) const
{
    for (const auto& a : achieves) {
        if (a && a->id == id) return a->hasReached;
    }
    return false;
}

} // namespace Halvek::Logic
