#pragma once

#include "data/logic/LogicEnums.h"
#include "events/graph/EventEnums.h"

#include <functional>
#include <string>

namespace Halvek::Event {

// What the dice challenge is opened with (the challenge panel reads these fields).
struct DicePara {
    Logic::AttrType ExtraAttrType = Logic::AttrType::Willpower;
    bool HasNeedValue = false;
    int NeedValue = 0;
    std::function<void(int)> FinishValueAc;
    std::function<void(int)> BackGroundAc;

    DicePara& SetBackGroundAc(std::function<void(int)> ac) { BackGroundAc = std::move(ac); return *this; }
    DicePara& SetFinishValueAc(std::function<void(int)> ac) { FinishValueAc = std::move(ac); return *this; }
    DicePara& SetNeed(int value) { HasNeedValue = true; NeedValue = value; return *this; }
    DicePara& SetAttrType(Logic::AttrType type) { ExtraAttrType = type; return *this; }
};

// What the process panel is opened with.
struct ProcessPara {
    Event::ProcessType ProcessType = Event::ProcessType::Fight;
    std::string Info;
    int LeftCount = 1;
    int RightCount = 3;
    bool IsSuc = false;
    std::function<void()> FinishAc;
};

} // namespace Halvek::Event
