/*
 * Checks how configuration JSON becomes typed records and how those records are looked up. The
 * first tests hand JSON text straight to ResMgr through IndexConfigAsset and read the records back
 * through a ConfigDataMgr built over it; faults gather in the caller's vector of DataError. The
 * tests on ConfigAssetsTest take the longer route: they write files and a catalog to a temporary
 * folder, start LoadConfig and step the harness until its task ends. For such a load to succeed,
 * the catalog must exist and the loader be registered before it starts.
 */
#include "TestSupport.h"

#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/assets/Assets.h"
#include "engine/testing/Harness.h"
#include "framework/core/FrameworkAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <unistd.h>

using namespace Halvek;
using namespace Halvek::Config;
using Halvek::Mgr::ConfigType;

namespace {

// The pointer must match exactly, but the message need only contain the given part, so a test
// fixes the place of a fault and leaves the rest of the wording free.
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

// Each asset gives only the fields needed to reach a record, so a checked value that the JSON does
// not state must come from a constructor. The shared error list must stay empty, which shows that
// an absent field is no fault.
TEST(ConfigLoad, AbsentFieldsTakeTheConstructorDefaults)
{
    Mgr::ResMgr res;
    std::vector<Engine::DataError> errors;
    ASSERT_TRUE(res.IndexConfigAsset(
        "TalentConfig", R"({"BaseItemList":[{"Id":3,"EffectData":[{"EffectType":"Attribute","Value":2}]}]})", &errors));
    ASSERT_TRUE(res.IndexConfigAsset("TravelConfig", R"({"BaseItemList":[{"ID":1}]})", &errors));
    ASSERT_TRUE(res.IndexConfigAsset("PrimarySkillConfig",
                                     R"({"BaseItemList":[{"Id":1,"TrainDatas":[{"$type":"GetAttrSkillData"}]}]})", &errors));
    ASSERT_TRUE(res.IndexConfigAsset("RouletteConfig", R"({"BaseItemList":[{"ID":1}]})", &errors));
    ASSERT_TRUE(res.IndexConfigAsset("SpellConfig", "{}", &errors));
    ASSERT_TRUE(res.IndexConfigAsset("HitDragonConfig", "{}", &errors));
    ASSERT_TRUE(res.IndexConfigAsset("AstrologyConfig", "{}", &errors));
    ASSERT_TRUE(res.IndexConfigAsset("PartnerConfig", R"({"BaseItemList":[{"Id":1,"MendicityGroups":[{"Id":2}]}]})", &errors));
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
    // The reference form of dynamic_cast throws std::bad_cast on a wrong class, so this line also
    // checks that "$type" chose GetAttrSkillData.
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

// The three effects cover three ways of choosing a class: named by "$type", left out and so plain
// EffectData, and named but unknown. Only the last is dropped, which leaves two effects from three
// entries.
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
    // typeid on a reference to a polymorphic object gives its dynamic type, so this demands
    // EffectData itself, where a dynamic_cast would also accept a derived class.
    EXPECT_EQ(typeid(plain), typeid(EffectData));
    EXPECT_EQ(effects[1]->EffectType, EffectType::TitleAddGetItemCountRate);
    EXPECT_TRUE(HasError(errors, "/BaseItemList/0/Effects/2/$type", "unknown class \"NoSuchEffect\""));

    const auto* condition = dynamic_cast<const FightCondition*>(mgr.GetMissionDataById(1, false)->ConditionData.get());
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->MissionCondition, MissionCondition::Fight);
    EXPECT_EQ(condition->Count, 1);
    EXPECT_EQ(condition->Id, 9);
}

// A bad field costs only that field: the asset is still indexed and the rest of the record is
// kept. The two records hold four faults between them: a text ID, an unknown Quality name, an
// unknown field and a fraction where an integer belongs.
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
    // The refused "seven" leaves ID at 0, so the first record is found under 0, with its good
    // Price of 3.
    EXPECT_EQ(mgr.GetFoodDataById(0)->Price, 3);
    EXPECT_EQ(mgr.GetFoodDataById(2)->Quality, ItemQuality::Orange);
    EXPECT_EQ(mgr.GetFoodDataById(2)->Effects[0]->AttrType, Logic::AttrType::Luck);
}

