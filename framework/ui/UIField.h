#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace Corvale::Framework::Runtime::UI {

// Marks a template child whose chosen components become fields of the panel's binding code. It does
// nothing at run time.
class UIField : public Engine::ComponentOf<UIField> {
public:
    bool IgnoreRectTransform = false;
    std::vector<Engine::Ref<Engine::Component>> Components;

    // The components that can be chosen: those on the marker's object.
    virtual std::vector<Engine::Component*> GetList() const;

    struct Choice {
        Engine::Component* component;
        std::string label; // "{0} {1} ID:{2}": path below the marker's parent, class, instance id
    };
    // GetList() without field markers, canvas renderers and (with IgnoreRectTransform) rect transforms.
    std::vector<Choice> GetComponentsList() const;

    std::string TypeName() const override { return "UIField"; }
};

// A field marker that also offers the components of every descendant, inactive ones included.
class UIInChildrenField final : public Engine::ComponentOf<UIInChildrenField, UIField> {
public:
    std::vector<Engine::Component*> GetList() const override;
    std::string TypeName() const override { return "UIInChildrenField"; }
};

} // namespace Corvale::Framework::Runtime::UI
