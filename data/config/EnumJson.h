#pragma once

#include "data/config/EnumTraits.h"
#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Halvek::Config {

// The one reading of an enumeration member as content writes it, for configuration records and event
// graphs alike: its member name (exact case) or its number. The error is the line the content check
// logs: `unknown T "name"`, `no T has the value n`, or `expected a T name` for any other JSON.
Engine::Result<int> ReadEnumIndex(const nlohmann::ordered_json& json, std::string_view typeName,
                                  const std::vector<std::string>& names);

template <ConfigEnum E>
Engine::Result<E> ReadEnum(const nlohmann::ordered_json& json)
{
    const Engine::Result<int> index = ReadEnumIndex(json, EnumTraits<E>::typeName, EnumNames<E>());
    if (!index) return Engine::Fail(index.error());
    return static_cast<E>(index.value());
}

} // namespace Halvek::Config
