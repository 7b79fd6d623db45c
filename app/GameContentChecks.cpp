#include "app/GameContentChecks.h"

#include "data/mgr/ConfigChecker.h"
#include "engine/content/ContentCheck.h"
#include "events/dialogue/DialogueGraphValidator.h"
#include "events/graph/EventGraphValidator.h"
#include "framework/build/FrameworkContentChecks.h"
#include "framework/core/Launcher.h"
#include "framework/ui/UIFormSettingAsset.h"

#include <fstream>
#include <sstream>

namespace Halvek {

void RegisterGameContentChecks()
{
    Engine::ContentCheck::Register("configuration", [](const Engine::ContentContext& context,
                                                       std::vector<Engine::DataError>& errors) {
        for (Engine::DataError& e : Mgr::ConfigChecker::CheckFolder(context.contentDir / "Config")) {
            errors.push_back(std::move(e));
        }
    });
    Engine::ContentCheck::Register("event graphs", [](const Engine::ContentContext& context,
                                                      std::vector<Engine::DataError>& errors) {
        for (Engine::DataError& e : Event::EventGraphValidator::CheckFolder(context.contentDir)) {
            errors.push_back(std::move(e));
        }
    });
    Engine::ContentCheck::Register("dialogue graphs", [](const Engine::ContentContext& context,
                                                         std::vector<Engine::DataError>& errors) {
        for (Engine::DataError& e : Dialogue::DialogueGraphValidator::CheckFolder(context.contentDir)) {
            errors.push_back(std::move(e));
        }
    });
    Engine::ContentCheck::Register("build configuration", Corvale::Framework::Runtime::CheckBuildConfiguration);
    Engine::ContentCheck::Register("audio library", Corvale::Framework::Runtime::CheckAudioLibrary);
    Engine::ContentCheck::Register("localization", Corvale::Framework::Runtime::CheckLocalization);
    // The panel sort table and the built-in bundle record.
    Engine::ContentCheck::Register("framework", [](const Engine::ContentContext& context, std::vector<Engine::DataError>& errors) {
        auto read = [](const std::filesystem::path& path) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        };
        if (const Engine::AssetEntry* entry = context.catalog.Find(Varnholt::UIFormSettingAsset::kAddress)) {
            std::vector<std::string> faults;
            Varnholt::UIFormSettingAsset::FromJson(read(context.contentDir / entry->file), entry->file, &faults);
            for (const std::string& fault : faults) {
                const std::size_t colon = fault.find(": ");
                errors.push_back({entry->file, fault.substr(0, colon), colon == std::string::npos ? fault : fault.substr(colon + 2)});
            }
        }
        const std::filesystem::path bundle = context.contentDir / "Resources" / "BuiltInBundle.json";
        if (std::filesystem::exists(bundle) && !Corvale::Framework::Runtime::BuiltInBundle::FromJson(read(bundle)))
            errors.push_back({"Resources/BuiltInBundle.json", "", "not a JSON object"});
    });
}

} // namespace Halvek
