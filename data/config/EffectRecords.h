#pragma once

#include "data/config/CommonRecords.h"
#include "data/config/ConfigReader.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Config {

// What an item, talent, title or wheel treasure does; interpreted by the effect logic. Lists of it are
// polymorphic.
struct EffectData {
    bool IsPosTrigger = false;
    int TriggerPerc = 0;
    Config::EffectType EffectType{};
    std::vector<Logic::AttrType> AverageAttrTypes;
    std::vector<int> PartnerIds;
    Logic::AttrType AttrType{};
    Logic::FightAttrType FightAttrType{};
    bool IsInfByLevelValue = false;
    Config::EventType EventType{};
    int Value = 0;
    std::vector<LevelValue> Value_X;
    int ValueY = 0;
    std::vector<LevelValue> Value_Y;
    Logic::AttrType Value_Z{};
    Logic::FightAttrType Value_ZF{};
    MonsterType Value_W{};
    bool IsPercent = false;
    bool IsAdd = true;
    bool InfEnemy = false;
    bool UsedInFight = false;

    virtual ~EffectData() = default;

    // Which fields an authoring tool shows for the record's type.
    bool CheckCurDataHasEventType() const;
    bool CheckCurDataHasPartnerIdConfig() const;
    bool CheckCurDataHasAttrTypeConfig() const;
    bool CheckCurDataHasFightAttrTypeConfig() const;
    bool CheckCurDataHasValue() const;
    bool CheckCurDataHasValueY() const;
    bool CheckCurDataHasValueZ() const;
    bool CheckCurDataHasValueZF() const;
    bool CheckCurDataHasValueW() const;
    bool CheckIsTitleEffectType() const;

    std::string GetAttrName() const;
    std::string GetFightAttrName() const;

    virtual void Read(ConfigReader& r);
};

struct CaughtEffectData : EffectData {
    int CaughtCount = 0;
    bool IsPlayerCaught = false;
    bool IsRescued = false;

    void Read(ConfigReader& r) override;
};

struct EmotionEffectData : EffectData {
    Logic::EmotionType EmotionType{};
    int EmoValue = 0;
    bool IsAddEmo = false;

    void Read(ConfigReader& r) override;
};

struct RePartnerEffectData : EffectData {
    Logic::EmotionType EmotionType{};

    void Read(ConfigReader& r) override;
};

// The element type of a wheel treasure's effect list.
struct ConditionEffectData : EffectData {
    void Read(ConfigReader& r) override;
};

using EffectList = std::vector<std::shared_ptr<EffectData>>;

// Stored only; nothing evaluates it.
struct ConditionData {
    Config::ConditionType ConditionType{};
    Logic::AttrType AttrType{};
    int Value = 0;
    Config::CompareType CompareType{};
    int PartnerId = 0;
    int PartnerCount = 0;
    int PartnerFight = 0;
    float Rate = 0;
    int WinCount = 0;
    Halvek::WeatherType WeatherType{};

    void Read(ConfigReader& r);
};

// Display names of the attribute families, shared by the records that show them.
std::string AttrTypeName(Logic::AttrType type);
std::string FightAttrTypeName(Logic::FightAttrType type);

template <>
struct PolyFamily<EffectData> {
    static constexpr bool known = true;
    static constexpr std::string_view baseName = "EffectData";
    static std::shared_ptr<EffectData> Create(std::string_view typeName);
};

} // namespace Halvek::Config
