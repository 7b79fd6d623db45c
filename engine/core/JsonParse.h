#pragma once

#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Arrays and objects nested deeper than this are refused in any JSON read from outside the program
// (settings, content, saves, replies), far above what real files hold. Copying, dumping or walking a
// document recurses once per level, so a deeper file could run the stack out.
inline constexpr std::size_t kMaxJsonDepth = 256;

// Why a text did not parse.
struct JsonParseError {
    enum class Kind { Syntax, TooDeep };
    Kind kind = Kind::Syntax;
    // Syntax: the parser's byte position (the end of the token it could not take) and its message
    // without the "[json.exception...] parse error at ...: " prefix.
    std::size_t byte = 0;
    // TooDeep: "nested too deeply (more than 256 levels of arrays and objects)".
    std::string message;
    // TooDeep: the JSON pointer of the first array or object one level too deep.
    std::string pointer;
};

// The one parse of outside JSON: nlohmann's own, stopped at the first array or object nested deeper
// than kMaxJsonDepth. Never throws for bad text.
template <class Json>
Result<Json, JsonParseError> ParseJson(std::string_view text);

extern template Result<nlohmann::json, JsonParseError> ParseJson<nlohmann::json>(std::string_view text);
extern template Result<nlohmann::ordered_json, JsonParseError> ParseJson<nlohmann::ordered_json>(std::string_view text);

} // namespace Engine
