#pragma once

#include "data/mgr/ResMgr.h"
#include "engine/content/ContentCheck.h"
#include "engine/io/DataError.h"

#include <filesystem>
#include <vector>

namespace Halvek::Mgr {

// Validation of the configuration for the content check: every file parses with the right field types,
// ids are unique, references between records resolve, weights are not negative, and the load-time rules
// hold (the 6 x 6 star matrix, Buddha ids equal to their position, wheel record 1, ascending level
// titles). Each error names the file and the JSON pointer.
class ConfigChecker {
public:
    // Loads the content's configuration as the game does (the catalog's entries labelled "Config") and
    // checks it. The documents are the check's own, parsed once: their syntax faults are the JSON syntax
    // check's to report, not this one's.
    static std::vector<Engine::DataError> CheckContent(const Engine::ContentContext& context);
    // Checks assets already loaded (only the cross-record rules; parse errors come from loading).
    static std::vector<Engine::DataError> CheckLoaded(const ResMgr& resMgr);
};

} // namespace Halvek::Mgr
