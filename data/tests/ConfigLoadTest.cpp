#include "TestSupport.h"

#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ResMgr.h"

#include <gtest/gtest.h>

using namespace Halvek;
using namespace Halvek::Config;
using Halvek::Mgr::ConfigType;

namespace {

bool HasError(const std::vector<Engine::DataError>& errors, const std::string& pointer, const std::string& part)
{
    for (const auto& e : errors) {
        if (e.location == pointer && e.message.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(ConfigLoad, AbsentFieldsTakeTheConstructorDefaults)
{
    Mgr::ResMgr res;
    std::vector<Engine::DataError> errors;
    ASSERT_TRUE(res.IndexConfigAsset("TalentConfig",
                                     R"({"BaseItemList":[{"Id":3,"EffectData":[{"EffectType":"Attribute","Value":2}]}]})",
                                     &errors));
    ASSERT_TRUE(res.IndexConfigAsset("TravelConfig", R"({"BaseItemList":[{"ID":1}]})", &errors));
    ASSERT_TRUE(res.IndexConfigAsset("PrimarySkillConfig",
                                     R"({"BaseItemList":[{"Id":1,"TrainDatas":[{"$type":"GetAttrSkillData"}]}]})", &errors));
    ASSERT_TRUE(res.IndexConfigAsset("RouletteConfig", R"({"BaseItemList":[{"ID":1}]})", &errors));
    ASSERT_TRUE(res.IndexConfigAsset("SpellConfig", "{}", &errors));
    ASSERT_TRUE(res.IndexConfigAsset("HitDragonConfig", "{}", &errors));
    ASSERT_TRUE(res.IndexConfigAsset("AstrologyConfig", "{}", &errors));
    ASSERT_TRUE(res.IndexConfigAsset("PartnerConfig", R"({"BaseItemList":[{"Id":1,"MendicityGroups":[{"Id":2}]}]})",
                                     &errors));
    EXPECT_TRUE(errors.empty());

    Mgr::ConfigDataMgr mgr(res);
    const auto* talent = mgr.GetTalentById(3);
    ASSERT_NE(talent, nullptr);
    ASSERT_EQ(talent->EffectData.size(), 1u);
    EXPECT_TRUE(talent->EffectData[0]->IsAdd);
    EXPECT_EQ(talent->EffectData[0]->Value, 2);
    EXPECT_FLOAT_EQ(mgr.GetTravelEveData(1)->Weight, 1.0f);
    const auto& train = mgr.GetTrainSkillData(1)->TrainDatas;
    ASSERT_EQ(train.size(), 1u);
    EXPECT_EQ(dynamic_cast<const GetAttrSkillData&>(*train[0]).Distance, 1000);
    EXPECT_FLOAT_EQ(mgr.GetAimRouletteEquipDataById(1)->UnlockRate, 100.0f);
    EXPECT_FLOAT_EQ(mgr.GetSpellConfig()->ChangeSpeed, 20.0f);
    const auto* dragon = mgr.GetHitDragonConfig();
    EXPECT_EQ(dragon->BaseReward, 1000);
    EXPECT_EQ(dragon->RechargeReward, 5);
    EXPECT_EQ(dragon->RechargeCount, 10);
    EXPECT_EQ(dragon->IntensifyAtkReward, 200);
    EXPECT_EQ(dragon->GetItemReward, 20);
    ASSERT_EQ(mgr.GetAstrologyConfig()->LabledMatrix.size(), 6u);
    EXPECT_EQ(mgr.GetAstrologyConfig()->LabledMatrix[5].size(), 6u);
    const auto* partner = mgr.GetPartnerDataById(1);
    EXPECT_FLOAT_EQ(partner->BodyRate, 1.0f);
    EXPECT_FLOAT_EQ(partner->MendicityGroups[0].Rate, 1.0f);
}

TEST(ConfigLoad, PolymorphicEntriesFollowTheirTypeAndAnUnknownOneIsDropped)
{
    Mgr::ResMgr res;
    std::vector<Engine::DataError> errors;
    res.IndexConfigAsset("TitleConfig", R"({"BaseItemList":[{"Id":1,"Effects":[
        {"$type":"EmotionEffectData","EmotionType":"Anger","EmoValue":4,"IsAdd":false},
        {"EffectType":"TitleAddGetItemCountRate","Value":30},
        {"$type":"NoSuchEffect"}]}]})",
                         &errors);
    res.IndexConfigAsset("MissionConfig", R"({"BaseItemList":[{"Id":1,"ConditionData":{"$type":"FightCondition","Id":9}}]})",
                         &errors);
    Mgr::ConfigDataMgr mgr(res);
    const auto& effects = mgr.GetAimTitleItemDataById(1)->Effects;
    ASSERT_EQ(effects.size(), 2u);
    const auto* emotion = dynamic_cast<const EmotionEffectData*>(effects[0].get());
    ASSERT_NE(emotion, nullptr);
    EXPECT_EQ(emotion->EmotionType, Logic::EmotionType::Anger);
    EXPECT_EQ(emotion->EmoValue, 4);
    EXPECT_FALSE(emotion->IsAdd);
    const EffectData& plain = *effects[1];
    EXPECT_EQ(typeid(plain), typeid(EffectData));
    EXPECT_EQ(effects[1]->EffectType, EffectType::TitleAddGetItemCountRate);
    EXPECT_TRUE(HasError(errors, "/BaseItemList/0/Effects/2/$type", "unknown class \"NoSuchEffect\""));

    const auto* condition = dynamic_cast<const FightCondition*>(mgr.GetMissionDataById(1, false)->ConditionData.get());
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->MissionCondition, MissionCondition::Fight);
    EXPECT_EQ(condition->Count, 1);
    EXPECT_EQ(condition->Id, 9);
}

