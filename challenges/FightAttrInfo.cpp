/*
 * Gives fight attributes their Chinese display names and tells which of them is capped, and by
 * which other attribute.
 */
#include "challenges/FightAttrInfo.h"

namespace Halvek {

std::string FightAttrInfo::GetFightAttrName(Logic::FightAttrType type)
{
    using Logic::FightAttrType;
    switch (type) {
    case FightAttrType::Hp: return "生命值";
    case FightAttrType::HpLimit: return "生命上限";
    case FightAttrType::Atk: return "攻击力";
    case FightAttrType::AtkAimCount: return "攻击目标数量";
    case FightAttrType::AtkSpeed: return "攻击速度";
    default: return {};
    }
}

bool FightAttrInfo::JudgeHasLimit(Logic::FightAttrType type)
{
    return type == Logic::FightAttrType::Hp;
}

// The argument is ignored and HpLimit comes back for every type, so ask JudgeHasLimit first.
Logic::FightAttrType FightAttrInfo::GetLimitType(Logic::FightAttrType)
{
    return Logic::FightAttrType::HpLimit;
}

} // namespace Halvek
