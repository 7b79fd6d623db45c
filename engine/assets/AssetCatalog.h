#pragma once

#include "engine/io/DataError.h"

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

// One addressable asset: its address, its file relative to the content folder, its labels, and the
// asset pack it would ship in (empty for the app's own content).
struct AssetEntry {
    std::string address;
    std::string file;
    std::vector<std::string> labels;
    std::string bundle;

    bool HasLabel(const std::string& label) const;
};

// content/catalog.json: the addresses, files and labels of the content pack. Loading reports every
// bad entry with the file and JSON pointer and keeps the good ones.
class AssetCatalog {
public:
    static constexpr const char* kFileName = "catalog.json";

    AssetCatalog() = default;
    // Reads <contentDir>/catalog.json; problems go to errors (file named relative to contentDir).
    static AssetCatalog Load(const std::filesystem::path& contentDir, std::vector<DataError>& errors);

    // Adds an entry; false when the address is taken.
    bool Add(AssetEntry entry);
    const AssetEntry* Find(const std::string& address) const;
    // Entries carrying every one of the labels, in catalog order (none for an empty list).
    std::vector<const AssetEntry*> WithLabels(const std::vector<std::string>& labels) const;
    const std::vector<AssetEntry>& Entries() const { return entries_; }

    // A catalog file path must stay inside the content folder: relative, without "..".
    static bool IsSafeRelativePath(const std::string& file);

private:
    std::vector<AssetEntry> entries_;
    std::unordered_map<std::string, std::size_t> byAddress_;
};

} // namespace Engine
