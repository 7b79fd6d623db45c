#pragma once

#include "data/config/TrainSkillRecords.h"
#include "data/logic/NetString.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Logic {

class CharacterLogic;

// A trained skill a partner has learnt: which of its record's effects are in force, and its distance and
// firing counters. Saved with its partner; the effect list is restored from the record after loading.
class SkillLogic {
public:
    void Init(int i);
    void Init(const Config::TrainSkillData& data);
    // Re-reads the effect list and name from the record; nothing when the record is gone.
    void SetData();
    // After a load, with the loaded party current: what each effect in force added is not in the save, so
    // it is rebuilt from the loaded party. Composition amounts follow every party change, so that is the
    // party they were computed from. Conditional fight amounts count as outside a fight (no enemies); a
    // fight started again from the save clears them first.
    void RebuildApplied(CharacterLogic* holder);

    // Applies the permanent, experience, travel and composition effects not yet in force.
    bool TakeEffect(CharacterLogic* c);
    void TakeEffectFightAttr(CharacterLogic* c);
    void TakeEffectOff(CharacterLogic* c);
    bool TakeEffectByType(Config::LimitConditionType type, CharacterLogic* c, bool check, bool checkEffect);
    bool TakeEffectOnFight(CharacterLogic* c);
    void CheckCondition(CharacterLogic* c);
    void ResetEffectNormal(CharacterLogic* c);
    // The party has changed: every composition effect of a member is taken off by what it added and applied
    // once for the new party; a holder that has left the party keeps none of them.
    void RefreshComposition(CharacterLogic* c, bool inParty);
    void RefreshDistance(int value);
    int GetLimitMonsTypeDamage() const;
    bool JudgeAtkAim() const;
    bool JudgeHasTakeEffect(int i) const;
    void ClearEffectId();
    void ResetPara() { EffectTimes = 0; }
    void ResetAfterFight() {}
    std::string GetDesc(const CharacterLogic* c) const;

    int ID() const { return _id; }

    // Saved fields, in declaration order; `_curData` is not saved.
    int _id = 0;
    NetString Name;
    std::vector<std::shared_ptr<Config::MonsterTrainData>> _curData;
    std::vector<int> _effectId;
    int _overDistance = 0;
    int EffectTimes = 0;
    int _effectCount = 0;

private:
    // A character an amount went to. Fight figures may be gone by the time the amount is taken off.
    struct Target {
        CharacterLogic* raw = nullptr;
        std::weak_ptr<CharacterLogic> owner;
        bool shared = false;

        explicit Target(CharacterLogic* c);
        CharacterLogic* Get() const;
    };
    // A party-composition amount as it was applied, so that taking it off reverts exactly that even when
    // the party has changed since. Not saved: rebuilt on load.
    struct AppliedAmount {
        int effectId;
        const CharacterLogic* target;
        int amount;
    };
    // What a conditional fight effect in force added to one target's fight-only attribute; amounts that
    // scale with the party or the enemies are taken off as they were added. Not saved: rebuilt on load.
    struct LimitAmount {
        int effectId;
        Target target;
        FightAttrType attr;
        int amount;
    };

    void Mark(int effectId);
    void Unmark(int effectId);
    void ApplyComposition(const Config::MonsTypeSkillData& data, CharacterLogic* c);
    void RevertComposition(const Config::MonsTypeSkillData& data, CharacterLogic* c);
    bool HasComposition(int effectId, const CharacterLogic* c) const;
    // Fires a conditional effect as its own TakeEffect(c, true, check) does, keeping what it added when
    // `keep` (the effect stays in force and is marked).
    void ApplyLimit(const Config::FightLimitSkillData& data, CharacterLogic* c, bool check, bool keep);
    void RecordLimit(const Config::FightLimitSkillData& data, CharacterLogic* c);
    void RevertLimit(const Config::FightLimitSkillData& data, CharacterLogic* c);
    CharacterLogic* TravelTarget(const CharacterLogic* holder) const;

    std::vector<AppliedAmount> applied_;
    std::vector<LimitAmount> limitApplied_;
};

} // namespace Halvek::Logic
