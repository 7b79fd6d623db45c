/*
 * Keeps the scene services in a process-wide registry by exact class and launches them together.
 * Awake registers a service; OnLauncher then takes those still alive, wraps each Launcher in a
 * guard and waits for the whole group. Entries hold weak handles, so the registry does not keep a
 * service alive, and lookups give null for a destroyed one.
 */
#include "framework/core/CorvaleFrameworkComponent.h"

#include "engine/core/Log.h"
#include "framework/core/TypeName.h"

#include <exception>
#include <string>
#include <utility>

namespace Corvale::Framework::Runtime {

namespace {

// The class is stored beside the handle because it must still be known once the service is gone,
// when a successor of that class takes over the entry.
struct Entry {
    std::type_index type;
    Engine::Ref<CorvaleFrameworkComponent> component;
};

std::vector<Entry>& Registry()
{
    static std::vector<Entry> registry;
    return registry;
}

// Runs one service's launch so that its failure cannot end the whole start-up.
Engine::Task<> GuardedLaunch(CorvaleFrameworkComponent* component, std::string name)
{
    // Every exception stops here, so one failed service cannot fail the group awaited in
    // OnLauncher. Cancellation is logged as a warning, other failures as errors.
    try {
        co_await component->Launcher();
    } catch (const Engine::TaskCanceled&) {
        Engine::Log::Warning(name + " 的启动被取消");
    } catch (const std::exception& e) {
        Engine::Log::Error(name + " 启动失败: " + e.what());
    } catch (...) {
        Engine::Log::Error(name + " 启动失败");
    }
}

} // namespace

void CorvaleFrameworkComponent::RegisterComponent(CorvaleFrameworkComponent* component)
{
    if (!component) {
        Engine::Log::Error("Corvale Framework component is invalid.");
        return;
    }
    const std::type_index type(typeid(*component));
    for (Entry& e : Registry()) {
        if (e.type != type) continue;
        // A destroyed service's entry goes to the next one of its class (a scene built again).
        if (!e.component.Get()) {
            // The successor keeps the old position, so a rebuilt scene launches its services in
            // the order their classes first registered.
            e.component = Engine::Ref<CorvaleFrameworkComponent>(component);
            return;
        }
        Engine::Log::Error("Corvale Framework component type '" + TypeFullName(typeid(*component)) + "' is already exist.");
        return;
    }
    Registry().push_back({type, Engine::Ref<CorvaleFrameworkComponent>(component)});
}

CorvaleFrameworkComponent* CorvaleFrameworkComponent::GetFrameworkComponent(std::type_index type)
{
    for (const Entry& e : Registry()) {
        // Classes are compared for equality, so asking for a base class does not find a derived
        // service.
        if (e.type == type) return e.component.Get();
    }
    return nullptr;
}

std::vector<CorvaleFrameworkComponent*> CorvaleFrameworkComponent::Components()
{
    std::vector<CorvaleFrameworkComponent*> all;
    for (const Entry& e : Registry()) {
        // Destroyed services are left out, so callers can use each pointer without a null check.
        if (CorvaleFrameworkComponent* c = e.component.Get()) all.push_back(c);
    }
    return all;
}

Engine::Task<> CorvaleFrameworkComponent::OnLauncher()
{
    std::vector<Engine::Task<>> tasks;
    for (CorvaleFrameworkComponent* component : Components()) {
        const std::string name = TypeFullName(typeid(*component));
        Engine::Log::Info(name);
        tasks.push_back(GuardedLaunch(component, name));
    }
    co_await Engine::WhenAll(std::move(tasks));
}

void CorvaleFrameworkComponent::ClearRegistry()
{
    Registry().clear();
}

Engine::Task<> CorvaleFrameworkComponent::Launcher()
{
    co_return;
}

void CorvaleFrameworkComponent::Awake()
{
    // A derived class that overrides Awake must call this one, or it is neither found by lookup
    // nor launched.
    RegisterComponent(this);
}

void CorvaleFrameworkComponent::OnDestroy()
{
    // The entry stays (a destroyed service reads as null through its weak handle).
}

} // namespace Corvale::Framework::Runtime
