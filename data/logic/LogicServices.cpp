/*
 * Gives every LogicServices call a default, so the run state works without a UI, meta records or a
 * fight screen. Calls without a result do nothing, queries answer false, zero or empty, and
 * OccurEvent alone calls back. A derived class such as MetaServices overrides what it can serve
 * and inherits the rest.
 */
#include "data/logic/LogicServices.h"

namespace Halvek::Logic {

void LogicServices::Send(const std::string&, std::any) {}
void LogicServices::OpenForm(const std::string&, std::any) {}
void LogicServices::AddREquipConditionProcess(Config::RUnlockConditionType, int, int, AttrType, FightAttrType,
                                              Config::MonsterType, Config::ItemType, WeatherType, int,
                                              const std::string&)
{
}
void LogicServices::AddAchieveCountByType(Config::AchieveActionType, int) {}
void LogicServices::CheckAimTypeAchieve(Config::AchieveActionType) {}
void LogicServices::UnlockNewCharacter() {}
void LogicServices::AddManualItemByType(UI::ManualItemType, int) {}
std::vector<std::pair<AttrType, int>> LogicServices::SoulAttr() const { return {}; }
void LogicServices::SetEventExtraInfo(const std::string&) {}
void LogicServices::Save() {}
// Without a journey screen nothing can hold the step, so it finishes at once rather than never.
void LogicServices::OccurEvent(const Config::EventTreeData&, std::function<void()> finish)
{
    // Calling an empty std::function throws, so the check lets a caller pass no callback. The
    // callback runs before OccurEvent returns, so the caller's own state must be ready by then.
    if (finish) {
        finish();
    }
}
bool LogicServices::IsPlayerStateFight() const { return false; }
bool LogicServices::IsFightPanelOpen() const { return false; }
int LogicServices::FightEnemyCount() const { return 0; }
std::vector<CharacterLogic*> LogicServices::FightAimEnemies(CharacterLogic*) const { return {}; }
void LogicServices::SetCurChoosePartnerFightAttr(FightAttrType, float) {}
void LogicServices::PauseRandCountEnemyAction(int, float) {}
void LogicServices::FightTakeEffectByType(Config::BabelEffectType, int, float) {}
void LogicServices::SetBabelItemEffect(Config::BabelEffectType, std::shared_ptr<BabelEffectLogic>) {}

} // namespace Halvek::Logic