TEST(ConfigLoad, BadValuesAreReportedByPointerAndKeepTheirDefaults)
{
    Mgr::ResMgr res;
    std::vector<Engine::DataError> errors;
    ASSERT_TRUE(res.IndexConfigAsset("FoodConfig", R"({"BaseItemList":[
        {"ID":"seven","Price":3,"Quality":"Gold","Colour":1},
        {"ID":2,"Quality":3,"Effects":[{"AttrType":"Luck","Value":1.5}]}]})",
                                     &errors));
    EXPECT_TRUE(HasError(errors, "/BaseItemList/0/ID", "expected an integer"));
    EXPECT_TRUE(HasError(errors, "/BaseItemList/0/Quality", "unknown ItemQuality \"Gold\""));
    EXPECT_TRUE(HasError(errors, "/BaseItemList/0/Colour", "unknown field"));
    EXPECT_TRUE(HasError(errors, "/BaseItemList/1/Effects/0/Value", "expected an integer"));
    EXPECT_EQ(errors.size(), 4u);
    Mgr::ConfigDataMgr mgr(res);
    EXPECT_EQ(mgr.GetFoodDataById(0)->Price, 3);
    EXPECT_EQ(mgr.GetFoodDataById(2)->Quality, ItemQuality::Orange);
    EXPECT_EQ(mgr.GetFoodDataById(2)->Effects[0]->AttrType, Logic::AttrType::Luck);
}

TEST(ConfigLoad, MapsKeepAuthoredOrderAndRefuseDuplicateKeys)
{
    Mgr::ResMgr res;
    std::vector<Engine::DataError> errors;
    res.IndexConfigAsset("PartnerConfig",
                         R"({"BaseItemList":[{"Id":1,"FightAttr":{"HpLimit":30,"Atk":5,"Hp":30,"Atk":6}}]})", &errors);
    const auto* partner = Mgr::ConfigDataMgr(res).GetPartnerDataById(1);
    std::vector<Logic::FightAttrType> order;
    for (const auto& [type, value] : partner->FightAttr) {
        order.push_back(type);
    }
    // nlohmann keeps the last of two equal keys; the duplicate is still refused in the map.
    EXPECT_EQ(order, (std::vector<Logic::FightAttrType>{Logic::FightAttrType::HpLimit, Logic::FightAttrType::Atk,
                                                        Logic::FightAttrType::Hp}));
    EXPECT_EQ(partner->GetFightAttr(Logic::FightAttrType::HpLimit), 30);
}

