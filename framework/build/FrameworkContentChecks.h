#pragma once

#include "engine/content/ContentCheck.h"

#include <vector>

namespace Corvale::Framework::Runtime {

// Checks of the framework's content: the build configuration and channel setting resources, the audio library (its clip
// addresses must be catalog entries) and the localization dictionaries (well-formed, every value
// unescapes, every key a template's localized widget names is there).
void CheckBuildConfiguration(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors);
void CheckAudioLibrary(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors);
void CheckLocalization(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors);

} // namespace Corvale::Framework::Runtime
