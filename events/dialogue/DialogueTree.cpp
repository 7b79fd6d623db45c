/*
 * Runs a dialogue graph by turning its current node into a request for the presenter and moving on
 * when that request is answered. StartDialogue leads to Enter, which follows jumpers and raises a
 * line or choice request; the answer goes through Leave to the next Enter or to Stop. Each request
 * carries the serial number of its moment, and pausing, stopping or entering a node changes that
 * number, which makes older answers void. Handlers may call back into the tree during an event, so
 * state is updated before events are raised.
 */
#include "events/dialogue/DialogueTree.h"

#include "engine/core/Log.h"

namespace Halvek::Dialogue {

EventSignal<DialogueTree> DialogueTree::OnDialogueStarted;
EventSignal<DialogueTree> DialogueTree::OnDialoguePaused;
EventSignal<DialogueTree> DialogueTree::OnDialogueFinished;
EventSignal<SubtitlesRequestInfo> DialogueTree::OnSubtitlesRequest;
EventSignal<MultipleChoiceRequestInfo> DialogueTree::OnMultipleChoiceRequest;

std::unique_ptr<DTNode> CreateDialogueNode(const std::string& kind)
{
    // These strings must match the KindName of each class; an unknown kind gives null, which the
    // caller has to handle.
    if (kind == "StatementNode") return std::make_unique<StatementNode>();
    if (kind == "MultipleChoiceNode") return std::make_unique<MultipleChoiceNode>();
    if (kind == "FinishNode") return std::make_unique<FinishNode>();
    if (kind == "Jumper") return std::make_unique<Jumper>();
    return nullptr;
}

DialogueTree::~DialogueTree()
{
    // A dialogue dropped while it runs still tells the presenter, so nothing of it stays on screen.
    if (running_) {
        // Cleared before the event so that a handler calling Stop on this tree returns at once.
        // The finish callback is not run on this path.
        running_ = false;
        ++serial_;
        OnDialogueFinished.Raise(*this);
    }
}

DTNode* DialogueTree::AddNode(std::unique_ptr<DTNode> node)
{
    // The tree takes ownership, and nodes live on the heap, so the returned pointer stays valid
    // while nodes_ grows.
    node->graph_ = this;
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
}

DTConnection* DialogueTree::Connect(DTNode* source, DTNode* target)
{
    auto connection = std::make_unique<DTConnection>();
    connection->sourceNode = source;
    connection->targetNode = target;
    // The order of Connect calls sets the branch index: the first call for a source becomes branch
    // 0, the next branch 1. The source keeps a plain pointer while connections_ owns the object.
    source->out_.push_back(connection.get());
    connections_.push_back(std::move(connection));
    return connections_.back().get();
}

DTNode* DialogueTree::FindNode(const std::string& nodeId) const
{
    for (const auto& node : nodes_) {
        if (node->id == nodeId) return node.get();
    }
    return nullptr;
}

DialogueTree::ActorParameter* DialogueTree::GetParameterByName(const std::string& parameterName)
{
    for (ActorParameter& p : actorParameters) {
        if (p.name == parameterName) return &p;
    }
    return nullptr;
}

IEventActor* DialogueTree::Proxy(const std::string& actorName)
{
    // Created on first use and kept by name, so repeated lines of one speaker get the same actor,
    // and the pointer lasts as long as the tree.
    auto& proxy = proxies_[actorName];
    if (!proxy) proxy = std::make_unique<Event::EventActor>(actorName);
    return proxy.get();
}

IEventActor* DialogueTree::ResolveActor(const std::string& actorName)
{
    if (actorName.empty() || actorName == INSTIGATOR_NAME) return agent_ ? agent_ : Proxy("Null Instigator");
    if (ActorParameter* p = GetParameterByName(actorName); p && p->actor) return p->actor;
    return Proxy(actorName);
}

void DialogueTree::StartDialogue(IEventActor* instigator, std::function<void(bool)> callback)
{
    // An ignored start does not run its callback, whereas a missing start node below reports false
    // through it.
    if (running_) {
        Engine::Log::Warning("dialogue \"" + name + "\" is already running; the second start is ignored");
        return;
    }
    if (prime_ == nullptr) {
        Engine::Log::Error("dialogue \"" + name + "\" has no start node");
        if (callback) callback(false);
        return;
    }
    agent_ = instigator;
    callback_ = std::move(callback);
    running_ = true;
    paused_ = false;
    OnDialogueStarted.Raise(*this);
    // A handler of the start event may already have stopped the dialogue; entering the prime node
    // then would show a line of an ended dialogue.
    if (running_) Enter(prime_);
}

void DialogueTree::Stop(bool success)
{
    if (!running_) return;
    running_ = false;
    paused_ = false;
    current_ = nullptr;
    ++serial_;
    // A finish handler may release the last reference to this tree. The weak pointer is a local,
    // so it can still be read then, while no member can.
    std::weak_ptr<int> alive = life_;
    OnDialogueFinished.Raise(*this);
    if (alive.expired()) return;
    // Moved to a local first because the callback may start this tree again, which stores a new
    // callback_, or destroy the tree.
    std::function<void(bool)> callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback(success);
}

void DialogueTree::Pause()
{
    if (!running_ || paused_) return;
    paused_ = true;
    // Voids the request on screen; current_ is kept so that Resume can enter the same node under a
    // new serial.
    ++serial_;
    OnDialoguePaused.Raise(*this);
}

void DialogueTree::Resume()
{
    if (!running_ || !paused_) return;
    paused_ = false;
    if (current_) Enter(current_);
}

void DialogueTree::Leave(DTNode* from, int index)
{
    // A line without a connection calls this with index 0 and OutCount 0, which ends the dialogue
    // as a success; so does a choice index out of range.
    if (index < 0 || index >= from->OutCount()) {
        Stop(true);
        return;
    }
    Enter(from->outConnections()[static_cast<std::size_t>(index)]->targetNode);
}

void DialogueTree::Enter(DTNode* node)
{
    // Up to 64 jumpers in a row are followed; a 65th, reached with jumps at 64, stops the dialogue
    // as failed.
    for (int jumps = 0; auto* jumper = dynamic_cast<Jumper*>(node); ++jumps) {
        if (jumper->target == nullptr || jumps >= kMaxJumps) {
            Engine::Log::Error("dialogue \"" + name + "\": jumper \"" + jumper->id +
                               (jumper->target ? "\" runs in a cycle" : "\" has no target"));
            Stop(false);
            return;
        }
        node = jumper->target;
    }
    current_ = node;
    const int serial = ++serial_;
    // Tested first in the check below, since an answer may arrive after the tree is gone and the
    // other conditions read its members.
    std::weak_ptr<int> alive = life_;
    // A request answered late (after a pause, a stop or a newer node) is ignored.
    auto stillCurrent = [this, alive, serial] { return !alive.expired() && running_ && !paused_ && serial_ == serial; };

    if (auto* line = dynamic_cast<StatementNode*>(node)) {
        SubtitlesRequestInfo info;
        info.actor = ResolveActor(line->actorName);
        info.statement = line->statement;
        info.Continue = [this, line, stillCurrent] {
            if (stillCurrent()) Leave(line, 0);
        };
        // The handler may answer inside Raise, which runs the next Enter before this one returns,
        // so nothing of the tree is touched afterwards.
        OnSubtitlesRequest.Raise(info);
    } else if (auto* choice = dynamic_cast<MultipleChoiceNode*>(node)) {
        std::vector<std::pair<Event::Statement, int>> options;
        for (std::size_t i = 0; i < choice->availableChoices.size(); ++i) {
            // The position travels with the option and comes back as the branch index for Leave.
            options.emplace_back(choice->availableChoices[i].statement, static_cast<int>(i));
        }
        MultipleChoiceRequestInfo info(ResolveActor(choice->actorName), std::move(options), choice->availableTime,
                                       [this, choice, stillCurrent](int index) {
            if (stillCurrent()) Leave(choice, index);
        });
        info.showLastStatement = choice->showLastStatement;
        OnMultipleChoiceRequest.Raise(info);
    } else if (auto* finish = dynamic_cast<FinishNode*>(node)) {
        Stop(finish->finishState);
    }
}

} // namespace Halvek::Dialogue
