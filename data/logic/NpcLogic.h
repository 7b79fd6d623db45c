#pragma once

#include "data/config/ConfigEnums.h"
#include "data/logic/NetDictionary.h"
#include "data/logic/NetString.h"

#include <string>

namespace Halvek::Logic {

// A person met in an event graph, named by a graph parameter, with a favour that events test and change.
class NpcLogic {
public:
    // From the graph's integer parameter: its name and value.
    void Init(const std::string& paraName, int paraValue);
    void SetAttr(EventEditor::Task::Action::NpcAttrType type, int value, bool isAdd);
    bool CheckAttr(EventEditor::Task::Action::NpcAttrType type, int cpValue, Config::CompareType compare) const;
    int GetNpcAttr(EventEditor::Task::Action::NpcAttrType type) const;

    int Id() const { return id; }
    const std::string& Name() const { return name; }

    int id = 0;
    NetString name;
    NetDictionary<EventEditor::Task::Action::NpcAttrType, int> npcAttrs;
};

} // namespace Halvek::Logic
