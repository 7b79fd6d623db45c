// PlayerLogic: attributes, currencies, display names, life cycle, travel, time and titles.

#include "data/logic/PlayerLogic.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/RouletteInfo.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/ui/TipParas.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Halvek::Logic {

namespace {

constexpr int JourneyLength = PlayerLogic::kJourneyLength;

} // namespace

// Applies the change through the base class, then runs what depends on it: the panel, the record
// of the current event, partner stories, wheel bonuses and unlock progress. The refill comes after
// the bonuses and the block, so it judges the value they leave.
void PlayerLogic::SetAttr(AttrType type, int value, bool isAdd)
{
    // The old value is copied before the base call overwrites it, and a missing entry is told
    // apart from a stored 0, because a blocked decrease has to restore exactly this state.
    const int* stored = _attrs.Find(type);
    const bool hadEntry = stored != nullptr;
    const int before = hadEntry ? *stored : 0;
    CharacterLogic::SetAttr(type, value, isAdd);
    auto& meta = GeneralInfo::Instance();
    LogicContext::Send("MainPanelRefreshAttrInfo");
    if (isAdd) {
        SetCurEveAttr(type, static_cast<float>(value));
    }
    if (type == AttrType::Fatigue && value < 0) {
        fatigueConsumed += std::abs(value);
        TriggerSpTalentEffect(Config::EffectType::GetAttrByConsumeTi);
    }
    CheckPartnerStory();
    auto& random = Mgr::GameRandom::Engine();
    if (value > 0 && isAdd) {
        // Each entry that matches rolls for itself, so one gain can set off several treasures.
        for (const auto& entry : r_GetExtraAttrList) {
            const auto& [t, amount, chance] = entry.value;
            if (t != type || !(random.Range(0, 100) < chance)) {
                continue;
            }
            // Calling the base version keeps the bonus from counting as a new gain; through this
            // override it would roll for bonuses again, without end for a chance that always
            // succeeds.
            CharacterLogic::SetAttr(type, amount, true);
            if (const auto* equip = Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(entry.key)) {
                LogicContext::Send("TipPanelShowGetAttrTip",
                                   UI::GetAttrPara()
                                       .SetInfo(FormatText("{0}生效，额外获得{1}点{2}",
                                                           {equip->Name, std::to_string(amount), GetAttrTypeName(type)}))
                                       .SetAttrType(type)
                                       .SetIsAdd(true));
            }
        }
    } else if (isAdd && value < 0) {
        // Only a real decrease can be blocked, and blocking puts back what was stored before: cancelling by
        // adding the amount back would ignore the floor, and an assignment is no decrease.
        if (const int* chance = r_CanBlockAttrDec.Find(type); chance != nullptr && random.Range(0, 100) < *chance) {
            // With 12 stored and a change of -5, a successful block puts 12 back. Where no entry
            // existed, the new one is taken out again rather than left at 0.
            if (hadEntry) {
                _attrs.Set(type, before);
            } else {
                _attrs.Remove(type);
            }
        }
    }
    // Works once per entry: with a refill of 20, the attribute is set to 20 the first time it is
    // found at 0 or below, and the entry is dropped, so the next fall stands. The amount is copied
    // first because `refill` points into the map that is then changed.
    if (const int* refill = r_AddFewAttrs.Find(type); refill != nullptr && GetAttr(type) <= 0) {
        const int amount = *refill;
        CharacterLogic::SetAttr(type, amount, false);
        r_AddFewAttrs.Remove(type);
        LogicContext::Send("MainPanelRefreshAttrInfo");
    }
    // This call carries the requested change with its sign; the next one passes no amount, just
    // the attribute whose level may have been reached.
    meta.AddREquipConditionProcess(Config::RUnlockConditionType::GetTotalAtt, value, 0, type, FightAttrType::None,
                                   Config::MonsterType::None, Config::ItemType::Food, WeatherType::Normal, 0, "");
    meta.AddREquipConditionProcess(Config::RUnlockConditionType::CharacterAttrReach, 0, 0, type, FightAttrType::None,
                                   Config::MonsterType::None, Config::ItemType::Food, WeatherType::Normal, 0, "");
}

