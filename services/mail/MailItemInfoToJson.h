#pragma once

#include "data/config/ConfigEnums.h"
#include "data/logic/LogicEnums.h"
#include "engine/core/Component.h"

#include <string>
#include <utility>
#include <vector>

// Writes the attachment text of a mail from its parts, for whoever authors mails for the service; the
// game itself never calls it. The text is the one MailReward decodes.
class MailItemInfoToJson final : public Engine::ComponentOf<MailItemInfoToJson> {
public:
    Halvek::Config::RewardType RewardType = Halvek::Config::RewardType::Item;
    Halvek::Config::ItemType ItemType = Halvek::Config::ItemType::RouletteEquip;
    Halvek::Logic::ConsumablesType ConsumablesType{};
    int Id = 0;
    int Count = 0;
    std::string JsonOutPutString;

    // JsonOutPutString = {"RewardType":…,"Count":…} followed by "ConsumablesType" for Consumables, or by
    // "ItemType" and "Id" for Item; every value a string, the keys in that order.
    void DicToJson();

    std::string TypeName() const override { return "MailItemInfoToJson"; }

private:
    std::vector<std::pair<std::string, std::string>> mailRewardInfoDic;
};
