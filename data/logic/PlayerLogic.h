/*
 * Gathers the state of the life being played in one object and declares the operations that act on
 * it. Init starts a life, Reborn starts the next one through Init, and Load brings a saved one
 * back by letting its apprentices load while it is the current player. Attribute changes go
 * through SetAttr and SetFightAttr, which add to the base versions the event's running totals,
 * wheel bonuses and unlock progress. Shares from the wheel and titles stay in maps of their own
 * and are summed by AttrBonus when asked for. Since the fields are public, code that writes them
 * directly skips these reactions.
 */
#pragma once

#include "data/config/CharacterRecords.h"
#include "data/config/EffectRecords.h"
#include "data/logic/BabelItemLogic.h"
#include "data/logic/BaseItemLogic.h"
#include "data/logic/CharacterLogic.h"
#include "data/logic/EventNodeRecordPara.h"
#include "data/logic/GodLogic.h"
#include "data/logic/NetString.h"
#include "data/logic/NpcLogic.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/RouletteEquip.h"
#include "data/logic/TalentLogic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace Halvek::Logic {

// A .NET DateTime as saved: 100-nanosecond ticks and the kind bits.
struct NetDateTime {
    std::int64_t ticks = 0;
    int kind = 0;
};

// A blackboard variable of an event graph as the apprentice placeholders read it.
struct BlackboardVariable {
    std::string name;
    // Empty means the variable has no whole number, which is not the same as holding 0.
    std::optional<int> intValue;
};

// The whole state of the current life. Fields are public, in declaration order under their saved names,
// after the base fields: they are the schema of the "Player" save. Two members (`r_RandPartnerAddFAttrs`
// and `specialAttr`) are declared here and in CharacterLogic; they are distinct and reached as
// `CharacterLogic::name` for the base one. Objects shared between lists (a partner in `partners` and
// `_curEvePartner`) are one shared object.
//
// The operations are grouped by concern across PlayerLogic*.cpp: attributes and currencies, life cycle
// and travel, event bookkeeping, inventory, apprentices, talents.
class PlayerLogic : public CharacterLogic {
public:
    PlayerLogic() = default;

    // Attributes and currencies
    void SetAttr(AttrType type, int value, bool isAdd) override;
    // `isFight` tells a change made in battle from any other: a dead player gets the restart
    // button from here only outside a fight.
    void SetFightAttr(FightAttrType type, int value, bool isAdd, bool isFight) override;
    void AddConsumables(ConsumablesType type, int value);
    // Changes nothing. A currency without an entry fails even for a price of 0.
    bool JudgeConsumablesEnough(ConsumablesType type, int value) const;
    // Pays value; false (and nothing paid) when the funds do not reach it or the currency cannot be paid.
    bool CostConsumables(ConsumablesType type, int value);
    int GetConsumable(ConsumablesType type) const;
    // These name methods need no life. An unnamed attribute answers an empty text, while an
    // unnamed quality answers 初.
    static std::string GetAttrTypeName(AttrType type);
    static std::string GetFightAttrTypeName(FightAttrType type);
    static std::string GetCompareTypeName(Config::CompareType type);
    static std::string GetQualityName(Config::ItemQuality quality);
    // Names the level passed in, not this life's own `WorkshopLv`.
    std::string GetWorkshopLvName(Config::WorkshopLv lv) const;

