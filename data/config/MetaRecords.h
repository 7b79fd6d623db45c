/*
 * Configuration records for achievements, talents, titles, wheel equipment, character ratings,
 * astrology, spells and reasoning NPCs. Most are plain data filled by Read; RouletteEquipData and
 * ManualRewardItemData extend BaseItemData and override its virtual Read. A BuddhaData owns its
 * list of BuddhaCondition thresholds, and AstEveData turns two of its own fields into an auxiliary
 * star. Nested records such as AchieveReward are held by value, so copying the outer record copies
 * them too.
 */
#pragma once

#include "data/config/CommonRecords.h"
#include "data/config/EffectRecords.h"
#include "data/config/ItemRecords.h"
#include "data/config/TravelRecords.h"

#include <string>
#include <utility>
#include <vector>

namespace Halvek::Config {

struct AchieveReward {
    AchieveRewardType RewardType{};
    int EquipId = 0;
    int Count = 0;
    int TitleId = 0;
    int CharacterId = 0;
    int UnlockWheelSlotId = 0;
    std::string RewardDesc;

    void Read(ConfigReader& r);
};

struct AchieveItemData {
    int Id = 0;
    std::string Name;
    std::string ConditionDesc;
    AchieveActionMainType CurMainType{};
    AchieveActionType ActionType{};
    bool IsAimCharacter = false;
    bool IsAimApprentice = false;
    int ActionCount = 0;
    // A list here, while AchieveReward::CharacterId is a single id.
    std::vector<int> CharacterId;
    std::vector<int> Apprentice;
    int EnemyId = 0;
    std::vector<AchieveReward> ActionRewards;

    void Read(ConfigReader& r);
};

struct TalentUnlockConditionItemData {
    UnlockConditionType ConditionType{};
    int UnlockValue = 0;

    void Read(ConfigReader& r);
};

struct QualityWeight {
    ItemQuality Quality{};
    float Weight = 0;

    void Read(ConfigReader& r);
};

struct TalentData {
    int Id = 0;
    std::string Name;
    std::string Description;
    std::string EffectDes;
    bool NeedUnlock = false;
    std::vector<TalentUnlockConditionItemData> UnlockConditions;
    bool IsRoleLimit = false;
    int LimitCharacterId = 0;
    bool IsAdLimit = false;
    Config::ItemQuality ItemQuality{};
    EffectList EffectData;

    void Read(ConfigReader& r);
};

struct TitleItemData {
    int Id = 0;
    std::string Title;
    std::string EffectDes;
    EffectList Effects;

    void Read(ConfigReader& r);
};

// Soul equipment of the reincarnation wheel.
struct RouletteEquipData : BaseItemData {
    Config::EquipType EquipType{};
    std::string RUnlockConditionDesc;
    RUnlockConditionType RUnlockCondition{};
    // The Value_ members are separately typed parameters: X, Y and Q are ints, while Z, ZF, W, T
    // and P hold values of five different enums.
    int Value_X = 0;
    int Value_Y = 0;
    Logic::AttrType Value_Z{};
    Logic::FightAttrType Value_ZF{};
    MonsterType Value_W{};
    ItemType Value_T{};
    Halvek::WeatherType Value_P{};
    int Value_Q = 0;
    std::string EventTree;
    // Starts at 100, while EquipData::UnlockRate starts at 0, so a record whose rate is not
    // assigned differs between the two kinds.
    float UnlockRate = 100;
    // A list of ConditionEffectData, not the EffectList that ItemData and TitleItemData hold.
    std::vector<ConditionEffectData> Effects;

    void Read(ConfigReader& r) override;
};

struct ManualRewardItemData : BaseItemData {
    UI::ManualItemType ManualItemType{};
    int CollectCount = 0;
    std::vector<RewardData> Rewards;

    void Read(ConfigReader& r) override;
};

// One threshold: the measured value is compared with Value as CompareType says, and a match earns
// BuddhaLevel. Names is the pool GetRandName draws from.
struct BuddhaCondition {
    std::vector<std::string> Names;
    Config::BuddhaLevel BuddhaLevel{};
    Config::CompareType CompareType{};
    float Value = 0;

    bool JudgeValue(float v) const;
    void Read(ConfigReader& r);
};

struct BuddhaData {
    int Id = 0;
    std::string Note;
    std::string Desc;
    bool IsPlayer = false;
    bool IsLimit = false;
    BuddhaConditionType ConditionType{};
    Logic::AttrType AttrType{};
    std::vector<int> AimEnemyId;
    // The order counts for GetRandName, which takes the first entry of a level, but not for
    // GetLevel, which takes the highest.
    std::vector<BuddhaCondition> Conditions;

    // (any condition met, highest level met).
    std::pair<bool, BuddhaLevel> GetLevel(Logic::CharacterLogic* c) const;
    std::string GetRandName(BuddhaLevel lv) const;
    void Read(ConfigReader& r);
};

struct AstEveData {
    int Id = 0;
    std::string Note;
    Config::AstEveType AstEveType{};
    AstEveResultType ResultType{};
    std::string Desc;
    Config::RangeValue RangeValue;
    Config::MainStarType MainStarType{};

    // Worked out on demand from AstEveType and ResultType; MainStarType has no influence.
    AuxStarType GetAuxStarType() const;
    void Read(ConfigReader& r);
};

struct MainStarData {
    int Id = 0;
    std::string Name;
    Config::MainStarType MainStarType{};

    void Read(ConfigReader& r);
};

struct AuxStarData {
    int Id = 0;
    std::string Name;
    Config::AuxStarType AuxStarType{};

    void Read(ConfigReader& r);
};

// Declares no Read, so it has no field list of its own; the same goes for CorvaleVersion and
// AttributeData below.
struct BottleInfoData {
    int Id = 0;
};

struct SpellData {
    int Id = 0;
    std::string Name;
    std::vector<std::string> SpellInfos;
    int ExtraValue = 0;

    void Read(ConfigReader& r);
};

struct ReasoningDialogData {
    int Id = 0;
    std::string DialogAsset;
    bool HasInfo = false;

    void Read(ConfigReader& r);
};

struct ReasoningNpcData {
    int Id = 0;
    std::string Name;
    std::string Icon;
    std::vector<ReasoningDialogData> NormalDialog;
    std::string SuccessDialog;
    std::string FailedDialog;

    void Read(ConfigReader& r);
};

struct UnUsefulWordData {
    int Id = 0;
    std::string Words;

    void Read(ConfigReader& r);
};

struct CorvaleVersion {
    std::string Version;
};

struct AttributeData {
    int Id = 0;
    std::string Name;
    std::string KeyName;
};

} // namespace Halvek::Config
