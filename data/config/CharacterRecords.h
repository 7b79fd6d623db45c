/*
 * Holds the character side of the configuration as plain structs: partners, gods, NPCs and
 * playable role templates, with the smaller records nested in them. Each struct has a Read that
 * takes a ConfigReader, and the member initializers give the values a record has before that.
 * PartnerData, GodData and NpcData extend CharacterData, while CharacterTempData stands alone with
 * its own Id and Name. The small query methods interpret the fields after reading, including what
 * a missing map entry means.
 */
#pragma once

#include "data/config/CommonRecords.h"
#include "data/config/ConfigMap.h"
#include "data/config/EffectRecords.h"
#include "data/config/EventTreeData.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Config {

// The record every character extends.
struct CharacterData {
    int Id = 0;
    std::string Name;
    // The type is qualified because the member has the same name, which hides the type inside the
    // struct.
    Config::CharacterType CharacterType{};
    std::string Desc;
    std::string Icon;
    std::string Stand;
    std::string Bust;
    std::string Head;
    float BodyRate = 1;

    void Read(ConfigReader& r);
};

struct LvNameData {
    // Lowest level at which Name applies; it holds until the next entry's MinLv.
    int MinLv = 0;
    std::string Name;

    void Read(ConfigReader& r);
};

// Level titles of one kind of partner, authored in ascending MinLv.
struct PartnerLvInfoData {
    MonsterType Type{};
    std::vector<LvNameData> NameDatas;

    // Empty when NameDatas is empty or lv is below its first MinLv.
    std::string GetLvName(int lv) const;
    void Read(ConfigReader& r);
};

// A background story of a partner.
struct PartnerHisData {
    int Id = 0;
    std::string Name;
    std::string Description;
    // Selects which requirement CheckCondition looks at: KillCount for Fight, AttrNeedDatas for
    // FightAttr, Distance for Distance. The other two are then ignored.
    HistoryConditionType ConditionType{};
    int KillCount = 0;
    std::vector<Config::AttrNeedData> AttrNeedDatas;
    float Distance = 0;

    bool CheckCondition(const Logic::PartnerLogic* p) const;
    void Read(ConfigReader& r);
};

struct PartnerEffectData {
    std::string Name;
    std::string Desc;
    SpecialEffectType SpecialEffect{};
    float Value = 0;
    bool IsPer = false;

    void Read(ConfigReader& r);
};

// One possible begging outcome: mendicity group Id with weight Rate.
struct PartnerMendicityGroup {
    int Id = 0;
    float Rate = 1;
    Config::MendicityResult MendicityResult{};

    void Read(ConfigReader& r);
};

struct TravelWordsPara {
    int PartnerId = 0;
    int FinishEveCount = 0;
    std::vector<std::string> Words;

    void Read(ConfigReader& r);
};

// A partner record; apprentices and the enemies of fights are both built from it.
struct PartnerData : CharacterData {
    // May be sparse: GetFightAttr supplies the value of an absent type.
    ConfigMap<Logic::FightAttrType, int> FightAttr;
    std::vector<int> Relationship;
    std::vector<PartnerMendicityGroup> MendicityGroups;
    float BegRate = 0;
    Config::MonsterType MonsterType{};
    bool CanBePartner = false;
    std::string OriGrade;
    std::string OriName;
    std::vector<std::string> SpecialName;
    std::vector<PartnerHisData> StoryDatas;
    std::vector<std::string> TravelWords;
    std::vector<TravelWordsPara> TravelWordsParas;

    int GetFightAttr(Logic::FightAttrType type) const;
    bool JudgeIsOriName(const std::string& n) const;
    bool JudgeIsOriBaseName(const std::string& n) const;
    bool JudgeIsOriGrade(const std::string& n) const;
    // Hides CharacterData::Read, which is not virtual, so a partner must be read as PartnerData; a
    // call through a CharacterData reference would use the base version.
    void Read(ConfigReader& r);
};

struct NpcNeedData {
    int Id = 0;
    std::vector<int> PartnerIds;
    std::vector<Config::ItemNeedData> ItemNeedData;
    ConfigMap<Logic::AttrType, float> AttrNeeds;

    void Read(ConfigReader& r);
};

struct FightEffectData {
    Config::ExtraFightAttr ExtraFightAttr{};
    int Value = 0;

    void Read(ConfigReader& r);
};

struct ReinData {
    int CharacterId = 0;
    float ReinRate = 1;

    void Read(ConfigReader& r);
};

// A god that can be summoned into a fight.
struct GodData : CharacterData {
    int AppearRound = 0;
    std::vector<NpcNeedData> NpcNeedDatas;
    std::vector<FightEffectData> FightEffects;
    std::vector<ReinData> ReinDatas;

    void Read(ConfigReader& r);
};

struct NpcData : CharacterData {
    void Read(ConfigReader& r);
};

struct CharacterUnlockConditionItemData {
    CharacterUnlockConditionType ConditionType{};
    int ConditionValue = 0;
    // Used by GetDesc for GetAimItem conditions, where ConditionValue plays no part.
    ItemTypeData AimItem;

    std::string GetDesc() const;
    bool JudgeShowConditionValue() const;
    void Read(ConfigReader& r);
};

// A playable role template.
struct CharacterTempData {
    int Id = 0;
    std::string Name;
    std::string Desc;
    std::vector<CharacterUnlockConditionItemData> UnlockConditions;
    // An attribute with no entry reads as 0 through GetAttrValue; BaseFightAttr works the same way
    // through GetFightAttrValue.
    ConfigMap<Logic::AttrType, int> BaseAttr;
    ConfigMap<Logic::FightAttrType, int> BaseFightAttr;
    std::vector<int> InitialPartners;
    std::vector<EventTreeData> EveAssets;
    EventTreeData EndEveAsset;

    int GetAttrValue(Logic::AttrType type) const;
    float GetFightAttrValue(Logic::FightAttrType type) const;
    std::string GetUnlockDesc() const;
    void Read(ConfigReader& r);
};

} // namespace Halvek::Config