    // Life cycle, travel, time, titles
    void Init() override;
    // Resets the life through Init and also clears the event manager's ExtraInfo, which outlives a
    // single life.
    void Reborn() override;
    // The life should be owned by a shared pointer at this point: without one it cannot make
    // itself the current player, and the apprentices load against whichever player is.
    void Load() override;
    void InitAttr();
    void InitAttr(int tempId);
    void SetBaseAttr(const Config::CharacterTempData* data);
    // Assigns, so set-up values are not recorded as gains of an event. A fatigue limit of 0 or
    // less becomes 100.
    void SetAttrByData(const Config::CharacterTempData* data, AttrType type);
    void SetFightAttrByData(const Config::CharacterTempData* data, FightAttrType type);
    void TriggerDead();
    // Init grants 5. No floor is applied, so a caller that cares about reaching 0 checks the field
    // itself.
    void SufferTribulation() { --tribulation; }
    void PassMonth(int value) { month += value; }
    std::string GetMonthInfo() const;
    void ChangeDistance(int value);
    // The default of `distance` repeats this number, so the two must change together.
    static constexpr int kJourneyLength = 108000;
    // Derived from what is left: 100000 remaining means 8000 walked. It shrinks when the player
    // walks back, unlike the record kept by `MinDistance`.
    int GetOverDistance() const { return kJourneyLength - distance; }
    float GetTravelSpeed() const { return _travelSpeed; }
    float GetExtraTravelAttr(Config::TravelAttrType type) const;
    // Adding to a missing entry starts from 0, so the first call stores the same value with either
    // flag.
    void SetExtraTravelAttr(Config::TravelAttrType type, float value, bool isAdd);
    void SetWeather(WeatherType type) { CurWeatherType = type; }
    bool JudgeWeather(WeatherType type) const { return CurWeatherType == type; }
    // 15 counts as tired, 16 does not.
    bool JudgeIsTired() const { return GetAttr(AttrType::Fatigue) < 16; }
    void ResetRestAttr();
    void UpgradeWorkshopLv();
    void ResetDisabledCount();
    void AddCurLifeTitle(int tmpTitleId) { curLifeGetTitle.push_back(tmpTitleId); }
    void AddCurLifeSoulScore(float tmpValue);
    float CurLifeGetSoulScore() const { return curLifeGetSoulScore + static_cast<float>(titleInfGetSoulScoreDead); }
    // Takes the raw score without the title bonus. Storing back what CurLifeGetSoulScore answers
    // would fold the bonus in: with a bonus of 5, 40 stored reads 45, and storing 45 reads 50.
    void SetCurLifeGetSoulScore(float value) { curLifeGetSoulScore = value; }

    // Event bookkeeping and progress rules
    void ResetContinentInfo();
    void ResetAreaId();
    std::string GetCurTerName() const;
    Config::EveLvType CurEveLvType() const { return _curEveLvType; }
    static std::string GetEveLvName(Config::EveLvType type);
    std::string GetCurEveLvName() const { return GetEveLvName(_curEveLvType); }
    void AddTraveledEve(const std::string& id);
    void AddOverMainEve(const std::string& info);
    void RefreshEveLv();
    void RemoveMainEve(const std::string& info);
    void AddSkipEve(const std::string& info);
    bool JudgeIsOverMainEve(const std::string& value) const;
    void AddFinishedEve(const std::string& guid);
    bool JudgeEveFinished(const std::string& guid) const;
    // Answers the number of entries in `OverMainEves`; `_finishedEveGuid` is a separate list and
    // does not count here.
    int GetFinishedEveCount() const { return static_cast<int>(OverMainEves.size()); }
    std::string ShowFinishEveLvInfo() const;
    int GetOccuredEventCount() const { return static_cast<int>(occuredEvent.size()); }
    void AddUnlockEvent(const std::vector<std::string>& guids);
    void AddUnlockEvent(const std::string& guid);
    std::string GetUnlockEvent() const;
    void RemoveUnlockEvent(const std::string& guid);
    // Choices are named by the text of their guid.
    void AddChoice(const std::string& choiceGuid);
    bool JudgeChoiceIsOver(const std::string& choiceGuid) const;
    void ClearOverChoice() { OverChoice.clear(); }
    // Appends without looking for the id first, so repeats stay in the list.
    void SetOverPartnerDialog(int id) { OverPartnerDialog.push_back(id); }
    bool CheckOverPartnerDialog(int id) const;
    // SetAttr passes each relative change on to this one, losses included, as requested and before
    // a block or an extra gain; assignments do not arrive here from it.
    void SetCurEveAttr(AttrType type, float value);
    void SetCurEveFightAttr(FightAttrType type, float value);
    void SetCurEveItem(const std::shared_ptr<BaseItemLogic>& logic);
    void SetCurEvePartner(const std::shared_ptr<PartnerLogic>& logic);
    void ResetCurEveReward();
    std::string GetCurEveRewardInfo() const;
    int GetDiceAimValue(AttrType type) const;
    int GetEnemyCount() const;
    int GetPartnerLimit() const;
    bool JudgeTriggerPartnerEve() const;
    int GetFightRoundCount() const { return 3; }
    void ResetRdPartners() { rdPartnerIds.Clear(); }
    void SetRdPartners(const std::vector<BlackboardVariable>& blackboard);
    std::string GetRdPartnerName(int value) const;
    std::shared_ptr<NpcLogic> AddNpc(const std::string& paraName, int paraValue);
    void RemoveNpc(int id);
    std::shared_ptr<NpcLogic> GetNpcById(int id) const;
    void ClearNpc() { npcs.clear(); }

