#pragma once

#include <filesystem>
#include <optional>

namespace Engine {

// Finds a font that covers Chinese text. An explicit path (from the local settings) wins when it exists;
// otherwise the usual system folders are searched for WenQuanYi Micro Hei, then other CJK families.
std::optional<std::filesystem::path> FindCjkFont(const std::filesystem::path& overridePath = {});

} // namespace Engine
