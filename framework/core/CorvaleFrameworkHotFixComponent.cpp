/*
 * Owns the hot-fix components and finds them by exact class. Construction ties a component to the
 * frame and teardown events, registration hands it to the registry, and OnLauncher later starts
 * the registered ones in creation order. A refused duplicate still receives both events, but it is
 * not found by lookup and not launched.
 */
#include "framework/core/CorvaleFrameworkHotFixComponent.h"

#include "engine/core/Log.h"
#include "framework/core/CorvaleFramework.h"
#include "framework/core/TypeName.h"

#include <utility>

namespace Corvale::Framework::Runtime {

namespace {

// The pointers in byType refer to objects held by owned, so an entry must not outlast its object.
struct Registry {
    std::vector<std::pair<std::type_index, CorvaleFrameworkHotFixComponent*>> byType;
    // Every component made, in creation order; refused duplicates too.
    std::vector<std::unique_ptr<CorvaleFrameworkHotFixComponent>> owned;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

CorvaleFrameworkHotFixComponent::CorvaleFrameworkHotFixComponent()
{
    // Both callbacks capture this, which is why the class cannot be copied and the subscriptions
    // are members that end with the object. The calls are virtual, so they reach the derived class
    // once it is built.
    updateSubscription_ = CorvaleFramework::OnUpdate().Subscribe([this] { Update(); });
    destroySubscription_ = CorvaleFramework::OnFrameworkDestroy().Subscribe([this] { OnDestroy(); });
}

CorvaleFrameworkHotFixComponent::~CorvaleFrameworkHotFixComponent() = default;

void CorvaleFrameworkHotFixComponent::RegisterComponent(std::unique_ptr<CorvaleFrameworkHotFixComponent> component)
{
    if (!component) {
        Engine::Log::Error("Corvale HotFix Framework component is invalid.");
        return;
    }
    Registry& registry = TheRegistry();
    const CorvaleFrameworkHotFixComponent& made = *component;
    const std::type_index type(typeid(made));
    bool duplicate = false;
    for (const auto& entry : registry.byType) {
        if (entry.first == type) duplicate = true;
    }
    if (duplicate) {
        Engine::Log::Error("Corvale HotFix Framework component type '" + TypeFullName(typeid(made)) + "' is already exist.");
    } else {
        // The raw pointer has to be taken before the move below, which leaves component null.
        registry.byType.emplace_back(type, component.get());
    }
    // Duplicates are stored too: Create returns the raw pointer either way, and it would dangle if
    // the object were dropped here.
    registry.owned.push_back(std::move(component));
}

CorvaleFrameworkHotFixComponent* CorvaleFrameworkHotFixComponent::GetFrameworkComponent(std::type_index type)
{
    for (const auto& entry : TheRegistry().byType) {
        if (entry.first == type) return entry.second;
    }
    return nullptr;
}

std::vector<CorvaleFrameworkHotFixComponent*> CorvaleFrameworkHotFixComponent::Components()
{
    std::vector<CorvaleFrameworkHotFixComponent*> all;
    for (const auto& entry : TheRegistry().byType) all.push_back(entry.second);
    return all;
}

void CorvaleFrameworkHotFixComponent::OnLauncher()
{
    Engine::Log::Info("OnLauncher");
    // Components returns a copy, so a Launcher may register another component without breaking the
    // loop; the new one is not launched in this pass.
    for (CorvaleFrameworkHotFixComponent* component : Components()) {
        Engine::Log::Info(TypeFullName(typeid(*component)));
        component->Launcher();
    }
}

void CorvaleFrameworkHotFixComponent::ClearRegistry()
{
    Registry& registry = TheRegistry();
    // Lookups are emptied first, so a destructor running below finds null and not a half-destroyed
    // component.
    registry.byType.clear();
    // Newest first, so the UI manager outlives the components made after it.
    while (!registry.owned.empty()) registry.owned.pop_back();
}

} // namespace Corvale::Framework::Runtime
