#pragma once

#include "events/graph/Blackboard.h"
#include "events/graph/EventEnums.h"
#include "events/graph/Statement.h"
#include "events/nodes/ConditionedNode.h"
#include "events/nodes/NamedKind.h"

#include <memory>
#include <string>

namespace Halvek::Event {

// The mini-games and challenge panels the journey screen opens on arrival; each stands until the
// journey screen continues it with the panel's result.

// Continued with the result index directly.
using HitDragonNode = NamedKind<EndConditionNode, "HitDragonNode">;
using PharmacyNode = NamedKind<EndConditionNode, "PharmacyNode">;

class WorkshopNode : public EndConditionNode {
public:
    int NeedItemId = 0;
    const char* KindName() const override { return "WorkshopNode"; }
    void Read(FieldReader& r) override;
};

class CatapultNode : public EndConditionNode {
public:
    const char* KindName() const override { return "CatapultNode"; }

protected:
    const char* NoConnectionsText() const override { return "There are no connections on the Catapult Node"; }
};

class FootlogNode : public EndConditionNode {
public:
    const char* KindName() const override { return "FootlogNode"; }

protected:
    const char* NoConnectionsText() const override { return "There are no connections on the Footlog Node"; }
};

// Continued with the end state their panels hand back.
class AstrologyNode : public EndStateNode<AstEndType> {
public:
    int Id = 0;
    int OnEventOver(int index) { return OverWith(index); }
    const char* KindName() const override { return "AstrologyNode"; }
    void Read(FieldReader& r) override;

protected:
    std::shared_ptr<ConditionTask> MakeEntry(int i) const override;
};

class BottleNode : public EndStateNode<BottleEndState> {
public:
    int OnBottleOver(int index) { return OverWith(index); }
    const char* KindName() const override { return "BottleNode"; }
    void Read(FieldReader& r) override { ReadConditions(r); }

protected:
    std::shared_ptr<ConditionTask> MakeEntry(int i) const override;
};

class SpellNode : public EndStateNode<SpellEndState> {
public:
    std::string Icon;
    std::string SucDesc;
    std::string FailDesc;
    std::string TitleDesc;
    int OnSpellOver(int index) { return OverWith(index); }
    const char* KindName() const override { return "SpellNode"; }
    void Read(FieldReader& r) override;

protected:
    std::shared_ptr<ConditionTask> MakeEntry(int i) const override;
};

// Continued with a value that is taken as the branch when there is one, else 0.
class ClampedNode : public ConditionedNode {
public:
    Statement statement{"This is a event text"};
    bool HasActor = false;
    BBParameter<int> Actor;
    int maxOutConnections() const override { return 2; }
    int Continue(int value);
    int ContinueStep(int index) override { return Continue(index); }
    bool HasOwnContinue() const override { return true; }
    void Read(FieldReader& r) override;
};

using RollStoneNode = NamedKind<ClampedNode, "RollStoneNode">;
using CookMulNode = NamedKind<ClampedNode, "CookMulNode">;
using CookEndMulNode = NamedKind<ClampedNode, "CookEndMulNode">;

// The pot escape: its panel continues the event itself.
class CookNode : public ETNode {
public:
    const char* KindName() const override { return "CookNode"; }

protected:
    Status OnExecute() override { return Status::Running; }
};

} // namespace Halvek::Event
