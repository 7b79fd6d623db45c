/*
 * Loads assets by address, by labels or by resource path, and completes the operations that
 * handles look at. Request files an operation in a list chosen by the test mode; Update later
 * takes the waiting lists and runs Complete on each operation. Complete finds the catalog entries,
 * gets each asset through LoadEntry, which reuses a living one or calls LoadFile, then sets the
 * status and runs the callbacks. Loaders are chosen by the requested type and return either an
 * asset or an error text. Resource paths bypass both the catalog and the cache.
 */
#include "engine/assets/Assets.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonFile.h"
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Engine {

namespace {

std::string Joined(const std::vector<std::string>& labels)
{
    std::string out;
    for (const std::string& l : labels) out += (out.empty() ? "" : ", ") + l;
    return out;
}

} // namespace

Assets::Assets(std::filesystem::path contentDir) : contentDir_(std::move(contentDir))
{
    std::vector<DataError> errors;
    catalog_ = AssetCatalog::Load(contentDir_, errors);
    for (const DataError& e : errors) Log::Error("asset catalog: " + e.ToString());
    RegisterBuiltInLoaders();
}

Assets::Assets(std::filesystem::path contentDir, AssetCatalog catalog)
    : contentDir_(std::move(contentDir)), catalog_(std::move(catalog))
{
    RegisterBuiltInLoaders();
}

Assets::~Assets()
{
    // Callbacks of loads that never completed must not outlive the system they would call into.
    for (auto* list : {&pending_, &failing_, &held_}) {
        // Handles share these operations and can live on after this object; a load still waiting
        // here then stays Pending.
        for (auto& op : *list) op->callbacks.clear();
    }
}

void Assets::RegisterBuiltInLoaders()
{
    RegisterLoader<std::string>([](const AssetFile& file) {
        return AssetLoad<std::string>{std::make_shared<const std::string>(file.Text()), {}};
    });
    RegisterLoader<std::vector<std::uint8_t>>([](const AssetFile& file) {
        return AssetLoad<std::vector<std::uint8_t>>{std::make_shared<const std::vector<std::uint8_t>>(file.bytes), {}};
    });
    RegisterLoader<nlohmann::ordered_json>([](const AssetFile& file) {
        JsonFile json = JsonFile::Parse(file.Text(), file.path.string());
        if (!json.Ok()) return AssetLoad<nlohmann::ordered_json>{nullptr, json.error->ToString()};
        return AssetLoad<nlohmann::ordered_json>{std::make_shared<const nlohmann::ordered_json>(std::move(json.root)), {}};
    });
    RegisterLoader<Material>([](const AssetFile& file) {
        std::vector<DataError> errors;
        auto material = Material::Parse(file.address, file.Text(), file.path.string(), errors);
        return AssetLoad<Material>{std::move(material), errors.empty() ? std::string() : errors.front().ToString()};
    });
}

std::shared_ptr<AssetDetail::Operation> Assets::Request(
    std::type_index type, bool byLabels, std::string address, std::vector<std::string> labels,
    std::function<std::shared_ptr<const void>(std::vector<LoadedAsset<void>>)> makeList)
{
    ++counts_.requests;
    auto op = std::make_shared<AssetDetail::Operation>();
    op->type = type;
    op->byLabels = byLabels;
    op->address = std::move(address);
    op->labels = std::move(labels);
    op->makeList = std::move(makeList);
    AssetTestMode mode = mode_;
    // A mode set for one address overrides the general one. Loads by labels have no single
    // address, so they follow the general mode alone.
    if (!byLabels) {
        auto it = addressModes_.find(op->address);
        if (it != addressModes_.end()) mode = it->second;
    }
    switch (mode) {
    // Completes before the caller has a handle, so no callbacks are registered yet; one added
    // afterwards runs at once.
    case AssetTestMode::Immediate: Complete(op, false); break;
    case AssetTestMode::NextUpdate: pending_.push_back(op); break;
    case AssetTestMode::Held: held_.push_back(op); break;
    case AssetTestMode::Fail: failing_.push_back(op); break;
    }
    return op;
}

void Assets::Update()
{
    // Loads started by the callbacks below land in the fresh lists and wait for the next Update.
    auto batch = std::move(pending_);
    // A moved-from vector has no guaranteed contents, so it is cleared before new requests are
    // added.
    pending_.clear();
    auto failing = std::move(failing_);
    failing_.clear();
    for (const auto& op : batch) Complete(op, false);
    for (const auto& op : failing) Complete(op, true);
}

void Assets::ClearTestModes()
{
    // Affects later requests only: loads already held or set to fail stay in their lists.
    mode_ = AssetTestMode::NextUpdate;
    addressModes_.clear();
}

void Assets::ReleaseHeld()
{
    // Nothing completes here; the loads join the pending list and finish in the next Update.
    for (auto& op : held_) pending_.push_back(std::move(op));
    held_.clear();
}

std::filesystem::path Assets::Resolve(const AssetEntry& entry) const
{
    AssetLocation location{entry.address, entry.file, entry.bundle, contentDir_ / entry.file};
    if (!transform_) return location.path;
    return transform_(location);
}

void Assets::Complete(const std::shared_ptr<AssetDetail::Operation>& op, bool fail)
{
    // A handle may have been released while its load was waiting; such a load is dropped without
    // reading a file or logging.
    if (op->status != AssetStatus::Pending) return;
    const std::string what = op->byLabels ? "assets labelled " + Joined(op->labels) : "asset " + op->address;
    if (fail) {
        op->error = "the test mode fails the load of the " + what;
    } else if (!op->byLabels) {
        const AssetEntry* entry = catalog_.Find(op->address);
        if (!entry) {
            op->error = "asset not found: " + op->address;
        } else {
            Erased e = LoadEntry(op->type, *entry);
            op->result = std::move(e.asset);
            op->error = std::move(e.error);
        }
    } else {
        const auto entries = catalog_.WithLabels(op->labels);
        if (entries.empty()) op->error = "no asset carries all the labels " + Joined(op->labels);
        std::vector<LoadedAsset<void>> list;
        for (const AssetEntry* entry : entries) {
            if (!op->error.empty()) break;
            Erased e = LoadEntry(op->type, *entry);
            // One failed piece fails the whole load: with three matching entries and the second
            // one bad, the third is not tried and the handle gets no partial list.
            if (!e.asset) {
                op->error = e.error;
                break;
            }
            list.push_back(LoadedAsset<void>{entry->address, std::move(e.asset)});
        }
        if (op->error.empty()) op->result = op->makeList(std::move(list));
    }
    // Catches an empty result that came without an error, so that a load cannot succeed with
    // nothing in it.
    if (op->error.empty() && !op->result) op->error = "the loader gave nothing for the " + what;
    if (!op->error.empty()) {
        op->result.reset();
        op->status = AssetStatus::Failed;
        Log::Error(op->error);
    } else {
        op->status = AssetStatus::Succeeded;
    }
    // The status is already final here, so a callback sees the load as done, and one it registers
    // runs at once. The list is moved out because Release clears op->callbacks, which would
    // destroy the callback while it runs.
    auto callbacks = std::move(op->callbacks);
    op->callbacks.clear();
    for (auto& callback : callbacks) {
        if (op->status == AssetStatus::Released) break; // a callback released the handle
        callback();
    }
}

Assets::Erased Assets::LoadEntry(std::type_index type, const AssetEntry& entry)
{
    // The type is part of the key because one address can be loaded as several types: the same
    // file read as text and as JSON gives two separate assets.
    const std::string key = entry.address + '\n' + type.name();
    auto cached = cache_.find(key);
    if (cached != cache_.end()) {
        // The cache holds weak references, so it keeps nothing alive by itself. Once the last
        // holder lets go, lock() gives null and the file is loaded again.
        if (auto alive = cached->second.lock()) return Erased{std::move(alive), {}};
    }
    Erased e = LoadFile(type, entry.address, Resolve(entry));
    // Failures are not stored, so the next request tries the file again.
    if (e.asset) cache_[key] = e.asset;
    return e;
}

Assets::Erased Assets::LoadFile(std::type_index type, const std::string& address, const std::filesystem::path& path)
{
    auto loader = loaders_.find(type);
    // Looked up before the file is touched, so a type without a loader costs no read and leaves
    // the counts alone.
    if (loader == loaders_.end()) return Erased{nullptr, "no loader is registered for the type of " + address};
    ++counts_.reads;
    auto read = AtomicFile::Read(path, kMaxAssetBytes);
    if (!read.ok()) return Erased{nullptr, "cannot load " + address + ": " + read.error().message};
    AssetFile file{address, path, std::move(read).value()};
    // Reads count attempts, parses only files that were read: a missing file raises the first and
    // not the second.
    ++counts_.parses;
    Erased e = loader->second(file);
    if (!e.asset && e.error.empty()) e.error = "cannot load " + address;
    if (!e.asset) e.error = "cannot load " + address + ": " + e.error;
    return e;
}

Assets::Erased Assets::LoadResourceErased(std::type_index type, const std::string& path)
{
    // Checked before the path is joined to the folder, since a path with ".." could otherwise lead
    // out of it.
    if (!AssetCatalog::IsSafeRelativePath(path)) return Erased{nullptr, "not a resource path: " + path};
    const std::filesystem::path base = contentDir_ / "Resources" / path;
    std::error_code ec;
    // The exact name is tried first, then each extension in this order, whatever type was asked
    // for: with both "a.json" and "a.png" present, "a" gives the JSON file. Extensions are
    // appended, not replaced, so "a.v2" becomes "a.v2.json".
    for (const char* extension : {"", ".json", ".txt", ".xml", ".bytes", ".png", ".wav"}) {
        std::filesystem::path candidate = base;
        candidate += extension;
        // With the error code argument a path that cannot be examined counts as no match instead
        // of throwing.
        if (std::filesystem::is_regular_file(candidate, ec)) return LoadFile(type, path, candidate);
    }
    return Erased{nullptr, "resource not found: " + path};
}

} // namespace Engine
