#pragma once

#include "data/config/EnumTraits.h"
#include "data/logic/NetString.h"
#include "engine/core/Dictionary.h"
#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfView.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Halvek::Logic {
struct NetDateTime;
}

namespace Halvek::Save {

// The .NET full name of an enumeration as the saves spell it. Specialised for every saved enumeration
// with HALVEK_SAVE_ENUM.
template <class E>
struct NetEnum;

#define HALVEK_SAVE_ENUM(TYPE, FULLNAME)                                                                                         \
    template <>                                                                                                                  \
    struct Halvek::Save::NetEnum<TYPE> {                                                                                         \
        static constexpr std::string_view fullName = FULLNAME;                                                                   \
    };

// A saved class: its .NET full name, the root of its hierarchy (what a shared object is kept as while
// reading) and its members in declaration order, base members first:
//   template <class V> static void Fields(V& v, C& c) { v("name", c.name); ... }
template <class C>
struct SaveClass;

// The classes a declared type may hold. The default is the class alone; hierarchies whose objects sit
// in lists of their base specialise it (in SaveSchemas.h).
template <class C>
struct SaveHierarchy {
    // Calls f with the object as its most derived saved class.
    template <class F>
    static void Visit(const C& c, F&& f)
    {
        f(c);
    }
    // A new object of the class named `name` (kept as the hierarchy's root), or null for a name the
    // declared type may not hold.
    static std::shared_ptr<typename SaveClass<C>::Root> Create(std::string_view name)
    {
        if (name != SaveClass<C>::name) return nullptr;
        return std::make_shared<C>();
    }
    // Reads the members of `c` as its most derived class.
    template <class R, class K>
    static bool Read(R& reader, const K& cls, C& c)
    {
        return reader.ReadFields(cls, c);
    }
};

template <class T>
struct IsVector : std::false_type {
};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
};

template <class T>
struct IsDictionary : std::false_type {
};
template <class K, class V, class H, class E>
struct IsDictionary<Engine::Dictionary<K, V, H, E>> : std::true_type {
    using Key = K;
    using Value = V;
};

template <class T>
struct IsTuple : std::false_type {
};
template <class... A>
struct IsTuple<std::tuple<A...>> : std::true_type {
};

template <class T>
struct IsSharedPtr : std::false_type {
};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
};

template <class T, class = void>
struct IsSaveClass : std::false_type {
};
template <class T>
struct IsSaveClass<T, std::void_t<decltype(SaveClass<T>::name)>> : std::true_type {
};

template <class T>
inline constexpr bool kAlwaysFalse = false;

// Declared member types as the format records them.
template <class T>
Engine::NrbfType MakeTypeOf();

// The same, built once per type: a save asks for the type of every list, map and enum value it writes.
template <class T>
const Engine::NrbfType& TypeOf()
{
    static const Engine::NrbfType type = MakeTypeOf<T>();
    return type;
}

template <class T>
Engine::NrbfType MakeTypeOf()
{
    using Engine::NrbfType;
    if constexpr (std::is_same_v<T, bool>) return NrbfType::Boolean();
    else if constexpr (std::is_same_v<T, int>) return NrbfType::Int32();
    else if constexpr (std::is_same_v<T, std::int64_t>) return NrbfType::Int64();
    else if constexpr (std::is_same_v<T, float>) return NrbfType::Single();
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Logic::NetString>) return NrbfType::String();
    else if constexpr (std::is_same_v<T, Logic::NetDateTime>) return NrbfType::DateTime();
    else if constexpr (std::is_enum_v<T>) return NrbfType::Enum(std::string(NetEnum<T>::fullName));
    else if constexpr (IsVector<T>::value) return NrbfType::ListOf(TypeOf<typename T::value_type>());
    else if constexpr (IsDictionary<T>::value)
        return NrbfType::DictionaryOf(TypeOf<typename IsDictionary<T>::Key>(), TypeOf<typename IsDictionary<T>::Value>());
    else if constexpr (IsTuple<T>::value) {
        return []<class... A>(std::tuple<A...>*) { return NrbfType::ValueTupleOf({TypeOf<A>()...}); }(static_cast<T*>(nullptr));
    } else if constexpr (IsSharedPtr<T>::value) return NrbfType::Class(SaveClass<typename T::element_type>::name);
    else if constexpr (IsSaveClass<T>::value) return NrbfType::Class(SaveClass<T>::name);
    else static_assert(kAlwaysFalse<T>, "no saved form for this type");
}