void PlayerLogic::SetFightAttr(FightAttrType type, int value, bool isAdd, bool isFight)
{
    CharacterLogic::SetFightAttr(type, value, isAdd, isFight);
    // Read after the base call, so a death brought about by this very change is seen at once.
    // During a fight the restart button is left alone here.
    if (_isDead && !isFight) {
        Engine::Log::Info("Dead");
        LogicContext::Send("MainPanelSetRestartButtonState", true);
    }
    if (isAdd) {
        SetCurEveFightAttr(type, static_cast<float>(value));
    }
    GeneralInfo::Instance().AddREquipConditionProcess(Config::RUnlockConditionType::CharacterFightAttrReach, 0, 0, AttrType::None,
                                                      type, Config::MonsterType::None, Config::ItemType::Food,
                                                      WeatherType::Normal, 0, "");
}

// WishPower is the Wish attribute in all four operations: checking one store and paying from another
// would hand out goods for free.
void PlayerLogic::AddConsumables(ConsumablesType type, int value)
{
    if (type == ConsumablesType::WishPower) {
        SetAttr(AttrType::Wish, value, true);
        return;
    }
    Consumables[type] += value;
}

bool PlayerLogic::JudgeConsumablesEnough(ConsumablesType type, int value) const
{
    if (type == ConsumablesType::WishPower) {
        return GetAttr(AttrType::Wish) >= value;
    }
    const int* held = Consumables.Find(type);
    return held != nullptr && *held >= value;
}

bool PlayerLogic::CostConsumables(ConsumablesType type, int value)
{
    switch (type) {
    case ConsumablesType::WishPower:
        if (GetAttr(AttrType::Wish) < value) {
            return false;
        }
        // The price is a relative loss, so a block in SetAttr may put it back; the purchase still
        // counts as paid.
        SetAttr(AttrType::Wish, -value, true);
        return true;
    case ConsumablesType::Money: {
        int* held = Consumables.Find(ConsumablesType::Money);
        if (held == nullptr || *held < value) {
            return false;
        }
        *held -= value;
        return true;
    }
    default: return false;
    }
}

int PlayerLogic::GetConsumable(ConsumablesType type) const
{
    if (type == ConsumablesType::WishPower) {
        return GetAttr(AttrType::Wish);
    }
    if (type == ConsumablesType::Money) {
        const int* held = Consumables.Find(type);
        return held != nullptr ? *held : 0;
    }
    return 0;
}

std::string PlayerLogic::GetAttrTypeName(AttrType type)
{
    switch (type) {
    case AttrType::Wish: return "愿";
    case AttrType::Luck: return "缘";
    case AttrType::Fatigue: return "体";
    case AttrType::Willpower: return "毅";
    case AttrType::FatigueLimit: return "体上限";
    default: return "";
    }
}

std::string PlayerLogic::GetFightAttrTypeName(FightAttrType type)
{
    switch (type) {
    case FightAttrType::Hp: return "血量";
    case FightAttrType::HpLimit: return "血量上限";
    case FightAttrType::Atk: return "攻击力";
    case FightAttrType::Defence: return "护盾";
    case FightAttrType::AtkAimCount: return "攻击目标数量";
    case FightAttrType::AtkSpeed: return "攻击速度";
    case FightAttrType::Crit: return "暴击率";
    case FightAttrType::CritDamage: return "暴击伤害";
    case FightAttrType::OriAtkProcess: return "起始攻击条进度";
    case FightAttrType::DefRate: return "减伤率";
    default: return "";
    }
}

std::string PlayerLogic::GetCompareTypeName(Config::CompareType type)
{
    using Config::CompareType;
    switch (type) {
    case CompareType::Equal: return "等于";
    case CompareType::Less: return "低于";
    case CompareType::More: return "高于";
    case CompareType::LessEqual: return "低于或等于";
    case CompareType::MoreEqual: return "高于或等于";
    }
    return "";
}

std::string PlayerLogic::GetQualityName(Config::ItemQuality quality)
{
    using Config::ItemQuality;
    switch (quality) {
    case ItemQuality::Blue: return "中";
    case ItemQuality::PurPle: return "高";
    case ItemQuality::Orange: return "特";
    case ItemQuality::Red: return "极";
    default: return "初";
    }
}

std::string PlayerLogic::GetWorkshopLvName(Config::WorkshopLv lv) const
{
    switch (lv) {
    case Config::WorkshopLv::Normal: return "普通工坊";
    case Config::WorkshopLv::Middle: return "中级工坊";
    case Config::WorkshopLv::High: return "高级工坊";
    }
    return "";
}

