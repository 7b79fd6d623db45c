/*
 * Checks that the in-place stream view gives the same answers as the reader that builds a full
 * object graph. Streams come either from a graph passed through the writer or from a small
 * generator that lays the bytes down by hand, which can also produce an invalid stream. The tests
 * then read those bytes with the view and look at what it keeps between reads, where its strings
 * live, and how it recognises lists, maps, enums and tuples. Byte vectors are held in named locals
 * for as long as a view is used, because the view's strings point into them.
 */
#include "engine/serial/NrbfView.h"

#include "NrbfSample.h"
#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Engine::NrbfGraph;
using Engine::NrbfType;
using Engine::NrbfValue;
using Engine::NrbfView;

namespace {

// A failed write is recorded as a non-fatal failure and yields an empty vector, so the caller
// carries on without touching the value of a failed result.
std::vector<std::uint8_t> Written(const NrbfGraph& graph)
{
    auto bytes = Engine::NrbfWriter::Write(graph);
    EXPECT_TRUE(bytes.ok()) << bytes.error();
    return bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{};
}

// An array of `ids.size() * 2` strings: each string record, then a reference to each.
std::vector<std::uint8_t> StringsStream(const std::vector<std::int32_t>& ids)
{
    std::vector<std::uint8_t> b;
    auto u8 = [&b](int v) { b.push_back(static_cast<std::uint8_t>(v)); };
    auto i32 = [&b](std::int32_t v) {
        // Least significant byte first: 1 becomes 01 00 00 00. The cast to unsigned comes before
        // the shift, so -1 is shifted as 0xFFFFFFFF.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    };
    // Stream header record: the root object's id is 1, the header id is -1 and the format version
    // is 1.0. The root id has to match the id given to the array below.
    u8(0);
    i32(1);
    i32(-1);
    i32(1);
    i32(0);
    // Record 16 is a one-dimensional object array, written as its id and then its length. Ids {2,
    // 3} give length 4: two string records followed by two references.
    u8(16);
    i32(1);
    i32(static_cast<std::int32_t>(ids.size() * 2));
    for (std::int32_t id : ids) {
        const std::string text = "s" + std::to_string(id);
        // Record 6 is a string with its own id. The ids passed in must avoid 1, which the array
        // already uses; passing the same id twice is how the invalid stream is made.
        u8(6);
        i32(id);
        // One byte is enough for the length prefix while the text is shorter than 128 bytes; "s2"
        // is written as 2, 's', '2'.
        u8(static_cast<int>(text.size()));
        b.insert(b.end(), text.begin(), text.end());
    }
    for (std::int32_t id : ids) {
        // Record 9 refers back to an id, so these elements add no text to the stream.
        u8(9);
        i32(id);
    }
    // Record 11 ends the message.
    u8(11);
    return b;
}

} // namespace

// Runs one view through a good stream, a refused one and a smaller good one, twice. In the second
// round the large sample follows the small stream, so leftovers are looked for in both directions.
TEST(NrbfView, AKeptViewShowsOnlyTheLastStream)
{
    const auto sample = Written(*NrbfSample::Build());
    const auto graph = Engine::NrbfReader::Read(sample);
    ASSERT_TRUE(graph.ok()) << graph.error().message;
    const auto small = StringsStream({2, 3});
    const auto duplicate = StringsStream({2, 2});

    NrbfView view;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(view.Read(sample).ok());
        EXPECT_EQ(view.Objects().size(), graph.value()->ObjectCount());
        ASSERT_NE(view.Root().AsClass(), nullptr);

        // Id 2 is declared by two string records, and the read has to fail on the second.
        const auto refused = view.Read(duplicate);
        ASSERT_FALSE(refused.ok());
        EXPECT_NE(refused.error().message.find("appears twice"), std::string::npos) << refused.error().message;
        // A refused read also drops what the sample left behind, so the view is empty rather than
        // stale.
        EXPECT_TRUE(view.Objects().empty());
        EXPECT_TRUE(view.Root().IsNull());

        ASSERT_TRUE(view.Read(small).ok());
        // A view with no past shows what the small stream gives by itself. A layout or object kept
        // from the sample would make the reused view's counts larger.
        NrbfView fresh;
        ASSERT_TRUE(fresh.Read(small).ok());
        EXPECT_EQ(view.Objects().size(), fresh.Objects().size());
        EXPECT_EQ(view.Layouts().size(), fresh.Layouts().size());
        ASSERT_NE(view.Root().AsArray(), nullptr);
        EXPECT_EQ(view.Root().AsArray()->Items().size(), 4u);
    }
}

// A string's identity is the address of its characters. The test uses that to show that text is
// neither copied out of the input nor duplicated for a reference.
TEST(NrbfView, StringsAreTheStreamsOwnBytesOncePerRecord)
{
    const auto bytes = StringsStream({2, 3});
    NrbfView view;
    ASSERT_TRUE(view.Read(bytes).ok());
    const NrbfView::Object* array = view.Root().AsArray();
    ASSERT_NE(array, nullptr);
    const auto items = array->Items();
    ASSERT_EQ(items.size(), 4u);
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    for (std::size_t i = 0; i < 2; ++i) {
        // The ids start at 2, so item 0 reads "s2" and item 1 reads "s3".
        EXPECT_EQ(*items[i].AsString(), "s" + std::to_string(i + 2));
        // The reference at the end is the same record, not a copy.
        EXPECT_EQ(items[i].Identity(), items[i + 2].Identity());
        // The index counts string records, not array elements: items 2 and 3 are references and
        // give 0 and 1.
        EXPECT_EQ(items[i + 2].StringIndex(), i);
        const auto* at = static_cast<const char*>(items[i].Identity());
        EXPECT_TRUE(at >= begin && at < begin + bytes.size());
    }
    EXPECT_NE(items[0].Identity(), items[1].Identity());
    EXPECT_EQ(view.StringCount(), 2u);
}

