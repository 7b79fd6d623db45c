#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <memory>
#include <string>

namespace Engine {

// Carries one engine system (physics, animators, audio) on a hidden object kept across scene loads, so
// the system lives exactly as long as the world it serves and goes away with that world's app.
template <class T>
class AppServiceHost final : public ComponentOf<AppServiceHost<T>> {
public:
    AppServiceHost() = default;
    // A clone never shares the system.
    AppServiceHost(const AppServiceHost& other) : ComponentOf<AppServiceHost<T>>(other) {}
    ~AppServiceHost() override
    {
        // Cleared before the system is destroyed, so teardown code that asks for it sees none.
        std::unique_ptr<T> dying = std::move(service);
        dying.reset();
    }

    std::string TypeName() const override { return T::kServiceName; }

    std::unique_ptr<T> service;
};

// The instance of system T that belongs to the current world.
template <class T>
class AppService {
public:
    // Made on first use.
    static T& Get()
    {
        if (T* existing = Find()) return *existing;
        GameObject* object = GameObject::Create(T::kServiceName);
        GameObject::DontDestroyOnLoad(object);
        auto* host = object->template AddComponent<AppServiceHost<T>>();
        host->service = std::make_unique<T>();
        cache_ = host;
        return *host->service;
    }

    // Null when the current world has none; teardown paths use this so that they never make one.
    static T* Find()
    {
        World* world = World::CurrentOrNull();
        // Objects that die with the world (a sound still playing at shutdown) find no service.
        if (!world || !world->HasPersistentScene()) return nullptr;
        AppServiceHost<T>* host = cache_.Get();
        if (!host || host->GetGameObject()->GetScene() != &world->PersistentScene()) {
            host = nullptr;
            for (GameObject* root : world->PersistentScene().Roots()) {
                if (auto* candidate = root->GetComponent<AppServiceHost<T>>()) {
                    host = candidate;
                    break;
                }
            }
            cache_ = host;
        }
        return host ? host->service.get() : nullptr;
    }

private:
    static inline Ref<AppServiceHost<T>> cache_;
};

} // namespace Engine
