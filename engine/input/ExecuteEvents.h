#pragma once

#include "engine/core/GameObject.h"

#include <vector>

namespace Engine {

// Finding and calling event takers on game objects.
namespace ExecuteEvents {

// The enabled components of an object that take events of interface T.
template <class T>
std::vector<T*> Takers(const GameObject* object)
{
    std::vector<T*> found;
    if (!object || !object->ActiveInHierarchy()) return found;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* c = object->ComponentAt(i);
        if (!c || !c->Enabled() || c->GetGameObject()->IsDestroyPending()) continue;
        if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
    }
    return found;
}

// The object, from `object` upwards, that takes events of interface T; null when none does.
template <class T>
GameObject* GetEventHandler(GameObject* object)
{
    for (GameObject* o = object; o; o = o->Parent()) {
        if (!Takers<T>(o).empty()) return o;
    }
    return nullptr;
}

// Calls every taker of T on the object; false when it has none.
template <class T, class F>
bool Execute(GameObject* object, F call)
{
    const std::vector<T*> takers = Takers<T>(object);
    const Ref<GameObject> alive(object);
    for (T* t : takers) {
        if (!alive) break; // a taker destroyed the object at once
        call(*t);
    }
    return !takers.empty();
}

// Calls the takers of the nearest object upwards that has any; returns that object.
template <class T, class F>
GameObject* ExecuteHierarchy(GameObject* object, F call)
{
    GameObject* handler = GetEventHandler<T>(object);
    if (handler) Execute<T>(handler, call);
    return handler;
}

} // namespace ExecuteEvents

} // namespace Engine
