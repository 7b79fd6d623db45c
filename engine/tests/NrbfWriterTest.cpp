/*
 * Writes object graphs to bytes and checks them by reading them back, with the project's own
 * reader and with a Mono process. The shared sample graph is described as text and held against
 * one stored file, so both readers answer to the same expectation. Smaller graphs built in place
 * cover cycles, very long chains, shared records and values that do not fit their declared slots.
 * A few checks on dictionary sizes and inherited member names need no writing at all.
 */
#include "engine/serial/NrbfWriter.h"

#include "NrbfSample.h"
#include "engine/io/AtomicFile.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfText.h"
#include "engine/tests/servers/MonoPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using Engine::NrbfGraph;
using Engine::NrbfReader;
using Engine::NrbfType;
using Engine::NrbfValue;
using Engine::NrbfWriter;

namespace {

// A file that cannot be opened gives an empty string, so the trouble shows up in the caller's
// comparison.
std::string Expected()
{
    std::ifstream in(std::filesystem::path(HALVEK_TEST_DATA_DIR) / "nrbf/mono_sample.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts matches in the raw bytes, overlapping ones included: "aa" occurs twice in "aaa".
std::size_t Occurrences(const std::vector<std::uint8_t>& bytes, const std::string& text)
{
    const std::vector<std::uint8_t> needle(text.begin(), text.end());
    std::size_t n = 0;
    auto it = bytes.begin();
    while ((it = std::search(it, bytes.end(), needle.begin(), needle.end())) != bytes.end()) {
        ++n;
        // Moves one byte past the start of the match; without this the search would find the same
        // place for ever.
        ++it;
    }
    return n;
}

} // namespace

TEST(NrbfWriter, TheSampleRoundTripsThroughOurReader)
{
    const auto graph = NrbfSample::Build();
    const auto written = NrbfWriter::Write(*graph);
    ASSERT_TRUE(written.ok()) << written.error();
    const auto read = NrbfReader::Read(written.value());
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(NrbfSample::Describe(read.value()->Root()), Expected());
}

// Hands the written bytes to the peer process through a temporary file, as the peer takes a path
// on its command line, and compares what it prints with the stored text.
TEST(NrbfWriter, MonoReadsWhatWeWrite)
{
    HALVEK_MONO_PEER_OR_SKIP(peer);
    const auto written = NrbfWriter::Write(*NrbfSample::Build());
    ASSERT_TRUE(written.ok()) << written.error();
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("halvek-nrbf-ours-" + std::to_string(::getpid()));
    ASSERT_TRUE(Engine::AtomicFile::Write(file, written.value()).ok());
    const auto checked = peer->Execute({"check", file.string()});
    // Removed before the assertions, since a failing ASSERT leaves the function and the file would
    // stay behind.
    std::filesystem::remove(file);
    ASSERT_EQ(checked.exitCode, 0) << checked.error;
    EXPECT_EQ(checked.out, Expected());
}

TEST(NrbfWriter, SendsEachClassAndLibraryOnceAndSharedObjectsOnce)
{
    const auto written = NrbfWriter::Write(*NrbfSample::Build());
    ASSERT_TRUE(written.ok());
    // The reader makes one layout per full class record; later objects of the class share it.
    const auto read = NrbfReader::Read(written.value());
    ASSERT_TRUE(read.ok());
    const auto equips = *Engine::NrbfShapes::ListItems(*read.value()->Root().AsClass()->Member("equips"));
    ASSERT_EQ(equips.size(), 2u);
    // Compares addresses, not contents: a second full class record with equal members would make a
    // second layout and fail here.
    EXPECT_EQ(&equips[0].AsClass()->Layout(), &equips[1].AsClass()->Layout());
    // The library record: its name behind its length (61 bytes, '=').
    EXPECT_EQ(Occurrences(written.value(), std::string("=").append(Engine::kNrbfGameLibrary)), 1u);
    EXPECT_EQ(Occurrences(written.value(), "葫芦"), 1u);
}

// Two nodes point at each other, so a writer that followed references without remembering what it
// had already met would never finish.
TEST(NrbfWriter, WritesCyclesWithoutLooping)
{
    NrbfGraph g;
    auto layout = g.GameLayout("Halvek.Test.Node", {{"next", NrbfType::Class("Halvek.Test.Node")}});
    Engine::NrbfClass* a = g.NewClass(layout);
    Engine::NrbfClass* b = g.NewClass(layout);
    // Both nodes must exist before either link is set.
    a->Set("next", NrbfValue::Object(b));
    b->Set("next", NrbfValue::Object(a));
    g.SetRoot(NrbfValue::Object(a));
    const auto written = NrbfWriter::Write(g);
    ASSERT_TRUE(written.ok()) << written.error();
    const auto read = NrbfReader::Read(written.value());
    ASSERT_TRUE(read.ok()) << read.error().message;
    const Engine::NrbfClass* ra = read.value()->Root().AsClass();
    // Two steps from the first node have to arrive at the very same object, not at an equal copy.
    EXPECT_EQ(ra->Member("next")->AsClass()->Member("next")->AsClass(), ra);
}

// Setting a member does not check the value against the declared type; the mismatch is reported by
// the write, and each case looks for the fragment of the message that names its reason.
TEST(NrbfWriter, RefusesValuesThatDoNotFitTheirMembers)
{
    struct Case {
        const char* name;
        NrbfType type;
        NrbfValue value;
        const char* error;
    };
    // The last case holds U+1F600, which lies above U+FFFF and takes two UTF-16 units, while a
    // char slot holds one.
    const std::vector<Case> cases = {
        {"string in an int", NrbfType::Int32(), NrbfValue::String("x"), "in a slot of type System.Int32"},
        {"float in an int", NrbfType::Int32(), NrbfValue::Single(1.f), "System.Single is in a slot of type System.Int32"},
        {"null in an int", NrbfType::Int32(), NrbfValue(), "in a slot of type System.Int32"},
        {"int in a class slot", NrbfType::Class("Halvek.Test.Node"), NrbfValue::Int32(1), "primitive value is in a slot"},
        {"string in a class slot", NrbfType::Class("Halvek.Test.Node"), NrbfValue::String("x"), "string is in a slot"},
        {"surrogate char", NrbfType::Primitive(Engine::NrbfPrimitive::Char), NrbfValue::Char(U'\U0001F600'),
         "single UTF-16 unit"},
    };
    for (const Case& c : cases) {
        NrbfGraph g;
        Engine::NrbfClass* root = g.NewClass(g.GameLayout(std::string("Halvek.Test.") + "C", {{"m", c.type}}));
        root->At(0) = c.value;
        g.SetRoot(NrbfValue::Object(root));
        const auto written = NrbfWriter::Write(g);
        EXPECT_FALSE(written.ok()) << c.name;
        EXPECT_NE(written.error().find(c.error), std::string::npos) << c.name << ": " << written.error();
    }
    // A graph whose root was never set is refused as well.
    NrbfGraph empty;
    EXPECT_FALSE(NrbfWriter::Write(empty).ok());
}

// The sizes are those a dictionary reaches by adding entries one at a time: 3, then the next table
// prime after doubling, giving 7, 17, 37, 89. So 8 entries give 17 and not 11, and 40 give 89 and
// not 47, although those smaller primes would hold them.
TEST(NrbfWriter, DictionaryBucketsFollowTheFrameworksGrowth)
{
    EXPECT_EQ(Engine::NrbfShapes::DictionaryHashSize(0), 0);
    EXPECT_EQ(Engine::NrbfShapes::DictionaryHashSize(1), 3);
    EXPECT_EQ(Engine::NrbfShapes::DictionaryHashSize(3), 3);
    EXPECT_EQ(Engine::NrbfShapes::DictionaryHashSize(4), 7);
    EXPECT_EQ(Engine::NrbfShapes::DictionaryHashSize(8), 17);
    EXPECT_EQ(Engine::NrbfShapes::DictionaryHashSize(40), 89);
}

TEST(NrbfWriter, LongReferenceChainsNeitherRecurseNorOverflow)
{
    // A chain far deeper than any stack: writing, reading and printing must all stay flat.
    NrbfGraph g;
    auto layout = g.GameLayout("Halvek.Test.Node", {{"next", NrbfType::Class("Halvek.Test.Node")}});
    // Starts as null, which ends the chain. The nodes are made from the tail forwards, so the last
    // one created is the head and becomes the root.
    NrbfValue next;
    for (int i = 0; i < 200000; ++i) {
        Engine::NrbfClass* n = g.NewClass(layout);
        n->At(0) = next;
        next = NrbfValue::Object(n);
    }
    g.SetRoot(next);
    const auto written = NrbfWriter::Write(g);
    ASSERT_TRUE(written.ok()) << written.error();
    const auto read = NrbfReader::Read(written.value());
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value()->ObjectCount(), 200000u);
    // The printer cuts the chain short and marks the cut with dots.
    EXPECT_NE(Engine::NrbfToText(read.value()->Root()).find("..."), std::string::npos);
}

TEST(NrbfWriter, InheritedPrivateMembersAreFoundUnderTheirBaseName)
{
    const auto graph = NrbfSample::Build();
    const auto equips = *Engine::NrbfShapes::ListItems(*graph->Root().AsClass()->Member("equips"));
    const Engine::NrbfClass* equip = equips[0].AsClass();
    // The plain lookup wants the full stored name, and a private field of a base class is stored
    // with that class's name in front.
    EXPECT_EQ(equip->Member("_basePrice"), nullptr);
    EXPECT_EQ(equip->MemberOrInherited("_basePrice")->AsInt32(), 100);
    EXPECT_EQ(equip->MemberOrInherited("id")->AsInt32(), 41);
    // "_basePrice" ends in "Price", yet this must not match: what follows the class prefix is
    // compared whole.
    EXPECT_EQ(equip->MemberOrInherited("Price"), nullptr);
}
