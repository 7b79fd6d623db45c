/*
 * Checks the JSON parser mainly on its failure paths, for both the plain and the order-keeping
 * document types. A failure is a returned value: either a syntax error with a byte position or
 * excess depth with a pointer, and the tests compare these fields exactly.
 */
#include "engine/core/JsonParse.h"

#include <gtest/gtest.h>

#include <string>

using Engine::JsonParseError;
using Engine::kMaxJsonDepth;
using Engine::ParseJson;

namespace {

// `depth` objects {"a": …} around a number.
std::string NestedObjects(std::size_t depth)
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
    text += "1";
    text.append(depth, '}');
    return text;
}

} // namespace

TEST(JsonParse, BothKindsOfDocumentStopAtTheFirstLevelTooDeep)
{
    std::string pointer;
    // The root object is level 1 with an empty pointer, so the first level past the limit is
    // reached after kMaxJsonDepth steps of /a.
    for (std::size_t i = 0; i < kMaxJsonDepth; ++i) pointer += "/a";
    const auto plain = ParseJson<nlohmann::json>(NestedObjects(10000));
    const auto ordered = ParseJson<nlohmann::ordered_json>(NestedObjects(10000));
    for (const auto* error : {&plain.error(), &ordered.error()}) {
        EXPECT_EQ(error->kind, JsonParseError::Kind::TooDeep);
        EXPECT_EQ(error->pointer, pointer);
        EXPECT_EQ(error->message, "nested too deeply (more than 256 levels of arrays and objects)");
    }
    const auto atTheLimit = ParseJson<nlohmann::json>(NestedObjects(kMaxJsonDepth));
    ASSERT_TRUE(atTheLimit.ok()) << atTheLimit.error().message;
    // flatten yields one entry for each leaf, and the only leaf is the number at the bottom.
    EXPECT_EQ(atTheLimit.value().flatten().size(), 1u);
}

TEST(JsonParse, BadTextGivesThePositionAndTheParsersReasonWithoutThrowing)
{
    struct Case {
        const char* text;
        std::size_t byte;
        std::string reason;
    };
    // Positions count from 1. In the first case byte 10 is the brace that cuts tru short; the last
    // text has five characters, so byte 6 is just past its end.
    const Case cases[] = {
        {"{\"a\": tru}", 10, "syntax error while parsing value - invalid literal; last read: '\"a\": tru}'"},
        {"", 1, "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"[1, 2", 6, "syntax error while parsing array - unexpected end of input; expected ']'"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseJson<nlohmann::json>(c.text);
        ASSERT_FALSE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed.error().kind, JsonParseError::Kind::Syntax) << c.text;
        EXPECT_EQ(parsed.error().byte, c.byte) << c.text;
        EXPECT_EQ(parsed.error().message, c.reason) << c.text;
    }
    EXPECT_EQ(ParseJson<nlohmann::ordered_json>(R"({"z": [1, {"b": null}], "a": "x"})").value().dump(),
              R"({"z":[1,{"b":null}],"a":"x"})");
}
