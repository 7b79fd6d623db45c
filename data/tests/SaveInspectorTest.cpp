#include "MetaTestSupport.h"

#include "data/save/SaveInspector.h"
#include "data/save/SaveSchemas.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/SaveContainer.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace Halvek::Testing {
namespace {

using namespace Halvek::Logic;

std::vector<std::uint8_t> SaveFile(const RouletteInfo& r, int sub = 4)
{
    Engine::NrbfGraph graph;
    graph.SetRoot(Save::ToGraph(r, graph));
    const auto written = Engine::NrbfWriter::Write(graph);
    return Engine::SaveContainer::Encode(1, sub, written.bytes).bytes;
}

TEST(SaveInspectorTest, DumpShowsHeaderClassesMembersAndSharedObjectsOnce)
{
    RouletteInfo r;
    r._soulScore = 7;
    auto e = std::make_shared<RouletteEquip>();
    e->id = 41;
    r.equipList = {e, e};
    const auto result = Save::SaveInspector::Dump(SaveFile(r, 3));
    ASSERT_TRUE(result.ok) << result.error;
    const auto json = nlohmann::ordered_json::parse(result.text);
    EXPECT_EQ(json["header"]["subVersion"], 3);
    EXPECT_EQ(json["header"]["signatureOk"], true);
    const auto& root = json["root"];
    EXPECT_EQ(root["$class"], "Halvek.Logic.RouletteInfo");
    EXPECT_EQ(root["members"].begin().key(), "_soulScore");
    EXPECT_EQ(root["members"]["_soulScore"], 7.0);
    const auto& items = root["members"]["equipList"]["members"]["_items"]["items"];
    EXPECT_EQ(items[0]["$class"], "Halvek.Logic.RouletteEquip");
    EXPECT_EQ(items[1]["$ref"], items[0]["$id"]);
}

TEST(SaveInspectorTest, CheckNamesTheRecordOrWhatIsWrong)
{
    const auto good = Save::SaveInspector::Check(SaveFile(RouletteInfo{}));
    EXPECT_TRUE(good.ok) << good.error;
    EXPECT_NE(good.text.find("Halvek.Logic.RouletteInfo"), std::string::npos);

    auto file = SaveFile(RouletteInfo{});
    std::vector<std::vector<std::uint8_t>> damaged = {
        {},
        std::vector<std::uint8_t>(file.begin(), file.begin() + 20),
        std::vector<std::uint8_t>(file.begin(), file.end() - 9),
        std::vector<std::uint8_t>(40, 0xff),
    };
    auto flipped = file;
    flipped[0] ^= 0x10;
    damaged.push_back(flipped);
    for (const auto& bytes : damaged) {
        const auto checked = Save::SaveInspector::Check(bytes);
        EXPECT_FALSE(checked.ok);
        EXPECT_FALSE(checked.error.empty());
        EXPECT_FALSE(Save::SaveInspector::Dump(bytes).ok && bytes.size() < 24);
    }

    Engine::NrbfGraph graph;
    graph.SetRoot(Engine::NrbfValue::Object(graph.NewClass(graph.GameLayout("Halvek.Logic.Other", {}))));
    const auto other = Save::SaveInspector::Check(
        Engine::SaveContainer::Encode(1, 4, Engine::NrbfWriter::Write(graph).bytes).bytes);
    EXPECT_FALSE(other.ok);
    EXPECT_NE(other.error.find("Halvek.Logic.Other"), std::string::npos);
}

} // namespace
} // namespace Halvek::Testing
