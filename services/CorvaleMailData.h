#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The records the online-service client sends and reads. JSON follows one convention for every body
// and reply (MailJson): member names are the field names with a lower-case first letter; a number of 0,
// a false and an absent record are left out, an empty string is written; no type names. A reply is read
// by exact name first, then regardless of letter case; missing members keep their defaults, unknown
// ones are ignored. Private fields (_serverTime) never go through JSON.
namespace CorvaleMail::Runtime::Data {

using DateTime = std::chrono::system_clock::time_point;

// Builds one JSON object member by member under the convention.
class MailJsonWriter {
public:
    MailJsonWriter& Put(std::string_view field, const std::string& value);
    MailJsonWriter& Put(std::string_view field, const char* value) { return Put(field, std::string(value)); }
    MailJsonWriter& Put(std::string_view field, std::int64_t value);
    MailJsonWriter& Put(std::string_view field, bool value);
    MailJsonWriter& Put(std::string_view field, const std::optional<nlohmann::ordered_json>& record);
    const nlohmann::ordered_json& Json() const { return json_; }
    std::string Dump() const { return json_.dump(); }

private:
    nlohmann::ordered_json json_ = nlohmann::ordered_json::object();
};

// Reads members of one reply object under the convention. A member of the wrong kind makes the reply
// unreadable (Failed), as a reply the record cannot hold is no reply at all.
class MailJsonReader {
public:
    explicit MailJsonReader(const nlohmann::json& object) : object_(object) {}
    // The member, exact name first, then regardless of case; null when absent or JSON null.
    const nlohmann::json* Find(std::string_view field) const;
    void Read(std::string_view field, std::string& out);
    void Read(std::string_view field, std::int64_t& out);
    void Read(std::string_view field, bool& out);
    void Read(std::string_view field, std::vector<std::string>& out);
    bool Failed() const { return failed_; }
    void Fail() { failed_ = true; }

private:
    const nlohmann::json& object_;
    bool failed_ = false;
};

// The reply body parsed as one JSON object; nothing for text that is not JSON or not an object.
std::optional<nlohmann::json> ParseMailObject(std::string_view body);

// Reads a reply record R (R::Read(MailJsonReader&)) from a body; nothing when the body is not a JSON
// object or a member has the wrong kind.
template <class R>
std::optional<R> ReadReply(std::string_view body)
{
    const std::optional<nlohmann::json> object = ParseMailObject(body);
    if (!object) return std::nullopt;
    MailJsonReader reader(*object);
    R record;
    record.Read(reader);
    if (reader.Failed()) return std::nullopt;
    return record;
}

// --- the server list and the channel

struct ServerData {
    bool IsForceServer = false;
    std::vector<std::string> Urls;
    void Read(MailJsonReader& r);
};

struct QueryChannelRequest {
    std::string Channel;
    std::string ToJson() const;
};

struct ChannelInfo {
    std::string Channel;
    std::string Description;
    std::string LatestVersionCode;
    std::string MinVersionCode;
    std::string UpdateUrl;
    std::string ChangeLog;
    void Read(MailJsonReader& r);
};

struct QueryChannelResponse {
    std::int64_t Code = 0;
    std::optional<Data::ChannelInfo> ChannelInfo;
    void Read(MailJsonReader& r);
};

// The common reply of the requests that only report an outcome.
struct ServerCommonMailResponse {
    std::int64_t Code = 0;
    std::string Msg;
    void Read(MailJsonReader& r);
};

// --- activities, ban, goods, gift card, user, server time

struct QueryActivitiesInActiveRequest {
    std::string channel;
    std::string ToJson() const;
};

// One activity; the client reads none of its members.
struct ActivityData {
    void Read(MailJsonReader&) {}
};

struct QueryActivitiesInActiveResponse {
    std::int64_t errorCode = 0;
    std::optional<std::vector<ActivityData>> activitiesConfig;
    void Read(MailJsonReader& r);
};

struct QueryBanInfo {
    std::string ClientId;
    std::string DeviceId;
    std::string ToJson() const;
};

struct QueryBanInfoResponse {
    void Read(MailJsonReader&) {}
    void SetServerNowTime(DateTime serverTime) { _serverTime = serverTime; }
    DateTime ServerTime() const { return _serverTime; }

private:
    DateTime _serverTime{};
};

struct QueryHaveGood {
    std::string ClientId;
    std::string ToJson() const;
};

struct HaveGoodInfo {
    std::string GoodId;
    std::int64_t StartTime = 0;
    std::int64_t Duration = 0;
    void Read(MailJsonReader& r);
    void SetServerNowTime(DateTime serverTime) { _serverTime = serverTime; }
    DateTime ServerTime() const { return _serverTime; }

private:
    DateTime _serverTime{};
};

struct QueryHaveGoodResponse {
    std::int64_t ErrorCode = 0;
    std::optional<std::vector<HaveGoodInfo>> Info;
    void Read(MailJsonReader& r);
};

struct UseGiftCardResponse {
    void Read(MailJsonReader&) {}
};

struct CorvaleUser {
    std::string UserId;
    std::string Name;
    std::string Data;
    std::string ToJson() const;
};

struct UserInfoRequest {
    std::string UserId;
    std::string ToJson() const;
};

struct UserInfoResponse {
    void Read(MailJsonReader&) {}
};

struct QueryServerTimeRequest {
    std::string ToJson() const { return "{}"; }
};

// --- ranks

struct RankInfoMsg {
    std::string Guid;
    std::int64_t Score = 0;
    nlohmann::ordered_json Json() const;
};

struct RankUpload {
    std::string RankId;
    RankInfoMsg UserInfo;
    std::string RankData;
    std::string Version;
    std::string ToJson() const;
};

struct RankDetailRequest {
    std::string RankId;
    std::string RankUserId;
    std::int64_t SaveIdx = 0;
    std::string Version;
    std::string ToJson() const;
};

struct QueryRankRewardsRequest {
    std::string RankId;
    std::string Version;
    std::string ToJson() const;
};

struct QueryRankStateRequest {
    std::string RankId;
    std::string Version;
    std::string ToJson() const;
};

// The rank replies carry no members: they tell the caller only that the server answered.
struct RankUserResponse {
    void Read(MailJsonReader&) {}
};
struct RankDetailResponse {
    void Read(MailJsonReader&) {}
};
struct QueryRankRewardsResponse {
    void Read(MailJsonReader&) {}
};
struct QueryRankStateResponse {
    void Read(MailJsonReader&) {}
};

} // namespace CorvaleMail::Runtime::Data
