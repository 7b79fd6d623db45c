/*
 * Declares the action steps of an event graph as subclasses of EventActionTask. A step is made by
 * name through CreateAction, gets its public fields from Read, and is run through OnExecute, which
 * reports Success in all of these classes, also when a replay or a missing player kept it from
 * doing anything. The result of a step therefore shows in the player's state and the messages
 * sent, not in its status.
 */
#pragma once

#include "data/config/ConfigEnums.h"
#include "data/logic/LogicEnums.h"
#include "events/graph/Blackboard.h"
#include "events/graph/EventEnums.h"
#include "events/graph/EventTasks.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// While a saved event is replayed every state-changing action does nothing: the save already holds
// its effect. Only the player-state action repeats its screen messages.
namespace EventEditor::Task::Action {

using Halvek::Event::EventActionTask;
using Halvek::Event::FieldReader;
using Halvek::Event::Status;

// Changes one player attribute, shows a tip about it and leaves the same text in the event
// manager's ExtraInfo.
class EffectAttrAction : public EventActionTask {
public:
    Halvek::Logic::AttrType CurAttr = Halvek::Logic::AttrType::Wish;
    int Value = 0;
    // True makes Value a signed change, so -3 takes three points away; false makes Value the
    // attribute's new value.
    bool IsAdd = true;
    void EffectAttr();
    void Read(FieldReader& r) override;
    // Must equal the key of this class in the table behind CreateAction, as for the other actions.
    const char* TypeName() const override { return "EffectAttrAction"; }

protected:
    Status OnExecute() override
    {
        EffectAttr();
        return Status::Success;
    }
};

// Adds Value of one consumable to the player. Unlike EffectAttrAction it sends no tip itself and
// leaves ExtraInfo alone.
class GetConsumable : public EventActionTask {
public:
    Halvek::Logic::ConsumablesType CurType = Halvek::Logic::ConsumablesType::Money;
    int Value = 0;
    void PlayerGetConsumable();
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "GetConsumable"; }

protected:
    Status OnExecute() override
    {
        PlayerGetConsumable();
        return Status::Success;
    }
};

// Gives the player an item and uses it in the same step, with Count passed to both calls.
class GetItem : public EventActionTask {
public:
    // The member hides the enum of the same name inside this class, so the type has to be written
    // with its namespace. EveBuildingType and MissionType further down need the same.
    Halvek::Config::ItemType ItemType = Halvek::Config::ItemType::Equip;
    int Id = 0;
    int Count = 1;
    void PlayerGetItem();
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "GetItem"; }

protected:
    Status OnExecute() override
    {
        PlayerGetItem();
        return Status::Success;
    }
};

// Adds a partner by id. If the partner has already joined or the id has no record, nothing is
// added and the event is told to go on at once.
class GetPartner : public EventActionTask {
public:
    int PartnerId = 0;
    void PlayerGetPartner();
    // Success from OnExecute does not mean the event may move on. The MainPanelContinueEvent
    // message does that, sent directly when no one joins and otherwise from the callback given to
    // AddPartner.
    bool ContinuesItself() const override { return true; }
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "GetPartner"; }

protected:
    Status OnExecute() override
    {
        PlayerGetPartner();
        return Status::Success;
    }
};

class GetSoul : public EventActionTask {
public:
    // Whole points; converted to float when added to the soul score.
    int Value = 0;
    void AddSoul();
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "GetSoul"; }

protected:
    Status OnExecute() override
    {
        AddSoul();
        return Status::Success;
    }
};

// Removes the one partner with this id, where LoseRandPartner gives only a number and leaves the
// choice to PlayerLogic.
class LosePartnerAction : public EventActionTask {
public:
    int PartnerId = 0;
    void Lose();
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "LosePartnerAction"; }

protected:
    Status OnExecute() override
    {
        Lose();
        return Status::Success;
    }
};

class LoseRandPartner : public EventActionTask {
public:
    int Count = 1;
    void Lose();
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "LoseRandPartner"; }

protected:
    Status OnExecute() override
    {
        Lose();
        return Status::Success;
    }
};

// Captures Count partners without naming them. RescuePartner is the reverse and goes through the
// same PlayerLogic call with its flag turned round.
class CatchPartner : public EventActionTask {
public:
    // Starts at 0, while LoseRandPartner starts at 1, so the defaults are not interchangeable.
    int Count = 0;
    void Caught();
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "CatchPartner"; }

protected:
    Status OnExecute() override
    {
        Caught();
        return Status::Success;
    }
};

