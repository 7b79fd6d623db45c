/*
 * Forwards the meta-state calls to the GeneralInfo, RouletteInfo and ProfileMgr singletons, which
 * are looked up anew on each call, so the class keeps no state or reference. Only SoulAttr
 * reshapes what it gets. The UI, event and fight calls are not overridden and keep the
 * LogicServices defaults.
 */
#include "data/logic/MetaServices.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/RouletteInfo.h"
#include "data/mgr/ProfileMgr.h"

namespace Halvek::Logic {

void MetaServices::AddREquipConditionProcess(Config::RUnlockConditionType type, int valueX, int valueY, AttrType attr,
                                             FightAttrType fightAttr, Config::MonsterType monster,
                                             Config::ItemType itemType, WeatherType weather, int valueQ,
                                             const std::string& text)
{
    GeneralInfo::Instance().AddREquipConditionProcess(type, valueX, valueY, attr, fightAttr, monster, itemType, weather,
                                                      valueQ, text);
}

void MetaServices::AddAchieveCountByType(Config::AchieveActionType type, int count)
{
    GeneralInfo::Instance().AddAchieveCountByType(type, count);
}

void MetaServices::CheckAimTypeAchieve(Config::AchieveActionType type)
{
    GeneralInfo::Instance().CheckAimTypeAchieve(type);
}

void MetaServices::UnlockNewCharacter()
{
    GeneralInfo::Instance().UnlockNewCharacter();
}

void MetaServices::AddManualItemByType(UI::ManualItemType type, int id)
{
    GeneralInfo::Instance().AddManualItemByType(type, id);
}

std::vector<std::pair<AttrType, int>> MetaServices::SoulAttr() const
{
    // Copies the entries into pairs in the order the record is walked; the caller may change the
    // result without touching the record.
    std::vector<std::pair<AttrType, int>> out;
    for (const auto& e : RouletteInfo::Instance().SoulAttr()) out.emplace_back(e.key, e.value);
    return out;
}

void MetaServices::Save()
{
    // No other method of this class calls Save.
    Mgr::ProfileMgr::Get().Save();
}

} // namespace Halvek::Logic
