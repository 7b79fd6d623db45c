#pragma once

#include "engine/io/DataError.h"
#include "data/mgr/ResMgr.h"

#include <filesystem>
#include <vector>

namespace Halvek::Mgr {

// Validation of the configuration for the content check: every file parses with the right field types,
// ids are unique, references between records resolve, weights are not negative, and the load-time rules
// hold (the 6 x 6 star matrix, Buddha ids equal to their position, wheel record 1, ascending level
// titles). Each error names the file and the JSON pointer.
class ConfigChecker {
public:
    // Loads every <kind>.json of the folder and checks it.
    static std::vector<Engine::DataError> CheckFolder(const std::filesystem::path& configFolder);
    // Checks assets already loaded (only the cross-record rules; parse errors come from loading).
    static std::vector<Engine::DataError> CheckLoaded(const ResMgr& resMgr);
};

} // namespace Halvek::Mgr
