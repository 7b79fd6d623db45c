#pragma once

#include "engine/content/ContentCheck.h"

#include <vector>

namespace Corvale::Framework::Runtime {

// Checks the localized widgets of the UI templates against the dictionaries as the localization service
// would load them: a LocalizedText or LocalizedImage without a key, or whose key some language with
// dictionaries lacks (a screen would show "<NoKey>"), and a LocalizedImage whose text names no picture.
// A key that stops a dictionary because an earlier one holds it is reported too, since the keys after
// it never load.
void CheckLocalizedWidgets(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors);

} // namespace Corvale::Framework::Runtime
