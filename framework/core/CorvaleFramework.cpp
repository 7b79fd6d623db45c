/*
 * Drives start-up in two stages and supplies what surrounds them: the core type table, the static
 * events and hook lists, the cipher setting and the cache clean-up. Each stage creates its core
 * object by name, awaits its hooks and then launches its components. While the behaviour is awake,
 * an app hook raises the frame event, and its destruction raises the teardown event.
 */
#include "framework/core/CorvaleFramework.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/CorvaleFrameworkComponent.h"
#include "framework/core/CorvaleFrameworkHotFixComponent.h"
#include "framework/utility/RuntimeUtilities.h"

#include <map>
#include <system_error>
#include <utility>

namespace Corvale::Framework::Runtime {

namespace {
std::map<std::string, CoreObject::Factory>& CoreTypes()
{
    // Built on first use, so a type can be registered from any point of start-up, static
    // initialisation included.
    static std::map<std::string, CoreObject::Factory> types;
    return types;
}
} // namespace

void CoreObject::RegisterCoreType(const std::string& simpleName, Factory factory)
{
    // Registering a name again replaces its factory, unlike the component registries, which keep
    // the first.
    CoreTypes()[simpleName] = std::move(factory);
}

std::unique_ptr<CoreObject> CoreObject::CreateCoreType(const std::string& simpleName)
{
    auto it = CoreTypes().find(simpleName);
    // A name registered with an empty factory is treated like an unknown one, since calling it
    // would throw.
    if (it == CoreTypes().end() || !it->second) {
        Engine::Log::Error("找不到核心类型: " + simpleName);
        return nullptr;
    }
    return it->second();
}

FrameEvent& CorvaleFramework::OnUpdate()
{
    static FrameEvent event;
    return event;
}

FrameEvent& CorvaleFramework::OnFrameworkDestroy()
{
    static FrameEvent event;
    return event;
}

std::vector<CorvaleFramework::AsyncHook>& CorvaleFramework::BeforeMainOnLauncher()
{
    static std::vector<AsyncHook> hooks;
    return hooks;
}

std::vector<CorvaleFramework::AsyncHook>& CorvaleFramework::BeforeHotFixOnLauncher()
{
    static std::vector<AsyncHook> hooks;
    return hooks;
}

std::vector<HotFixComponentType>& CorvaleFramework::HotFixComponentTypes()
{
    static std::vector<HotFixComponentType> types;
    return types;
}

// The list is taken by value, so the coroutine frame owns it across suspensions and a hook may add
// to the static list without disturbing the loop. Hooks run one after another, and an exception
// from one ends the stage before its components launch.
Engine::Task<> CorvaleFramework::RunHooks(std::vector<AsyncHook> hooks)
{
    for (AsyncHook& hook : hooks) {
        if (!hook) continue;
        co_await hook();
    }
}

Engine::Task<> CorvaleFramework::LauncherMain()
{
    mainCore_ = CoreObject::CreateCoreType(CoreMainType);
    // The accessors are filled before the hooks and service launches, so both can already use
    // CoreMain's pointers.
    if (mainCore_) mainCore_->InitComponents();
    co_await RunHooks(BeforeMainOnLauncher());
    co_await CorvaleFrameworkComponent::OnLauncher();
}

Engine::Task<> CorvaleFramework::LauncherHotFix()
{
    hotFixCore_ = HotFix::CoreHotFix::StartGame(CoreHotFixType, HotFixComponentTypes());
    // The hot-fix components already exist here, but their hooks and Launcher calls wait until the
    // frame has ended.
    co_await Engine::EndOfFrame();
    co_await RunHooks(BeforeHotFixOnLauncher());
    CorvaleFrameworkHotFixComponent::OnLauncher();
}

void CorvaleFramework::Log(const std::string& message)
{
    Engine::Log::Info(message);
}

void CorvaleFramework::LogError(const std::string& message)
{
    Engine::Log::Error(message);
}

std::optional<AesCipher> CorvaleFramework::GetEncryptSetting(const Engine::Settings& settings)
{
    const std::optional<std::string> key = settings.Require(kEncryptKeySetting, "the encryption setting");
    const std::optional<std::string> iv = settings.Require(kEncryptIvSetting, "the encryption setting");
    if (!key || !iv) return std::nullopt;
    // Length is counted in bytes, not characters: 16 ASCII letters fit, while 16 Chinese
    // characters take 48 bytes in UTF-8 and are refused.
    std::optional<AesCipher> cipher = AesCipher::FromTexts(*key, *iv);
    if (!cipher) {
        Engine::Log::Error(std::string("the encryption setting needs 16 bytes in each of ") + kEncryptKeySetting + " and " +
                           kEncryptIvSetting);
    }
    return cipher;
}

Engine::Result<void> CorvaleFramework::ClearCacheData(const std::filesystem::path& persistentDataDir)
{
    Engine::Result<void> result;
    for (const std::string_view name : kAssetCacheFolders) {
        const std::filesystem::path folder = persistentDataDir / name;
        std::error_code ec;
        // The link itself is examined, not its target, so a dangling link still counts as present
        // and is removed. remove_all likewise deletes a link without following it.
        if (!std::filesystem::exists(std::filesystem::symlink_status(folder, ec))) continue;
        std::filesystem::remove_all(folder, ec);
        if (ec) {
            const std::string error = "cannot remove the cache folder " + folder.string() + ": " + ec.message();
            Engine::Log::Error(error);
            // The first failure is the one returned. If both folders fail, both are logged but the
            // result names AssetCache.
            if (result.ok()) result = Engine::Fail(error);
        }
    }
    return result;
}

Engine::Result<void> CorvaleFramework::ClearCacheData()
{
    return ClearCacheData(RuntimeUtilities::Path::GetProtectPath());
}

void CorvaleFramework::Awake()
{
    if (Engine::App* app = Engine::App::Current()) {
        // The hook captures nothing and works on the static event, so it never touches this
        // object.
        hookId_ = app->AddHook(Engine::FramePhase::Update, [](float) {
            if (OnUpdate().HasSubscribers()) OnUpdate().Raise();
        });
    }
}

void CorvaleFramework::OnDestroy()
{
    // Zero means no hook was added, as when no app was current in Awake. The hook goes before the
    // teardown event is raised, so this object drives no further frame updates.
    if (hookId_ != 0) {
        if (Engine::App* app = Engine::App::Current()) app->RemoveHook(hookId_);
        hookId_ = 0;
    }
    OnFrameworkDestroy().Raise();
}

} // namespace Corvale::Framework::Runtime
