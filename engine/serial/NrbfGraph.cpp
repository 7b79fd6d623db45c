/*
 * Builds and reads the object shapes that .NET's binary format uses for lists, dictionaries, enums
 * and tuples. A builder first gets a layout (type name, library, members), then creates objects
 * that the graph owns and fills their members by position, so the order in the layout's member
 * list must match the indices given to At. Layouts are cached and shared between objects; lists
 * and enums have a second, cheaper cache in front. The readers go the other way, look members up
 * by name and give nullopt as soon as something does not fit.
 */
#include "engine/serial/NrbfGraph.h"

#include <string_view>

namespace Engine {

namespace {

// Writes type arguments as .NET spells them, each in its own brackets inside an outer pair: one
// type gives "[[A]]", two give "[[A],[B]]". The caller puts the generic name with its arity in
// front.
std::string GenericArguments(const std::vector<NrbfType>& types)
{
    std::string out = "[";
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i > 0) out += ",";
        out += '[';
        out += types[i].QualifiedName();
        out += ']';
    }
    out += ']';
    return out;
}

// The comparer EqualityComparer<T>.Default gives for a key type, as the framework serializes it.
std::string DefaultComparerName(const NrbfType& key)
{
    const std::string arg = GenericArguments({key});
    if (key.flavor == NrbfType::Flavor::Enum) return "System.Collections.Generic.EnumEqualityComparer`1" + arg;
    if (key.binary == NrbfBinaryType::Primitive || key.binary == NrbfBinaryType::String)
        return "System.Collections.Generic.GenericEqualityComparer`1" + arg;
    return "System.Collections.Generic.ObjectEqualityComparer`1" + arg;
}

// Trial division by odd numbers up to the square root. The 64-bit type keeps d * d from
// overflowing for the 31-bit values that GetPrime passes.
bool IsPrime(std::int64_t n)
{
    if (n < 2) return false;
    if (n % 2 == 0) return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0) return false;
    }
    return true;
}

// The smallest table entry that is at least min, so 6 gives 7 and 14 gives 17. Dictionary sizes
// depend on these exact entries: a prime missing from the table, such as 13, is deliberately
// passed over.
std::int64_t GetPrime(std::int64_t min)
{
    static constexpr std::int64_t kPrimes[] = {
        3,     7,     11,    17,    23,    29,    37,     47,     59,     71,     89,     107,    131,   163,
        197,   239,   293,   353,   431,   521,   631,    761,    919,    1103,   1327,   1597,   1931,  2333,
        2801,  3371,  4049,  4861,  5839,  7013,  8419,   10103,  12143,  14591,  17519,  21023,  25229, 30293,
        36353, 43627, 52361, 62851, 75431, 90523, 108631, 130363, 156437, 187751, 225307, 270371, 324449};
    for (std::int64_t p : kPrimes) {
        if (p >= min) return p;
    }
    // Past the table only odd candidates are tried; min | 1 turns an even min into the next odd
    // number and leaves an odd one alone.
    for (std::int64_t i = min | 1; i < 0x7FFFFFFF; i += 2) {
        if (IsPrime(i) && (i - 1) % 101 != 0) return i;
    }
    return min;
}

// Joins the shape letter and each type's fields into a map key, which costs less than spelling the
// full generic name. The letter keeps a list of a type apart from an enum of the same type, and
// the separators keep a class name from running into its library.
std::string ShapeKey(char shape, const NrbfType& a, const NrbfType* b = nullptr)
{
    std::string key(1, shape);
    for (const NrbfType* t : {&a, b}) {
        if (!t) break;
        key += static_cast<char>(t->binary);
        key += static_cast<char>(t->primitive);
        key += t->className;
        key += '\x1f';
        key += t->library;
        key += '\x1e';
    }
    return key;
}

} // namespace

std::shared_ptr<const NrbfLayout> NrbfGraph::Layout(const std::string& name, const std::string& library,
                                                    const std::vector<std::pair<std::string, NrbfType>>& members, bool valueType)
{
    // Member count is part of the key: an empty Dictionary has one member fewer than a filled one.
    const std::string key = name + '\n' + library + '\n' + std::to_string(members.size());
    // Member types and valueType are not in the key, so a later call with the same name, library
    // and member count gets the first layout, whatever it passes for those two.
    auto it = layouts_.find(key);
    if (it != layouts_.end()) return it->second;
    auto layout = std::make_shared<NrbfLayout>();
    layout->name = name;
    layout->library = library;
    layout->valueType = valueType;
    for (const auto& [member, type] : members) {
        layout->memberNames.push_back(member);
        layout->memberTypes.push_back(type);
    }
    layouts_.emplace(key, layout);
    return layout;
}

std::shared_ptr<const NrbfLayout> NrbfGraph::GameLayout(const std::string& name,
                                                        const std::vector<std::pair<std::string, NrbfType>>& members,
                                                        bool valueType)
{
    return Layout(name, std::string(kNrbfGameLibrary), members, valueType);
}

