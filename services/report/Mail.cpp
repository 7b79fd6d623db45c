/*
 * Keeps one process-wide mail configuration and turns it into a message for the installed SMTP
 * client. The setters fill a shared state, and SendEmail copies that state into an account and a
 * message when it is called, so host, login and recipients must be set first. A later change
 * affects the next mail, not the one already handed over. The outcome comes back through the
 * callback.
 */
#include "services/report/Mail.h"

#include "engine/core/Log.h"
#include "engine/net/SmtpClient.h"
#include "engine/settings/Settings.h"

#include <memory>
#include <utility>

namespace Halvek {

namespace {

// The client is borrowed: nothing here deletes it, so whoever installs it keeps it alive while
// mails can be sent.
struct MailState {
    Engine::SmtpClient* client = nullptr;
    std::string s_MailHost;
    int port = 587;
    std::filesystem::path caFile;
    std::chrono::milliseconds timeout{30000};
    std::string s_UserName;
    std::string s_Password;
    std::vector<std::string> s_Addressee;
};

// Built on the first call, so a setter works even when it runs during static initialization.
MailState& State()
{
    static MailState state;
    return state;
}

} // namespace

// Port, CA bundle and time-out are not checked because each has a default to fall back on.
bool ReportMailSettings::Complete() const
{
    return !host.empty() && !user.empty() && !password.empty() && !addressee.empty();
}

// Reads only the values that have a setting name; caFile and timeout keep their defaults. Nothing
// is validated here, so callers ask Complete() before they use the result.
ReportMailSettings ReportMailSettings::FromSettings(const Engine::Settings& settings)
{
    ReportMailSettings out;
    out.host = settings.Get(kHostSetting);
    out.port = static_cast<int>(settings.GetInt(kPortSetting, 587));
    out.user = settings.Get(kUserSetting);
    out.password = settings.Get(kPasswordSetting);
    out.addressee = settings.Get(kAddresseeSetting);
    return out;
}

void Mail::SetSmtpClient(Engine::SmtpClient* client)
{
    State().client = client;
}

// Replaces all four values together: leaving out caFile or timeout puts the default back and does
// not keep the earlier value.
void Mail::SetMailHost(std::string host, int port, std::filesystem::path caFile, std::chrono::milliseconds timeout)
{
    MailState& s = State();
    s.s_MailHost = std::move(host);
    s.port = port;
    s.caFile = std::move(caFile);
    s.timeout = timeout;
}

void Mail::SetUserName(std::string userName)
{
    State().s_UserName = std::move(userName);
}

void Mail::SetPassword(std::string password)
{
    State().s_Password = std::move(password);
}

// Appends without looking for duplicates, so adding one address twice lists it twice in the
// message. Call ClearAddAddressee() first to start a new list.
void Mail::AddAddressee(std::string address)
{
    State().s_Addressee.push_back(std::move(address));
}

void Mail::ClearAddAddressee()
{
    State().s_Addressee.clear();
}

const std::vector<std::string>& Mail::Addressee()
{
    return State().s_Addressee;
}

void Mail::SendEmail(std::string subject, std::vector<std::filesystem::path> filePath, std::string body, Callback callback)
{
    MailState& s = State();
    auto done = std::make_shared<Callback>(std::move(callback));
    if (s.client == nullptr) {
        Engine::Log::Warning("邮件发送失败: no mail sender");
        // Here the callback runs before SendEmail returns, so callers must have their own state
        // ready before the call. The test matters because calling an empty std::function throws.
        if (*done) (*done)(false);
        return;
    }
    Engine::SmtpAccount account;
    account.host = s.s_MailHost;
    account.port = s.port;
    account.user = s.s_UserName;
    account.password = s.s_Password;
    account.caFile = s.caFile;
    account.timeout = s.timeout;
    Engine::MailMessage message;
    message.from = s.s_UserName;
    message.to = s.s_Addressee;
    message.subject = std::move(subject);
    message.body = std::move(body);
    message.attachments = std::move(filePath);
    s.client->Send(std::move(account), std::move(message), [done](Engine::Result<void> result) {
        // The sender's errors name the step that failed, never the account or the password.
        if (!result.ok()) Engine::Log::Warning("邮件发送失败: " + result.error());
        if (*done) (*done)(result.ok());
    });
}

void Mail::SendEmail(std::string subject, std::string body, Callback callback)
{
    SendEmail(std::move(subject), {}, std::move(body), std::move(callback));
}

} // namespace Halvek
