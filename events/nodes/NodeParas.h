#pragma once

#include "data/logic/LogicEnums.h"
#include "events/graph/EventEnums.h"

#include <algorithm>
#include <functional>
#include <string>

namespace Halvek::Event {

// What the dice challenge is opened with (the challenge panel reads these fields). FinishAc hears the
// verdict and FinishValueAc the final total when the player accepts; BackGroundAc hears the current
// total when the app loses focus with the panel open.
struct DicePara {
    std::function<void(bool)> FinishAc;
    Logic::AttrType ExtraAttrType = Logic::AttrType::Willpower;
    bool HasNeedValue = false;
    int NeedValue = 0;
    std::function<void(int)> FinishValueAc;
    std::function<void(int)> BackGroundAc;

    DicePara& SetFinishAc(std::function<void(bool)> ac)
    {
        FinishAc = std::move(ac);
        return *this;
    }
    DicePara& SetBackGroundAc(std::function<void(int)> ac)
    {
        BackGroundAc = std::move(ac);
        return *this;
    }
    DicePara& SetFinishValueAc(std::function<void(int)> ac)
    {
        FinishValueAc = std::move(ac);
        return *this;
    }
    DicePara& SetNeed(int value)
    {
        HasNeedValue = true;
        NeedValue = value;
        return *this;
    }
    DicePara& SetAttrType(Logic::AttrType type)
    {
        ExtraAttrType = type;
        return *this;
    }
};

// What the process panel is opened with: the kind of process, what runs when the panel has played it,
// the result text, and the two sides of a fight with its outcome.
struct ProcessPara {
    Event::ProcessType ProcessType = Event::ProcessType::Fight;
    std::function<void()> FinishAc;
    std::string Info;
    int LeftCount = 0;
    int RightCount = 0;
    bool IsSuc = false;

    ProcessPara& SetProcessType(Event::ProcessType type)
    {
        ProcessType = type;
        return *this;
    }
    ProcessPara& SetFinish(std::function<void()> ac)
    {
        FinishAc = std::move(ac);
        return *this;
    }
    ProcessPara& SetInfo(std::string info)
    {
        Info = std::move(info);
        return *this;
    }
    // The stage holds at most three pieces a side and at least one.
    ProcessPara& SetFightPara(int left, int right, bool isSuc)
    {
        LeftCount = std::clamp(left, 1, 3);
        RightCount = std::clamp(right, 1, 3);
        IsSuc = isSuc;
        return *this;
    }
};

} // namespace Halvek::Event
