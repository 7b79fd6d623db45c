#pragma once

#include "engine/content/ContentCheck.h"

#include <vector>

namespace Halvek {

// Checks Resources/CorvaleMultiAdRuntime.json, the ad runtime's scene settings, when the pack has it:
// its fields and modes, and that every network record names an adapter and has a first placement id.
void CheckAdRuntimeSettings(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors);

} // namespace Halvek
