#pragma once

#include "engine/core/GameObject.h"
#include "framework/ui/UIGroupBase.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Corvale::Framework::Runtime::HotFix::UI {
enum class UIFromStatus : int;
}

namespace Corvale::Framework::Runtime::HotFix {

// Which sub-panels belong to which scene object, and which children to which parent element, for the
// whole process. Entries of released elements and destroyed objects are dropped as they go, so the
// maps never point at freed elements.
class Utility {
public:
    // A sub-panel of class T made at run time on `sceneObject`: bound, initialised and ticked by the
    // frame event until the object is destroyed. The utility owns it.
    template <class T>
    static T* AddHotFixComponent(Engine::GameObject* sceneObject, const std::any& userData = {})
    {
        if constexpr (!std::is_base_of_v<UI::UIGroupBase, T>) {
            return nullptr;
        } else {
            auto owned = std::make_unique<T>();
            T* group = owned.get();
            Adopt(std::move(owned));
            group->BindSceneObject(sceneObject);
            group->OnInit(userData);
            group->RegisterUpdateEvent();
            return group;
        }
    }

    static void AppendUIGroup(Engine::GameObject* sceneObject, UI::UIGroupBase* group);
    template <class T>
    static T* GetComponent(const Engine::GameObject* sceneObject)
    {
        for (UI::UIGroupBase* group : GetComponents(sceneObject)) {
            if (T* typed = dynamic_cast<T*>(group)) return typed;
        }
        return nullptr;
    }
    static std::vector<UI::UIGroupBase*> GetComponents(const Engine::GameObject* sceneObject);

    static void BindParent(UI::UIBase* parent, UI::UIBase* child);
    static std::vector<UI::UIBase*> BoundChildren(const UI::UIBase* parent);
    static void ReleaseBindRelationship(UI::UIBase* parent);
    static void ReleaseInstance(Engine::GameObject* sceneObject);
    static void ReleaseAll();
    // Drops every entry naming the element (it is being destroyed).
    static void Forget(const UI::UIBase* element);

    static std::string GetStatusStr(UI::UIFromStatus status);

private:
    static void Adopt(std::unique_ptr<UI::UIGroupBase> group);
};

} // namespace Corvale::Framework::Runtime::HotFix
