/*
 * Builds one graph that covers many value kinds (numbers, strings, enums, lists, dictionaries,
 * tuples, a plain array, shared objects) and turns such a graph back into text. Build declares the
 * layout, sets the members by name and hands over the graph with its root set. Describe walks a
 * root by the same member names and prints one line for each, so two graphs can be compared as
 * strings. The small readers in between throw Missing when a member is absent or has another type,
 * and Describe turns that into a one-line message in place of the description.
 */
#include "NrbfSample.h"

#include <cstring>
#include <sstream>

using Engine::NrbfGraph;
using Engine::NrbfShapes;
using Engine::NrbfType;
using Engine::NrbfValue;

namespace NrbfSample {

namespace {

// Declaration order matters: within one source file these are initialised from top to bottom, and
// the two tuple types copy kAttrType while they are built. Below them, kAttrType would be read
// before it is constructed.
const NrbfType kAttrType = NrbfType::Enum("Halvek.Test.AttrType");
const NrbfType kEquip = NrbfType::Class("Halvek.Test.Equip");
const NrbfType kAttrPair = NrbfType::ValueTupleOf({kAttrType, kAttrType, NrbfType::Int32()});
const NrbfType kAttrTriple = NrbfType::ValueTupleOf({kAttrType, NrbfType::Int32(), NrbfType::Int32()});

// Makes one new Halvek.Test.Equip object in g and returns a value that points to it, so using the
// returned value twice shares the object. The type name has to stay the same as in kEquip, which
// the sample's members declare.
NrbfValue Equip(NrbfGraph& g, int id, const char* name, int price, bool on, int level)
{
    // Item asks for these same names, so a rename has to be made in the layout, in the Set calls
    // and in Item.
    auto layout = g.GameLayout("Halvek.Test.Equip",
                               {{"isEquiped", NrbfType::Boolean()},
                                {"_level", NrbfType::Int32()},
                                {"id", NrbfType::Int32()},
                                {"name", NrbfType::String()},
                                {"BaseItem+_basePrice", NrbfType::Int32()}});
    Engine::NrbfClass* e = g.NewClass(layout);
    e->Set("isEquiped", NrbfValue::Boolean(on));
    e->Set("_level", NrbfValue::Int32(level));
    e->Set("id", NrbfValue::Int32(id));
    e->Set("name", NrbfValue::String(name));
    e->Set("BaseItem+_basePrice", NrbfValue::Int32(price));
    return NrbfValue::Object(e);
}

// Thrown by Get and Must and caught in Describe, so the readers in between need no error returns.
// The text ends up in the message: a count of the wrong type gives "the graph does not fit at
// count".
struct Missing {
    std::string member;
};

// Throws when the class has no member of that name. A member that is present but null passes, so
// callers that allow null test for it themselves. The result is a reference and not a copy, so the
// graph must outlive its use.
const NrbfValue& Get(const Engine::NrbfClass& c, const char* name)
{
    const NrbfValue* v = c.Member(name);
    if (!v) throw Missing{name};
    return *v;
}

// Unwraps a typed read, where an empty optional means that the value did not fit the type asked
// for. For items inside a collection, what names the role, such as "int" or "key", and not the
// member.
template <typename T>
T Must(std::optional<T> v, const char* what)
{
    if (!v) throw Missing{what};
    return *v;
}

// Null is accepted and prints as <null>, which the null entry in names relies on. A value that
// cannot be read as text throws with "string", whichever member it came from.
std::string Text(const NrbfValue& v)
{
    if (v.IsNull()) return "<null>";
    return std::string(Must(v.AsString(), "string"));
}

// Spelled the way .NET prints a bool, so the text can match a description made in C#.
std::string Bool(bool b)
{
    return b ? "True" : "False";
}

// Flattens the object to id/name/price/isEquiped/level, which is not the order of the layout: the
// first one in Build gives 41/葫芦/100/True/2. Null gives <null>, and a value that is not a class
// object throws with "equip".
std::string Item(const NrbfValue& v)
{
    if (v.IsNull()) return "<null>";
    const Engine::NrbfClass* e = v.AsClass();
    if (!e) throw Missing{"equip"};
    return std::to_string(Must(Get(*e, "id").AsInt32(), "id")) + "/" + Text(Get(*e, "name")) + "/" +
        std::to_string(Must(Get(*e, "BaseItem+_basePrice").AsInt32(), "price")) + "/" +
        Bool(Must(Get(*e, "isEquiped").AsBoolean(), "isEquiped")) + "/" +
        std::to_string(Must(Get(*e, "_level").AsInt32(), "level"));
}

// Takes a plain array as well as a List, because raw is an array while ints and the values in
// lists are Lists. An empty one gives an empty string, so key 8 of lists prints as 8:[].
std::string Ints(const NrbfValue& list)
{
    if (list.IsNull()) return "<null>";
    std::string out;
    std::vector<NrbfValue> items;
    if (const Engine::NrbfArray* a = list.AsArray()) {
        items = a->Items();
    } else {
        items = Must(NrbfShapes::ListItems(list), "list");
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(Must(items[i].AsInt32(), "int"));
    }
    return out;
}

} // namespace

// Objects and collections are made through g and the values refer to them, so the graph must
// outlive the values taken from it. Set goes by name, so the calls need not follow the layout's
// order, but Describe expects these very names and types.
std::unique_ptr<NrbfGraph> Build()
{
    auto graph = std::make_unique<NrbfGraph>();
    NrbfGraph& g = *graph;
    const NrbfType intList = NrbfType::ListOf(NrbfType::Int32());
    // The member missing is declared here but has no Set call below, so it keeps what a new object
    // starts with; Describe prints <null> for it if that is null.
    auto layout = g.GameLayout("Halvek.Test.Sample",
                               {{"count", NrbfType::Int32()},
                                {"scale", NrbfType::Single()},
                                {"ratio", NrbfType::Double()},
                                {"big", NrbfType::Int64()},
                                {"flag", NrbfType::Boolean()},
                                {"title", NrbfType::String()},
                                {"missing", NrbfType::String()},
                                {"attr", kAttrType},
                                {"letter", NrbfType::Primitive(Engine::NrbfPrimitive::Char)},
                                {"small", NrbfType::Primitive(Engine::NrbfPrimitive::Byte)},
                                {"mid", NrbfType::Primitive(Engine::NrbfPrimitive::Int16)},
                                {"huge", NrbfType::Primitive(Engine::NrbfPrimitive::UInt64)},
                                {"money", NrbfType::Primitive(Engine::NrbfPrimitive::Decimal)},
                                {"span", NrbfType::Primitive(Engine::NrbfPrimitive::TimeSpan)},
                                {"when", NrbfType::DateTime()},
                                {"ints", intList},
                                {"names", NrbfType::ListOf(NrbfType::String())},
                                {"equips", NrbfType::ListOf(kEquip)},
                                {"guides", NrbfType::ListOf(kAttrType)},
                                {"attrs", NrbfType::DictionaryOf(kAttrType, NrbfType::Int32())},
                                {"lists", NrbfType::DictionaryOf(NrbfType::Int32(), intList)},
                                {"empty", NrbfType::DictionaryOf(NrbfType::String(), NrbfType::Int32())},
                                {"byObject", NrbfType::DictionaryOf(kEquip, NrbfType::Int32())},
                                {"pair", NrbfType::ValueTupleOf({NrbfType::Int32(), NrbfType::Int32()})},
                                {"triple", NrbfType::ValueTupleOf({kAttrType, NrbfType::Int32(), NrbfType::Int32()})},
                                {"shared1", kEquip},
                                {"shared2", kEquip},
                                {"raw", NrbfType::ArrayOf(NrbfType::Int32())},
                                {"boxed", NrbfType::Object()},
                                {"nested", NrbfType::DictionaryOf(NrbfType::Int32(), NrbfType::ListOf(kAttrPair))},
                                {"tuples", NrbfType::DictionaryOf(NrbfType::Int32(), kAttrTriple)},
                                {"longs", NrbfType::ListOf(NrbfType::Int64())},
                                {"floats", NrbfType::DictionaryOf(kAttrType, NrbfType::Single())}});
    Engine::NrbfClass* s = g.NewClass(layout);
    // Both are made once and used again: first in equips, shared1 and shared2, second in equips
    // and as the key of byObject. Describe compares these uses with each other, so they must keep
    // coming from the same two values.
    const NrbfValue first = Equip(g, 41, "葫芦", 100, true, 2);
    const NrbfValue second = Equip(g, 42, "木鱼", 50, false, 1);
    s->Set("count", NrbfValue::Int32(42));
    s->Set("scale", NrbfValue::Single(1.5f));
    s->Set("ratio", NrbfValue::Double(0.1));
    // Outside the 32-bit range, so cutting it to an Int32 on the way would change the printed
    // number.
    s->Set("big", NrbfValue::Int64(-9000000000LL));
    s->Set("flag", NrbfValue::Boolean(true));
    s->Set("title", NrbfValue::String("取经之路"));
    s->Set("attr", g.Enum(kAttrType, 2));
    s->Set("letter", NrbfValue::Char(U'西'));
    s->Set("small", NrbfValue::Byte(200));
    s->Set("mid", NrbfValue::Int16(-300));
    // All 64 bits are set, which a signed read would show as -1; the description has to say
    // 18446744073709551615.
    s->Set("huge", NrbfValue::UInt64(~0ull));
    s->Set("money", NrbfValue::Decimal("12.5"));
    s->Set("span", NrbfValue::TimeSpan(900000000));
    // The shifted 1 lands in the top two bits, above the large number, and Describe takes them
    // apart again as 638448066000000000:1.
    s->Set("when", NrbfValue::DateTime(638448066000000000ull | (1ull << 62)));
    s->Set("ints", g.List(NrbfType::Int32(), {NrbfValue::Int32(1), NrbfValue::Int32(2), NrbfValue::Int32(3)}));
    // Holds a null and a repeated text in one list, which describes as a,<null>,b,a.
    s->Set("names",
           g.List(NrbfType::String(), {NrbfValue::String("a"), NrbfValue(), NrbfValue::String("b"), NrbfValue::String("a")}));
    s->Set("equips", g.List(kEquip, {first, second}));
    s->Set("guides", g.List(kAttrType, {g.Enum(kAttrType, 1), g.Enum(kAttrType, 5)}));
    s->Set("attrs",
           g.Dictionary(kAttrType, NrbfType::Int32(),
                        {{g.Enum(kAttrType, 0), NrbfValue::Int32(1)}, {g.Enum(kAttrType, 3), NrbfValue::Int32(5)}}));
    s->Set("lists",
           g.Dictionary(NrbfType::Int32(), intList,
                        {{NrbfValue::Int32(7), g.List(NrbfType::Int32(), {NrbfValue::Int32(1), NrbfValue::Int32(2)})},
                         {NrbfValue::Int32(8), g.List(NrbfType::Int32(), {})}}));
    s->Set("empty", g.Dictionary(NrbfType::String(), NrbfType::Int32(), {}));
    s->Set("byObject", g.Dictionary(kEquip, NrbfType::Int32(), {{second, NrbfValue::Int32(3)}}));
    s->Set("pair", g.ValueTuple({NrbfType::Int32(), NrbfType::Int32()}, {NrbfValue::Int32(1), NrbfValue::Int32(2)}));
    s->Set("triple",
           g.ValueTuple({kAttrType, NrbfType::Int32(), NrbfType::Int32()},
                        {g.Enum(kAttrType, 1), NrbfValue::Int32(3), NrbfValue::Int32(4)}));
    s->Set("shared1", first);
    s->Set("shared2", first);
    // NewArray gives the array object itself, so it has to be wrapped as a value here, unlike the
    // results of g.List and g.Dictionary.
    s->Set(
        "raw",
        NrbfValue::Object(g.NewArray(NrbfType::Int32(), {NrbfValue::Int32(-1), NrbfValue::Int32(0), NrbfValue::Int32(65536)})));
    // The member is declared as Object, so the Int32 type has to come from the value and not from
    // the layout.
    s->Set("boxed", NrbfValue::Int32(5));
    // Must list the same types in the same order as kAttrPair, the declared element type of the
    // lists in nested. The entry below describes as 5:[1/0/7,5/2/-1].
    const std::vector<NrbfType> pairTypes = {kAttrType, kAttrType, NrbfType::Int32()};
    s->Set(
        "nested",
        g.Dictionary(NrbfType::Int32(), NrbfType::ListOf(kAttrPair),
                     {{NrbfValue::Int32(5),
                       g.List(kAttrPair,
                              {g.ValueTuple(pairTypes, {g.Enum(kAttrType, 1), g.Enum(kAttrType, 0), NrbfValue::Int32(7)}),
                               g.ValueTuple(pairTypes, {g.Enum(kAttrType, 5), g.Enum(kAttrType, 2), NrbfValue::Int32(-1)})})}}));
    s->Set("tuples",
           g.Dictionary(NrbfType::Int32(), kAttrTriple,
                        {{NrbfValue::Int32(1),
                          g.ValueTuple({kAttrType, NrbfType::Int32(), NrbfType::Int32()},
                                       {g.Enum(kAttrType, 2), NrbfValue::Int32(2), NrbfValue::Int32(3)})}}));
    s->Set("longs", g.List(NrbfType::Int64(), {NrbfValue::Int64(1LL << 40), NrbfValue::Int64(-2)}));
    s->Set("floats", g.Dictionary(kAttrType, NrbfType::Single(), {{g.Enum(kAttrType, 1), NrbfValue::Single(0.5f)}}));
    g.SetRoot(NrbfValue::Object(s));
    return graph;
}

// The text is gathered in a local stream, so a failure half way drops the lines written so far and
// returns the message alone. The order of the lines is fixed here and does not depend on the
// layout, and extra members in the graph go unnoticed.
std::string Describe(const NrbfValue& root)
{
    try {
        const Engine::NrbfClass* s = root.AsClass();
        if (!s || s->Name() != "Halvek.Test.Sample") return "not a Sample";
        std::ostringstream b;
        // Read ahead of count, so a graph that lacks both is reported at scale.
        const float scale = Must(Get(*s, "scale").AsSingle(), "scale");
        std::int32_t scaleBits;
        // Copies the bits without breaking the aliasing rules. Printing them as an integer
        // compares exactly and leaves no room for differences in decimal formatting: 1.5f gives
        // 1069547520.
        std::memcpy(&scaleBits, &scale, 4);
        b << "count=" << Must(Get(*s, "count").AsInt32(), "count") << "\n";
        b << "scale=" << scaleBits << "\n";
        // The double is shown by its 64 bits for the same reason: 0.1 has no exact binary form, so
        // its decimal text depends on the formatter.
        b << "ratio=" << static_cast<std::int64_t>(Get(*s, "ratio").Bits()) << "\n";
        b << "big=" << Must(Get(*s, "big").AsInt64(), "big") << "\n";
        b << "flag=" << Bool(Must(Get(*s, "flag").AsBoolean(), "flag")) << "\n";
        b << "title=" << Text(Get(*s, "title")) << "\n";
        b << "missing=" << Text(Get(*s, "missing")) << "\n";
        b << "attr=" << Must(NrbfShapes::EnumValue(Get(*s, "attr")), "attr") << "\n";
        // Reading through AsInteger prints numbers and not characters: the letter comes out as its
        // code 35199, and small as 200.
        b << "letter=" << Must(Get(*s, "letter").AsInteger(), "letter") << "\n";
        b << "small=" << Must(Get(*s, "small").AsInteger(), "small") << "\n";
        b << "mid=" << Must(Get(*s, "mid").AsInteger(), "mid") << "\n";
        b << "huge=" << Get(*s, "huge").Bits() << "\n";
        // The decimal is read as text, so its digits print as they are held, with no rounding
        // through a double.
        b << "money=" << Text(Get(*s, "money")) << "\n";
        b << "span=" << static_cast<std::int64_t>(Get(*s, "span").Bits()) << "\n";
        const std::uint64_t when = Must(Get(*s, "when").AsDateTime(), "when");
        // The mask keeps the low 62 bits and the shift keeps the two above them, so together the
        // numbers show the whole value.
        b << "when=" << (when & 0x3FFFFFFFFFFFFFFFull) << ":" << (when >> 62) << "\n";
        b << "ints=" << Ints(Get(*s, "ints")) << "\n";
        b << "names=";
        const auto names = Must(NrbfShapes::ListItems(Get(*s, "names")), "names");
        for (std::size_t i = 0; i < names.size(); ++i) b << (i ? "," : "") << Text(names[i]);
        b << "\n";
        b << "equips=";
        const auto equips = Must(NrbfShapes::ListItems(Get(*s, "equips")), "equips");
        for (std::size_t i = 0; i < equips.size(); ++i) b << (i ? ";" : "") << Item(equips[i]);
        b << "\n";
        b << "guides=";
        const auto guides = Must(NrbfShapes::ListItems(Get(*s, "guides")), "guides");
        for (std::size_t i = 0; i < guides.size(); ++i) b << (i ? "," : "") << Must(NrbfShapes::EnumValue(guides[i]), "guide");
        b << "\n";
        b << "attrs=";
        const auto attrs = Must(NrbfShapes::DictionaryPairs(Get(*s, "attrs")), "attrs");
        for (std::size_t i = 0; i < attrs.size(); ++i)
            b << (i ? "," : "") << Must(NrbfShapes::EnumValue(attrs[i].first), "key") << ":"
              << Must(attrs[i].second.AsInt32(), "value");
        b << "\n";
        b << "lists=";
        const auto lists = Must(NrbfShapes::DictionaryPairs(Get(*s, "lists")), "lists");
        for (std::size_t i = 0; i < lists.size(); ++i)
            b << (i ? "," : "") << Must(lists[i].first.AsInt32(), "key") << ":[" << Ints(lists[i].second) << "]";
        b << "\n";
        b << "empty=" << Must(NrbfShapes::DictionaryPairs(Get(*s, "empty")), "empty").size() << "\n";
        b << "byObject=";
        const auto byObject = Must(NrbfShapes::DictionaryPairs(Get(*s, "byObject")), "byObject");
        // The last field tells whether the key equals the second entry of equips, so equips has to
        // be read before this. With fewer than two entries it prints False and does not index past
        // the end.
        for (std::size_t i = 0; i < byObject.size(); ++i)
            b << (i ? "," : "") << Item(byObject[i].first) << ":" << Must(byObject[i].second.AsInt32(), "value") << ":"
              << Bool(equips.size() > 1 && byObject[i].first == equips[1]);
        b << "\n";
        const auto pair = Must(NrbfShapes::TupleItems(Get(*s, "pair")), "pair");
        // Tuples are read with at(), so one with too few items throws std::out_of_range and gets
        // its own message below. Surplus items are ignored.
        b << "pair=" << Must(pair.at(0).AsInt32(), "Item1") << "," << Must(pair.at(1).AsInt32(), "Item2") << "\n";
        const auto triple = Must(NrbfShapes::TupleItems(Get(*s, "triple")), "triple");
        b << "triple=" << Must(NrbfShapes::EnumValue(triple.at(0)), "Item1") << "," << Must(triple.at(1).AsInt32(), "Item2")
          << "," << Must(triple.at(2).AsInt32(), "Item3") << "\n";
        const NrbfValue& shared1 = Get(*s, "shared1");
        // True needs shared1 to equal the first entry of equips and shared2 to equal shared1. The
        // emptiness test comes first, so equips[0] is not touched on an empty list.
        b << "shared=" << Bool(!equips.empty() && shared1 == equips[0] && Get(*s, "shared2") == shared1) << "\n";
        b << "raw=" << Ints(Get(*s, "raw")) << "\n";
        const NrbfValue& boxed = Get(*s, "boxed");
        // The type name is fixed text, since a value has to read as an Int32 to get this far; the
        // one from Build gives System.Int32:5.
        b << "boxed=" << (boxed.IsNull() ? "<null>" : "System.Int32:" + std::to_string(Must(boxed.AsInt32(), "boxed"))) << "\n";
        b << "nested=";
        const auto nested = Must(NrbfShapes::DictionaryPairs(Get(*s, "nested")), "nested");
        for (std::size_t i = 0; i < nested.size(); ++i) {
            b << (i ? "," : "") << Must(nested[i].first.AsInt32(), "key") << ":[";
            const auto items = Must(NrbfShapes::ListItems(nested[i].second), "nested list");
            for (std::size_t j = 0; j < items.size(); ++j) {
                const auto t = Must(NrbfShapes::TupleItems(items[j]), "nested tuple");
                b << (j ? "," : "") << Must(NrbfShapes::EnumValue(t.at(0)), "Item1") << "/"
                  << Must(NrbfShapes::EnumValue(t.at(1)), "Item2") << "/" << Must(t.at(2).AsInt32(), "Item3");
            }
            b << "]";
        }
        b << "\n";
        b << "tuples=";
        const auto tuples = Must(NrbfShapes::DictionaryPairs(Get(*s, "tuples")), "tuples");
        // The dictionary key stands before the colon and the tuple after it, so the single entry
        // from Build gives 1:2/2/3.
        for (std::size_t i = 0; i < tuples.size(); ++i) {
            const auto t = Must(NrbfShapes::TupleItems(tuples[i].second), "tuple");
            b << (i ? "," : "") << Must(tuples[i].first.AsInt32(), "key") << ":" << Must(NrbfShapes::EnumValue(t.at(0)), "Item1")
              << "/" << Must(t.at(1).AsInt32(), "Item2") << "/" << Must(t.at(2).AsInt32(), "Item3");
        }
        b << "\n";
        b << "longs=";
        const auto longs = Must(NrbfShapes::ListItems(Get(*s, "longs")), "longs");
        for (std::size_t i = 0; i < longs.size(); ++i) b << (i ? "," : "") << Must(longs[i].AsInt64(), "long");
        b << "\n";
        b << "floats=";
        const auto floats = Must(NrbfShapes::DictionaryPairs(Get(*s, "floats")), "floats");
        for (std::size_t i = 0; i < floats.size(); ++i) {
            const float f = Must(floats[i].second.AsSingle(), "float");
            std::int32_t bits;
            // Same bit form as scale: the entry from Build, key 1 with 0.5f, gives 1:1056964608.
            std::memcpy(&bits, &f, 4);
            b << (i ? "," : "") << Must(NrbfShapes::EnumValue(floats[i].first), "key") << ":" << bits;
        }
        b << "\n";
        return b.str();
    } catch (const Missing& m) {
        return "the graph does not fit at " + m.member;
    } catch (const std::out_of_range&) {
        return "a tuple is too short";
    }
}

} // namespace NrbfSample
