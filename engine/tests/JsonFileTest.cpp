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
    const auto file = JsonFile::Parse("{\n  \"a\": 1,\n  \"b\": tru\n}", "UI/Confirm.json");
    ASSERT_FALSE(file.Ok());
    EXPECT_EQ(file.error->file, "UI/Confirm.json");
    EXPECT_EQ(file.error->location, "line 3, column 10");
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
    EXPECT_FALSE(reader.Boolean(file.root, "/records/2", "missing", false));
    EXPECT_FALSE(reader.String(file.root, "/records/2", "a/b"));
    EXPECT_EQ(reader.Array(file.root, "/records/2", "list"), nullptr);
    EXPECT_FALSE(reader.String(file.root, "/records/2", "name"));
    std::vector<std::string> lines;
    for (const auto& e : errors) lines.push_back(e.ToString());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "C.json: /records/2/id: expected an integer, found string",
                         "C.json: /records/2/a~1b: expected a string, found boolean",
                         "C.json: /records/2/list: expected an array, found object",
                         "C.json: /records/2/name: missing a string",
                     }));
}

TEST(XmlFile, ASyntaxErrorNamesItsLine)
{
    const auto good = Engine::XmlFile::Parse(
        "<Dictionaries><Dictionary Language=\"ChineseSimplified\"><String Key=\"a\" Value=\"甲\"/></Dictionary></Dictionaries>", "L.xml");
    ASSERT_TRUE(good.Ok());
    EXPECT_STREQ(good.document->child("Dictionaries").child("Dictionary").child("String").attribute("Value").value(), "甲");
    const auto bad = Engine::XmlFile::Parse("<a>\n<b>\n</a>\n", "L.xml");
    ASSERT_FALSE(bad.Ok());
    EXPECT_EQ(bad.error->ToString().substr(0, 13), "L.xml: line 3");
}
