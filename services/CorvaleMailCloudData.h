#pragma once

#include "services/CorvaleMailData.h"

#include <cstdint>
#include <string>
#include <vector>

// The records of the cloud save and of the SMS verification, under the JSON convention of MailJson, and
// the callbacks through which those operations report.
namespace CorvaleMail::Runtime::Data {

// The body of every cloud-save request.
struct CloudSaveLoadRequest {
    std::string ClientId;
    std::string GameId;
    std::string DeviceId;
    std::string GameVersion;
    std::string ToJson() const;
};

// The reply of save and load: the storage address the service signed for one transfer.
struct CloudSaveLoadResponse {
    std::int64_t ErrorCode = 0;
    std::string SignUrl;
    void Read(MailJsonReader& r);
};

// The reply of the load-interval query, handed to the caller.
struct CloudLoadIntervalResponse {
    std::int64_t ErrorCode = 0;
    void Read(MailJsonReader& r);
};

struct SMSRequest {
    std::string Phone;
    std::string DeviceId;
    std::string GameVersion;
    std::string Sign; // 32 upper-case hexadecimal digits
    std::string ToJson() const;
};

struct SMSCheckRequest {
    std::string Phone;
    std::string Sign;
    std::string Code; // the verification code as typed
    std::string ToJson() const;
};

} // namespace CorvaleMail::Runtime::Data

namespace CorvaleMail::Runtime::API {

// The caller of an upload. OnUploadStart comes just before the transfer to the storage; then exactly one
// of the other two.
class ICloudSave {
public:
    virtual ~ICloudSave() = default;
    virtual void OnUploadStart() = 0;
    virtual void OnUploadSuccess() = 0;
    virtual void OnUploadFailed(std::int64_t code) = 0;
};

// The caller of a download: exactly one of the two.
class ICloudLoad {
public:
    virtual ~ICloudLoad() = default;
    virtual void OnDownloadSuccess(const std::vector<std::uint8_t>& downLoadedData) = 0;
    virtual void OnDownloadFailed(std::int64_t code) = 0;
};

// The caller of the SMS requests: one report per request.
class ISMSCheck {
public:
    virtual ~ISMSCheck() = default;
    virtual void OnSmsRequestDone(bool isSuccess, std::int64_t code, const std::string& errMsg) = 0;
    virtual void OnSmsCheckDone(bool isSuccess, std::int64_t code, const std::string& errMsg) = 0;
};

} // namespace CorvaleMail::Runtime::API
