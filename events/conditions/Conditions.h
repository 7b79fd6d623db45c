/*
 * Declares the conditions an event graph can test, each a small task object with public fields
 * that mirror its JSON keys. The pattern is the same throughout: Read fills the fields, the
 * protected OnCheck forwards to a public judging method or answers directly, and TypeName returns
 * the key under which the factory knows the class. The end conditions differ, as their real test
 * is CheckWithData, which compares a value passed in by the caller. Field defaults matter, because
 * they are what a freshly created condition holds before Read.
 */
#pragma once

#include "data/config/ConfigEnums.h"
#include "data/logic/EventNodeRecordPara.h"
#include "data/logic/LogicEnums.h"
#include "events/graph/Blackboard.h"
#include "events/graph/EventEnums.h"
#include "events/graph/EventTasks.h"

#include <memory>
#include <string_view>
#include <vector>

namespace EventEditor::Task::Condition {

using Halvek::Event::ConditionTask;
using Halvek::Event::EventConditionTask;

// An attribute test; the condition node rolls the value it tests (or reads the fatigue).
class AttrCondition : public EventConditionTask {
public:
    Halvek::Logic::AttrType CurAttr = Halvek::Logic::AttrType::Wish;
    int CompareValue = 0;
    // The field has the same name as its type, so inside this class a bare CompareType means the
    // field and the enum has to be written with its namespace.
    Halvek::Config::CompareType CompareType = Halvek::Config::CompareType::Equal;
    // The value under test, which has to be supplied through SetFinalValue before OnCheck. Until
    // then it is 0, and the check runs against that 0 without complaint.
    int _finalValue = 0;
    // The threshold for _finalValue. It comes from the content or, after SetNeedValue, from the
    // player.
    int NeedValue = 0;

    int FinalValue() const { return _finalValue; }
    void SetFinalValue(int value) { _finalValue = value; }
    bool JudgePlayerAttr() const;
    bool JudgeFatigue() const;
    void SetNeedValue();
    // Returns the same field as FinalValue, so the two can never disagree.
    int GetCurValue() const { return _finalValue; }
    std::shared_ptr<Halvek::UI::InfoConditionPara> GetConditionPara() const;

    // The test without a roll: the life's progress value against the current attribute.
    bool NormalCheck() override;
    std::string GetDescription() const override;
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "AttrCondition"; }

protected:
    // Tests the value set beforehand, in contrast to NormalCheck, which works out its own from the
    // player's finished events.
    bool OnCheck() override { return JudgePlayerAttr(); }
};

// Holds when the current player's own id equals ProId. Without a player it fails.
class CheckPlayerPro : public EventConditionTask {
public:
    int ProId = 0;
    bool CheckAttr() const;
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "CheckPlayerPro"; }

protected:
    bool OnCheck() override { return CheckAttr(); }
};

// Names one item. Type and id belong together, since the id is looked up in the config table
// chosen by the type.
struct ItemPara {
    Halvek::Config::ItemType ItemType = Halvek::Config::ItemType::Equip;
    int ItemId = 0;
};

// Requires one specific item. No player means not met.
class HasAimItem : public EventConditionTask {
public:
    ItemPara AimItem;
    bool JudgeHasItem() const;
    std::string GetDescription() const override;
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "HasAimItem"; }

protected:
    bool OnCheck() override { return JudgeHasItem(); }
};

// Requires every listed item. Unlike the single-item condition it is met when there is no player
// or the list is empty.
class HasAimItemGroup : public EventConditionTask {
public:
    std::vector<ItemPara> AimItem;
    bool JudgeHasItem() const;
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "HasAimItemGroup"; }

protected:
    bool OnCheck() override { return JudgeHasItem(); }
};

// Requires some item of the given type, whatever its id.
class HasAimItemType : public EventConditionTask {
public:
    Halvek::Config::ItemType AimItemType = Halvek::Config::ItemType::RestDrop;
    bool JudgeCondition() const;
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "HasAimItemType"; }

protected:
    bool OnCheck() override { return JudgeCondition(); }
};

// Requires one particular partner among those the player has.
class HasAimPartner : public EventConditionTask {
public:
    int PartnerId = 0;
    bool JudgeHasAimPartner() const;
    std::string GetDescription() const override;
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "HasAimPartner"; }

protected:
    bool OnCheck() override { return JudgeHasAimPartner(); }
};

// Tests the player's partners against a list of ids. NeedAll selects the rule, and NeedCount is
// used only when NeedAll is false.
class HasParteners : public EventConditionTask {
public:
    std::vector<int> PartnerId;
    bool NeedAll = true;
    // The smallest number of matching partners in counting mode; reaching it exactly is enough.
    int NeedCount = 1;
    bool JudgeHasAimPartner() const;
    std::string GetDescription() const override;
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "HasParteners"; }

protected:
    bool OnCheck() override { return JudgeHasAimPartner(); }
};

// Compares how many partners the player has with NeedCount, without regard to who they are. The
// description mentions NeedCount but not the comparison.
class PartnerCount : public EventConditionTask {
public:
    int NeedCount = 0;
    Halvek::Config::CompareType CompareType = Halvek::Config::CompareType::Equal;
    bool JudgePartnerCount() const;
    std::string GetDescription() const override;
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "PartnerCount"; }

