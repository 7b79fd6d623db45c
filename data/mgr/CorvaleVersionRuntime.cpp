/*
 * Fetches a small JSON file over HTTP and reports through a callback whether the version in it is
 * greater than the installed one. RemoteUrl has to be set before CheckVersionUpdate, which sends
 * the request and goes through transport, JSON shape and version format in turn, ending in false
 * at the first failure. IsNewer makes the comparison, with Split cutting the text at the dots and
 * Number accepting or refusing each part.
 */
#include "data/mgr/CorvaleVersionRuntime.h"

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <vector>

namespace Halvek::Config {

namespace {

// Empty parts are kept, so "1..2" gives three parts and empty text gives one; Number later refuses
// them. The parts are views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

// The first character must be a digit because from_chars would accept a minus sign. The whole part
// must be consumed, so "12b" fails, and a value too large for long long fails through ec.
std::optional<long long> Number(std::string_view part)
{
    long long value = 0;
    if (part.empty() || part.front() < '0' || part.front() > '9') {
        return std::nullopt;
    }
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (ec != std::errc{} || end != part.data() + part.size()) {
        return std::nullopt;
    }
    return value;
}

// The reply is a few bytes; anything large is not a version file.
constexpr std::size_t kMaxReplyBytes = 64 * 1024;
constexpr std::chrono::milliseconds kTimeout{10000};

} // namespace

CorvaleVersionRuntime::CorvaleVersionRuntime(Engine::HttpClient& http, std::string installedVersion)
    : http_(http), installedVersion_(std::move(installedVersion))
{
}

std::string CorvaleVersionRuntime::MakeRemoteUrl(std::string_view host)
{
    if (host.empty()) {
        return {};
    }
    std::string url(host);
    if (url.back() != '/') {
        url += '/';
    }
    return url + "VersionConfig/CorvaleVersionConfig.json";
}

std::optional<bool> CorvaleVersionRuntime::IsNewer(std::string_view remote, std::string_view local)
{
    const auto remoteParts = Split(remote);
    const auto localParts = Split(local);
    if (remoteParts.size() < 3) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < remoteParts.size(); ++i) {
        const auto r = Number(remoteParts[i]);
        const auto l = i < localParts.size() ? Number(localParts[i]) : std::optional<long long>(0);
        if (!r || !l) {
            return std::nullopt;
        }
        if (*r > *l) {
            return true;
        }
        if (*l > *r) {
            return false;
        }
    }
    return false;
}

void CorvaleVersionRuntime::CheckVersionUpdate(std::function<void(bool)> cb)
{
    // With no address, cb runs before this method returns, so callers must be ready for an
    // immediate answer.
    if (RemoteUrl.empty()) {
        Engine::Log::Warning("服务器地址未配置，将使用本地配置");
        cb(false);
        return;
    }
    Engine::HttpRequest request;
    request.url = RemoteUrl;
    request.timeout = kTimeout;
    request.maxResponseBytes = kMaxReplyBytes;
    // The callback holds its own copy of the installed version and does not capture this, so it
    // does not depend on the object still existing when the reply arrives.
    http_.Send(std::move(request), [cb = std::move(cb), local = installedVersion_](Engine::HttpResponse reply) {
        if (!reply.Ok()) {
            // Never the address: only what went wrong.
            const std::string why =
                reply.TransportOk() ? "status " + std::to_string(reply.status) : std::string(Engine::HttpErrorName(reply.error));
            Engine::Log::Warning("远端版本配置读取失败，使用本地配置");
            Engine::Log::Warning("the version file could not be read (" + why + "); no update is offered");
            cb(false);
            return;
        }
        const auto parsed = Engine::ParseJson<nlohmann::json>(reply.body);
        const nlohmann::json json = parsed.ok() ? parsed.value() : nlohmann::json();
        // The order of the tests matters: looking up "Version" in a const JSON object is valid
        // only once the value is known to be an object that contains the key.
        const char* unusable = !parsed.ok() ? "not JSON"
            : !json.is_object()             ? "not a JSON object"
            : !json.contains("Version")     ? "no \"Version\""
            : !json["Version"].is_string()  ? "\"Version\" is not a string"
                                            : nullptr;
        if (unusable) {
            Engine::Log::Error("远端版本配置无法解析");
            Engine::Log::Error(std::string("the version file is unusable (") + unusable + "); no update is offered");
            cb(false);
            return;
        }
        const std::string remote = json["Version"].get<std::string>();
        const auto newer = IsNewer(remote, local);
        if (!newer) {
            Engine::Log::Error("远端版本号格式不正确");
            // The versions themselves say best what is wrong; a long one is cut, as the file is not ours to trust.
            constexpr std::size_t kShown = 40;
            // The loop moves the cut back over UTF-8 continuation bytes so that no character is
            // split. If a three-byte character starts at byte 39, the cut goes from 40 to 39 and
            // drops it whole.
            std::size_t cut = std::min(remote.size(), kShown);
            while (cut < remote.size() && cut > 0 && (static_cast<unsigned char>(remote[cut]) & 0xC0) == 0x80) --cut;
            const std::string shown = cut < remote.size() ? remote.substr(0, cut) + "..." : remote;
            Engine::Log::Error("the version file is unusable (version \"" + shown + "\" against the installed \"" + local +
                               "\": not three or more decimal numbers); no update is offered");
            cb(false);
            return;
        }
        cb(*newer);
    });
}

} // namespace Halvek::Config