// The graph owns the object; the returned pointer stays valid as long as the graph does, since
// objects are added to it but not removed.
NrbfClass* NrbfGraph::NewClass(std::shared_ptr<const NrbfLayout> layout)
{
    return Adopt(std::make_unique<NrbfClass>(std::move(layout)));
}

NrbfArray* NrbfGraph::NewArray(NrbfType element, std::vector<NrbfValue> items)
{
    NrbfArray* array = Adopt(std::make_unique<NrbfArray>(std::move(element)));
    array->Items() = std::move(items);
    return array;
}

NrbfValue NrbfGraph::List(const NrbfType& element, std::vector<NrbfValue> items)
{
    // The reference stays good during the call to Layout below, because that call changes layouts_
    // and not this map.
    auto& layout = shapeLayouts_[ShapeKey('L', element)];
    if (!layout) {
        layout = Layout(NrbfType::ListOf(element).className, "",
                        {{"_items", NrbfType::ArrayOf(element)}, {"_size", NrbfType::Int32()}, {"_version", NrbfType::Int32()}});
    }
    NrbfClass* list = NewClass(layout);
    // Taken before the items are moved into the array; afterwards the vector could no longer tell
    // its length.
    const auto size = static_cast<std::int32_t>(items.size());
    list->At(0) = NrbfValue::Object(NewArray(element, std::move(items)));
    list->At(1) = NrbfValue::Int32(size);
    list->At(2) = NrbfValue::Int32(size);
    return NrbfValue::Object(list);
}

NrbfValue NrbfGraph::Dictionary(const NrbfType& key, const NrbfType& value, std::vector<std::pair<NrbfValue, NrbfValue>> pairs)
{
    // Three types take part: the dictionary itself, the comparer chosen by the key type, and the
    // pair struct that is the element type of the KeyValuePairs array.
    const NrbfType dictType = NrbfType::DictionaryOf(key, value);
    const NrbfType comparerType = NrbfType::SystemClass(DefaultComparerName(key));
    const NrbfType pairType = NrbfType::KeyValuePairOf(key, value);
    const bool empty = pairs.empty();
    std::vector<std::pair<std::string, NrbfType>> members = {
        {"Version", NrbfType::Int32()}, {"Comparer", comparerType}, {"HashSize", NrbfType::Int32()}};
    // An empty dictionary has no buckets and .NET then leaves the pairs out.
    if (!empty) members.emplace_back("KeyValuePairs", NrbfType::ArrayOf(pairType));
    auto layout = Layout(dictType.className, "", members);
    auto comparerLayout = Layout(comparerType.className, "", {});
    // The pair is a struct, so its layout is marked as a value type; the dictionary and its
    // comparer are classes and keep the default.
    auto pairLayout = Layout(pairType.className, "", {{"key", key}, {"value", value}}, true);

    NrbfClass* dict = NewClass(layout);
    dict->At(0) = NrbfValue::Int32(static_cast<std::int32_t>(pairs.size()));
    dict->At(1) = NrbfValue::Object(NewClass(comparerLayout));
    // The bucket count follows from the number of pairs: none gives 0, three give 3 and four give
    // 7. DictionaryPairs relies on 0 meaning empty.
    dict->At(2) = NrbfValue::Int32(NrbfShapes::DictionaryHashSize(pairs.size()));
    if (!empty) {
        std::vector<NrbfValue> items;
        items.reserve(pairs.size());
        for (auto& [k, v] : pairs) {
            NrbfClass* pair = NewClass(pairLayout);
            pair->At(0) = std::move(k);
            pair->At(1) = std::move(v);
            items.push_back(NrbfValue::Object(pair));
        }
        // Index 3 exists only in the layout with four members, so this has to stay under the same
        // condition that added KeyValuePairs.
        dict->At(3) = NrbfValue::Object(NewArray(pairType, std::move(items)));
    }
    return NrbfValue::Object(dict);
}

NrbfValue NrbfGraph::Enum(const NrbfType& enumType, std::int32_t value)
{
    auto& layout = shapeLayouts_[ShapeKey('E', enumType)];
    if (!layout) {
        // Only a type marked Class carries its library into the layout; for other kinds the
        // library is left empty.
        layout = Layout(enumType.className, enumType.binary == NrbfBinaryType::Class ? enumType.library : "",
                        {{"value__", NrbfType::Int32()}}, true);
    }
    NrbfClass* e = NewClass(layout);
    e->At(0) = NrbfValue::Int32(value);
    return NrbfValue::Object(e);
}

// Names the members Item1 to ItemN from the types. The types decide the size: surplus items are
// dropped, and members without an item keep the value they were created with.
NrbfValue NrbfGraph::ValueTuple(const std::vector<NrbfType>& types, std::vector<NrbfValue> items)
{
    const NrbfType tupleType = NrbfType::ValueTupleOf(types);
    std::vector<std::pair<std::string, NrbfType>> members;
    for (std::size_t i = 0; i < types.size(); ++i) members.emplace_back("Item" + std::to_string(i + 1), types[i]);
    NrbfClass* tuple = NewClass(Layout(tupleType.className, "", members, true));
    for (std::size_t i = 0; i < types.size() && i < items.size(); ++i) tuple->At(i) = std::move(items[i]);
    return NrbfValue::Object(tuple);
}

