#pragma once

#include "engine/core/Format.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace Halvek::Logic {

// The run state's texts use .NET composite placeholders ("{0}", "{1}"). A bad format (content mistake) is
// logged and the format text itself is shown.
std::string FormatText(std::string_view format, std::initializer_list<Engine::FormatArg> args);
// A float in .NET's shortest round-trip form ("3", "1.5", "-2").
std::string FloatText(float value);

} // namespace Halvek::Logic
