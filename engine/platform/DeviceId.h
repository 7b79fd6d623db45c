#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

namespace Engine {

// A stable identifier for this installation: a random GUID kept in <data>/device_id. It says nothing
// about the person or the machine; it only tells one installation from another (cloud-save devices,
// the stand-in publisher account).
class DeviceId {
public:
    // The stored id, or a new one written atomically. A damaged file is kept aside as
    // device_id.damaged (logged) and replaced. When the folder cannot be written the new id is logged
    // as unstored, handed to WriteFailureNotice, and kept in memory: the rest of the run gets it again.
    static std::string LoadOrCreate(const std::filesystem::path& dataDir);

    // A version-4 GUID in its 36-character hyphenated lower-case form.
    static std::string NewGuid(std::mt19937_64& random);
    static std::string NewGuid();
    static bool IsGuid(std::string_view text);
};

} // namespace Engine