    // Inventory and tower items
    void AddItem(const std::shared_ptr<BaseItemLogic>& l);
    void RemoveItem(const BaseItemLogic* l);
    void RemoveItemUsedCount(const BaseItemLogic* l);
    // Drops this list's hold on the items; one that is also in `_curEveItem` lives on there.
    void ClearItem() { items.clear(); }
    std::string GetItemByType(Config::ItemType type, int id, int count, bool showTip);
    std::string GetItemByData(const Config::ItemNeedData& data, bool showTip);
    bool JudgeHasItem(int id, Config::ItemType type) const;
    bool JudgeHasItem(Config::ItemType type, int id, int count) const;
    bool JudgeHasItemType(Config::ItemType type) const;
    std::shared_ptr<BaseItemLogic> GetPlayerItem(int itemId, Config::ItemType type) const;
    void UseItem(Config::ItemType type, int id, int count);
    // Pays count pieces of the item, oldest entries first; false (nothing paid) when fewer are held.
    bool CostAimItem(int itemId, int count, Config::ItemType type);
    void AddBabelItem(const std::shared_ptr<BabelItemLogic>& l, bool showTip);
    void RemoveBabelItem(const BabelItemLogic* l);
    void BabelHelpTakeEffect();

    // Apprentices and fight support
    void AddPartner(const std::shared_ptr<PartnerLogic>& logic, std::function<void()> ac, bool giveName);
    void TriggerParterTalentEffect(const std::shared_ptr<PartnerLogic>& newPartnerLogic);
    void RemovePartner(const PartnerLogic* logic, bool needRefresh);
    void RemovePartner(int id);
    void RemovePartnerByCount(int count);
    void CatchPartner(int count, bool isRescued);
    void RescuePartnerById(int id);
    void CatchPartnerById(const std::vector<int>& ids);
    void CatchParterById(int id);
    bool JudgeHasAimPartner(int id) const;
    bool JudgeInParty(const PartnerLogic* logic) const;
    CharacterLogic* GetRandPartner() const;
    CharacterLogic* GetNextUsefulPartner();
    void AddFollowDistance(int dis);
    void CheckPartnerStory();
    void ResetExtraFightAttr() override;
    void PartnerSkillTakeEffect();
    void PartnerSkillTakeEffect(CharacterLogic* c);
    void PartnerSkillTakeEffect(const LimitConPara& para);
    void PartnerAllSkillTakeEffect();
    void ResetEffectNormalSkill();
    void RefreshPartnerSkill();
    // After partners left (those in `left`) or came back: the composition bonuses follow the party, and
    // the ones who left keep none.
    void RefreshCompositionSkill(const std::vector<std::shared_ptr<PartnerLogic>>& left);
    void RecoverFullHp();
    void RecoverDefence();
    void ClearGod();
    // Shares ownership, so the character lives at least as long as this list keeps it.
    void AddReinCharacter(const std::shared_ptr<CharacterLogic>& c) { reinedCharacters.push_back(c); }
    bool RefreshFightRound(int r);
    void CostNeed(const Config::GodData* data, int index);
    void RefreshGod() {}
    void AddTeamKill(int count);
    float GetSpecialAttr(Config::SpecialEffectType type) const;
    float GetPartnerSpecialEffect(Config::SpecialEffectType type, bool isPer) const;
    void PrintPartnersFightAttr() const;