// Builds the object graph of a save. An object reached twice through shared pointers is written once
// and referenced, as .NET does.
class GraphWriter {
public:
    explicit GraphWriter(Engine::NrbfGraph& graph) : graph_(graph) {}

    template <class T>
    Engine::NrbfValue Put(const T& v);

private:
    template <class C>
    Engine::NrbfValue PutClass(const C& c, const void* identity);

    Engine::NrbfGraph& graph_;
    std::unordered_map<const void*, Engine::NrbfValue> shared_;
    std::unordered_map<std::type_index, std::shared_ptr<const Engine::NrbfLayout>> layouts_;
};

// The shapes of both sources of a read: a graph built in memory and the view of a stream.
namespace MapSource {
inline auto ListItems(const Engine::NrbfValue& v)
{
    return Engine::NrbfShapes::ListItems(v);
}
inline auto ListItems(const Engine::NrbfView::Value& v)
{
    return Engine::NrbfView::ListItems(v);
}
inline auto DictionaryPairs(const Engine::NrbfValue& v)
{
    return Engine::NrbfShapes::DictionaryPairs(v);
}
inline auto DictionaryPairs(const Engine::NrbfView::Value& v)
{
    return Engine::NrbfView::DictionaryPairs(v);
}
inline auto EnumValue(const Engine::NrbfValue& v)
{
    return Engine::NrbfShapes::EnumValue(v);
}
inline auto EnumValue(const Engine::NrbfView::Value& v)
{
    return Engine::NrbfView::EnumValue(v);
}
inline auto TupleItems(const Engine::NrbfValue& v)
{
    return Engine::NrbfShapes::TupleItems(v);
}
inline auto TupleItems(const Engine::NrbfView::Value& v)
{
    return Engine::NrbfView::TupleItems(v);
}
inline const Engine::NrbfLayout& LayoutOf(const Engine::NrbfClass& c)
{
    return c.Layout();
}
inline const Engine::NrbfView::Layout& LayoutOf(const Engine::NrbfView::Object& c)
{
    return c.GetLayout();
}
} // namespace MapSource

// Turns a graph, or the view of a stream, back into game objects, by the C++ schema only: a class is created only where the
// schema declares it and only under one of the names the declared type allows, members are matched by
// name (missing ones keep their start values), and every value must have the declared shape. The first
// fault ends the read with a message naming the member path.
class GraphReader {
public:
    static constexpr int kMaxDepth = 48;

    // V is Engine::NrbfValue or Engine::NrbfView::Value.
    template <class T, class V>
    bool Get(const V& v, T& out);

    const std::string& Error() const { return error_; }

