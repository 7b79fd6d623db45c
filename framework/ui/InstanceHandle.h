#pragma once

#include "engine/assets/AssetHandle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiTemplate.h"

namespace Corvale::Framework::Runtime::HotFix::UI {

// A template load and the instance made from it. Releasing gives both back: the instance is destroyed
// and the load's hold dropped.
struct InstanceHandle {
    Engine::AssetHandle<Engine::UiTemplate> load;
    Engine::Ref<Engine::GameObject> instance;

    bool IsValid() const { return load.IsValid() || static_cast<bool>(instance); }
    void Release()
    {
        if (Engine::GameObject* o = instance.Get()) Engine::GameObject::Destroy(o);
        instance.Reset();
        load.Release();
    }
};

// Something an element disposes when it is released.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace Corvale::Framework::Runtime::HotFix::UI
