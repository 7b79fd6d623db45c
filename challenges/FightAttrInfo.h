#pragma once

#include "data/logic/LogicEnums.h"

#include <string>

namespace Halvek {

// The display names of the fight attributes, and the caps the characters' fight attributes keep.
class FightAttrInfo {
public:
    // "生命值", "生命上限", "攻击力", "攻击目标数量", "攻击速度"; empty for every other type.
    static std::string GetFightAttrName(Logic::FightAttrType type);
    // Only Hp is held under a limit.
    static bool JudgeHasLimit(Logic::FightAttrType type);
    static Logic::FightAttrType GetLimitType(Logic::FightAttrType type);
};

} // namespace Halvek
