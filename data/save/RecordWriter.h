/*
 * Turns a live record into bytes by working through deferred objects. Write defers the root and
 * calls Finish, which hands the RecordWriter back to the callbacks as self. A callback writes one
 * object's class or array header and then its values through Slot, which puts plain values, enums
 * and tuples in place. For a list, dictionary or record, Slot defers a further callback and writes
 * only a reference to the id it got. Headers come from layouts kept in function statics, so the
 * order in which a callback writes its values must match the member order of its layout.
 */
#pragma once

#include "data/save/NrbfMap.h"
#include "engine/serial/NrbfStreamWriter.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Halvek::Save {

// Writes a saved record straight to the binary format, walking it with the same SaveClass<C>::Fields
// visitors as GraphWriter and producing exactly the bytes NrbfWriter writes for GraphWriter's graph:
// a list is System.Collections.Generic.List`1 (_items, _size, _version), a dictionary is .NET's
// Dictionary`2 with its default comparer and pairs, an enum and a tuple are value types written
// inline, an object reached twice through shared pointers is written once and referenced, and only a
// null NetString is a null. Nothing is built in between: the writer's tables and buffer are reused from one save
// to the next.
class RecordWriter {
public:
    template <class C>
    static Engine::Result<std::vector<std::uint8_t>> Write(const C& record);

private:
    // Holds the writer by reference, so a RecordWriter must not outlive the call to Write that
    // made it.
    explicit RecordWriter(Engine::NrbfStreamWriter& out) : out_(out) {}

    // The layouts of one C++ type, made once for the process.
    template <class C>
    static const Engine::NrbfStreamLayout& ClassLayout(const C& sample);
    template <class E>
    static const Engine::NrbfStreamLayout& ListLayout();
    template <class E>
    static const Engine::NrbfStreamLayout& EnumLayout();
    template <class T>
    static const Engine::NrbfStreamLayout& TupleLayout();
    // Empty selects between two layouts of the same class name, because an empty dictionary has no
    // KeyValuePairs member.
    template <class D, bool Empty>
    static const Engine::NrbfStreamLayout& DictionaryLayout();
    template <class D>
    static const Engine::NrbfStreamLayout& ComparerLayout();
    template <class D>
    static const Engine::NrbfStreamLayout& PairLayout();

    // A member or element of declared type T.
    template <class T>
    void Slot(const T& v);
    // Lets WriteItems find nulls before it calls Slot, so that neighbouring ones can be written as
    // one run.
    template <class T>
    static bool IsNull(const T& v);

    // The callbacks share one signature so that Defer can take any of them. self is the
    // RecordWriter given to Finish, and object is the address of the live C++ value, which must
    // neither move nor change until Finish returns.
    template <class C>
    static void WriteClass(void* self, Engine::NrbfStreamWriter& out, const void* object, std::int32_t id);
    template <class V>
    static void WriteList(void* self, Engine::NrbfStreamWriter& out, const void* object, std::int32_t id);
    // Receives the same vector address as WriteList, because one C++ vector becomes two objects in
    // the file: the list and its backing array.
    template <class V>
    static void WriteItems(void* self, Engine::NrbfStreamWriter& out, const void* object, std::int32_t id);
    template <class D>
    static void WriteDictionary(void* self, Engine::NrbfStreamWriter& out, const void* object, std::int32_t id);
    template <class D>
    static void WriteComparer(void* self, Engine::NrbfStreamWriter& out, const void* object, std::int32_t id);
    template <class D>
    static void WritePairs(void* self, Engine::NrbfStreamWriter& out, const void* object, std::int32_t id);

    Engine::NrbfStreamWriter& out_;
};

