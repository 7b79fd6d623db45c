/*
 * Holds the save inspection tool to the behaviour of the game's own loading and saving. The first
 * tests build save bytes in memory, from object to NRBF graph to container, and look at what Dump
 * and Check report. The fixture tests work in the save folder: one writes each case there, loads
 * it through ProfileMgr and compares the outcome with the tool's verdict, the other compares Copy
 * byte for byte with files the game has saved.
 */
#include "MetaTestSupport.h"

#include "data/save/SaveInspector.h"
#include "data/save/SaveSchemas.h"
#include "engine/io/AtomicFile.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/SaveContainer.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace Halvek::Testing {
namespace {

using namespace Halvek::Logic;

// Builds a whole file: the object becomes a graph, the graph becomes bytes, and the container
// wraps them with main version 1. Sub version 4 is the one that loads without an upgrade; 3 counts
// as older.
std::vector<std::uint8_t> SaveFile(const RouletteInfo& r, int sub = 4)
{
    Engine::NrbfGraph graph;
    graph.SetRoot(Save::ToGraph(r, graph));
    const auto written = Engine::NrbfWriter::Write(graph);
    return Engine::SaveContainer::Encode(1, sub, written.value()).value();
}

// Sub version 3 is passed in place of the default, so the header check shows that the number was
// read from the file.
TEST(SaveInspectorTest, DumpShowsHeaderClassesMembersAndSharedObjectsOnce)
{
    RouletteInfo r;
    r._soulScore = 7;
    auto e = std::make_shared<RouletteEquip>();
    e->id = 41;
    // One equip listed twice gives two references to one object. The dump must write it out at the
    // first and only point to its $id at the second.
    r.equipList = {e, e};
    const auto result = Save::SaveInspector::Dump(SaveFile(r, 3));
    ASSERT_TRUE(result.ok) << result.error;
    // ordered_json keeps the members in the order of the text. Plain json sorts its keys, and the
    // check on the first key below would then test the sorting and not the dump.
    const auto json = nlohmann::ordered_json::parse(result.text);
    EXPECT_EQ(json["header"]["subVersion"], 3);
    EXPECT_EQ(json["header"]["signatureOk"], true);
    const auto& root = json["root"];
    EXPECT_EQ(root["$class"], "Halvek.Logic.RouletteInfo");
    EXPECT_EQ(root["members"].begin().key(), "_soulScore");
    EXPECT_EQ(root["members"]["_soulScore"], 7.0);
    // .NET saves a List as a class whose _items array holds the elements, hence the extra levels.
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
    // An empty file, the first 20 bytes alone, a file without its last nine bytes, and 40 bytes of
    // filler. Each must fail with a reason.
    std::vector<std::vector<std::uint8_t>> damaged = {
        {},
        std::vector<std::uint8_t>(file.begin(), file.begin() + 20),
        std::vector<std::uint8_t>(file.begin(), file.end() - 9),
        std::vector<std::uint8_t>(40, 0xff),
    };
    for (const auto& bytes : damaged) {
        const auto checked = Save::SaveInspector::Check(bytes);
        EXPECT_FALSE(checked.ok);
        EXPECT_FALSE(checked.error.empty());
        // Dump is held to less than Check: it has to fail only below 24 bytes, which covers the
        // empty and the 20-byte input. For the two longer ones either outcome passes.
        EXPECT_FALSE(Save::SaveInspector::Dump(bytes).ok && bytes.size() < 24);
    }

    // The container and the graph are well formed here, but the root class is not a record the
    // game saves. The refusal therefore has to come from the class name, which the error must
    // quote.
    Engine::NrbfGraph graph;
    graph.SetRoot(Engine::NrbfValue::Object(graph.NewClass(graph.GameLayout("Halvek.Logic.Other", {}))));
    const auto other =
        Save::SaveInspector::Check(Engine::SaveContainer::Encode(1, 4, Engine::NrbfWriter::Write(graph).value()).value());
    EXPECT_FALSE(other.ok);
    EXPECT_NE(other.error.find("Halvek.Logic.Other"), std::string::npos);
}

// Wraps graph bytes that are already written. Signature and versions are open, so a case can
// change one header value and keep the rest as in a good file.
std::vector<std::uint8_t> FileOf(const std::vector<std::uint8_t>& graph, std::int32_t signature = 0x2C30560F, int main = 1,
                                 int sub = 4)
{
    return Engine::SaveContainer::Encode(signature, main, sub, graph).value();
}

// The tool's verdict is the game's: every case is checked by the tool and loaded by the game from the save
// folder, and both must agree.
class SaveVerdictTest : public MetaStateTest {
protected:
    static Mgr::ProfileMgr& profile() { return Mgr::ProfileMgr::Get(); }
};

TEST_F(SaveVerdictTest, TheToolDecidesAsTheGamesLoad)
{
    GeneralInfo general;
    general.totalPlayTime = 5;
    PlayerLogic life;
    life._name = "行者";
    const auto generalGraph = Save::Encode(general).value();
    const auto playerGraph = Save::Encode(life).value();
    auto cut = FileOf(playerGraph);
    // Only the last ten bytes go, so the header at the front is as in the good file and the damage
    // is found behind it.
    cut.resize(cut.size() - 10);
    struct Case {
        const char* name;
        const char* file;
        std::vector<std::uint8_t> bytes;
        bool loads;
        const char* says; // a part of the tool's text or error
    };
    // A wrong signature or an older sub version is only remarked on and still loads, while an
    // older main version is refused. General info in the player's file is sound in itself and
    // fails because of the file it is in. The two fillers differ by sign: 0xEEEEEEEE as a signed
    // 32-bit number is negative, so it passes for a version below 1, while 0x11111111 is positive.
    const std::vector<Case> cases = {
        {"player", "Player", FileOf(playerGraph), true, "loads as Halvek.Logic.PlayerLogic"},
        {"wrong signature", "Player", FileOf(playerGraph, 0x01020304), true, "signature is wrong"},
        {"general info in the player's file", "Player", FileOf(generalGraph), false, "damaged"},
        {"general info", "GeneralInfo", FileOf(generalGraph), true, "main version 1, sub version 4"},
        {"older main version", "GeneralInfo", FileOf(generalGraph, 0x2C30560F, 0), false, "refused"},
        {"older sub version", "GeneralInfo", FileOf(generalGraph, 0x2C30560F, 1, 3), true, "upgraded"},
        {"cut short", "Player", cut, false, "damaged"},
        {"garbage", "RouletteInfo", std::vector<std::uint8_t>(64, 0x11), false, "damaged"},
        {"garbage with an old version", "RouletteInfo", std::vector<std::uint8_t>(64, 0xEE), false, "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto verdict = Save::SaveInspector::Check(c.file, c.bytes);
        EXPECT_EQ(verdict.ok, c.loads) << verdict.error;
        // The expected words are looked for in the text when the tool accepts the file and in the
        // error when it does not.
        EXPECT_NE((verdict.ok ? verdict.text : verdict.error).find(c.says), std::string::npos) << verdict.text << verdict.error;

        // Empties the folder, so that no file of an earlier case can decide what the game loads.
        std::filesystem::remove_all(save.DirPath());
        ASSERT_TRUE(Engine::AtomicFile::Write(File(c.file), c.bytes).ok());
        bool loaded = false;
        // Each file has its own load call; the outcome for the player is read from PlayerSave()
        // afterwards.
        if (std::string(c.file) == "Player") {
            profile().LoadAllPlayerLogic();
            loaded = profile().PlayerSave() != nullptr;
        } else if (std::string(c.file) == "GeneralInfo") {
            loaded = profile().LoadGeneralInfo() != nullptr;
        } else {
            loaded = profile().LoadRouletteInfo() != nullptr;
        }
        EXPECT_EQ(loaded, c.loads);
    }
}

TEST_F(SaveVerdictTest, CopyWritesWhatTheGameWouldStore)
{
    // Something is set in each of the three records, so the copies have to carry more than
    // defaults.
    player->_name = "取经人";
    player->occuredEvent = {"a", "b"};
    info().totalPlayTime = 9;
    wheel().SetSoulScore(3);
    profile().Save();
    for (const char* name : {"Player", "GeneralInfo", "RouletteInfo"}) {
        SCOPED_TRACE(name);
        const auto original = Engine::AtomicFile::Read(File(name), 1 << 24).value();
        const auto copy = Save::SaveInspector::Copy(name, original);
        ASSERT_TRUE(copy.ok) << copy.error;
        // The game's writer on the game's mapping gives the same bytes back.
        EXPECT_EQ(copy.bytes, original);
        EXPECT_TRUE(Save::SaveInspector::Check(name, copy.bytes).ok);
    }
    // What the game sets aside is no copy either.
    const auto general = Engine::AtomicFile::Read(File("GeneralInfo"), 1 << 24).value();
    // The bytes are a good general info file, but under the name Player they are the wrong record.
    EXPECT_FALSE(Save::SaveInspector::Copy("Player", general).ok);
}

} // namespace
} // namespace Halvek::Testing