    // Talents and wheel-treasure bonuses
    void AddTalent(const std::vector<int>& ids);
    void AddTalent(int id, bool showTip);
    void RemoveTalent(const TalentLogic* logic);
    void RemoveTalent(int id);
    void ClearTalent() { talents.clear(); }
    bool CheckHasCopySelfTalent() const;
    void TriggerSpTalentEffect(Config::EffectType type);
    int RefreshTalentCount() const { return refreshTalentCount; }
    void SetRefreshTalentCount(int value);
    // The apprentice-event rates keyed 1, 5, 9 and 13, seeded when the map holds 3 entries or fewer.
    NetDictionary<int, int>& RIncAimPartnerEveRate();
    int GetAimPartnerEveRateByPartnerId(int key);
    // Hands out the saved list itself, so a caller's changes go straight into the life's state.
    std::vector<int>& DefeatEnemy() { return defeatEnemy; }
    NetDictionary<FightAttrType, int>& TalentBattleRewardFA() { return talentBattleRewardFA; }

    // Saved fields after the base ones, in declaration order (1 to 108).
    NetDictionary<ConsumablesType, int> Consumables;
    EventEditor::Editor::CookEndState cookEnd = EventEditor::Editor::CookEndState::Escape;
    std::vector<std::string> occuredEvent;
    int chosenReasoningPerson = 0;
    NetDictionary<int, int> rdPartnerIds;
    NetString curEventGuid;
    std::vector<std::shared_ptr<Event::EventNodeRecordPara>> curEventNodeOptions;
    bool hasTriggerFirstEvent = false;
    NetString LastestEveGuid;
    NetDictionary<AttrType, float> _curEveAttr;
    NetDictionary<FightAttrType, float> _curEveFightAttr;
    std::vector<std::shared_ptr<BaseItemLogic>> _curEveItem;
    std::vector<std::shared_ptr<PartnerLogic>> _curEvePartner;
    bool IsMainEve = false;
    std::vector<std::string> _finishedEveGuid;
    int CurContinentId = -1;
    int TerrainId = -1;
    std::vector<std::string> TraveledEvents;
    std::vector<std::string> OverMainEves;
    std::vector<std::string> SkipMainEves;
    NetDictionary<Config::EveLvType, int> FinishEveLvCounts;
    std::vector<std::string> _unlockedEvents;
    Config::EveLvType _curEveLvType = Config::EveLvType::Normal;
    float PartnerEveRate = 0.5f;
    float DieEveRate = 0;
    int MainEveIndex = -1;
    std::vector<std::string> OverChoice;
    std::vector<int> OverPartnerDialog;
    bool IsRestEve = false;
    bool curEventCanReStart = true;
    FightEndState curFightEndState = FightEndState::Win;
    std::vector<std::shared_ptr<GodLogic>> calledGod;
    std::vector<std::shared_ptr<CharacterLogic>> reinedCharacters;
    // The partners are the keys, and Load goes through them so that absent apprentices have their
    // skills ready when they return.
    NetDictionary<std::shared_ptr<PartnerLogic>, int> leavingCharacters;
    std::vector<int> defeatEnemy;
    int WinCount = 0;
    int _teamKill = 0;
    std::vector<std::shared_ptr<BabelItemLogic>> BabelItemLogics;
    std::shared_ptr<PartnerLogic> CurHelpGod;
    std::vector<std::shared_ptr<BaseItemLogic>> items;
    std::vector<std::int64_t> mailGotRewardIds;
    std::vector<std::shared_ptr<NpcLogic>> npcs;
    std::vector<std::shared_ptr<PartnerLogic>> partners;
    // A separate list: ChangeDistance and ResetRestAttr walk `partners` alone, while Load covers
    // these too.
    std::vector<std::shared_ptr<PartnerLogic>> caughtPartner;
    int beginLeafCount = 0;
    NetString CurPartnerGrade;
    NetDictionary<Config::SpecialEffectType, Other::AttrValue> specialAttr;
    bool CanFreeRefreshSkill = true;
    // ResetRestAttr sets it back to this same 3.
    int PrayCount = 3;
    NetDateTime leftTime;
    bool initOver = false;
    std::vector<std::shared_ptr<TalentLogic>> talents;
    int extraTalentCount = 0;
    int refreshTalentCount = 3;
    int influenceDiceValue = 0;
    NetDictionary<AttrType, int> talentBattleReward;
    NetDictionary<FightAttrType, int> talentBattleRewardFA;
    // Empty until someone assigns it, and calling an empty std::function throws, so test it first.
    std::function<void(int)> OnRefreshTalentCount;
    int curTitleId = 0;
    int titleAddGetItemCountRate = 0;
    // AttrBonus adds these when asked, which leaves the stored attributes free of them.
    NetDictionary<AttrType, int> titleInfAttr;
    int titleInfGetSoulScoreDead = 0;
    WeatherType CurWeatherType = WeatherType::Normal;
    Config::WorkshopLv WorkshopLv = Config::WorkshopLv::Normal;
    int tribulation = 0;
    bool isTriDeadEvent = false;
    int addTravelSpeedPerMonth = 0;
    float curTravelDistance = 0;
    // A running total that Init starts at 1; GetMonthInfo works out years from it, 12 months each.
    int month = 0;
    bool isTriggerEndEvent = false;
    bool isTriAbandon = false;
    int aniId = 0;
    bool _isLastEvent = false;
    NetString desc;
    float babelItemEffectRate = 0;
    int CurTravelMonth = 0;
    // Grows by the size of each requested fatigue loss, even where less was left: asking for 10
    // with 4 remaining adds 10.
    int fatigueConsumed = 0;
    int talentExtraWinRate = 0;
    std::tuple<int, int> diceOutMoreThanPara{0, 0};
    bool curPlayTimeAdded = false;
    NetDictionary<Config::TravelAttrType, float> _travelAttrs;
    float _travelSpeed = 320;
    // What is left to walk, kept between 0 and the full length by ChangeDistance; 0 means the
    // whole way is covered.
    int distance = 108000;
    int CurTravelItems = 0;
    int TravelItemLimit = 3;
    // Init must raise this to the full length before the first ChangeDistance of a new life; a
    // minimum that starts at 0 would stay there.
    int MinDistance = 0;
    std::vector<int> curLifeRouletteEquips;
    std::vector<int> curLifeGetTitle;
    std::vector<std::shared_ptr<RouletteEquip>> curLifeGetSoulEquips;
    float curLifeGetSoulScore = 0;
    bool willRebornByAd = true;
    int willRebornByAdCount = 2;
    bool hasGetDoubleSoulScore = false;
    NetDictionary<AttrType, int> r_AttrInf;
    NetDictionary<FightAttrType, int> r_FAttrInf;
    std::tuple<int, int> r_AttrIncByFood{0, 0};
    int r_FightWinCount = 0;
    NetDictionary<int, std::tuple<int, int, int>> r_AddIncByFightWinCounts;
    NetDictionary<int, int> r_CostFatigueDistance;
    // Keyed by the treasure's id. An entry of Luck, 2 and 30 rolls on each gain of Luck and grants
    // 2 more when the roll is below 30.
    NetDictionary<int, std::tuple<AttrType, int, int>> r_GetExtraAttrList;
    // The chance, per attribute, that a decrease is undone: with 25, a roll below 25 puts the old
    // value back.
    NetDictionary<AttrType, int> r_CanBlockAttrDec;
    std::tuple<int, int> r_DecRandEnemiesSpeed{0, 0};
    PartnerFightBonusMap r_AllPartnerAddFAttrs;
    PartnerFightBonusMap r_RandPartnerAddFAttrs;
    NetDictionary<AttrType, int> r_AddFewAttrs;
    int r_RewardYuanAfterSpell = 0;
    int r_PartnerEveRate = 0;
    NetDictionary<int, int> r_IncAimPartnerEveRate;

protected:
    int AttrBonus(AttrType type) const override;
    // The wheel's share alone, since titles have no map for fight attributes.
    int FightAttrBonus(FightAttrType type) const override;

private:
    // The iterator points into `partners`; adding or erasing there can invalidate it, so look the
    // partner up again after a change.
    std::vector<std::shared_ptr<PartnerLogic>>::iterator FindPartner(const PartnerLogic* logic);
};

} // namespace Halvek::Logic
