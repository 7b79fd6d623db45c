#include "app/GameContentChecks.h"

#include "data/mgr/ConfigChecker.h"
#include "engine/content/ContentCheck.h"
#include "framework/build/FrameworkContentChecks.h"

namespace Halvek {

void RegisterGameContentChecks()
{
    Engine::ContentCheck::Register("configuration", [](const Engine::ContentContext& context,
                                                       std::vector<Engine::DataError>& errors) {
        for (const Config::ContentError& e : Mgr::ConfigChecker::CheckFolder(context.contentDir / "Config")) {
            errors.push_back({e.file, e.pointer, e.message});
        }
    });
    Engine::ContentCheck::Register("build configuration", Corvale::Framework::Runtime::CheckBuildConfiguration);
    Engine::ContentCheck::Register("audio library", Corvale::Framework::Runtime::CheckAudioLibrary);
    Engine::ContentCheck::Register("localization", Corvale::Framework::Runtime::CheckLocalization);
}

} // namespace Halvek
