#pragma once

#include "data/save/NrbfMap.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Halvek::Save {

// A saved record's state as flat bytes, to tell whether the record changed since its last save without
// encoding it. It walks the members RecordWriter writes (SaveClass<C>::Fields, each shared object as its
// most derived class) and keeps every value with the length or marker that makes the bytes read back
// one way only: which objects are one shared object, a null, a list's size. Two records with equal states
// therefore encode to equal bytes; what tells them apart is never left out, only the format's framing
// (class records, names, ids) is, which is what makes this several times cheaper than an encoding.
class RecordState {
public:
    // Replaces `out` with the state of `record`; the buffer is the caller's, kept between saves.
    template <class C>
    static void Take(const C& record, std::vector<std::uint8_t>& out);

private:
    explicit RecordState(std::vector<std::uint8_t>& out, std::unordered_map<const void*, std::uint32_t>& seen)
        : out_(out), seen_(seen)
    {
    }

    template <class T>
    void Put(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const std::size_t at = out_.size();
        out_.resize(at + sizeof(T));
        std::memcpy(out_.data() + at, &value, sizeof(T));
    }
    void PutBytes(const void* data, std::size_t n)
    {
        Put(static_cast<std::uint64_t>(n));
        if (n == 0) return;
        const std::size_t at = out_.size();
        out_.resize(at + n);
        std::memcpy(out_.data() + at, data, n);
    }

    template <class T>
    void Slot(const T& v);
    template <class C>
    void Members(const C& c);

    // Markers of a shared pointer: null, an object met before (its number follows), a new object (its
    // class and members follow).
    static constexpr std::uint8_t kNull = 0;
    static constexpr std::uint8_t kSeen = 1;
    static constexpr std::uint8_t kNew = 2;

    std::vector<std::uint8_t>& out_;
    std::unordered_map<const void*, std::uint32_t>& seen_;
};

template <class C>
void RecordState::Take(const C& record, std::vector<std::uint8_t>& out)
{
    static thread_local std::unordered_map<const void*, std::uint32_t> seen;
    seen.clear();
    out.clear();
    RecordState self(out, seen);
    // The root may be reached again through a shared pointer inside it.
    seen.emplace(&record, 0u);
    self.Members(record);
}

template <class C>
void RecordState::Members(const C& c)
{
    auto member = [this](const char*, const auto& f) { Slot(f); };
    SaveClass<C>::Fields(member, const_cast<C&>(c));
}

template <class T>
void RecordState::Slot(const T& v)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::int64_t> ||
                  std::is_same_v<T, float>)
        Put(v);
    else if constexpr (std::is_same_v<T, Logic::NetString>) {
        Put(static_cast<std::uint8_t>(v.IsNull()));
        if (!v.IsNull()) PutBytes(v.data(), v.size());
    } else if constexpr (std::is_same_v<T, std::string>) PutBytes(v.data(), v.size());
    else if constexpr (std::is_same_v<T, Logic::NetDateTime>) {
        Put(v.ticks);
        Put(v.kind);
    } else if constexpr (std::is_enum_v<T>) Put(static_cast<std::int32_t>(v));
    else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        if constexpr (std::is_same_v<E, int> || std::is_same_v<E, std::int64_t> || std::is_same_v<E, float>) {
            PutBytes(v.data(), v.size() * sizeof(E));
        } else {
            Put(static_cast<std::uint64_t>(v.size()));
            for (const auto& item : v) Slot(static_cast<const E&>(item));
        }
    } else if constexpr (IsDictionary<T>::value) {
        Put(static_cast<std::uint64_t>(v.Count()));
        for (const auto& entry : v) {
            Slot(entry.key);
            Slot(entry.value);
        }
    } else if constexpr (IsTuple<T>::value) {
        std::apply([this](const auto&... items) { (Slot(items), ...); }, v);
    } else if constexpr (IsSharedPtr<T>::value) {
        using C = std::remove_const_t<typename T::element_type>;
        if (!v) {
            Put(kNull);
            return;
        }
        const auto [it, fresh] = seen_.emplace(static_cast<const void*>(v.get()), static_cast<std::uint32_t>(seen_.size()));
        if (!fresh) {
            Put(kSeen);
            Put(it->second);
            return;
        }
        Put(kNew);
        SaveHierarchy<C>::Visit(*v, [this](const auto& derived) {
            using D = std::decay_t<decltype(derived)>;
            // The class the object is written as: the name's text is one object per class.
            Put(reinterpret_cast<std::uintptr_t>(SaveClass<D>::name));
            Members(derived);
        });
    } else if constexpr (IsSaveClass<T>::value) Members(v);
    else static_assert(kAlwaysFalse<T>, "no saved form for this type");
}

} // namespace Halvek::Save
