/*
 * Runs the page's fades and its closing. InstallField finds the widgets, OnInit subscribes to the
 * show/hide message, and OnOpen starts the fade in. The hide message starts a fade out whose end
 * callback closes the form.
 */
#include "services/recommend/GoodGameRec.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "services/recommend/CorvaleRec.h"
#include "services/recommend/RecommendComponent.h"

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using CorvaleRecommend::Runtime::RecommendComponent;

namespace {

// The page's own widgets are known before its template first loads.
const bool kRegistered = (RecommendComponent::RegisterTemplateComponent(), UI::CorvaleRec::RegisterTemplateComponent(), true);

} // namespace

void GoodGameRec::InstallField()
{
    m_CloseButton = BindField<Engine::Button>("Recommend/Close");
    m_GoodGameRecCanvasGroup = OwnCanvasGroup();
}

void GoodGameRec::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    RegisterUIMessageReceiver("GoodGameRecShowInfoAni", &GoodGameRec::ShowInfoAni);
}

void GoodGameRec::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // Starts from fully transparent, so the fade in does not begin from the alpha an earlier
    // opening left.
    if (m_GoodGameRecCanvasGroup != nullptr) m_GoodGameRecCanvasGroup->SetAlpha(0.f);
    ShowFadeAni(true, m_GoodGameRecCanvasGroup, kFadeDura);
}

// Null while the page has no scene object or holds no such component.
RecommendComponent* GoodGameRec::Recommend() const
{
    Engine::GameObject* root = SceneObject();
    return root != nullptr ? root->GetComponentInChildren<RecommendComponent>(true) : nullptr;
}

void GoodGameRec::ShowInfoAni(const std::any& isShow)
{
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a payload
    // that is not exactly a bool, such as an int, is ignored.
    const bool* show = std::any_cast<bool>(&isShow);
    if (show == nullptr) return;
    if (*show) {
        ShowFadeAni(true, m_GoodGameRecCanvasGroup, kFadeDura);
        return;
    }
    // The page may be gone before the fade ends; the expired token then stops the callback.
    ShowFadeAni(false, m_GoodGameRecCanvasGroup, kFadeDura, [life = LifeToken()] {
        if (life.expired()) return;
        if (auto* ui = CoreHotFix::UI()) ui->Close<GoodGameRec>();
    });
}

} // namespace Halvek
