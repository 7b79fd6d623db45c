/*
 * Runs the configuration check as part of the whole content check, first on a deliberately broken
 * fixture and then on the default pack. RunContentCheck registers the check, runs everything over
 * a folder and returns the errors found, which the tests compare by file, location and message.
 * The last test skips the checker and reads the pack through ConfigDataMgr to confirm that the
 * records the game logic asks for by id are there.
 */
#include "data/mgr/ConfigChecker.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/content/ContentCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using Engine::DataError;

namespace {

// File and location must match exactly, while the message needs only to contain the given part, so
// its wording can change around it.
bool Has(const std::vector<Engine::DataError>& errors, const std::string& file, const std::string& pointer,
         const std::string& part)
{
    for (const auto& e : errors) {
        if (e.file == file && e.location == pointer && e.message.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The whole content check over `contentDir`, with the configuration check registered as the game does;
// `onlyConfig` keeps the errors that name a configuration file (a fixture has no templates and the like).
std::vector<Engine::DataError> RunContentCheck(const std::filesystem::path& contentDir, bool onlyConfig = false)
{
    // The registry outlives this function. The empty function registered under the same name after
    // the run keeps this check from acting in later ones.
    Engine::ContentCheck::Register("configuration",
                                   [](const Engine::ContentContext& context, std::vector<Engine::DataError>& errors) {
        for (Engine::DataError& e : Halvek::Mgr::ConfigChecker::CheckContent(context)) errors.push_back(std::move(e));
    });
    auto errors = Engine::ContentCheck::Run(contentDir);
    Engine::ContentCheck::Register("configuration", {});
    if (onlyConfig) std::erase_if(errors, [](const Engine::DataError& e) { return !e.file.starts_with("Config/"); });
    return errors;
}

} // namespace

// A broken file is reported once, by the JSON syntax check, with its line and column; the configuration
// check reads the document that check parsed and goes on with the other files.
TEST(ConfigChecker, FindsOneErrorOfEachKindInABrokenFixture)
{
    const auto errors = RunContentCheck(std::string(HALVEK_TEST_DATA_DIR) + "/BrokenConfig", true);
    for (const auto& e : errors) {
        SCOPED_TRACE(e.file + " " + e.location + ": " + e.message);
    }
    // Exactly one error proves that the configuration check does not report the unreadable file a
    // second time.
    EXPECT_EQ(
        std::count_if(errors.begin(), errors.end(), [](const Engine::DataError& e) { return e.file == "Config/GodConfig.json"; }),
        1);
    // A syntax error is located by line and column, since no document exists to point into. The
    // errors below use JSON pointers with zero-based indices.
    EXPECT_TRUE(Has(errors, "Config/GodConfig.json", "line 1, column 18", "bad JSON"));
    EXPECT_TRUE(Has(errors, "Config/PartnerConfig.json", "/BaseItemList/0/BodyRate", "expected a number"));
    EXPECT_TRUE(Has(errors, "Config/PartnerConfig.json", "/BaseItemList/1/Id", "duplicate id 1"));
    EXPECT_TRUE(Has(errors, "Config/CharacterTempConfig.json", "/BaseItemList/0/InitialPartners/1", "no partner has the id 42"));
    EXPECT_TRUE(Has(errors, "Config/TravelConfig.json", "/BaseItemList/0/ItemsData/0", "no Food item has the ID 3"));
    EXPECT_TRUE(Has(errors, "Config/TravelConfig.json", "/BaseItemList/0/Weight", "negative"));
    EXPECT_TRUE(Has(errors, "Config/AstrologyConfig.json", "/LabledMatrix/1/0", "unknown AuxStarType \"Good\""));
    EXPECT_TRUE(Has(errors, "Config/AstrologyConfig.json", "/LabledMatrix", "6 by 6"));
    EXPECT_TRUE(Has(errors, "Config/BuddhaConfig.json", "/BaseItemList/0/Id", "position"));
    EXPECT_TRUE(Has(errors, "Config/RouletteConfig.json", "/BaseItemList", "ID 1"));
    // The ten expectations above account for every error, so an extra report fails the test even
    // when all of those are found.
    EXPECT_EQ(errors.size(), 10u);
}

TEST(ConfigChecker, TheDefaultPackIsClean)
{
    // Nothing is filtered here, so an error from any registered check fails the test, and each one
    // is listed with its place.
    const auto errors = RunContentCheck(HALVEK_CONTENT_DIR);
    for (const auto& e : errors) {
        ADD_FAILURE() << e.file << " " << e.location << ": " << e.message;
    }
}

TEST(ConfigChecker, TheDefaultPackHoldsTheLeastContent)
{
    Halvek::Mgr::ResMgr res;
    ASSERT_TRUE(res.LoadConfigNow(HALVEK_CONTENT_DIR));
    Halvek::Mgr::ConfigDataMgr mgr(res);
    for (int role = 0; role < 4; ++role) {
        EXPECT_NE(mgr.GetCharTempDataById(role), nullptr) << role;
    }
    for (int id : {1, 5, 9, 13, 70}) {
        // The assertion stops the test on a missing record, because the next line reads through
        // the pointer. Ids 1, 5, 9 and 13 are also the keys of the player's apprentice event
        // rates.
        ASSERT_NE(mgr.GetPartnerDataById(id), nullptr) << id;
        EXPECT_TRUE(mgr.GetPartnerDataById(id)->CanBePartner);
    }
    // An empty list would make the special apprentice fall back to its OriName.
    EXPECT_FALSE(mgr.GetPartnerDataById(70)->SpecialName.empty());
    std::set<Halvek::Config::ItemQuality> qualities;
    for (const auto& talent : mgr.GetTalentConfig()->BaseItemList) {
        qualities.insert(talent.ItemQuality);
    }
    // The set drops repeats, so this asks for five different qualities among the talents, however
    // many talents there are.
    EXPECT_EQ(qualities.size(), 5u);
    std::set<Halvek::Config::TravelItemType> travelKinds;
    for (const auto& travel : mgr.GetTravelConfig()->BaseItemList) {
        travelKinds.insert(travel.TravelItemType);
    }
    EXPECT_EQ(travelKinds.size(), 5u);
    // These are the terrains of continent 0 that the four partner bands lead to.
    for (int terrain : {0, 1, 3, 5}) {
        EXPECT_NE(mgr.GetTerrainDataById(0, terrain), nullptr) << terrain;
    }
    EXPECT_GE(mgr.GetContinentDataById(0)->TerrainDatas.size(), 6u);
    EXPECT_NE(mgr.GetAimRouletteEquipDataById(1), nullptr);
    EXPECT_NE(mgr.GetFormulaItemById(0), nullptr);
    EXPECT_EQ(mgr.GetWorkshopConfig()->LvDatas.size(), 3u);
    EXPECT_EQ(mgr.GetTravelConfig()->WeatherWeights.size(), 6u);
    // Values 0 to 38 must each return a loaded object. A configuration type added after them is
    // not covered until this bound is raised.
    for (int kind = 0; kind < 39; ++kind) {
        EXPECT_NE(mgr.GetConfigObj(static_cast<Halvek::Mgr::ConfigType>(kind)), nullptr) << kind;
    }
}
