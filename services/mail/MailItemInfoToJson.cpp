/*
 * Gathers the reward's parts as string pairs in a fixed order, then copies them into a JSON object
 * and dumps it as text.
 */
#include "services/mail/MailItemInfoToJson.h"

#include <nlohmann/json.hpp>

void MailItemInfoToJson::DicToJson()
{
    using Halvek::Config::EnumName;
    // Without this, a second call would carry over pairs from the previous reward type.
    mailRewardInfoDic.clear();
    mailRewardInfoDic.emplace_back("RewardType", EnumName(RewardType));
    mailRewardInfoDic.emplace_back("Count", std::to_string(Count));
    if (RewardType == Halvek::Config::RewardType::Consumables) {
        mailRewardInfoDic.emplace_back("ConsumablesType", EnumName(ConsumablesType));
    } else if (RewardType == Halvek::Config::RewardType::Item) {
        mailRewardInfoDic.emplace_back("ItemType", EnumName(ItemType));
        mailRewardInfoDic.emplace_back("Id", std::to_string(Id));
    }
    // The ordered type keeps insertion order; plain json would sort the keys.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : mailRewardInfoDic) object[key] = value;
    JsonOutPutString = object.dump();
}
