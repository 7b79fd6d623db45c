#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Halvek::Logic {

// A map that walks its entries in .NET Dictionary order: insertion order, with a removed entry's place
// taken by the next insertion (last freed, first reused). The run state walks several maps "in order" and
// the save writes them in this order. Lookups are linear: the run state's maps hold a handful of entries.
// The interface mirrors the engine's Dictionary so that NetDictionary below can switch to it in one line.
template <class K, class V>
class OrderedNetMap {
public:
    struct Entry {
        K key;
        V value;
    };

    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    bool ContainsKey(const K& key) const { return Slot(key) != npos; }
    V* Find(const K& key)
    {
        const std::size_t i = Slot(key);
        return i != npos ? &slots_[i]->value : nullptr;
    }
    const V* Find(const K& key) const { return const_cast<OrderedNetMap*>(this)->Find(key); }
    // The entry, created with V{} when missing.
    V& operator[](const K& key)
    {
        if (V* v = Find(key)) {
            return *v;
        }
        return Insert(key, V{});
    }
    void Set(const K& key, V value)
    {
        if (V* v = Find(key)) {
            *v = std::move(value);
        } else {
            Insert(key, std::move(value));
        }
    }
    bool TryAdd(const K& key, V value)
    {
        if (ContainsKey(key)) {
            return false;
        }
        Insert(key, std::move(value));
        return true;
    }
    bool Remove(const K& key)
    {
        const std::size_t i = Slot(key);
        if (i == npos) {
            return false;
        }
        slots_[i].reset();
        free_.push_back(i);
        --count_;
        return true;
    }
    void Clear()
    {
        slots_.clear();
        free_.clear();
        count_ = 0;
    }
    std::vector<K> Keys() const
    {
        std::vector<K> keys;
        for (const auto& e : *this) {
            keys.push_back(e.key);
        }
        return keys;
    }

    template <class M, class E>
    class Iterator {
    public:
        Iterator(M* map, std::size_t i) : map_(map), i_(i) { Skip(); }
        E& operator*() const { return *map_->slots_[i_]; }
        E* operator->() const { return map_->slots_[i_].get(); }
        Iterator& operator++()
        {
            ++i_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }
        bool operator!=(const Iterator& o) const { return i_ != o.i_; }

    private:
        void Skip()
        {
            while (i_ < map_->slots_.size() && !map_->slots_[i_]) {
                ++i_;
            }
        }
        M* map_;
        std::size_t i_;
    };
    using iterator = Iterator<OrderedNetMap, Entry>;
    using const_iterator = Iterator<const OrderedNetMap, const Entry>;
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, slots_.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, slots_.size()); }

    OrderedNetMap() = default;
    OrderedNetMap(const OrderedNetMap& o) : free_(o.free_), count_(o.count_)
    {
        slots_.reserve(o.slots_.size());
        for (const auto& s : o.slots_) {
            slots_.push_back(s ? std::make_unique<Entry>(*s) : nullptr);
        }
    }
    OrderedNetMap& operator=(const OrderedNetMap& o)
    {
        if (this != &o) {
            OrderedNetMap copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    OrderedNetMap(OrderedNetMap&&) noexcept = default;
    OrderedNetMap& operator=(OrderedNetMap&&) noexcept = default;

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t Slot(const K& key) const
    {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i] && slots_[i]->key == key) {
                return i;
            }
        }
        return npos;
    }
    V& Insert(const K& key, V value)
    {
        std::size_t i;
        if (!free_.empty()) {
            i = free_.back();
            free_.pop_back();
            slots_[i] = std::make_unique<Entry>(Entry{key, std::move(value)});
        } else {
            i = slots_.size();
            slots_.push_back(std::make_unique<Entry>(Entry{key, std::move(value)}));
        }
        ++count_;
        return slots_[i]->value;
    }

    std::vector<std::unique_ptr<Entry>> slots_;
    std::vector<std::size_t> free_;
    std::size_t count_ = 0;
};

// The one place to switch to Engine::Dictionary once it is on main.
template <class K, class V>
using NetDictionary = OrderedNetMap<K, V>;

} // namespace Halvek::Logic