class RescuePartner : public EventActionTask {
public:
    int Count = 0;
    void Rescue();
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "RescuePartner"; }

protected:
    Status OnExecute() override
    {
        Rescue();
        return Status::Success;
    }
};

// Frees the partner with this id, where RescuePartner works by number.
class RescueAimPartner : public EventActionTask {
public:
    int PartnerId = 0;
    void Rescue();
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "RescueAimPartner"; }

protected:
    Status OnExecute() override
    {
        Rescue();
        return Status::Success;
    }
};

class CatchAimPartner : public EventActionTask {
public:
    int PartnerId = 0;
    // Captures PartnerId; no step of the game calls it.
    void Catch();
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "CatchAimPartner"; }

protected:
    Status OnExecute() override { return Status::Success; }
};

// Ends the player's run in one of three ways. Dead triggers the death and its animation; Abandon
// and End each set their own flag on the player and turn on the restart button. Without a player
// it does nothing, messages included.
class PlayerStateAction : public EventActionTask {
public:
    PlayerState AimState = PlayerState::Dead;
    void ChangeState();
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "PlayerStateAction"; }

protected:
    Status OnExecute() override
    {
        ChangeState();
        return Status::Success;
    }
};

// Sets an attribute of an NPC, adding the NPC to the player's list first when the id is not there
// yet.
class SetNpcAttr : public EventActionTask {
public:
    // A blackboard parameter and not a plain int: its value is the NPC's id, and its variable name
    // is passed on as the name when the NPC has to be added.
    Halvek::Event::BBParameter<int> NpcId;
    NpcAttrType AttrType = NpcAttrType::Favorability;
    int Value = 0;
    void SetAttr();
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "SetNpcAttr"; }

protected:
    Status OnExecute() override
    {
        SetAttr();
        return Status::Success;
    }
};

// Adds a graph to the player's unlocked events; an empty guid leaves them unchanged.
class UnlockEvent : public EventActionTask {
public:
    // The guid of the graph to unlock (the graph asset is named by its guid).
    std::string CurEventTree;
    void Unlock();
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "UnlockEvent"; }

protected:
    Status OnExecute() override
    {
        Unlock();
        return Status::Success;
    }
};

class GoToBuilding : public EventActionTask {
public:
    Halvek::Config::EveBuildingType EveBuildingType = Halvek::Config::EveBuildingType::Inn;
    void JumpToBuilding() {}
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "GoToBuilding"; }

protected:
    Status OnExecute() override
    {
        JumpToBuilding();
        return Status::Success;
    }
};

class StartMission : public EventActionTask {
public:
    Halvek::Config::MissionType MissionType = Halvek::Config::MissionType::Normal;
    int MissionId = 0;
    void StartMissionById() {}
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "StartMission"; }

protected:
    Status OnExecute() override
    {
        StartMissionById();
        return Status::Success;
    }
};

class CallGodAction : public EventActionTask {
public:
    int GodId = 0;
    void CallGodById() {}
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "CallGodAction"; }

protected:
    Status OnExecute() override
    {
        CallGodById();
        return Status::Success;
    }
};

class ProcessAction : public EventActionTask {
public:
    Halvek::Event::ProcessType CurType = Halvek::Event::ProcessType::Fight;
    void ShowProcess() {}
    void Read(FieldReader& r) override;
    const char* TypeName() const override { return "ProcessAction"; }

protected:
    Status OnExecute() override
    {
        ShowProcess();
        return Status::Success;
    }
};

// A new action of the named kind (ChangeCookState included), or null for an unknown name.
std::shared_ptr<EventActionTask> CreateAction(std::string_view typeName);
// The names CreateAction accepts, in sorted order.
std::vector<std::string> ActionTypeNames();

} // namespace EventEditor::Task::Action

namespace EventEditor::Action {

// Stands outside Task::Action, so the using declarations above do not reach it and the
// Halvek::Event names are written in full. CreateAction still makes it, like the other actions.
class ChangeCookState : public Halvek::Event::EventActionTask {
public:
    // ToPot opens the escape panel and starts its drop animation, Escape closes the panel; neither
    // happens during a replay.
    PotAniState AniState = PotAniState::ToPot;
    void ChangeCookStateAni();
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "ChangeCookState"; }

protected:
    Halvek::Event::Status OnExecute() override
    {
        ChangeCookStateAni();
        return Halvek::Event::Status::Success;
    }
};

} // namespace EventEditor::Action
