/*
 * Keeps an NPC's id, name and a map of just those attributes that have been set. An attribute
 * never set reads as 0 in GetNpcAttr but fails every CheckAttr, even a comparison that 0 would
 * pass.
 */
#include "data/logic/NpcLogic.h"

#include "data/mgr/GameMgr.h"

namespace Halvek::Logic {

void NpcLogic::Init(const std::string& paraName, int paraValue)
{
    name = paraName;
    id = paraValue;
    npcAttrs = {};
}

void NpcLogic::SetAttr(EventEditor::Task::Action::NpcAttrType type, int value, bool isAdd)
{
    if (int* entry = npcAttrs.Find(type)) {
        *entry = isAdd ? *entry + value : value;
    } else {
        // Adding to a missing attribute stores the amount itself, as if it had started at 0.
        npcAttrs.Set(type, value);
    }
}

bool NpcLogic::CheckAttr(EventEditor::Task::Action::NpcAttrType type, int cpValue, Config::CompareType compare) const
{
    const int* entry = npcAttrs.Find(type);
    return entry != nullptr && Mgr::GameMgr::JudgeValue(*entry, cpValue, compare);
}

int NpcLogic::GetNpcAttr(EventEditor::Task::Action::NpcAttrType type) const
{
    const int* entry = npcAttrs.Find(type);
    return entry != nullptr ? *entry : 0;
}

} // namespace Halvek::Logic
