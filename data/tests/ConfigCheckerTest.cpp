#include "data/mgr/ConfigChecker.h"

#include <gtest/gtest.h>

#include <string>

using Halvek::Config::ContentError;

namespace {

bool Has(const std::vector<ContentError>& errors, const std::string& file, const std::string& pointer,
         const std::string& part)
{
    for (const auto& e : errors) {
        if (e.file == file && e.pointer == pointer && e.message.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(ConfigChecker, FindsOneErrorOfEachKindInABrokenFixture)
{
    const auto errors = Halvek::Mgr::ConfigChecker::CheckFolder(std::string(HALVEK_TEST_DATA_DIR) + "/BrokenConfig");
    for (const auto& e : errors) {
        SCOPED_TRACE(e.file + " " + e.pointer + ": " + e.message);
    }
    EXPECT_TRUE(Has(errors, "Config/GodConfig.json", "", "not valid JSON"));
    EXPECT_TRUE(Has(errors, "Config/PartnerConfig.json", "/BaseItemList/0/BodyRate", "expected a number"));
    EXPECT_TRUE(Has(errors, "Config/PartnerConfig.json", "/BaseItemList/1/Id", "duplicate id 1"));
    EXPECT_TRUE(Has(errors, "Config/CharacterTempConfig.json", "/BaseItemList/0/InitialPartners/1",
                    "no partner has the id 42"));
    EXPECT_TRUE(Has(errors, "Config/TravelConfig.json", "/BaseItemList/0/ItemsData/0", "no Food item has the ID 3"));
    EXPECT_TRUE(Has(errors, "Config/TravelConfig.json", "/BaseItemList/0/Weight", "negative"));
    EXPECT_TRUE(Has(errors, "Config/AstrologyConfig.json", "/LabledMatrix/1/0", "unknown AuxStarType \"Good\""));
    EXPECT_TRUE(Has(errors, "Config/AstrologyConfig.json", "/LabledMatrix", "6 by 6"));
    EXPECT_TRUE(Has(errors, "Config/BuddhaConfig.json", "/BaseItemList/0/Id", "position"));
    EXPECT_TRUE(Has(errors, "Config/RouletteConfig.json", "/BaseItemList", "ID 1"));
    EXPECT_EQ(errors.size(), 10u);
}

TEST(ConfigChecker, TheDefaultPackIsClean)
{
    const auto errors = Halvek::Mgr::ConfigChecker::CheckFolder(std::string(HALVEK_CONTENT_DIR) + "/Config");
    for (const auto& e : errors) {
        ADD_FAILURE() << e.file << " " << e.pointer << ": " << e.message;
    }
}
