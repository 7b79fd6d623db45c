/*
 * Writes the request bodies and reads the replies of the cloud save and the SMS verification. Each
 * record names its own members; MailJsonWriter and MailJsonReader do the rest.
 */
#include "services/CorvaleMailCloudData.h"

namespace CorvaleMail::Runtime::Data {

std::string CloudSaveLoadRequest::ToJson() const
{
    return MailJsonWriter()
        .Put("ClientId", ClientId)
        .Put("GameId", GameId)
        .Put("DeviceId", DeviceId)
        .Put("GameVersion", GameVersion)
        .Dump();
}

// SignUrl counts only while ErrorCode is 0; the upload and download code tests the number before
// it touches the address.
void CloudSaveLoadResponse::Read(MailJsonReader& r)
{
    r.Read("ErrorCode", ErrorCode);
    r.Read("SignUrl", SignUrl);
}

void CloudLoadIntervalResponse::Read(MailJsonReader& r)
{
    r.Read("ErrorCode", ErrorCode);
}

std::string SMSRequest::ToJson() const
{
    return MailJsonWriter()
        .Put("Phone", Phone)
        .Put("DeviceId", DeviceId)
        .Put("GameVersion", GameVersion)
        .Put("Sign", Sign)
        .Dump();
}

std::string SMSCheckRequest::ToJson() const
{
    return MailJsonWriter().Put("Phone", Phone).Put("Sign", Sign).Put("Code", Code).Dump();
}

} // namespace CorvaleMail::Runtime::Data
