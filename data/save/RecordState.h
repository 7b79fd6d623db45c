#pragma once

#include "data/save/NrbfMap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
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
    // The objects met so far and their numbers: open addressing over the pointers, kept for the thread and
    // emptied per state, so that a state allocates nothing once it has run.
    class Seen {
    public:
        void Clear(std::size_t expected);
        // The number of an object met before, or -1 after giving it the next number.
        std::int64_t Meet(const void* object);
        std::size_t Count() const { return count_; }

    private:
        static std::size_t SlotOf(const void* object, std::size_t mask)
        {
            return ((reinterpret_cast<std::uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
        }
        void Grow();

        std::vector<const void*> keys_;
        std::vector<std::uint32_t> numbers_;
        std::uint32_t count_ = 0;
    };

    RecordState(std::vector<std::uint8_t>& out, Seen& seen) : out_(out), seen_(seen) {}

    std::uint8_t* Room(std::size_t n)
    {
        if (at_ + n > out_.size()) out_.resize(std::max<std::size_t>({out_.size() * 2, at_ + n, 4096}));
        std::uint8_t* room = out_.data() + at_;
        at_ += n;
        return room;
    }
    template <class T>
    void Put(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(Room(sizeof(T)), &value, sizeof(T));
    }
    void PutBytes(const void* data, std::size_t n)
    {
        Put(static_cast<std::uint64_t>(n));
        if (n != 0) std::memcpy(Room(n), data, n);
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
    Seen& seen_;
    std::size_t at_ = 0;
};

inline void RecordState::Seen::Clear(std::size_t expected)
{
    std::size_t capacity = 64;
    while (capacity < expected * 2) capacity *= 2;
    if (keys_.size() < capacity) {
        keys_.assign(capacity, nullptr);
        numbers_.resize(capacity);
    } else {
        std::fill(keys_.begin(), keys_.end(), nullptr);
    }
    count_ = 0;
}

inline void RecordState::Seen::Grow()
{
    std::vector<const void*> keys = std::move(keys_);
    std::vector<std::uint32_t> numbers = std::move(numbers_);
    keys_.assign(keys.size() * 2, nullptr);
    numbers_.assign(keys.size() * 2, 0);
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i]) continue;
        std::size_t slot = SlotOf(keys[i], mask);
        while (keys_[slot]) slot = (slot + 1) & mask;
        keys_[slot] = keys[i];
        numbers_[slot] = numbers[i];
    }
}

inline std::int64_t RecordState::Seen::Meet(const void* object)
{
    if ((count_ + 1) * 2 > keys_.size()) Grow();
    const std::size_t mask = keys_.size() - 1;
    std::size_t slot = SlotOf(object, mask);
    while (keys_[slot]) {
        if (keys_[slot] == object) return numbers_[slot];
        slot = (slot + 1) & mask;
    }
    keys_[slot] = object;
    numbers_[slot] = count_++;
    return -1;
}

template <class C>
void RecordState::Take(const C& record, std::vector<std::uint8_t>& out)
{
    static thread_local Seen seen;
    // The last state's sizes: the room to start with.
    static thread_local std::size_t lastObjects = 0;
    static thread_local std::size_t lastBytes = 0;
    seen.Clear(lastObjects);
    out.resize(std::max(out.size(), lastBytes + lastBytes / 8));
    RecordState self(out, seen);
    // The root may be reached again through a shared pointer inside it.
    seen.Meet(&record);
    self.Members(record);
    out.resize(self.at_);
    lastBytes = self.at_;
    lastObjects = seen.Count();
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
        if (const std::int64_t number = seen_.Meet(v.get()); number >= 0) {
            Put(kSeen);
            Put(static_cast<std::uint32_t>(number));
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
