/*
 * Turns the text of the sort table asset into a shared record and looks up entries in it. The
 * registered loader runs FromJson, logs every fault it collected and sets a load error only when
 * no record comes back, so faults in single fields still give an asset.
 */
#include "framework/ui/UIFormSettingAsset.h"

#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"

namespace Varnholt {

std::shared_ptr<Halvek::Config::UIFormSetting> UIFormSettingAsset::FromJson(std::string_view text, const std::string& file,
                                                                            std::vector<Engine::DataError>* errors)
{
    std::vector<Engine::DataError> faults;
    // The reader needs a list to write to, so without one from the caller the faults go to a local
    // list dropped on return.
    std::vector<Engine::DataError>& out = errors ? *errors : faults;
    const Engine::JsonFile json = Engine::JsonFile::Parse(text, file);
    if (!json.Ok() || !json.root.is_object()) {
        out.push_back({file, "/", "not a JSON object"});
        return nullptr;
    }
    Engine::JsonReader reader(file, out);
    auto setting = std::make_shared<Halvek::Config::UIFormSetting>();
    setting->Read(json.root, "", reader);
    return setting;
}

const Halvek::Config::UISortPara* UIFormSettingAsset::Find(const Halvek::Config::UIFormSetting& setting, std::string_view uiName)
{
    for (const auto& para : setting.UICanvasSorts) {
        // The pointer leads into the table's own vector, so it is valid only while the table lives
        // and its list is not resized.
        if (para.UIName == uiName) return &para;
    }
    return nullptr;
}

void UIFormSettingAsset::RegisterLoader(Engine::Assets& assets)
{
    assets.RegisterLoader<Halvek::Config::UIFormSetting>([](const Engine::AssetFile& file) {
        std::vector<Engine::DataError> errors;
        Engine::AssetLoad<Halvek::Config::UIFormSetting> load;
        load.asset = FromJson(file.Text(), file.address, &errors);
        for (const Engine::DataError& e : errors) Engine::Log::Error(e.ToString());
        if (!load.asset) load.error = file.address + ": not a sort table";
        return load;
    });
}

} // namespace Varnholt
