/*
 * Runs an event graph as nested calls: starting enters the current or prime node, a node that
 * passes on by itself calls Continue from its Execute, and Continue picks the target and enters it
 * before returning. The statics currentEvent and previousEvent follow which graph runs and are
 * unwound on stop or destruction. Continue also asks the replay about redirects, so a marked log
 * is followed instead of tested again.
 */
#include "events/graph/EventTree.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "events/graph/EventReplay.h"

#include <cstdio>

namespace Halvek::Event {

EventSignal<EventTree> EventTree::OnEventStarted;
EventSignal<EventTree> EventTree::OnEventPaused;
EventSignal<EventTree> EventTree::OnEventFinished;
EventSignal<ETNode> EventTree::OnNodeEntered;
EventSignal<SubtitlesRequestInfo> EventTree::OnSubtitlesRequest;
EventSignal<MultipleChoiceRequestInfo> EventTree::OnMultipleChoiceRequest;
EventTree* EventTree::currentEvent = nullptr;
EventTree* EventTree::previousEvent = nullptr;

namespace {
// Formats four 32-bit draws as 8-4-4-4-12 hex digits; a second draw of 0x1234abcd becomes
// "1234-abcd". The text takes 36 characters plus the terminator, which the buffer of 40 holds.
std::string NewGuidText()
{
    Engine::Random& random = Engine::Random::Global();
    unsigned int parts[4] = {random.NextUInt(), random.NextUInt(), random.NextUInt(), random.NextUInt()};
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", parts[0], parts[1] >> 16, parts[1] & 0xffffu, parts[2] >> 16,
                  parts[2] & 0xffffu, parts[3]);
    return text;
}
} // namespace

// --- ETNode -------------------------------------------------------------------------------------------

std::string ETNode::actorName() const
{
    // The parameter found by ID wins over the stored name, so a renamed parameter shows its new
    // name on the node.
    if (graph_ != nullptr && !_actorParameterID.empty()) {
        if (auto* p = graph_->GetParameterByID(_actorParameterID)) {
            return p->name();
        }
    }
    return _actorName;
}

void ETNode::SetActorName(const std::string& value)
{
    if (value.empty() || value == actorName()) {
        return;
    }
    _actorName = value;
    auto* p = graph_ != nullptr ? graph_->GetParameterByName(value) : nullptr;
    // A name without a parameter must clear the ID, or actorName() would go on answering with the
    // old parameter's name.
    _actorParameterID = p != nullptr ? p->ID() : std::string();
}

IEventActor* ETNode::finalActor() const
{
    if (graph_ == nullptr) {
        return nullptr;
    }
    // An empty or unknown ID gives null here and falls through to the name, which ends in a proxy;
    // null is returned only without a graph.
    if (IEventActor* a = graph_->GetActorReferenceByID(_actorParameterID)) {
        return a;
    }
    return graph_->GetActorReferenceByName(_actorName);
}

void ETNode::Reset()
{
    status = Status::Resting;
    OnReset();
}

int ETNode::ContinueStep(int index)
{
    if (graph_ != nullptr) {
        graph_->Continue(index);
    }
    return index;
}

// --- EventTree ----------------------------------------------------------------------------------------

const std::string& EventTree::ActorParameter::ID()
{
    // Made on first request, so a lookup by ID also gives IDs to the parameters it passes that
    // have none.
    if (_id.empty()) {
        _id = NewGuidText();
    }
    return _id;
}

EventTree::~EventTree()
{
    // Keeps the statics from pointing at a destroyed graph. Neither the finished signal nor the
    // callback runs here; that takes a Stop beforehand.
    if (currentEvent == this) {
        currentEvent = previousEvent;
        previousEvent = nullptr;
    }
    if (previousEvent == this) {
        previousEvent = nullptr;
    }
}

ETNode* EventTree::AddNode(std::unique_ptr<ETNode> node)
{
    node->graph_ = this;
    nodes_.push_back(std::move(node));
    if (primeNode_ == nullptr) {
        primeNode_ = nodes_.back().get();
    }
    return nodes_.back().get();
}

ETConnection* EventTree::Connect(ETNode* source, ETNode* target)
{
    // The order of Connect calls matters: the place in the source's list is the index Continue
    // takes, and the place in the target's list becomes its _preIndex.
    connections_.push_back(std::make_unique<ETConnection>(source, target));
    ETConnection* c = connections_.back().get();
    source->out_.push_back(c);
    target->in_.push_back(c);
    return c;
}

ETNode* EventTree::FindNode(const std::string& nodeId) const
{
    for (const auto& n : nodes_) {
        if (n->id == nodeId) {
            return n.get();
        }
    }
    return nullptr;
}

const std::string& EventTree::CurGuid()
{
    if (curGuid.empty()) {
        curGuid = NewGuidText();
    }
    return curGuid;
}

