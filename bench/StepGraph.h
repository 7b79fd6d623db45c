#pragma once

// The event graph the step benchmarks walk: a card, a condition on the party, an attribute or money
// action, and back to the card.

namespace Halvek::Bench {

inline constexpr const char* kStepGraph = R"({"guid": "bench-step", "prime": "card", "nodes": [
  {"id": "card", "kind": "StatementNode", "statement": {"text": "[who]走在路上"}},
  {"id": "check", "kind": "ConditionNode", "condition": {"type": "PartnerCount", "NeedCount": 1, "CompareType": "MoreEqual"}},
  {"id": "luck", "kind": "ActionNode", "action": {"type": "EffectAttrAction", "CurAttr": "Luck", "Value": 1}},
  {"id": "money", "kind": "ActionNode", "action": {"type": "GetConsumable", "CurType": "Money", "Value": 1}}],
 "blackboard": [{"name": "who", "type": "string", "value": "行者"}],
 "connections": [{"from": "card", "to": "check"}, {"from": "check", "to": "luck"}, {"from": "check", "to": "money"},
   {"from": "luck", "to": "card"}, {"from": "money", "to": "card"}]})";

} // namespace Halvek::Bench