TEST(ConfigLoad, MapsKeepAuthoredOrderAndRefuseDuplicateKeys)
{
    Mgr::ResMgr res;
    std::vector<Engine::DataError> errors;
    res.IndexConfigAsset("PartnerConfig", R"({"BaseItemList":[{"Id":1,"FightAttr":{"HpLimit":30,"Atk":5,"Hp":30,"Atk":6}}]})",
                         &errors);
    // The manager is a temporary that ends with this statement, while partner is read further
    // down, so the records must live in res and not in the manager.
    const auto* partner = Mgr::ConfigDataMgr(res).GetPartnerDataById(1);
    std::vector<Logic::FightAttrType> order;
    for (const auto& [type, value] : partner->FightAttr) {
        order.push_back(type);
    }
    // nlohmann keeps the last of two equal keys; the duplicate is still refused in the map.
    EXPECT_EQ(
        order,
        (std::vector<Logic::FightAttrType>{Logic::FightAttrType::HpLimit, Logic::FightAttrType::Atk, Logic::FightAttrType::Hp}));
    EXPECT_EQ(partner->GetFightAttr(Logic::FightAttrType::HpLimit), 30);
}

TEST(ResMgr, IndexesTheFirstAssetOfAKindAndSkipsNamesThatAreNoKind)
{
    Mgr::ResMgr res;
    EXPECT_TRUE(res.IndexConfigAsset("TalentConfig", R"({"BaseItemList":[{"Id":1,"Name":"甲"}]})"));
    // A second asset of an indexed kind is refused and the first stays in place: the name read
    // back below is 甲, not 乙.
    EXPECT_FALSE(res.IndexConfigAsset("TalentConfig", R"({"BaseItemList":[{"Id":1,"Name":"乙"}]})"));
    EXPECT_FALSE(res.IndexConfigAsset("NpcConfig", R"({"BaseItemList":[]})"));
    // The asset's name picks the kind while "$class" names the record class, so the two may
    // differ; this one is read back through GetTrainSkillConfig.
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

// Ids need not be unique within a list: a lookup answers the first match in authored order, and
// null when the record or its whole configuration is absent. The last check asks for a talent
// though no TalentConfig was indexed.
TEST(ConfigDataMgr, LookupsAnswerTheFirstMatchAndNullOtherwise)
{
    Mgr::ResMgr res;
    res.IndexConfigAsset("EquipConfig", R"({"BaseItemList":[{"ID":4,"Name":"先"},{"ID":4,"Name":"后"}]})");
    res.IndexConfigAsset("MissionConfig", R"({"BaseItemList":[{"Id":1,"Desc":"寻常"}]})");
    res.IndexConfigAsset("MainMissionConfig", R"({"BaseItemList":[{"Id":1,"Desc":"主线"}]})");
    res.IndexConfigAsset(
        "EveBuildingConfig",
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
    // Terrain 5 belongs to continent 1, so asking for it under continent 0 gives null: a terrain
    // is searched for inside its own continent only.
    EXPECT_NE(mgr.GetTerrainDataById(1, 5), nullptr);
    EXPECT_EQ(mgr.GetTerrainDataById(0, 5), nullptr);
    EXPECT_NE(mgr.GetEventGroup(0, 0, 7), nullptr);
    EXPECT_EQ(mgr.GetEventGroup(0, 0, 8), nullptr);
    EXPECT_EQ(mgr.GetBaseItemData(ItemType::Equip, 4)->Name, "先");
    EXPECT_EQ(mgr.GetTalentById(1), nullptr);
}

namespace {

// A content folder of configuration files with a catalog listing them, the asset system over it, and the
// frame loop completing its loads as the framework does.
class ConfigAssetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep apart the folders of test processes running side
        // by side; anything left under the same name by an earlier run is removed first.
        dir = std::filesystem::temp_directory_path() /
            ("halvek-config-assets-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Config");
    }
    void TearDown() override
    {
        // The hook calls Update through assets, so it must go before the asset system does, or a
        // later frame would dereference null. A test that never called Catalog has no hook to
        // remove, which the check on assets covers.
        if (assets) harness.GetApp().RemoveHook(hook);
        assets.reset();
        std::filesystem::remove_all(dir);
    }

    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read right after. A folder named in `file` must already exist; SetUp makes Config.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file, std::ios::binary) << text; }
    // `entries` are the catalog's entries; the asset system is made over them.
    Engine::Assets& Catalog(const std::string& entries)
    {
        Write("catalog.json", R"({"entries": [)" + entries + "]}");
        assets = std::make_unique<Engine::Assets>(dir);
        // The hook reads the assets member each time it runs, so it follows a replaced system by
        // itself. A second call in one test must remove the earlier hook first, or both would
        // update the new system on every frame.
        hook = harness.GetApp().AddHook(Engine::FramePhase::Queue, [this](float) { assets->Update(); });
        Mgr::ResMgr::RegisterConfigLoader(*assets);
        return *assets;
    }
    // The address doubles as the file name: Entry("GodConfig") lists Config/GodConfig.json under
    // the label Config. The labels are pasted in as they are, so they must already be the text of
    // a JSON array.
    static std::string Entry(const std::string& address, const std::string& labels = R"(["Config"])")
    {
        return R"({"address": ")" + address + R"(", "file": "Config/)" + address + R"(.json", "labels": )" + labels + "}";
    }
    // Steps frames until the load ends; false when it never does.
    bool Await(Engine::Task<void>& load)
    {
        return harness.StepUntil([&load] { return load.IsDone(); }, 60, "the configuration load");
    }

    Engine::Testing::Harness harness;
    std::filesystem::path dir;
    std::unique_ptr<Engine::Assets> assets;
    int hook = 0;
};

} // namespace