TEST(ResMgr, IndexesTheFirstAssetOfAKindAndSkipsNamesThatAreNoKind)
{
    Mgr::ResMgr res;
    EXPECT_TRUE(res.IndexConfigAsset("TalentConfig", R"({"BaseItemList":[{"Id":1,"Name":"甲"}]})"));
    EXPECT_FALSE(res.IndexConfigAsset("TalentConfig", R"({"BaseItemList":[{"Id":1,"Name":"乙"}]})"));
    EXPECT_FALSE(res.IndexConfigAsset("NpcConfig", R"({"BaseItemList":[]})"));
    EXPECT_TRUE(res.IndexConfigAsset("PrimarySkillConfig", R"({"$class":"TrainSkillConfig","BaseItemList":[]})"));

    std::vector<Engine::DataError> errors;
    EXPECT_FALSE(res.IndexConfigAsset("GodConfig", "{not json", &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "Config/GodConfig.json");

    Mgr::ConfigDataMgr mgr(res);
    EXPECT_EQ(mgr.GetTalentById(1)->Name, "甲");
    EXPECT_NE(mgr.GetTrainSkillConfig(), nullptr);
    EXPECT_EQ(mgr.GetGodConfig(), nullptr);
    EXPECT_EQ(mgr.GetGodDataById(1), nullptr);
    EXPECT_EQ(res.GetConfigObj(ConfigType::LimitBuddhaConfig), nullptr);
}

TEST(ConfigDataMgr, LookupsAnswerTheFirstMatchAndNullOtherwise)
{
    Mgr::ResMgr res;
    res.IndexConfigAsset("EquipConfig", R"({"BaseItemList":[{"ID":4,"Name":"先"},{"ID":4,"Name":"后"}]})");
    res.IndexConfigAsset("MissionConfig", R"({"BaseItemList":[{"Id":1,"Desc":"寻常"}]})");
    res.IndexConfigAsset("MainMissionConfig", R"({"BaseItemList":[{"Id":1,"Desc":"主线"}]})");
    res.IndexConfigAsset("EveBuildingConfig",
                         R"({"BaseItemList":[{"Id":1,"BuildingType":"Inn"},{"Id":2,"BuildingType":"Shop"},{"Id":3,"BuildingType":"Shop"}]})");
    res.IndexConfigAsset("ContinentConfig", R"({"BaseItemList":[
        {"Id":0,"TerrainDatas":[{"Id":0,"EventGroups":[{"Id":7}]}]},
        {"Id":1,"TerrainDatas":[{"Id":5}]}]})");
    Mgr::ConfigDataMgr mgr(res);
    EXPECT_EQ(mgr.GetEquipDataById(4)->Name, "先");
    EXPECT_EQ(mgr.GetEquipDataById(5), nullptr);
    EXPECT_EQ(mgr.GetMissionDataById(1, true)->Desc, "主线");
    EXPECT_EQ(mgr.GetMissionDataById(1, false)->Desc, "寻常");
    EXPECT_EQ(mgr.GetBuildingData(EveBuildingType::Shop)->Id, 2);
    EXPECT_NE(mgr.GetTerrainDataById(1, 5), nullptr);
    EXPECT_EQ(mgr.GetTerrainDataById(0, 5), nullptr);
    EXPECT_NE(mgr.GetEventGroup(0, 0, 7), nullptr);
    EXPECT_EQ(mgr.GetEventGroup(0, 0, 8), nullptr);
    EXPECT_EQ(mgr.GetBaseItemData(ItemType::Equip, 4)->Name, "先");
    EXPECT_EQ(mgr.GetTalentById(1), nullptr);
}
