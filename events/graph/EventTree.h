#pragma once

#include "engine/core/Subscription.h"
#include "events/graph/Blackboard.h"
#include "events/graph/ETNode.h"
#include "events/graph/Statement.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Event {

// A static event: handlers in subscription order, removed by the id Add returned or with the
// subscription Subscribe returned.
template <class Arg>
class EventSignal {
public:
    int Add(std::function<void(Arg&)> handler)
    {
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void Remove(int handlerId)
    {
        std::erase_if(handlers_, [handlerId](const auto& h) { return h.first == handlerId; });
    }
    // The handler stays while the returned subscription does.
    Engine::Subscription Subscribe(std::function<void(Arg&)> handler)
    {
        const int id = Add(std::move(handler));
        return anchor_.Make([this, id] { Remove(id); });
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    void Raise(Arg& arg) const
    {
        const auto copy = handlers_; // a handler may unsubscribe while it runs
        for (const auto& [handlerId, handler] : copy) {
            handler(arg);
        }
    }

private:
    std::vector<std::pair<int, std::function<void(Arg&)>>> handlers_;
    int lastId_ = 0;
    Engine::SubscriptionAnchor anchor_;
};

struct SubtitlesRequestInfo {
    IEventActor* actor = nullptr;
    Statement statement;
    std::function<void()> Continue;
};
struct MultipleChoiceRequestInfo {
    MultipleChoiceRequestInfo(IEventActor* a, std::vector<std::pair<Statement, int>> o, float time,
                              std::function<void(int)> callback)
        : actor(a), options(std::move(o)), availableTime(time), SelectOption(std::move(callback))
    {
    }
    IEventActor* actor;
    std::vector<std::pair<Statement, int>> options;
    float availableTime;
    bool showLastStatement = false;
    std::function<void(int)> SelectOption;
};

// An event graph: nodes joined by ordered connections, one node current at a time. Continue(index)
// leaves the current node by its out-connection `index`; an index past the last one ends the event.
class EventTree {
public:
    struct ActorParameter {
        ActorParameter() = default;
        explicit ActorParameter(std::string n) : _keyName(std::move(n)) {}
        std::string _keyName;
        std::string _id;
        IEventActor* _actor = nullptr;

        const std::string& name() const { return _keyName; }
        const std::string& ID();
        IEventActor* actor() const { return _actor; }
        void SetActor(IEventActor* a) { _actor = a; }
        std::string ToString() const { return _keyName; }
    };

    static constexpr const char* INSTIGATOR_NAME = "INSTIGATOR";
    // Self-driven nodes entered one from another within one step; more means a cycle in the content.
    static constexpr int kMaxChainedEntries = 256;

    EventTree() = default;
    ~EventTree();
    EventTree(const EventTree&) = delete;
    EventTree& operator=(const EventTree&) = delete;

    std::string curGuid;
    bool hasTriggerCheckNode = false;
    std::vector<ActorParameter> actorParameters;
    ETNode* currentNode = nullptr;
    // Display name (the file name in content).
    std::string name;
    Blackboard blackboard;

    static EventSignal<EventTree> OnEventStarted;
    static EventSignal<EventTree> OnEventPaused;
    static EventSignal<EventTree> OnEventFinished;
    static EventSignal<SubtitlesRequestInfo> OnSubtitlesRequest;
    static EventSignal<MultipleChoiceRequestInfo> OnMultipleChoiceRequest;
    // Each node as it is entered, before it runs; also the self-driven ones that pass on within a step.
    static EventSignal<ETNode> OnNodeEntered;
    static EventTree* currentEvent;
    static EventTree* previousEvent;

    // Building (the loader and tests).
    ETNode* AddNode(std::unique_ptr<ETNode> node);
    ETConnection* Connect(ETNode* source, ETNode* target);
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        return static_cast<T*>(AddNode(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    void SetPrimeNode(ETNode* node) { primeNode_ = node; }
    ETNode* primeNode() const { return primeNode_; }
    const std::vector<std::unique_ptr<ETNode>>& allNodes() const { return nodes_; }
    ETNode* FindNode(const std::string& nodeId) const;

    const std::string& CurGuid();
    void SetCurGuid(std::string value) { curGuid = std::move(value); }

    // Running.
    void StartGraph(IEventActor* agentValue, std::function<void(bool)> callback);
    void Stop(bool success);
    void Pause();
    void Resume();
    void UpdateGraph();
    bool isRunning() const { return running_; }
    bool isPaused() const { return paused_; }
    IEventActor* agent() const { return agent_; }
    // Expires with the graph: callbacks held by panels check it before touching the graph.
    std::weak_ptr<const void> LifeToken() const { return life_; }

    void Continue(int index);
    void EnterNode(ETNode* node);

    // Actors.
    ActorParameter* GetParameterByID(const std::string& parameterId);
    ActorParameter* GetParameterByName(const std::string& parameterName);
    IEventActor* GetActorReferenceByID(const std::string& parameterId);
    IEventActor* GetActorReferenceByName(const std::string& actorName);
    void SetActorReference(const std::string& actorName, IEventActor* actor);
    void SetActorReferences(const std::map<std::string, IEventActor*>& actors);
    std::vector<std::string> definedActorParameterNames() const;

    std::vector<ETNode*> CheckPerStepNodes() const;

    static void RequestSubtitles(SubtitlesRequestInfo& info);
    static void RequestMultipleChoices(MultipleChoiceRequestInfo& info);

private:
    void OnGraphStarted();
    void OnGraphStoped();
    IEventActor* Proxy(const std::string& actorName);

    std::vector<std::unique_ptr<ETNode>> nodes_;
    std::vector<std::unique_ptr<ETConnection>> connections_;
    ETNode* primeNode_ = nullptr;
    IEventActor* agent_ = nullptr;
    std::function<void(bool)> callback_;
    std::map<std::string, std::unique_ptr<ProxyEventActor>> proxies_;
    bool running_ = false;
    bool paused_ = false;
    int chainDepth_ = 0;
    std::shared_ptr<const void> life_ = std::make_shared<int>(0);
};

// The component that owns and runs a graph; the journey screen holds one.
class EventTreeController : public IEventActor {
public:
    std::string name() const override { return "EventTreeController"; }

    void StartEvent() { StartEvent(graph, this, {}); }
    void StartEvent(std::function<void(bool)> callback) { StartEvent(graph, this, std::move(callback)); }
    void StartEvent(IEventActor* instigator) { StartEvent(graph, instigator, {}); }
    void StartEvent(IEventActor* instigator, std::function<void(bool)> callback)
    {
        StartEvent(graph, instigator, std::move(callback));
    }
    void StartEvent(std::shared_ptr<EventTree> tree) { StartEvent(std::move(tree), this, {}); }
    void StartEvent(std::shared_ptr<EventTree> tree, IEventActor* instigator, std::function<void(bool)> callback);
    void PauseEvent();
    void StopEvent();

    void SetActorReference(const std::string& actorName, IEventActor* actor);
    void SetActorReferences(const std::map<std::string, IEventActor*>& actors);
    IEventActor* GetActorReferenceByName(const std::string& actorName);

    // The owner's graph. A loaded graph is already this owner's own instance: every load builds a new one.
    std::shared_ptr<EventTree> graph;
};

} // namespace Halvek::Event
