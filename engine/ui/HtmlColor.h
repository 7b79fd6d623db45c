#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Parses "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one of the usual colour names ("red", "yellow",
// "green", ...; letter case ignored). Nothing for anything else.
std::optional<Color> ParseHtmlColor(std::string_view text);
// "#RRGGBBAA".
std::string ToHtmlColor(Color color);

} // namespace Engine