// Builds each shape in a graph, writes it once, reads the bytes through both the graph reader and
// the view, and compares the two as text. Neither side is checked against a fixed string, so a new
// shape needs only a new case.
TEST(NrbfView, ShapesReadAsTheGraphsDo)
{
    // Declared before the cases because their lambdas capture it by reference.
    const NrbfType kind = NrbfType::Enum("Halvek.Test.Kind");
    struct Case {
        const char* what;
        std::function<NrbfValue(NrbfGraph&)> build;
    };
    const Case cases[] =
        {
            {"a list",
             [](NrbfGraph& g) {
        return g.List(NrbfType::Int32(), {NrbfValue::Int32(4), NrbfValue::Int32(-5)});
             }},
            {"an empty list", [](NrbfGraph& g) { return g.List(NrbfType::String(), {}); }},
            {"a list of texts and nulls",
             [](NrbfGraph& g) {
        return g.List(NrbfType::String(), {NrbfValue::String("a"), NrbfValue(), NrbfValue::String("b")});
             }},
               {"a map",
                [&kind](NrbfGraph& g) {
        return g.Dictionary(kind, NrbfType::Single(),
                            {{g.Enum(kind, 2), NrbfValue::Single(0.5f)}, {g.Enum(kind, 7), NrbfValue::Single(-1.f)}});
                }},
        {"an empty map", [](NrbfGraph& g) { return g.Dictionary(NrbfType::String(), NrbfType::Int32(), {}); }},
        {"an enum", [&kind](NrbfGraph& g) { return g.Enum(kind, 3); }},
        {"a tuple",
         [](NrbfGraph& g) {
        return g.ValueTuple({NrbfType::Int32(), NrbfType::String()}, {NrbfValue::Int32(9), NrbfValue::String("x")});
         }},
        {"a plain integer", [](NrbfGraph&) { return NrbfValue::Int64(1LL << 40); }},
        };
    // Comparable text of a value's shape through either source.
    auto text = [](const auto& v) {
        if (v.IsNull()) return std::string("null");
        // The quotes keep the string "4" apart from the integer 4.
        if (const auto s = v.AsString()) return "'" + std::string(*s) + "'";
        if (const auto i = v.AsInteger()) return std::to_string(*i);
        if (const auto f = v.AsSingle()) return std::to_string(*f);
        return std::string("?");
    };
    // The two sources expose their shapes through different static functions, so these are passed
    // in. All four are tried without stopping at the first match, so a value taken for two shapes
    // shows both in the text. The first case becomes "list 4 -5", the one with a null "list 'a'
    // null 'b'".
    auto describe = [&text](const auto& v, auto list, auto pairs, auto enumValue, auto tuple) {
        std::string out;
        if (const auto items = list(v)) {
            out += "list";
            for (const auto& item : *items) out += " " + text(item);
        }
        if (const auto found = pairs(v)) {
            out += "map";
            for (const auto& [key, value] : *found) out += " " + text(key) + ":" + text(value);
        }
        if (const auto e = enumValue(v)) out += "enum " + std::to_string(*e);
        if (const auto items = tuple(v)) {
            out += "tuple";
            for (const auto& item : *items) out += " " + text(item);
        }
        return out;
    };
    for (const Case& c : cases) {
        // The shape is the root's only member, as a save's collections are members of its classes.
        NrbfGraph graph;
        auto* holder = graph.NewClass(graph.GameLayout("Halvek.Test.Holder", {{"value", NrbfType::Object()}}));
        holder->At(0) = c.build(graph);
        graph.SetRoot(NrbfValue::Object(holder));
        const auto bytes = Written(graph);
        const auto read = Engine::NrbfReader::Read(bytes);
        ASSERT_TRUE(read.ok()) << c.what << ": " << read.error().message;
        NrbfView view;
        ASSERT_TRUE(view.Read(bytes).ok()) << c.what;
        // Both references point into objects owned by `read` and `view`, which live until the end
        // of this pass.
        const NrbfValue& fromGraph = read.value()->Root().AsClass()->At(0);
        const NrbfView::Value& fromView = view.Root().AsClass()->At(0);
        const std::string expected = describe(
            fromGraph, [](const NrbfValue& v) { return Engine::NrbfShapes::ListItems(v); },
            [](const NrbfValue& v) { return Engine::NrbfShapes::DictionaryPairs(v); },
            [](const NrbfValue& v) { return Engine::NrbfShapes::EnumValue(v); },
            [](const NrbfValue& v) { return Engine::NrbfShapes::TupleItems(v); });
        const std::string actual = describe(
            fromView, [](const NrbfView::Value& v) { return NrbfView::ListItems(v); },
            [](const NrbfView::Value& v) { return NrbfView::DictionaryPairs(v); },
            [](const NrbfView::Value& v) { return NrbfView::EnumValue(v); },
            [](const NrbfView::Value& v) { return NrbfView::TupleItems(v); });
        // Two empty descriptions would compare equal, so the graph side must first have recognised
        // some shape. This covers the plain integer too, which one of the four functions has to
        // accept.
        EXPECT_FALSE(expected.empty()) << c.what;
        EXPECT_EQ(actual, expected) << c.what;
    }
}
