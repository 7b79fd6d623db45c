#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Halvek::Config {

// A read-only map of a configuration record. Keeps the authored order, which some rules walk; keys are
// unique (the loader refuses duplicates).
template <class K, class V>
class ConfigMap {
public:
    using Entry = std::pair<K, V>;

    const V* Find(const K& key) const
    {
        for (const auto& entry : entries_) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }
    bool Add(const K& key, V value)
    {
        if (Contains(key)) {
            return false;
        }
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

} // namespace Halvek::Config
