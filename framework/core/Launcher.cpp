#include "framework/core/Launcher.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/core/CorvaleFramework.h"
#include "framework/core/FrameworkAssets.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace Corvale::Framework::Runtime {

namespace {
std::string& ChannelProperty()
{
    static std::string channel;
    return channel;
}
} // namespace

std::optional<BuiltInBundle> BuiltInBundle::FromJson(std::string_view text)
{
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    BuiltInBundle bundle;
    if (auto it = json.find("m_BundleNames"); it != json.end() && it->is_array()) {
        for (const auto& name : *it) {
            if (name.is_string()) bundle.m_BundleNames.push_back(name.get<std::string>());
        }
    }
    auto text_of = [&](const char* key, std::string& out) {
        if (auto it = json.find(key); it != json.end() && it->is_string()) out = it->get<std::string>();
    };
    text_of("RemoteCatalogUrl", bundle.RemoteCatalogUrl);
    text_of("ChannelName", bundle.ChannelName);
    text_of("Platform", bundle.Platform);
    return bundle;
}

void Launcher::Start()
{
    LaunchChain().BindTo(Engine::Ref<Engine::Object>(GetGameObject())).Forget();
}

Engine::Task<> Launcher::LaunchChain()
{
    m_IsTestDevice = false;
    ReadBuiltInBundle();
    if (Engine::Assets* assets = FrameworkAssets()) {
        assets->SetLocationTransform([this](const Engine::AssetLocation& location) { return InternalIdTransformFunc(location); });
    }
    // The catalog was read when the asset system was made; its ready hook has nothing to do.
    CorvaleFramework* framework = GetCorvaleFramework();
    if (!framework) {
        Engine::Log::Error("找不到CorvaleFramework");
        co_return;
    }
    co_await framework->LauncherMain();
    co_await framework->LauncherHotFix();
    finished_ = true;
}

void Launcher::ReadBuiltInBundle()
{
    Engine::Assets* assets = FrameworkAssets();
    std::optional<BuiltInBundle> bundle;
    if (assets) {
        Engine::AssetLoad<std::string> text = assets->LoadResource<std::string>("BuiltInBundle");
        if (text.Ok()) bundle = BuiltInBundle::FromJson(*text.asset);
    }
    if (!bundle) {
        m_BuildInBundle.clear();
        Engine::Log::Error("无法读取到本地BuiltInBundle文件");
        return;
    }
    m_BuildInBundle = std::set<std::string>(bundle->m_BundleNames.begin(), bundle->m_BundleNames.end());
    m_RemoteCatalogUrl = bundle->RemoteCatalogUrl;
    m_ChannelName = bundle->ChannelName;
    ChannelProperty() = m_ChannelName;
    Engine::Log::Info("设置默认当前渠道为：" + m_ChannelName);
    m_Platform = bundle->Platform;
}

std::filesystem::path Launcher::RuntimePath() const
{
    Engine::Assets* assets = FrameworkAssets();
    return assets ? assets->ContentDir() : std::filesystem::path();
}

std::filesystem::path Launcher::InternalIdTransformFunc(const Engine::AssetLocation& location) const
{
    const std::string& pack = location.bundle;
    if (pack.empty() || m_BuildInBundle.count(pack) == 0) return location.path;
    if (pack.find('/') != std::string::npos || pack.find('\\') != std::string::npos || pack.find("..") != std::string::npos) {
        Engine::Log::Error("拒绝资源包名: " + pack);
        return location.path;
    }
    std::string root = RuntimePath().generic_string();
    if (const std::size_t aa = root.find("/aa"); aa != std::string::npos) root.erase(aa, 3);
    return std::filesystem::path(root) / "RemoteBundle" / pack;
}

std::string Launcher::WebRequestOverride(const std::string& url) const
{
    if (!m_IsTestDevice) return url;
    const std::string from = "/" + m_ChannelName + "/";
    std::string out = url;
    if (const std::size_t at = out.find(from); at != std::string::npos) out.replace(at, from.size(), "/" + m_ChannelName + "-corvaletest/");
    return out;
}

CorvaleFramework* Launcher::GetCorvaleFramework() const
{
    Engine::GameObject* o = GetGameObject();
    return o ? o->GetComponent<CorvaleFramework>() : nullptr;
}

const std::string& Launcher::CurrentChannel()
{
    return ChannelProperty();
}

std::string Launcher::ToFileSize(long long value)
{
    static const char* const units[] = {"bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    double size = static_cast<double>(value);
    int unit = 0;
    while (unit < 8 && std::fabs(size) >= 1024.0) {
        size /= 1024.0;
        ++unit;
    }
    const char* pattern = std::fabs(size) >= 100.0 ? "{0:0,0}" : (std::fabs(size) >= 10.0 ? "{0:0.0}" : "{0:0.00}");
    return Engine::Format(pattern, size) + " " + units[unit];
}

} // namespace Corvale::Framework::Runtime
