#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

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

protected:
    void Start() override;

private:
    bool finished_ = false;
};

} // namespace Corvale::Framework::Runtime
