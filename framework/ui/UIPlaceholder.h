#pragma once

#include "engine/core/Component.h"

#include <string>
#include <typeinfo>

namespace Corvale::Framework::Runtime::UI {

// Marks a template child that is a sub-panel (or a nested panel) for the binding code: the class it
// becomes and an id of its own. Panels may bind the marker itself as a field; it does nothing else.
class UIPlaceholder : public Engine::Component {
public:
    UIPlaceholder();

    const std::string& Guid() const { return m_Guid; }
    const std::string& RuntimeUiGroupType() const { return m_RuntimeUIGroupType; }
    const std::string& RuntimeUIGroupTypeFullName() const { return m_RuntimeUIGroupTypeFullName; }
    void SetRuntimeUIGroupType(const std::type_info& type);
    virtual bool NeedShow() const { return false; }

    std::string m_Guid;
    std::string m_RuntimeUIGroupType;
    std::string m_RuntimeUIGroupTypeFullName;
};

class UIFormBasePlaceholder final : public Engine::ComponentOf<UIFormBasePlaceholder, UIPlaceholder> {
public:
    UIFormBasePlaceholder();
    const std::string& BaseType() const { return m_BaseType; }
    void SetBaseType(std::string value) { m_BaseType = std::move(value); }
    std::string TypeName() const override { return "UIFormBasePlaceholder"; }

    std::string m_BaseType;
};

class UIGroupPlaceholder final : public Engine::ComponentOf<UIGroupPlaceholder, UIPlaceholder> {
public:
    UIGroupPlaceholder();
    bool Prefab() const { return m_Prefab; }
    const std::string& BaseType() const { return m_BaseType; }
    bool NeedShow() const override { return m_Prefab; }
    std::string TypeName() const override { return "UIGroupPlaceholder"; }

    bool m_Prefab = false;
    std::string m_BaseType;
};

} // namespace Corvale::Framework::Runtime::UI
