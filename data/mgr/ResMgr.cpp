/*
 * Turns JSON configuration files into one object per kind, and brings sprites, materials and
 * animation sets from replaceable loaders to images. A configuration load passes from the loader
 * registered with the asset system, which parses each file, to a completion handler that fills the
 * slots, so the loader must be registered before the load starts. Sprites and materials asked for
 * by address go through a cache that lives as long as the manager. Loads may end frames later, so
 * images are held by a reference that turns null when they are destroyed.
 */
#include "data/mgr/ResMgr.h"

#include "engine/anim/AnimationSet.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Image.h"
#include "framework/core/FrameworkAssets.h"

#include <stdexcept>

namespace Halvek::Mgr {

namespace {

Engine::Task<std::shared_ptr<const Engine::Sprite>> ContentSprite(std::string address)
{
    // A long address the records and panels name ("Assets/Arts/.../icon_starYellow.png") is a catalog
    // entry labelled "Sprite" that names the picture's file.
    if (const Engine::Assets* assets = Corvale::Framework::Runtime::FrameworkAssets()) {
        const Engine::AssetEntry* entry = assets->Catalog().Find(address);
        if (entry != nullptr && entry->HasLabel("Sprite")) address = entry->file;
    }
    std::shared_ptr<const Engine::Sprite> sprite = Engine::SpriteLibrary::Instance().Get(address);
    // A sprite marked missing becomes null, so callers take it as a failed load: the image keeps
    // its picture and the cache does not store the placeholder.
    co_return sprite != nullptr && !sprite->Missing() ? sprite : nullptr;
}

Engine::Task<std::shared_ptr<const Engine::AnimationSet>> ContentAnimator(std::string address)
{
    const Engine::Assets* assets = Corvale::Framework::Runtime::FrameworkAssets();
    const std::filesystem::path root = assets != nullptr ? assets->ContentDir() : Engine::SpriteLibrary::Instance().ContentRoot();
    // The address is a name without extension: "hero" is read from <content>/Anim/hero.json.
    co_return Engine::AnimationSet::LoadFile(root / "Anim" / (address + ".json"));
}

// Made outside the coroutines below: GCC frees the handle early when a lambda in a coroutine copies it.
template <class T>
std::function<bool()> Finished(Engine::AssetHandle<T> load)
{
    // An invalid handle counts as finished, since it may never report done and the wait on it
    // would not end. The lambda holds its own copy of the handle.
    return [load] { return load.IsDone() || !load.IsValid(); };
}

void Report(const Engine::DataError& error, std::vector<Engine::DataError>* errors)
{
    if (errors != nullptr) {
        errors->push_back(error);
    } else {
        Engine::Log::Error(error.ToString());
    }
}

Engine::Task<std::shared_ptr<const Engine::Material>> LoadedMaterial(Engine::AssetHandle<Engine::Material> load)
{
    co_await Engine::WaitUntil(Finished(load));
    co_return load.Result();
}

Engine::Task<std::shared_ptr<const Engine::Material>> FolderMaterial(std::string address)
{
    // The address becomes part of a file path below, so one that climbs out of the folder is
    // refused before anything is opened.
    if (!Engine::AssetCatalog::IsSafeRelativePath(address)) {
        Engine::Log::Error("material address \"" + address + "\" leaves the content folder");
        co_return nullptr;
    }
    const std::string file = "Materials/" + address + ".json";
    std::vector<Engine::DataError> errors;
    auto material = Engine::Material::LoadFile(address, Engine::SpriteLibrary::Instance().ContentRoot() / file, file, errors);
    // Faults are logged here but do not decide the result: whatever LoadFile returned is passed
    // on, null included.
    for (const auto& error : errors) Engine::Log::Error(error.ToString());
    co_return material;
}

Engine::Task<std::shared_ptr<const Engine::Material>> ContentMaterial(std::string address)
{
    Engine::Assets* assets = Corvale::Framework::Runtime::FrameworkAssets();
    // This is a plain function that returns the task of one of two coroutines. With an asset
    // system the load starts right here, and the coroutine only waits for it.
    return assets != nullptr ? LoadedMaterial(assets->Load<Engine::Material>(address)) : FolderMaterial(std::move(address));
}

// Shows the asset at `path` on `image` through the cache `dic`: a cached one at once, otherwise the
// source's load, kept in the cache unless a load of the same address that finished first put one there.
// Nothing is shown and `cb` is not called when the load gives nothing or the image is gone.
template <class T, class Show>
Engine::Task<void> ShowByAddress(std::unordered_map<std::string, std::shared_ptr<const T>>& dic,
                                 const std::function<Engine::Task<std::shared_ptr<const T>>(std::string)>& source,
                                 Engine::Image* image, std::string path, std::function<void()> cb, Show show)
{
    // The raw pointer must not be used after the co_await, because the image can be destroyed
    // while the load is pending; the reference is asked again afterwards.
    const Engine::Ref<Engine::Image> target(image);
    std::shared_ptr<const T> asset;
    if (const auto cached = dic.find(path); cached != dic.end()) {
        asset = cached->second;
    } else {
        // The path is copied into the call because it is still needed as the cache key. The cache
        // is looked up afresh after the wait, as other loads may have changed it meanwhile.
        asset = co_await source(path);
        if (asset == nullptr) co_return;
        // When two loads of one address overlap, the later one drops its own result and takes the
        // stored one, so both images share one object. This comes before the image check, so an
        // asset is cached even if its image is gone.
        asset = dic.emplace(path, asset).first->second;
    }
    Engine::Image* shown = target.Get();
    if (shown == nullptr) co_return;
    show(*shown, std::move(asset));
    if (cb) cb();
}

} // namespace

ResMgr::ResMgr() : spriteSource_(ContentSprite), animatorSource_(ContentAnimator), materialSource_(ContentMaterial) {}

ResMgr& ResMgr::Instance()
{
    static ResMgr instance;
    return instance;
}

bool ResMgr::IndexConfigAsset(std::string_view name, std::string_view jsonText, std::vector<Engine::DataError>* errors)
{
    // The text need not come from this file; the name only tells where a fault is reported.
    const std::string file = "Config/" + std::string(name) + ".json";
    return IndexConfigAsset(
        name, ConfigSource{file, std::make_shared<const Engine::JsonFile>(Engine::JsonFile::Parse(jsonText, file))}, errors);
}

bool ResMgr::IndexConfigAsset(std::string_view name, const ConfigSource& source, std::vector<Engine::DataError>* errors)
{
    ConfigType type{};
    if (!Config::TryParseEnum(name, type)) {
        return false;
    }
    auto& slot = configObjDic[static_cast<std::size_t>(type)];
    // A second asset of a kind is turned away without a fault, so the order of the calls decides
    // which one is kept.
    if (slot) {
        return false;
    }
    if (source.document == nullptr || !source.document->Ok()) {
        // A missing document has no error of its own to pass on, so one is made up under the
        // source's name.
        Report(source.document != nullptr ? *source.document->error : Engine::DataError{source.file, "", "not loaded"}, errors);
        return false;
    }
    const auto& json = source.document->root;
    if (!json.is_object()) {
        Report({source.file, "", "expected an object"}, errors);
        return false;
    }
    // Faults are gathered locally first, so the reader always has a list to write to even when the
    // caller gave none. They do not stop the asset from being indexed.
    std::vector<Engine::DataError> found;
    auto asset = Config::CreateConfigObject(type);
    Config::ConfigReader reader(source.file, found);
    reader.ReadObject(json, *asset);
    for (const auto& error : found) {
        Report(error, errors);
    }
    slot = std::move(asset);
    return true;
}

bool ResMgr::ReplaceConfigAsset(std::string_view name, std::string_view jsonText, std::vector<Engine::DataError>* errors)
{
    ConfigType type{};
    if (!Config::TryParseEnum(name, type)) {
        return false;
    }
    auto& slot = configObjDic[static_cast<std::size_t>(type)];
    // The slot must be emptied first, because IndexConfigAsset refuses a filled one. On failure
    // the old object is put back; on success it is destroyed on return, and pointers to it from
    // GetConfigObj become invalid.
    std::unique_ptr<Config::ConfigObject> old = std::move(slot);
    if (!IndexConfigAsset(name, jsonText, errors)) {
        slot = std::move(old);
        return false;
    }
    return true;
}

void ResMgr::RegisterConfigLoader(Engine::Assets& assets)
{
    assets.RegisterLoader<ConfigSource>([contentDir = assets.ContentDir()](const Engine::AssetFile& file) {
        std::string name = file.path.lexically_relative(contentDir).generic_string();
        // A file under the content folder is named relative to it, such as "Config/Name.json". One
        // outside gives a path starting with "..", or an empty one if no relative path exists, and
        // is named by its full path instead.
        if (name.empty() || name.starts_with("..")) name = file.path.generic_string();
        auto document = std::make_shared<const Engine::JsonFile>(Engine::JsonFile::Parse(file.Text(), name));
        return Engine::AssetLoad<ConfigSource>{
            std::make_shared<const ConfigSource>(ConfigSource{std::move(name), std::move(document)}), {}};
    });
}

Engine::DataError ResMgr::MissingKind(std::string_view kind)
{
    // The catalog's address of a kind is its name, and the pack keeps it in Config/<kind>.json.
    const std::string name(kind);
    return {"Config/" + name + ".json", "",
            "configuration: no asset labelled \"" + std::string(kConfigLabel) + "\" gives the kind " + name};
}

Engine::Task<void> ResMgr::LoadConfig()
{
    Engine::Assets* assets = Corvale::Framework::Runtime::FrameworkAssets();
    if (assets == nullptr) {
        const std::string error = "no asset system to load the configuration from";
        // No asset system exists to log this failure, so it is logged here before the task fails
        // with it.
        Engine::Log::Error(error);
        throw std::runtime_error(error);
    }
    RegisterConfigLoader(*assets);
    co_await LoadConfig(*assets);
}

Engine::Task<void> ResMgr::LoadConfig(Engine::Assets& assets, std::vector<Engine::DataError>* errors)
{
    auto load = assets.LoadAll<ConfigSource>({kConfigLabel});
    // The index is complete before the wait below ends: the handler runs inside the asset system's update.
    load.OnCompleted(
        [this, errors](const Engine::AssetHandle<Engine::AssetList<ConfigSource>>& done) { IndexLoaded(done, errors); });
    co_await Engine::WaitUntil(Finished(load));
    if (!load.Succeeded()) {
        throw std::runtime_error(load.Error());
    }
}

void ResMgr::IndexLoaded(const Engine::AssetHandle<Engine::AssetList<ConfigSource>>& load, std::vector<Engine::DataError>* errors)
{
    const std::shared_ptr<const Engine::AssetList<ConfigSource>> list = load.Result();
    // A failed load has no list. Returning here keeps the log from also naming every kind as
    // missing.
    if (list == nullptr) {
        return;
    }
    for (const auto& loaded : *list) {
        if (loaded.asset != nullptr) {
            IndexConfigAsset(loaded.address, *loaded.asset, errors);
        }
    }
    const auto names = Config::EnumNames<ConfigType>();
    // Slot i belongs to the kind whose enum value is i, so the names must come in that order. The
    // second bound stops at the last name when the array has more slots than there are kinds.
    for (std::size_t i = 0; i < configObjDic.size() && i < names.size(); ++i) {
        if (!configObjDic[i]) Engine::Log::Error(MissingKind(names[i]).ToString());
    }
}

bool ResMgr::LoadConfigNow(Engine::Assets& assets, std::vector<Engine::DataError>* errors)
{
    // This must come before the load starts: no frames run here, so a load left for a later frame
    // would not be finished when its result is taken. The mode is not set back afterwards.
    assets.SetTestMode(Engine::AssetTestMode::Immediate);
    Engine::Task<void> load = LoadConfig(assets, errors);
    try {
        // Result() rethrows what LoadConfig threw, which is how a failed load reaches the handler
        // below.
        load.Result();
    } catch (const std::exception& e) {
        // The asset system has logged it.
        if (errors != nullptr) errors->push_back({Engine::AssetCatalog::kFileName, "", e.what()});
        return false;
    }
    return true;
}

bool ResMgr::LoadConfigNow(const std::filesystem::path& contentDir, std::vector<Engine::DataError>* errors)
{
    std::vector<Engine::DataError> catalogErrors;
    // This asset system lives only for the call; the configuration objects built from its files
    // belong to the manager and stay. Catalog faults are reported but do not stop the load or
    // change the return value.
    Engine::Assets assets(contentDir, Engine::AssetCatalog::Load(contentDir, catalogErrors));
    for (const auto& error : catalogErrors) {
        Report(error, errors);
    }
    RegisterConfigLoader(assets);
    return LoadConfigNow(assets, errors);
}

Config::ConfigObject* ResMgr::GetConfigObj(ConfigType configType) const
{
    const auto index = static_cast<std::size_t>(configType);
    // The manager keeps ownership. Null means the kind has no asset indexed, or the value lies
    // outside the array.
    return index < configObjDic.size() ? configObjDic[index].get() : nullptr;
}

Engine::Task<void> ResMgr::SetSpriteHelp(Engine::Image* image, std::string path, std::function<void()> cb)
{
    return ShowByAddress(spriteDic, spriteSource_, image, std::move(path), std::move(cb),
                         [](Engine::Image& shown, std::shared_ptr<const Engine::Sprite> sprite) {
        shown.SetSprite(std::move(sprite));
    });
}

Engine::Task<void> ResMgr::SetMaterialHelp(Engine::Image* image, std::string path, std::function<void()> cb)
{
    return ShowByAddress(materialDic, materialSource_, image, std::move(path), std::move(cb),
                         [](Engine::Image& shown, std::shared_ptr<const Engine::Material> material) {
        shown.SetMaterial(std::move(material));
    });
}

void ResMgr::SetSpriteHelp(Engine::Image* img, const Config::BaseItemData* data, std::function<void()> cb)
{
    if (data == nullptr || data->CurIcon.empty()) return;
    // Nobody waits for this task, so a failed load shows only in the image staying as it was and
    // the callback not being called.
    ShowLoadedSprite(spriteSource_(data->CurIcon), img, std::move(cb)).Forget();
}

// The task is taken by value so that the coroutine owns the load while it waits. Being static, it
// needs nothing from the manager.
Engine::Task<void> ResMgr::ShowLoadedSprite(Engine::Task<std::shared_ptr<const Engine::Sprite>> load, Engine::Image* image,
                                            std::function<void()> cb)
{
    const Engine::Ref<Engine::Image> target(image);
    const std::shared_ptr<const Engine::Sprite> sprite = co_await load;
    Engine::Image* shown = target.Get();
    if (sprite == nullptr || shown == nullptr) co_return;
    shown->SetSprite(sprite);
    if (cb) cb();
}

Engine::Task<std::shared_ptr<const Engine::AnimationSet>> ResMgr::GetAnimator(std::string ani)
{
    co_return co_await animatorSource_(std::move(ani));
}

void ResMgr::SetSpriteSource(SpriteSource source)
{
    // An empty function brings back the default, so the stored source can always be called.
    // Sprites already cached stay, so a new source serves only addresses not loaded before.
    spriteSource_ = source ? std::move(source) : SpriteSource(ContentSprite);
}

void ResMgr::SetAnimatorSource(AnimatorSource source)
{
    animatorSource_ = source ? std::move(source) : AnimatorSource(ContentAnimator);
}

void ResMgr::SetMaterialSource(MaterialSource source)
{
    // As with sprites, the material cache is not cleared by the change.
    materialSource_ = source ? std::move(source) : MaterialSource(ContentMaterial);
}

} // namespace Halvek::Mgr
