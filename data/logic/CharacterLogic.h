#pragma once

#include "data/config/ConfigEnums.h"
#include "data/logic/AttrValue.h"
#include "data/logic/NetDictionary.h"
#include "data/logic/NetString.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Halvek::Logic {

// (partner kind, fight attribute, amount): a wheel-treasure fight bonus for partners of one kind.
using PartnerFightBonus = std::tuple<Config::MonsterType, FightAttrType, int>;
using PartnerFightBonusMap = NetDictionary<int, std::vector<PartnerFightBonus>>;

// The run state every character of a life shares: identity, life attributes with their floor and the
// fatigue cap, fight attributes with the HP cap and death, fight-only extras, special abilities and
// effects. Fields are public and in declaration order under their saved names: they are the schema of
// the "Player" save, and the save walks them.
class CharacterLogic : public std::enable_shared_from_this<CharacterLogic> {
public:
    CharacterLogic() = default;
    virtual ~CharacterLogic() = default;
    CharacterLogic(const CharacterLogic&) = default;
    CharacterLogic& operator=(const CharacterLogic&) = default;

    // Virtual operations, in slot order.
    virtual void Init();
    virtual void Dead();
    virtual void Reborn();
    virtual void SetAttr(AttrType type, int value, bool isAdd);
    virtual void CheckAttrMinLimit(AttrType type);
    virtual void CheckAttrMaxLimit(AttrType type);
    virtual int GetAttr(AttrType type) const;
    virtual void Load();
    virtual void CheckMinLimit(FightAttrType type);
    virtual void CheckMaxLimit(FightAttrType type);
    virtual void SetFightAttr(FightAttrType type, int value, bool isAdd, bool isFight);
    virtual int GetFightAttr(FightAttrType type) const;
    virtual void ResetExtraFightAttr();
    virtual void SetSpecialAttr(Config::SpecialEffectType type, float value, bool isPer);

    // Properties
    const std::string& Name() const { return _name; }
    void SetName(const std::string& name) { _name = name; }
    int Id() const { return _id; }
    void SetId(int id) { _id = id; }
    bool IsDead() const { return _isDead; }
    bool IsCaught() const { return _isCaught; }
    void SetIsCaught(bool caught) { _isCaught = caught; }
    Config::CharacterType CurType() const { return _curType; }

    // Life attribute limits: only Fatigue has one, FatigueLimit.
    bool JudgeAttrHasLimit(AttrType type) const;
    AttrType GetAimAttrLimit(AttrType type) const;
    int GetAttrLimitValue(AttrType type) const;

    // Fight state
    void ResetDefence();
    void ResetAtkCount();
    void ResetFirstAtkCount();
    void ResetAtkRound();
    bool JudgeHasSpecialAttr(Config::SpecialFightAttr type) const;
    void SetFightAttrToLimit(FightAttrType type);
    void SetExtraFightAttr(FightAttrType type, int value, bool isAdd);
    int GetFightAttrLimit(FightAttrType type) const;
    void SetSpecialEffect(Config::SpecialFightAttr type);
    void RemoveSpecialEffect(Config::SpecialFightAttr type);
    void RemoveSpecialAttr(Config::SpecialFightAttr type);
    float GetSpecialEffectValue(Config::SpecialEffectType type) const;
    void ResetFoundFoodCount();
    // Each point of shield absorbs two points of damage.
    void HurtInFight(int realValue);

    // The asset address of the character's icon ("PlayerIcon_<id>" or the record's Icon); "" when none.
    std::string GetIconAddress() const;
    static bool JudgeHasAni(int id, bool isPartner);

    // Saved fields, in declaration order.
    NetString _name;
    int _id = 0;
    bool _isDead = false;
    bool _isCaught = false;
    NetDictionary<AttrType, int> _attrs;
    Config::CharacterType _curType = Config::CharacterType::Mortal;
    PartnerFightBonusMap r_RandPartnerAddFAttrs;
    float BodyRate = 1;
    int curDefence = 0;
    NetDictionary<FightAttrType, int> _fightAttrs;
    int CurFightHp = 0;
    int CurAtkCount = 0;
    int AtkRound = 1;
    NetDictionary<FightAttrType, int> _extraFightAttrs;
    std::vector<Config::SpecialFightAttr> SpecialFightAttrs;
    int ActPartnerId = 0;
    float GetDefValue = 0;
    bool NearDeath = false;
    NetDictionary<Config::SpecialEffectType, Other::AttrValue> specialAttr;
    int foundFoodCount = 0;

protected:
    // The player's wheel-treasure and title bonuses that the effective reads add; 0 for other characters.
    virtual int AttrBonus(AttrType type) const;
    virtual int FightAttrBonus(FightAttrType type) const;
    int StoredFightAttr(FightAttrType type) const;
};

} // namespace Halvek::Logic
