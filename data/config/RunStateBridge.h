#pragma once

#include "data/config/ConfigEnums.h"
#include "data/config/RunState.h"

#include <functional>
#include <string>
#include <vector>

namespace Halvek::Config {

// What the configuration rules read and change of the run state. The record rules are specified against
// `CharacterLogic` and `GameMgr.Instance.player`; they reach them through this interface so that the
// records hold no run-state types. The run state installs its implementation while a player exists
// (Logic::LogicContext); without one every query answers "no player" and every change does nothing.
// The screens and the meta state are not reached through here: the rules use the UI channel, the
// combat and journey screens and the meta records directly.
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

    // Travel steps: the items found on the road
    // Gives the found item; returns the text of its effect for `count` pieces, or "" when there is none.
    virtual bool GiveFoundItem(ItemType type, int id, int count, std::string& effectDesc);
    virtual void UseFoundItem(ItemType type, int id, int count);
    virtual std::string GetAttrTypeName(Logic::AttrType type) const;
};

} // namespace Halvek::Config