namespace RecordWriterDetail {

// The comparer class Dictionary`2 serializes for its key type (EqualityComparer<T>.Default).
inline std::string ComparerName(const Engine::NrbfType& key)
{
    // The result is used both as the declared type of the Comparer member and as the class name of
    // the comparer object, so the two agree. An int key, being primitive, takes
    // GenericEqualityComparer`1 followed by the key's qualified name in double brackets.
    std::string generic;
    if (key.flavor == Engine::NrbfType::Flavor::Enum) generic = "System.Collections.Generic.EnumEqualityComparer`1";
    else if (key.binary == Engine::NrbfBinaryType::Primitive || key.binary == Engine::NrbfBinaryType::String)
        generic = "System.Collections.Generic.GenericEqualityComparer`1";
    else generic = "System.Collections.Generic.ObjectEqualityComparer`1";
    return generic + "[[" + key.QualifiedName() + "]]";
}

// The writer of this thread, kept between saves for its memory; a nested save gets its own.
struct ThreadWriter {
    Engine::NrbfStreamWriter writer;
    // True while a Write on this thread is using writer; a nested call that finds it set must
    // leave the writer alone.
    bool busy = false;
};

// Size in bytes of the last successful save of a C on this thread, or 0 before the first one.
template <class C>
std::size_t& SizeHint()
{
    static thread_local std::size_t bytes = 0;
    return bytes;
}

} // namespace RecordWriterDetail

template <class C>
Engine::Result<std::vector<std::uint8_t>> RecordWriter::Write(const C& record)
{
    // A static inside a template, so each record type has its own kept writer on each thread, and
    // busy only concerns nested saves of the same C.
    static thread_local RecordWriterDetail::ThreadWriter shared;
    Engine::NrbfStreamWriter own;
    const bool reuse = !shared.busy;
    Engine::NrbfStreamWriter& out = reuse ? shared.writer : own;
    // Clears the flag on every way out, exceptions included. The pointer is null when own is used,
    // so a nested save does not release the writer its caller is still using.
    struct Release {
        bool* busy;
        ~Release()
        {
            if (busy) *busy = false;
        }
    } release{reuse ? &shared.busy : nullptr};
    if (reuse) shared.busy = true;
    std::size_t& hint = RecordWriterDetail::SizeHint<C>();
    // Asks for an eighth more than last time, so a record that grew a little still fits: a hint of
    // 80000 gives 90000.
    out.Begin(hint + hint / 8);
    RecordWriter self(out);
    // The root is the first object deferred; all others are reached from its members while Finish
    // runs.
    out.Defer(&record, &WriteClass<C>);
    Engine::Result<std::vector<std::uint8_t>> result = out.Finish(&self);
    // A failed save leaves the hint alone. A successful one replaces it, even with a smaller size.
    if (result.ok()) hint = result.value().size();
    return result;
}

// The layout is built from the first object seen and then serves every later C, so Fields must
// visit the same members in the same order whatever the object holds.
template <class C>
const Engine::NrbfStreamLayout& RecordWriter::ClassLayout(const C& sample)
{
    static const Engine::NrbfStreamLayout layout = [&sample] {
        std::vector<std::pair<std::string, Engine::NrbfType>> members;
        auto types = [&members](const char* name, const auto& f) {
            members.emplace_back(name, TypeOf<std::decay_t<decltype(f)>>());
        };
        // Fields takes a non-const object, hence the cast. This visitor looks only at the name and
        // type of each member, not at its value.
        SaveClass<C>::Fields(types, const_cast<C&>(sample));
        return Engine::NrbfStreamLayout(SaveClass<C>::name, std::string(Engine::kNrbfGameLibrary), std::move(members));
    }();
    return layout;
}

template <class E>
const Engine::NrbfStreamLayout& RecordWriter::ListLayout()
{
    using Engine::NrbfType;
    // WriteList writes its three values in exactly this order.
    static const Engine::NrbfStreamLayout layout(
        NrbfType::ListOf(TypeOf<E>()).className, "",
        {{"_items", NrbfType::ArrayOf(TypeOf<E>())}, {"_size", NrbfType::Int32()}, {"_version", NrbfType::Int32()}});
    return layout;
}

