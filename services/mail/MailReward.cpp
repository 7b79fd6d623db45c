/*
 * Decodes a mail attachment from JSON text into the reward's fields and lists those fields as log
 * lines. Small helpers read one key each and write to their target only when the value is usable,
 * so a bad entry never spoils the others.
 */
#include "services/mail/MailReward.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>

namespace Halvek::UI {

namespace {

// The string value of `key`; nothing when the key is missing or holds another kind of JSON value.
std::optional<std::string> StringAt(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The whole text has to be one number that fits an int: "15" gives 15, while "", "15x", "+15" and
// " 15" give nothing.
std::optional<int> DecimalOf(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A member by its exact name, or by its number written in decimal.
template <Config::ConfigEnum E>
void ReadMember(const nlohmann::json& object, const char* key, E& out)
{
    const std::optional<std::string> text = StringAt(object, key);
    if (!text) return;
    if (Config::TryParseEnum(*text, out)) return;
    // The range check comes before the cast, so no value outside the enum is stored: with a count
    // of 4, "3" is taken and "4" is ignored.
    if (const std::optional<int> number = DecimalOf(*text); number && *number >= 0 && *number < Config::EnumCount<E>())
        out = static_cast<E>(*number);
}

void ReadDecimal(const nlohmann::json& object, const char* key, int& out)
{
    if (const std::optional<std::string> text = StringAt(object, key))
        if (const std::optional<int> number = DecimalOf(*text)) out = *number;
}

} // namespace

bool MailReward::Decode(std::string_view extraInfo)
{
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // fails the next check.
    const nlohmann::json object = nlohmann::json::parse(extraInfo, nullptr, /*allow_exceptions*/ false);
    if (!object.is_object()) return false;
    ReadMember(object, "RewardType", rewardType);
    ReadDecimal(object, "Count", count);
    // The branch goes by the type now held: if "RewardType" was missing or unusable, the earlier
    // type decides which keys are read.
    if (rewardType == Config::RewardType::Consumables) {
        ReadMember(object, "ConsumablesType", consumablesType);
    } else if (rewardType == Config::RewardType::Item) {
        ReadMember(object, "ItemType", itemType);
        ReadDecimal(object, "Id", itemId);
    }
    return true;
}

std::vector<std::string> MailReward::LogLines() const
{
    return {
        "curRewardType is :" + std::string(Config::EnumName(rewardType)),
        "curItemType is :" + std::string(Config::EnumName(itemType)),
        "curConsumablesType is :" + std::string(Config::EnumName(consumablesType)),
        "curItemId is :" + std::to_string(itemId),
        "count is :" + std::to_string(count),
    };
}

} // namespace Halvek::UI
