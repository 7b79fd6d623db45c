/*
 * Reads the list of addressable assets from JSON and answers lookups by address or by labels. Load
 * checks each item and passes the good ones to Add, which keeps them in file order and indexes
 * them by address. Problems are collected in the caller's error list, so one bad item does not
 * cost the others.
 */
#include "engine/assets/AssetCatalog.h"

#include "engine/io/DataFolder.h"
#include "engine/io/JsonFile.h"

#include <algorithm>

namespace Engine {

bool AssetEntry::HasLabel(const std::string& label) const
{
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

bool AssetCatalog::IsSafeRelativePath(const std::string& file)
{
    return DataFolder::IsSafeRelativePath(file);
}

AssetCatalog AssetCatalog::Load(const std::filesystem::path& contentDir, std::vector<DataError>& errors)
{
    AssetCatalog catalog;
    const JsonFile file = JsonFile::Load(contentDir / kFileName, kFileName);
    // An unreadable file gives one error and an empty catalog, on which lookups simply find
    // nothing.
    if (!file.Ok()) {
        errors.push_back(*file.error);
        return catalog;
    }
    JsonReader reader(kFileName, errors);
    const auto* entries = reader.Array(file.root, "", "entries");
    if (!entries) return catalog;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const auto& item = (*entries)[i];
        const std::string at = JsonReader::Child("/entries", i);
        auto address = reader.String(item, at, "address");
        auto path = reader.String(item, at, "file");
        AssetEntry entry;
        if (const auto* labels = reader.Array(item, at, "labels", false)) {
            for (std::size_t j = 0; j < labels->size(); ++j) {
                if (!(*labels)[j].is_string()) {
                    // Only the bad label is dropped; the entry stays, with its other labels.
                    reader.Error(JsonReader::Child(JsonReader::Child(at, "labels"), j), "expected a string");
                    continue;
                }
                entry.labels.push_back((*labels)[j].get<std::string>());
            }
        }
        if (auto bundle = reader.String(item, at, "bundle", false)) entry.bundle = *bundle;
        // Tested after all the fields have been read, so that one pass looks at every field of an
        // item even when its address is missing.
        if (!address || !path) continue;
        if (address->empty()) {
            reader.Error(JsonReader::Child(at, "address"), "the address is empty");
            continue;
        }
        if (!IsSafeRelativePath(*path)) {
            reader.Error(JsonReader::Child(at, "file"), "the file must be a path inside the content folder: " + *path);
            continue;
        }
        entry.address = *address;
        entry.file = *path;
        if (!catalog.Add(std::move(entry))) {
            // The first entry with an address keeps it. The message uses the local address because
            // entry has been moved from.
            reader.Error(JsonReader::Child(at, "address"), "the address " + *address + " is already used");
        }
    }
    return catalog;
}

bool AssetCatalog::Add(AssetEntry entry)
{
    if (byAddress_.count(entry.address)) return false;
    // The size before the push is the index the new entry gets: the third one is stored as 2.
    // Indexes stay right when the vector grows and moves its elements, which pointers would not.
    byAddress_.emplace(entry.address, entries_.size());
    entries_.push_back(std::move(entry));
    return true;
}

const AssetEntry* AssetCatalog::Find(const std::string& address) const
{
    auto it = byAddress_.find(address);
    // The pointer goes into the vector, so a later Add may invalidate it.
    return it == byAddress_.end() ? nullptr : &entries_[it->second];
}

std::vector<const AssetEntry*> AssetCatalog::WithLabels(const std::vector<std::string>& labels) const
{
    std::vector<const AssetEntry*> out;
    // all_of is true for an empty list, so without this test no labels would match the whole
    // catalog.
    if (labels.empty()) return out;
    for (const AssetEntry& e : entries_) {
        if (std::all_of(labels.begin(), labels.end(), [&](const std::string& l) { return e.HasLabel(l); })) out.push_back(&e);
    }
    return out;
}

} // namespace Engine
