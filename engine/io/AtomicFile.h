#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct FileResult {
    std::string error; // empty on success

    bool Ok() const { return error.empty(); }
};

struct FileReadResult {
    std::vector<std::uint8_t> bytes;
    bool missing = false; // no such file (error is set too)
    std::string error;

    bool Ok() const { return error.empty(); }
};

// The one way files in the data folder are written: the bytes go to a temporary file in the same
// folder, are flushed to the disk, and the temporary file is renamed over the old one, so a crash at
// any moment leaves either the old file or the new one, never a torn mix. On failure the old file
// is untouched, the temporary file is removed and the error comes back to the caller.
class AtomicFile {
public:
    // Creates the folders on the way when missing.
    static FileResult Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    static FileResult Write(const std::filesystem::path& path, std::string_view text);

    // Moves a damaged file out of the way as <path>.damaged (replacing an older one), so that it is
    // kept for a look and never overwritten by the next write. False when it cannot be moved.
    static bool KeepAside(const std::filesystem::path& path, std::filesystem::path* aside = nullptr);

    // Reads a whole file, refusing one larger than maxBytes.
    static FileReadResult Read(const std::filesystem::path& path, std::size_t maxBytes);
};

} // namespace Engine
