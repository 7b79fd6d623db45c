/*
 * Stores named variables in per-graph blackboards and in a process-wide set of global ones found
 * by name. Resolve joins the two, looking in the graph's own list and then letting a matching
 * global override it.
 */
#include "events/graph/Blackboard.h"

#include "engine/core/Format.h"

namespace Halvek::Event {

namespace {
std::map<std::string, Blackboard>& Globals()
{
    // Built on first use, so other static objects can reach it during start-up.
    static std::map<std::string, Blackboard> globals;
    return globals;
}
} // namespace

std::string ToText(const BlackboardValue& value)
{
    struct Visitor {
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return Engine::ToString(v); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

void Blackboard::Set(const std::string& name, BlackboardValue value)
{
    for (auto& [n, v] : variables_) {
        if (n == name) {
            // Overwriting keeps the variable's place but may change its type.
            v = std::move(value);
            return;
        }
    }
    // Growing the list can invalidate pointers returned earlier by Get.
    variables_.emplace_back(name, std::move(value));
}

const BlackboardValue* Blackboard::Get(const std::string& name) const
{
    for (const auto& [n, v] : variables_) {
        if (n == name) {
            return &v;
        }
    }
    return nullptr;
}

Blackboard& Blackboard::Global(const std::string& name)
{
    // Creates a missing blackboard, unlike FindGlobal.
    return Globals()[name];
}

const Blackboard* Blackboard::FindGlobal(const std::string& name)
{
    auto it = Globals().find(name);
    return it == Globals().end() ? nullptr : &it->second;
}

void Blackboard::ClearGlobals()
{
    Globals().clear();
}

const BlackboardValue* Blackboard::Resolve(const std::string& name) const
{
    const BlackboardValue* value = Get(name);
    const std::size_t slash = name.find('/');
    if (slash != std::string::npos) {
        if (const Blackboard* global = FindGlobal(name.substr(0, slash))) {
            // "World/hp" looks up hp in World; a missing global or variable leaves the graph's own
            // "World/hp", or null.
            if (const BlackboardValue* g = global->Get(name.substr(name.rfind('/') + 1))) {
                value = g;
            }
        }
    }
    return value;
}

} // namespace Halvek::Event
