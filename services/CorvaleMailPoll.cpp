#include "services/CorvaleMailRuntime.h"

namespace CorvaleMail::Runtime {

void CorvaleMailRuntime::CheckMails(std::string clientId, std::string channel, API::IMailUpdate* update,
                                    std::vector<std::int64_t> gotRewardIds)
{
    (void)gotRewardIds;
    _mailUpdate = update;
    _currentClientId = std::move(clientId);
    _currentChannel = std::move(channel);
}

void CorvaleMailRuntime::DeleteMail(const std::string& clientId, std::int64_t mailId)
{
    (void)clientId;
    (void)mailId;
}

void CorvaleMailRuntime::DisableMailCheck()
{
    _isEnabled = false;
}

void CorvaleMailRuntime::test()
{
    CheckMails("123", "android");
}

} // namespace CorvaleMail::Runtime
