/*
 * Registers a set of named checks with the engine's content checker. Each check is a callback that
 * takes the content context and appends what it finds to the list it is handed. Some callbacks
 * only forward to validators of other subsystems; the panel binding and figure clip checks do
 * their work here, by building the real panel or parsing the real animation set and asking it what
 * is missing. Checks share no state of their own, but the two that build templates must first
 * register the component kinds. Where a file cannot be read at all, the panel and figure checks
 * stay silent and leave it to the check that owns the format.
 */
#include "app/GameContentChecks.h"

#include "app/GamePanels.h"
#include "arcade/CatapultArea.h"

#include "data/mgr/ConfigChecker.h"
#include "data/ui/FigureClips.h"
#include "engine/anim/AnimationSet.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentFormats.h"
#include "engine/io/JsonFile.h"
#include "engine/ui/UiTemplate.h"
#include "events/dialogue/DialogueGraphValidator.h"
#include "events/graph/EventGraphValidator.h"
#include "events/ui/DialogPanel.h"
#include "framework/audio/AudioTemplates.h"
#include "framework/build/FrameworkContentChecks.h"
#include "framework/core/Launcher.h"
#include "framework/localization/LocalizationTemplates.h"
#include "framework/ui/MaskUIForm.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIConfig.h"
#include "framework/ui/UIFormSettingAsset.h"
#include "framework/ui/widgets/WidgetTemplates.h"
#include "journey/TextFadeHelp.h"
#include "services/AdContentCheck.h"
#include "services/devtools/DevWidgetTemplates.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace Halvek {

namespace {

// Every component kind a template of the game may use.
void RegisterTemplateComponents()
{
    // Two checks call this function, so it can run more than once in a process, and each
    // registration has to bear being repeated.
    UI::RegisterWidgetTemplates();
    Corvale::Framework::Runtime::RegisterLocalizationTemplateComponents();
    Corvale::Framework::Runtime::RegisterAudioTemplateComponents();
    DialogPanel::RegisterTemplateComponents();
    TextFadeHelp::RegisterTemplateComponent();
    CatapultArea::RegisterTemplateComponent();
    CatapultPlank::RegisterTemplateComponent();
    UI::RegisterDevWidgetTemplates();
}

// Binds a panel to its template as the form manager does when it opens it, and reports each child
// path (or component on one) the panel binds that the template lacks.
template <class Panel>
void CheckPanelBindings(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors)
{
    using Corvale::Framework::Runtime::HotFix::UI::TemplateNameOf;
    // The panel's type gives its template name, and that name gives the address, which serves both
    // as the path below the content folder and as the file name in the errors.
    const std::string panel = TemplateNameOf<Panel>();
    const std::string name = Corvale::Framework::Runtime::UI::UIConfig().TemplateAddress(panel);
    const std::filesystem::path path = context.contentDir / name;
    // With the error code overload a file system failure does not throw; it reads as "not a
    // regular file" and is reported as a missing template.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        errors.push_back({name, "", "missing: the template of the panel " + panel});
        return;
    }
    Engine::JsonFile file = Engine::JsonFile::Load(path, name);
    if (!file.Ok()) return; // the syntax check reports it
    // Dumping and parsing again turns the file's root into the plain nlohmann::json value that the
    // template functions below are given.
    const nlohmann::json document = nlohmann::json::parse(file.root.dump());
    std::vector<Engine::BindFailure> failures;
    // The template's own faults are the template check's; only the bindings are reported here.
    (void)Engine::UiTemplate::Check(document, name, [&](Engine::GameObject* root) {
        // The capture has to exist before the bind, since it collects what BindSceneObject fails
        // to find. Its list is copied out because capture and panel both end with this callback;
        // if the callback is not run, the list stays empty and nothing is reported.
        Engine::BindFailureCapture capture;
        Panel form;
        form.BindSceneObject(root);
        failures = capture.Failures();
    });
    for (const Engine::BindFailure& f : failures) {
        // An empty path or "." means the template's root object. With the root "Shop", the path
        // "List/Item" gives "Shop/List/Item", while "." gives just "Shop".
        const bool self = f.path.empty() || f.path == ".";
        const std::string objectPath = self ? f.rootPath : f.rootPath + "/" + f.path;
        bool found = false;
        std::string pointer = Engine::TemplateObjectPointer(document, objectPath, found);
        std::string message;
        // A failure without a component name means the child object itself is absent; with one,
        // the object was asked for a component it does not carry.
        if (f.component.empty()) {
            message = "the panel " + panel + " binds \"" + objectPath + "\", which is not in the template";
        } else {
            message = "the panel " + panel + " binds a " + f.component + " on \"" + objectPath + "\", which has none";
            // Only an object that was found has a component list to point into; otherwise the
            // pointer stays as the lookup returned it.
            if (found) pointer += "/components";
        }
        errors.push_back({name, pointer.empty() ? "/" : pointer, message});
    }
}

