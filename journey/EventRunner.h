#pragma once

#include "journey/JourneyView.h"

#include "engine/core/Task.h"
#include "events/graph/EventReplay.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Halvek {

namespace Config {
struct EventTreeData;
} // namespace Config
namespace Event {
class EventTree;
class EventTreeController;
} // namespace Event

class JourneyRun;
struct ContinueEvePara;

// The events of a life, apart from any screen: a graph started on the life's runner, moved on by the
// player's taps and by the nodes that decide by themselves, each node it stands on dispatched to its
// card or its form, a saved event replayed up to where the player left it, and the end of an event with
// what follows it. A tap is one step, and a step is saved once, after everything it changed.
class EventRunner {
public:
    using RecordPtr = std::shared_ptr<Event::EventNodeRecordPara>;

    EventRunner(JourneyRun& run, JourneyView& view);
    ~EventRunner();
    EventRunner(const EventRunner&) = delete;
    EventRunner& operator=(const EventRunner&) = delete;

    // A fresh runner for a screen that opens anew: no graph runs on it.
    void Reset();

    // --- starting an event
    // Starts a loaded graph: the start sound, the guids and the log (unless replaying), the cards, the
    // graph on the life's runner, then its first card.
    void OccurEvent(std::shared_ptr<Event::EventTree> curEvent, bool isRevertEvent = false, int tmpIndex = 0,
                    std::function<void()> cb = {});
    // Loads the graph of a record and starts it; `ac` is the finish action (none: the default, which
    // runs a queued event or walks on).
    void OccurEvent(const Config::EventTreeData* data, std::function<void()> ac, bool isRevertEvent = false, int tmpIndex = 0,
                    std::function<void()> overAc = {}, std::function<void()> cb = {});
    // What runs when the current event is over; `runsQueue` when it is the default one, which starts a
    // queued event rather than walking on.
    void SetFinishAction(std::function<void()> ac, bool runsQueue);
    // The default finish of the event `guid`: it counts as finished, then the queue or the road follows.
    void SetDefaultFinish(const std::string& guid, bool finishFirst);
    void CreateByInfo(Event::EventTree* etree, bool isRevertEvent = false, int tmpIndex = 0, std::function<void()> cb = {});
    void CreateEventByKey(const std::string& key, std::function<void()> finish = {}, bool isRevertEvent = false, int tmpIndex = 0,
                          std::function<void(bool)> cb = {});
    void CreateRandEventByKey(const std::string& key);
    void CreateEventByNode(Event::ETNode* node);
    // A life resumed inside the event `guid`: its saved steps replayed (with `replay`), or `notFound`
    // when the event is gone.
    void ResumeEvent(const std::string& guid, bool replay, std::function<void()> notFound);

    // --- advancing
    // Runs `step` as one step of play: whatever it asks to save is written once, at its end.
    static void Step(const std::function<void()>& step);
    // The player's tap on a card (0) or on a choice: one step; ignored while a replay runs.
    void Tap(int index);
    void Tap(const ContinueEvePara& para);
    void ContinueEvent(int index, bool isRevertEvent = false, std::function<void()> cb = {}, bool isRevertLast = false,
                       RecordPtr tmpPara = nullptr);
    void ContinueEvent(const ContinueEvePara& para, bool isRevertEvent = false, std::function<void()> cb = {},
                       bool isRevertLast = false);
    bool ContinueCurNode(Event::EventTree* tree, int index);
    void DealFullEventOver();
    void OverCurEvent();
    // The developer's shortcut: the running event taken along its first branches while they move it.
    void TestContinue();

    // --- the node dispatch
    // What the node the graph stands on opens; `linkedCard` when a chosen card already shows it.
    void RefreshCurEvent(Event::EventTree* tree, bool linkedCard = false, bool canClick = true, bool isRevertEvent = false,
                         bool isRevertLast = false, int optionIndex = 0, std::function<void()> cb = {},
                         RecordPtr tmpPara = nullptr);

    // --- the replay of a saved event
    // The last card takes taps again after a replayed challenge, and the graph goes back to the node in
    // front of it, with the saved steps since it taken back.
    Engine::Task<> BackLastInfoUINodeHelp(Event::EventTree* tree, std::function<void()> cb);
    // The node the graph came from before `node`, action nodes skipped.
    static Event::ETNode* PreNode(Event::ETNode* node);

    // --- state
    // The graph now running on the life's runner, or null.
    Event::EventTree* CurTree() const;
    // The node the last continue left.
    Event::ETNode* PreviousNode() const { return preNode_; }
    bool HasFinishAc() const { return static_cast<bool>(finishAc_); }
    // The options taken on the choice nodes of the replay under way.
    const std::vector<int>& ChosenOptions() const { return choosedOptionIndex_; }
    // The cards are gone: the graphs they were shown for may go too (the running one stays).
    void ForgetShownGraphs() { shownGraphs_.clear(); }

private:
    Engine::Task<> OccurEventCor(std::optional<Config::EventTreeData> data, std::function<void()> ac, bool isRevertEvent,
                                 int tmpIndex, std::function<void()> overAc, std::function<void()> cb,
                                 std::function<void()> failed);
    Engine::Task<> CreateEventByKeyCor(std::string key, std::function<void()> finish, bool isRevertEvent, int tmpIndex,
                                       std::function<void(bool)> cb);
    Engine::Task<> CreateRandEventByKeyCor(std::string key);
    // Starts a graph on the runner; the graphs of the cards still shown are kept alive with them.
    void StartGraph(const std::shared_ptr<Event::EventTree>& tree);
    // The first card of a graph standing on `node` (while replaying, the node it started on).
    void CreateByInfoAt(Event::EventTree* etree, Event::ETNode* node, bool isRevertEvent, int tmpIndex, std::function<void()> cb);
    void ShowCard(Event::ETNode* node, const CardShow& how, std::function<void()> cb);
    void ContinueHelp(int index, bool withExtraInfo, bool isRevertEvent, bool canClick, std::function<void()> cb,
                      bool isRevertLast, int optionIndex, RecordPtr tmpPara);
    // True when the graph is over: the event is finished.
    bool FinishIfOver(Event::EventTree* tree);
    // A continue on branch 0 that the runner makes by itself; one that would leave the graph standing on
    // `node` takes the first branch instead.
    void AutoContinue(Event::ETNode* node);
    void RunFinish();
    Engine::Task<> DispatchCor(Event::EventTree* tree, Event::ETNode* node, bool linkedCard, bool canClick, bool isRevertEvent,
                               bool isRevertLast, int optionIndex, std::function<void()> cb, RecordPtr tmpPara);
    // A replay that ends on a card of the pot escape reopens its form once the replay is over.
    std::function<void()> ReopenPotEscape(const Event::ETNode* node, std::function<void()> cb);
    // The callback of a resumed event once its first card is shown: the cards of the saved steps.
    void ReplayStarter(bool found, const std::function<void()>& notFound);
    Engine::Task<> RevertEventOverCor();
    void Bind(Engine::Task<> task);

    JourneyRun& run_;
    JourneyView& view_;
    std::unique_ptr<Event::EventTreeController> controller_;
    std::function<void()> finishAc_;
    // Whether `finishAc_` is the default one, which starts a queued event, rather than one that walks on.
    bool finishRunsQueue_ = false;
    Event::ETNode* preNode_ = nullptr;
    std::vector<Event::ReplayedStep> replaySteps_;
    std::vector<std::shared_ptr<Event::EventTree>> shownGraphs_;
    Event::ETNode* autoContinueFrom_ = nullptr;
    std::vector<int> choosedOptionIndex_;
};

} // namespace Halvek
