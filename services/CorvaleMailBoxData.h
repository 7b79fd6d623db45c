#pragma once

#include "services/CorvaleMailData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The mailbox records of the online-service client: one mail as the server sends it and as the store
// keeps it, the read state per mail id, one client's mailbox, and the poll's request and reply.
namespace CorvaleMail::Runtime::Data {

// A version of two to four dot-separated numbers (CorvaleMailRuntime::ParseVersion).
using MailVersionValue = std::vector<int>;

struct MailInfo {
    std::int64_t Id = 0;
    std::string Title;
    std::int64_t CreateTime = 0; // seconds since 1970-01-01 00:00 UTC
    std::string Content;
    std::int64_t InvalidTime = 0; // expiry, seconds since 1970-01-01 00:00 UTC
    std::string ExtraInfo;        // the attachment, a JSON text
    std::string From;
    std::string To;
    std::string Version; // lowest application version the mail is meant for
    std::string Channel;
    // Version parsed, kept once asked (MailVersion); never in JSON, but stored with the mailbox.
    std::optional<MailVersionValue> _version;

    // The creation time as a point in time.
    DateTime CreateDateTime() const { return ConvertTotalSecondsToDateTime(CreateTime); }
    static DateTime ConvertTotalSecondsToDateTime(std::int64_t totalSeconds);
    // _version, parsed from Version on first use; a Version that does not parse is logged (once, as the
    // value stays with the mail) and counts as 0.0.1.
    const MailVersionValue& MailVersion();

    void Read(MailJsonReader& r);
    nlohmann::ordered_json Json() const;
};

enum class EnumMailReadState : std::int32_t {
    Received = 0,
    Read = 1,
    GotReward = 2,
    Deleted = 3,
    VersionMismatch = 4,
};

// What a mailbox check compares against: the present time and the application's version.
struct MailCheckContext {
    std::int64_t nowUtcSeconds = 0;
    MailVersionValue appVersion{0, 0, 1};
};

// One client's mailbox.
struct ClientMailData {
    std::int64_t LastReceivedId = 0;
    std::vector<MailInfo> ReceivedMails; // in the order received
    // Read state per mail id; may hold ids of mails no longer in the list.
    std::map<std::int64_t, EnumMailReadState> MailStates;

    // Expiry and the version gate: removes the mails whose expiry has come (with their states), gives
    // every listed mail a state, and moves mails between Received and VersionMismatch as the
    // application's version allows. True when it changed something.
    bool CheckMailState(const MailCheckContext& context);
    // Appends the mails whose ids the mailbox does not know yet, each Received unless it has a state, and
    // raises LastReceivedId. True when a mail was added (the mailbox is then to be written).
    bool UpdateReceiveMails(const std::vector<MailInfo>& serverInfos);
    // Runs the check, then marks every listed id GotReward. True when the check changed something (the
    // mailbox is then to be written; the GotReward marks alone wait for the next write).
    bool RestoreRewardMailState(const std::vector<std::int64_t>& gotRewardIds, const MailCheckContext& context);
    bool Knows(std::int64_t mailId) const;
};

// The store: every client id ever polled, to its mailbox. Shared pointers, as the mailbox handed to a
// caller is the one the poll goes on updating.
using MailStore = std::map<std::string, std::shared_ptr<ClientMailData>>;

// The poll's request body ("recievedId" is the service's spelling).
struct ValidMailRequest {
    std::int64_t RecievedId = 0;
    std::string ClientId;
    std::string Channel;
    std::string ToJson() const;
};

struct ValidMailResponse {
    std::int64_t ErrorCode = 0; // 0 success, 1 server failure, others ignored
    std::optional<std::vector<MailInfo>> Mails;
    void Read(MailJsonReader& r);
};

} // namespace CorvaleMail::Runtime::Data

namespace CorvaleMail::Runtime::API {

// The caller's side of the mail poll. A mailbox argument may be null; calls come on the main thread.
class IMailUpdate {
public:
    virtual ~IMailUpdate() = default;
    virtual void OnMailUpdateSuccess(std::shared_ptr<Data::ClientMailData> mailData) = 0;
    virtual void OnMailUpdateFailed(std::shared_ptr<Data::ClientMailData> mailData, const std::string& errorMsg) = 0;
};

} // namespace CorvaleMail::Runtime::API
