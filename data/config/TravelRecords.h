/*
 * Data records for the journey: what can appear on the road, where events take place, what
 * missions ask for and pay, and what partners say. Records mostly nest by value, so a continent
 * holds its terrains, which hold event groups, which hold events. Mission conditions sit behind a
 * shared_ptr instead, because their concrete type varies. Some records also carry checks, which
 * the source file answers from the player's current state.
 */
#pragma once

#include "data/config/CommonRecords.h"
#include "data/config/EventTreeData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Config {

// One kind of travel item that appears on the road during a leg.
struct TravelEveData {
    int ID = 0;
    std::string Name;
    // The type is written with its namespace because the member has the same name and would
    // otherwise hide it inside the struct.
    Config::TravelItemType TravelItemType{};
    std::string CurIcon;
    float Weight = 1;
    // Added to Weight once per finished event; a negative value lowers the weight as the player
    // progresses.
    float ExtraWeight = 0;
    // Used by item steps, while Events below serves branch steps; TakeEffect picks the list by
    // TravelItemType.
    std::vector<ItemTypeData> ItemsData;
    std::vector<EventTreeData> Events;

    // occuredEve null: test against the player's travelled events (false without a player).
    bool JudgeHasOccurOver(const std::vector<std::string>* occuredEve) const;
    int GetRandUsefulEveIndex() const;
    float GetRealWeight() const;
    float GetTestWeight(int finishCount) const;
    // Plays the step; ac runs once when it is done.
    void TakeEffect(std::function<void()> ac, int index) const;
    void Read(ConfigReader& r);
};

struct ItemTypeWeight {
    ItemType CurType{};
    float Weight = 0;

    void Read(ConfigReader& r);
};

struct WeatherWeight {
    Halvek::WeatherType Type{};
    std::string Desc;
    float Weight = 0;

    void Read(ConfigReader& r);
};

struct EventGroup {
    int Id = 0;
    std::vector<EventTreeData> MainEventGroup;
    // Not consulted by TerrainData::JudgeHasOccured, which goes by the main events alone.
    std::vector<EventTreeData> NormalEvents;

    void Read(ConfigReader& r);
};

// An area: a terrain of a continent, named by "<continent id>_<terrain id>".
struct TerrainData {
    int Id = 0;
    std::string Name;
    Config::TerrainType TerrainType{};
    std::vector<EventGroup> EventGroups;
    std::vector<int> Buildings;
    std::vector<int> DailyEve;

    bool JudgeHasOccured() const;
    void Read(ConfigReader& r);
};

struct ContinentData {
    int Id = 0;
    std::string Name;
    int EveLimit = 1;
    std::vector<TerrainData> TerrainDatas;

    void Read(ConfigReader& r);
};

struct DailyEveData {
    int Id = 0;
    BaseEveTreeData EveData;

    void Read(ConfigReader& r);
};

// An entry of a difficulty pool.
struct EveLvData {
    int Id = 0;
    std::string Note;
    // Forms a key together with TerId; GetTerrainData needs both to find the terrain.
    int ContinentId = 0;
    int TerId = 0;
    std::vector<EveTag> Tags;
    // Entries may be null, and CheckCondition treats those as met.
    std::vector<std::shared_ptr<EvePreCondition>> Conditions;

    const TerrainData* GetTerrainData() const;
    bool CheckCondition() const;
    void Read(ConfigReader& r);
};

// The setters return the object itself so that calls can be chained, as in
// EveLvPara().SetLvType(type).SetId(3). With such a temporary the returned reference is valid only
// until the end of the full expression, so copy the result to keep it.
struct EveLvPara {
    EveLvType LvType{};
    int Id = 0;

    EveLvPara& SetLvType(EveLvType type)
    {
        LvType = type;
        return *this;
    }
    EveLvPara& SetId(int value)
    {
        Id = value;
        return *this;
    }
};

struct RewardData {
    Config::RewardType RewardType{};
    ItemNeedData ItemReward;
    Logic::ConsumablesType ConsumablesType{};
    int ConsumableValue = 1;

