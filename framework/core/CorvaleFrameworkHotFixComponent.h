#pragma once

#include "engine/core/Subscription.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace Corvale::Framework::Runtime {

// Base of the plain-object framework components the hot-fix stage creates (UIComponent,
// CenterHotFixComponent). Construction subscribes the component's Update to the frame event and its
// OnDestroy to the teardown event. The registry keeps every component it is handed for the process,
// a refused duplicate included (it stays subscribed, as the frame event expects). A C++ constructor
// cannot see the class being built, so the maker registers right after construction: use Create<T>.
class CorvaleFrameworkHotFixComponent {
public:
    CorvaleFrameworkHotFixComponent();
    virtual ~CorvaleFrameworkHotFixComponent();
    CorvaleFrameworkHotFixComponent(const CorvaleFrameworkHotFixComponent&) = delete;
    CorvaleFrameworkHotFixComponent& operator=(const CorvaleFrameworkHotFixComponent&) = delete;

    virtual void Update() {}
    virtual void OnDestroy() {}
    virtual void Launcher() {}

    // Builds a component and registers it under its exact class; gives the new component.
    template <class T, class... Args>
    static T* Create(Args&&... args)
    {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        RegisterComponent(std::move(owned));
        return raw;
    }
    // Takes the component; refuses null ("... is invalid.") and a second one of a class.
    static void RegisterComponent(std::unique_ptr<CorvaleFrameworkHotFixComponent> component);
    static CorvaleFrameworkHotFixComponent* GetFrameworkComponent(std::type_index type);
    template <class T>
    static T* GetFrameworkComponent()
    {
        return dynamic_cast<T*>(GetFrameworkComponent(std::type_index(typeid(T))));
    }
    static std::vector<CorvaleFrameworkHotFixComponent*> Components();
    // Logs "OnLauncher", then each component's class, and calls its Launcher; nothing is awaited.
    static void OnLauncher();
    // Destroys every component (they unsubscribe); the app's teardown and tests use it.
    static void ClearRegistry();

private:
    Engine::Subscription updateSubscription_;
    Engine::Subscription destroySubscription_;
};

} // namespace Corvale::Framework::Runtime