    // K is the class of V's source.
    template <class C, class K>
    bool ReadFields(const K& cls, C& c);

private:
    bool Fail(std::string message)
    {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    // A shared object as it was made: the root of the hierarchy it was created in (so that it is never
    // cast to another one) and whether its members are still being read (a reference to it then closes
    // a cycle, which no saved class has and which would leak).
    struct Shared {
        std::shared_ptr<void> object;
        const std::type_info* root = nullptr;
        bool reading = true;
    };
    // A graph's objects by address; a view's by their place in the stream, without a node each.
    Shared* FindShared(const Engine::NrbfClass* cls)
    {
        auto it = shared_.find(cls);
        return it == shared_.end() ? nullptr : &it->second;
    }
    void AddShared(const Engine::NrbfClass* cls, Shared entry) { shared_.emplace(cls, std::move(entry)); }
    Shared* FindShared(const Engine::NrbfView::Object* cls)
    {
        const std::size_t i = cls->Index();
        return i < sharedInView_.size() && sharedInView_[i].root ? &sharedInView_[i] : nullptr;
    }
    void AddShared(const Engine::NrbfView::Object* cls, Shared entry)
    {
        const std::size_t i = cls->Index();
        if (i >= sharedInView_.size()) sharedInView_.resize(i + 1);
        sharedInView_[i] = std::move(entry);
    }
    std::unordered_map<const void*, Shared> shared_;
    std::vector<Shared> sharedInView_;
    // Layouts whose members were already compared with the schema (unknown and missing ones logged).
    std::unordered_map<const void*, bool> checked_;
    std::string error_;
    int depth_ = 0;
};

// Logs the members of a file the schema does not know (`unknown`) or the members of the schema the file
// lacks, each once per process for its class: one line per class naming those not logged before. The
// file still loads.
void WarnMembersOnce(std::string_view className, const std::vector<std::string_view>& members, bool unknown);

template <class T>
Engine::NrbfValue GraphWriter::Put(const T& v)
{
    using Engine::NrbfValue;
    if constexpr (std::is_same_v<T, bool>) return NrbfValue::Boolean(v);
    else if constexpr (std::is_same_v<T, int>) return NrbfValue::Int32(v);
    else if constexpr (std::is_same_v<T, std::int64_t>) return NrbfValue::Int64(v);
    else if constexpr (std::is_same_v<T, float>) return NrbfValue::Single(v);
    // A member that may be null says so; a plain text (a list item, a key) is always a text.
    else if constexpr (std::is_same_v<T, Logic::NetString>) return v.IsNull() ? NrbfValue() : NrbfValue::String(v);
    else if constexpr (std::is_same_v<T, std::string>) return NrbfValue::String(v);
    else if constexpr (std::is_same_v<T, Logic::NetDateTime>)
        return NrbfValue::DateTime((static_cast<std::uint64_t>(v.ticks) & 0x3FFFFFFFFFFFFFFFull) |
                                   (static_cast<std::uint64_t>(v.kind & 3) << 62));
    else if constexpr (std::is_enum_v<T>) return graph_.Enum(TypeOf<T>(), static_cast<std::int32_t>(v));
    else if constexpr (IsVector<T>::value) {
        std::vector<NrbfValue> items;
        items.reserve(v.size());
        for (const auto& item : v) items.push_back(Put(item));
        return graph_.List(TypeOf<typename T::value_type>(), std::move(items));
    } else if constexpr (IsDictionary<T>::value) {
        std::vector<std::pair<NrbfValue, NrbfValue>> pairs;
        pairs.reserve(v.Count());
        for (const auto& entry : v) {
            // A .NET dictionary key is never null.
            if constexpr (std::is_same_v<typename IsDictionary<T>::Key, std::string>)
                pairs.emplace_back(NrbfValue::String(entry.key), Put(entry.value));
            else pairs.emplace_back(Put(entry.key), Put(entry.value));
        }
        return graph_.Dictionary(TypeOf<typename IsDictionary<T>::Key>(), TypeOf<typename IsDictionary<T>::Value>(),
                                 std::move(pairs));
    } else if constexpr (IsTuple<T>::value) {
        return std::apply(
            [this](const auto&... items) {
            return graph_.ValueTuple({TypeOf<std::decay_t<decltype(items)>>()...}, {Put(items)...});
            },
            v);
    } else if constexpr (IsSharedPtr<T>::value) {
        using C = typename T::element_type;
        if (!v) return NrbfValue();
        const void* identity = v.get();
        if (auto it = shared_.find(identity); it != shared_.end()) return it->second;
        NrbfValue result;
        SaveHierarchy<std::remove_const_t<C>>::Visit(*v, [&](const auto& derived) { result = PutClass(derived, identity); });
        return result;
    } else if constexpr (IsSaveClass<T>::value) return PutClass(v, nullptr);
    else static_assert(kAlwaysFalse<T>, "no saved form for this type");
}

template <class C>
Engine::NrbfValue GraphWriter::PutClass(const C& c, const void* identity)
{
    std::shared_ptr<const Engine::NrbfLayout>& layout = layouts_[std::type_index(typeid(C))];
    if (!layout) {
        std::vector<std::pair<std::string, Engine::NrbfType>> members;
        auto types = [&members](const char* name, const auto& f) {
            members.emplace_back(name, TypeOf<std::decay_t<decltype(f)>>());
        };
        SaveClass<C>::Fields(types, const_cast<C&>(c));
        layout = graph_.GameLayout(SaveClass<C>::name, members);
    }
    Engine::NrbfClass* object = graph_.NewClass(layout);
    const Engine::NrbfValue value = Engine::NrbfValue::Object(object);
    if (identity) shared_.emplace(identity, value);
    std::size_t index = 0;
    GraphWriter& self = *this;
    auto values = [&self, object, &index](const char*, const auto& f) {
        Engine::NrbfValue v = self.Put(f);
        object->At(index++) = std::move(v);
    };
    SaveClass<C>::Fields(values, const_cast<C&>(c));
    return value;
}

template <class T, class V>
bool GraphReader::Get(const V& v, T& out)
{
    if constexpr (std::is_same_v<T, bool>) {
        const auto b = v.AsBoolean();
        if (!b) return Fail("expected a Boolean");
        out = *b;
        return true;
    } else if constexpr (std::is_same_v<T, int>) {
        const auto i = v.AsInteger();
        if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) return Fail("expected an Int32");
        out = static_cast<int>(*i);
        return true;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        const auto i = v.AsInteger();
        if (!i) return Fail("expected an Int64");
        out = *i;
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        if (const auto f = v.AsSingle()) out = *f;
        else if (const auto d = v.AsDouble()) out = static_cast<float>(*d);
        else return Fail("expected a Single");
        return true;
    } else if constexpr (std::is_same_v<T, Logic::NetString>) {
        if (v.IsNull()) {
            out.SetNull();
            return true;
        }
        if (!v.IsString()) return Fail("expected a String");
        out = Logic::NetString(*v.AsString());
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        // A null item of a list of texts becomes an empty text.
        if (v.IsNull()) {
            out.clear();
            return true;
        }
        if (!v.IsString()) return Fail("expected a String");
        out = std::string(*v.AsString());
        return true;
    } else if constexpr (std::is_same_v<T, Logic::NetDateTime>) {
        const auto w = v.AsDateTime();
        if (!w) return Fail("expected a DateTime");
        out.ticks = static_cast<std::int64_t>(*w & 0x3FFFFFFFFFFFFFFFull);
        out.kind = static_cast<int>(*w >> 62);
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        const auto e = MapSource::EnumValue(v);
        if (!e || *e < std::numeric_limits<std::int32_t>::min() || *e > std::numeric_limits<std::int32_t>::max())
            return Fail("expected an enumeration value");
        out = static_cast<T>(static_cast<std::underlying_type_t<T>>(*e));
        return true;
    } else if constexpr (IsVector<T>::value) {
        out.clear();
        if (v.IsNull()) return true;
        const auto items = MapSource::ListItems(v);
        if (!items) return Fail("expected a List");
        out.resize(items->size());
        for (std::size_t i = 0; i < items->size(); ++i) {
            if (!Get((*items)[i], out[i])) return Fail("item " + std::to_string(i));
        }
        return true;
    } else if constexpr (IsDictionary<T>::value) {
        out = T();
        if (v.IsNull()) return true;
        const auto pairs = MapSource::DictionaryPairs(v);
        if (!pairs) return Fail("expected a Dictionary");
        for (const auto& [key, value] : *pairs) {
            typename IsDictionary<T>::Key k{};
            typename IsDictionary<T>::Value val{};
            if (!Get(key, k) || !Get(value, val)) return Fail("dictionary entry");
            if (out.ContainsKey(k)) return Fail("a key appears twice in a Dictionary");
            out.Set(k, std::move(val));
        }
        return true;
    } else if constexpr (IsTuple<T>::value) {
        const auto items = MapSource::TupleItems(v);
        if (!items || items->size() != std::tuple_size_v<T>) return Fail("expected a ValueTuple");
        return std::apply(
            [&](auto&... fields) {
            std::size_t i = 0;
            return (Get((*items)[i++], fields) && ...);
            },
            out);
    } else if constexpr (IsSharedPtr<T>::value) {
        using C = typename T::element_type;
        using Root = typename SaveClass<C>::Root;
        out.reset();
        if (v.IsNull()) return true;
        const auto* cls = v.AsClass();
        if (!cls) return Fail(std::string("expected an object of ") + SaveClass<C>::name);
        if (const Shared* found = FindShared(cls)) {
            if (found->root != &typeid(Root)) return Fail("one object is used as two different classes");
            auto root = std::static_pointer_cast<Root>(found->object);
            if constexpr (std::is_polymorphic_v<Root>) out = std::dynamic_pointer_cast<C>(root);
            else if constexpr (std::is_same_v<Root, C>) out = root;
            if (!out) return Fail("one object is used as two different classes");
            if (found->reading) {
                out.reset();
                return Fail("an object refers back to itself");
            }
            return true;
        }
        std::shared_ptr<Root> created = SaveHierarchy<C>::Create(cls->Name());
        if (!created) return Fail("class " + std::string(cls->Name()) + " is not allowed here");
        if constexpr (std::is_polymorphic_v<Root>) out = std::dynamic_pointer_cast<C>(created);
        else out = created;
        if (!out) return Fail("class " + std::string(cls->Name()) + " is not allowed here");
        AddShared(cls, Shared{std::static_pointer_cast<void>(created), &typeid(Root), true});
        const bool ok = SaveHierarchy<C>::Read(*this, *cls, *out);
        // Found again: reading the members may have moved the table.
        FindShared(cls)->reading = false;
        return ok;
    } else if constexpr (IsSaveClass<T>::value) {
        const auto* cls = v.AsClass();
        if (!cls || cls->Name() != SaveClass<T>::name) return Fail(std::string("expected ") + SaveClass<T>::name);
        return ReadFields(*cls, out);
    } else static_assert(kAlwaysFalse<T>, "no saved form for this type");
}

