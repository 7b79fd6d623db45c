/*
 * Turns request records into JSON text and fills reply records from parsed JSON. A request chains
 * MailJsonWriter::Put calls and ends with Dump or Json. A reply passes through ParseMailObject
 * into a MailJsonReader, and the record's Read pulls its members out with Find and marks the
 * reader failed on a wrong kind. Nested objects and list elements get a reader of their own, so
 * their failure must be handed on to the outer reader explicitly.
 */
#include "services/CorvaleMailData.h"

#include "engine/core/JsonParse.h"

#include <cctype>

namespace CorvaleMail::Runtime::Data {

namespace {

// Changes the first character only: "IsForceServer" becomes "isForceServer", and "channel" stays
// as it is. Writer and reader both use it, so the two directions agree on names. The cast to
// unsigned char is needed because tolower is undefined for negative char values.
std::string MemberName(std::string_view field)
{
    std::string name(field);
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// Assigns out only after the whole array has been read, so a failure leaves it untouched. An
// absent or null list also leaves it alone, while [] gives an engaged, empty vector, which lets
// callers tell the two apart.
template <class R>
void ReadList(MailJsonReader& r, std::string_view field, std::optional<std::vector<R>>& out)
{
    const nlohmann::json* member = r.Find(field);
    if (!member) return;
    if (!member->is_array()) return r.Fail();
    std::vector<R> list;
    for (const nlohmann::json& element : *member) {
        R record;
        // A null element becomes a default record instead of being dropped, so positions in the
        // list match the JSON.
        if (!element.is_null()) {
            if (!element.is_object()) return r.Fail();
            MailJsonReader inner(element);
            record.Read(inner);
            if (inner.Failed()) return r.Fail();
        }
        list.push_back(std::move(record));
    }
    out = std::move(list);
}

} // namespace

MailJsonWriter& MailJsonWriter::Put(std::string_view field, const std::string& value)
{
    json_[MemberName(field)] = value;
    return *this;
}

MailJsonWriter& MailJsonWriter::Put(std::string_view field, std::int64_t value)
{
    // A later Put of 0 for a name already written leaves the earlier value standing; it does not
    // remove it.
    if (value != 0) json_[MemberName(field)] = value;
    return *this;
}

MailJsonWriter& MailJsonWriter::Put(std::string_view field, bool value)
{
    if (value) json_[MemberName(field)] = true;
    return *this;
}

MailJsonWriter& MailJsonWriter::Put(std::string_view field, const std::optional<nlohmann::ordered_json>& record)
{
    if (record) json_[MemberName(field)] = *record;
    return *this;
}

const nlohmann::json* MailJsonReader::Find(std::string_view field) const
{
    const std::string name = MemberName(field);
    const nlohmann::json* found = nullptr;
    // With both "code" and "Code" present, "code" wins. The slower scan runs only when the exact
    // name is missing.
    if (auto exact = object_.find(name); exact != object_.end()) {
        found = &*exact;
    } else {
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            if (SameIgnoringCase(it.key(), name)) {
                found = &it.value();
                break;
            }
        }
    }
    // An exact member that is null counts as absent even if another spelling holds a value:
    // {"code":null,"Code":5} gives nothing.
    return found && !found->is_null() ? found : nullptr;
}

void MailJsonReader::Read(std::string_view field, std::string& out)
{
    if (const nlohmann::json* member = Find(field)) {
        if (member->is_string()) out = member->get<std::string>();
        else Fail();
    }
}

void MailJsonReader::Read(std::string_view field, std::int64_t& out)
{
    if (const nlohmann::json* member = Find(field)) {
        // Fractions and floating-point forms such as 1.0 are refused as the wrong kind, not
        // rounded.
        if (member->is_number_integer()) out = member->get<std::int64_t>();
        else Fail();
    }
}

void MailJsonReader::Read(std::string_view field, bool& out)
{
    if (const nlohmann::json* member = Find(field)) {
        if (member->is_boolean()) out = member->get<bool>();
        else Fail();
    }
}

void MailJsonReader::Read(std::string_view field, std::vector<std::string>& out)
{
    const nlohmann::json* member = Find(field);
    if (!member) return;
    if (!member->is_array()) return Fail();
    // The default is dropped only once the member is known to be an array. If a later element is
    // not a string, the earlier ones stay in out, but ReadReply discards the whole record then.
    out.clear();
    for (const nlohmann::json& element : *member) {
        if (!element.is_string()) return Fail();
        out.push_back(element.get<std::string>());
    }
}

std::optional<nlohmann::json> ParseMailObject(std::string_view body)
{
    auto parsed = Engine::ParseJson<nlohmann::json>(body);
    // Valid JSON such as [1] or 3 is refused as well, because Find walks its value by member name.
    if (!parsed || !parsed.value().is_object()) return std::nullopt;
    return std::move(parsed).value();
}

void ServerData::Read(MailJsonReader& r)
{
    r.Read("IsForceServer", IsForceServer);
    r.Read("Urls", Urls);
}

std::string QueryChannelRequest::ToJson() const
{
    return MailJsonWriter().Put("Channel", Channel).Dump();
}

void ChannelInfo::Read(MailJsonReader& r)
{
    r.Read("Channel", Channel);
    r.Read("Description", Description);
    r.Read("LatestVersionCode", LatestVersionCode);
    r.Read("MinVersionCode", MinVersionCode);
    r.Read("UpdateUrl", UpdateUrl);
    r.Read("ChangeLog", ChangeLog);
}

void QueryChannelResponse::Read(MailJsonReader& r)
{
    r.Read("Code", Code);
    if (const nlohmann::json* member = r.Find("ChannelInfo")) {
        if (!member->is_object()) return r.Fail();
        MailJsonReader inner(*member);
        // The type needs its namespace here: inside this struct the plain name means the member.
        // Reading into a local keeps a half-read record out of the reply.
        Data::ChannelInfo info;
        info.Read(inner);
        if (inner.Failed()) return r.Fail();
        ChannelInfo = std::move(info);
    }
}

void ServerCommonMailResponse::Read(MailJsonReader& r)
{
    r.Read("Code", Code);
    r.Read("Msg", Msg);
}

std::string QueryActivitiesInActiveRequest::ToJson() const
{
    return MailJsonWriter().Put("channel", channel).Dump();
}

void QueryActivitiesInActiveResponse::Read(MailJsonReader& r)
{
    r.Read("errorCode", errorCode);
    ReadList(r, "activitiesConfig", activitiesConfig);
}

std::string QueryBanInfo::ToJson() const
{
    return MailJsonWriter().Put("ClientId", ClientId).Put("DeviceId", DeviceId).Dump();
}

std::string QueryHaveGood::ToJson() const
{
    return MailJsonWriter().Put("ClientId", ClientId).Dump();
}

void HaveGoodInfo::Read(MailJsonReader& r)
{
    r.Read("GoodId", GoodId);
    r.Read("StartTime", StartTime);
    r.Read("Duration", Duration);
}

void QueryHaveGoodResponse::Read(MailJsonReader& r)
{
    r.Read("ErrorCode", ErrorCode);
    ReadList(r, "Info", Info);
}

std::string CorvaleUser::ToJson() const
{
    return MailJsonWriter().Put("UserId", UserId).Put("Name", Name).Put("Data", Data).Dump();
}

std::string UserInfoRequest::ToJson() const
{
    return MailJsonWriter().Put("UserId", UserId).Dump();
}

nlohmann::ordered_json RankInfoMsg::Json() const
{
    // Json() refers into the temporary writer, so the result has to be returned by value; the copy
    // is made before the writer is gone.
    return MailJsonWriter().Put("Guid", Guid).Put("Score", Score).Json();
}

std::string RankUpload::ToJson() const
{
    // The explicit optional selects the record overload of Put. It is always engaged, so userInfo
    // is written even when the score is 0, for example {"guid":"7"}.
    return MailJsonWriter()
        .Put("RankId", RankId)
        .Put("UserInfo", std::optional<nlohmann::ordered_json>(UserInfo.Json()))
        .Put("RankData", RankData)
        .Put("Version", Version)
        .Dump();
}

std::string RankDetailRequest::ToJson() const
{
    return MailJsonWriter()
        .Put("RankId", RankId)
        .Put("RankUserId", RankUserId)
        .Put("SaveIdx", SaveIdx)
        .Put("Version", Version)
        .Dump();
}

std::string QueryRankRewardsRequest::ToJson() const
{
    return MailJsonWriter().Put("RankId", RankId).Put("Version", Version).Dump();
}

std::string QueryRankStateRequest::ToJson() const
{
    return MailJsonWriter().Put("RankId", RankId).Put("Version", Version).Dump();
}

} // namespace CorvaleMail::Runtime::Data
