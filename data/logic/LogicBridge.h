/*
 * Gives the configuration rules read and write access to the run state through the RunStateBridge
 * interface. The calls fall into groups by their target: any character, a partner, or the current
 * player with its party and found items. AsPartner, AsPlayer and AsCharacter lead from one view to
 * another. The class declares no fields of its own, so what a setter changes lives in the object
 * passed to it.
 */
#pragma once

#include "data/config/RunStateBridge.h"

namespace Halvek::Logic {

// The configuration rules' view of the real run state: characters, the current player and its party. Installed while a player exists (LogicContext).
class LogicBridge : public Config::RunStateBridge {
public:
    int GetFightAttr(const CharacterLogic& c, FightAttrType type) const override;
    int GetFightAttrLimit(const CharacterLogic& c, FightAttrType type) const override;
    int CurFightHp(const CharacterLogic& c) const override;
    int GetAttr(const CharacterLogic& c, AttrType type) const override;
    void SetAttr(CharacterLogic& c, AttrType type, int value, bool isAdd) override;
    void SetFightAttr(CharacterLogic& c, FightAttrType type, int value, bool isAdd, bool isFight) override;
    void SetExtraFightAttr(CharacterLogic& c, FightAttrType type, int value, bool isAdd) override;
    void SetSpecialEffect(CharacterLogic& c, Config::SpecialFightAttr type) override;
    void RemoveSpecialEffect(CharacterLogic& c, Config::SpecialFightAttr type) override;
    void SetGetDefValue(CharacterLogic& c, float value) override;
    void SetActPartnerId(CharacterLogic& c, int id) override;
    // Ownership stays where it was: a raw pointer goes in and a raw pointer comes out, so the
    // result must not outlive the character.
    PartnerLogic* AsPartner(CharacterLogic* c) const override;
    PlayerLogic* AsPlayer(CharacterLogic* c) const override;

    int PartnerId(const PartnerLogic& p) const override;
    Config::MonsterType PartnerMonsterType(const PartnerLogic& p) const override;
    bool PartnerIsDead(const PartnerLogic& p) const override;
    int TeamKill(const PartnerLogic& p) const override;
    int KillCount(const PartnerLogic& p) const override;
    float TotalDistance(const PartnerLogic& p) const override;
    void SetExpAttr(PartnerLogic& p, Config::ExpSkillType type, float value, bool isAdd) override;
    CharacterLogic* LastAtkCharacter(const PartnerLogic& p) const override;
    // Takes a const partner but returns a mutable character, which the caller can then pass to
    // setters such as SetAttr.
    CharacterLogic* AsCharacter(const PartnerLogic* p) const override;

    PlayerLogic* Player() const override;
    CharacterLogic* PlayerAsCharacter() const override;
    // The vector belongs to the caller, the partners in it do not.
    std::vector<PartnerLogic*> Partners() const override;
    bool HasTraveledEvent(const std::string& guid) const override;
    bool HasOccuredEvent(const std::string& guid) const override;
    bool HasDefeatedEnemy(int id) const override;
    int GetFinishedEveCount() const override;
    float GetOverDistance() const override;
    int TitleAddGetItemCountRate() const override;
    std::pair<int, int> AttrIncByFood() const override;
    void SetExtraTravelAttr(PlayerLogic& p, Config::TravelAttrType type, float value, bool isAdd) override;

    // effectDesc is a non-const reference, so a text can come back beside the bool.
    bool GiveFoundItem(Config::ItemType type, int id, int count, std::string& effectDesc) override;
    void UseFoundItem(Config::ItemType type, int id, int count) override;
    std::string GetAttrTypeName(AttrType type) const override;
};

} // namespace Halvek::Logic
