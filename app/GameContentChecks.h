#pragma once

namespace Halvek {

// Registers the checks of every game format with the content checker (configuration records now;
// event graphs, templates and the rest as their loaders arrive).
void RegisterGameContentChecks();

} // namespace Halvek