template <class E>
const Engine::NrbfStreamLayout& RecordWriter::EnumLayout()
{
    const Engine::NrbfType& type = TypeOf<E>();
    // The single member matches the single Int32 that Slot writes after the header.
    static const Engine::NrbfStreamLayout layout(type.className, type.library, {{"value__", Engine::NrbfType::Int32()}});
    return layout;
}

template <class T>
const Engine::NrbfStreamLayout& RecordWriter::TupleLayout()
{
    static const Engine::NrbfStreamLayout layout = [] {
        std::vector<std::pair<std::string, Engine::NrbfType>> members;
        // The null pointer is never read; it only lets the compiler deduce the element types.
        // Names count from the members added so far, so a tuple of int and bool yields Item1 and
        // Item2.
        [&members]<class... A>(std::tuple<A...>*) {
            (members.emplace_back("Item" + std::to_string(members.size() + 1), TypeOf<A>()), ...);
            }(static_cast<T*>(nullptr));
        return Engine::NrbfStreamLayout(TypeOf<T>().className, "", std::move(members));
    }();
    return layout;
}

template <class D, bool Empty>
const Engine::NrbfStreamLayout& RecordWriter::DictionaryLayout()
{
    using Engine::NrbfType;
    using K = typename IsDictionary<D>::Key;
    using V = typename IsDictionary<D>::Value;
    static const Engine::NrbfStreamLayout layout = [] {
        std::vector<std::pair<std::string, NrbfType>> members = {
            {"Version", NrbfType::Int32()},
            {"Comparer", NrbfType::SystemClass(RecordWriterDetail::ComparerName(TypeOf<K>()))},
            {"HashSize", NrbfType::Int32()}};
        // Must agree with WriteDictionary, which writes a fourth value only when the count is not
        // zero.
        if (!Empty) members.emplace_back("KeyValuePairs", NrbfType::ArrayOf(NrbfType::KeyValuePairOf(TypeOf<K>(), TypeOf<V>())));
        return Engine::NrbfStreamLayout(TypeOf<D>().className, "", std::move(members));
    }();
    return layout;
}

template <class D>
const Engine::NrbfStreamLayout& RecordWriter::ComparerLayout()
{
    // The comparer has no members, so its class header is the whole object.
    static const Engine::NrbfStreamLayout layout(RecordWriterDetail::ComparerName(TypeOf<typename IsDictionary<D>::Key>()), "",
                                                 {});
    return layout;
}

template <class D>
const Engine::NrbfStreamLayout& RecordWriter::PairLayout()
{
    using K = typename IsDictionary<D>::Key;
    using V = typename IsDictionary<D>::Value;
    // Key before value, the order in which WritePairs fills each pair.
    static const Engine::NrbfStreamLayout layout(Engine::NrbfType::KeyValuePairOf(TypeOf<K>(), TypeOf<V>()).className, "",
                                                 {{"key", TypeOf<K>()}, {"value", TypeOf<V>()}});
    return layout;
}

// Only a NetString or a shared pointer can be null here; for other types the answer is a constant
// false, so an empty list or string is still written as an object or text.
template <class T>
bool RecordWriter::IsNull(const T& v)
{
    if constexpr (std::is_same_v<T, Logic::NetString>) return v.IsNull();
    else if constexpr (IsSharedPtr<T>::value) return !v;
    else return false;
}

