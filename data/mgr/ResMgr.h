#pragma once

#include "data/config/ConfigAssets.h"
#include "engine/io/DataError.h"
#include "data/mgr/ConfigType.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace Halvek::Mgr {

// Holder of the configuration assets, indexed by kind: the first asset of each kind wins, names that are
// no kind are skipped. The asset system hands each asset's name and JSON text to IndexConfigAsset; until
// it does, LoadConfig reads content/Config/<kind>.json.
class ResMgr {
public:
    static ResMgr& Instance();

    // Parses one asset and indexes it under the kind its name names. Faults go to errors when given and
    // are logged otherwise; a file that is no JSON object is not indexed, a bad field keeps its default.
    // True when the asset was indexed.
    bool IndexConfigAsset(std::string_view name, std::string_view jsonText,
                          std::vector<Engine::DataError>* errors = nullptr);

    // Indexes every <kind>.json of the folder, in kind order. Kinds without a file stay missing.
    void LoadConfig(const std::filesystem::path& configFolder, std::vector<Engine::DataError>* errors = nullptr);

    Config::ConfigObject* GetConfigObj(ConfigType configType) const;

private:
    std::array<std::unique_ptr<Config::ConfigObject>, 40> configObjDic;
};

} // namespace Halvek::Mgr
