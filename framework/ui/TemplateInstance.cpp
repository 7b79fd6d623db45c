#include "framework/ui/TemplateInstance.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTemplate.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/FrameworkAssets.h"
#include "framework/ui/UIComponent.h"

#include <memory>
#include <utility>

namespace Corvale::Framework::Runtime::HotFix::UI {

namespace {

// The open panel whose object holds `o` (or is it), or null.
UIFormBase* OpenScreenOf(const Engine::GameObject* o)
{
    UIComponent* ui = CoreHotFix::UI();
    if (!ui || !o) return nullptr;
    const auto& pool = ui->UIFormsPool();
    for (; o; o = o->Parent()) {
        for (const auto& handle : pool) {
            if (handle->Status == UIFromStatus::Open && handle->UIFormBase && handle->Instance.Get() == o)
                return handle->UIFormBase.get();
        }
    }
    return nullptr;
}

} // namespace

Engine::Task<TemplateInstance> InstantiateTemplate(std::string address, Engine::GameObject* parent)
{
    Engine::Assets* assets = Runtime::FrameworkAssets();
    if (assets == nullptr) {
        Engine::Log::Error("界面模板加载失败（没有资源系统）: " + address);
        co_return Engine::Fail("no asset system");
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
        co_return Engine::Fail(load.Error().empty() ? std::string("the load was released") : load.Error());
    }
    if (hasParent && parentRef.Get() == nullptr) co_return Engine::Fail("the parent went");
    // The screen keeps the template for the cards that follow: the asset system's cache serves them
    // for as long as someone holds the template.
    if (UIFormBase* screen = OpenScreenOf(parentRef.Get())) screen->HoldTemplate(address, load);
    Engine::GameObject* instance = tpl->Instantiate(parentRef.Get());
    if (instance == nullptr) co_return Engine::Fail("the template made no object");
    co_return instance;
}

} // namespace Corvale::Framework::Runtime::HotFix::UI
