#pragma once

#include "engine/thread/WorkerPool.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

enum class HttpMethod { Get, Post, Put };

enum class HttpError {
    None,    // a reply arrived (its status may still be an error status)
    Refused, // not sent: bad URL, a scheme other than http(s), plain http off loopback, a bad header
    Timeout,
    Connection, // name lookup, connect, TLS or certificate failure, reset
    TooLarge,   // the reply body passed the request's limit
    Cancelled,  // the pool shut down mid-transfer
    Other,
};

const char* HttpErrorName(HttpError error);

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body; // sent raw with POST and PUT
    // nothing: no Content-Type header at all; "": the header sent with an empty value (what a signed
    // storage address may require); otherwise that value.
    std::optional<std::string> contentType;
    // Every request has one; zero or less means the default.
    std::chrono::milliseconds timeout{10000};
    std::size_t maxResponseBytes = 16u << 20;
};

struct HttpResponse {
    HttpError error = HttpError::None;
    std::string errorMessage; // why, for the log; never holds the URL
    long status = 0;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // in arrival order

    bool TransportOk() const { return error == HttpError::None; }
    // A reply with a 2xx status.
    bool Ok() const { return TransportOk() && status >= 200 && status < 300; }
    // First header of that name, case-insensitive.
    std::optional<std::string> Header(std::string_view name) const;
    // The Date header as seconds since 1970 UTC; nothing when absent or unreadable.
    std::optional<std::int64_t> DateUnixSeconds() const;
};

// HTTP(S) over libcurl. Every request runs on a worker of the pool and its callback runs on the main
// thread at the next MainThreadQueue::Drain(), exactly once, unless the request was cancelled.
//
// Safety rules, not options: certificates and host names are always verified; plain http is only
// sent to loopback addresses (tests); redirects are not followed; every request has a timeout.
// Neither URLs nor bodies are ever logged (signed addresses and hosts are secrets).
class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Callback = std::function<void(HttpResponse)>;

    explicit HttpClient(WorkerPool& workers);
    // Pending callbacks are dropped; transfers still running stop at their next progress check.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Trust only the certificates in this file (tests serving https with their own CA).
    void SetCaFile(std::filesystem::path caFile);

    RequestId Send(HttpRequest request, Callback done);
    RequestId Get(std::string url, std::chrono::milliseconds timeout, Callback done);
    RequestId PostJson(std::string url, std::string json, std::chrono::milliseconds timeout, Callback done);
    RequestId PostForm(std::string url, const std::vector<std::pair<std::string, std::string>>& fields,
                       std::chrono::milliseconds timeout, Callback done);
    RequestId Put(std::string url, std::string body, std::optional<std::string> contentType, std::chrono::milliseconds timeout,
                  Callback done);

    // The callback of that request never runs; a running transfer is aborted.
    void Cancel(RequestId id);

    // The blocking transfer itself, for code already on a worker. cancel may be null.
    static HttpResponse Perform(const HttpRequest& request, const std::filesystem::path& caFile, const std::atomic<bool>* cancel,
                                const std::atomic<bool>* stop);

private:
    struct State;

    WorkerPool& workers_;
    std::shared_ptr<State> state_;
};

} // namespace Engine