// The branch is picked at compile time by the exact type, and a type without a branch stops the
// build. A date is packed into 64 bits, ticks in the low 62 and kind in the top two, so kind 1
// sets bit 62.
template <class T>
void RecordWriter::Slot(const T& v)
{
    if constexpr (std::is_same_v<T, bool>) out_.Boolean(v);
    else if constexpr (std::is_same_v<T, int>) out_.Int32(v);
    else if constexpr (std::is_same_v<T, std::int64_t>) out_.Int64(v);
    else if constexpr (std::is_same_v<T, float>) out_.Single(v);
    // A member that may be null says so; a plain text (a list item, a key) is always a text.
    else if constexpr (std::is_same_v<T, Logic::NetString>) {
        if (v.IsNull()) out_.Null();
        else out_.String(v);
    } else if constexpr (std::is_same_v<T, std::string>) out_.String(v);
    else if constexpr (std::is_same_v<T, Logic::NetDateTime>)
        out_.DateTime((static_cast<std::uint64_t>(v.ticks) & 0x3FFFFFFFFFFFFFFFull) |
                      (static_cast<std::uint64_t>(v.kind & 3) << 62));
    else if constexpr (std::is_enum_v<T>) {
        // An enum is a small class instance written on the spot. It takes an inline id, since no
        // reference ever points to it.
        out_.ClassHeader(EnumLayout<T>(), out_.InlineId());
        out_.Int32(static_cast<std::int32_t>(v));
    } else if constexpr (IsVector<T>::value) out_.Reference(out_.Defer(&v, &WriteList<T>));
    else if constexpr (IsDictionary<T>::value) out_.Reference(out_.Defer(&v, &WriteDictionary<T>));
    else if constexpr (IsTuple<T>::value) {
        out_.ClassHeader(TupleLayout<T>(), out_.InlineId());
        // Items go out left to right, matching Item1, Item2 and so on. An item that is itself a
        // list or record still becomes a reference.
        std::apply([this](const auto&... items) { (Slot(items), ...); }, v);
    } else if constexpr (IsSharedPtr<T>::value) {
        using C = std::remove_const_t<typename T::element_type>;
        if (!v) {
            out_.Null();
            return;
        }
        // The address is taken from the pointer as declared, before the visit finds the derived
        // type, so two pointers of the same declared type to one object give the same key.
        const void* identity = v.get();
        std::int32_t id = out_.SharedId(identity);
        // An id of 0 means this object has not been met yet.
        if (!id) {
            // The callback is chosen for the actual derived class, so the object gets that class's
            // name and members rather than those of the declared base.
            SaveHierarchy<C>::Visit(*v, [&](const auto& derived) {
                using D = std::decay_t<decltype(derived)>;
                id = out_.Defer(&derived, &WriteClass<D>);
            });
            // Recorded while the object is still only deferred, so a pointer back to it from its
            // own members finds the id and becomes a reference. Without this a cycle would never
            // end.
            out_.SetShared(identity, id);
        }
        out_.Reference(id);
    } else if constexpr (IsSaveClass<T>::value) out_.Reference(out_.Defer(&v, &WriteClass<T>));
    else static_assert(kAlwaysFalse<T>, "no saved form for this type");
}

template <class C>
void RecordWriter::WriteClass(void* self, Engine::NrbfStreamWriter& out, const void* object, std::int32_t id)
{
    const C& c = *static_cast<const C*>(object);
    out.ClassHeader(ClassLayout<C>(c), id);
    RecordWriter& w = *static_cast<RecordWriter*>(self);
    auto member = [&w](const char*, const auto& f) { w.Slot(f); };
    // Runs the same visitor that built the layout, which keeps values and declared members in
    // step.
    SaveClass<C>::Fields(member, const_cast<C&>(c));
}

template <class V>
void RecordWriter::WriteList(void*, Engine::NrbfStreamWriter& out, const void* object, std::int32_t id)
{
    const V& v = *static_cast<const V*>(object);
    out.ClassHeader(ListLayout<typename V::value_type>(), id);
    out.Reference(out.Defer(object, &WriteItems<V>));
    // The count serves as both _size and _version, so a list of three writes the array reference,
    // 3 and 3.
    const auto size = static_cast<std::int32_t>(v.size());
    out.Int32(size);
    out.Int32(size);
}

