/*
 * Runs the hot-fix stage: it builds the listed components, then the core object, whose
 * InitComponents publishes the UI manager and connects CoreMain's message sender to it. The
 * components come first because InitComponents looks the manager up in the registry they fill.
 */
#include "framework/core/CoreHotFix.h"

#include "engine/core/Log.h"
#include "framework/core/ComponentConfig.h"
#include "framework/core/CoreMain.h"
#include "framework/core/CorvaleFrameworkHotFixComponent.h"
#include "framework/ui/UIComponent.h"

namespace Corvale::Framework::Runtime::HotFix {

UI::UIComponent* CoreHotFix::s_UI = nullptr;

UI::UIComponent* CoreHotFix::UI()
{
    return s_UI;
}

std::shared_ptr<CoreObject> CoreHotFix::StartGame(const std::string& coreType, const std::vector<HotFixComponentType>& types)
{
    Engine::Log::Info("StartGame");
    for (const HotFixComponentType& type : types) {
        if (!type.create) continue;
        ComponentConfig* config = nullptr;
        if (!type.configType.empty()) {
            // Only the last part of the name is logged: for "Game.UI.UIConfig" the last dot is at
            // 7 and the text from 8 is "UIConfig". Without a dot the whole name is used.
            const std::size_t dot = type.configType.rfind('.');
            Engine::Log::Info("找到ComponentConfig特性，获取配置" +
                              type.configType.substr(dot == std::string::npos ? 0 : dot + 1));
            config = ComponentConfig::GetComponentConfig(type.configType);
        }
        if (config) {
            Engine::Log::Info("创建带参组件" + type.className);
        } else {
            Engine::Log::Info("创建无参组件" + type.className);
        }
        type.create(config);
    }
    Engine::Log::Info(coreType);
    std::shared_ptr<CoreObject> core = CoreObject::CreateCoreType(coreType);
    if (core) core->InitComponents();
    return core;
}

void CoreHotFix::InitComponents()
{
    s_UI = CorvaleFrameworkHotFixComponent::GetFrameworkComponent<UI::UIComponent>();
    if (s_UI) {
        // The bridge reads s_UI at each message instead of capturing it, since Reset nulls the
        // pointer while the callback stays registered in CoreMain.
        CoreMain::RegisterSendUIMessage([](const std::string& key, const std::any& userData) {
            if (s_UI) s_UI->SendUIMessage(key, userData);
        });
    }
}

void CoreHotFix::Reset()
{
    s_UI = nullptr;
}

void CoreHotFix::RegisterCoreTypes()
{
    CoreObject::RegisterCoreType("CoreMain", [] { return std::make_unique<CoreMain>(); });
    CoreObject::RegisterCoreType("CoreHotFix", [] { return std::make_unique<CoreHotFix>(); });
}

} // namespace Corvale::Framework::Runtime::HotFix
