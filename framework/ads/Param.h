#pragma once

#include <any>
#include <map>
#include <string>

namespace AdsPlatform::Runtime {

// Network-specific settings handed to an ad adapter: string keys to values of any type (the runtime
// stores strings and booleans). A key is added once; reading asks for the type it was stored as.
class Param {
public:
    std::map<std::string, std::any> Params;

    // Adds the pair. A key already present is refused (logged as an error) and keeps its first value.
    bool SetPara(const std::string& key, std::any value);

    // The value under `key` as T; T's default (false, 0, "", null) when the key is absent. A value
    // stored as another type throws std::bad_any_cast.
    template <class T>
    T GetPara(const std::string& key) const
    {
        const auto it = Params.find(key);
        if (it == Params.end() || !it->second.has_value()) return T{};
        return std::any_cast<T>(it->second);
    }

    // False with T's default when the key is absent; otherwise true with the value (a stored empty
    // value gives true and T's default). A value stored as another type throws std::bad_any_cast.
    template <class T>
    bool TryGetPara(const std::string& key, T& value) const
    {
        const auto it = Params.find(key);
        if (it == Params.end()) {
            value = T{};
            return false;
        }
        value = it->second.has_value() ? std::any_cast<T>(it->second) : T{};
        return true;
    }

    bool Exist(const std::string& key) const { return Params.count(key) > 0; }
};

} // namespace AdsPlatform::Runtime
