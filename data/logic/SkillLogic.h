#pragma once

#include "data/logic/NetString.h"
#include "data/config/TrainSkillRecords.h"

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

    // Applies the permanent, experience, travel and composition effects not yet in force.
    bool TakeEffect(CharacterLogic* c);
    void TakeEffectFightAttr(CharacterLogic* c);
    void TakeEffectOff(CharacterLogic* c);
    bool TakeEffectByType(Config::LimitConditionType type, CharacterLogic* c, bool check, bool checkEffect);
    bool TakeEffectOnFight(CharacterLogic* c);
    void CheckCondition(CharacterLogic* c);
    void ResetEffectNormal(CharacterLogic* c);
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
    // A party-composition amount as it was applied, so that taking it off reverts exactly that even when
    // the party has changed since. Not saved: after a load the amount is computed from the party again.
    struct AppliedAmount {
        int effectId;
        const CharacterLogic* target;
        int amount;
    };

    void Mark(int effectId);
    void Unmark(int effectId);
    void ApplyComposition(const Config::MonsTypeSkillData& data, CharacterLogic* c);
    void RevertComposition(const Config::MonsTypeSkillData& data, CharacterLogic* c);
    bool HasComposition(int effectId, const CharacterLogic* c) const;
    CharacterLogic* TravelTarget(const CharacterLogic* holder) const;

    std::vector<AppliedAmount> applied_;
};

} // namespace Halvek::Logic
