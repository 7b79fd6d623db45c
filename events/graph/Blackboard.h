#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Halvek::Event {

// A graph variable's value. Content names the type ("int", "float", "bool", "string").
using BlackboardValue = std::variant<int, float, bool, std::string>;

std::string ToText(const BlackboardValue& value);

// Named variables of a graph, in declaration order. Global blackboards are reached by name from any graph
// ("Global/var" in a statement or a parameter).
class Blackboard {
public:
    void Set(const std::string& name, BlackboardValue value);
    const BlackboardValue* Get(const std::string& name) const;
    const std::vector<std::pair<std::string, BlackboardValue>>& Variables() const { return variables_; }

    static Blackboard& Global(const std::string& name);
    static const Blackboard* FindGlobal(const std::string& name);
    static void ClearGlobals();

    // A name as statements and parameters use it: "var", or "Global/var" whose global value wins.
    const BlackboardValue* Resolve(const std::string& name) const;

private:
    std::vector<std::pair<std::string, BlackboardValue>> variables_;
};

// A task field that is either a literal or the name of a blackboard variable.
template <class T>
struct BBParameter {
    T value{};
    std::string varName;

    T Value(const Blackboard* bb) const
    {
        if (varName.empty() || bb == nullptr) {
            return value;
        }
        const BlackboardValue* v = bb->Resolve(varName);
        if (v == nullptr) {
            return value;
        }
        if (const T* typed = std::get_if<T>(v)) {
            return *typed;
        }
        if constexpr (std::is_same_v<T, float>) {
            if (const int* i = std::get_if<int>(v)) return static_cast<float>(*i);
        }
        if constexpr (std::is_same_v<T, int>) {
            if (const float* f = std::get_if<float>(v)) return static_cast<int>(*f);
        }
        return value;
    }
};

} // namespace Halvek::Event
