#pragma once

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetHandle.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

// What a loader gets: the address and the file's bytes.
struct AssetFile {
    std::string address;
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;

    std::string_view Text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};

// What a loader gives back: the asset, or why not.
template <typename T>
struct AssetLoad {
    std::shared_ptr<const T> asset;
    std::string error;

    bool Ok() const { return asset != nullptr; }
};

// Where a catalog entry lives; the location hook may send it elsewhere.
struct AssetLocation {
    std::string address;
    std::string file;           // as the catalog names it
    std::string bundle;         // the asset pack, or empty
    std::filesystem::path path; // the default: <content>/<file>
};

// What the asset system has done so far: requests by address or labels, files read, and files turned
// into assets by their loader (a request served by a live asset reads and makes nothing).
struct AssetCounts {
    std::size_t requests = 0;
    std::size_t reads = 0;
    std::size_t parses = 0;
};

// How a load completes. NextUpdate is the normal, asynchronous behaviour; the others are for tests.
enum class AssetTestMode {
    NextUpdate, // completes at the next Update()
    Immediate,  // completes inside the load call
    Held,       // waits until ReleaseHeld(), then completes at the next Update()
    Fail,       // fails at the next Update()
};

// The asset system: loads by address or by labels, typed by the loader registered for the type.
// Loads requested during a frame complete in the next Update() (the frame loop calls it in its
// "finished asset loads" phase), on the calling thread; a load requested by a completion callback
// completes one Update later. A missing address, a failed read or a loader's error logs an error and
// fails the handle: nothing ever waits forever except a load held by the test mode. Main thread
// only; handles that outlive the asset system stay pending and never call back.
class Assets {
public:
    static constexpr std::size_t kMaxAssetBytes = 64u << 20;

    // Reads <contentDir>/catalog.json, logging each bad entry.
    explicit Assets(std::filesystem::path contentDir);
    Assets(std::filesystem::path contentDir, AssetCatalog catalog);
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // How files become assets of type T. Text (std::string), JSON (nlohmann::ordered_json), bytes
    // (std::vector<std::uint8_t>) and materials (Material) are built in; other layers add theirs
    // (templates, sprites, clips).
    template <typename T>
    void RegisterLoader(std::function<AssetLoad<T>(const AssetFile&)> loader)
    {
        loaders_[typeid(T)] = [loader = std::move(loader)](const AssetFile& file) {
            AssetLoad<T> load = loader(file);
            return Erased{std::static_pointer_cast<const void>(load.asset), std::move(load.error)};
        };
    }

    template <typename T>
    AssetHandle<T> Load(const std::string& address)
    {
        return AssetHandle<T>(Request(typeid(T), false, address, {}));
    }

    // Every asset carrying all the labels, in catalog order.
    template <typename T>
    AssetHandle<AssetList<T>> LoadAll(std::vector<std::string> labels)
    {
        auto makeList = [](std::vector<LoadedAsset<void>> pieces) -> std::shared_ptr<const void> {
            auto list = std::make_shared<AssetList<T>>();
            list->reserve(pieces.size());
            for (auto& piece : pieces)
                list->push_back(LoadedAsset<T>{std::move(piece.address), std::static_pointer_cast<const T>(piece.asset)});
            return list;
        };
        return AssetHandle<AssetList<T>>(Request(typeid(T), true, {}, std::move(labels), std::move(makeList)));
    }

    // A resource by path under <content>/Resources/, loaded now. The path may leave out the file's
    // extension ("BuiltInBundle" finds "BuiltInBundle.json").
    template <typename T>
    AssetLoad<T> LoadResource(const std::string& path)
    {
        Erased e = LoadResourceErased(typeid(T), path);
        return AssetLoad<T>{std::static_pointer_cast<const T>(e.asset), std::move(e.error)};
    }

    // Completes the loads requested before this call and runs their callbacks.
    void Update();
    std::size_t PendingCount() const { return pending_.size(); }
    const AssetCounts& Counts() const { return counts_; }

    void SetTestMode(AssetTestMode mode) { mode_ = mode; }
    // A mode for one address, over the general one (LoadAll uses the general mode).
    void SetTestMode(const std::string& address, AssetTestMode mode) { addressModes_[address] = mode; }
    void ClearTestModes();
    // Held loads complete at the next Update().
    void ReleaseHeld();
    std::size_t HeldCount() const { return held_.size(); }

    using LocationTransform = std::function<std::filesystem::path(const AssetLocation&)>;
    // The location hook: decides the file every catalog entry is read from. Empty restores the default.
    void SetLocationTransform(LocationTransform transform) { transform_ = std::move(transform); }
    std::filesystem::path Resolve(const AssetEntry& entry) const;

    const AssetCatalog& Catalog() const { return catalog_; }
    const std::filesystem::path& ContentDir() const { return contentDir_; }

private:
    struct Erased {
        std::shared_ptr<const void> asset;
        std::string error;
    };
    using Loader = std::function<Erased(const AssetFile&)>;

    void RegisterBuiltInLoaders();
    std::shared_ptr<AssetDetail::Operation> Request(
        std::type_index type, bool byLabels, std::string address, std::vector<std::string> labels,
        std::function<std::shared_ptr<const void>(std::vector<LoadedAsset<void>>)> makeList = {});
    void Complete(const std::shared_ptr<AssetDetail::Operation>& op, bool fail);
    Erased LoadEntry(std::type_index type, const AssetEntry& entry);
    Erased LoadFile(std::type_index type, const std::string& address, const std::filesystem::path& path);
    Erased LoadResourceErased(std::type_index type, const std::string& path);

    std::filesystem::path contentDir_;
    AssetCatalog catalog_;
    std::unordered_map<std::type_index, Loader> loaders_;
    std::vector<std::shared_ptr<AssetDetail::Operation>> pending_;
    std::vector<std::shared_ptr<AssetDetail::Operation>> failing_;
    std::vector<std::shared_ptr<AssetDetail::Operation>> held_;
    // Loaded assets stay shared while anyone holds them: a second load of a live asset reuses it.
    std::unordered_map<std::string, std::weak_ptr<const void>> cache_;
    AssetTestMode mode_ = AssetTestMode::NextUpdate;
    std::unordered_map<std::string, AssetTestMode> addressModes_;
    LocationTransform transform_;
    AssetCounts counts_;
};

} // namespace Engine
