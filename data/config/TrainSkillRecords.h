#pragma once

#include "data/config/CommonRecords.h"
#include "data/config/ConfigReader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Halvek::Config {

// One effect of a trained skill. Each kind applies itself to a character (isOn) and takes itself off
// again; an amount is +Value on and -Value off, always added.
struct MonsterTrainData {
    int Id = 0;

    virtual ~MonsterTrainData() = default;
    virtual void TakeEffect(Logic::CharacterLogic* c, bool isOn, bool check) const;
    virtual void Read(ConfigReader& r);
};

struct FightSkillData : MonsterTrainData {
    Logic::FightAttrType FightAttrType{};
    int Value = 0;
    bool EffectNormal = false;

    void TakeEffect(Logic::CharacterLogic* c, bool isOn, bool check) const override;
    void Read(ConfigReader& r) override;
};

struct ExpSkillData : MonsterTrainData {
    Config::ExpSkillType ExpSkillType{};
    int Value = 0;

    void TakeEffect(Logic::CharacterLogic* c, bool isOn, bool check) const override;
    void Read(ConfigReader& r) override;
};

// Pays its attribute out by distance travelled.
struct GetAttrSkillData : MonsterTrainData {
    int Distance = 1000;
    Logic::AttrType AttrType{};
    int Value = 0;

    bool CheckDistance(int val, Logic::CharacterLogic* c, int count) const;
    void TakeEffect(Logic::CharacterLogic* c, bool isOn, bool check) const override;
    void Read(ConfigReader& r) override;
};

// A bonus by the party's composition of Primary and High partners.
struct MonsTypeSkillData : MonsterTrainData {
    bool NeedSameType = false;
    bool ExtraRateByType = false;
    MonsterType type{};
    Logic::FightAttrType FightAttrType{};
    int Value = 0;
    bool EffectNormal = false;

    // The amount the current party gives when on (before the sign of isOn).
    int ComputeAmount() const;
    void TakeEffect(Logic::CharacterLogic* c, bool isOn, bool check) const override;
    void Read(ConfigReader& r) override;
};

struct TravelSkillData : MonsterTrainData {
    Config::TravelAttrType TravelAttrType{};
    int Value = 0;

    void TakeEffect(Logic::CharacterLogic* c, bool isOn, bool check) const override;
    void Read(ConfigReader& r) override;
};

struct EscapeSkillData : MonsterTrainData {
    int Value = 0;

    void Read(ConfigReader& r) override;
};

struct LimitCondition {
    LimitConditionType ConditionType{};
    int AimPartnerId = 0;
    Config::CompareType CompareType{};
    float Value = 0;
    Logic::FightAttrType FightAttrType{};
    float Rate = 0;
    int Round = 0;
    float Damage = 0;

    bool JudgeCondition(int count, Logic::CharacterLogic* c) const;
    bool JudgeTriggerOnce() const;
    void Read(ConfigReader& r);
};

struct FightAttrEffectData {
    Logic::FightAttrType AttrType{};
    int Value = 0;
    bool HasExtraRate = false;
    bool IsPartnerExtra = false;

    // The signed amount TakeEffect passes on for the current party and fight; none when it does nothing.
    std::optional<int> Amount(bool isOn) const;
    void TakeEffect(Logic::CharacterLogic* c, bool isOn) const;
    void Read(ConfigReader& r);
};

// A fight effect that fires when its conditions hold, on targets chosen by EffectRole.
struct FightLimitSkillData : MonsterTrainData {
    std::vector<LimitCondition> Conditions;
    Config::EffectRole EffectRole{};
    std::vector<int> AimPartnerId;
    bool IsSpecialEffect = false;
    std::vector<FightAttrEffectData> FightAttrDatas;
    Config::SpecialFightAttr SpecialFightAttr{};
    int ActPartnerId = 0;
    float GetDefValue = 0;

    bool JudgeTriggerOnce() const;
    bool JudgeHasAimCondition(LimitConditionType type) const;
    bool JudgeCondition(int count, Logic::CharacterLogic* c) const;
    std::vector<Logic::CharacterLogic*> GetAimRole(Logic::CharacterLogic* c) const;
    void TakeEffect(Logic::CharacterLogic* c, bool isOn, bool check) const override;
    void Read(ConfigReader& r) override;
};

template <>
struct PolyFamily<MonsterTrainData> {
    static constexpr bool known = true;
    static constexpr std::string_view baseName = "MonsterTrainData";
    static std::shared_ptr<MonsterTrainData> Create(std::string_view typeName);
};

// A skill that partners learn.
struct TrainSkillData {
    int Id = 0;
    std::string SkillName;
    std::string SkillDesc;
    bool IsLimit = false;
    int CharacterId = 0;
    std::vector<std::shared_ptr<MonsterTrainData>> TrainDatas;

    void Read(ConfigReader& r);
};

// A named offer of one skill.
struct TrainSkillPara {
    std::string Name;
    std::string Desc;
    const TrainSkillData* SkillData = nullptr;
};

struct TrainSkillCondition {};

} // namespace Halvek::Config
