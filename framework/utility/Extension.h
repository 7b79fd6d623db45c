#pragma once

#include "engine/core/Log.h"
#include "framework/utility/RuntimeUtilities.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvale::Framework::Runtime {

struct Extension {
    // A random element drawn with the shared source; null (and logged) for an empty list.
    template <class T>
    static const T* GetRandom(const std::vector<T>& list)
    {
        if (list.empty()) {
            Engine::Log::Warning("GetRandom: 列表为空");
            return nullptr;
        }
        return &list[static_cast<std::size_t>(RuntimeUtilities::Random::GetRandom(static_cast<int>(list.size())))];
    }

    // Keeps letters (of any script), decimal digits and underscores, then drops leading digits: an
    // identifier made from an asset name ("3-Fight Win" gives "FightWin").
    static std::string ConvertToAlphanumeric(std::string_view input);
};

} // namespace Corvale::Framework::Runtime
