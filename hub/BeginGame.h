#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <filesystem>
#include <string>

namespace Engine {
class CanvasGroup;
class GameObject;
class RectTransform;
} // namespace Engine

namespace Halvek {

// The title object of the first scene. It fades the health notice in while the framework starts,
// and once the framework's load-over flag is raised fades it out again and opens the begin page.
//
// The framework root stays alive across scene loads on its own in this engine, so the title object
// has nothing to hand over to the game manager.
class BeginGame final : public Engine::ComponentOf<BeginGame> {
public:
    static constexpr float kFadeInDelay = 0.2f;
    static constexpr float kFadeDura = 1.f;
    // The title scene's template, below the content folder.
    static constexpr const char* kTitleTemplate = "UI/TitleScene.json";
    // The health notice, below the title object.
    static constexpr const char* kHealthTipPath = "HealthTip";

    // Raised by the framework's game entry when its loading is over; cleared when the title reacts.
    static inline bool CorvaleFrameworkLoadOver = false;

    // Builds the title scene from its template as a root object, puts the title behaviour on it and
    // points the game entry's load-over hook at CorvaleFrameworkLoadOver (cleared first). Null, with the
    // template's fault logged, when the template cannot be read.
    static BeginGame* CreateTitleScene(const std::filesystem::path& contentDir);
    // Unhooks the game entry (teardown).
    static void Uninstall();

    std::string TypeName() const override { return "BeginGame"; }
    void Start() override;
    void Update(float dt) override;

    // The health notice; it carries a canvas group.
    Engine::Ref<Engine::RectTransform> TransHealthTip;

private:
    Engine::CanvasGroup* HealthTipGroup() const;
    void OnFadedOut();

    bool fadingOut_ = false;
};

} // namespace Halvek
