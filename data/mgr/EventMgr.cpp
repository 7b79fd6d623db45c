/*
 * Keeps, in one shared instance, the tags of the current event and a list of delayed nodes,
 * answering queries on the tags, logging them and sending the nodes out as messages.
 */
#include "data/mgr/EventMgr.h"

#include "data/logic/LogicContext.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Halvek::Mgr {

EventMgr& EventMgr::Instance()
{
    static EventMgr instance;
    return instance;
}

// Replaces the old tags. The argument must not be CurEveTags itself, as clear() would empty it
// before the copy.
void EventMgr::SetEveTags(const std::vector<Config::EveTag>& tags)
{
    CurEveTags.clear();
    CurEveTags.insert(CurEveTags.end(), tags.begin(), tags.end());
}

bool EventMgr::JudgeEveHasTag(Config::EveTag aimTag) const
{
    return std::find(CurEveTags.begin(), CurEveTags.end(), aimTag) != CurEveTags.end();
}

void EventMgr::ShowEveTags() const
{
    std::string text;
    for (const auto tag : CurEveTags) {
        const char* name = nullptr;
        switch (tag) {
        case Config::EveTag::Partner: name = "收徒事件"; break;
        case Config::EveTag::EasyDie: name = "易死事件"; break;
        }
        if (name == nullptr) {
            continue;
        }
        if (!text.empty()) {
            text += "、";
        }
        text += name;
    }
    if (text.empty()) {
        Engine::Log::Info("当前事件没有标签");
    } else {
        Engine::Log::Info("当前事件标签为" + text);
    }
}

// Sent nodes stay in delayNodes, so a second call sends them again.
void EventMgr::CheckDelayNode() const
{
    for (const auto& node : delayNodes) {
        Logic::LogicContext::Send("MainPanelCreateEventByNode", node);
    }
}

} // namespace Halvek::Mgr
