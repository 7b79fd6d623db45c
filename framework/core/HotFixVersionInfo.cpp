/*
 * Converts the version record between JSON text and HotFixVersionInfo. Reading is strict about
 * kinds but lenient about absence: the first field of a wrong kind rejects the whole text, while a
 * missing or null one keeps its default. Writing puts out every field, and both directions use
 * ordered JSON so that the libraries keep their order.
 */
#include "framework/core/HotFixVersionInfo.h"

#include "engine/core/JsonParse.h"

#include <nlohmann/json.hpp>

#include <type_traits>

namespace Corvale::Framework::Runtime {

namespace {

// Reads one field into out when present; false (with the reason) when it has the wrong kind.
template <class T>
bool ReadField(const nlohmann::ordered_json& object, const char* name, T& out, std::string& error)
{
    const auto it = object.find(name);
    // An explicit null counts as absent, so out keeps the value it had.
    if (it == object.end() || it->is_null()) return true;
    bool fits = false;
    // The kind is checked before get, which would throw on a mismatch or quietly convert a number.
    // Integers must be written as such: 12 fits, 12.0 and "12" do not.
    if constexpr (std::is_same_v<T, bool>) fits = it->is_boolean();
    else if constexpr (std::is_same_v<T, std::string>) fits = it->is_string();
    else fits = it->is_number_integer();
    if (!fits) {
        error = std::string("the field ") + name + " has the wrong kind";
        return false;
    }
    out = it->get<T>();
    return true;
}

} // namespace

std::optional<HotFixVersionInfo> HotFixVersionInfo::FromJson(std::string_view text, std::string* error)
{
    std::string reason;
    // Lets each exit store its reason and return nothing in one statement; callers that pass no
    // error pointer lose only the reason.
    auto fail = [&](std::string why) -> std::optional<HotFixVersionInfo> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Ordered: the libraries keep the reply's order.
    const auto parsed = Engine::ParseJson<nlohmann::ordered_json>(text);
    // Excessive nesting keeps the parser's own message; all other failures share the general one
    // below.
    if (!parsed.ok() && parsed.error().kind == Engine::JsonParseError::Kind::TooDeep) return fail(parsed.error().message);
    if (!parsed.ok() || !parsed.value().is_object()) return fail("not a JSON object");
    const nlohmann::ordered_json& json = parsed.value();
    HotFixVersionInfo info;
    // The chain stops at the first bad field, so reason names exactly that one.
    if (!ReadField(json, "IsNormalUpdate", info.IsNormalUpdate, reason) ||
        !ReadField(json, "CurrentBuildVersionUpdateTips", info.CurrentBuildVersionUpdateTips, reason) ||
        !ReadField(json, "IsInWhiteList", info.IsInWhiteList, reason) || !ReadField(json, "SumSize", info.SumSize, reason)) {
        return fail(reason);
    }
    if (const auto hashes = json.find("DllHashs"); hashes != json.end() && !hashes->is_null()) {
        if (!hashes->is_object()) return fail("the field DllHashs has the wrong kind");
        for (const auto& [name, entry] : hashes->items()) {
            // One bad library rejects the whole record, so a caller never gets a partial list.
            if (!entry.is_object()) return fail("the library " + name + " is not an object");
            DllInfo dll;
            if (!ReadField(entry, "Name", dll.Name, reason) || !ReadField(entry, "Size", dll.Size, reason) ||
                !ReadField(entry, "Md5", dll.Md5, reason) || !ReadField(entry, "IsHot", dll.IsHot, reason) ||
                !ReadField(entry, "Persistent", dll.Persistent, reason)) {
                return fail("the library " + name + ": " + reason);
            }
            // The key is the member name in the JSON, which need not equal the Name field inside
            // the entry.
            info.DllHashs.Set(name, std::move(dll));
        }
    }
    return info;
}

std::string HotFixVersionInfo::ToJson() const
{
    nlohmann::ordered_json json;
    json["IsNormalUpdate"] = IsNormalUpdate;
    json["CurrentBuildVersionUpdateTips"] = CurrentBuildVersionUpdateTips;
    json["IsInWhiteList"] = IsInWhiteList;
    // Created as an object up front: with no libraries it is written as {} and not as null.
    nlohmann::ordered_json hashes = nlohmann::ordered_json::object();
    for (const auto& entry : DllHashs) {
        const DllInfo& dll = entry.value;
        hashes[entry.key] = {
            {"Name", dll.Name}, {"Size", dll.Size}, {"Md5", dll.Md5}, {"IsHot", dll.IsHot}, {"Persistent", dll.Persistent}};
    }
    json["DllHashs"] = std::move(hashes);
    json["SumSize"] = SumSize;
    // Compact output on one line. Invalid UTF-8 in a string is replaced, where the default handler
    // would throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace Corvale::Framework::Runtime
