#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Halvek::Logic {

// The run state's texts use .NET composite placeholders ("{0}", "{1}"). Until the engine's formatter is on
// main this replaces each "{n}" by the n-th argument; every caller goes through these two functions.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);
// A float in .NET's shortest round-trip form ("3", "1.5", "-2").
std::string FloatText(float value);

} // namespace Halvek::Logic
