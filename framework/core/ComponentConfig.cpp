/*
 * Keeps one process-wide list of configuration behaviours, keyed by the full name of their
 * run-time class. Waking adds a behaviour, and the hot-fix stage later looks it up by that name,
 * so a configuration has to wake before the component that takes it is created.
 */
#include "framework/core/ComponentConfig.h"

#include "engine/core/Log.h"

#include <utility>
#include <vector>

namespace Corvale::Framework::Runtime {

namespace {
std::vector<std::pair<std::string, Engine::Ref<ComponentConfig>>>& Registry()
{
    static std::vector<std::pair<std::string, Engine::Ref<ComponentConfig>>> registry;
    return registry;
}
} // namespace

void ComponentConfig::RegisterComponentConfig(ComponentConfig* config)
{
    if (!config) {
        Engine::Log::Error("Component Config is invalid.");
        return;
    }
    // Dereferencing makes typeid give the derived class, so a UIConfig is filed under its own name
    // and not the base's.
    const std::string name = TypeFullName(typeid(*config));
    for (const auto& entry : Registry()) {
        if (entry.first == name) {
            Engine::Log::Error("Component Config type '" + name + "' is already exist.");
            return;
        }
    }
    Registry().emplace_back(name, Engine::Ref<ComponentConfig>(config));
}

ComponentConfig* ComponentConfig::GetComponentConfig(const std::string& fullName)
{
    for (const auto& entry : Registry()) {
        if (entry.first == fullName) return entry.second.Get();
    }
    return nullptr;
}

void ComponentConfig::ClearRegistry()
{
    Registry().clear();
}

void ComponentConfig::Awake()
{
    RegisterComponentConfig(this);
}

} // namespace Corvale::Framework::Runtime
