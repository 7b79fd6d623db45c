#pragma once

#include "data/logic/LogicServices.h"

namespace Halvek::Logic {

// The run state's meta-state calls answered by the real records: GeneralInfo for counters, achievements,
// roles and the codex, RouletteInfo for the soul attributes, ProfileMgr for saving. The game's installed
// services derive from it and add the UI, event and fight parts.
class MetaServices : public LogicServices {
public:
    void AddREquipConditionProcess(Config::RUnlockConditionType type, int valueX, int valueY, AttrType attr,
                                   FightAttrType fightAttr, Config::MonsterType monster, Config::ItemType itemType,
                                   WeatherType weather, int valueQ, const std::string& text) override;
    void AddAchieveCountByType(Config::AchieveActionType type, int count) override;
    void CheckAimTypeAchieve(Config::AchieveActionType type) override;
    void UnlockNewCharacter() override;
    void AddManualItemByType(UI::ManualItemType type, int id) override;
    std::vector<std::pair<AttrType, int>> SoulAttr() const override;
    void Save() override;
};

} // namespace Halvek::Logic
