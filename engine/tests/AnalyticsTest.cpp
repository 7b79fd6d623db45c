/*
 * Checks the JSON lines that analytics calls append to a file. A fixed clock makes every line
 * predictable, so the whole file can be compared at once, including the order of the fields.
 */
#include "engine/platform/Analytics.h"

#include "servers/TestServers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file)
{
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

} // namespace

TEST(Analytics, EventsBecomeJsonLinesAndTheClientIdIsNotWritten)
{
    Testing::TempDir dir;
    Analytics analytics(dir / "analytics.jsonl", [] { return std::string("2024-01-01T00:00:00Z"); });
    analytics.UploadEvent("#show_ads", "#show", "ExtraTalent"); // before the start: sent as it is
    analytics.Init("CLIENT-ID-SECRET-18", "user-guid", "Publisher");
    analytics.UploadEvent("#show_ads", "#show", "UnlockWheelSlot");
    analytics.UploadEvent("#show_ads", "#show", "3"); // a property value is text, even when it reads as a number

    // The user id appears only on lines written from Init onwards; the first event has none.
    // Comparing whole lines also shows that the client id is absent, since one more field anywhere
    // would break the match.
    EXPECT_EQ(
        Lines(dir / "analytics.jsonl"),
        (std::vector<std::string>{
            R"({"time":"2024-01-01T00:00:00Z","type":"event","event":"#show_ads","properties":{"#show":"ExtraTalent"}})",
            R"({"time":"2024-01-01T00:00:00Z","type":"init","user":"user-guid","channel":"Publisher"})",
            R"({"time":"2024-01-01T00:00:00Z","type":"event","event":"#show_ads","user":"user-guid","properties":{"#show":"UnlockWheelSlot"}})",
            R"({"time":"2024-01-01T00:00:00Z","type":"event","event":"#show_ads","user":"user-guid","properties":{"#show":"3"}})",
        }));
}