void EventTree::StartGraph(IEventActor* agentValue, std::function<void(bool)> callback)
{
    if (running_) {
        Engine::Log::Warning("事件图已在运行：" + name);
        return;
    }
    // All state is set before OnGraphStarted, since the graph may run to its end, callback
    // included, inside that call. A start refused above drops its callback uncalled.
    agent_ = agentValue;
    callback_ = std::move(callback);
    running_ = true;
    paused_ = false;
    OnGraphStarted();
}

void EventTree::OnGraphStarted()
{
    previousEvent = currentEvent;
    currentEvent = this;
    OnEventStarted.Raise(*this);
    // Read after the signal, so a currentNode set beforehand or by a handler wins over the prime
    // node.
    ETNode* node = currentNode != nullptr ? currentNode : primeNode_;
    if (node == nullptr) {
        Engine::Log::Error("事件图没有起始节点：" + name);
        Stop(false);
        return;
    }
    EnterNode(node);
}

void EventTree::Stop(bool success)
{
    if (!running_) {
        return;
    }
    // Lowered first, so a Stop called from a finish handler returns at once.
    running_ = false;
    paused_ = false;
    OnGraphStoped();
    // Moved out and cleared before the call, because the callback may start this graph again and
    // store a new one.
    if (auto cb = std::move(callback_)) {
        callback_ = nullptr;
        cb(success);
    }
}

void EventTree::OnGraphStoped()
{
    if (currentEvent == this) {
        currentEvent = previousEvent;
    }
    previousEvent = nullptr;
    // Cleared before the signal: handlers see no current node, and a later start begins at the
    // prime node unless one is set.
    currentNode = nullptr;
    OnEventFinished.Raise(*this);
}

void EventTree::Pause()
{
    if (!running_ || paused_) {
        return;
    }
    paused_ = true;
    OnEventPaused.Raise(*this);
}

void EventTree::Resume()
{
    if (!running_ || !paused_) {
        return;
    }
    paused_ = false;
    // Resuming enters the node afresh, so it is reset and executed again, not picked up midway.
    ETNode* node = currentNode != nullptr ? currentNode : primeNode_;
    if (node != nullptr) {
        EnterNode(node);
    }
    // The entered node may have ended the graph already, in which case no start is announced.
    if (running_) {
        OnEventStarted.Raise(*this);
    }
}

void EventTree::UpdateGraph()
{
    if (running_ && !paused_ && currentNode != nullptr && currentNode->IsUpdatable()) {
        currentNode->OnUpdate();
    }
}

void EventTree::EnterNode(ETNode* node)
{
    if (!running_ || node == nullptr) {
        return;
    }
    // The depth counts EnterNode calls still on the stack, and a node that returns to wait lets it
    // unwind. With a limit of 256, the 257th nested entry is refused and ends the event as failed.
    if (chainDepth_ >= kMaxChainedEntries) {
        // A content cycle of self-driven nodes: refuse rather than recurse without end.
        Engine::Log::Error("事件图" + name + "在节点" + node->id + "处形成无等待的循环，事件终止");
        Stop(false);
        return;
    }
    ++chainDepth_;
    // Set before the signal and Execute, because a Continue made from inside the node leaves from
    // currentNode.
    currentNode = node;
    OnNodeEntered.Raise(*node);
    node->Reset();
    const Status result = node->Execute();
    // A status the node set for itself during Execute is kept; the result fills in only when it
    // still rests after the reset.
    if (node->status == Status::Resting) {
        node->status = result;
    }
    --chainDepth_;
    if (result == Status::Error && running_) {
        Stop(false);
    }
}

void EventTree::Continue(int index)
{
    if (!running_ || currentNode == nullptr) {
        return;
    }
    // Out of range is the normal end and counts as success: with two connections, 0 and 1 move on,
    // while 2 or -1 stops. A node with no connections ends the event on any index.
    if (index < 0 || index > currentNode->OutCount() - 1) {
        Stop(true);
        return;
    }
    // Once a redirect has fired, the raised flag makes later steps skip these tests.
    if (!hasTriggerCheckNode) {
        EventReplay& replay = EventReplay::Instance();
        for (ETNode* node : CheckPerStepNodes()) {
            bool fire = false;
            if (replay.Replaying() && replay.MarkedLog()) {
                // A replay of a log that records redirects follows the log, not the final state.
                fire = replay.PeekMarker() == EventReplay::kCheckPerStepMark;
                if (fire) {
                    replay.TakeMarked(EventReplay::kCheckPerStepMark);
                }
            } else {
                fire = node->PassesPerStepCheck();
            }
            if (!fire) {
                continue;
            }
            // Raised before entering, since the node may continue at once and would otherwise be
            // redirected again.
            hasTriggerCheckNode = true;
            if (!replay.Replaying()) {
                // Recorded before the node runs, so the redirect precedes whatever the node itself
                // records. The index is -1 because no connection was taken.
                replay.RecordSelfStep(-1, EventReplay::kCheckPerStepMark);
            }
            EnterNode(node);
            return;
        }
    }
    ETConnection* connection = currentNode->outConnections()[static_cast<std::size_t>(index)];
    connection->status = Status::Success;
    ETNode* target = connection->targetNode;
    // Tells the target which incoming connection it was reached by: with parents A and B, arriving
    // from B gives 1. Two connections from the same node give the first one's place. This must
    // precede EnterNode, which replaces currentNode.
    target->_preIndex = -1;
    const auto& parents = target->inConnections();
    for (std::size_t i = 0; i < parents.size(); ++i) {
        if (parents[i]->sourceNode == currentNode) {
            target->_preIndex = static_cast<int>(i);
            break;
        }
    }
    EnterNode(target);
}

