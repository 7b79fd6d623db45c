#include "framework/ui/TemplateInstance.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTemplate.h"
#include "framework/core/FrameworkAssets.h"

#include <memory>
#include <utility>

namespace Corvale::Framework::Runtime::HotFix::UI {

TemplateInstance TemplateInstance::Made(Engine::GameObject* instance)
{
    TemplateInstance made;
    made.instance_ = instance;
    if (instance == nullptr) made.error_ = "the template made no object";
    return made;
}

TemplateInstance TemplateInstance::Failed(std::string error)
{
    TemplateInstance failed;
    failed.error_ = std::move(error);
    return failed;
}

Engine::Task<TemplateInstance> InstantiateTemplate(std::string address, Engine::GameObject* parent)
{
    Engine::Assets* assets = Runtime::FrameworkAssets();
    if (assets == nullptr) {
        Engine::Log::Error("界面模板加载失败（没有资源系统）: " + address);
        co_return TemplateInstance::Failed("no asset system");
    }
    const bool hasParent = parent != nullptr;
    const Engine::Ref<Engine::GameObject> parentRef(parent);
    Engine::AssetHandle<Engine::UiTemplate> load = assets->Load<Engine::UiTemplate>(address);
    // A named awaiter: g++ 12 destroys a co_await operand's temporaries twice.
    auto arrived = Engine::WaitUntil([&load] { return load.IsDone() || !load.IsValid(); });
    co_await arrived;
    std::shared_ptr<const Engine::UiTemplate> tpl = load.Result();
    if (!tpl) {
        // The asset system has logged why; this names the template for the screen that wanted it.
        Engine::Log::Error("界面模板加载失败: " + address);
        co_return TemplateInstance::Failed(load.Error().empty() ? std::string("the load was released") : load.Error());
    }
    if (hasParent && parentRef.Get() == nullptr) co_return TemplateInstance::Failed("the parent went");
    co_return TemplateInstance::Made(tpl->Instantiate(parentRef.Get()));
}

} // namespace Corvale::Framework::Runtime::HotFix::UI
