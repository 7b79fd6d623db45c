#pragma once

#include "engine/assets/AssetCatalog.h"
#include "engine/io/DataError.h"
#include "engine/io/JsonFile.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Engine {

// What every validator is given: the content folder, its catalog (already read), and the files.
struct ContentContext {
    std::filesystem::path contentDir;
    AssetCatalog catalog;
    std::vector<std::filesystem::path> files; // every file below contentDir, sorted, hidden ones left out

    // A path as errors name it: relative to the content folder, with forward slashes.
    std::string Name(const std::filesystem::path& path) const;
    // The files whose extension is `extension` (".json").
    std::vector<std::filesystem::path> FilesWithExtension(const std::string& extension) const;
    // The JSON file at `path`, read and parsed at its first request and shared by every validator after
    // that, so that a file is parsed once and its syntax fault reported once (by the JSON syntax check).
    std::shared_ptr<const JsonFile> Json(const std::filesystem::path& path) const;

private:
    mutable std::map<std::filesystem::path, std::shared_ptr<const JsonFile>> parsed_;
};

using ContentValidator = std::function<void(const ContentContext&, std::vector<DataError>&)>;

// What a check run found: the errors (faults of the pack) and the warnings (what the pack leaves out of
// play, which does not fail the check).
struct ContentFindings {
    std::vector<DataError> errors;
    std::vector<DataError> warnings;
};

// The checks behind `halvek --check-content`. The engine registers the checks of its own formats
// (the catalog, JSON and XML syntax); each layer registers the checks of its records (schemas,
// references between records, graphs) before the check runs. Errors never stop the walk: every
// validator runs and every error is reported.
class ContentCheck {
public:
    // A second registration under a name replaces the first; an empty validator takes the name out.
    static void Register(const std::string& name, ContentValidator validator);
    static std::vector<std::string> Names();
    // A validator whose findings are warnings; it runs after every error validator, on the same context.
    static void RegisterWarnings(const std::string& name, ContentValidator validator);
    static std::vector<DataError> Run(const std::filesystem::path& contentDir);
    static ContentFindings RunAll(const std::filesystem::path& contentDir);
};

// Prints each error as "file: location: message" and each warning as "warning: file: location: message",
// then "content <dir>: N errors" (with ", M warnings" when there are any); returns N.
int RunContentCheck(const std::filesystem::path& contentDir, std::ostream& out);

} // namespace Engine
