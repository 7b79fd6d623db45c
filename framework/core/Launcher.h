#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/io/AtomicFile.h"
#include "framework/core/HotFixVersionInfo.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Engine {
class HttpClient;
}

namespace Corvale::Framework::Runtime {

class CorvaleFramework;

// The built-in bundle record "BuiltInBundle": the asset packs shipped inside the app and the channel.
struct BuiltInBundle {
    std::vector<std::string> m_BundleNames;
    std::string RemoteCatalogUrl;
    std::string ChannelName;
    std::string Platform;

    const std::vector<std::string>& BundleNames() const { return m_BundleNames; }
    // Null when the text is not a JSON object; wrong kinds of fields keep their defaults.
    static std::optional<BuiltInBundle> FromJson(std::string_view text);
};

// The behaviour on the framework root object that runs the start-up chain once, from its start step:
// the built-in bundle record, the asset system's location hook, then the two stages of
// CorvaleFramework. Nothing waits for the chain; an exception ends it with a logged error.
class Launcher final : public Engine::ComponentOf<Launcher> {
public:
    // --- set on the scene object
    bool IsCheckRemoteConfig = false;
    std::string m_CheckUpdatesConfigUrl;

    std::string UpdateTips = "当前为最新版本";
    std::set<std::string> m_BuildInBundle;
    std::string m_RemoteCatalogUrl;
    std::string m_ChannelName = "test";
    bool m_IsTestDevice = false;
    std::string m_Platform = "Android";
    bool _isAnyUpdateErrorOccur = false;
    std::function<void(float)> m_OnUpdateProgress;
    HotFixVersionInfo _hotFixVersion;
    // Progress of a download; nothing downloads, so it stays empty.
    struct DownloadStatus {
        std::int64_t TotalBytes = 0;
        std::int64_t DownloadedBytes = 0;
        bool IsDone = false;
    } _downloadStatus;

    // The whole chain; Start runs it.
    Engine::Task<> LaunchChain();
    void ReadBuiltInBundle();
    // Built-in packs resolve to <runtime folder minus "/aa">/RemoteBundle/<pack>; every other location
    // keeps its own file. Pack names that could leave that folder are refused.
    std::filesystem::path InternalIdTransformFunc(const Engine::AssetLocation& location) const;
    // Rewrites a remote address on a test device; the flag is always clear, so addresses pass unchanged.
    std::string WebRequestOverride(const std::string& url) const;
    bool HandleNetworkError() const { return false; }
    bool RequestPermission() const { return true; }
    CorvaleFramework* GetCorvaleFramework() const;

    // The asset system's run-time folder (the content folder here).
    std::filesystem::path RuntimePath() const;
    // The asset property "CorvaleCurrentChannel".
    static const std::string& CurrentChannel();

    // Set when the chain has run to its end.
    bool Finished() const { return finished_; }

    // Formats a byte count with the units bytes, KB, MB, ... in steps of 1024.
    static std::string ToFileSize(long long value);

    // --- the update machinery; nothing in this program calls it
    // The settings key of the update service's base address (https); m_CheckUpdatesConfigUrl is the
    // address under it, set by the composition root. Nothing is built in.
    static constexpr const char* kCheckUpdatesHostSetting = "update.host";
    // "<host>/checkupdate"; empty for an empty host.
    static std::string MakeCheckUpdatesUrl(std::string_view host);
    // Posts the platform, channel, app version and this installation's id to the update service (5 s at
    // most) and keeps the reply in _hotFixVersion. Nothing for an address that is not configured, a
    // failed transfer or an error status, an empty reply and a reply that is not a version record
    // (logged as "CheckServerInfo Post error: ").
    Engine::Task<std::optional<HotFixVersionInfo>> CheckServerInfo(Engine::HttpClient& http);
    // The libraries of the last reply that neither the version record shipped in the content folder
    // nor the one kept in the private files folder lists with the same size and MD5, in the reply's
    // order. A record that is missing or unreadable lists nothing.
    std::vector<DllInfo> CheckDllUpdate();
    // Writes the last reply, without its tips, white-list and normal-update flags, as the version file
    // of the private files folder (creating its folder). The error comes back, and is logged.
    Engine::Result<void> SaveDllInfoFile();
    // A whole file, or nothing: a missing file quietly, any other failure logged as "Reader error: ".
    static std::optional<std::vector<std::uint8_t>> BytesReader(const std::filesystem::path& path);
    static std::optional<std::string> TextReader(const std::filesystem::path& path);

    void OnDownloadStart() {}
    void OnDownloadEnd() {}
    void OnDownloadProgressUpdate(const DownloadStatus&) {}
    // Logs the size to download and agrees to it.
    bool DisplayNeedDownloadDialog(float mb) const;

protected:
    void Start() override;

private:
    bool finished_ = false;
};

} // namespace Corvale::Framework::Runtime
