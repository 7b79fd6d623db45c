#pragma once

#include "engine/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Why a file could not be read.
struct FileReadError {
    std::string message;  // "cannot read <path>: <reason>"
    bool missing = false; // there is no such file
    std::string reason;   // the message without the path, for callers that name the file their own way
};

// The one way files in the data folder are written: the bytes go to a temporary file in the same
// folder, are flushed to the disk, and the temporary file is renamed over the old one, so a crash at
// any moment leaves either the old file or the new one, never a torn mix. On failure the old file
// is untouched, the temporary file is removed and the error comes back to the caller.
class AtomicFile {
public:
    // Creates the folders on the way when missing. syncFolder false leaves the sync of the folder (which
    // makes the rename durable) to the caller, who syncs once for a batch of writes.
    static Result<void> Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, bool syncFolder = true);
    static Result<void> Write(const std::filesystem::path& path, std::string_view text);
    static void SyncFolder(const std::filesystem::path& folder);

    // The one keep-aside policy of the data folder. A copy goes to <path><suffix> (".damaged", ".old"),
    // or <path><suffix>.2, .3, ... when that name is taken: an earlier kept copy is never replaced. A copy
    // whose bytes equal an earlier kept copy is not made again.
    //   KeepAside moves the file out of the way (a damaged save must not be written over); any entry is
    //   moved, so a FIFO, a device or a folder standing at a save's name is out of the way too.
    //   KeepCopy leaves the file where it is (a refused old version the game will write over).
    // False when nothing could be kept; *aside names the copy (or the earlier equal one).
    static bool KeepAside(const std::filesystem::path& path, std::string_view suffix = ".damaged",
                          std::filesystem::path* aside = nullptr);
    static bool KeepAside(const std::filesystem::path& path, std::filesystem::path* aside)
    {
        return KeepAside(path, ".damaged", aside);
    }
    static bool KeepCopy(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string_view suffix = ".old",
                         std::filesystem::path* aside = nullptr);

    // Removes the temporary files of writes into `folder` that were cut short (a kill, a power loss):
    // those of processes that no longer run, and any older than ten minutes. Returns how many.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);
    // True for the name of one of Write's temporary files.
    static bool IsTemporaryName(std::string_view fileName);

    // Tests stand in for a failing disk: while a fault is set, a write (Write, KeepCopy) whose target it
    // answers with an error number fails the way a disk would: ENOSPC once half the bytes are written,
    // any other number when the file is created. 0 lets the write go on. Writes on any thread see it.
    using WriteFault = std::function<int(const std::filesystem::path& target)>;
    static void SetWriteFault(WriteFault fault);

    // Reads a whole regular file, refusing one larger than maxBytes. Never blocks on a FIFO or a device:
    // anything but a regular file is refused with an error (missing stays false).
    static Result<std::vector<std::uint8_t>, FileReadError> Read(const std::filesystem::path& path, std::size_t maxBytes);
};

} // namespace Engine
