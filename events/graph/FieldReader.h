#pragma once

#include "data/config/EnumJson.h"
#include "data/config/EnumTraits.h"
#include "engine/io/JsonFile.h"
#include "events/graph/Blackboard.h"
#include "events/graph/Statement.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Event {

class ConditionTask;
class EventActionTask;
class EventTree;

// Reads the fields of one node or task object of a graph file. A missing field keeps the member's
// default; a field of the wrong type or an unknown enumeration name is an error naming file and pointer.
class FieldReader {
public:
    FieldReader(Engine::JsonReader& reader, const nlohmann::ordered_json& object, std::string pointer, EventTree* tree)
        : reader_(reader), object_(object), pointer_(std::move(pointer)), tree_(tree)
    {
    }

    void Int(std::string_view key, int& out);
    void Float(std::string_view key, float& out);
    void Bool(std::string_view key, bool& out);
    void String(std::string_view key, std::string& out);
    void IntList(std::string_view key, std::vector<int>& out);
    void ReadStatement(std::string_view key, Statement& out);
    // {"value": 3} or {"var": "name"}; a bare number is taken as the value.
    void IntParam(std::string_view key, BBParameter<int>& out);
    void FloatParam(std::string_view key, BBParameter<float>& out);

    template <Config::ConfigEnum E>
    void Enum(std::string_view key, E& out)
    {
        auto it = object_.find(std::string(key));
        if (it == object_.end()) {
            return;
        }
        const Engine::Result<E> read = Config::ReadEnum<E>(*it);
        if (read) {
            out = read.value();
        } else {
            Error(key, read.error());
        }
    }

    // A condition or action task object (null for an absent field or JSON null).
    std::shared_ptr<ConditionTask> Condition(std::string_view key);
    std::shared_ptr<ConditionTask> ConditionAt(const nlohmann::ordered_json& value, const std::string& pointer);
    std::vector<std::shared_ptr<ConditionTask>> ConditionList(std::string_view key);
    std::shared_ptr<EventActionTask> Action(std::string_view key);

    const nlohmann::ordered_json& Object() const { return object_; }
    const std::string& Pointer() const { return pointer_; }
    Engine::JsonReader& Json() { return reader_; }
    EventTree* Tree() const { return tree_; }
    void Error(std::string_view key, std::string message);

private:
    Engine::JsonReader& reader_;
    const nlohmann::ordered_json& object_;
    std::string pointer_;
    EventTree* tree_;
};

} // namespace Halvek::Event
