#pragma once

#include "data/config/ConfigEnums.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Event {
class DelayNode;
}

namespace Halvek::Mgr {

enum class ActionResult { Success = 0, Failed = 1 };

// Scratch state of the event running on the journey screen. Nothing here is saved: the journey screen
// copies what a restart needs into the replay record.
class EventMgr {
public:
    static EventMgr& Instance();

    // Tap gate of the event cards, cleared while a step's cards are being built.
    bool CanClick() const { return canClick; }
    void SetCanClick(bool value) { canClick = value; }
    // Result of the last apprentice game.
    ActionResult CurResult() const { return curResult; }
    void SetCurResult(ActionResult value) { curResult = value; }
    std::vector<std::shared_ptr<Event::DelayNode>>& DelayNodes() { return delayNodes; }

    void SetEveTags(const std::vector<Config::EveTag>& tags);
    bool JudgeEveHasTag(Config::EveTag aimTag) const;
    // Developer log of the current area's tags.
    void ShowEveTags() const;
    // Asks the journey screen to build each delayed node.
    void CheckDelayNode() const;

    // Extra text of the current step (an item gained, an attribute changed).
    std::string ExtraInfo;
    // The cause of death of this life, for the end-of-life text.
    std::string DieInfo;
    std::vector<Config::EveTag> CurEveTags;

private:
    bool canClick = true;
    std::vector<std::shared_ptr<Event::DelayNode>> delayNodes;
    ActionResult curResult = ActionResult::Success;
};

} // namespace Halvek::Mgr
