/*
 * Runs named validators over a content folder and gathers what they report. RunAll reads the
 * catalog and lists the files into one ContentContext, copies the validator lists out of the
 * registry, then runs the error validators followed by the warning validators on that context. The
 * registry is shared by the whole process and guarded by its mutex, while a context belongs to a
 * single run. RunContentCheck prints the result and turns it into a count.
 */
#include "engine/content/ContentCheck.h"

#include "engine/content/ContentFormats.h"

#include "engine/io/JsonFile.h"
#include "engine/io/XmlFile.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace Engine {

namespace {

using Validators = std::vector<std::pair<std::string, ContentValidator>>;

// `mutex` guards both lists. The order within a list is the order in which its validators run.
struct Registry {
    std::mutex mutex;
    Validators validators;
    Validators warningValidators;
};

// The caller holds the registry's mutex. A replaced validator keeps its place in the list, so it
// still runs where the old one did; taking out a name that is not there does nothing.
void Put(Validators& list, const std::string& name, ContentValidator validator)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; });
    if (!validator) {
        if (it != list.end()) list.erase(it);
        return;
    }
    if (it != list.end()) it->second = std::move(validator);
    else list.emplace_back(name, std::move(validator));
}

// Runs each validator into `found`; one that breaks is an error, and the others still run.
void RunEach(const Validators& validators, const ContentContext& context, std::vector<DataError>& found,
             std::vector<DataError>& errors)
{
    // Findings a validator made before it threw stay in `found`. A throwing warning validator adds
    // to `errors`, so it does raise the error count.
    for (const auto& [name, validator] : validators) {
        try {
            validator(context, found);
        } catch (const std::exception& e) {
            errors.push_back(DataError{context.contentDir.string(), "", "the " + name + " check failed: " + e.what()});
        }
    }
}

void CheckCatalog(const ContentContext& context, std::vector<DataError>& errors)
{
    // Loaded a second time only for its errors: RunAll's own load throws them away, and the
    // entries below come from that first load.
    AssetCatalog::Load(context.contentDir, errors);
    std::error_code ec;
    const auto& entries = context.catalog.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // With `ec` passed, a path that cannot be examined counts as missing instead of throwing.
        // The third entry is reported at "/entries/2/file".
        if (!std::filesystem::is_regular_file(context.contentDir / entries[i].file, ec)) {
            errors.push_back(DataError{AssetCatalog::kFileName, "/entries/" + std::to_string(i) + "/file",
                                       "no such file: " + entries[i].file});
        }
    }
}

void CheckJsonSyntax(const ContentContext& context, std::vector<DataError>& errors)
{
    for (const auto& path : context.FilesWithExtension(".json")) {
        if (context.Name(path) == AssetCatalog::kFileName) continue; // the catalog check reports it
        // Goes through the context's cache, so validators that ask for the same path later get
        // this parse, failed or not.
        const std::shared_ptr<const JsonFile> file = context.Json(path);
        if (!file->Ok()) errors.push_back(*file->error);
    }
}

void CheckXmlSyntax(const ContentContext& context, std::vector<DataError>& errors)
{
    for (const auto& path : context.FilesWithExtension(".xml")) {
        XmlFile file = XmlFile::Load(path, context.Name(path));
        if (!file.Ok()) errors.push_back(*file.error);
    }
}

// Made on first use, so a registration from another file's static initialiser finds it ready with
// the engine's checks already in front. It is never deleted and so stays usable while other
// statics are destroyed at exit.
Registry& TheRegistry()
{
    static Registry* registry = [] {
        auto* r = new Registry();
        r->validators.emplace_back("catalog", CheckCatalog);
        r->validators.emplace_back("json syntax", CheckJsonSyntax);
        r->validators.emplace_back("xml syntax", CheckXmlSyntax);
        r->validators.emplace_back("animation clips", CheckAnimationFiles);
        r->validators.emplace_back("pictures and sounds", CheckPicturesAndSounds);
        return r;
    }();
    return *registry;
}

} // namespace

