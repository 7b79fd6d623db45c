/*
 * Applies the effects of trained skills to characters and takes them off again. Amounts get their
 * sign from Signed and reach the character as additions, so an on call is cancelled by an off call
 * of the same size. Simple kinds change the character they are given, while FightLimitSkillData
 * can first judge conditions, then picks targets, then applies attribute amounts or one special
 * effect to each. Party, fight screen and player state are read at the moment of the call.
 */
#include "data/config/TrainSkillRecords.h"

#include "data/logic/CombatScreens.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"

#include <algorithm>

namespace Halvek::Config {

namespace {

bool InFight()
{
    return Mgr::GameMgr::Instance().GetPlayerState() == Mgr::PlayerState::Fight;
}

// Turns a configured amount into the delta to add: 5 stays 5 when switched on and becomes -5 when
// switched off, so the pair sums to zero.
int Signed(int value, bool isOn)
{
    return isOn ? value : -value;
}

// Stored attribute with effectNormal, fight-only extra without.
void ApplyFightAmount(Logic::CharacterLogic& c, Logic::FightAttrType type, int amount, bool effectNormal)
{
    if (effectNormal) {
        // The first flag asks for addition; replacing the value instead would wipe other bonuses
        // and break the later removal by a negative amount.
        c.SetFightAttr(type, amount, true, false);
    } else {
        c.SetExtraFightAttr(type, amount, true);
    }
}

} // namespace

// Kinds without their own override, such as EscapeSkillData, end up here and change nothing on the
// character.
void MonsterTrainData::TakeEffect(Logic::CharacterLogic*, bool, bool) const {}

void FightSkillData::TakeEffect(Logic::CharacterLogic* c, bool isOn, bool) const
{
    if (c != nullptr) {
        ApplyFightAmount(*c, FightAttrType, Signed(Value, isOn), EffectNormal);
    }
}

void ExpSkillData::TakeEffect(Logic::CharacterLogic* c, bool isOn, bool) const
{
    // The cast gives null both for a null c and for a character that is not a partner, so one test
    // covers both.
    if (auto* partner = dynamic_cast<Logic::PartnerLogic*>(c)) {
        partner->SetExpAttr(ExpSkillType, static_cast<float>(Signed(Value, isOn)), true);
    }
}

// Compares the payouts earned by val with the count already made, and pays at most once per call.
// With Distance 1000, val 3500 and count 2 the threshold is 3, so it pays and returns true; with
// count 3 it returns false. The caller has to raise its count after true, or the next call pays
// again.
bool GetAttrSkillData::CheckDistance(int val, Logic::CharacterLogic* c, int count) const
{
    const int threshold = Distance != 0 ? val / Distance : 0;
    if (count < threshold) {
        TakeEffect(c, true, true);
        return true;
    }
    return false;
}

void GetAttrSkillData::TakeEffect(Logic::CharacterLogic* c, bool isOn, bool) const
{
    if (c != nullptr) {
        c->SetAttr(AttrType, Signed(Value, isOn), true);
    }
}

// Scales Value by the party's mix, then may cancel it. With Value 5, type High and a party of two
// High and one Primary, ExtraRateByType gives 10, and NeedSameType then turns that into 0 because
// a Primary is present.
int MonsTypeSkillData::ComputeAmount() const
{
    int primary = 0;
    int high = 0;
    for (const auto* partner : Logic::LogicContext::Party()) {
        if (partner == nullptr) {
            continue;
        }
        const auto kind = partner->MonsterType();
        primary += kind == MonsterType::Primary ? 1 : 0;
        high += kind == MonsterType::High ? 1 : 0;
    }
    int amount = Value;
    if (ExtraRateByType) {
        if (type == MonsterType::High) {
            amount *= high;
        } else if (type == MonsterType::Primary) {
            amount *= primary;
        }
    }
    if (NeedSameType) {
        // Only the opposing kind spoils the match; partners that are neither Primary nor High are
        // ignored. For other types it is enough that Primary and High do not both appear.
        bool counts = false;
        if (type == MonsterType::Primary) {
            counts = high == 0;
        } else if (type == MonsterType::High) {
            counts = primary == 0;
        } else {
            counts = primary == 0 || high == 0;
        }
        if (!counts) {
            amount = 0;
        }
    }
    return amount;
}

void MonsTypeSkillData::TakeEffect(Logic::CharacterLogic* c, bool isOn, bool) const
{
    if (c == nullptr || Logic::LogicContext::Party().empty()) {
        return;
    }
    ApplyFightAmount(*c, FightAttrType, Signed(ComputeAmount(), isOn), EffectNormal);
}

void TravelSkillData::TakeEffect(Logic::CharacterLogic* c, bool isOn, bool) const
{
    if (auto* player = dynamic_cast<Logic::PlayerLogic*>(c)) {
        player->SetExtraTravelAttr(TravelAttrType, static_cast<float>(Signed(Value, isOn)), true);
    }
}

bool LimitCondition::JudgeCondition(int count, Logic::CharacterLogic* c) const
{
    switch (ConditionType) {
    case LimitConditionType::OnlyPartner: {
        const Logic::PartnerLogic* alive = nullptr;
        int aliveCount = 0;
        for (const auto* partner : Logic::LogicContext::Party()) {
            if (partner != nullptr && !partner->IsDead()) {
                alive = partner;
                ++aliveCount;
            }
        }
        // Exactly one living partner guarantees that alive was set, so the count test has to come
        // before the dereference.
        return aliveCount == 1 && alive->Id() == AimPartnerId;
    }
    case LimitConditionType::LimitAttr: {
        if (c == nullptr) {
            return false;
        }
        // Hp is judged by the current fight value, other types by their attribute. Having 30 of a
        // limit of 120 gives 25, so Value is a percentage here.
        const int a = FightAttrType == Logic::FightAttrType::Hp ? c->CurFightHp : c->GetFightAttr(FightAttrType);
        const int limit = c->GetFightAttrLimit(FightAttrType);
        if (limit < 1) {
            return false;
        }
        const float percent = static_cast<float>(a) / static_cast<float>(limit) * 100.0f;
        return Mgr::GameMgr::JudgeValue(percent, Value, CompareType);
    }
    // Draws a new number on each call, so asking twice can give different answers.
    case LimitConditionType::Rate: return Mgr::GameRandom::Engine().Range(0.0f, 100.0f) <= Rate;
    case LimitConditionType::Atk:
    case LimitConditionType::TurnDamage: return InFight();
    case LimitConditionType::DuraRound: return InFight() && Round >= count;
    case LimitConditionType::EnemiesCount: {
        // Holds only when the enemies strictly outnumber the party, so 3 against 3 fails. The
        // party size is taken without asking who is dead.
        const auto& fight = Logic::CombatScreens::Current();
        return fight.IsFightPanelOpen() && static_cast<int>(Logic::LogicContext::Party().size()) < fight.FightEnemyCount();
    }
    default: return false;
    }
}

bool LimitCondition::JudgeTriggerOnce() const
{
    return ConditionType == LimitConditionType::OnlyPartner || ConditionType == LimitConditionType::LimitAttr ||
        ConditionType == LimitConditionType::DuraRound || ConditionType == LimitConditionType::EnemiesCount;
}

// Multiplies the signed Value by the other party members or by the enemies. With Value 4 and a
// party of 3 the partner form gives 8 on and -8 off. While the fight panel is closed the enemy
// form leaves Value unscaled.
std::optional<int> FightAttrEffectData::Amount(bool isOn) const
{
    int amount = Signed(Value, isOn);
    if (HasExtraRate) {
        if (IsPartnerExtra) {
            const int partners = static_cast<int>(Logic::LogicContext::Party().size());
            if (partners < 2) {
                return std::nullopt;
            }
            amount *= partners - 1;
        } else if (Logic::CombatScreens::Current().IsFightPanelOpen()) {
            amount *= Logic::CombatScreens::Current().FightEnemyCount();
        }
    }
    return amount;
}

void FightAttrEffectData::TakeEffect(Logic::CharacterLogic* c, bool isOn) const
{
    if (c == nullptr) {
        return;
    }
    if (const auto amount = Amount(isOn)) {
        c->SetExtraFightAttr(AttrType, *amount, true);
    }
}

bool FightLimitSkillData::JudgeTriggerOnce() const
{
    return Conditions.empty() ||
        std::any_of(Conditions.begin(), Conditions.end(), [](const auto& c) { return c.JudgeTriggerOnce(); });
}

bool FightLimitSkillData::JudgeHasAimCondition(LimitConditionType conditionType) const
{
    return std::any_of(Conditions.begin(), Conditions.end(), [&](const auto& c) { return c.ConditionType == conditionType; });
}

// An empty list counts as holding. Checking stops at the first failure, so a Rate condition placed
// after it makes no draw.
bool FightLimitSkillData::JudgeCondition(int count, Logic::CharacterLogic* c) const
{
    return std::all_of(Conditions.begin(), Conditions.end(),
                       [&](const auto& condition) { return condition.JudgeCondition(count, c); });
}

// The list can hold null entries: Self passes c on unchecked and AllPartner does not test its
// partners. Callers have to check each target.
std::vector<Logic::CharacterLogic*> FightLimitSkillData::GetAimRole(Logic::CharacterLogic* c) const
{
    std::vector<Logic::CharacterLogic*> targets;
    switch (EffectRole) {
    case EffectRole::Self: targets.push_back(c); break;
    case EffectRole::AllPartner:
        for (auto* partner : Logic::LogicContext::Party()) {
            auto* character = static_cast<Logic::CharacterLogic*>(partner);
            if (character != c) {
                targets.push_back(character);
            }
        }
        break;
    case EffectRole::AimPartner:
        for (auto* partner : Logic::LogicContext::Party()) {
            if (partner != nullptr && std::find(AimPartnerId.begin(), AimPartnerId.end(), partner->Id()) != AimPartnerId.end()) {
                targets.push_back(static_cast<Logic::CharacterLogic*>(partner));
            }
        }
        break;
    case EffectRole::AllEnemies:
        if (Logic::CombatScreens::Current().IsFightPanelOpen()) {
            targets = Logic::CombatScreens::Current().FightAimEnemies(c);
        }
        break;
    // Both roles resolve to LastAtkCharacter; a c that is not a partner yields no target.
    case EffectRole::AtkAim:
    case EffectRole::AtkSelf:
        if (const auto* partner = dynamic_cast<Logic::PartnerLogic*>(c)) {
            if (auto* last = partner->LastAtkCharacter) {
                targets.push_back(last);
            }
        }
        break;
    }
    return targets;
}

void FightLimitSkillData::TakeEffect(Logic::CharacterLogic* c, bool isOn, bool check) const
{
    // The conditions guard only switching on with check set. Switching off skips them, so an
    // effect can be removed after its conditions have stopped holding.
    if (isOn && check && !JudgeCondition(0, c)) {
        return;
    }
    const auto targets = GetAimRole(c);
    for (auto* target : targets) {
        if (!IsSpecialEffect) {
            for (const auto& data : FightAttrDatas) {
                data.TakeEffect(target, isOn);
            }
            continue;
        }
        if (target == nullptr) {
            continue;
        }
        if (isOn) {
            target->SetSpecialEffect(SpecialFightAttr);
            if (SpecialFightAttr == SpecialFightAttr::GetDef) {
                target->GetDefValue = GetDefValue;
            } else if (SpecialFightAttr == SpecialFightAttr::ActPartner) {
                target->ActPartnerId = ActPartnerId;
            }
        } else {
            target->RemoveSpecialEffect(SpecialFightAttr);
            if (SpecialFightAttr == SpecialFightAttr::GetDef) {
                target->GetDefValue = 0;
            } else if (SpecialFightAttr == SpecialFightAttr::ActPartner) {
                // ActPartnerId keeps its value here; the removal is announced by a message that
                // carries the target.
                Logic::LogicContext::Send("FightPanelRecoverBaseSkeleton", target);
            }
        }
    }
}

// Field lists.

HALVEK_RECORD_FIELDS(MonsterTrainData, Id)
HALVEK_DERIVED_RECORD_FIELDS(FightSkillData, MonsterTrainData, FightAttrType, Value, EffectNormal)
HALVEK_DERIVED_RECORD_FIELDS(ExpSkillData, MonsterTrainData, ExpSkillType, Value)
HALVEK_DERIVED_RECORD_FIELDS(GetAttrSkillData, MonsterTrainData, Distance, AttrType, Value)
HALVEK_DERIVED_RECORD_FIELDS(MonsTypeSkillData, MonsterTrainData, NeedSameType, ExtraRateByType, type, FightAttrType, Value,
                             EffectNormal)
HALVEK_DERIVED_RECORD_FIELDS(TravelSkillData, MonsterTrainData, TravelAttrType, Value)
HALVEK_DERIVED_RECORD_FIELDS(EscapeSkillData, MonsterTrainData, Value)
HALVEK_RECORD_FIELDS(LimitCondition, ConditionType, AimPartnerId, CompareType, Value, FightAttrType, Rate, Round, Damage)
HALVEK_RECORD_FIELDS(FightAttrEffectData, AttrType, Value, HasExtraRate, IsPartnerExtra)
HALVEK_DERIVED_RECORD_FIELDS(FightLimitSkillData, MonsterTrainData, Conditions, EffectRole, AimPartnerId, IsSpecialEffect,
                             FightAttrDatas, SpecialFightAttr, ActPartnerId, GetDefValue)
HALVEK_RECORD_FIELDS(TrainSkillData, Id, SkillName, SkillDesc, IsLimit, CharacterId, TrainDatas)

} // namespace Halvek::Config
