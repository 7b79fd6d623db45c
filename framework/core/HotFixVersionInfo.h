#pragma once

#include "engine/core/Dictionary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvale::Framework::Runtime {

// One code library as the update check lists it.
struct DllInfo {
    std::string Name;
    std::int64_t Size = 0;
    std::string Md5;
    bool IsHot = false;
    bool Persistent = false;

    bool operator==(const DllInfo&) const = default;
};

// The update check's reply, and the content of the version file kept beside the app. JSON under the
// field names below, libraries by name in the reply's order.
struct HotFixVersionInfo {
    static inline const std::string VersionInfoFileName = "/Dll/VersionInfo.json";

    bool IsNormalUpdate = false;
    std::string CurrentBuildVersionUpdateTips;
    bool IsInWhiteList = false;
    Engine::Dictionary<std::string, DllInfo> DllHashs;
    std::int64_t SumSize = 0;

    // Absent fields keep their defaults. Nothing, with the reason in *error, for a text that is not a
    // JSON object or a field of the wrong kind.
    static std::optional<HotFixVersionInfo> FromJson(std::string_view text, std::string* error = nullptr);
    std::string ToJson() const;
};

} // namespace Corvale::Framework::Runtime
