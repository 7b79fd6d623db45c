/*
 * Reads two kinds of ad settings from JSON, with opposite attitudes to mistakes. FromJson keeps
 * going, gathers every error it meets and still returns what it could read, so its caller must
 * look at the error list. Parse is all or nothing: the first problem discards the whole rate file.
 * Both use IsInt32 before narrowing a number to int.
 */
#include "services/CorvaleAdConfig.h"

#include "engine/io/JsonFile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string_view>

namespace CorvaleMultiAd {

namespace {

using Engine::JsonReader;

bool IsInt32(const nlohmann::ordered_json& value)
{
    if (!value.is_number_integer()) return false;
    // Non-negative numbers are parsed as unsigned and compared as such: 2147483647 passes,
    // 2147483648 does not. Without this test, get<int> would narrow a larger value silently.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    // Negative numbers come here; -2147483648 is the lowest accepted. A number written 5.0 is a
    // float and was already turned away.
    const std::int64_t v = value.get<std::int64_t>();
    return v >= INT_MIN && v <= INT_MAX;
}

void ReportUnknownFields(const nlohmann::ordered_json& object, const std::string& pointer,
                         std::initializer_list<std::string_view> known, JsonReader& reader)
{
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            reader.Error(JsonReader::Child(pointer, key), "no such field");
    }
}

SingleAdConfig ReadRecord(const nlohmann::ordered_json& json, const std::string& pointer, JsonReader& reader)
{
    SingleAdConfig record;
    if (!json.is_object()) {
        reader.Error(pointer, "expected an object");
        return record;
    }
    if (auto v = reader.String(json, pointer, "AdName")) record.AdName = *v;
    // An absent or rejected Rate leaves the record's default in place.
    if (json.contains("Rate")) {
        if (IsInt32(json["Rate"])) record.Rate = json["Rate"].get<int>();
        else reader.Error(JsonReader::Child(pointer, "Rate"), "expected a 32-bit integer");
    }
    if (auto v = reader.String(json, pointer, "AppId", false)) record.AppId = *v;
    if (auto v = reader.String(json, pointer, "AppKey", false)) record.AppKey = *v;
    if (auto v = reader.String(json, pointer, "RewardVideoId", false)) record.RewardVideoId = *v;
    if (json.contains("ExtraConfig")) {
        const std::string extraPointer = JsonReader::Child(pointer, "ExtraConfig");
        const auto& extra = json["ExtraConfig"];
        if (!extra.is_object()) {
            reader.Error(extraPointer, std::string("expected an object, found ") + extra.type_name());
        } else {
            for (const auto& [key, value] : extra.items()) {
                // A wrong entry is skipped and the others stay: {"a":"x","b":3} keeps a and
                // reports b.
                if (value.is_string()) record.ExtraConfig[key] = value.get<std::string>();
                else
                    reader.Error(JsonReader::Child(extraPointer, key),
                                 std::string("expected a string, found ") + value.type_name());
            }
        }
    }
    ReportUnknownFields(json, pointer, {"AdName", "Rate", "AppId", "AppKey", "RewardVideoId", "ExtraConfig"}, reader);
    return record;
}

} // namespace

SingleAdConfig SingleAdConfig::Clone(int configRate) const
{
    SingleAdConfig copy = *this;
    // Only the copy gets the new rate; the record it came from is unchanged.
    copy.Rate = configRate;
    return copy;
}

CorvaleAdConfig CorvaleAdConfig::FromJson(const nlohmann::ordered_json& json, const std::string& file,
                                          std::vector<Engine::DataError>& errors)
{
    CorvaleAdConfig config;
    JsonReader reader(file, errors);
    if (!json.is_object()) {
        reader.Error("", "must be a JSON object");
        return config;
    }
    if (const auto* list = reader.Array(json, "", "AllAdConfigs")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            // A faulty record is still added, with defaults for what could not be read, so
            // positions in the list match those in the file and in the error pointers.
            config.AllAdConfigs.push_back(ReadRecord((*list)[i], JsonReader::Child("/AllAdConfigs", i), reader));
        }
    }
    ReportUnknownFields(json, "", {"AllAdConfigs"}, reader);
    return config;
}

std::optional<RemoteAdRateConfig> RemoteAdRateConfig::Parse(const std::string& body, std::string* error)
{
    // The caller may pass null when it does not need the reason.
    auto fail = [error](std::string why) -> std::optional<RemoteAdRateConfig> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    Engine::JsonFile file = Engine::JsonFile::Parse(body, "the rate file");
    if (!file.Ok()) return fail("not JSON: " + file.error->message);
    if (!file.root.is_object()) return fail("not a JSON object");
    const auto it = file.root.find("AdRate");
    if (it == file.root.end()) return fail("no \"AdRate\" member");
    if (!it->is_object()) return fail(std::string("\"AdRate\" is ") + it->type_name() + ", not an object");
    RemoteAdRateConfig config;
    for (const auto& [name, weight] : it->items()) {
        // One bad weight drops those already gathered: {"AdRate":{"A":70,"B":30.5}} gives no
        // config, not A alone. An empty AdRate object is accepted and gives no weights.
        if (!IsInt32(weight)) return fail("the weight of a network is no integer");
        config.AdRate.emplace_back(name, weight.get<int>());
    }
    return config;
}

} // namespace CorvaleMultiAd
