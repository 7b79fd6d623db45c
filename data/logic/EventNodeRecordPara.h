#pragma once

#include "data/logic/LogicEnums.h"
#include "data/logic/NetString.h"

#include <memory>
#include <string>
#include <tuple>

namespace Halvek::UI {

// The attribute check a card showed (replayed with its step).
struct InfoConditionPara {
    bool HasCondition = false;
    Logic::AttrType AttrType = Logic::AttrType::Fatigue;
    int NeedValue = 0;
    int CurValue = 0;
    bool IsSuit = false;
};

} // namespace Halvek::UI

namespace Halvek::Event {

// One step of the running event's replay log. Only its saved shape is here; the event runtime writes and
// reads it. Names are those on disk, misspellings included.
struct EventNodeRecordPara {
    Logic::NetString paraGuid;
    int OptionIndex = 0;
    bool DiceNodeResult = false;
    Logic::NetString CurExtraInfo;
    std::tuple<int, int> DiceResult{0, 0};
    std::shared_ptr<UI::InfoConditionPara> InfoConditionPareRecord;
    Logic::NetString ExtralInfo;
};

} // namespace Halvek::Event
