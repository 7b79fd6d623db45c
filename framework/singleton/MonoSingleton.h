#pragma once

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <string>
#include <typeinfo>

namespace Corvale::Framework::Runtime {

// The short name of a C++ type ("GameMgr" for Halvek::Mgr::GameMgr): what a manager's object is called.
std::string ShortTypeName(const std::type_info& type);

// Base of the managers that exist once per process: `class GameMgr : public MonoSingleton<GameMgr>`.
// Instance() finds the one behaviour of type T among the active objects of the loaded scenes, or makes
// it on a new object named after the type and kept across scene loads. When that object is destroyed
// the handle reads as empty, so the next Instance() starts over.
template <class T>
class MonoSingleton : public Engine::Component {
public:
    std::unique_ptr<Engine::Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }

    // The single instance, found or created; null only when no app runs and none exists.
    static T* Instance()
    {
        if (T* live = mInstance.Get()) return live;
        Engine::World* world = Engine::World::CurrentOrNull();
        if (!world) return nullptr;
        const std::vector<T*> found = world->FindAll<T>();
        if (!found.empty()) mInstance = found.front();
        if (found.size() > 1) Engine::Log::Error(ShortTypeName(typeid(T)) + "More than 1!");
        if (!mInstance && Engine::App::Current()) {
            const std::string name = ShortTypeName(typeid(T));
            Engine::GameObject* object = world->FindActive(name);
            if (!object) object = Engine::GameObject::Create(name);
            mInstance = object->AddComponent<T>();
            if (!object->Parent()) Engine::GameObject::DontDestroyOnLoad(object);
        }
        return mInstance.Get();
    }

    // Whether an instance exists; searches the scenes when none is stored, and never creates one.
    static bool HasInstance()
    {
        if (mInstance) return true;
        Engine::World* world = Engine::World::CurrentOrNull();
        if (!world) return false;
        const std::vector<T*> found = world->FindAll<T>();
        if (!found.empty()) mInstance = found.front();
        return static_cast<bool>(mInstance);
    }

    std::string TypeName() const override { return ShortTypeName(typeid(T)); }

protected:
    MonoSingleton() = default;
    MonoSingleton(const MonoSingleton& other) : Engine::Component(other) {}

    // Runs when the instance's object goes; a manager that overrides it calls this one too.
    void OnDestroy() override
    {
        if (mInstance.Get() == this) mInstance.Reset();
    }

private:
    static inline Engine::Ref<T> mInstance;
};

// Base of a plain class that keeps its own single instance (GeneralInfo does).
template <class T>
class Singleton {
protected:
    Singleton() = default;
};

} // namespace Corvale::Framework::Runtime