// Falls back to the path as given when no relative form can be made. The forward slashes matter
// beyond the messages: folder tests such as "UI/" compare against this name.
std::string ContentContext::Name(const std::filesystem::path& path) const
{
    std::error_code ec;
    std::filesystem::path relative = std::filesystem::relative(path, contentDir, ec);
    if (ec || relative.empty()) relative = path;
    return relative.generic_string();
}

std::shared_ptr<const JsonFile> ContentContext::Json(const std::filesystem::path& path) const
{
    // The reference points into the map, so filling it stores the result for the next request.
    // Nothing locks `parsed_`, though the method is const: one context must not be used from
    // several threads at once.
    std::shared_ptr<const JsonFile>& file = parsed_[path];
    if (!file) file = std::make_shared<const JsonFile>(JsonFile::Load(path, Name(path)));
    return file;
}

// The comparison is exact, letter case and leading dot included. The result keeps the sorted order
// of `files`.
std::vector<std::filesystem::path> ContentContext::FilesWithExtension(const std::string& extension) const
{
    std::vector<std::filesystem::path> out;
    for (const auto& f : files) {
        if (f.extension() == extension) out.push_back(f);
    }
    return out;
}

void ContentCheck::Register(const std::string& name, ContentValidator validator)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    Put(registry.validators, name, std::move(validator));
}

// The two lists are separate: a name registered here neither replaces nor removes the same name
// among the error validators.
void ContentCheck::RegisterWarnings(const std::string& name, ContentValidator validator)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    Put(registry.warningValidators, name, std::move(validator));
}

// Error validators come first, then warning validators, in the order they run; a name registered
// in both lists appears twice.
std::vector<std::string> ContentCheck::Names()
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<std::string> names;
    for (const auto& [name, v] : registry.validators) names.push_back(name);
    for (const auto& [name, v] : registry.warningValidators) names.push_back(name);
    return names;
}

// Warning validators run here too. Their findings are dropped, but one that throws still shows up
// among the errors.
std::vector<DataError> ContentCheck::Run(const std::filesystem::path& contentDir)
{
    return RunAll(contentDir).errors;
}

ContentFindings ContentCheck::RunAll(const std::filesystem::path& contentDir)
{
    ContentContext context;
    context.contentDir = contentDir;
    std::vector<DataError> ignored; // the catalog validator reports these
    context.catalog = AssetCatalog::Load(contentDir, ignored);
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(contentDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') {
            // Skipping the entry alone would still descend into a hidden folder, so the recursion
            // is cancelled as well.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec)) context.files.push_back(it->path());
    }
    // Directory iteration has no set order; sorting makes the reports come out the same on each
    // run.
    std::sort(context.files.begin(), context.files.end());

    // Copied so that the lock is free while validators run: one may call Register or Names without
    // a deadlock, and what it changes takes effect from the next run.
    Validators validators;
    Validators warningValidators;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        validators = registry.validators;
        warningValidators = registry.warningValidators;
    }
    ContentFindings findings;
    // `ec` still holds the failure that ended the walk. The validators run regardless, on the
    // files found up to then.
    if (ec) findings.errors.push_back(DataError{contentDir.string(), "", "cannot walk the content folder: " + ec.message()});
    // The same list is passed twice, so findings and failed checks mix in the order they happen.
    RunEach(validators, context, findings.errors, findings.errors);
    RunEach(warningValidators, context, findings.warnings, findings.errors);
    return findings;
}

// Only errors count in the result: no errors and three warnings print "0 errors, 3 warnings" and
// return 0.
int RunContentCheck(const std::filesystem::path& contentDir, std::ostream& out)
{
    const ContentFindings findings = ContentCheck::RunAll(contentDir);
    const std::size_t errors = findings.errors.size();
    const std::size_t warnings = findings.warnings.size();
    for (const DataError& e : findings.errors) out << e.ToString() << "\n";
    for (const DataError& w : findings.warnings) out << "warning: " << w.ToString() << "\n";
    out << "content " << contentDir.string() << ": " << errors << (errors == 1 ? " error" : " errors");
    if (warnings > 0) out << ", " << warnings << (warnings == 1 ? " warning" : " warnings");
    out << "\n";
    return static_cast<int>(errors);
}

} // namespace Engine
