#include "data/save/SaveCodec.h"
#include "data/tests/LateGameSaves.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using namespace Halvek::Logic;

// The bytes of the graph path: records mapped to an NrbfGraph, then NrbfWriter. The streamed writer
// must match it byte for byte.
template <class C>
std::vector<std::uint8_t> GraphBytes(const C& record)
{
    Engine::NrbfGraph graph;
    graph.SetRoot(Save::ToGraph(record, graph));
    Engine::Result<std::vector<std::uint8_t>> written = Engine::NrbfWriter::Write(graph);
    EXPECT_TRUE(written.ok()) << written.error();
    return written.value();
}

// A player with the awkward shapes: runs of nulls of several lengths in lists, null and empty texts,
// empty texts in lists of texts, objects shared across
// lists, declared types and dictionary keys, empty and filled dictionaries and lists, tuples in
// dictionaries, nested value types, a date.
std::shared_ptr<PlayerLogic> AwkwardPlayer()
{
    auto p = Bench::LateGamePlayer();
    p->occuredEvent.insert(p->occuredEvent.begin() + 3, "");
    p->occuredEvent.insert(p->occuredEvent.begin() + 7, 2, "");
    p->occuredEvent.insert(p->occuredEvent.begin() + 20, 300, "");
    p->occuredEvent.push_back("");
    p->OverMainEves = {"", "", "same-text", "same-text", ""};
    p->items.insert(p->items.begin() + 1, nullptr);
    p->items.insert(p->items.begin() + 5, 256, nullptr);
    p->items.push_back(p->items[0]);
    p->_curEveItem = {p->items[0], nullptr, nullptr, nullptr, p->items[3]};
    // Null and empty texts: a member left null, members given an empty text.
    p->desc = std::string();
    p->CurPartnerGrade.SetNull();
    p->curEventNodeOptions[4]->ExtralInfo = std::string();
    p->partners[1]->OriName.SetNull();
    p->caughtPartner = {p->partners[2], nullptr, p->partners[2]};
    p->leavingCharacters.Set(p->partners[3], 4);
    p->leavingCharacters.Set(p->partners[4], 5);
    p->curLifeGetSoulEquips.push_back(std::make_shared<RouletteEquip>());
    p->mailGotRewardIds = {1, -2, 1ll << 40};
    p->leftTime = NetDateTime{637000000000000000ll, 1};
    p->r_AddIncByFightWinCounts.Set(3, {1, 2, 3});
    p->r_RandPartnerAddFAttrs.Set(1, {});
    p->rdPartnerIds.Set(7, 8);
    p->_curEveAttr.Set(AttrType::Luck, 0.25f);
    p->curEventGuid = "node-3"; // a text that also appears elsewhere
    return p;
}

struct Case {
    const char* name;
    std::function<std::vector<std::uint8_t>()> graph;
    std::function<Engine::Result<std::vector<std::uint8_t>>()> streamed;
};

template <class C>
Case MakeCase(const char* name, std::shared_ptr<C> record)
{
    return Case{name, [record] { return GraphBytes(*record); }, [record] { return Save::Encode(*record); }};
}

std::vector<Case> Cases()
{
    auto emptyPlayer = std::make_shared<PlayerLogic>();
    auto emptyGeneral = std::make_shared<GeneralInfo>();
    auto emptyWheel = std::make_shared<RouletteInfo>();
    return {
        MakeCase("late-game player", Bench::LateGamePlayer()),
        MakeCase("awkward player", AwkwardPlayer()),
        MakeCase("new player", emptyPlayer),
        MakeCase("late-game general info", Bench::LateGameGeneralInfo()),
        MakeCase("new general info", emptyGeneral),
        MakeCase("late-game wheel", Bench::LateGameRouletteInfo()),
        MakeCase("new wheel", emptyWheel),
    };
}

TEST(RecordWriterTest, WritesTheBytesOfTheGraphPathAndTheReaderTakesThem)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> expected = c.graph();
        const Engine::Result<std::vector<std::uint8_t>> streamed = c.streamed();
        ASSERT_TRUE(streamed.ok()) << streamed.error();
        ASSERT_EQ(streamed.value().size(), expected.size());
        const auto mismatch = std::mismatch(expected.begin(), expected.end(), streamed.value().begin());
        EXPECT_TRUE(mismatch.first == expected.end()) << "first difference at byte " << (mismatch.first - expected.begin());
        const auto read = Engine::NrbfReader::Read(streamed.value());
        EXPECT_TRUE(read.ok()) << read.error().message;
    }
}

TEST(RecordWriterTest, ASecondSaveOnTheSameThreadStartsClean)
{
    // The writer keeps its tables between saves: nothing of one save may leak into the next.
    const auto player = AwkwardPlayer();
    const auto wheel = Bench::LateGameRouletteInfo();
    const Engine::Result<std::vector<std::uint8_t>> first = Save::Encode(*player);
    const Engine::Result<std::vector<std::uint8_t>> other = Save::Encode(*wheel);
    const Engine::Result<std::vector<std::uint8_t>> again = Save::Encode(*player);
    ASSERT_TRUE(first.ok() && other.ok() && again.ok());
    EXPECT_EQ(first.value(), again.value());
    EXPECT_EQ(other.value(), GraphBytes(*wheel));
}

TEST(RecordWriterTest, ASaveComesBackWhole)
{
    const auto player = AwkwardPlayer();
    const Engine::Result<std::vector<std::uint8_t>> written = Save::Encode(*player);
    ASSERT_TRUE(written.ok()) << written.error();
    std::string error;
    const std::shared_ptr<PlayerLogic> back = Save::Decode<PlayerLogic>(written.value(), &error);
    ASSERT_TRUE(back) << error;
    // Written again, the loaded record gives the same bytes: every member, sharing and null came back.
    EXPECT_EQ(Save::Encode(*back).value(), written.value());
    ASSERT_EQ(back->items.size(), player->items.size());
    EXPECT_EQ(back->items.front(), back->items.back());
    EXPECT_EQ(back->items[1], nullptr);
    EXPECT_EQ(back->_curEvePartner[0], back->partners[0]);
    EXPECT_FALSE(back->desc.IsNull());
    EXPECT_TRUE(back->CurPartnerGrade.IsNull());
    EXPECT_EQ(back->occuredEvent[3], "");
}

} // namespace
} // namespace Halvek::Testing
