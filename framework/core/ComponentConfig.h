#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Corvale::Framework::Runtime {

// Base of configuration behaviours set on the scene (UIConfig): each registers under its class full
// name when it wakes, and the hot-fix stage hands it to the component that takes it.
class ComponentConfig : public Engine::Component {
public:
    static void RegisterComponentConfig(ComponentConfig* config);
    static ComponentConfig* GetComponentConfig(const std::string& fullName);
    template <class T>
    static T* GetComponentConfig();
    static void ClearRegistry();

protected:
    void Awake() override;
};

} // namespace Corvale::Framework::Runtime

#include "framework/core/TypeName.h"

template <class T>
T* Corvale::Framework::Runtime::ComponentConfig::GetComponentConfig()
{
    return dynamic_cast<T*>(GetComponentConfig(TypeFullName(typeid(T))));
}
