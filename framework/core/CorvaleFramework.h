#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/io/AtomicFile.h"
#include "framework/core/AesCipher.h"
#include "framework/core/CoreObject.h"
#include "framework/core/FrameEvent.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Settings;
}

namespace Corvale::Framework::Runtime {

class ComponentConfig;
class CorvaleFrameworkHotFixComponent;

// One hot-fix component the hot-fix stage creates. The original found these by walking the classes
// of loaded code modules; this program names them in a list instead (nothing is ever loaded as code).
struct HotFixComponentType {
    std::string className;  // simple name, for the log
    std::string configType; // full name of the configuration the constructor takes; empty for none
    std::function<CorvaleFrameworkHotFixComponent*(ComponentConfig* config)> create;
};

// The behaviour on the framework root object: the two start-up stages, and the frame event raised
// once per frame (in the app's Update phase, before component updates) while it lives.
class CorvaleFramework final : public Engine::ComponentOf<CorvaleFramework> {
public:
    using AsyncHook = std::function<Engine::Task<>()>;

    // --- set on the scene object
    std::string CoreMainType = "CoreMain";
    std::string CoreHotFixType = "CoreHotFix";

    static FrameEvent& OnUpdate();
    static FrameEvent& OnFrameworkDestroy();
    static std::vector<AsyncHook>& BeforeMainOnLauncher();
    static std::vector<AsyncHook>& BeforeHotFixOnLauncher();
    // The hot-fix components the second stage creates, in order.
    static std::vector<HotFixComponentType>& HotFixComponentTypes();

    Engine::Task<> LauncherMain();
    Engine::Task<> LauncherHotFix();

    // The core objects the stages made (kept for the process).
    CoreObject* MainCore() const { return mainCore_.get(); }
    CoreObject* HotFixCore() const { return hotFixCore_.get(); }

    static void Log(const std::string& message);
    static void LogError(const std::string& message);

    // The settings keys of the encryption setting's key and initialisation vector, 16-character texts
    // taken as their UTF-8 bytes. They live in the local settings only, never in the repository.
    static constexpr const char* kEncryptKeySetting = "encrypt.key";
    static constexpr const char* kEncryptIvSetting = "encrypt.iv";
    // AES-CBC with PKCS7 padding and 128-bit blocks under the configured key and vector. Nothing when
    // either is missing (logged once as not configured) or is not 16 bytes long (logged by key name).
    static std::optional<AesCipher> GetEncryptSetting(const Engine::Settings& settings);

    // The asset system's cache folders under the app's persistent data folder.
    static constexpr std::array<std::string_view, 2> kAssetCacheFolders{"AssetCache", "AssetCatalogCache"};
    // Deletes each cache folder, with everything in it, when it exists. A folder that could not be
    // removed comes back as the error (logged); the other one is still tried.
    static Engine::Result<void> ClearCacheData(const std::filesystem::path& persistentDataDir);
    // The same under the app's private files folder.
    static Engine::Result<void> ClearCacheData();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::Task<> RunHooks(std::vector<AsyncHook> hooks);

    int hookId_ = 0;
    std::shared_ptr<CoreObject> mainCore_;
    std::shared_ptr<CoreObject> hotFixCore_;
};

} // namespace Corvale::Framework::Runtime