    void Read(ConfigReader& r);
};

// A building of a town stop.
struct BuildingData {
    std::string Icon;
    int Id = 0;
    std::string Name;
    EveBuildingType BuildingType{};
    Config::ExistType ExistType{};
    int DurMinutes = 0;
    Config::BuildingEffect BuildingEffect{};
    Config::InteractionType InteractionType{};
    std::vector<ItemTypeData> DropItems;
    std::vector<RewardData> RewardDatas;
    std::vector<int> EnemyIds;

    void Read(ConfigReader& r);
};

// What completes a mission; polymorphic.
struct MisConditionData {
    Config::MissionCondition MissionCondition{};

    virtual ~MisConditionData() = default;
    // Virtual because MissionData holds its condition by the base type, and a read through that
    // pointer has to reach the fields of the actual kind.
    virtual void Read(ConfigReader& r);
};

struct CollectCondition : MisConditionData {
    ItemNeedData NeedData;

    void Read(ConfigReader& r) override;
};

// Adds no fields, so the inherited Read is enough and the constructor only sets the kind.
struct TalkCondition : MisConditionData {
    TalkCondition() { MissionCondition = MissionCondition::Talk; }
};

struct FightCondition : MisConditionData {
    int Id = 0;
    int Count = 1;

    // Setting the kind on construction keeps it in step with the type even before Read has run.
    FightCondition() { MissionCondition = MissionCondition::Fight; }
    void Read(ConfigReader& r) override;
};

struct BuildingCondition : MisConditionData {
    EveBuildingType BuildingType{};
    int Count = 1;

    BuildingCondition() { MissionCondition = MissionCondition::Building; }
    void Read(ConfigReader& r) override;
};

// A specialization must be declared before anything instantiates the template for this type, so it
// stands ahead of MissionData, which holds such a pointer.
template <>
struct PolyFamily<MisConditionData> {
    static constexpr bool known = true;
    static constexpr std::string_view baseName = "MisConditionData";
    static std::shared_ptr<MisConditionData> Create(std::string_view typeName);
};

struct DeliveryData {
    Config::DeliveryType DeliveryType{};
    Config::DeliveryNpc DeliveryNpc{};
    EveBuildingType BuildingType{};

    void Read(ConfigReader& r);
};

struct MissionData {
    int Id = 0;
    Config::MissionType MissionType{};
    std::string Desc;
    std::string Tip;
    // Starts out null, so test it before use.
    std::shared_ptr<MisConditionData> ConditionData;
    Config::DeliveryData DeliveryData;
    std::vector<RewardData> Rewards;
    BaseEveTreeData UnlockEve;

    void Read(ConfigReader& r);
};

struct ChatData {
    int PartnerId = 0;
    std::vector<std::string> Info;
    std::vector<int> EnablePartners;

    void Read(ConfigReader& r);
};

struct ChatGroup {
    int GroupId = 0;
    std::string Note;
    bool NeedAimPartner = false;
    std::vector<int> PartnerIds;
    std::vector<ChatData> ChatDatas;

    void Read(ConfigReader& r);
};

struct PartnerDialogPara {
    int PartnerId = 0;
    int ActorId = 0;

    void Read(ConfigReader& r);
};

// ConditionType decides which field matters: PartnerCount compares the party size with Value, and
// AimPartner looks for the ids in PartnerId.
struct DialogCondition {
    DialogConditionType ConditionType{};
    int Value = 0;
    std::vector<int> PartnerId;

    bool JudgeResult() const;
    void Read(ConfigReader& r);
};

struct PartnerDialogData {
    int Id = 0;
    std::string Note;
    std::vector<DialogCondition> Conditions;
    std::string DialogTreeAsset;
    std::vector<PartnerDialogPara> DialogParas;
    bool NeedPlayer = false;
    int PlayerActorId = 0;

    bool JudgeCondition() const;
    void Read(ConfigReader& r);
};

} // namespace Halvek::Config
