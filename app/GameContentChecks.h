#pragma once

namespace Halvek {

// Registers the checks of every game format with the content checker: configuration records, event and
// dialogue graphs, UI templates (with every component kind of the game) and the child paths each panel
// binds in its template, the build configuration, the audio library, localization and the panel sort
// table, and the clips the screens play on each figure file they load by name.
void RegisterGameContentChecks();

} // namespace Halvek