// Which members of one object the schema has taken; no allocation for classes of up to 256 members.
class MemberMarks {
public:
    explicit MemberMarks(std::size_t count)
    {
        if (count > kInline) more_.assign(count, false);
    }
    bool operator[](std::size_t i) const { return more_.empty() ? (bits_[i / 64] >> (i % 64)) & 1u : more_[i]; }
    void Set(std::size_t i)
    {
        if (more_.empty()) bits_[i / 64] |= std::uint64_t{1} << (i % 64);
        else more_[i] = true;
    }

private:
    static constexpr std::size_t kInline = 256;
    std::uint64_t bits_[kInline / 64] = {};
    std::vector<bool> more_;
};

// A member by name, in either form .NET writers use for a private member of a base: "Base+name" or the
// plain name. Members already taken by an earlier field of the class are skipped, so that a base member
// hidden by a derived one of the same name, written plainly after it, goes to the base. `hint` is where
// the member usually is (the schema's order).
template <class L>
int FindMember(const L& layout, std::string_view name, std::size_t hint, const MemberMarks& taken)
{
    const auto& names = layout.memberNames;
    if (hint < names.size() && !taken[hint] && names[hint] == name) return static_cast<int>(hint);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!taken[i] && names[i] == name) return static_cast<int>(i);
    }
    const std::size_t plus = name.find('+');
    if (plus != std::string_view::npos) {
        const std::string_view plain = name.substr(plus + 1);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!taken[i] && names[i] == plain) return static_cast<int>(i);
        }
        return -1;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view n = names[i];
        if (!taken[i] && n.size() > name.size() + 1 && n.compare(n.size() - name.size(), name.size(), name) == 0 &&
            n[n.size() - name.size() - 1] == '+')
            return static_cast<int>(i);
    }
    return -1;
}

