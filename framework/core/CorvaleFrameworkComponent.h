#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <typeindex>
#include <vector>

namespace Corvale::Framework::Runtime {

// Base of the scene services (save, settings, audio, localization, ads, splash): behaviours on the
// first scene's objects that register under their exact class when they wake, and whose Launcher
// steps the main start-up stage runs together. Derive as
//   class AudioComponent final : public Engine::ComponentOf<AudioComponent, CorvaleFrameworkComponent>
class CorvaleFrameworkComponent : public Engine::Component {
public:
    // --- the registry (lives for the process; entries stay)
    // Adds the component under its exact run-time class. Null and a second component of a class are
    // refused with an error; the first registration stays.
    static void RegisterComponent(CorvaleFrameworkComponent* component);
    // The component registered under exactly that class, or null (a base class finds nothing).
    static CorvaleFrameworkComponent* GetFrameworkComponent(std::type_index type);
    template <class T>
    static T* GetFrameworkComponent()
    {
        return dynamic_cast<T*>(GetFrameworkComponent(std::type_index(typeid(T))));
    }
    // The registered components in registration order.
    static std::vector<CorvaleFrameworkComponent*> Components();
    // Launches every registered service (each logged by class) and completes once all have. A service
    // whose Launcher fails is logged and left degraded; the others and the start-up go on.
    static Engine::Task<> OnLauncher();
    // Empties the registry; the app's teardown and tests use it.
    static void ClearRegistry();

    // The service's own start-up; the base completes at once.
    virtual Engine::Task<> Launcher();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Corvale::Framework::Runtime