// The load completes on a later frame; by then every asset labelled "Config" whose name is a kind is
// indexed, and each kind left without one is named in the log.
TEST_F(ConfigAssetsTest, LoadsTheAssetsLabelledConfigOnALaterFrame)
{
    // Of the four files only TalentConfig and PrimarySkillConfig can be indexed: NpcConfig carries
    // the label but names no kind, and GodConfig names a kind but carries another label.
    Write("Config/TalentConfig.json", R"({"BaseItemList":[{"Id":1,"Name":"甲"}]})");
    Write("Config/PrimarySkillConfig.json", R"({"$class":"TrainSkillConfig","BaseItemList":[{"Id":2}]})");
    Write("Config/NpcConfig.json", R"({"BaseItemList":[]})");
    Write("Config/GodConfig.json", R"({"BaseItemList":[{"Id":1}]})");
    Engine::Assets& system = Catalog(Entry("TalentConfig") + "," + Entry("NpcConfig") + "," + Entry("PrimarySkillConfig") + "," +
                                     Entry("GodConfig", R"(["Other"])"));
    Mgr::ResMgr res;
    Engine::Task<void> load = res.LoadConfig(system);
    EXPECT_FALSE(load.IsDone());
    EXPECT_EQ(res.GetConfigObj(ConfigType::TalentConfig), nullptr);
    ASSERT_TRUE(Await(load));
    EXPECT_NO_THROW(load.Result());

    Mgr::ConfigDataMgr mgr(res);
    ASSERT_NE(mgr.GetTalentById(1), nullptr);
    EXPECT_EQ(mgr.GetTalentById(1)->Name, "甲");
    ASSERT_NE(mgr.GetTrainSkillConfig(), nullptr);
    EXPECT_EQ(mgr.GetTrainSkillConfig()->BaseItemList.size(), 1u);
    EXPECT_EQ(res.GetConfigObj(ConfigType::GodConfig), nullptr); // not labelled
    const Engine::LogCapture& log = harness.Log();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "configuration: no asset labelled \"Config\" gives the kind GodConfig"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "gives the kind LimitBuddhaConfig"));
    EXPECT_FALSE(log.Contains("gives the kind TalentConfig"));
    EXPECT_FALSE(log.Contains("gives the kind PrimarySkillConfig"));
    EXPECT_EQ(harness.Log().Count(Engine::LogLevel::Error), 38u);
}

