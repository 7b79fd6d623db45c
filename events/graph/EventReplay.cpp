/*
 * Records the steps a player takes through an event and plays them back to bring a graph to the
 * same point again. The log lives in the player's curEventNodeOptions; Replay works through its
 * own copy with a cursor, which self-driven nodes also move when they take their entries. The
 * revertEventOver flag separates the two modes: while it is false, ContinueEvent and
 * RecordSelfStep do nothing, and Replay sets it to true when it is done. Entries are matched by
 * position, so their order in the log must hold.
 */
#include "events/graph/EventReplay.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "events/graph/EventTree.h"

#include <cstdio>

namespace Halvek::Event {

namespace {
// Starts as false, so live steps are not accepted until Replay has run or the flag is set.
bool revertEventOver = false;
} // namespace

EventReplay& EventReplay::Instance()
{
    static EventReplay instance;
    return instance;
}

bool EventReplay::RevertEventOver()
{
    return revertEventOver;
}

void EventReplay::SetRevertEventOver(bool value)
{
    revertEventOver = value;
    if (value) {
        Instance().active_ = false;
    }
}

bool EventReplay::Replaying() const
{
    return !revertEventOver;
}

std::string EventReplay::NewParaGuid()
{
    Engine::Random& random = Engine::Random::Global();
    char text[40];
    // Four 32-bit draws fill 36 characters, which fit the buffer with the ending zero. The middle
    // draws are split in halves: 0x12345678 prints as 1234-5678.
    const unsigned a = random.NextUInt(), b = random.NextUInt(), c = random.NextUInt(), d = random.NextUInt();
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", a, b >> 16, b & 0xffffu, c >> 16, c & 0xffffu, d);
    return text;
}

void EventReplay::Record(const std::shared_ptr<Event::EventNodeRecordPara>& entry)
{
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (player == nullptr || !entry) {
        return;
    }
    if (entry->paraGuid.empty()) {
        entry->paraGuid = NewParaGuid();
    }
    auto& log = player->curEventNodeOptions;
    bool replaced = false;
    for (auto& e : log) {
        // An entry with a known guid is replaced in place, which keeps its position for the
        // replay.
        if (e && e->paraGuid == entry->paraGuid) {
            e = entry;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        log.push_back(entry);
    }
    Save();
}

void EventReplay::RecordSelfStep(int index, const char* mark, std::tuple<int, int> dice)
{
    // During a replay the step is already in the log; adding it again would double it.
    if (Replaying()) {
        return;
    }
    auto entry = std::make_shared<Event::EventNodeRecordPara>();
    entry->paraGuid = NewParaGuid();
    entry->OptionIndex = index;
    entry->DiceResult = dice;
    entry->CurExtraInfo = mark;
    // A fresh guid matches no entry: append without the search.
    if (Logic::PlayerLogic* player = Logic::LogicContext::Player()) {
        player->curEventNodeOptions.push_back(std::move(entry));
        Save();
    }
}

std::string EventReplay::PeekMarker() const
{
    if (!active_ || cursor_ >= log_.size() || !log_[cursor_]) {
        return {};
    }
    return log_[cursor_]->CurExtraInfo;
}

std::shared_ptr<Event::EventNodeRecordPara> EventReplay::TakeNext()
{
    if (!active_ || cursor_ >= log_.size()) {
        return nullptr;
    }
    return log_[cursor_++];
}

std::shared_ptr<Event::EventNodeRecordPara> EventReplay::TakeMarked(const char* mark)
{
    // On another mark the cursor stays put, leaving the entry for whoever it belongs to.
    // PeekMarker gives an empty string at the end of the log.
    if (PeekMarker() != mark) {
        return nullptr;
    }
    return TakeNext();
}

void EventReplay::ContinueEvent(EventTree& tree, int index, bool withExtraInfo)
{
    if (!revertEventOver || tree.currentNode == nullptr) {
        return;
    }
    ETNode* node = tree.currentNode;
    auto entry = std::make_shared<Event::EventNodeRecordPara>();
    entry->paraGuid = NewParaGuid();
    if (node->RecordsAsDice()) {
        // Index 0 is success and any other index failure; ContinueStep turns the flag back into 0
        // or 1.
        entry->DiceNodeResult = index == 0;
    } else {
        entry->OptionIndex = index;
    }
    entry->CurExtraInfo = node->HasOwnContinue() ? kBranchMark : kStepMark;
    if (withExtraInfo) {
        entry->ExtralInfo = Mgr::EventMgr::Instance().ExtraInfo;
    }
    RunStep([&] {
        // Appended before continuing, so that what the next nodes record by themselves follows it.
        if (Logic::PlayerLogic* player = Logic::LogicContext::Player()) {
            player->curEventNodeOptions.push_back(entry);
        }
        const int branch = node->ContinueStep(index);
        // The log shares this entry, so the change reaches it before RunStep saves. If a node
        // asked with index 0 takes branch 2, the log holds 2 and the replay goes straight there.
        if (node->HasOwnContinue() && branch >= 0) {
            entry->OptionIndex = branch;
        }
    });
}

void EventReplay::RunStep(const std::function<void()>& step)
{
    // Every save asked for inside, by the nodes, the cards or the journey screen, waits for the end of
    // the step and goes with this one.
    const Mgr::ProfileMgr::SaveHold hold;
    step();
    Mgr::ProfileMgr::Get().Save();
}

void EventReplay::Save() const
{
    Mgr::ProfileMgr::Get().Save();
}

void EventReplay::ContinueStep(EventTree& tree, int index, const std::shared_ptr<Event::EventNodeRecordPara>& entry,
                               bool isReplay)
{
    ETNode* node = tree.currentNode;
    if (node == nullptr) {
        return;
    }
    if (isReplay && entry && entry->CurExtraInfo == kBranchMark) {
        // The branch was recorded as taken; the state it was judged on is gone.
        tree.Continue(index);
        return;
    }
    if (isReplay && entry && entry->CurExtraInfo == kStepMark && node->RecordsAsDice()) {
        // Such a step is stored as a success flag with OptionIndex left at 0.
        index = entry->DiceNodeResult ? 0 : 1;
    }
    node->ContinueStep(index);
}

void EventReplay::Replay(EventTree& tree, const std::function<void()>& startGraph,
                         const std::function<void(const ReplayedStep&)>& onStep)
{
    auto start = [&] {
        if (startGraph) {
            startGraph();
        } else if (!tree.isRunning()) {
            tree.StartGraph(nullptr, {});
        }
    };
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    log_.clear();
    cursor_ = 0;
    markedLog_ = false;
    if (player != nullptr) {
        log_ = player->curEventNodeOptions;
    }
    for (const auto& e : log_) {
        markedLog_ = markedLog_ || (e && !e->CurExtraInfo.empty());
    }
    // The flag is set before the start, so self-driven nodes at the beginning record their steps
    // as live ones.
    if (log_.empty() || revertEventOver) {
        SetRevertEventOver(true);
        log_.clear();
        start();
        return;
    }
    active_ = true;
    // Started inside the replay: self-driven nodes at the start take their own entries.
    start();
    while (cursor_ < log_.size() && tree.isRunning()) {
        // The cursor moves on before the step runs, so nodes entered by it take the entries that
        // follow. It may therefore advance by more than one per round.
        auto entry = log_[cursor_++];
        if (!entry) {
            continue;
        }
        ReplayedStep step;
        step.from = tree.currentNode;
        step.entry = entry;
        ContinueStep(tree, entry->OptionIndex, entry, true);
        if (onStep) {
            step.to = tree.isRunning() ? tree.currentNode : nullptr;
            // Either this step's own entry or the last one a self-driven node took during it.
            step.lastTaken = log_[cursor_ - 1];
            step.last = cursor_ >= log_.size() || step.to == nullptr;
            onStep(step);
        }
    }
    if (cursor_ < log_.size()) {
        Engine::Log::Warning("事件回放提前结束：记录与事件图不符（" + tree.name + "）");
    }
    active_ = false;
    SetRevertEventOver(true);
    log_.clear();
    // Entered again after the flag is set, so what the node does now counts as live.
    if (tree.isRunning() && tree.currentNode != nullptr && tree.currentNode->ReenterAfterReplay()) {
        tree.EnterNode(tree.currentNode);
    }
}

} // namespace Halvek::Event
