#pragma once

#include "engine/serial/NrbfValue.h"

#include <string>

namespace Engine {

// A readable rendering of a graph for logs, tests and the save inspector: classes by name with their
// members, arrays by element, shared objects printed once and then named by their number, nesting cut off at 48 levels.
std::string NrbfToText(const NrbfValue& root);

} // namespace Engine
