/*
 * Checks how JSON and XML text becomes a document, and above all that a failure can be traced to
 * its place by file name and then by line, column or JSON pointer. Parse failures come back in the
 * result itself, while the typed reader appends field errors to a list the caller owns and carries
 * on, so one pass can report several bad fields.
 */
#include "engine/io/JsonFile.h"

#include "engine/io/XmlFile.h"

#include <gtest/gtest.h>

using Engine::JsonFile;
using Engine::JsonReader;

TEST(JsonFile, KeepsTheOrderOfTheFile)
{
    const auto file = JsonFile::Parse(R"({"zeta": 1, "alpha": 2, "mid": 3})", "Config/X.json");
    ASSERT_TRUE(file.Ok());
    std::string keys;
    for (auto it = file.root.begin(); it != file.root.end(); ++it) keys += it.key() + " ";
    EXPECT_EQ(keys, "zeta alpha mid ");
}

TEST(JsonFile, ASyntaxErrorNamesFileLineAndColumn)
{
    // The third line is two spaces, the quoted b, a colon, a space and tru, which puts the u at
    // column 10.
    const auto file = JsonFile::Parse("{\n  \"a\": 1,\n  \"b\": tru\n}", "UI/Confirm.json");
    ASSERT_FALSE(file.Ok());
    EXPECT_EQ(file.error->file, "UI/Confirm.json");
    EXPECT_EQ(file.error->location, "line 3, column 10");
    // The error carries the name given as the second argument, not the path to be opened.
    EXPECT_EQ(JsonFile::Load("/nonexistent/x.json", "x.json").error->file, "x.json");
}

TEST(JsonFile, TheReaderNamesEachBadFieldByItsPointer)
{
    const auto file = JsonFile::Parse(R"({"id": "7", "rate": 0.5, "a/b": true, "list": {}, "count": 3})", "C.json");
    std::vector<Engine::DataError> errors;
    JsonReader reader("C.json", errors);
    EXPECT_FALSE(reader.Integer(file.root, "/records/2", "id"));
    EXPECT_EQ(reader.Number(file.root, "/records/2", "rate"), 0.5);
    EXPECT_EQ(reader.Integer(file.root, "/records/2", "count"), 3);
    // The trailing false makes the field optional: it comes back empty and adds no error, unlike
    // the missing name further down.
    EXPECT_FALSE(reader.Boolean(file.root, "/records/2", "missing", false));
    // In a JSON pointer a slash inside a key is written ~1, so that it is not read as a step.
    EXPECT_FALSE(reader.String(file.root, "/records/2", "a/b"));
    EXPECT_EQ(reader.Array(file.root, "/records/2", "list"), nullptr);
    EXPECT_FALSE(reader.String(file.root, "/records/2", "name"));
    std::vector<std::string> lines;
    for (const auto& e : errors) lines.push_back(e.ToString());
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "C.json: /records/2/id: expected an integer, found string",
                  "C.json: /records/2/a~1b: expected a string, found boolean",
                  "C.json: /records/2/list: expected an array, found object",
                  "C.json: /records/2/name: missing a string",
              }));
}

namespace {
// `depth` nested arrays, or objects under `key`, around a number.
std::string Nested(std::size_t depth, const std::string& key)
{
    // An empty key selects arrays. Any other key is pasted into the text as it is, so it must need
    // no JSON escaping.
    const std::string open = key.empty() ? "[" : "{\"" + key + "\": ";
    const std::string close = key.empty() ? "]" : "}";
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += "1";
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}
std::string Repeat(const std::string& step, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += step;
    return out;
}
} // namespace

TEST(JsonFile, RefusesADocumentNestedTooDeeplyAtThePointerOfTheFirstLevelTooMany)
{
    // The root is level 1 and has an empty pointer, so the first level past the limit lies exactly
    // limit steps down. In the last case /1/x/1 already takes three of those steps, which leaves
    // limit - 3.
    const std::size_t limit = JsonFile::kMaxDepth;
    struct Case {
        std::string text;
        std::string pointer;
    };
    const Case cases[] = {
        {Nested(100000, ""), Repeat("/0", limit)},
        {Nested(100000, "a/b"), Repeat("/a~1b", limit)},
        {"[0, {\"x\": [2, " + Nested(100000, "") + "]}]", "/1/x/1" + Repeat("/0", limit - 3)},
    };
    for (const Case& c : cases) {
        const auto file = JsonFile::Parse(c.text, "Config/Deep.json");
        ASSERT_FALSE(file.Ok());
        EXPECT_EQ(file.error->file, "Config/Deep.json");
        EXPECT_EQ(file.error->location, c.pointer);
        EXPECT_NE(file.error->message.find("nested too deeply"), std::string::npos) << file.error->message;
    }
    const auto atTheLimit = JsonFile::Parse(Nested(limit, "k"), "Config/Deep.json");
    ASSERT_TRUE(atTheLimit.Ok()) << atTheLimit.error->ToString();
    EXPECT_TRUE(JsonFile::Parse(R"({"a": [1, {"b": null}], "c": "x"})", "x.json").root ==
                nlohmann::ordered_json::parse(R"({"a": [1, {"b": null}], "c": "x"})"));
}

TEST(XmlFile, ASyntaxErrorNamesItsLine)
{
    const auto good = Engine::XmlFile::Parse(
        "<Dictionaries><Dictionary Language=\"ChineseSimplified\"><String Key=\"a\" Value=\"甲\"/></Dictionary></Dictionaries>",
        "L.xml");
    ASSERT_TRUE(good.Ok());
    EXPECT_STREQ(good.document->child("Dictionaries").child("Dictionary").child("String").attribute("Value").value(), "甲");
    const auto bad = Engine::XmlFile::Parse("<a>\n<b>\n</a>\n", "L.xml");
    ASSERT_FALSE(bad.Ok());
    EXPECT_EQ(bad.error->ToString().substr(0, 13), "L.xml: line 3");
}
