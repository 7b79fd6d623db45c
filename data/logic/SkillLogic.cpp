/*
 * Applies a trained skill's effects to its holder, its targets or the player, and takes them back
 * later. Each skill carries a list of effect data of different kinds, and each method picks its
 * kinds by cast. Marks in _effectId say which effects are in force. Two further lists, applied_
 * and limitApplied_, remember the amounts given, because the party or the targets can change
 * before the effect is undone. Marks, amounts and the character's attributes therefore have to
 * change together.
 */
#include "data/logic/SkillLogic.h"

#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"

#include <algorithm>
#include <cmath>

namespace Halvek::Logic {

namespace {

// Gives null for another kind and for a null entry alike, so callers need no separate null check.
template <class T>
const T* As(const std::shared_ptr<Config::MonsterTrainData>& data)
{
    return dynamic_cast<const T*>(data.get());
}

} // namespace

void SkillLogic::Init(int i)
{
    _id = i;
    _overDistance = 0;
    SetData();
}

// Uses the given record directly, without a lookup by id. Like the other Init it leaves marks and
// recorded amounts alone.
void SkillLogic::Init(const Config::TrainSkillData& data)
{
    _id = data.Id;
    _curData = data.TrainDatas;
    Name = data.SkillName;
    _overDistance = 0;
}

void SkillLogic::SetData()
{
    // An unknown id leaves the earlier data and name in place.
    if (const auto* data = Mgr::ConfigDataMgr::Instance().GetTrainSkillData(_id)) {
        _curData = data->TrainDatas;
        Name = data->SkillName;
    }
}

// Restores the amount lists from the marks without touching the holder's attributes, so that a
// later revert knows what to subtract. The amounts come from the present party and targets, so
// these must be in place before the call.
void SkillLogic::RebuildApplied(CharacterLogic* holder)
{
    applied_.clear();
    limitApplied_.clear();
    if (holder == nullptr) {
        return;
    }
    const auto* player = LogicContext::Player();
    const bool hasParty = player != nullptr && !player->partners.empty();
    for (const auto& data : _curData) {
        if (!data || !JudgeHasTakeEffect(data->Id)) {
            continue;
        }
        if (const auto* composition = As<Config::MonsTypeSkillData>(data)) {
            if (!HasComposition(composition->Id, holder)) {
                // Without a party the entry is still recorded, with amount 0, which tells
                // HasComposition that the bonus is in force.
                applied_.push_back({composition->Id, holder, hasParty ? composition->ComputeAmount() : 0});
            }
        } else if (const auto* limit = As<Config::FightLimitSkillData>(data); limit != nullptr && !limit->IsSpecialEffect) {
            RecordLimit(*limit, holder);
        }
    }
}

// Applies what is not yet marked and returns whether anything was added. The marks make a second
// call add nothing.
bool SkillLogic::TakeEffect(CharacterLogic* c)
{
    bool applied = false;
    for (const auto& data : _curData) {
        if (!data || JudgeHasTakeEffect(data->Id)) {
            continue;
        }
        if (As<Config::FightSkillData>(data) || As<Config::ExpSkillData>(data)) {
            data->TakeEffect(c, true, true);
        } else if (const auto* composition = As<Config::MonsTypeSkillData>(data)) {
            ApplyComposition(*composition, c);
        } else if (As<Config::TravelSkillData>(data) || As<Config::EscapeSkillData>(data)) {
            // Only a party member's travel skills reach the player; a holder outside the party (an enemy,
            // a partner not yet joined) waits for the party refresh that follows its joining.
            CharacterLogic* player = TravelTarget(c);
            if (player == nullptr) {
                continue;
            }
            data->TakeEffect(player, true, true);
        } else {
            // Kinds not handled above stay unmarked, so their own triggers can still apply them.
            continue;
        }
        Mark(data->Id);
        applied = true;
    }
    return applied;
}

void SkillLogic::TakeEffectFightAttr(CharacterLogic* c)
{
    for (const auto& data : _curData) {
        if (As<Config::FightSkillData>(data) && !JudgeHasTakeEffect(data->Id)) {
            data->TakeEffect(c, true, true);
            Mark(data->Id);
        }
    }
}

// Subtracts the effects in force but leaves their marks set, so a following TakeEffect on this
// skill would skip them until the marks are cleared.
void SkillLogic::TakeEffectOff(CharacterLogic* c)
{
    for (const auto& data : _curData) {
        if (!data || !JudgeHasTakeEffect(data->Id)) {
            continue;
        }
        if (const auto* composition = As<Config::MonsTypeSkillData>(data)) {
            RevertComposition(*composition, c);
        } else if (const auto* limit = As<Config::FightLimitSkillData>(data)) {
            RevertLimit(*limit, c);
        } else if (As<Config::TravelSkillData>(data) || As<Config::EscapeSkillData>(data)) {
            // Party membership is not asked again: a travel effect is marked only after it has
            // reached the player.
            if (auto* player = LogicContext::Player()) {
                data->TakeEffect(player, false, true);
            }
        } else {
            data->TakeEffect(c, false, true);
        }
    }
}

// Fires the limit effects that listen for one trigger type. With check set the condition must also
// hold; with checkEffect set, effects already marked are skipped.
bool SkillLogic::TakeEffectByType(Config::LimitConditionType type, CharacterLogic* c, bool check, bool checkEffect)
{
    bool fired = false;
    for (const auto& data : _curData) {
        const auto* limit = As<Config::FightLimitSkillData>(data);
        if (limit == nullptr || limit->Conditions.empty()) {
            continue;
        }
        if (checkEffect && JudgeHasTakeEffect(limit->Id)) {
            continue;
        }
        if (!limit->JudgeHasAimCondition(type)) {
            continue;
        }
        if (check && !limit->JudgeCondition(0, c)) {
            continue;
        }
        // A one-time effect is recorded and marked. A repeating one is neither, so it can fire
        // again at the next trigger, and RevertLimit finds no amount of it to take back.
        const bool once = limit->JudgeTriggerOnce();
        ApplyLimit(*limit, c, check, once);
        if (once) {
            Mark(limit->Id);
        }
        fired = true;
    }
    return fired;
}

// Returns true only when a limit effect fired; a composition bonus applied here does not count.
bool SkillLogic::TakeEffectOnFight(CharacterLogic* c)
{
    bool fired = false;
    for (const auto& data : _curData) {
        if (const auto* limit = As<Config::FightLimitSkillData>(data)) {
            // The counter is shared by the whole skill: if the first effect fires at count 0, the
            // next one is judged with 1.
            if (!JudgeHasTakeEffect(limit->Id) && limit->JudgeCondition(_effectCount, c)) {
                const bool once = limit->JudgeTriggerOnce();
                ApplyLimit(*limit, c, true, once);
                if (once) {
                    Mark(limit->Id);
                }
                ++_effectCount;
                fired = true;
            }
        } else if (const auto* composition = As<Config::MonsTypeSkillData>(data)) {
            // A composition bonus on the stored attributes is applied once per party state; re-applying it
            // at every trigger would grow the saved attribute fight after fight.
            if (composition->EffectNormal && HasComposition(composition->Id, c)) {
                continue;
            }
            ApplyComposition(*composition, c);
        }
    }
    return fired;
}

// Keeps limit effects in step with their conditions by acting only on a change. A condition that
// goes on holding adds nothing more, and one that stops holding has its amounts taken back.
void SkillLogic::CheckCondition(CharacterLogic* c)
{
    for (const auto& data : _curData) {
        const auto* limit = As<Config::FightLimitSkillData>(data);
        if (limit == nullptr) {
            continue;
        }
        const bool marked = JudgeHasTakeEffect(limit->Id);
        const bool holds = limit->JudgeCondition(0, c);
        if (marked && !holds) {
            RevertLimit(*limit, c);
            Unmark(limit->Id);
        } else if (!marked && holds) {
            Mark(limit->Id);
            // The amounts are always recorded here, even for a repeating effect, because the next
            // check may have to revert them.
            ApplyLimit(*limit, c, true, true);
        }
    }
}

// Takes back composition bonuses of both sorts, but plain fight effects only when they changed the
// stored attributes.
void SkillLogic::ResetEffectNormal(CharacterLogic* c)
{
    for (const auto& data : _curData) {
        if (!data || !JudgeHasTakeEffect(data->Id)) {
            continue;
        }
        if (const auto* composition = As<Config::MonsTypeSkillData>(data)) {
            RevertComposition(*composition, c);
            Unmark(composition->Id);
        } else if (const auto* fight = As<Config::FightSkillData>(data); fight != nullptr && fight->EffectNormal) {
            fight->TakeEffect(c, false, false);
            Unmark(fight->Id);
        }
    }
}

void SkillLogic::RefreshComposition(CharacterLogic* c, bool inParty)
{
    for (const auto& data : _curData) {
        const auto* composition = As<Config::MonsTypeSkillData>(data);
        if (composition == nullptr) {
            continue;
        }
        // Reverting comes before unmarking, because RevertComposition needs the mark when no
        // amount was recorded. If 6 was given and the grown party is now worth 9, the 6 goes off
        // and the 9 goes on.
        RevertComposition(*composition, c);
        Unmark(composition->Id);
        if (inParty && c != nullptr) {
            ApplyComposition(*composition, c);
            Mark(composition->Id);
        }
    }
}

void SkillLogic::RefreshDistance(int value)
{
    _overDistance += value;
    auto* player = LogicContext::Player();
    for (const auto& data : _curData) {
        if (const auto* distance = As<Config::GetAttrSkillData>(data)) {
            // Each effect is judged against the whole distance so far, not just this step.
            // EffectTimes is shared, so one effect that triggers raises the count the next one
            // sees.
            if (distance->CheckDistance(_overDistance, player, EffectTimes)) {
                ++EffectTimes;
            }
        }
    }
}

int SkillLogic::GetLimitMonsTypeDamage() const
{
    int sum = 0;
    for (const auto& data : _curData) {
        if (const auto* limit = As<Config::FightLimitSkillData>(data)) {
            for (const auto& condition : limit->Conditions) {
                if (condition.ConditionType == Config::LimitConditionType::LimitMonsType) {
                    // Each amount is rounded up before adding: 1.2 and 1.2 give 4, not 3.
                    sum += static_cast<int>(std::ceil(condition.Damage));
                }
            }
        }
    }
    return sum;
}

bool SkillLogic::JudgeAtkAim() const
{
    return std::any_of(_curData.begin(), _curData.end(), [](const auto& data) {
        const auto* limit = As<Config::FightLimitSkillData>(data);
        return limit != nullptr && limit->EffectRole == Config::EffectRole::AtkAim;
    });
}

bool SkillLogic::JudgeHasTakeEffect(int i) const
{
    return std::find(_effectId.begin(), _effectId.end(), i) != _effectId.end();
}

// Forgets the marks of the effects whose amounts lived in the fight-only extras, which the caller has just
// wiped. Experience and travel amounts and the stored-attribute effects still in force keep their marks,
// so the party refresh that follows does not add them a second time.
void SkillLogic::ClearEffectId()
{
    for (const auto& data : _curData) {
        if (!data) {
            continue;
        }
        bool extrasOnly = false;
        if (const auto* fight = As<Config::FightSkillData>(data)) {
            extrasOnly = !fight->EffectNormal;
        } else if (const auto* composition = As<Config::MonsTypeSkillData>(data)) {
            extrasOnly = !composition->EffectNormal;
            if (extrasOnly) {
                // The record is dropped without subtracting, since its amount is already gone from
                // the extras; a later revert would otherwise subtract it a second time.
                std::erase_if(applied_, [&](const AppliedAmount& a) { return a.effectId == composition->Id; });
            }
        } else if (As<Config::FightLimitSkillData>(data)) {
            extrasOnly = true;
            std::erase_if(limitApplied_, [&](const LimitAmount& a) { return a.effectId == data->Id; });
        }
        // Kinds that set nothing above, such as experience and travel effects, keep their marks.
        if (extrasOnly) {
            Unmark(data->Id);
        }
    }
}

std::string SkillLogic::GetDesc(const CharacterLogic* c) const
{
    const auto* data = Mgr::ConfigDataMgr::Instance().GetTrainSkillData(_id);
    if (data == nullptr) {
        return {};
    }
    return FormatText(data->SkillDesc, {c != nullptr ? std::string_view(c->Name()) : std::string_view()});
}

void SkillLogic::Mark(int effectId)
{
    // Each id is listed once at most, so marking twice does no harm.
    if (!JudgeHasTakeEffect(effectId)) {
        _effectId.push_back(effectId);
    }
}

void SkillLogic::Unmark(int effectId)
{
    std::erase(_effectId, effectId);
}

void SkillLogic::ApplyComposition(const Config::MonsTypeSkillData& data, CharacterLogic* c)
{
    if (c == nullptr) {
        return;
    }
    const auto* player = LogicContext::Player();
    const bool hasParty = player != nullptr && !player->partners.empty();
    // This must match what the effect is about to add, since the revert subtracts the recorded
    // number and not a new calculation.
    const int amount = hasParty ? data.ComputeAmount() : 0;
    data.TakeEffect(c, true, true);
    for (auto& a : applied_) {
        if (a.effectId == data.Id && a.target == c) {
            // Repeated use on one character adds up in a single record: 4 applied twice is kept as
            // 8, which one revert removes.
            a.amount += amount;
            return;
        }
    }
    applied_.push_back({data.Id, c, amount});
}

void SkillLogic::RevertComposition(const Config::MonsTypeSkillData& data, CharacterLogic* c)
{
    if (c == nullptr) {
        return;
    }
    int amount = 0;
    const auto it = std::find_if(applied_.begin(), applied_.end(),
                                 [&](const AppliedAmount& a) { return a.effectId == data.Id && a.target == c; });
    if (it != applied_.end()) {
        // The recorded amount is used even if the party has changed since. Erasing the record here
        // keeps a second revert from finding it again.
        amount = it->amount;
        applied_.erase(it);
    } else if (JudgeHasTakeEffect(data.Id)) {
        // In force but never recorded: a skill that was not loaded. The current party is the best guess.
        const auto* player = LogicContext::Player();
        amount = player != nullptr && !player->partners.empty() ? data.ComputeAmount() : 0;
    }
    if (amount == 0) {
        return;
    }
    // The amount must leave the same place it went into: the stored attribute or the fight-only
    // extras.
    if (data.EffectNormal) {
        c->SetFightAttr(data.FightAttrType, -amount, true, false);
    } else {
        c->SetExtraFightAttr(data.FightAttrType, -amount, true);
    }
}

bool SkillLogic::HasComposition(int effectId, const CharacterLogic* c) const
{
    return std::any_of(applied_.begin(), applied_.end(),
                       [&](const AppliedAmount& a) { return a.effectId == effectId && a.target == c; });
}

// Remembers whether a shared pointer owns the character. For one that is not so owned,
// weak_from_this gives an empty pointer, and shared stays false.
SkillLogic::Target::Target(CharacterLogic* c) : raw(c)
{
    if (c != nullptr) {
        owner = c->weak_from_this();
    }
    shared = !owner.expired();
}

CharacterLogic* SkillLogic::Target::Get() const
{
    // Gives null only for a shared character that has since been destroyed. One without a shared
    // owner cannot be checked, so it must outlive the record.
    return shared && owner.expired() ? nullptr : raw;
}

void SkillLogic::ApplyLimit(const Config::FightLimitSkillData& data, CharacterLogic* c, bool check, bool keep)
{
    if (check && !data.JudgeCondition(0, c)) {
        return;
    }
    // The record is made before the effect runs, so targets and amounts are read from the state it
    // starts from.
    if (keep && !data.IsSpecialEffect) {
        RecordLimit(data, c);
    }
    data.TakeEffect(c, true, false);
}

void SkillLogic::RecordLimit(const Config::FightLimitSkillData& data, CharacterLogic* c)
{
    for (auto* target : data.GetAimRole(c)) {
        if (target == nullptr) {
            continue;
        }
        for (const auto& effect : data.FightAttrDatas) {
            // One entry is kept per target and attribute, so two targets and three attributes give
            // up to six. An effect that yields no amount leaves no entry.
            if (const auto amount = effect.Amount(true)) {
                limitApplied_.push_back({data.Id, Target(target), effect.AttrType, *amount});
            }
        }
    }
}

void SkillLogic::RevertLimit(const Config::FightLimitSkillData& data, CharacterLogic* c)
{
    // Special effects have no recorded amounts; their own TakeEffect undoes them.
    if (data.IsSpecialEffect) {
        data.TakeEffect(c, false, true);
        return;
    }
    for (const auto& a : limitApplied_) {
        if (a.effectId != data.Id) {
            continue;
        }
        // A target that no longer exists is passed over, and its entry is still erased below.
        if (auto* target = a.target.Get()) {
            target->SetExtraFightAttr(a.attr, -a.amount, true);
        }
    }
    std::erase_if(limitApplied_, [&](const LimitAmount& a) { return a.effectId == data.Id; });
}

CharacterLogic* SkillLogic::TravelTarget(const CharacterLogic* holder) const
{
    auto* player = LogicContext::Player();
    if (player == nullptr || holder == nullptr) {
        return nullptr;
    }
    // Membership is decided by object identity, so a different partner object with the same id
    // does not count.
    const bool inParty =
        std::any_of(player->partners.begin(), player->partners.end(), [&](const auto& p) { return p.get() == holder; });
    return inParty ? player : nullptr;
}

} // namespace Halvek::Logic
