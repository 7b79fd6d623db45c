#pragma once

#include "data/config/ConfigAssets.h"
#include "data/mgr/ConfigType.h"
#include "engine/assets/Assets.h"
#include "engine/core/Task.h"
#include "engine/io/DataError.h"
#include "engine/io/JsonFile.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {
class AnimationSet;
class Image;
class Material;
class Sprite;
} // namespace Engine

namespace Halvek::Mgr {

// A configuration file as the asset system hands it over: the name its faults are reported under and its
// document, parsed once (a syntax fault travels with it, so one broken file does not fail the others).
struct ConfigSource {
    std::string file;
    std::shared_ptr<const Engine::JsonFile> document;
};

// Holder of the configuration assets, indexed by kind: the first asset of each kind wins, names that are
// no kind are skipped. The assets are the catalog's entries labelled "Config"; an entry's address is the
// asset's name.
//
// It is also the one way a sprite gets into an image: by address through the sprite cache, or by a
// record's icon reference; and a material, by address through the material cache. A load that gives
// nothing leaves the image as it was and skips the callback.
class ResMgr {
public:
    // Where sprites and animators come from, by address; null when there is none. The default reads the
    // content folder (a sprite missing from it is logged once and counts as a failed load); tests hand in
    // their own, including loads that finish frames later.
    using SpriteSource = std::function<Engine::Task<std::shared_ptr<const Engine::Sprite>>(std::string address)>;
    using AnimatorSource = std::function<Engine::Task<std::shared_ptr<const Engine::AnimationSet>>(std::string address)>;
    // Where materials come from: the asset system's catalog when the framework has one, else
    // <content>/Materials/<address>.json.
    using MaterialSource = std::function<Engine::Task<std::shared_ptr<const Engine::Material>>(std::string address)>;

    ResMgr();
    static ResMgr& Instance();

    static constexpr const char* kConfigLabel = "Config";
    // How a kind without a catalog entry labelled "Config" is reported, naming the file that would give it.
    static Engine::DataError MissingKind(std::string_view kind);

    // Parses one asset and indexes it under the kind its name names. Faults go to errors when given and
    // are logged otherwise; a file that is no JSON object is not indexed, a bad field keeps its default.
    // True when the asset was indexed.
    bool IndexConfigAsset(std::string_view name, std::string_view jsonText, std::vector<Engine::DataError>* errors = nullptr);
    // The same for a document already parsed; the source's `file` names it in the faults.
    bool IndexConfigAsset(std::string_view name, const ConfigSource& source, std::vector<Engine::DataError>* errors = nullptr);

    // Indexes one asset in place of the one already indexed under its kind (the old one is dropped only
    // once the new one parses). True when the asset was indexed.
    bool ReplaceConfigAsset(std::string_view name, std::string_view jsonText, std::vector<Engine::DataError>* errors = nullptr);

    // Loads every asset labelled "Config" through the framework's asset system and indexes it, in the
    // catalog's order. The load completes on a later frame; the task completes once the index is
    // complete. A kind left without an asset is logged. A failed load (no such label, a file that cannot
    // be read) fails the task with the asset system's error, which it has logged; nothing is indexed then.
    Engine::Task<void> LoadConfig();
    // The same through `assets`, whose loader for ConfigSource the caller has installed
    // (RegisterConfigLoader's, or one handing over documents it has parsed already). Faults of the files go
    // to errors when given (it must outlive the task), else to the log; a kind left without an asset is
    // logged (the content check reports it from the catalog).
    Engine::Task<void> LoadConfig(Engine::Assets& assets, std::vector<Engine::DataError>* errors = nullptr);
    // The same load done at once, for the content check, tools and tests, which run no frames: through
    // `assets` (switched to completing loads at once), or through an asset system of its own over
    // `contentDir` and its catalog. A failed load is one more fault. True when the load succeeded.
    bool LoadConfigNow(Engine::Assets& assets, std::vector<Engine::DataError>* errors = nullptr);
    bool LoadConfigNow(const std::filesystem::path& contentDir, std::vector<Engine::DataError>* errors = nullptr);
    // Loads ConfigSource assets: reads and parses the file once.
    static void RegisterConfigLoader(Engine::Assets& assets);

    Config::ConfigObject* GetConfigObj(ConfigType configType) const;

    // Shows the sprite at `path` in `image`, then calls `cb`. The first load of an address fills the
    // cache; later calls take it from there at once. An image destroyed meanwhile is skipped.
    Engine::Task<void> SetSpriteHelp(Engine::Image* image, std::string path, std::function<void()> cb = {});
    // Shows a record's icon (`CurIcon`) in `img`, then calls `cb`; not cached. Nothing happens without a
    // record or an icon reference.
    void SetSpriteHelp(Engine::Image* img, const Config::BaseItemData* data, std::function<void()> cb = {});
    // Sets the material at `path` on `image`, then calls `cb`; cached like the sprites by address.
    Engine::Task<void> SetMaterialHelp(Engine::Image* image, std::string path, std::function<void()> cb = {});
    // The animator set at address `ani`; not cached.
    Engine::Task<std::shared_ptr<const Engine::AnimationSet>> GetAnimator(std::string ani);

    void SetSpriteSource(SpriteSource source);
    void SetAnimatorSource(AnimatorSource source);
    void SetMaterialSource(MaterialSource source);
    // The sprites loaded by address so far.
    const std::unordered_map<std::string, std::shared_ptr<const Engine::Sprite>>& SpriteDic() const { return spriteDic; }
    // The materials loaded by address so far.
    const std::unordered_map<std::string, std::shared_ptr<const Engine::Material>>& MaterialDic() const { return materialDic; }

private:
    void IndexLoaded(const Engine::AssetHandle<Engine::AssetList<ConfigSource>>& load, std::vector<Engine::DataError>* errors);
    static Engine::Task<void> ShowLoadedSprite(Engine::Task<std::shared_ptr<const Engine::Sprite>> load, Engine::Image* image,
                                               std::function<void()> cb);

    std::array<std::unique_ptr<Config::ConfigObject>, 40> configObjDic;
    std::unordered_map<std::string, std::shared_ptr<const Engine::Sprite>> spriteDic;
    std::unordered_map<std::string, std::shared_ptr<const Engine::Material>> materialDic;
    SpriteSource spriteSource_;
    AnimatorSource animatorSource_;
    MaterialSource materialSource_;
};

} // namespace Halvek::Mgr
