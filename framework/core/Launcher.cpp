/*
 * Runs the start-up chain: it reads the built-in bundle record, hooks location lookups so that
 * built-in packs resolve to their own folder, then awaits the framework's two stages in order. The
 * rest is the update check, whose steps share _hotFixVersion: CheckServerInfo fills it,
 * CheckDllUpdate compares it with the records on disk, and SaveDllInfoFile writes it back. File
 * access goes through BytesReader and TextReader, which turn a failure into an empty optional.
 */
#include "framework/core/Launcher.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/platform/DeviceId.h"
#include "framework/build/BuildConfiguration.h"
#include "framework/core/CorvaleFramework.h"
#include "framework/core/FrameworkAssets.h"
#include "framework/utility/RuntimeUtilities.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

namespace Corvale::Framework::Runtime {

namespace {
// One channel name for the whole process, created on first use, so the static CurrentChannel works
// without a launcher. It is empty until a bundle record has been read.
std::string& ChannelProperty()
{
    static std::string channel;
    return channel;
}

// A version record is a few kilobytes; a larger reply or file is not one.
constexpr std::size_t kMaxVersionRecordBytes = 1u << 20;
// The file readers serve whole files of any kind the app ships.
constexpr std::size_t kMaxReaderBytes = 64u << 20;

// The record at path, or nothing when it is missing or unreadable (logged).
std::optional<HotFixVersionInfo> ReadVersionRecord(const std::optional<std::string>& text, const std::filesystem::path& path)
{
    if (!text) return std::nullopt;
    std::string error;
    std::optional<HotFixVersionInfo> record = HotFixVersionInfo::FromJson(*text, &error);
    if (!record) Engine::Log::Warning("Reader error: " + path.string() + ": " + error);
    return record;
}

// Looks the library up by its key, then compares name, size and MD5. IsHot and Persistent are left
// out, so a change in those alone does not count as a difference.
bool ListsTheSame(const std::optional<HotFixVersionInfo>& record, const std::string& name, const DllInfo& dll)
{
    if (!record) return false;
    const DllInfo* kept = record->DllHashs.Find(name);
    return kept && kept->Name == dll.Name && kept->Size == dll.Size && kept->Md5 == dll.Md5;
}
} // namespace

// More lenient than the version record's reader: a field of the wrong kind is ignored, and so is a
// single pack name that is not a string.
std::optional<BuiltInBundle> BuiltInBundle::FromJson(std::string_view text)
{
    const auto parsed = Engine::ParseJson<nlohmann::json>(text);
    if (!parsed.ok() || !parsed.value().is_object()) return std::nullopt;
    const nlohmann::json& json = parsed.value();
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
    // The chain is tied to the game object because it uses this launcher across its waits.
    LaunchChain().BindTo(Engine::Ref<Engine::Object>(GetGameObject())).Forget();
}

Engine::Task<> Launcher::LaunchChain()
{
    m_IsTestDevice = false;
    // Fills the pack set before the hook is installed, so the first location that passes through
    // it is already matched against the right names.
    ReadBuiltInBundle();
    if (Engine::Assets* assets = FrameworkAssets()) {
        assets->SetLocationTransform([this](const Engine::AssetLocation& location) { return InternalIdTransformFunc(location); });
    }
    // The catalog was read when the asset system was made; its ready hook has nothing to do.
    CorvaleFramework* framework = GetCorvaleFramework();
    if (!framework) {
        Engine::Log::Error("找不到CorvaleFramework");
        // Ends the chain early, and Finished stays false.
        co_return;
    }
    // The second stage starts only when the first has completed. An exception in either one skips
    // the flag below.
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
        // Only the pack set is emptied. The channel, platform and catalog address keep their
        // earlier values, "test" and "Android" by default for the first two, and the process-wide
        // channel is not touched.
        m_BuildInBundle.clear();
        Engine::Log::Error("无法读取到本地BuiltInBundle文件");
        return;
    }
    // A set drops repeated names and makes the lookup for each asset location cheap.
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

// With the runtime folder /data/app/aa and the built-in pack ui.bundle, the result is
// /data/app/RemoteBundle/ui.bundle. Locations without a pack, or with one that is not in the set,
// return at the first check.
std::filesystem::path Launcher::InternalIdTransformFunc(const Engine::AssetLocation& location) const
{
    const std::string& pack = location.bundle;
    if (pack.empty() || m_BuildInBundle.count(pack) == 0) return location.path;
    if (pack.find('/') != std::string::npos || pack.find('\\') != std::string::npos || pack.find("..") != std::string::npos) {
        Engine::Log::Error("拒绝资源包名: " + pack);
        return location.path;
    }
    // The generic form uses forward slashes on every platform, which the search for "/aa" relies
    // on.
    std::string root = RuntimePath().generic_string();
    if (const std::size_t aa = root.find("/aa"); aa != std::string::npos) root.erase(aa, 3);
    return std::filesystem::path(root) / "RemoteBundle" / pack;
}

std::string Launcher::WebRequestOverride(const std::string& url) const
{
    if (!m_IsTestDevice) return url;
    // The slashes on both sides make only a whole path segment match. For channel test,
    // /test/a.json would become /test-corvaletest/a.json, and only the first match is replaced.
    const std::string from = "/" + m_ChannelName + "/";
    std::string out = url;
    if (const std::size_t at = out.find(from); at != std::string::npos)
        out.replace(at, from.size(), "/" + m_ChannelName + "-corvaletest/");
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
    // The limit of 8 is the last index of units. The absolute value lets negative counts scale the
    // same way.
    while (unit < 8 && std::fabs(size) >= 1024.0) {
        size /= 1024.0;
        ++unit;
    }
    // Fewer decimals for larger numbers, about three digits in all: 1536 gives 1.50 KB, 20480
    // gives 20.0 KB and 150 gives 150 bytes.
    const char* pattern = std::fabs(size) >= 100.0 ? "{0:0,0}" : (std::fabs(size) >= 10.0 ? "{0:0.0}" : "{0:0.00}");
    return Engine::Format(pattern, size) + " " + units[unit];
}

// Trailing slashes are dropped first, so "host/" and "host" both give "host/checkupdate", and a
// text of slashes alone counts as empty.
std::string Launcher::MakeCheckUpdatesUrl(std::string_view host)
{
    std::string url(host);
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url.empty() ? std::string() : url + "/checkupdate";
}

Engine::Task<std::optional<HotFixVersionInfo>> Launcher::CheckServerInfo(Engine::HttpClient& http)
{
    if (m_CheckUpdatesConfigUrl.empty()) {
        Engine::Log::Warning(std::string("the update check is not configured (setting ") + kCheckUpdatesHostSetting +
                             " is empty)");
        co_return std::nullopt;
    }
    // This installation's id goes to the update service alone: it is not written to the log.
    const std::string userId = Engine::DeviceId::LoadOrCreate(RuntimeUtilities::Path::GetProtectPath());
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Post;
    request.url = m_CheckUpdatesConfigUrl;
    request.body = Engine::EncodeForm({{"platform", m_Platform},
                                       {"channel", m_ChannelName},
                                       {"version", CorvaleBuild::Runtime::BuildConfiguration::Instance().VersionCode()},
                                       {"userId", userId}});
    request.contentType = "application/x-www-form-urlencoded";
    request.timeout = std::chrono::seconds(5);
    request.maxResponseBytes = kMaxVersionRecordBytes;
    struct Reply {
        bool done = false;
        Engine::HttpResponse response;
    };
    // Shared with the callback, so a response that comes after this coroutine has been destroyed
    // still writes to live memory.
    auto reply = std::make_shared<Reply>();
    http.Send(std::move(request), [reply](Engine::HttpResponse response) {
        reply->response = std::move(response);
        // Set after the response is stored, because the wait below looks at this flag alone.
        reply->done = true;
    });
    auto arrived = Engine::WaitUntil([reply] { return reply->done; });
    co_await arrived;

    const Engine::HttpResponse& response = reply->response;
    if (!response.Ok() || response.body.empty()) co_return std::nullopt;
    Engine::Log::Info("downloadHandlerText:" + response.body);
    std::string error;
    std::optional<HotFixVersionInfo> info = HotFixVersionInfo::FromJson(response.body, &error);
    if (!info) {
        Engine::Log::Warning("CheckServerInfo Post error: " + error);
        co_return std::nullopt;
    }
    // Stored only after a successful parse: a failed check leaves the previous reply in place.
    _hotFixVersion = *info;
    co_return info;
}

// Needs a reply from CheckServerInfo; before one arrives the library list is empty and so is the
// result.
std::vector<DllInfo> Launcher::CheckDllUpdate()
{
    // Joined as strings because the file name starts with a slash: the path operator / would take
    // it as a rooted path and drop the folder.
    const std::filesystem::path shippedPath = RuntimePath().string() + HotFixVersionInfo::VersionInfoFileName;
    const std::optional<std::string> shippedText = TextReader(shippedPath);
    Engine::Log::Info("localDllFile:" + shippedText.value_or(std::string()));
    const std::optional<HotFixVersionInfo> shipped = ReadVersionRecord(shippedText, shippedPath);
    const std::filesystem::path keptPath =
        RuntimeUtilities::Path::GetProtectPath().string() + HotFixVersionInfo::VersionInfoFileName;
    const std::optional<HotFixVersionInfo> kept = ReadVersionRecord(TextReader(keptPath), keptPath);

    std::vector<DllInfo> differing;
    for (const auto& entry : _hotFixVersion.DllHashs) {
        // A match in either record is enough. A library that is new in the reply, or whose MD5
        // differs from both records, is returned.
        if (!ListsTheSame(kept, entry.key, entry.value) && !ListsTheSame(shipped, entry.key, entry.value)) {
            differing.push_back(entry.value);
        }
    }
    return differing;
}

Engine::Result<void> Launcher::SaveDllInfoFile()
{
    // This clears the fields in memory as well as in the file, so a caller that needs the tips or
    // flags must read them before saving.
    _hotFixVersion.CurrentBuildVersionUpdateTips.clear();
    _hotFixVersion.IsInWhiteList = false;
    _hotFixVersion.IsNormalUpdate = false;
    const std::filesystem::path path = RuntimeUtilities::Path::GetProtectPath().string() + HotFixVersionInfo::VersionInfoFileName;
    Engine::Result<void> result = Engine::AtomicFile::Write(path, _hotFixVersion.ToJson());
    if (!result.ok()) Engine::Log::Error(result.error());
    return result;
}

std::optional<std::vector<std::uint8_t>> Launcher::BytesReader(const std::filesystem::path& path)
{
    auto read = Engine::AtomicFile::Read(path, kMaxReaderBytes);
    if (read.ok()) return std::move(read).value();
    if (!read.error().missing) Engine::Log::Warning("Reader error: " + read.error().message);
    return std::nullopt;
}

std::optional<std::string> Launcher::TextReader(const std::filesystem::path& path)
{
    std::optional<std::vector<std::uint8_t>> bytes = BytesReader(path);
    if (!bytes) return std::nullopt;
    // The bytes are copied as they are, with no change of encoding or line ends.
    return std::string(bytes->begin(), bytes->end());
}

bool Launcher::DisplayNeedDownloadDialog(float mb) const
{
    Engine::Log::Info(Engine::Format("需要下载{0}mb大小的文件", mb));
    return true;
}

} // namespace Corvale::Framework::Runtime
