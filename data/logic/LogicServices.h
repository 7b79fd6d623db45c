#pragma once

#include "data/config/ConfigEnums.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Halvek::Config {
struct EventTreeData;
}

namespace Halvek::Logic {

class BabelEffectLogic;
class CharacterLogic;
class PartnerLogic;

// Argument bags the run state hands to panels. The UI's own bags take their place once the panels exist;
// the fields are those the panels read. The tip bags are the UI's own (data/ui/TipParas.h).
struct UpgradePara {
    std::shared_ptr<PartnerLogic> CurPartner;
    std::function<void()> FinishAc;
    std::string Info;
};
struct GiveNamePara {
    std::shared_ptr<PartnerLogic> CurPartner;
    std::function<void()> ExtraAction;
};
struct SkillInfoPara {
    int PartnerId = 0;
    std::string Info;
};

// Everything the run state reaches outside itself: the UI message bus and form manager, the meta state
// across lives, the running-event state and the fight screen's statics. Those live in subsystems that are
// built elsewhere; the game installs one implementation, tests install fakes. The defaults do nothing and
// answer "no fight", so the run state works on its own.
class LogicServices {
public:
    virtual ~LogicServices() = default;

    // UI message bus (synchronous; without a receiver nothing happens) and form manager (mode Cover).
    virtual void Send(const std::string& key, std::any payload);
    virtual void OpenForm(const std::string& formClass, std::any para);

    // Meta state (GeneralInfo, RouletteInfo) and the running event (EventMgr).
    virtual void AddREquipConditionProcess(Config::RUnlockConditionType type, int valueX, int valueY, AttrType attr,
                                           FightAttrType fightAttr, Config::MonsterType monster,
                                           Config::ItemType itemType, WeatherType weather, int valueQ,
                                           const std::string& text);
    virtual void AddAchieveCountByType(Config::AchieveActionType type, int count);
    virtual void CheckAimTypeAchieve(Config::AchieveActionType type);
    virtual void UnlockNewCharacter();
    virtual void AddManualItemByType(UI::ManualItemType type, int id);
    // The wheel's soul attribute points, in map order.
    virtual std::vector<std::pair<AttrType, int>> SoulAttr() const;
    virtual void SetEventExtraInfo(const std::string& info);
    virtual void Save();

    // The journey screen: starting a side event of a travel step.
    virtual void OccurEvent(const Config::EventTreeData& event, std::function<void()> finish);

    // The fight screen and the game's player state.
    virtual bool IsPlayerStateFight() const;
    virtual bool IsFightPanelOpen() const;
    virtual int FightEnemyCount() const;
    virtual std::vector<CharacterLogic*> FightAimEnemies(CharacterLogic* c) const;
    virtual void SetCurChoosePartnerFightAttr(FightAttrType type, float addValue);
    virtual void PauseRandCountEnemyAction(int count, float pauseTime);
    virtual void FightTakeEffectByType(Config::BabelEffectType type, int valueX, float valueY);
    // FightPanel.BabelItemEffects[type] = effect.
    virtual void SetBabelItemEffect(Config::BabelEffectType type, std::shared_ptr<BabelEffectLogic> effect);
};

} // namespace Halvek::Logic
