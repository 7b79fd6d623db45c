#pragma once

#include "data/config/ConfigEnums.h"
#include "data/config/RunState.h"

#include <functional>
#include <string>
#include <vector>

namespace Halvek::Config {

struct EventTreeData;

// What the configuration rules need of the run state, the fight screen and the game's services. The
// record rules are specified against `CharacterLogic`, `GameMgr.Instance.player`, the fight panel and the
// message bus, which live in other parts of the game; they reach them only through this one interface so
// that the records build and test on their own. The game installs its implementation at start-up; without
// one every query answers "no player, no fight" and every change does nothing.
class RunStateBridge {
public:
    virtual ~RunStateBridge() = default;

    static RunStateBridge& Current();
    // nullptr restores the neutral bridge. The caller keeps ownership.
    static void Install(RunStateBridge* bridge);

    // Characters
    virtual int GetFightAttr(const Logic::CharacterLogic& c, Logic::FightAttrType type) const;
    virtual int GetFightAttrLimit(const Logic::CharacterLogic& c, Logic::FightAttrType type) const;
    virtual int CurFightHp(const Logic::CharacterLogic& c) const;
    virtual int GetAttr(const Logic::CharacterLogic& c, Logic::AttrType type) const;
    virtual void SetAttr(Logic::CharacterLogic& c, Logic::AttrType type, int value, bool isAdd);
    virtual void SetFightAttr(Logic::CharacterLogic& c, Logic::FightAttrType type, int value, bool isAdd,
                              bool isFight);
    virtual void SetExtraFightAttr(Logic::CharacterLogic& c, Logic::FightAttrType type, int value, bool isAdd);
    virtual void SetSpecialEffect(Logic::CharacterLogic& c, SpecialFightAttr type);
    virtual void RemoveSpecialEffect(Logic::CharacterLogic& c, SpecialFightAttr type);
    virtual void SetGetDefValue(Logic::CharacterLogic& c, float value);
    virtual void SetActPartnerId(Logic::CharacterLogic& c, int id);
    virtual Logic::PartnerLogic* AsPartner(Logic::CharacterLogic* c) const;
    virtual Logic::PlayerLogic* AsPlayer(Logic::CharacterLogic* c) const;

    // Partners
    virtual int PartnerId(const Logic::PartnerLogic& p) const;
    virtual MonsterType PartnerMonsterType(const Logic::PartnerLogic& p) const;
    virtual bool PartnerIsDead(const Logic::PartnerLogic& p) const;
    virtual int TeamKill(const Logic::PartnerLogic& p) const;
    virtual int KillCount(const Logic::PartnerLogic& p) const;
    virtual float TotalDistance(const Logic::PartnerLogic& p) const;
    virtual void SetExpAttr(Logic::PartnerLogic& p, ExpSkillType type, float value, bool isAdd);
    virtual Logic::CharacterLogic* LastAtkCharacter(const Logic::PartnerLogic& p) const;
    virtual Logic::CharacterLogic* AsCharacter(const Logic::PartnerLogic* p) const;

    // The current life (`GameMgr.Instance.player`) and the game's state
    virtual Logic::PlayerLogic* Player() const;
    virtual Logic::CharacterLogic* PlayerAsCharacter() const;
    virtual std::vector<Logic::PartnerLogic*> Partners() const;
    virtual bool HasTraveledEvent(const std::string& guid) const;
    virtual bool HasOccuredEvent(const std::string& guid) const;
    virtual bool HasDefeatedEnemy(int id) const;
    virtual int GetFinishedEveCount() const;
    virtual float GetOverDistance() const;
    virtual int TitleAddGetItemCountRate() const;
    // (chance, amount) of the wheel treasure that gives fatigue after food.
    virtual std::pair<int, int> AttrIncByFood() const;
    virtual void SetExtraTravelAttr(Logic::PlayerLogic& p, TravelAttrType type, float value, bool isAdd);
    virtual bool IsInFight() const;

    // The fight screen
    virtual bool IsFightPanelOpen() const;
    virtual int FightEnemyCount() const;
    virtual std::vector<Logic::CharacterLogic*> FightAimEnemies(Logic::CharacterLogic* c) const;
    virtual void RecoverBaseSkeleton(Logic::CharacterLogic* c);

    // Travel steps: the journey screen, items, tips, achievements and saves
    virtual void SetTravelPause(bool paused);
    virtual void OccurEvent(const EventTreeData& event, std::function<void()> finish);
    // Gives the found item; returns the text of its effect for `count` pieces, or "" when there is none.
    virtual bool GiveFoundItem(ItemType type, int id, int count, std::string& effectDesc);
    virtual void UseFoundItem(ItemType type, int id, int count);
    virtual void ShowTip(const std::string& text, float offsetY, std::function<void()> finish);
    virtual void AddAchieveCount(AchieveActionType type, int count);
    virtual std::string GetAttrTypeName(Logic::AttrType type) const;
    virtual void Save();
};

} // namespace Halvek::Config