// The wheel and title shares are added up on each call and kept out of the stored attribute, so
// changing either map takes effect on the next call. A wheel share of 3 and a title share of 2
// give 5; a missing entry counts as 0.
int PlayerLogic::AttrBonus(AttrType type) const
{
    int bonus = 0;
    if (const int* wheel = r_AttrInf.Find(type)) {
        bonus += *wheel;
    }
    if (const int* title = titleInfAttr.Find(type)) {
        bonus += *title;
    }
    return bonus;
}

int PlayerLogic::FightAttrBonus(FightAttrType type) const
{
    const int* wheel = r_FAttrInf.Find(type);
    return wheel != nullptr ? *wheel : 0;
}

// Clears what the last life left behind before InitAttr fills in new values, since setting an
// attribute already runs partner story checks and unlock counters.
void PlayerLogic::Init()
{
    CharacterLogic::Init();
    _curType = Config::CharacterType::Mortal;
    partners = {};
    occuredEvent = {};
    talents = {};
    items = {};
    isTriDeadEvent = false;
    isTriggerEndEvent = false;
    isTriAbandon = false;
    _isLastEvent = false;
    // Must be down before InitAttr: it sets fight attributes outside a fight, and with the flag
    // still up each of those calls would bring up the restart button.
    _isDead = false;
    tribulation = 5;
    distance = JourneyLength;
    // The smallest remaining distance can only fall, so it has to begin at the full length.
    MinDistance = JourneyLength;
    month = 1;
    InitAttr();
    ResetContinentInfo();
    hasTriggerFirstEvent = false;
    curEventGuid = "";
    CurPartnerGrade = Mgr::ConfigDataMgr::Instance().GetRandPartnerGrade();
}

void PlayerLogic::Reborn()
{
    CharacterLogic::Reborn();
    Init();
    ResetContinentInfo();
    Mgr::EventMgr::Instance().ExtraInfo.clear();
}

void PlayerLogic::Load()
{
    CharacterLogic::Load();
    // The skill amounts are rebuilt from this player's party, so it is the current one while they are.
    const auto self = std::static_pointer_cast<PlayerLogic>(weak_from_this().lock());
    const auto previous = LogicContext::PlayerPtr();
    // `self` is empty when no shared pointer owns this object; the current player is then left as
    // it is.
    const bool swap = self != nullptr && previous != self;
    if (swap) {
        LogicContext::SetPlayer(self);
    }
    // Every apprentice the life holds, not only the party: a captured or absent one that comes back
    // needs its skills to take their effects off and on again.
    std::vector<std::shared_ptr<PartnerLogic>> held = partners;
    for (const auto& p : caughtPartner) {
        held.push_back(p);
    }
    for (const auto& entry : leavingCharacters) {
        held.push_back(entry.key);
    }
    for (const auto& p : _curEvePartner) {
        held.push_back(p);
    }
    // The same partner can sit in several of the lists. Comparing addresses makes each object load
    // once; a second Load would repeat its work on the same partner.
    std::vector<const PartnerLogic*> loaded;
    for (const auto& p : held) {
        if (p && std::find(loaded.begin(), loaded.end(), p.get()) == loaded.end()) {
            loaded.push_back(p.get());
            p->Load();
        }
    }
    if (swap) {
        LogicContext::SetPlayer(previous);
    }
}

void PlayerLogic::InitAttr()
{
    const auto* record = Mgr::ConfigDataMgr::Instance().GetCharTempDataById(_id);
    _name = record != nullptr ? record->Name : std::string();
    desc = record != nullptr ? record->Desc : std::string();
    SetBaseAttr(record);
    for (const auto& entry : RouletteInfo::Instance().SoulAttr()) {
        const AttrType attr = entry.key;
        const int points = entry.value;
        // One point here is worth 5: with 4 points the limit and the fatigue both rise by 20. The
        // limit goes up first so that the fatigue has room under it.
        if (attr == AttrType::Fatigue) {
            SetAttr(AttrType::FatigueLimit, 5 * points, true);
            SetAttr(AttrType::Fatigue, 5 * points, true);
        } else {
            SetAttr(attr, points, true);
        }
    }
}

void PlayerLogic::InitAttr(int tempId)
{
    _id = tempId;
    InitAttr();
}

// Order matters: FatigueLimit is set before Fatigue, and HpLimit before health is filled up to it.
// Health has no value of its own taken from the record.
void PlayerLogic::SetBaseAttr(const Config::CharacterTempData* data)
{
    for (auto type : {AttrType::Wish, AttrType::Luck, AttrType::FatigueLimit, AttrType::Fatigue, AttrType::Willpower}) {
        SetAttrByData(data, type);
    }
    SetFightAttrByData(data, FightAttrType::HpLimit);
    SetFightAttrToLimit(FightAttrType::Hp);
    for (auto type : {FightAttrType::Atk, FightAttrType::Defence, FightAttrType::AtkAimCount, FightAttrType::AtkSpeed,
                      FightAttrType::Crit, FightAttrType::CritDamage, FightAttrType::OriAtkProcess, FightAttrType::DefRate}) {
        SetFightAttrByData(data, type);
    }
}

