/*
 * Checks that GeneralInfo::SetAdRecord both counts an ad and reports it through TapAnalytics, by
 * reading back the JSON lines an analytics service writes to a temporary file. The service pointer
 * is shared by the whole process, so a test that installs one has to clear it again, and the
 * second test relies on none being set.
 */
#include "data/mgr/TapAnalytics.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/StandIn.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/tests/servers/TestServers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

using Halvek::TapAnalytics;
using Halvek::Logic::AdType;
using Halvek::Logic::GeneralInfo;

namespace {

// A line that is not valid JSON, even an empty one, makes parse throw and fails the test. A
// missing file gives an empty list.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

} // namespace

TEST(TapAnalytics, EveryPaidOutAdIsOneShowAdsEventNamedByItsTypeAndCounted)
{
    Engine::Testing::TempDir dir;
    // The fixed clock makes the written line predictable enough to compare as text below.
    Engine::Analytics service(dir / "analytics.jsonl", [] { return std::string("2026-12-28T00:00:00Z"); });
    TapAnalytics::SetService(&service);
    GeneralInfo info;

    // Before the start (a first run without a user id): sent as they are, without a user.
    info.SetAdRecord(AdType::UnlockWheelSlot, 1);
    TapAnalytics::InitAnalytics("hv7k2m9q4x1p8r3t6w", "user-guid", "Publisher");
    info.SetAdRecord(AdType::RefreshTalent, 1);
    info.SetAdRecord(AdType::RefreshTalent, 1);
    // Detached while the local service still exists, so no pointer to it outlives the test.
    TapAnalytics::SetService(nullptr);

    const auto lines = Lines(dir / "analytics.jsonl");
    // One ad before the start, the init line, then two ads after it.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "#show_ads");
    EXPECT_EQ(lines[0]["properties"], (nlohmann::json{{"#show", "UnlockWheelSlot"}}));
    EXPECT_FALSE(lines[0].contains("user"));
    EXPECT_EQ(lines[1]["type"], "init");
    EXPECT_EQ(lines[1]["user"], "user-guid");
    EXPECT_EQ(lines[1]["channel"], "Publisher");
    EXPECT_EQ(lines[3]["properties"], (nlohmann::json{{"#show", "RefreshTalent"}}));
    EXPECT_EQ(lines[3]["user"], "user-guid");
    // Parsed objects compare equal whatever their key order, so the order of fields is checked on
    // the raw text.
    std::ifstream raw(dir / "analytics.jsonl");
    const std::string text((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("hv7k2m9q4x1p8r3t6w"), std::string::npos) << "the client id is a setting, never written";
    // The whole line of one paid-out ad: the event, the user and the one text property.
    EXPECT_NE(text.find("\n{\"time\":\"2026-12-28T00:00:00Z\",\"type\":\"event\",\"event\":\"#show_ads\","
                        "\"user\":\"user-guid\",\"properties\":{\"#show\":\"RefreshTalent\"}}\n"),
              std::string::npos)
        << text;

    EXPECT_EQ(*info.AdRecord.Find(AdType::RefreshTalent), 2);
    EXPECT_EQ(*info.AdRecord.Find(AdType::UnlockWheelSlot), 1);
}

TEST(TapAnalytics, WithoutAServiceTheAdIsStillCountedAndTheMissingWiringIsNamedOnce)
{
    Engine::LogCapture log;
    // Forgets names reported earlier in the process; otherwise the single warning expected below
    // might already have been used up.
    Halvek::Logic::StandIn::ResetReported();
    Halvek::Logic::StandIn::SetReporting(true);
    GeneralInfo info;
    info.SetAdRecord(AdType::Dice, 1);
    info.SetAdRecord(AdType::Dice, 1);
    Halvek::Logic::StandIn::SetReporting(false);
    EXPECT_EQ(*info.AdRecord.Find(AdType::Dice), 2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("TapAnalytics::UploadEvent"));
}
