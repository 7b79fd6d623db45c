#pragma once

#include "events/dialogue/DialogueNodes.h"
#include "events/graph/EventTasks.h"
#include "events/graph/EventTree.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Dialogue {

using Event::EventSignal;
using Event::IEventActor;
// The requests the presenter answers: a line to show (call Continue when it is done) and a choice to
// offer (call SelectOption with the chosen option's index).
using SubtitlesRequestInfo = Event::SubtitlesRequestInfo;
using MultipleChoiceRequestInfo = Event::MultipleChoiceRequestInfo;

// A dialogue graph: spoken lines and choices between actors, joined by ordered connections. One node is
// current at a time; the five static events tell the presenter what any running dialogue needs.
class DialogueTree {
public:
    struct ActorParameter {
        std::string name;
        std::string id;
        IEventActor* actor = nullptr;
        void SetActor(IEventActor* a) { actor = a; }
    };

    static constexpr const char* INSTIGATOR_NAME = "INSTIGATOR";
    // Jumpers followed one after another within one step; more means a cycle in the content.
    static constexpr int kMaxJumps = 64;

    DialogueTree() = default;
    ~DialogueTree();
    DialogueTree(const DialogueTree&) = delete;
    DialogueTree& operator=(const DialogueTree&) = delete;

    std::string guid;
    std::string name;
    std::vector<ActorParameter> actorParameters;

    static EventSignal<DialogueTree> OnDialogueStarted;
    static EventSignal<DialogueTree> OnDialoguePaused;
    static EventSignal<DialogueTree> OnDialogueFinished;
    static EventSignal<SubtitlesRequestInfo> OnSubtitlesRequest;
    static EventSignal<MultipleChoiceRequestInfo> OnMultipleChoiceRequest;

    // Building (the loader and tests).
    DTNode* AddNode(std::unique_ptr<DTNode> node);
    template <class T>
    T* Add(std::string nodeId)
    {
        auto node = std::make_unique<T>();
        node->id = std::move(nodeId);
        return static_cast<T*>(AddNode(std::move(node)));
    }
    DTConnection* Connect(DTNode* source, DTNode* target);
    void SetPrimeNode(DTNode* node) { prime_ = node; }
    DTNode* primeNode() const { return prime_; }
    DTNode* FindNode(const std::string& nodeId) const;
    const std::vector<std::unique_ptr<DTNode>>& allNodes() const { return nodes_; }
    ActorParameter* GetParameterByName(const std::string& parameterName);

    // Running. Start enters the prime node; the callback runs once with the success flag when the
    // dialogue ends (a finish node's flag, true when a line or choice has no way on, false on Stop).
    void StartDialogue(IEventActor* instigator, std::function<void(bool)> callback);
    void Stop(bool success = false);
    // Hides the current line or choice; Resume asks for it again.
    void Pause();
    void Resume();
    bool isRunning() const { return running_; }
    bool isPaused() const { return paused_; }
    DTNode* currentNode() const { return current_; }
    IEventActor* agent() const { return agent_; }

    // Who speaks for a node's actor name: the instigator for "INSTIGATOR", the actor given to the
    // parameter of that name, else a stand-in actor with the name.
    IEventActor* ResolveActor(const std::string& actorName);

private:
    void Enter(DTNode* node);
    void Leave(DTNode* from, int index);
    IEventActor* Proxy(const std::string& actorName);

    std::vector<std::unique_ptr<DTNode>> nodes_;
    std::vector<std::unique_ptr<DTConnection>> connections_;
    DTNode* prime_ = nullptr;
    DTNode* current_ = nullptr;
    IEventActor* agent_ = nullptr;
    std::function<void(bool)> callback_;
    std::map<std::string, std::unique_ptr<Event::EventActor>> proxies_;
    bool running_ = false;
    bool paused_ = false;
    // Bumped on every node entered, pause and stop: a Continue or SelectOption of an older request
    // does nothing.
    int serial_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Halvek::Dialogue
