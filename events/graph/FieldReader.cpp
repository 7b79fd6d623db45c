/*
 * Reads the fields of one JSON object into values the caller already holds, and builds conditions
 * and actions from nested objects. An absent key is no error in itself; wrong shapes are reported
 * with their JSON pointer and reading goes on, so one load can report several. Nested objects get
 * their own FieldReader, which shares the JSON reader and the tree, and the tree supplies the
 * blackboard for parameters and tasks.
 */
#include "events/graph/FieldReader.h"

#include "events/actions/Actions.h"
#include "events/conditions/Conditions.h"
#include "events/graph/EventTasks.h"
#include "events/graph/EventTree.h"

namespace Halvek::Event {

void FieldReader::Error(std::string_view key, std::string message)
{
    // An empty key places the error on the object itself instead of a field.
    reader_.Error(key.empty() ? pointer_ : Engine::JsonReader::Child(pointer_, key), std::move(message));
}

void FieldReader::Int(std::string_view key, int& out)
{
    // When the key is absent or no value comes back, `out` stays untouched, so the caller's
    // initial value serves as the default. The Float, Bool and String readers keep the same rule.
    if (object_.contains(std::string(key))) {
        if (auto v = reader_.Integer(object_, pointer_, key, false)) out = static_cast<int>(*v);
    }
}

void FieldReader::Float(std::string_view key, float& out)
{
    if (object_.contains(std::string(key))) {
        if (auto v = reader_.Number(object_, pointer_, key, false)) out = static_cast<float>(*v);
    }
}

void FieldReader::Bool(std::string_view key, bool& out)
{
    if (object_.contains(std::string(key))) {
        if (auto v = reader_.Boolean(object_, pointer_, key, false)) out = *v;
    }
}

void FieldReader::String(std::string_view key, std::string& out)
{
    if (object_.contains(std::string(key))) {
        if (auto v = reader_.String(object_, pointer_, key, false)) out = *v;
    }
}

void FieldReader::IntList(std::string_view key, std::vector<int>& out)
{
    auto it = object_.find(std::string(key));
    if (it == object_.end()) {
        return;
    }
    if (!it->is_array()) {
        Error(key, "expected an array of integers");
        return;
    }
    // Cleared only once an array is certain, so a wrong kind keeps the defaults while an empty
    // array empties the list.
    out.clear();
    for (std::size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_number_integer()) {
            reader_.Error(Engine::JsonReader::Child(Engine::JsonReader::Child(pointer_, key), i), "expected an integer");
            // A bad element is reported under its own index and left out, so later ones move up:
            // [1, "x", 3] yields 1 and 3.
            continue;
        }
        out.push_back((*it)[i].get<int>());
    }
}

void FieldReader::ReadStatement(std::string_view key, Statement& out)
{
    auto it = object_.find(std::string(key));
    if (it == object_.end()) {
        return;
    }
    // A bare string is the short form for a statement with text only.
    if (it->is_string()) {
        out = Statement(it->get<std::string>());
        return;
    }
    if (!it->is_object()) {
        Error(key, "expected a statement object");
        return;
    }
    FieldReader sub(reader_, *it, Engine::JsonReader::Child(pointer_, key), tree_);
    // Only the text starts from the present value; audio, meta and icon start empty, so an object
    // that omits them clears what `out` held.
    std::string text = out.text(), audio, meta, icon;
    sub.String("text", text);
    sub.String("audio", audio);
    sub.String("meta", meta);
    sub.String("icon", icon);
    out = Statement(text, audio, meta, icon);
}

namespace {
template <class T>
void ReadParam(FieldReader& r, std::string_view key, BBParameter<T>& out)
{
    auto it = r.Object().find(std::string(key));
    if (it == r.Object().end()) {
        return;
    }
    // A bare number sets the fixed value and leaves the variable name as it was.
    if (it->is_number()) {
        out.value = it->template get<T>();
        return;
    }
    if (!it->is_object()) {
        r.Error(key, "expected {\"value\": ...} or {\"var\": name}");
        return;
    }
    FieldReader sub(r.Json(), *it, Engine::JsonReader::Child(r.Pointer(), key), r.Tree());
    if constexpr (std::is_same_v<T, int>) {
        sub.Int("value", out.value);
    } else {
        sub.Float("value", out.value);
    }
    sub.String("var", out.varName);
    // The variables must be on the tree's blackboard before parameters are read, or a valid name
    // is reported here. Names containing '/' are not checked, nor is anything when there is no
    // tree.
    if (!out.varName.empty() && r.Tree() != nullptr && out.varName.find('/') == std::string::npos &&
        r.Tree()->blackboard.Get(out.varName) == nullptr) {
        sub.Error("var", "no blackboard variable \"" + out.varName + "\"");
    }
}

template <class Task>
void ReadTaskCommon(FieldReader& sub, Task& task)
{
    // Absent keys keep the task's own defaults: not inverted and enabled.
    sub.Bool("invert", task.invert);
    sub.Bool("enabled", task.isUserEnabled);
}
} // namespace

