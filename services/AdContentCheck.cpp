/*
 * Validates the ad runtime's settings file when the content is checked, adding each problem to the
 * caller's list instead of stopping at the first bad record.
 */
#include "services/AdContentCheck.h"

#include "engine/io/JsonFile.h"
#include "services/AdPlatforms.h"
#include "services/CorvaleMultiAdRuntime.h"

#include <filesystem>

namespace Halvek {

void CheckAdRuntimeSettings(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors)
{
    const std::filesystem::path path = context.contentDir / "Resources" / "CorvaleMultiAdRuntime.json";
    // With an error code, a failing file lookup yields false instead of throwing, and the check
    // ends as for an absent file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    const std::string name = context.Name(path);
    const Engine::JsonFile file = Engine::JsonFile::Load(path, name);
    if (!file.Ok()) {
        errors.push_back(*file.error);
        return;
    }
    const CorvaleMultiAdRuntime::SceneSettings settings = CorvaleMultiAdRuntime::ReadSceneSettings(file.root, name, errors);
    if (!settings.AdConfig) return;
    const auto& records = settings.AdConfig->AllAdConfigs;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string pointer = Engine::JsonReader::Child("/AdConfig/AllAdConfigs", i);
        // The adapter is built only to test the name and then dropped.
        if (!MakeAdsPlatform(records[i].AdName)) {
            errors.push_back({name, pointer + "/AdName",
                              "no ad adapter is called \"" + records[i].AdName + "\" (TapAdPlatform or AnyThinkPlatform)"});
        }
        // Tested apart from the name, so one record can add two errors.
        if (records[i].RewardVideoId.empty()) errors.push_back({name, pointer + "/RewardVideoId", "must not be empty"});
    }
}

} // namespace Halvek
