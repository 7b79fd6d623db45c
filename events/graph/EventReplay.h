#pragma once

#include "data/logic/EventNodeRecordPara.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Halvek::Event {

class ETNode;
class EventTree;

// One fed step of a replay, as the journey screen shows it: the node it left, the node it reached (null
// when the graph ended there), the entry fed, the last entry taken during the step (a node that decided
// by itself may have taken its own after the fed one) and whether it was the final one.
struct ReplayedStep {
    ETNode* from = nullptr;
    ETNode* to = nullptr;
    std::shared_ptr<Event::EventNodeRecordPara> entry;
    std::shared_ptr<Event::EventNodeRecordPara> lastTaken;
    bool last = false;
};

// The replay record of the running event: the journey screen's continue step that writes it, and the
// replay that feeds it back after a restart.
//
// Entries written here carry a mark in `CurExtraInfo` (stored as null by older versions): a tapped step,
// a step through a kind's own continue operation (its `OptionIndex` is the branch taken), a branch that
// a node decided by itself, and a check-per-step redirect. A log with marks replays every decision from
// the log; a log without (an old save) replays as before, deciding unrecorded branches anew. A log that
// ends on a node waiting for its panel leaves the node standing, and the panel shows once the replay ends.
class EventReplay {
public:
    static constexpr const char* kStepMark = "Step";
    static constexpr const char* kBranchMark = "Branch";
    static constexpr const char* kAutoMark = "Auto";
    static constexpr const char* kCheckPerStepMark = "CheckPerStep";

    static EventReplay& Instance();

    // The journey screen's replay-over flag: false from the start of the process until the saved event
    // has been replayed; raised once, then it stays raised.
    static bool RevertEventOver();
    static void SetRevertEventOver(bool value);

    // True while recorded steps are being fed back.
    bool Replaying() const;
    bool MarkedLog() const { return markedLog_; }

    // The journey screen's continue step outside a replay: records the step, continues the current node
    // (through its kind's own operation) and saves all files. Ignored while the replay runs. The event's
    // extra text goes with the step unless `withExtraInfo` is false.
    void ContinueEvent(EventTree& tree, int index, bool withExtraInfo = true);

    // Runs one step of the player's (a tap, the end of a roll or of a panel) and then saves all files once:
    // what the nodes it enters record on the way is saved with what they change, not before it, and any
    // other save asked for during the step is that one save. A step run inside another saves with the
    // outer one.
    void RunStep(const std::function<void()>& step);

    // Takes the player's log, starts the graph through `startGraph` (the owner's start, or a plain start
    // when empty), feeds every entry, then raises the flag and lets a node that stood during the replay
    // run for real. An empty log, or a flag already raised, raises the flag and only starts the graph.
    // `onStep` hears of every fed entry once the graph has moved on it (the node started on is the `from`
    // of the first).
    void Replay(EventTree& tree, const std::function<void()>& startGraph = {},
                const std::function<void(const ReplayedStep&)>& onStep = {});

    // For nodes that decide by themselves. Outside a replay: appends a marked entry and saves (nothing
    // without a player; inside a step, with the step). Inside: the mark of the next entry, and taking it.
    void RecordSelfStep(int index, const char* mark, std::tuple<int, int> dice = {0, 0});
    std::string PeekMarker() const;
    // True while the replay runs and every entry of the log has been fed: a node entered now is where the
    // saved event stopped, and one that waits for a panel stands and is entered again once the replay ends.
    bool FedEveryEntry() const { return active_ && cursor_ >= log_.size(); }
    // The next entry when it carries the mark (consumed), else null.
    std::shared_ptr<Event::EventNodeRecordPara> TakeMarked(const char* mark);
    // The next entry whatever its mark (consumed), else null.
    std::shared_ptr<Event::EventNodeRecordPara> TakeNext();

    // Appends or replaces (same paraGuid) an entry and saves (inside a step, with the step); used by the
    // condition node's roll.
    void Record(const std::shared_ptr<Event::EventNodeRecordPara>& entry);

    static std::string NewParaGuid();

private:
    void ContinueStep(EventTree& tree, int index, const std::shared_ptr<Event::EventNodeRecordPara>& entry, bool isReplay);
    // Saves all files; inside a step, with the step.
    void Save() const;

    std::vector<std::shared_ptr<Event::EventNodeRecordPara>> log_;
    std::size_t cursor_ = 0;
    bool active_ = false;
    bool markedLog_ = false;
};

} // namespace Halvek::Event
