/*
 * Runs HTTP requests on worker threads and hands the replies back on the main thread. Get,
 * PostJson, PostForm and Put fill in a request for Send, which records it as active and submits a
 * job; the job calls Perform, the blocking libcurl transfer, and posts the response to the main
 * thread's queue. There the callback runs only if the id can still be removed from the active map,
 * which is how Cancel and the destructor drop it. That map sits in a mutex-guarded State that jobs
 * hold weakly, so they can outlast the client.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/net/CurlGlobal.h"
#include "engine/net/Url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace Engine {

namespace {

constexpr std::chrono::milliseconds kDefaultTimeout{10000};

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The length 3 makes the NUL one of the characters to look for. A line break would start a new
// header line, and a NUL would cut the text short as a C string.
bool HasLineBreakOrNul(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string Trim(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' || text[e - 1] == '\n')) --e;
    return std::string(text.substr(b, e - b));
}

// State for one transfer, reached by the curl callbacks through their user pointer. The flags are
// borrowed, so they must outlive the transfer; a null one is not checked.
struct Transfer {
    HttpResponse response;
    std::size_t limit = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
    const std::atomic<bool>* stop = nullptr;
};

// Returning fewer bytes than were offered makes curl abort, and tooLarge records why. With a limit
// of 10 and 8 bytes held, a chunk of 2 fits and a chunk of 3 is refused whole.
size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t->response.body.size() + bytes > t->limit) {
        t->tooLarge = true;
        return 0;
    }
    t->response.body.append(data, bytes);
    return bytes;
}

// Gets one header line per call. Lines with no name before a colon, such as the blank line that
// ends the headers, are accepted but not stored.
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
        t->response.headers.clear(); // a new status line: interim replies leave nothing behind
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        t->response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return bytes;
}

// A nonzero return makes curl stop with CURLE_ABORTED_BY_CALLBACK, which Perform reports as
// Cancelled.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    if (t->cancel && t->cancel->load()) return 1;
    if (t->stop && t->stop->load()) return 1;
    return 0;
}

HttpResponse Refuse(std::string why)
{
    HttpResponse response;
    response.error = HttpError::Refused;
    response.errorMessage = std::move(why);
    return response;
}

} // namespace

const char* HttpErrorName(HttpError error)
{
    switch (error) {
    case HttpError::None: return "none";
    case HttpError::Refused: return "refused";
    case HttpError::Timeout: return "timeout";
    case HttpError::Connection: return "connection";
    case HttpError::TooLarge: return "too large";
    case HttpError::Cancelled: return "cancelled";
    case HttpError::Other: return "other";
    }
    return "?";
}

std::optional<std::string> HttpResponse::Header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return std::nullopt;
}

std::optional<std::int64_t> HttpResponse::DateUnixSeconds() const
{
    auto date = Header("Date");
    if (!date || date->empty()) return std::nullopt;
    const time_t t = curl_getdate(date->c_str(), nullptr);
    if (t == -1) return std::nullopt;
    return static_cast<std::int64_t>(t);
}

// An id in active means its callback is still owed; the flag beside it tells the worker to stop.
struct HttpClient::State {
    std::mutex mutex;
    std::filesystem::path caFile;
    RequestId nextId = 1;
    std::map<RequestId, std::shared_ptr<std::atomic<bool>>> active;

    // Removes the request; true when it was still wanted.
    bool Finish(RequestId id)
    {
        std::lock_guard lock(mutex);
        return active.erase(id) > 0;
    }
};

HttpClient::HttpClient(WorkerPool& workers) : workers_(workers), state_(std::make_shared<State>())
{
    EnsureCurlGlobalInit();
}

// The jobs share ownership of their flags, so a running transfer can still read its flag after the
// client is gone.
HttpClient::~HttpClient()
{
    std::lock_guard lock(state_->mutex);
    for (auto& [id, flag] : state_->active) flag->store(true);
    state_->active.clear();
}

void HttpClient::SetCaFile(std::filesystem::path caFile)
{
    std::lock_guard lock(state_->mutex);
    state_->caFile = std::move(caFile);
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback done)
{
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    RequestId id;
    std::filesystem::path caFile;
    {
        // Registered before the job is submitted, so Finish finds the id however soon the reply
        // comes. The CA path is copied now, so a later SetCaFile affects only later requests.
        std::lock_guard lock(state_->mutex);
        id = state_->nextId++;
        state_->active.emplace(id, cancel);
        caFile = state_->caFile;
    }
    MainThreadQueue* queue = &workers_.Queue();
    std::weak_ptr<State> weak = state_;
    auto callback = std::make_shared<Callback>(std::move(done));
    auto job = [weak, id, queue, cancel, stop = workers_.StopFlag(), request = std::move(request), caFile = std::move(caFile),
                callback]() mutable {
        // Cancelled while waiting for a worker: no transfer is made, and the callback has already
        // been dropped.
        if (cancel->load()) return;
        HttpResponse response = Perform(request, caFile, cancel.get(), stop.get());
        queue->Post([weak, id, callback, response = std::move(response)]() mutable {
            auto state = weak.lock();
            // Finish lets go of the mutex before the callback runs, so the callback may call Send
            // or Cancel on this client without a deadlock.
            if (!state || !state->Finish(id)) return;
            if (*callback) (*callback)(std::move(response));
        });
    };
    if (!workers_.Submit(std::move(job))) {
        // The pool is gone: the reply would never come, so answer now rather than leave a wait open.
        Log::Warning("http request not sent: the worker pool has shut down");
        queue->Post([weak, id, callback]() mutable {
            auto state = weak.lock();
            if (!state || !state->Finish(id)) return;
            HttpResponse response;
            response.error = HttpError::Cancelled;
            response.errorMessage = "the worker pool has shut down";
            if (*callback) (*callback)(std::move(response));
        });
    }
    return id;
}

HttpClient::RequestId HttpClient::Get(std::string url, std::chrono::milliseconds timeout, Callback done)
{
    HttpRequest request;
    request.url = std::move(url);
    request.timeout = timeout;
    return Send(std::move(request), std::move(done));
}

HttpClient::RequestId HttpClient::PostJson(std::string url, std::string json, std::chrono::milliseconds timeout, Callback done)
{
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.body = std::move(json);
    request.contentType = "application/json";
    request.timeout = timeout;
    return Send(std::move(request), std::move(done));
}

HttpClient::RequestId HttpClient::PostForm(std::string url, const std::vector<std::pair<std::string, std::string>>& fields,
                                           std::chrono::milliseconds timeout, Callback done)
{
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.body = EncodeForm(fields);
    request.contentType = "application/x-www-form-urlencoded";
    request.timeout = timeout;
    return Send(std::move(request), std::move(done));
}

HttpClient::RequestId HttpClient::Put(std::string url, std::string body, std::optional<std::string> contentType,
                                      std::chrono::milliseconds timeout, Callback done)
{
    HttpRequest request;
    request.method = HttpMethod::Put;
    request.url = std::move(url);
    request.body = std::move(body);
    request.contentType = std::move(contentType);
    request.timeout = timeout;
    return Send(std::move(request), std::move(done));
}

// Erasing the id also drops a reply already queued for the main thread. An unknown or finished id
// is ignored.
void HttpClient::Cancel(RequestId id)
{
    std::lock_guard lock(state_->mutex);
    auto it = state_->active.find(id);
    if (it == state_->active.end()) return;
    it->second->store(true);
    state_->active.erase(it);
}

// Checks the URL and headers before it creates a curl handle, so a request refused there sends
// nothing and leaves nothing to free. It then blocks until the transfer ends, fails, times out or
// is stopped by a flag.
HttpResponse HttpClient::Perform(const HttpRequest& request, const std::filesystem::path& caFile, const std::atomic<bool>* cancel,
                                 const std::atomic<bool>* stop)
{
    EnsureCurlGlobalInit();
    auto url = ParseUrl(request.url);
    if (!url) return Refuse("not an absolute URL");
    const bool loopback = IsLoopbackHost(url->host);
    if (url->scheme != "https" && !(url->scheme == "http" && loopback))
        return Refuse(url->scheme == "http" ? "plain http is only allowed to loopback addresses"
                                            : "only http(s) URLs are supported");
    // A colon in a name would move the split: name "A:B" with value "c" would go out as "A:B: c",
    // which reads as header A with value "B: c".
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || HasLineBreakOrNul(name) || HasLineBreakOrNul(value) || name.find(':') != std::string::npos)
            return Refuse("a request header is malformed");
    }
    if (request.contentType && HasLineBreakOrNul(*request.contentType)) return Refuse("the content type is malformed");

    CURL* curl = curl_easy_init();
    if (!curl) return Refuse("cannot start a transfer");
    Transfer transfer;
    transfer.limit = request.maxResponseBytes;
    transfer.cancel = cancel;
    transfer.stop = stop;
    // Zero would mean no overall limit to curl, so zero or less becomes the default: 2500 ms stays
    // 2500, 0 becomes 10000.
    const long timeoutMs = static_cast<long>((request.timeout.count() > 0 ? request.timeout : kDefaultTimeout).count());

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        // "Name;" is curl's way to send a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        headers = curl_slist_append(headers, line.c_str());
    }
    if (request.method != HttpMethod::Get) {
        // A bare "Content-Type:" removes the form type that curl adds to a POST by itself, and
        // "Content-Type;" sends the header empty.
        if (!request.contentType) headers = curl_slist_append(headers, "Content-Type:");
        else if (request.contentType->empty()) headers = curl_slist_append(headers, "Content-Type;");
        else headers = curl_slist_append(headers, ("Content-Type: " + *request.contentType).c_str());
        headers = curl_slist_append(headers, "Expect:");
    }

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A 3xx reply comes back as it is; following it could reach a host that the checks above never
    // saw.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    if (loopback) curl_easy_setopt(curl, CURLOPT_PROXY, ""); // a loopback peer is never reached through a proxy
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // curl calls the progress function only when this is 0, and cancelling depends on it.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    switch (request.method) {
    case HttpMethod::Get: curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L); break;
    case HttpMethod::Post:
    case HttpMethod::Put:
        // curl does not copy the body, so request must stay alive until the transfer ends. The
        // explicit size lets a body hold NUL bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        if (request.method == HttpMethod::Put) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        break;
    }

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.response.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    HttpResponse& response = transfer.response;
    // An error status such as 404 also lands here, since curl counts it as a finished transfer.
    // The move is explicit because response is a reference and would otherwise be copied.
    if (code == CURLE_OK) return std::move(response);
    response.errorMessage = curl_easy_strerror(code);
    // Tested first because curl sees only a short write from OnBody, and its code for that would
    // end up as Other.
    if (transfer.tooLarge) {
        response.error = HttpError::TooLarge;
        response.errorMessage = "the reply is larger than allowed";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        response.error = HttpError::Timeout;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = HttpError::Cancelled;
    } else if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT || code == CURLE_SSL_CONNECT_ERROR ||
               code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR ||
               code == CURLE_GOT_NOTHING || code == CURLE_SSL_CACERT_BADFILE) {
        response.error = HttpError::Connection;
    } else {
        response.error = HttpError::Other;
    }
    // A partial body is dropped so that it cannot pass for a whole one; the status and headers
    // received so far stay.
    response.body.clear();
    return std::move(response);
}

} // namespace Engine
