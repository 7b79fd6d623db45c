/*
 * Keeps a character's attributes in two layers. Lasting life and fight attributes are stored in
 * dictionaries and clamped after each write through the setters here, and a stored HP of zero
 * leads to Dead. The running fight works on curDefence, CurFightHp, CurAtkCount and AtkRound,
 * which the Reset methods fill from the effective fight attributes; call them before HurtInFight
 * spends the values. Effective reads add the virtual bonus hooks, which are zero here, so a
 * derived class can raise a value without touching what is stored.
 */
#include "data/logic/CharacterLogic.h"

#include "data/logic/LogicContext.h"
#include "data/mgr/ConfigDataMgr.h"

#include <algorithm>
#include <cmath>

namespace Halvek::Logic {

void CharacterLogic::Init()
{
    _isCaught = false;
    _attrs = {};
    _fightAttrs = {};
}

void CharacterLogic::Dead()
{
    _isDead = true;
}

void CharacterLogic::Reborn()
{
    _isDead = false;
}

// Writes first and clamps afterwards, so an addition may pass a limit for a moment. The floor
// comes before the cap, and both checks are virtual.
void CharacterLogic::SetAttr(AttrType type, int value, bool isAdd)
{
    if (int* entry = _attrs.Find(type)) {
        *entry = isAdd ? *entry + value : value;
    } else {
        _attrs.Set(type, value);
    }
    CheckAttrMinLimit(type);
    CheckAttrMaxLimit(type);
}

void CharacterLogic::CheckAttrMinLimit(AttrType type)
{
    if (int* entry = _attrs.Find(type); entry != nullptr && *entry <= 0) {
        *entry = 0;
    }
}

void CharacterLogic::CheckAttrMaxLimit(AttrType type)
{
    // The cap is tested only when Fatigue itself is written. Lowering FatigueLimit leaves a higher
    // Fatigue in place until its next write.
    if (type != AttrType::Fatigue) {
        return;
    }
    // Both sides are effective values; the effective cap is written into the base entry.
    const int limit = GetAttr(AttrType::FatigueLimit);
    if (limit < GetAttr(AttrType::Fatigue)) {
        _attrs.Set(AttrType::Fatigue, limit);
    }
}

int CharacterLogic::GetAttr(AttrType type) const
{
    const int* entry = _attrs.Find(type);
    // A missing entry reads 0 without the bonus, whereas GetFightAttr adds its bonus even when
    // nothing is stored.
    if (entry == nullptr) {
        return 0;
    }
    return *entry + AttrBonus(type);
}

void CharacterLogic::Load() {}

void CharacterLogic::CheckMinLimit(FightAttrType type)
{
    if (int* entry = _fightAttrs.Find(type); entry != nullptr && *entry < 0) {
        *entry = 0;
    }
}

void CharacterLogic::CheckMaxLimit(FightAttrType type)
{
    if (type != FightAttrType::Hp) {
        return;
    }
    // Compares stored values only; extras and bonuses do not raise this cap. Without an HpLimit
    // entry HP has no upper bound.
    const int* limit = _fightAttrs.Find(FightAttrType::HpLimit);
    int* hp = _fightAttrs.Find(FightAttrType::Hp);
    if (limit != nullptr && hp != nullptr && *limit < *hp) {
        *hp = *limit;
    }
}

void CharacterLogic::SetFightAttr(FightAttrType type, int value, bool isAdd, bool)
{
    if (int* entry = _fightAttrs.Find(type)) {
        *entry = isAdd ? *entry + value : value;
    } else {
        _fightAttrs.Set(type, value);
    }
    CheckMinLimit(type);
    CheckMaxLimit(type);
    // Tested after clamping, so HP 3 with -8 added is stored as 0 and then counts as death. The
    // stored value decides, not the effective one.
    if (type == FightAttrType::Hp && StoredFightAttr(FightAttrType::Hp) <= 0) {
        Dead();
    }
}

int CharacterLogic::GetFightAttr(FightAttrType type) const
{
    int value = StoredFightAttr(type);
    if (const int* extra = _extraFightAttrs.Find(type)) {
        value += *extra;
    }
    return value + FightAttrBonus(type);
}

void CharacterLogic::ResetExtraFightAttr()
{
    _extraFightAttrs.Clear();
}

// An existing entry is always added to; there is no way to overwrite it from here. isPer chooses
// which of the two parts grows, and the other stays as it is.
void CharacterLogic::SetSpecialAttr(Config::SpecialEffectType type, float value, bool isPer)
{
    if (auto* entry = specialAttr.Find(type)) {
        (isPer ? entry->perValue : entry->fixedValue) += value;
        return;
    }
    Other::AttrValue created;
    (isPer ? created.perValue : created.fixedValue) = value;
    specialAttr.Set(type, created);
}

bool CharacterLogic::JudgeAttrHasLimit(AttrType type) const
{
    return type == AttrType::Fatigue;
}

AttrType CharacterLogic::GetAimAttrLimit(AttrType) const
{
    // The answer is the same for whatever type is asked, so it only has meaning after
    // JudgeAttrHasLimit has returned true.
    return AttrType::FatigueLimit;
}

int CharacterLogic::GetAttrLimitValue(AttrType) const
{
    return GetAttr(AttrType::FatigueLimit);
}

void CharacterLogic::ResetDefence()
{
    curDefence = GetFightAttr(FightAttrType::Defence);
    // Restoring the shield also refills the fight HP to its effective limit, so calling this in
    // mid-fight heals the character fully.
    CurFightHp = GetFightAttr(FightAttrType::HpLimit);
}

void CharacterLogic::ResetAtkCount()
{
    CurAtkCount = GetFightAttr(FightAttrType::AtkAimCount);
}

void CharacterLogic::ResetFirstAtkCount()
{
    const int a = GetFightAttr(FightAttrType::AtkAimCount);
    // A negative first-round bonus is ignored: 2 targets with +1 give 3, while 2 with -1 stay at
    // 2.
    CurAtkCount = std::max(a, a + GetFightAttr(FightAttrType::FirstRoundAim));
}

void CharacterLogic::ResetAtkRound()
{
    AtkRound = JudgeHasSpecialAttr(Config::SpecialFightAttr::AtkTwice) ? 2 : 1;
}

bool CharacterLogic::JudgeHasSpecialAttr(Config::SpecialFightAttr type) const
{
    return std::find(SpecialFightAttrs.begin(), SpecialFightAttrs.end(), type) != SpecialFightAttrs.end();
}

void CharacterLogic::SetFightAttrToLimit(FightAttrType type)
{
    if (type == FightAttrType::Hp) {
        SetFightAttr(FightAttrType::Hp, GetFightAttr(FightAttrType::HpLimit), false, false);
    }
}

// Defence and Hp change the running fight values and refresh the panel; other types go into the
// extras that GetFightAttr adds, and return before the message is sent. Hp is capped at the
// effective limit but has no floor here, and reaching zero does not call Dead.
void CharacterLogic::SetExtraFightAttr(FightAttrType type, int value, bool isAdd)
{
    if (type == FightAttrType::Defence) {
        curDefence = isAdd ? curDefence + value : value;
    } else if (type == FightAttrType::Hp) {
        CurFightHp = std::min(isAdd ? CurFightHp + value : value, GetFightAttr(FightAttrType::HpLimit));
    } else {
        if (int* entry = _extraFightAttrs.Find(type)) {
            *entry = isAdd ? *entry + value : value;
        } else {
            _extraFightAttrs.Set(type, value);
        }
        return;
    }
    LogicContext::Send("FightPanelRefreshCharacterHpInfo", this);
}

int CharacterLogic::GetFightAttrLimit(FightAttrType type) const
{
    return type == FightAttrType::Hp ? GetFightAttr(FightAttrType::HpLimit) : 0;
}

void CharacterLogic::SetSpecialEffect(Config::SpecialFightAttr type)
{
    if (!JudgeHasSpecialAttr(type)) {
        SpecialFightAttrs.push_back(type);
    }
}

void CharacterLogic::RemoveSpecialEffect(Config::SpecialFightAttr type)
{
    // SetSpecialEffect refuses duplicates, so for abilities added through it, erasing the first
    // match removes the ability completely.
    const auto it = std::find(SpecialFightAttrs.begin(), SpecialFightAttrs.end(), type);
    if (it != SpecialFightAttrs.end()) {
        SpecialFightAttrs.erase(it);
    }
}

void CharacterLogic::RemoveSpecialAttr(Config::SpecialFightAttr type)
{
    RemoveSpecialEffect(type);
}

float CharacterLogic::GetSpecialEffectValue(Config::SpecialEffectType type) const
{
    const auto* entry = specialAttr.Find(type);
    if (entry == nullptr) {
        return 0;
    }
    // The percentage scales the fixed part: fixed 10 with 20 percent gives 12. A percentage
    // without a fixed part therefore yields 0.
    return entry->fixedValue * (entry->perValue / 100.0f + 1.0f);
}

void CharacterLogic::ResetFoundFoodCount()
{
    foundFoodCount = static_cast<int>(std::ceil(GetSpecialEffectValue(Config::SpecialEffectType::FindFoodCount)));
}

void CharacterLogic::HurtInFight(int realValue)
{
    // The shield breaks only when damage exceeds twice its points. With shield 5 and damage 13,
    // ten are absorbed, HP loses 3 and the shield drops to 0.
    if (2 * curDefence < realValue) {
        CurFightHp += 2 * curDefence - realValue;
        curDefence = 0;
        if (CurFightHp <= 0) {
            // NearDeath is spent by the first blow that would kill: the character stays at 1 HP,
            // and the next such blow reaches Dead.
            if (NearDeath) {
                NearDeath = false;
                CurFightHp = 1;
            } else {
                Dead();
            }
        }
        return;
    }
    // Half the damage is rounded up, so damage 7 costs 4 points. The branch above has taken every
    // hit larger than twice the shield, so this cannot push a shield below zero.
    curDefence -= static_cast<int>(std::ceil(static_cast<float>(realValue) * 0.5f));
}

std::string CharacterLogic::GetIconAddress() const
{
    const auto& config = Mgr::ConfigDataMgr::Instance();
    switch (_curType) {
    case Config::CharacterType::Mortal: return "PlayerIcon_" + std::to_string(_id);
    case Config::CharacterType::Varnholt: {
        const auto* god = config.GetGodDataById(_id);
        return god != nullptr ? god->Icon : std::string();
    }
    case Config::CharacterType::Monster: {
        const auto* partner = config.GetPartnerDataById(_id);
        return partner != nullptr ? partner->Icon : std::string();
    }
    }
    return {};
}

bool CharacterLogic::JudgeHasAni(int id, bool isPartner)
{
    // Characters other than partners are settled by the id range alone; partners need the
    // configured list, and without that configuration the answer is false.
    if (!isPartner) {
        return id >= 0 && id <= 3;
    }
    const auto* config = Mgr::ConfigDataMgr::Instance().GetPartnerConfig();
    return config != nullptr &&
        std::find(config->HasAniPartners.begin(), config->HasAniPartners.end(), id) != config->HasAniPartners.end();
}

int CharacterLogic::AttrBonus(AttrType) const
{
    return 0;
}

int CharacterLogic::FightAttrBonus(FightAttrType) const
{
    return 0;
}

int CharacterLogic::StoredFightAttr(FightAttrType type) const
{
    const int* entry = _fightAttrs.Find(type);
    return entry != nullptr ? *entry : 0;
}

} // namespace Halvek::Logic
