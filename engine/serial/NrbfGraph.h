#pragma once

#include "engine/serial/NrbfValue.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

// An object graph in the .NET binary format's terms: owns every class and array object, and names
// the root. The shape builders produce the records .NET Framework writes for its collections, so
// that BinaryFormatter turns them back into a List, a Dictionary, an enum or a tuple.
class NrbfGraph {
public:
    NrbfGraph() = default;
    NrbfGraph(const NrbfGraph&) = delete;
    NrbfGraph& operator=(const NrbfGraph&) = delete;

    const NrbfValue& Root() const { return root_; }
    void SetRoot(NrbfValue root) { root_ = std::move(root); }

    // A layout for a class; the same name, library and member count give the same layout back, so that
    // its objects share one record of metadata.
    std::shared_ptr<const NrbfLayout> Layout(const std::string& name, const std::string& library,
                                             const std::vector<std::pair<std::string, NrbfType>>& members,
                                             bool valueType = false);
    // A game class (library kNrbfGameLibrary) by its full name and members in record order; a struct
    // passes valueType so that it is written inline.
    std::shared_ptr<const NrbfLayout> GameLayout(const std::string& name,
                                                 const std::vector<std::pair<std::string, NrbfType>>& members,
                                                 bool valueType = false);

    NrbfClass* NewClass(std::shared_ptr<const NrbfLayout> layout);
    NrbfArray* NewArray(NrbfType element, std::vector<NrbfValue> items = {});

    // System.Collections.Generic.List`1 as .NET Framework writes it: _items, _size, _version.
    NrbfValue List(const NrbfType& element, std::vector<NrbfValue> items);
    // System.Collections.Generic.Dictionary`2: Version, Comparer, HashSize and, when not empty,
    // KeyValuePairs. The comparer is the default one .NET picks for the key type.
    NrbfValue Dictionary(const NrbfType& key, const NrbfType& value, std::vector<std::pair<NrbfValue, NrbfValue>> pairs);
    // A boxed or embedded enum value: the enum's class with the one member value__.
    NrbfValue Enum(const NrbfType& enumType, std::int32_t value);
    // System.ValueTuple`N with Item1..ItemN.
    NrbfValue ValueTuple(const std::vector<NrbfType>& types, std::vector<NrbfValue> items);

    std::size_t ObjectCount() const { return objects_.size(); }
    // For the reader: takes ownership of an object it created.
    template <typename T>
    T* Adopt(std::unique_ptr<T> object)
    {
        T* raw = object.get();
        objects_.push_back(std::move(object));
        return raw;
    }

private:
    NrbfValue root_;
    std::vector<std::unique_ptr<NrbfObject>> objects_;
    std::map<std::string, std::shared_ptr<const NrbfLayout>> layouts_;
    // Shape layouts by a short key of their type arguments, so that building a save does not spell
    // out generic type names for every list and enum.
    std::unordered_map<std::string, std::shared_ptr<const NrbfLayout>> shapeLayouts_;
};

// Readers of the collection shapes above, for graphs from any writer. Each answers nullopt when the
// value does not have the shape (so a damaged save becomes a clear error, not a crash).
struct NrbfShapes {
    // True when `typeName` is an instance of the generic `generic` ("System.Collections.Generic.List`1").
    static bool IsGeneric(std::string_view typeName, std::string_view generic);
    static std::optional<std::vector<NrbfValue>> ListItems(const NrbfValue& list);
    static std::optional<std::vector<std::pair<NrbfValue, NrbfValue>>> DictionaryPairs(const NrbfValue& dictionary);
    // An enum value (class with value__) or a plain integer primitive.
    static std::optional<std::int64_t> EnumValue(const NrbfValue& value);
    // Item1..ItemN of a System.ValueTuple`N.
    static std::optional<std::vector<NrbfValue>> TupleItems(const NrbfValue& tuple);
    // A .NET Framework prime table step: the bucket count a Dictionary of `count` entries has after
    // adding them one by one.
    static std::int32_t DictionaryHashSize(std::size_t count);
};

} // namespace Engine
