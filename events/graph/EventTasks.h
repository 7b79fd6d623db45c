#pragma once

#include <any>
#include <string>

namespace Halvek::Event {

class Blackboard;
class FieldReader;

// Node status: Failure 0, Success 1, Running 2, Resting 3, Error 4.
enum class Status : int { Failure = 0, Success = 1, Running = 2, Resting = 3, Error = 4 };

// Who speaks or acts in an event.
class IEventActor {
public:
    virtual ~IEventActor() = default;
    virtual std::string name() const = 0;
};

// A named stand-in actor for names that have none.
class EventActor : public IEventActor {
public:
    explicit EventActor(std::string name) : _name(std::move(name)) {}
    std::string name() const override { return _name; }

private:
    std::string _name;
};
class ProxyEventActor : public EventActor {
public:
    using EventActor::EventActor;
};

// A test a graph attaches to a node or a choice. `blackboard` is the owning graph's, set on load, so
// that blackboard parameters resolve in every kind of check.
class ConditionTask {
public:
    virtual ~ConditionTask() = default;

    // The full check: false while switched off; otherwise invert XOR OnCheck.
    bool CheckOnce(IEventActor* agent, const Blackboard* bb);
    // The plain test, without the enable state or invert.
    virtual bool NormalCheck() { return OnCheck(); }
    virtual std::string GetDescription() const { return ""; }
    virtual bool CheckWithData(const std::any&) const { return true; }
    virtual void Read(FieldReader&) {}
    // The content name of the kind.
    virtual const char* TypeName() const = 0;

    bool invert = false;
    bool isUserEnabled = true;
    const Blackboard* blackboard = nullptr;
    IEventActor* agent = nullptr;

protected:
    virtual bool OnCheck() = 0;
};

class EventConditionTask : public ConditionTask {};

// An effect an action node applies.
class EventActionTask {
public:
    virtual ~EventActionTask() = default;
    // Ends with Success, then applies the effect; the kinds of the game never run over several frames.
    Status Execute(IEventActor* agentValue, const Blackboard* bb)
    {
        agent = agentValue;
        blackboard = bb;
        return OnExecute();
    }
    virtual void Read(FieldReader&) {}
    virtual const char* TypeName() const = 0;
    // True for the one kind that continues its graph by itself (the partner gain).
    virtual bool ContinuesItself() const { return false; }

    const Blackboard* blackboard = nullptr;
    IEventActor* agent = nullptr;

protected:
    virtual Status OnExecute() = 0;
};

} // namespace Halvek::Event