protected:
    bool OnCheck() override { return JudgePartnerCount(); }
};

class RestReEveState : public EventConditionTask {
public:
    // The expected answer, not a switch: false demands that no rebirth is pending, it does not
    // turn the check off.
    bool State = false;
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "RestReEveState"; }

protected:
    bool OnCheck() override;
};

// Never blocks when checked. DelayCondition inherits this OnCheck and adds only data.
class DelayBaseCondition : public EventConditionTask {
public:
    const char* TypeName() const override { return "DelayBaseCondition"; }

protected:
    bool OnCheck() override { return true; }
};

class DelayCondition : public DelayBaseCondition {
public:
    // Loaded and stored here, but the inherited OnCheck does not look at it. Code that applies the
    // delay has to read this field itself.
    int Month = 0;
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "DelayCondition"; }
};

// Holds when the fight result stored on the player equals CurState. Only one outcome can be named
// per condition.
class FightEndCondition : public EventConditionTask {
public:
    Halvek::FightEndState CurState = Halvek::FightEndState::Win;
    bool CheckFightEndState() const;
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "FightEndCondition"; }

protected:
    bool OnCheck() override { return CheckFightEndState(); }
};

class CheckNpcAttr : public EventConditionTask {
public:
    // A blackboard parameter rather than a plain int, so the id is asked for with the blackboard
    // each time the check runs.
    Halvek::Event::BBParameter<int> AimNpc;
    EventEditor::Task::Action::NpcAttrType AimType = EventEditor::Task::Action::NpcAttrType::Favorability;
    Halvek::Config::CompareType CompareType = Halvek::Config::CompareType::Equal;
    int Value = 0;
    bool CheckAttr() const;
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "CheckNpcAttr"; }

protected:
    bool OnCheck() override { return CheckAttr(); }
};

// Derives from the plain task base: no description and no data check of its own.
class ApprenticeCondition : public ConditionTask {
public:
    Halvek::Mgr::ActionResult Result = Halvek::Mgr::ActionResult::Success;
    bool JudgeActionResult() const;
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "ApprenticeCondition"; }

protected:
    bool OnCheck() override { return JudgeActionResult(); }
};

// End conditions: always true on their own; they match a result handed over by a panel.
template <class E, const char* Name>
class EndStateCondition : public EventConditionTask {
public:
    // Value-initialised, so it starts as the enum's zero value until the derived class's Read sets
    // it.
    E state{};
    // Takes the pointer form of any_cast, which gives null instead of throwing when data is empty
    // or holds another type. The stored type has to be exactly E: an int with the same numeric
    // value does not match.
    bool CheckWithData(const std::any& data) const override
    {
        const E* value = std::any_cast<E>(&data);
        return value != nullptr && *value == state;
    }
    const char* TypeName() const override { return Name; }

protected:
    bool OnCheck() override { return true; }
};

// A string literal cannot be a template argument, so the names are arrays with linkage whose
// addresses can be. Each must spell the same name as the factory's key.
inline constexpr char kAstEndCondition[] = "AstEndCondition";
inline constexpr char kBottleEndCondition[] = "BottleEndCondition";
inline constexpr char kCookEndCondition[] = "CookEndCondition";
inline constexpr char kEndCondition[] = "EndCondition";
inline constexpr char kSpellEndCondition[] = "SpellEndCondition";

// The enum and the name come from the template arguments, which leaves only Read to write, because
// the JSON key differs between kinds.
class AstEndCondition : public EndStateCondition<Halvek::Event::AstEndType, kAstEndCondition> {
public:
    void Read(Halvek::Event::FieldReader& r) override;
};
class BottleEndCondition : public EndStateCondition<Halvek::Event::BottleEndState, kBottleEndCondition> {
public:
    void Read(Halvek::Event::FieldReader& r) override;
};
class CookEndCondition : public EndStateCondition<EventEditor::Editor::CookEndState, kCookEndCondition> {
public:
    void Read(Halvek::Event::FieldReader& r) override;
};
class EndCondition : public EndStateCondition<Halvek::Event::EndState, kEndCondition> {
public:
    void Read(Halvek::Event::FieldReader& r) override;
};
class SpellEndCondition : public EndStateCondition<Halvek::Event::SpellEndState, kSpellEndCondition> {
public:
    void Read(Halvek::Event::FieldReader& r) override;
};

// Holds when the person the player has chosen in the reasoning is one of PersonIds. An empty list
// never holds.
class ReasoningCondition : public EventConditionTask {
public:
    std::vector<int> PersonIds;
    bool JudgePerson() const;
    void Read(Halvek::Event::FieldReader& r) override;
    const char* TypeName() const override { return "ReasoningCondition"; }

protected:
    bool OnCheck() override { return JudgePerson(); }
};

// A new condition of the named kind, or null for an unknown name.
std::shared_ptr<ConditionTask> CreateCondition(std::string_view typeName);
// All names that CreateCondition accepts, in sorted order.
std::vector<std::string> ConditionTypeNames();

} // namespace EventEditor::Task::Condition