// Each figure file of a family the screens load by name must have every clip they play on it; the
// animation check reports the file's own faults.
void CheckFigureClips(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors)
{
    for (const std::filesystem::path& path : context.FilesWithExtension(".json")) {
        const std::string name = context.Name(path);
        // Comparing the parent folder takes files directly in Anim and leaves out those in its
        // subfolders.
        if (path.parent_path() != context.contentDir / "Anim") continue;
        const std::string figure = path.stem().string();
        for (const UI::FigureFamily& family : UI::kFigureFamilies) {
            // An exact family takes only the figure of that very name; the others take each name
            // that begins with the prefix, so "Wolf" would match "Wolf" and "Wolf2". The first
            // family that fits ends the search, so with overlapping prefixes the order of
            // kFigureFamilies decides which clips are demanded.
            if (family.exact ? figure != family.prefix : !figure.starts_with(family.prefix)) continue;
            std::shared_ptr<const Engine::JsonFile> file = context.Json(path);
            if (!file->Ok()) break;
            // Parse needs somewhere to put the file's own faults; they are dropped here so that
            // they are not reported twice.
            std::vector<Engine::DataError> ownFaults;
            const std::shared_ptr<const Engine::AnimationSet> set =
                Engine::AnimationSet::Parse(nlohmann::json::parse(file->root.dump()), name, &ownFaults);
            if (set == nullptr) break;
            const std::string who =
                family.exact ? "the figure " + std::string(family.prefix) : "every figure " + std::string(family.prefix) + "*";
            for (const char* clip : family.clips) {
                if (set->FindClip(clip) == nullptr)
                    errors.push_back({name, "/clips", "no clip \"" + std::string(clip) + "\", which the game plays on " + who});
            }
            break;
        }
    }
}

} // namespace

void RegisterGameContentChecks()
{
    Engine::ContentCheck::Register("configuration",
                                   [](const Engine::ContentContext& context, std::vector<Engine::DataError>& errors) {
        for (Engine::DataError& e : Mgr::ConfigChecker::CheckContent(context)) {
            errors.push_back(std::move(e));
        }
        // A kind the catalog does not give reads as empty: every query of it answers nothing.
        for (const std::string& kind : Config::EnumNames<Mgr::ConfigType>()) {
            // Being in the catalog is not enough: an entry without the configuration label counts
            // as missing too.
            const Engine::AssetEntry* entry = context.catalog.Find(kind);
            if (entry == nullptr || !entry->HasLabel(Mgr::ResMgr::kConfigLabel)) errors.push_back(Mgr::ResMgr::MissingKind(kind));
        }
    });
    Engine::ContentCheck::Register("event graphs",
                                   [](const Engine::ContentContext& context, std::vector<Engine::DataError>& errors) {
        for (Engine::DataError& e : Event::EventGraphValidator::CheckFolder(context.contentDir)) {
            errors.push_back(std::move(e));
        }
    });
    // This check and the next run the same walk over the event graphs; each keeps one of its two
    // result lists and drops the other.
    Engine::ContentCheck::Register("event lookups", CheckEventLookups);
    Engine::ContentCheck::RegisterWarnings("reach", CheckContentReach);
    Engine::ContentCheck::Register("dialogue graphs",
                                   [](const Engine::ContentContext& context, std::vector<Engine::DataError>& errors) {
        for (Engine::DataError& e : Dialogue::DialogueGraphValidator::CheckFolder(context.contentDir)) {
            errors.push_back(std::move(e));
        }
    });
    Engine::ContentCheck::Register("ui templates",
                                   [](const Engine::ContentContext& context, std::vector<Engine::DataError>& errors) {
        // The kinds must be known before the templates are read, and this check cannot count on
        // another one having registered them.
        RegisterTemplateComponents();
        // The panel sort table is no template, so the filter turns its file away; the "framework"
        // check parses it instead. If the catalog has no such entry, the pointer is null and the
        // filter accepts each name.
        const Engine::AssetEntry* setting = context.catalog.Find(Varnholt::UIFormSettingAsset::kAddress);
        Engine::CheckUiTemplates(context, errors,
                                 [setting](const std::string& name) { return !setting || name != setting->file; });
    });
    Engine::ContentCheck::Register("panel bindings",
                                   [](const Engine::ContentContext& context, std::vector<Engine::DataError>& errors) {
        // The developer panels are visited only in a developer build, so their bindings go
        // unchecked in any other build.
        RegisterTemplateComponents();
        // Every panel the game opens by name, and the framework's own.
        ForEachGamePanel([&]<class Panel>(const char*) { CheckPanelBindings<Panel>(context, errors); });
        CheckPanelBindings<TransitionPanel>(context, errors);
        CheckPanelBindings<Corvale::Framework::Runtime::HotFix::UI::MaskUIForm>(context, errors);
    });
    Engine::ContentCheck::Register("figure clips", CheckFigureClips);
    Engine::ContentCheck::Register("build configuration", Corvale::Framework::Runtime::CheckBuildConfiguration);
    Engine::ContentCheck::Register("ad runtime", CheckAdRuntimeSettings);
    Engine::ContentCheck::Register("audio library", Corvale::Framework::Runtime::CheckAudioLibrary);
    Engine::ContentCheck::Register("localization", Corvale::Framework::Runtime::CheckLocalization);
    // The panel sort table and the built-in bundle record.
    Engine::ContentCheck::Register("framework",
                                   [](const Engine::ContentContext& context, std::vector<Engine::DataError>& errors) {
        // Reads the file's bytes unchanged. A file that cannot be opened gives an empty string,
        // which is then what the parser gets.
        auto read = [](const std::filesystem::path& path) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        };
        // The sort table is parsed for the errors it adds; the parsed result is not kept.
        if (const Engine::AssetEntry* entry = context.catalog.Find(Varnholt::UIFormSettingAsset::kAddress)) {
            Varnholt::UIFormSettingAsset::FromJson(read(context.contentDir / entry->file), entry->file, &errors);
        }
        const std::filesystem::path bundle = context.contentDir / "Resources" / "BuiltInBundle.json";
        // The bundle record is optional: its absence is no error, but a file that is there must
        // parse.
        if (std::filesystem::exists(bundle) && !Corvale::Framework::Runtime::BuiltInBundle::FromJson(read(bundle)))
            errors.push_back({"Resources/BuiltInBundle.json", "", "not a JSON object"});
    });
}

} // namespace Halvek