void FieldReader::IntParam(std::string_view key, BBParameter<int>& out)
{
    ReadParam(*this, key, out);
}

void FieldReader::FloatParam(std::string_view key, BBParameter<float>& out)
{
    ReadParam(*this, key, out);
}

std::shared_ptr<ConditionTask> FieldReader::ConditionAt(const nlohmann::ordered_json& value, const std::string& pointer)
{
    // An explicit null means no condition and is no error, unlike a wrong kind, a missing type or
    // an unknown one, which also return null but are reported.
    if (value.is_null()) {
        return nullptr;
    }
    if (!value.is_object()) {
        reader_.Error(pointer, "expected a condition object or null");
        return nullptr;
    }
    auto typeIt = value.find("type");
    if (typeIt == value.end() || !typeIt->is_string()) {
        reader_.Error(pointer + "/type", "a condition needs its type");
        return nullptr;
    }
    auto task = EventEditor::Task::Condition::CreateCondition(typeIt->get<std::string>());
    if (!task) {
        reader_.Error(pointer + "/type", "unknown condition \"" + typeIt->get<std::string>() + "\"");
        return nullptr;
    }
    FieldReader sub(reader_, value, pointer, tree_);
    // The common fields go first, so the kind's own Read finds them already set.
    ReadTaskCommon(sub, *task);
    task->Read(sub);
    // Points into the tree, so the tree must outlive the task's use of it. It is set after Read,
    // which therefore cannot rely on it.
    task->blackboard = tree_ != nullptr ? &tree_->blackboard : nullptr;
    return task;
}

std::shared_ptr<ConditionTask> FieldReader::Condition(std::string_view key)
{
    auto it = object_.find(std::string(key));
    if (it == object_.end()) {
        return nullptr;
    }
    return ConditionAt(*it, Engine::JsonReader::Child(pointer_, key));
}

std::vector<std::shared_ptr<ConditionTask>> FieldReader::ConditionList(std::string_view key)
{
    std::vector<std::shared_ptr<ConditionTask>> list;
    auto it = object_.find(std::string(key));
    if (it == object_.end()) {
        return list;
    }
    if (!it->is_array()) {
        Error(key, "expected an array of conditions");
        return list;
    }
    const std::string base = Engine::JsonReader::Child(pointer_, key);
    for (std::size_t i = 0; i < it->size(); ++i) {
        // A null or rejected entry still takes its place, so positions match the content: a null
        // between two conditions gives three elements with the middle one null. Callers must test
        // each element.
        list.push_back(ConditionAt((*it)[i], Engine::JsonReader::Child(base, i)));
    }
    return list;
}

std::shared_ptr<EventActionTask> FieldReader::Action(std::string_view key)
{
    auto it = object_.find(std::string(key));
    // Absent and null both mean no action, without an error.
    if (it == object_.end() || it->is_null()) {
        return nullptr;
    }
    const std::string pointer = Engine::JsonReader::Child(pointer_, key);
    if (!it->is_object()) {
        reader_.Error(pointer, "expected an action object");
        return nullptr;
    }
    auto typeIt = it->find("type");
    if (typeIt == it->end() || !typeIt->is_string()) {
        reader_.Error(pointer + "/type", "an action needs its type");
        return nullptr;
    }
    auto task = EventEditor::Task::Action::CreateAction(typeIt->get<std::string>());
    if (!task) {
        reader_.Error(pointer + "/type", "unknown action \"" + typeIt->get<std::string>() + "\"");
        return nullptr;
    }
    FieldReader sub(reader_, *it, pointer, tree_);
    // Actions have no invert or enabled fields, so only the kind's own Read runs.
    task->Read(sub);
    // Execute later overwrites this with the blackboard it is given.
    task->blackboard = tree_ != nullptr ? &tree_->blackboard : nullptr;
    return task;
}

} // namespace Halvek::Event
