#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace Engine {

// The local settings file (<data>/settings.json, or --settings FILE): hosts, accounts and keys that
// must never be in the repository. Read once at start; values are secrets, so nothing here ever logs,
// shows or writes a value, only key names.
//
// The file is one JSON object. Keys are dotted names, written either flat ("smtp.host": "...") or as
// nested objects ({"smtp": {"host": "..."}}). Values are strings; numbers and booleans are kept as
// their JSON text. A missing or empty value means the feature that needs it is off.
//
// Keys read by the engine:
//   smtp.host, smtp.port (default 587), smtp.user, smtp.password, smtp.to  (bug-report mail)
//   publisher.clientId, publisher.clientToken, publisher.antiAddictionCode (500 by default; 1001, 1095, 9002)
//   publisher.storeUrl, publisher.forumUrl
// Keys read by the game above it:
//   privacy.url, publisher.storeId, version.host, update.host (the launcher's update check)
//   encrypt.key, encrypt.iv (the framework's encryption setting, 16 bytes each)
//   ads.host (where the remote ad-rate file is asked; https), ads.appId, ads.appKey (the ad networks)
//   ntp.hosts (comma-separated, each host[:port]), ntp.port, ntp.timeoutMs  (the network clock)
//   online.host (the online-service client's server list; https)
//   promo.host (the cross-promotion list; https)
class Settings {
public:
    // A settings file is a few hundred bytes; anything near this is not one.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    // No file is not an error: every feature is simply off. A file that cannot be read or parsed is
    // an error (logged with the file name and position, never its content) and gives empty settings.
    // Only a regular file up to kMaxFileBytes is read (never a FIFO or a device), and objects nested
    // deeper than kMaxJsonDepth are refused.
    static Settings Load(const std::filesystem::path& file);
    // Tests and tools build settings in memory; the JSON text is parsed the same way.
    static Settings FromJson(std::string_view jsonText, std::string_view sourceName = "settings");

    Settings() = default;

    // The value, or "" when absent.
    std::string Get(std::string_view key) const;
    bool Has(std::string_view key) const { return !Get(key).empty(); }
    // The value parsed as a decimal integer; fallback when absent, empty or not a number (the last
    // logged once with the key name).
    long GetInt(std::string_view key, long fallback) const;

    // Main thread only (it remembers what it reported).
    // The value for a feature; when empty, logs once per key "<feature> is not configured (setting
    // <key> is empty)" and returns nothing, so the feature stays off.
    std::optional<std::string> Require(std::string_view key, std::string_view feature) const;

    bool Loaded() const { return loaded_; }
    const std::string& Error() const { return error_; }
    std::size_t Size() const { return values_.size(); }

private:
    bool Parse(std::string_view jsonText, std::string_view sourceName);

    std::map<std::string, std::string, std::less<>> values_;
    mutable std::set<std::string, std::less<>> reported_;
    bool loaded_ = false;
    std::string error_;
};

} // namespace Engine
