#pragma once

#include "engine/net/HttpClient.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Halvek::Config {

// Asks the maker's file storage whether a newer version of the app has been published. The file is
// "VersionConfig/CorvaleVersionConfig.json" under a host that comes from the local settings, never from
// the repository; it holds {"Version":"<dotted decimal numbers>"}.
class CorvaleVersionRuntime {
public:
    // The settings key of the file storage's base address (https).
    static constexpr const char* kHostSetting = "version.host";

    // installedVersion: the installed app's version, dotted decimal numbers.
    CorvaleVersionRuntime(Engine::HttpClient& http, std::string installedVersion);

    // The version file's address under a base address; empty for an empty base.
    static std::string MakeRemoteUrl(std::string_view host);

    // Calls cb exactly once, on the main thread: true when the remote version is newer than the
    // installed one; false when it is not, and for every failure (no address, no reply, an error
    // status, a reply that is not a version of at least three numbers).
    void CheckVersionUpdate(std::function<void(bool)> cb);

    // Part by part as decimal integers, a missing local part counting as 0: true at the first greater
    // remote part, false at the first greater local part or when all are equal. Nothing when the remote
    // version has fewer than three parts or a part of either is not a decimal number.
    static std::optional<bool> IsNewer(std::string_view remote, std::string_view local);

    std::string RemoteUrl;

private:
    Engine::HttpClient& http_;
    std::string installedVersion_;
};

} // namespace Halvek::Config