void PlayerLogic::SetAttrByData(const Config::CharacterTempData* data, AttrType type)
{
    int a = data != nullptr ? data->GetAttrValue(type) : 0;
    if (a <= 0 && type == AttrType::FatigueLimit) {
        a = 100;
    }
    SetAttr(type, a, false);
}

void PlayerLogic::SetFightAttrByData(const Config::CharacterTempData* data, FightAttrType type)
{
    float v = data != nullptr ? data->GetFightAttrValue(type) : 0.0f;
    // Keeps the health limit at 1 or more, so a character without a record does not start with no
    // health at all.
    if (v < 1 && type == FightAttrType::HpLimit) {
        v = 1;
    }
    // Rounds to the nearest whole number, halves to the even one by default: 2.5 becomes 2 and 3.5
    // becomes 4.
    SetFightAttr(type, static_cast<int>(std::nearbyint(v)), false, false);
}

void PlayerLogic::TriggerDead()
{
    isTriggerEndEvent = true;
    LogicContext::Send("MainPanelSetRestartButtonState", true);
    Dead();
}

// Months are one running total: 7 reads 7月, 24 reads 2年 and 30 reads 2年6月.
std::string PlayerLogic::GetMonthInfo() const
{
    const int m = month;
    if (m < 12) {
        return FormatText("{0}月", {std::to_string(m)});
    }
    if (m % 12 == 0) {
        return FormatText("{0}年", {std::to_string(m / 12)});
    }
    return FormatText("{0}年{1}月", {std::to_string(m / 12), std::to_string(m % 12)});
}

// A positive value brings the goal nearer and a negative one moves it away. The result stays
// within the journey: with 50 left, a step of 200 ends at 0.
void PlayerLogic::ChangeDistance(int value)
{
    distance = std::clamp(distance - value, 0, JourneyLength);
    MinDistance = std::min(MinDistance, distance);
    // Walks over a copy, so a skill refresh that alters the party cannot upset the loop. Partners
    // receive the requested value, not the part left after clamping.
    const auto party = partners;
    for (const auto& p : party) {
        p->RefreshSkillDistance(value);
    }
    // A lifetime counter only grows: walking back in the mist is not travelled distance.
    if (value > 0) {
        GeneralInfo::Instance().AddAchieveCountByType(Config::AchieveActionType::CharacterType_TravelDis, value);
    }
}

float PlayerLogic::GetExtraTravelAttr(Config::TravelAttrType type) const
{
    const float* entry = _travelAttrs.Find(type);
    return entry != nullptr ? *entry : 0.0f;
}

void PlayerLogic::SetExtraTravelAttr(Config::TravelAttrType type, float value, bool isAdd)
{
    if (float* entry = _travelAttrs.Find(type)) {
        *entry = isAdd ? *entry + value : value;
    } else {
        _travelAttrs.Set(type, value);
    }
}

void PlayerLogic::ResetRestAttr()
{
    PrayCount = 3;
    for (const auto& p : partners) {
        p->ResetFoundFoodCount();
    }
}

void PlayerLogic::UpgradeWorkshopLv()
{
    if (WorkshopLv == Config::WorkshopLv::High) {
        LogicContext::ShowTip("工坊已达最高等级，无法升级");
        return;
    }
    // Counting up by one relies on the levels having consecutive values; the check above keeps it
    // from stepping past High.
    WorkshopLv = static_cast<Config::WorkshopLv>(static_cast<int>(WorkshopLv) + 1);
}

void PlayerLogic::ResetDisabledCount()
{
    for (const auto& item : items) {
        item->ResetEnableCount();
    }
}

// The title bonus is added on every grant and again on reading, as the game does.
void PlayerLogic::AddCurLifeSoulScore(float tmpValue)
{
    // With a title bonus of 5, grants of 10 and 20 store 15 and then 40, and CurLifeGetSoulScore
    // reads 45.
    curLifeGetSoulScore = curLifeGetSoulScore + static_cast<float>(titleInfGetSoulScoreDead) + tmpValue;
}

} // namespace Halvek::Logic
