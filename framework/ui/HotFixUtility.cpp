/*
 * Keeps the process-wide records of which groups sit on a scene object and which children are
 * bound to a parent, and owns the groups made at run time. Release runs downwards:
 * ReleaseBindRelationship passes each child's object to ReleaseInstance, which releases the groups
 * on it and destroys it. Records are taken out of their map before the elements in them are
 * released, so a release that calls back in cannot disturb a running loop.
 */
#include "framework/ui/HotFixUtility.h"

#include "framework/ui/UIComponent.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Corvale::Framework::Runtime::HotFix {

namespace {

struct ObjectGroups {
    // Kept beside the reference because it still identifies the entry after the object is gone and
    // the reference is empty.
    std::uint64_t objectId;
    Engine::Ref<Engine::GameObject> object;
    std::vector<UI::UIGroupBase*> groups;
};

struct Maps {
    std::vector<ObjectGroups> sceneObjectUIGroups;
    std::vector<std::pair<const UI::UIBase*, std::vector<UI::UIBase*>>> bindRelationships;
    // The owning list; the pointers in the other two are plain. As the last member it is destroyed
    // first, while both maps still exist should an element's destructor call Forget.
    std::vector<std::unique_ptr<UI::UIGroupBase>> runtimeGroups;
};

Maps& TheMaps()
{
    static Maps maps;
    return maps;
}

// The result points into the vector, so it holds only until an entry is added or erased.
ObjectGroups* FindObject(const Engine::GameObject* o)
{
    if (!o) return nullptr;
    for (ObjectGroups& entry : TheMaps().sceneObjectUIGroups) {
        if (entry.objectId == o->InstanceId()) return &entry;
    }
    return nullptr;
}

} // namespace

void Utility::Adopt(std::unique_ptr<UI::UIGroupBase> group)
{
    TheMaps().runtimeGroups.push_back(std::move(group));
}

void Utility::AppendUIGroup(Engine::GameObject* sceneObject, UI::UIGroupBase* group)
{
    if (!sceneObject || !group) return;
    if (ObjectGroups* entry = FindObject(sceneObject)) {
        // Groups stay in the order they were added, so GetComponent returns the earliest one of a
        // matching type.
        entry->groups.push_back(group);
        return;
    }
    TheMaps().sceneObjectUIGroups.push_back({sceneObject->InstanceId(), Engine::Ref<Engine::GameObject>(sceneObject), {group}});
}

std::vector<UI::UIGroupBase*> Utility::GetComponents(const Engine::GameObject* sceneObject)
{
    // A copy, so a caller can release groups while walking the list.
    if (ObjectGroups* entry = FindObject(sceneObject)) return entry->groups;
    return {};
}

void Utility::BindParent(UI::UIBase* parent, UI::UIBase* child)
{
    if (!parent || !child) return;
    for (auto& entry : TheMaps().bindRelationships) {
        if (entry.first == parent) {
            entry.second.push_back(child);
            return;
        }
    }
    TheMaps().bindRelationships.push_back({parent, {child}});
}

std::vector<UI::UIBase*> Utility::BoundChildren(const UI::UIBase* parent)
{
    for (auto& entry : TheMaps().bindRelationships) {
        if (entry.first == parent) return entry.second;
    }
    return {};
}

void Utility::ReleaseBindRelationship(UI::UIBase* parent)
{
    auto& relations = TheMaps().bindRelationships;
    auto it = std::find_if(relations.begin(), relations.end(), [&](const auto& e) { return e.first == parent; });
    if (it == relations.end()) return;
    // Moved out and erased first, since releasing a child may change this vector and leave the
    // iterator dangling.
    std::vector<UI::UIBase*> children = std::move(it->second);
    relations.erase(it);
    for (UI::UIBase* child : children) {
        if (child) ReleaseInstance(child->SceneObject());
    }
}

void Utility::ReleaseInstance(Engine::GameObject* sceneObject)
{
    ObjectGroups* entry = FindObject(sceneObject);
    if (!entry) return;
    std::vector<UI::UIGroupBase*> groups = std::move(entry->groups);
    auto& all = TheMaps().sceneObjectUIGroups;
    // Copied before the erase, which makes entry invalid.
    const std::uint64_t id = entry->objectId;
    std::erase_if(all, [id](const ObjectGroups& e) { return e.objectId == id; });
    for (UI::UIGroupBase* group : groups) group->Release();
    // Children of a template are not asset instances of their own: they are destroyed.
    Engine::GameObject::Destroy(sceneObject);
}

void Utility::ReleaseAll()
{
    Maps& maps = TheMaps();
    std::vector<ObjectGroups> entries = std::move(maps.sceneObjectUIGroups);
    maps.sceneObjectUIGroups.clear();
    for (ObjectGroups& entry : entries) {
        for (UI::UIGroupBase* group : entry.groups) group->Release();
        // Empty when the object has already been destroyed, for instance by a release earlier in
        // this loop.
        if (Engine::GameObject* o = entry.object.Get()) Engine::GameObject::Destroy(o);
    }
    maps.bindRelationships.clear();
}

void Utility::Forget(const UI::UIBase* element)
{
    Maps& maps = TheMaps();
    std::erase_if(maps.bindRelationships, [element](const auto& e) { return e.first == element; });
    // The element may also be listed as someone's child, so both roles are cleared.
    for (auto& relation : maps.bindRelationships) std::erase(relation.second, element);
    for (ObjectGroups& entry : maps.sceneObjectUIGroups) {
        // An entry left without groups stays, so ReleaseInstance can still find and destroy its
        // object.
        std::erase_if(entry.groups, [element](const UI::UIGroupBase* g) { return g == element; });
    }
}

std::string Utility::GetStatusStr(UI::UIFromStatus status)
{
    switch (status) {
    case UI::UIFromStatus::None: return "None";
    case UI::UIFromStatus::Loading: return "<color=yellow>Loading</color>";
    case UI::UIFromStatus::Open: return "<color=green>Open</color>";
    case UI::UIFromStatus::Close: return "<color=red>Close</color>";
    }
    // Reached only by a number cast to the enum that matches none of its cases.
    throw std::out_of_range("uiFromStatus");
}

} // namespace Corvale::Framework::Runtime::HotFix