// The bracket must follow the generic name directly, so "List`1" matches "List`1[[A]]" but neither
// "List`10[[A]]" nor a bare "List`1". The size test comes first and keeps the index in range.
bool NrbfShapes::IsGeneric(std::string_view typeName, std::string_view generic)
{
    return typeName.size() > generic.size() && typeName.substr(0, generic.size()) == generic && typeName[generic.size()] == '[';
}

std::optional<std::vector<NrbfValue>> NrbfShapes::ListItems(const NrbfValue& list)
{
    const NrbfClass* c = list.AsClass();
    if (!c || !IsGeneric(c->Name(), "System.Collections.Generic.List`1")) return std::nullopt;
    const NrbfValue* items = c->Member("_items");
    const NrbfValue* size = c->Member("_size");
    if (!items || !size || !size->AsInt32()) return std::nullopt;
    const std::int32_t n = *size->AsInt32();
    const NrbfArray* array = items->AsArray();
    if (n < 0) return std::nullopt;
    if (!array) {
        if (items->IsNull() && n == 0) return std::vector<NrbfValue>{};
        return std::nullopt;
    }
    // The array may be longer than the list, because .NET keeps spare capacity: with _size 3 and
    // four array slots the first three are returned. A _size beyond the array is refused.
    if (static_cast<std::size_t>(n) > array->Items().size()) return std::nullopt;
    return std::vector<NrbfValue>(array->Items().begin(), array->Items().begin() + n);
}

std::optional<std::vector<std::pair<NrbfValue, NrbfValue>>> NrbfShapes::DictionaryPairs(const NrbfValue& dictionary)
{
    const NrbfClass* c = dictionary.AsClass();
    if (!c || !IsGeneric(c->Name(), "System.Collections.Generic.Dictionary`2")) return std::nullopt;
    std::vector<std::pair<NrbfValue, NrbfValue>> pairs;
    const NrbfValue* hashSize = c->Member("HashSize");
    if (!hashSize || !hashSize->AsInt32()) return std::nullopt;
    const NrbfValue* kvp = c->Member("KeyValuePairs");
    // Without buckets .NET ignores the pairs, and so do we.
    if (*hashSize->AsInt32() == 0 || !kvp || kvp->IsNull()) return pairs;
    const NrbfArray* array = kvp->AsArray();
    if (!array) return std::nullopt;
    pairs.reserve(array->Items().size());
    for (const NrbfValue& item : array->Items()) {
        const NrbfClass* pair = item.AsClass();
        if (!pair) return std::nullopt;
        const NrbfValue* key = pair->Member("key");
        const NrbfValue* value = pair->Member("value");
        // A single bad pair rejects the whole dictionary instead of giving a shorter one; a null
        // value is accepted, a null key is not, as .NET dictionaries cannot hold one.
        if (!key || !value || key->IsNull()) return std::nullopt;
        pairs.emplace_back(*key, *value);
    }
    return pairs;
}

std::optional<std::int64_t> NrbfShapes::EnumValue(const NrbfValue& value)
{
    if (const NrbfClass* c = value.AsClass()) {
        // An enum object has exactly one member, so a class with more is refused even if one of
        // them is called value__.
        if (c->MemberCount() != 1) return std::nullopt;
        const NrbfValue* inner = c->Member("value__");
        return inner ? inner->AsInteger() : std::nullopt;
    }
    return value.AsInteger();
}

std::optional<std::vector<NrbfValue>> NrbfShapes::TupleItems(const NrbfValue& tuple)
{
    const NrbfClass* c = tuple.AsClass();
    // rfind with position 0 can match only at the start, which makes this a prefix test that fits
    // a tuple of any arity.
    if (!c || c->Name().rfind("System.ValueTuple`", 0) != 0) return std::nullopt;
    std::vector<NrbfValue> items;
    // Looks the items up by number, so the result is in Item order even if the members are stored
    // in another order.
    for (std::size_t i = 1; i <= c->MemberCount(); ++i) {
        const NrbfValue* item = c->Member("Item" + std::to_string(i));
        if (!item) return std::nullopt;
        items.push_back(*item);
    }
    return items;
}

std::int32_t NrbfShapes::DictionaryHashSize(std::size_t count)
{
    if (count == 0) return 0;
    // Replays the growth of a dictionary filled one entry at a time: start at 3 and, while the
    // entries do not fit, take the prime for twice the size. Eight entries go 3, 7, 17; exactly
    // seven stay at 7.
    std::int64_t size = 3;
    while (static_cast<std::int64_t>(count) > size) size = GetPrime(2 * size);
    return static_cast<std::int32_t>(size);
}

} // namespace Engine
