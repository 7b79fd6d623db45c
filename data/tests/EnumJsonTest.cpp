/*
 * Checks that ReadEnum turns a JSON name or number into an enum member, or returns an error that
 * says why not. A table of cases runs through one loop, which compares either the value read or
 * the exact error text.
 */
#include "data/config/EnumJson.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The macro takes the namespace as its first argument and is used at global scope; the members
// count from 0, so Snow is 2.
HALVEK_ENUM(Halvek::Config::EnumJsonTestTypes, Weather, Sun, Rain, Snow)

namespace {

using Halvek::Config::ReadEnum;
using Halvek::Config::EnumJsonTestTypes::Weather;
using Json = nlohmann::ordered_json;

TEST(EnumJson, ReadsAMemberByNameOrByNumberAndSaysWhyNot)
{
    struct Case {
        const char* name;
        Json json;
        std::optional<Weather> read; // nothing: refused with `error`
        const char* error;
    };
    // 4294967296 is 2 to the power 32 and would become 0, Sun, if cut down to 32 bits, so the
    // range must be checked on the wide number first.
    const Case cases[] = {
        {"first name", "Sun", Weather::Sun, ""},
        {"last name", "Snow", Weather::Snow, ""},
        {"first number", 0, Weather::Sun, ""},
        {"last number", 2, Weather::Snow, ""},
        {"unsigned number", Json(2u), Weather::Snow, ""},
        {"unknown name", "Hail", std::nullopt, "unknown Weather \"Hail\""},
        {"a name in another case", "rain", std::nullopt, "unknown Weather \"rain\""},
        {"empty name", "", std::nullopt, "unknown Weather \"\""},
        {"one past the last number", 3, std::nullopt, "no Weather has the value 3"},
        {"negative number", -1, std::nullopt, "no Weather has the value -1"},
        {"a number past int that wraps onto a member", Json(std::int64_t{1} << 32), std::nullopt,
         "no Weather has the value 4294967296"},
        {"a fraction", 1.5, std::nullopt, "expected a Weather name"},
        {"null", nullptr, std::nullopt, "expected a Weather name"},
        {"a list", Json::array({"Sun"}), std::nullopt, "expected a Weather name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine::Result<Weather> read = ReadEnum<Weather>(c.json);
        ASSERT_EQ(read.ok(), c.read.has_value()) << (read.ok() ? "" : read.error());
        if (c.read) {
            EXPECT_EQ(read.value(), *c.read);
        } else {
            EXPECT_EQ(read.error(), c.error);
        }
    }
}

} // namespace
