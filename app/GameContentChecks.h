#pragma once

#include "engine/content/ContentCheck.h"

#include <vector>

namespace Halvek {

// Registers the checks of every game format with the content checker: configuration records, event and
// dialogue graphs, UI templates (with every component kind of the game) and the child paths each panel
// binds in its template, the build configuration, the audio library, localization and the panel sort
// table, and the clips the screens play on each figure file they load by name.
// Besides the errors it registers warnings: what no event graph a life can come to brings into play.
void RegisterGameContentChecks();

// The graphs a life can come to are those the areas, the road and the roles list, those of the libraries the
// game draws from by key, and those a reached graph unlocks. The lookup check reports a listed or unlocked graph the
// event database lacks (the game finds it there by its guid); the reach check warns of each node kind,
// graph-opened screen, town stop, graph, enemy or partner, astrology event and dialogue nothing reached
// brings into play.
void CheckEventLookups(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors);
void CheckContentReach(const Engine::ContentContext& context, std::vector<Engine::DataError>& warnings);

} // namespace Halvek
