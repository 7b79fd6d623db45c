// The cloud save and the SMS verification of the online-service client.

#include "services/CorvaleMailRuntime.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/platform/DeviceId.h"
#include "engine/serial/SaveContainer.h"
#include "framework/utility/RuntimeUtilities.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <utility>

namespace CorvaleMail::Runtime {

namespace {

using Corvale::Framework::Runtime::RuntimeUtilities::Path;
using Corvale::Framework::Runtime::RuntimeUtilities::Text;

// No file the client moves to or from the storage is larger than a save may be.
constexpr std::size_t kMaxStoredBytes = Engine::SaveContainer::kMaxFileBytes;
// Error texts handed to the SMS callback as they are; the log lines beside them have their own
// wording.
constexpr const char* kUnknownError = "未知错误";
constexpr const char* kBadPhone = "手机号码格式不正确";
constexpr const char* kBadCode = "验证码格式不正确";
// The load-interval requests send this fixed game id, as their callers pass only a client id and a
// device id.
constexpr const char* kIntervalGameId = "corvale";
constexpr const char* kTestGameId = "test";

// The signing keys together with the note whether their absence was already logged, so that
// replacing the keys also resets the note.
struct SmsKeyStore {
    CorvaleMailRuntime::SmsKeys keys;
    bool missingReported = false;
};

// One store for the whole process, built on first use; every client object signs with the same
// keys.
SmsKeyStore& KeyStore()
{
    static SmsKeyStore store;
    return store;
}

const CorvaleMailRuntime::SmsKeys& Keys()
{
    return KeyStore().keys;
}

// The reply parsed as R; nothing for no reply, an empty body or a body R cannot be read from.
template <class R>
std::optional<R> ReadCloudReply(const CorvaleMailRuntime::Reply& reply, std::string_view what)
{
    // A missing reply and an empty body end here without a log line; only a body that is there but
    // cannot be read is logged. Callers see the same empty result for all three and report
    // kNoReply.
    if (!reply || reply->body.empty()) return std::nullopt;
    std::optional<R> record = Data::ReadReply<R>(reply->body);
    if (!record) Engine::Log::Info("http reply of " + std::string(what) + " is not the JSON it should be");
    return record;
}

// Why a transfer failed, for the log: never the address, which is signed and secret.
std::string FailureOf(const Engine::HttpResponse& response)
{
    // A transport that worked means the server answered with a status that is not a success, so
    // the status is the reason. Otherwise there is no useful status, and the client's error name
    // is given with its message, if it has one.
    if (response.TransportOk()) return "HTTP " + std::to_string(response.status);
    std::string why = Engine::HttpErrorName(response.error);
    if (!response.errorMessage.empty()) why += ": " + response.errorMessage;
    return why;
}

// A task that outlives the client would read a destroyed object: it ends with its owner.
template <class T>
Engine::Task<T> Owned(CorvaleMailRuntime* client, Engine::Task<T> task)
{
    // The task is tied to the game object that carries the client, not to the client pointer. The
    // coroutines below use their raw `self` after a co_await, so each one has to be started
    // through this function.
    return std::move(task).BindTo(Engine::Ref<Engine::Object>(client->GetGameObject()));
}

std::string TestClientId()
{
    return Engine::DeviceId::LoadOrCreate(Path::GetProtectPath()) + "1112";
}

} // namespace

// --- cloud save

Data::CloudSaveLoadRequest CorvaleMailRuntime::CloudRequest(std::string clientID, std::string gameID, std::string deviceId) const
{
    // The three ids come from the caller, while the game version is filled in from the client's
    // own appVersion.
    return {std::move(clientID), std::move(gameID), std::move(deviceId), appVersion};
}

// Uploads in two steps: "/save" returns a signed address, then OssPutObject sends the file there.
// The result is true only if both steps succeed. The coroutine is a lambda without captures that
// gets everything as parameters: parameters are kept in the coroutine's frame, whereas captures
// would be gone with the lambda when this function returns, before the reply is in.
Engine::Task<bool> CorvaleMailRuntime::CloudSaveUpload(std::string clientID, std::string gameID, std::filesystem::path fileName,
                                                       std::shared_ptr<API::ICloudSave> saveCb, std::string deviceId)
{
    auto upload = [](CorvaleMailRuntime* self, std::filesystem::path file, std::shared_ptr<API::ICloudSave> cb,
                     std::string body) -> Engine::Task<bool> {
        std::error_code ec;
        // Tested before the request, so that no address is asked for when there is nothing to
        // send. The error_code overload turns a file system error into false instead of an
        // exception, and the caller gets kNoFile.
        if (!std::filesystem::is_regular_file(file, ec)) {
            if (cb) cb->OnUploadFailed(kNoFile);
            co_return false;
        }
        auto send = self->SendHttpJsonData("/save", std::move(body));
        const Reply reply = co_await send;
        const std::optional<Data::CloudSaveLoadResponse> response = ReadCloudReply<Data::CloudSaveLoadResponse>(reply, "/save");
        if (!response) {
            if (cb) cb->OnUploadFailed(kNoReply);
            co_return false;
        }
        // A nonzero code of the service reaches the caller unchanged, and SignUrl is not used.
        if (response->ErrorCode != 0) {
            if (cb) cb->OnUploadFailed(response->ErrorCode);
            co_return false;
        }
        // The callback moves on with the file: from here OssPutObject makes the reports, so
        // nothing may be reported after this line.
        auto put = self->OssPutObject(response->SignUrl, std::move(file), std::move(cb));
        co_return co_await put;
    };
    return Owned(this,
                 upload(this, std::move(fileName), std::move(saveCb),
                        CloudRequest(std::move(clientID), std::move(gameID), std::move(deviceId)).ToJson()));
}

Engine::Task<bool> CorvaleMailRuntime::CloudSaveDownload(std::string clientID, std::string gameID,
                                                         std::shared_ptr<API::ICloudLoad> loadCb, std::string deviceId)
{
    // Differs from CloudSaveDownloadWithInterval only in the path; the body, the handling of the
    // reply and the reports are shared through CloudLoad.
    return CloudLoad("/load", CloudRequest(std::move(clientID), std::move(gameID), std::move(deviceId)), std::move(loadCb));
}

Engine::Task<bool> CorvaleMailRuntime::CloudSaveDownloadWithInterval(std::string clientID, std::string gameID,
                                                                     std::shared_ptr<API::ICloudLoad> loadCb,
                                                                     std::string deviceId)
{
    return CloudLoad("/loadwithinterval", CloudRequest(std::move(clientID), std::move(gameID), std::move(deviceId)),
                     std::move(loadCb));
}

// The common route of both downloads: post the body to the given path, then let HandleLoadResponse
// judge the reply and fetch the file. No report is made here, so a missing reply also has to be
// passed on.
Engine::Task<bool> CorvaleMailRuntime::CloudLoad(std::string path, Data::CloudSaveLoadRequest body,
                                                 std::shared_ptr<API::ICloudLoad> loadCb)
{
    auto load = [](CorvaleMailRuntime* self, std::string path, std::string body,
                   std::shared_ptr<API::ICloudLoad> cb) -> Engine::Task<bool> {
        auto send = self->SendHttpJsonData(std::move(path), std::move(body));
        Reply reply = co_await send;
        auto handle = self->HandleLoadResponse(std::move(cb), std::move(reply));
        co_return co_await handle;
    };
    return Owned(this, load(this, std::move(path), body.ToJson(), std::move(loadCb)));
}

// Second half of a download: turns the service's reply into either a failure report or a transfer
// by OssGetObject. Each path makes one report, since the callback is moved away as soon as the
// transfer takes over.
Engine::Task<bool> CorvaleMailRuntime::HandleLoadResponse(std::shared_ptr<API::ICloudLoad> loadCb, Reply response)
{
    auto handle = [](CorvaleMailRuntime* self, std::shared_ptr<API::ICloudLoad> cb, Reply reply) -> Engine::Task<bool> {
        const std::optional<Data::CloudSaveLoadResponse> load = ReadCloudReply<Data::CloudSaveLoadResponse>(reply, "/load");
        if (!load) {
            if (cb) cb->OnDownloadFailed(kNoReply);
            co_return false;
        }
        if (load->ErrorCode != 0) {
            if (cb) cb->OnDownloadFailed(load->ErrorCode);
            co_return false;
        }
        auto get = self->OssGetObject(load->SignUrl, std::move(cb));
        co_return co_await get;
    };
    return Owned(this, handle(this, std::move(loadCb), std::move(response)));
}

// Sends the file to the signed address with one PUT. OnUploadStart comes before the address, the
// HTTP client and the file are checked, so a caller can get the start followed at once by
// kUploadFailed without a byte having been sent.
Engine::Task<bool> CorvaleMailRuntime::OssPutObject(std::string uri, std::filesystem::path fileName,
                                                    std::shared_ptr<API::ICloudSave> cloudSaveCb)
{
    auto put = [](CorvaleMailRuntime* self, std::string address, std::filesystem::path file,
                  std::shared_ptr<API::ICloudSave> cb) -> Engine::Task<bool> {
        if (cb) cb->OnUploadStart();
        // Logs, reports and returns false, so that `co_return fail(...)` ends the upload in one
        // statement. Holding cb by reference works because both live in the same coroutine frame.
        // The caller gets one code for every cause; the cause itself is only in the log.
        auto fail = [&cb](const std::string& why) {
            Engine::Log::Info("OSS上传失败: " + why);
            if (cb) cb->OnUploadFailed(kUploadFailed);
            return false;
        };
        // The service names the address; the bytes go nowhere but to an https one.
        if (!AllowedBase(address)) co_return fail("the storage address is not https");
        Engine::HttpClient* http = Http();
        if (!http) co_return fail("no HTTP client");
        // The whole file is held in memory, and one above kMaxStoredBytes is refused here, before
        // any transfer.
        auto bytes = Engine::AtomicFile::Read(file, kMaxStoredBytes);
        if (!bytes.ok()) co_return fail("cannot read the file: " + bytes.error().reason);
        Engine::HttpRequest request;
        request.method = Engine::HttpMethod::Put;
        request.url = std::move(address);
        request.body.assign(bytes.value().begin(), bytes.value().end());
        // The address is signed for a Content-Type header with no value.
        request.contentType = "";
        // Transfers to the storage have a timeout of their own, read from the client when the
        // request is built.
        request.timeout = self->storageTimeout;
        auto transfer = Owned(self, Exchange(*http, std::move(request)));
        const Engine::HttpResponse response = co_await transfer;
        // An answer with an error status also ends here, not just a broken connection; FailureOf
        // tells the two apart.
        if (!response.Ok()) co_return fail(FailureOf(response));
        if (cb) cb->OnUploadSuccess();
        co_return true;
    };
    return Owned(this, put(this, std::move(uri), std::move(fileName), std::move(cloudSaveCb)));
}

// Fetches the file with one GET and hands over its bytes. Unlike the upload it has no start
// report: the caller hears only of the success or of kDownloadFailed.
Engine::Task<bool> CorvaleMailRuntime::OssGetObject(std::string uri, std::shared_ptr<API::ICloudLoad> loadCb)
{
    auto get = [](CorvaleMailRuntime* self, std::string address, std::shared_ptr<API::ICloudLoad> cb) -> Engine::Task<bool> {
        auto fail = [&cb](const std::string& why) {
            Engine::Log::Info("OSS下载失败: " + why);
            if (cb) cb->OnDownloadFailed(kDownloadFailed);
            return false;
        };
        if (!AllowedBase(address)) co_return fail("the storage address is not https");
        Engine::HttpClient* http = Http();
        if (!http) co_return fail("no HTTP client");
        Engine::HttpRequest request;
        request.method = Engine::HttpMethod::Get;
        request.url = std::move(address);
        request.timeout = self->storageTimeout;
        // The same limit as for uploads, so whatever OssPutObject could send can also be fetched,
        // while a larger answer is not accepted.
        request.maxResponseBytes = kMaxStoredBytes;
        auto transfer = Owned(self, Exchange(*http, std::move(request)));
        const Engine::HttpResponse response = co_await transfer;
        if (!response.Ok()) co_return fail(FailureOf(response));
        // The body is copied byte by byte into unsigned values; an empty file is a success with an
        // empty vector.
        if (cb) cb->OnDownloadSuccess(std::vector<std::uint8_t>(response.body.begin(), response.body.end()));
        co_return true;
    };
    return Owned(this, get(this, std::move(uri), std::move(loadCb)));
}

// Asks for the load interval and passes the reply on as a record. The function returns at once,
// and the answer comes through cb, which may be empty.
void CorvaleMailRuntime::GetLoadInterval(std::string clientID, std::string deviceId,
                                         std::function<void(Data::CloudLoadIntervalResponse)> cb)
{
    auto query = [](CorvaleMailRuntime* self, std::string body,
                    std::function<void(Data::CloudLoadIntervalResponse)> done) -> Engine::Task<> {
        auto send = self->SendHttpJsonData("/getloadinterval", std::move(body));
        const Reply reply = co_await send;
        std::optional<Data::CloudLoadIntervalResponse> response =
            ReadCloudReply<Data::CloudLoadIntervalResponse>(reply, "/getloadinterval");
        // Without a usable reply the caller still gets a record, with kNoReply as its ErrorCode,
        // so cb needs no second way to learn of a failure.
        if (!response) response = Data::CloudLoadIntervalResponse{kNoReply};
        if (done) done(*response);
    };
    // Nobody awaits this task, so it is let go with Forget; binding it first is what still ends it
    // with the client.
    Owned(this, query(this, CloudRequest(std::move(clientID), kIntervalGameId, std::move(deviceId)).ToJson(), std::move(cb)))
        .Forget();
}

namespace {

// Waits for the reply and gives it to a plain handler function. The request task is taken by
// value, so it lives in this coroutine's frame for as long as it is awaited.
Engine::Task<> CommonReply(Engine::Task<CorvaleMailRuntime::Reply> send, std::function<void(int)> cb,
                           void (*handle)(const std::function<void(int)>&, const CorvaleMailRuntime::Reply&))
{
    const CorvaleMailRuntime::Reply reply = co_await send;
    handle(cb, reply);
}

} // namespace

// Shares its body and reply handling with ClearLoadInterval; only the path differs. cb gets its
// int from HandleCommonResponse.
void CorvaleMailRuntime::ResetLoadInterval(std::string clientID, std::string deviceId, std::function<void(int)> cb)
{
    const std::string body = CloudRequest(std::move(clientID), kIntervalGameId, std::move(deviceId)).ToJson();
    Owned(this, CommonReply(SendHttpJsonData("/resetloadinterval", body), std::move(cb), &HandleCommonResponse)).Forget();
}

void CorvaleMailRuntime::ClearLoadInterval(std::string clientID, std::string deviceId, std::function<void(int)> cb)
{
    const std::string body = CloudRequest(std::move(clientID), kIntervalGameId, std::move(deviceId)).ToJson();
    Owned(this, CommonReply(SendHttpJsonData("/clearloadinterval", body), std::move(cb), &HandleCommonResponse)).Forget();
}

void CorvaleMailRuntime::Uploadtest()
{
    // With no callback given, the caller learns nothing of the outcome; failures of the storage
    // transfer show up in the log.
    CloudSaveUpload(TestClientId(), kTestGameId, Path::GetProtectPath() / "mail.bytes", nullptr, "").Forget();
}

void CorvaleMailRuntime::Downloadtest()
{
    CloudSaveDownload(TestClientId(), kTestGameId, nullptr, "").Forget();
}

void CorvaleMailRuntime::DownloadtestInterval()
{
    CloudSaveDownloadWithInterval(TestClientId(), kTestGameId, nullptr, "").Forget();
}

void CorvaleMailRuntime::GetInterval()
{
    GetLoadInterval(TestClientId(), kTestGameId, nullptr);
}

void CorvaleMailRuntime::ResetInterval()
{
    ResetLoadInterval(TestClientId(), kTestGameId, nullptr);
}

void CorvaleMailRuntime::ClearInterval()
{
    ClearLoadInterval(TestClientId(), kTestGameId, nullptr);
}

// --- SMS verification

void CorvaleMailRuntime::SetSmsKeys(SmsKeys keys)
{
    // Replaces both keys at once and clears the note, so that keys still incomplete after this
    // call are logged once more.
    KeyStore() = {std::move(keys), false};
}

// Signs the text "phone=P&key=K" for phone P and key K. The order and the names of the parts
// belong to the signed text: changing either gives another sign.
std::string CorvaleMailRuntime::SmsRequestSign(std::string_view phone, std::string_view key)
{
    std::string sign = Encrypt("phone=" + std::string(phone) + "&key=" + std::string(key));
    // The cast to unsigned char matters, as std::toupper is undefined for negative values.
    std::transform(sign.begin(), sign.end(), sign.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return sign;
}

// Like SmsRequestSign, but with the code between phone and key: "phone=P&code=C&key=K". It is used
// with the check key, so a sign made for "/sms" does not fit "/checksms".
std::string CorvaleMailRuntime::SmsCheckSign(std::string_view phone, std::string_view code, std::string_view key)
{
    std::string sign = Encrypt("phone=" + std::string(phone) + "&code=" + std::string(code) + "&key=" + std::string(key));
    std::transform(sign.begin(), sign.end(), sign.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return sign;
}

bool CorvaleMailRuntime::ValidPhone(const std::string& phone)
{
    // One of the two patterns has to match the whole text; a number with anything before or after
    // it is refused.
    return std::regex_match(phone, Text::regex2()) || std::regex_match(phone, Text::regex1());
}

// Accepts 1 to 12 ASCII digits: "0042" passes, while "", "12a4" and 13 digits do not. The code
// stays text throughout, so leading zeros survive.
bool CorvaleMailRuntime::ValidSmsCode(std::string_view code)
{
    return !code.empty() && code.size() <= 12 &&
        std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Boils a reply down to success, code and message. No usable reply gives kNoReply with the general
// error text, a nonzero Code is passed on with the service's own Msg, and Code 0 gives kSuccess
// with an empty message.
std::tuple<bool, std::int64_t, std::string> CorvaleMailRuntime::SmsOutcome(const Reply& reply, std::string_view what)
{
    const std::optional<Data::ServerCommonMailResponse> response = ReadCloudReply<Data::ServerCommonMailResponse>(reply, what);
    if (!response) return {false, kNoReply, kUnknownError};
    if (response->Code != 0) return {false, response->Code, response->Msg};
    return {true, kSuccess, ""};
}

namespace {

// Whether both keys are set; their absence is logged once for each setting of the keys.
bool HaveSmsKeys()
{
    // Both keys are needed even though each request signs with just one, so a half configured
    // client neither asks for codes nor checks them.
    SmsKeyStore& store = KeyStore();
    if (!store.keys.request.empty() && !store.keys.check.empty()) return true;
    if (!store.missingReported) {
        store.missingReported = true;
        Engine::Log::Info(std::string("the SMS verification is not configured (settings ") +
                          CorvaleMailRuntime::kSmsRequestKeySetting + " and " + CorvaleMailRuntime::kSmsCheckKeySetting +
                          " must both be set)");
    }
    return false;
}

} // namespace

// Checks the number, then the keys, and only then sends. A refusal is reported before this
// function returns, a reply at some later time, so the callback must be ready for both.
void CorvaleMailRuntime::SendVerificationPhoneMessage(std::string phoneNumber, std::shared_ptr<API::ISMSCheck> smsCheck,
                                                      std::string deviceId)
{
    auto send = [](CorvaleMailRuntime* self, std::string body, std::shared_ptr<API::ISMSCheck> cb) -> Engine::Task<> {
        auto request = self->SendHttpJsonData("/sms", std::move(body));
        const Reply reply = co_await request;
        const auto [ok, code, message] = SmsOutcome(reply, "/sms");
        if (cb) cb->OnSmsRequestDone(ok, code, message);
    };
    if (!ValidPhone(phoneNumber)) {
        Engine::Log::Info("the phone number is no mobile number: no SMS is asked for");
        if (smsCheck) smsCheck->OnSmsRequestDone(false, kNoReply, kBadPhone);
        return;
    }
    if (!HaveSmsKeys()) {
        if (smsCheck) smsCheck->OnSmsRequestDone(false, kNoReply, kUnknownError);
        return;
    }
    // The number is copied rather than moved, as the sign at the end of the same list still reads
    // it.
    Data::SMSRequest body{phoneNumber, std::move(deviceId), appVersion, SmsRequestSign(phoneNumber, Keys().request)};
    Owned(this, send(this, body.ToJson(), std::move(smsCheck))).Forget();
}

// Checks number, code and keys in this order, and the first failure is the one reported. As in
// SendVerificationPhoneMessage, refusals are reported before the function returns.
void CorvaleMailRuntime::VerificationPhone(std::string phoneNumber, std::string verificationCode,
                                           std::shared_ptr<API::ISMSCheck> smsCheck)
{
    auto check = [](CorvaleMailRuntime* self, std::string body, std::shared_ptr<API::ISMSCheck> cb) -> Engine::Task<> {
        auto request = self->SendHttpJsonData("/checksms", std::move(body));
        const Reply reply = co_await request;
        const auto [ok, code, message] = SmsOutcome(reply, "/checksms");
        if (cb) cb->OnSmsCheckDone(ok, code, message);
    };
    if (!ValidPhone(phoneNumber)) {
        Engine::Log::Info("the phone number is no mobile number: the code is not checked");
        if (smsCheck) smsCheck->OnSmsCheckDone(false, kNoReply, kBadPhone);
        return;
    }
    // Letting only digits through also keeps '&' and '=' out of the text that SmsCheckSign builds.
    if (!ValidSmsCode(verificationCode)) {
        Engine::Log::Info("the verification code is not digits: it is not checked");
        if (smsCheck) smsCheck->OnSmsCheckDone(false, kNoReply, kBadCode);
        return;
    }
    if (!HaveSmsKeys()) {
        if (smsCheck) smsCheck->OnSmsCheckDone(false, kNoReply, kUnknownError);
        return;
    }
    // Computed before the body is built, because the body takes number and code by move and the
    // sign needs both intact.
    const std::string sign = SmsCheckSign(phoneNumber, verificationCode, Keys().check);
    Data::SMSCheckRequest body{std::move(phoneNumber), sign, std::move(verificationCode)};
    Owned(this, check(this, body.ToJson(), std::move(smsCheck))).Forget();
}

} // namespace CorvaleMail::Runtime