EventTree::ActorParameter* EventTree::GetParameterByID(const std::string& parameterId)
{
    for (auto& p : actorParameters) {
        if (p.ID() == parameterId) {
            return &p;
        }
    }
    return nullptr;
}

EventTree::ActorParameter* EventTree::GetParameterByName(const std::string& parameterName)
{
    for (auto& p : actorParameters) {
        if (p.name() == parameterName) {
            return &p;
        }
    }
    return nullptr;
}

IEventActor* EventTree::GetActorReferenceByID(const std::string& parameterId)
{
    if (parameterId.empty()) {
        return nullptr;
    }
    ActorParameter* p = GetParameterByID(parameterId);
    return p != nullptr ? GetActorReferenceByName(p->name()) : nullptr;
}

IEventActor* EventTree::Proxy(const std::string& actorName)
{
    // One proxy per name, owned by the graph, so repeated lookups return the same pointer for as
    // long as the graph lives.
    auto& slot = proxies_[actorName];
    if (!slot) {
        slot = std::make_unique<ProxyEventActor>(actorName);
    }
    return slot.get();
}

IEventActor* EventTree::GetActorReferenceByName(const std::string& actorName)
{
    // The reserved name is tested first, so a parameter with the same name is never consulted.
    if (actorName == INSTIGATOR_NAME) {
        return agent_ != nullptr ? agent_ : Proxy("Null Instigator");
    }
    if (ActorParameter* p = GetParameterByName(actorName); p != nullptr && p->actor() != nullptr) {
        return p->actor();
    }
    return Proxy(actorName);
}

void EventTree::SetActorReference(const std::string& actorName, IEventActor* actor)
{
    // An unknown name is ignored; no parameter is added for it.
    if (ActorParameter* p = GetParameterByName(actorName)) {
        p->SetActor(actor);
    }
}

void EventTree::SetActorReferences(const std::map<std::string, IEventActor*>& actors)
{
    for (const auto& [n, a] : actors) {
        SetActorReference(n, a);
    }
}

std::vector<std::string> EventTree::definedActorParameterNames() const
{
    std::vector<std::string> names{INSTIGATOR_NAME};
    for (const auto& p : actorParameters) {
        names.push_back(p.name());
    }
    return names;
}

std::vector<ETNode*> EventTree::CheckPerStepNodes() const
{
    // Nodes come in the order they were added, and Continue takes the first that fires.
    std::vector<ETNode*> result;
    for (const auto& n : nodes_) {
        if (n->checkPerStep) {
            result.push_back(n.get());
        }
    }
    return result;
}

void EventTree::RequestSubtitles(SubtitlesRequestInfo& info)
{
    OnSubtitlesRequest.Raise(info);
}

void EventTree::RequestMultipleChoices(MultipleChoiceRequestInfo& info)
{
    OnMultipleChoiceRequest.Raise(info);
}

// --- EventTreeController ------------------------------------------------------------------------------

void EventTreeController::StartEvent(std::shared_ptr<EventTree> tree, IEventActor* instigator, std::function<void(bool)> callback)
{
    // The given tree replaces the held one even when null; then nothing starts and the callback is
    // not called.
    graph = std::move(tree);
    if (graph) {
        graph->StartGraph(instigator, std::move(callback));
    }
}

void EventTreeController::PauseEvent()
{
    if (graph) graph->Pause();
}

void EventTreeController::StopEvent()
{
    // Stopping from here counts as success, so the callback receives true.
    if (graph) graph->Stop(true);
}

void EventTreeController::SetActorReference(const std::string& actorName, IEventActor* actor)
{
    if (graph) graph->SetActorReference(actorName, actor);
}

void EventTreeController::SetActorReferences(const std::map<std::string, IEventActor*>& actors)
{
    if (graph) graph->SetActorReferences(actors);
}

IEventActor* EventTreeController::GetActorReferenceByName(const std::string& actorName)
{
    return graph ? graph->GetActorReferenceByName(actorName) : nullptr;
}

} // namespace Halvek::Event