// One broken file: its fault is reported once, named by its file, and the other files are indexed.
TEST_F(ConfigAssetsTest, ABrokenFileIsReportedOnceAndTheOthersAreIndexed)
{
    Write("Config/GodConfig.json", "{\"BaseItemList\": [\n");
    Write("Config/TalentConfig.json", R"({"BaseItemList":[{"Id":1,"Name":"甲"}]})");
    Engine::Assets& system = Catalog(Entry("GodConfig") + "," + Entry("TalentConfig"));
    Mgr::ResMgr res;
    std::vector<Engine::DataError> errors;
    Engine::Task<void> load = res.LoadConfig(system, &errors);
    ASSERT_TRUE(Await(load));
    // Broken content is reported through errors and does not fail the task, unlike a file that
    // cannot be loaded at all.
    EXPECT_NO_THROW(load.Result());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "Config/GodConfig.json");
    EXPECT_NE(errors[0].message.find("bad JSON"), std::string::npos) << errors[0].message;
    EXPECT_EQ(res.GetConfigObj(ConfigType::GodConfig), nullptr);
    EXPECT_NE(res.GetConfigObj(ConfigType::TalentConfig), nullptr);
}

// A load that fails ends the task with the asset system's error (logged), never an endless wait.
TEST_F(ConfigAssetsTest, AFailedLoadFailsTheTaskWithTheAssetSystemsError)
{
    struct Case {
        const char* what;
        std::string entries;
        const char* error;
    };
    // The first case finds no asset to load; the second lists GodConfig, for which no file is
    // written. The task fails in both, and in the second the good TalentConfig is not indexed
    // either, so one missing file keeps the whole load out.
    const Case cases[] = {
        {"no asset carries the label", Entry("TalentConfig", R"(["Other"])"), "no asset carries all the labels Config"},
        {"a listed file is not there", Entry("TalentConfig") + "," + Entry("GodConfig"), "cannot load GodConfig"},
    };
    Write("Config/TalentConfig.json", R"({"BaseItemList":[]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (assets) harness.GetApp().RemoveHook(hook);
        Engine::Assets& system = Catalog(c.entries);
        Mgr::ResMgr res;
        Engine::Task<void> load = res.LoadConfig(system);
        ASSERT_TRUE(Await(load));
        try {
            load.Result();
            ADD_FAILURE() << "the load succeeded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Error, c.error));
        EXPECT_EQ(res.GetConfigObj(ConfigType::TalentConfig), nullptr);
    }
}

// The game's own load goes through the framework's asset system; without one it fails at once.
TEST_F(ConfigAssetsTest, TheGamesLoadNeedsTheFrameworksAssetSystem)
{
    Mgr::ResMgr res;
    // No framework asset system has been set by this test yet, so the task comes back already
    // ended and no frame has to be stepped.
    Engine::Task<void> load = res.LoadConfig();
    ASSERT_TRUE(load.IsDone());
    EXPECT_THROW(load.Result(), std::runtime_error);
    EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Error, "no asset system to load the configuration from"));

    Write("Config/TalentConfig.json", R"({"BaseItemList":[{"Id":1}]})");
    Engine::Assets& system = Catalog(Entry("TalentConfig"));
    Corvale::Framework::Runtime::SetFrameworkAssets(&system);
    load = res.LoadConfig();
    const bool ended = Await(load);
    // The framework's pointer is cleared before the assertion, because a failed ASSERT leaves the
    // test at once and TearDown would then destroy a system the framework still points to.
    Corvale::Framework::Runtime::SetFrameworkAssets(nullptr);
    ASSERT_TRUE(ended);
    EXPECT_NO_THROW(load.Result());
    EXPECT_NE(res.GetConfigObj(ConfigType::TalentConfig), nullptr);
}
