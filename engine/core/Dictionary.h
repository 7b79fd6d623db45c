#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

// A hash map that enumerates the way .NET's Dictionary does: entries sit in an array in insertion order;
// a removal frees its entry's place, and the next insertion takes the most recently freed place (the
// free list is last in, first out). So the order after removals and re-insertions matches the original
// exactly, which the saves and the "in order" walks rely on. Walking while adding is safe (by index);
// entries added during a walk may or may not be visited, as in .NET after a removal.
template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class Dictionary {
public:
    struct Entry {
        K key;
        V value;
    };

    Dictionary() = default;
    Dictionary(Dictionary&&) noexcept = default;
    Dictionary& operator=(Dictionary&&) noexcept = default;
    // A copy keeps the free places too, so it goes on enumerating exactly as the original would.
    Dictionary(const Dictionary& other) : free_(other.free_), index_(other.index_)
    {
        slots_.reserve(other.slots_.size());
        for (const Slot& s : other.slots_) {
            slots_.push_back(Slot{s.entry ? std::make_unique<Entry>(*s.entry) : nullptr});
        }
    }
    Dictionary& operator=(const Dictionary& other)
    {
        if (this != &other) *this = Dictionary(other);
        return *this;
    }

    std::size_t Count() const { return index_.size(); }
    bool Empty() const { return index_.empty(); }

    bool ContainsKey(const K& key) const { return index_.count(key) != 0; }
    V* Find(const K& key)
    {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &slots_[it->second].entry->value;
    }
    const V* Find(const K& key) const { return const_cast<Dictionary*>(this)->Find(key); }
    bool TryGetValue(const K& key, V& out) const
    {
        const V* v = Find(key);
        if (v) out = *v;
        return v != nullptr;
    }
    // Throws std::out_of_range when the key is missing.
    const V& At(const K& key) const
    {
        const V* v = Find(key);
        if (!v) throw std::out_of_range("the key is not in the dictionary");
        return *v;
    }
    V& At(const K& key) { return const_cast<V&>(static_cast<const Dictionary&>(*this).At(key)); }

    // Adds or replaces; a replaced entry keeps its place.
    void Set(const K& key, V value)
    {
        if (V* v = Find(key)) *v = std::move(value);
        else Insert(key, std::move(value));
    }
    // The value under `key`, added as V{} at the next free place when missing.
    V& operator[](const K& key)
    {
        if (V* v = Find(key)) return *v;
        return Insert(key, V{});
    }
    // Adds a new key; false (and no change) when it is already there.
    bool TryAdd(const K& key, V value)
    {
        if (ContainsKey(key)) return false;
        Insert(key, std::move(value));
        return true;
    }
    // Adds a new key; throws std::invalid_argument when it is already there.
    void Add(const K& key, V value)
    {
        if (!TryAdd(key, std::move(value))) throw std::invalid_argument("an entry with the same key already exists");
    }
    bool Remove(const K& key)
    {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t slot = it->second;
        index_.erase(it);
        slots_[slot].entry.reset();
        free_.push_back(slot);
        return true;
    }
    void Clear()
    {
        index_.clear();
        slots_.clear();
        free_.clear();
    }

    std::vector<K> Keys() const
    {
        std::vector<K> keys;
        keys.reserve(Count());
        for (const auto& s : slots_) {
            if (s.entry) keys.push_back(s.entry->key);
        }
        return keys;
    }
    std::vector<V> Values() const
    {
        std::vector<V> values;
        values.reserve(Count());
        for (const auto& s : slots_) {
            if (s.entry) values.push_back(s.entry->value);
        }
        return values;
    }

    template <class D, class E>
    class Iterator {
    public:
        Iterator(D* dict, std::size_t i) : dict_(dict), i_(i) { Skip(); }
        E& operator*() const { return *dict_->slots_[i_].entry; }
        E* operator->() const { return dict_->slots_[i_].entry.get(); }
        Iterator& operator++()
        {
            ++i_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& o) const { return i_ == o.i_ || (AtEnd() && o.AtEnd()); }

    private:
        bool AtEnd() const { return i_ >= dict_->slots_.size(); }
        void Skip()
        {
            while (!AtEnd() && !dict_->slots_[i_].entry) ++i_;
        }
        D* dict_;
        std::size_t i_;
    };
    using iterator = Iterator<Dictionary, Entry>;
    using const_iterator = Iterator<const Dictionary, const Entry>;
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, slots_.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, slots_.size()); }

private:
    struct Slot {
        std::unique_ptr<Entry> entry; // empty when the place is free
    };

    V& Insert(const K& key, V value)
    {
        std::size_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = slots_.size();
            slots_.emplace_back();
        }
        slots_[slot].entry = std::make_unique<Entry>(Entry{key, std::move(value)});
        index_.emplace(key, slot);
        return slots_[slot].entry->value;
    }

    std::vector<Slot> slots_;
    std::vector<std::size_t> free_;
    std::unordered_map<K, std::size_t, Hash, Eq> index_;
};

} // namespace Engine
