/*
 * Polls the service for new mails and keeps every client's mailbox in one local store file.
 * CheckMails loads the store on its first call, reports what is already known and starts a poll
 * loop; each round sends the last received id, merges the answer into the client's box, saves it
 * and tells the listener. _pollGeneration links the two: each CheckMails call raises it, and a
 * loop holding an older number ends. Changes reach the disk through SaveData, which writes all
 * boxes at once.
 */
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "framework/utility/RuntimeUtilities.h"
#include "services/CorvaleMailRuntime.h"
#include "services/CorvaleMailStore.h"

namespace CorvaleMail::Runtime {

namespace {

// The failure texts for the listener: the first when no usable reply arrived, the second when the
// server reported an error or sent something unreadable.
constexpr const char* kNetworkFailure = "网络异常";
constexpr const char* kServerFailure = "服务器响应失败";

// Times the pause between polls. A steady clock is used so that a change of the system time
// neither stretches nor shortens it.
double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::int64_t UtcSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

std::filesystem::path CorvaleMailRuntime::MailStorePath()
{
    return Corvale::Framework::Runtime::RuntimeUtilities::Path::GetProtectPath() / "mail.bytes";
}

Data::MailCheckContext CorvaleMailRuntime::MailContext() const
{
    Data::MailCheckContext context;
    context.nowUtcSeconds = mailNowUtcSeconds ? mailNowUtcSeconds() : UtcSeconds();
    // If appVersion cannot be parsed, the context keeps its default version.
    if (const std::optional<std::vector<int>> app = ParseVersion(appVersion)) context.appVersion = *app;
    return context;
}

void CorvaleMailRuntime::CheckMails(std::string clientId, std::string channel, API::IMailUpdate* update,
                                    std::vector<std::int64_t> gotRewardIds)
{
    // The pointer is kept and used by later poll rounds, so the listener must stay alive until
    // another call replaces it. Null is accepted and means no reports.
    _mailUpdate = update;
    _currentClientId = clientId;
    _currentChannel = std::move(channel);
    if (!_inited) {
        InitData();
        // Set even when InitData could not read the store, so loading is tried once per object and
        // later calls work on what is in memory.
        _inited = true;
    }
    std::shared_ptr<Data::ClientMailData>& box = _savedMailData[clientId];
    if (box) {
        if (box->RestoreRewardMailState(gotRewardIds, MailContext())) SaveMailBox(*box);
        const std::shared_ptr<Data::ClientMailData> known = box;
        // A known client hears of its stored mails before the server is asked. A new client gets
        // no report until a poll round has something to tell.
        ReportMails(clientId, known, nullptr);
    } else {
        box = std::make_shared<Data::ClientMailData>();
        if (box->RestoreRewardMailState(gotRewardIds, MailContext())) SaveMailBox(*box);
    }
    // Raising the number retires the loop of any earlier call, so changing the client does not
    // leave two loops running on.
    RunMailPoll(std::move(clientId), ++_pollGeneration).Forget();
}

Engine::Task<void> CorvaleMailRuntime::RunMailPoll(std::string clientId, std::uint64_t generation)
{
    // The lambda captures nothing and takes its state as parameters: a coroutine copies its
    // parameters into its own frame, while captures would die with the closure when this function
    // returns.
    auto poll = [](CorvaleMailRuntime* self, std::string id, std::uint64_t mine) -> Engine::Task<void> {
        const double pause = self->checkDuration;
        while (true) {
            try {
                auto check = self->CheckNewMails(id);
                co_await check;
            } catch (const Engine::TaskCanceled&) {
                // Cancellation has to leave the loop, so it is caught ahead of the handler that
                // logs and carries on.
                throw;
            } catch (const std::exception& e) {
                // One failed poll must not end the polling: the next one may well succeed.
                Engine::Log::Warning(std::string("the mail poll failed: ") + e.what());
            }
            // Tested after the request and again after the wait, since either may last long enough
            // for a new CheckMails or a DisableMailCheck to come in.
            if (mine != self->_pollGeneration || !self->_isEnabled) co_return;
            const auto clock = [self] { return self->mailPollClock ? self->mailPollClock() : SteadySeconds(); };
            // The pause counts from the end of a round: with a pause of 60 and a request that took
            // 2 seconds, rounds start 62 seconds apart.
            const double due = clock() + pause;
            auto wait = Engine::WaitUntil([self, mine, clock, due] { return mine != self->_pollGeneration || clock() >= due; });
            co_await wait;
            if (mine != self->_pollGeneration || !self->_isEnabled) co_return;
        }
    };
    // The poll ends with its client: a destroyed client's wait is never resumed.
    return poll(this, std::move(clientId), generation).BindTo(Engine::Ref<Engine::Object>(GetGameObject()));
}

Engine::Task<void> CorvaleMailRuntime::CheckNewMails(std::string clientId)
{
    std::shared_ptr<Data::ClientMailData>& slot = _savedMailData[clientId];
    if (!slot) slot = std::make_shared<Data::ClientMailData>();
    // This copy keeps the box alive across the await, whatever happens to the map entry meanwhile.
    const std::shared_ptr<Data::ClientMailData> box = slot;
    Data::ValidMailRequest request;
    request.RecievedId = box->LastReceivedId;
    request.ClientId = clientId;
    request.Channel = _currentChannel;
    auto send = SendHttpJsonData("/mails", request.ToJson());
    const Reply reply = co_await send;
    if (!reply) {
        ReportMails(clientId, box, kNetworkFailure);
        co_return;
    }
    // An empty body ends the round without a report, and the loop asks again after its pause.
    if (reply->body.empty()) co_return;
    const std::optional<Data::ValidMailResponse> response = Data::ReadReply<Data::ValidMailResponse>(reply->body);
    if (!response) {
        Engine::Log::Info("http reply of /mails is not the JSON it should be");
        // A reply that is not the poll's JSON is the server's failure, told to the caller like code 1.
        ReportMails(clientId, box, kServerFailure);
        co_return;
    }
    // Codes other than 0 and 1 end the round silently.
    if (response->ErrorCode == 0) {
        if (response->Mails && !response->Mails->empty()) {
            // The store is written only if the merge changed something, but the listener is told
            // whenever mails arrived.
            if (box->UpdateReceiveMails(*response->Mails)) SaveMailBox(*box);
            ReportMails(clientId, box, nullptr);
        }
    } else if (response->ErrorCode == 1) {
        ReportMails(clientId, box, kServerFailure);
    }
}

void CorvaleMailRuntime::ReportMails(const std::string& clientId, const std::shared_ptr<Data::ClientMailData>& box,
                                     const char* failure)
{
    // A late answer for a former client still updates and saves that client's box; only the report
    // is held back.
    if (clientId != _currentClientId || !_mailUpdate) return;
    if (failure) _mailUpdate->OnMailUpdateFailed(box, failure);
    else _mailUpdate->OnMailUpdateSuccess(box);
}

void CorvaleMailRuntime::DeleteMail(const std::string& clientId, std::int64_t mailId)
{
    const auto box = _savedMailData.find(clientId);
    if (box == _savedMailData.end() || !box->second) return;
    const auto state = box->second->MailStates.find(mailId);
    if (state == box->second->MailStates.end()) return;
    // The entry is marked, not erased, so the store still knows the id. Ids without a state are
    // ignored above.
    state->second = Data::EnumMailReadState::Deleted;
    SaveData();
}

void CorvaleMailRuntime::DisableMailCheck()
{
    // A request under way still finishes and reports. A CheckMails call made afterwards runs one
    // round, because the flag is tested after the request.
    _isEnabled = false;
}

void CorvaleMailRuntime::test()
{
    CheckMails("123", "android");
}

void CorvaleMailRuntime::SaveMailBox(Data::ClientMailData& box)
{
    // Runs before the save so that whatever it changes in the box is part of the written bytes.
    box.CheckMailState(MailContext());
    SaveData();
}

void CorvaleMailRuntime::SaveData()
{
    const Engine::Result<std::vector<std::uint8_t>> bytes = Data::EncodeMailStore(_savedMailData);
    if (!bytes.ok()) {
        Engine::Log::Error("Failed to serialize. Reason: " + bytes.error());
        return;
    }
    // Written beside the old store and renamed over it: a failed write keeps the old store whole.
    const Engine::Result<void> written = Engine::AtomicFile::Write(MailStorePath(), bytes.value());
    if (!written.ok()) Engine::Log::Error("Failed to serialize. Reason: " + written.error());
}

void CorvaleMailRuntime::InitData()
{
    // Starting from empty means that each early return below leaves a usable, empty store.
    _savedMailData.clear();
    const std::filesystem::path path = MailStorePath();
    const Data::MailStoreLimits limits;
    const auto bytes = Engine::AtomicFile::Read(path, limits.maxFileBytes);
    if (!bytes.ok()) {
        // No store yet is the usual first start, not a fault.
        if (bytes.error().missing) {
            Engine::Log::Info("no local mail store yet");
        } else {
            Engine::Log::Warning("读取本地邮件数据失败：" + bytes.error().reason + " -- " + bytes.error().message);
        }
        return;
    }
    Engine::Result<Data::MailStore> store = Data::DecodeMailStore(bytes.value(), limits);
    if (!store.ok()) {
        Engine::Log::Warning("Failed to deserialize. Reason: " + store.error());
        // The refused file is kept aside, not written over, so that nothing in it is lost for good.
        std::filesystem::path aside;
        if (Engine::AtomicFile::KeepAside(path, &aside))
            Engine::Log::Info("the refused mail store was kept as " + aside.filename().string());
        return;
    }
    _savedMailData = std::move(store).value();
}

} // namespace CorvaleMail::Runtime