template <class V>
void RecordWriter::WriteItems(void* self, Engine::NrbfStreamWriter& out, const void* object, std::int32_t id)
{
    using E = typename V::value_type;
    const V& items = *static_cast<const V*>(object);
    const Engine::NrbfType& element = TypeOf<E>();
    RecordWriter& w = *static_cast<RecordWriter*>(self);
    if constexpr (std::is_same_v<E, bool> || std::is_same_v<E, int> || std::is_same_v<E, std::int64_t> ||
                  std::is_same_v<E, float> || std::is_same_v<E, Logic::NetDateTime>) {
        // Primitive elements follow the array header bare, with no record around each one.
        out.PrimitiveArray(id, items.size(), element.primitive);
        // The format stores numbers in little-endian order, so on such a machine the vector's
        // memory already has the right bytes: three ints are copied as 12 bytes.
        if constexpr ((std::is_same_v<E, int> || std::is_same_v<E, std::int64_t> ||
                       std::is_same_v<E, float>)&&std::endian::native == std::endian::little) {
            out.Raw(items.data(), items.size() * sizeof(E));
        } else {
            // A vector of bool has no plain array to copy and a date must be packed first, so
            // these go one by one, as do all numbers on a big-endian machine.
            for (const E& item : items) w.Slot(item);
        }
        return;
    } else {
        if constexpr (std::is_same_v<E, std::string> || std::is_same_v<E, Logic::NetString>) out.StringArray(id, items.size());
        else out.BinaryArray(id, items.size(), element);
        const std::size_t n = items.size();
        std::size_t i = 0;
        // For the items a, null, null, b this writes a, one run of 2, then b, with i going 0, 1,
        // 3, 4. The runs and single items together must cover the length given in the array
        // header.
        while (i < n) {
            if (IsNull(items[i])) {
                std::size_t run = 1;
                while (i + run < n && IsNull(items[i + run])) ++run;
                out.NullRun(run);
                i += run;
                continue;
            }
            w.Slot(items[i]);
            ++i;
        }
    }
}

template <class D>
void RecordWriter::WriteDictionary(void*, Engine::NrbfStreamWriter& out, const void* object, std::int32_t id)
{
    const D& d = *static_cast<const D*>(object);
    const std::size_t count = d.Count();
    // The two cases need different layouts because the member list is part of the class
    // description.
    if (count == 0) out.ClassHeader(DictionaryLayout<D, true>(), id);
    else out.ClassHeader(DictionaryLayout<D, false>(), id);
    // The entry count is written as Version, so five entries give 5.
    out.Int32(static_cast<std::int32_t>(count));
    out.Reference(out.Defer(object, &WriteComparer<D>));
    out.Int32(Engine::NrbfShapes::DictionaryHashSize(count));
    // Skipped for an empty dictionary, whose layout ends at HashSize.
    if (count != 0) out.Reference(out.Defer(object, &WritePairs<D>));
}

template <class D>
void RecordWriter::WriteComparer(void*, Engine::NrbfStreamWriter& out, const void*, std::int32_t id)
{
    // Needs nothing from the dictionary itself, as the comparer depends only on the key type.
    out.ClassHeader(ComparerLayout<D>(), id);
}

template <class D>
void RecordWriter::WritePairs(void* self, Engine::NrbfStreamWriter& out, const void* object, std::int32_t id)
{
    using K = typename IsDictionary<D>::Key;
    const D& d = *static_cast<const D*>(object);
    RecordWriter& w = *static_cast<RecordWriter*>(self);
    static const Engine::NrbfType pairType =
        Engine::NrbfType::KeyValuePairOf(TypeOf<K>(), TypeOf<typename IsDictionary<D>::Value>());
    // Promises Count() pairs, so the loop below must yield exactly that many entries. They keep
    // the dictionary's own iteration order.
    out.BinaryArray(id, d.Count(), pairType);
    const Engine::NrbfStreamLayout& layout = PairLayout<D>();
    for (const auto& entry : d) {
        // Each pair is a value type inside the array and takes its own inline id.
        out.ClassHeader(layout, out.InlineId());
        w.Slot(entry.key);
        w.Slot(entry.value);
    }
}

} // namespace Halvek::Save
