/*
 * Runs the title scene from the health notice to the begin page. A static flag links it to the
 * framework: the load-over hook raises it, and Update takes it down and starts the fade-out, whose
 * end opens the page. If the notice or its canvas group is missing, both fades are skipped and the
 * page opens directly.
 */
#include "hub/BeginGame.h"

#include "hub/BeginPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTemplate.h"
#include "framework/core/CoreHotFix.h"
#include "framework/entry/CenterHotFixComponent.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

BeginGame* BeginGame::CreateTitleScene(const std::filesystem::path& contentDir)
{
    // Cleared before the hook is set, so a flag left by an earlier title cannot start the fade-out
    // at once.
    CorvaleFrameworkLoadOver = false;
    UI::CenterHotFixComponent::OnLoadOver() = [] { CorvaleFrameworkLoadOver = true; };

    const auto title = Engine::UiTemplate::Load(contentDir, kTitleTemplate);
    if (!title) return nullptr;
    Engine::GameObject* root = title->Instantiate();
    auto* behaviour = root->AddComponent<BeginGame>();
    if (Engine::GameObject* tip = root->Find(kHealthTipPath)) {
        behaviour->TransHealthTip = tip->Transform();
    } else {
        // Not fatal: the title is still returned and later goes on without a notice.
        Engine::Log::Error(std::string(kTitleTemplate) + ": the title scene has no health notice \"" + kHealthTipPath + "\"");
    }
    return behaviour;
}

void BeginGame::Uninstall()
{
    UI::CenterHotFixComponent::OnLoadOver() = nullptr;
    CorvaleFrameworkLoadOver = false;
}

Engine::CanvasGroup* BeginGame::HealthTipGroup() const
{
    Engine::RectTransform* tip = TransHealthTip.Get();
    return tip ? tip->GetGameObject()->GetComponent<Engine::CanvasGroup>() : nullptr;
}

void BeginGame::Start()
{
    Engine::CanvasGroup* group = HealthTipGroup();
    if (!group) return;
    // Invisible at first, then 0.2 s of delay and 1 s of fade: the notice is fully visible 1.2 s
    // after the start.
    group->SetAlpha(0.f);
    Engine::Tween::Create(group)
        .To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, 1.f, kFadeDura)
        .SetDelay(kFadeInDelay)
        .BindTo(Engine::Ref<Engine::Object>(GetGameObject()));
}

void BeginGame::Update(float)
{
    if (!CorvaleFrameworkLoadOver) return;
    // The flag is used up here, and fadingOut_ stays set, so a flag raised again does not open a
    // second page.
    CorvaleFrameworkLoadOver = false;
    if (fadingOut_) return;
    fadingOut_ = true;
    Engine::CanvasGroup* group = HealthTipGroup();
    if (!group) {
        OnFadedOut();
        return;
    }
    // A load that ends while the notice still fades in turns it round from where it is.
    Engine::Tween::Kill(group);
    Engine::Tween::Create(group)
        .To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, 0.f, kFadeDura)
        .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
        .OnComplete([this] { OnFadedOut(); });
}

void BeginGame::OnFadedOut()
{
    if (auto* ui = CoreHotFix::UI()) {
        ui->Open<BeginPage>(OpenMode::Cover);
    } else {
        Engine::Log::Error("界面管理器尚未启动，无法打开BeginPage");
    }
    // The page is requested before the notice is switched off, and the notice goes even if no
    // manager could open the page.
    if (Engine::RectTransform* tip = TransHealthTip.Get()) tip->GetGameObject()->SetActive(false);
}

} // namespace Halvek
