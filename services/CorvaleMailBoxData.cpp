/*
 * Keeps each client's mailbox in order and turns mails to and from JSON. A poll's reply is read
 * into mails, UpdateReceiveMails adds the ones not yet listed, and CheckMailState drops the
 * expired ones and holds back those that need a newer application. The list and the states are
 * linked by mail id alone, so a state can exist without its mail. Storing the mailbox is left to
 * the caller, who gets a flag for it.
 */
#include "services/CorvaleMailBoxData.h"

#include "engine/core/Log.h"
#include "services/CorvaleMailRuntime.h"

#include <algorithm>

namespace CorvaleMail::Runtime::Data {

DateTime MailInfo::ConvertTotalSecondsToDateTime(std::int64_t totalSeconds)
{
    return DateTime{} + std::chrono::seconds(totalSeconds);
}

const MailVersionValue& MailInfo::MailVersion()
{
    // Once _version is set, a later change of Version goes unnoticed until _version is cleared.
    if (!_version) {
        _version = CorvaleMailRuntime::ParseVersion(Version);
        if (!_version) {
            Engine::Log::Error("邮件" + Title + "版本号（" + Version + "）不对,暂设为（0.0.1）");
            _version = MailVersionValue{0, 0, 1};
        }
    }
    return *_version;
}

void MailInfo::Read(MailJsonReader& r)
{
    r.Read("Id", Id);
    r.Read("Title", Title);
    r.Read("CreateTime", CreateTime);
    r.Read("Content", Content);
    r.Read("InvalidTime", InvalidTime);
    r.Read("ExtraInfo", ExtraInfo);
    r.Read("From", From);
    r.Read("To", To);
    r.Read("Version", Version);
    r.Read("Channel", Channel);
}

nlohmann::ordered_json MailInfo::Json() const
{
    return MailJsonWriter()
        .Put("Id", Id)
        .Put("Title", Title)
        .Put("CreateTime", CreateTime)
        .Put("Content", Content)
        .Put("InvalidTime", InvalidTime)
        .Put("ExtraInfo", ExtraInfo)
        .Put("From", From)
        .Put("To", To)
        .Put("Version", Version)
        .Put("Channel", Channel)
        .Json();
}

bool ClientMailData::CheckMailState(const MailCheckContext& context)
{
    bool changed = false;
    // Walks from the back, so that erasing index i shifts only mails already checked.
    for (std::size_t i = ReceivedMails.size(); i-- > 0;) {
        MailInfo& mail = ReceivedMails[i];
        // The expiry second itself counts as expired: InvalidTime 100 is kept at 99 and removed at
        // 100.
        if (context.nowUtcSeconds >= mail.InvalidTime) {
            MailStates.erase(mail.Id);
            ReceivedMails.erase(ReceivedMails.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
            continue;
        }
        EnumMailReadState& state = MailStates.try_emplace(mail.Id, EnumMailReadState::Received).first->second;
        const int order = CorvaleMailRuntime::CompareVersions(mail.MailVersion(), context.appVersion);
        // For a mail of version 1.2.0, application 1.1.0 gives order > 0 and holds it back;
        // application 1.2.0 gives 0 and releases it. Read, GotReward and Deleted stay as they are.
        if (state == EnumMailReadState::VersionMismatch && order <= 0) {
            state = EnumMailReadState::Received;
            changed = true;
        } else if (state == EnumMailReadState::Received && order > 0) {
            state = EnumMailReadState::VersionMismatch;
            changed = true;
        }
    }
    return changed;
}

bool ClientMailData::Knows(std::int64_t mailId) const
{
    // Searches the list and not MailStates, which may hold ids whose mail was never listed here.
    return std::any_of(ReceivedMails.begin(), ReceivedMails.end(), [&](const MailInfo& m) { return m.Id == mailId; });
}

bool ClientMailData::UpdateReceiveMails(const std::vector<MailInfo>& serverInfos)
{
    bool changed = false;
    for (const MailInfo& mail : serverInfos) {
        // Raised apart from the duplicate check: starting at 7, the ids 5, 9, 9 raise it to 9 and
        // add 5 (if not listed) and 9 once.
        if (mail.Id > LastReceivedId) {
            LastReceivedId = mail.Id;
            changed = true;
        }
        // A server that sends a mail again (a retried poll, ids at or below the last one) must not
        // list it twice.
        if (Knows(mail.Id)) continue;
        ReceivedMails.push_back(mail);
        MailStates.try_emplace(mail.Id, EnumMailReadState::Received);
        changed = true;
    }
    return changed;
}

bool ClientMailData::RestoreRewardMailState(const std::vector<std::int64_t>& gotRewardIds, const MailCheckContext& context)
{
    // The check comes first because it erases the states of expired mails, which would take fresh
    // marks with them. A mark for an unlisted id stays, and UpdateReceiveMails keeps it if that
    // mail arrives.
    const bool changed = CheckMailState(context);
    for (std::int64_t id : gotRewardIds) MailStates[id] = EnumMailReadState::GotReward;
    return changed;
}

std::string ValidMailRequest::ToJson() const
{
    return MailJsonWriter().Put("RecievedId", RecievedId).Put("ClientId", ClientId).Put("Channel", Channel).Dump();
}

void ValidMailResponse::Read(MailJsonReader& r)
{
    r.Read("ErrorCode", ErrorCode);
    const nlohmann::json* member = r.Find("Mails");
    if (!member) return;
    if (!member->is_array()) return r.Fail();
    // Filled apart from Mails, so a bad element fails the reply without leaving half a list.
    std::vector<MailInfo> mails;
    for (const nlohmann::json& element : *member) {
        MailInfo mail;
        if (!element.is_null()) {
            if (!element.is_object()) return r.Fail();
            MailJsonReader inner(element);
            mail.Read(inner);
            if (inner.Failed()) return r.Fail();
        }
        mails.push_back(std::move(mail));
    }
    Mails = std::move(mails);
}

} // namespace CorvaleMail::Runtime::Data
