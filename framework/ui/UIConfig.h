#pragma once

#include "engine/core/GameObject.h"
#include "framework/core/ComponentConfig.h"

#include <string>

namespace Corvale::Framework::Runtime::UI {

// The form manager's configuration, set on the scene: the mask panel's template, the parent of open
// panels, the parent of closed and preloaded ones, and the template folder.
class UIConfig final : public Engine::ComponentOf<UIConfig, ComponentConfig> {
public:
    static constexpr const char* kTemplateExtension = ".json";

    const std::string& MaskUiFormPrefab() const { return m_MaskUIFormPrefab; }
    Engine::GameObject* Root() const { return m_Root.Get(); }
    Engine::GameObject* StandBy() const { return m_StandBy.Get(); }
    const std::string& PrefabPath() const { return m_PrefabPath; }
    void SetPrefabPath(std::string path) { m_PrefabPath = std::move(path); }

    // The template address: the folder, "/", the name and the template extension.
    std::string TemplateAddress(const std::string& templateName) const
    {
        return m_PrefabPath + "/" + templateName + kTemplateExtension;
    }

    std::string m_MaskUIFormPrefab = "UI/MaskUIForm.json";
    Engine::Ref<Engine::GameObject> m_Root;
    Engine::Ref<Engine::GameObject> m_StandBy;
    std::string m_PrefabPath = "UI";
};

} // namespace Corvale::Framework::Runtime::UI