template <class C, class K>
bool GraphReader::ReadFields(const K& cls, C& c)
{
    if (depth_ >= kMaxDepth) return Fail("objects nest too deeply");
    ++depth_;
    const auto& layout = MapSource::LayoutOf(cls);
    // Looked up before adding: emplace would build a node for every object read.
    const bool check = !checked_.count(&layout) && checked_.emplace(&layout, true).second;
    MemberMarks taken(layout.memberNames.size());
    std::vector<std::string_view> missing;
    std::size_t position = 0;
    bool ok = true;
    auto load = [&](const char* name, auto& f) {
        if (!ok) return;
        const int at = FindMember(layout, name, position, taken);
        if (at < 0) {
            if (check) missing.emplace_back(name);
            return;
        }
        taken.Set(static_cast<std::size_t>(at));
        position = static_cast<std::size_t>(at) + 1;
        if (!Get(cls.At(static_cast<std::size_t>(at)), f)) {
            error_ = std::string(SaveClass<C>::name) + "." + name + ": " + error_;
            ok = false;
        }
    };
    SaveClass<C>::Fields(load, c);
    if (ok && check) {
        std::vector<std::string_view> unknown;
        for (std::size_t i = 0; i < layout.memberNames.size(); ++i) {
            if (!taken[i]) unknown.emplace_back(layout.memberNames[i]);
        }
        if (!unknown.empty()) WarnMembersOnce(SaveClass<C>::name, unknown, true);
        if (!missing.empty()) WarnMembersOnce(SaveClass<C>::name, missing, false);
    }
    --depth_;
    return ok;
}

// The root of a save: the object and its graph.
template <class C>
Engine::NrbfValue ToGraph(const C& root, Engine::NrbfGraph& graph)
{
    GraphWriter writer(graph);
    return writer.Put(root);
}

// The object of a save's root (an Engine::NrbfValue or an Engine::NrbfView::Value), or null with the
// reason in `error`.
template <class C, class V>
std::shared_ptr<C> FromGraph(const V& root, std::string* error = nullptr)
{
    GraphReader reader;
    std::shared_ptr<C> out;
    if (!reader.Get(root, out) || !out) {
        if (error) *error = reader.Error().empty() ? std::string("the save holds no object") : reader.Error();
        return nullptr;
    }
    return out;
}

} // namespace Halvek::Save
