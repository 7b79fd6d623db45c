/*
 * Animates a page's rim from nothing to full size on opening and back to nothing before closing.
 * Both directions run through ScaleTo, and the background button is off while either runs, so the
 * completion callback has to switch it on again.
 */
#include "journey/AttrIntroductionPageUIGroup.h"

#include "journey/MainPanel.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "events/ui/PanelFades.h"

namespace Halvek {

namespace {

void ScaleTo(Engine::RectTransform* rim, float scale, float dura, Engine::Object* owner, std::function<void()> finish)
{
    // A tween still running on the rim is stopped first, or the two would both write its scale.
    Engine::Tween::Kill(rim);
    Engine::Tween::Create(rim)
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{scale, scale}, dura)
        .BindTo(Engine::Ref<Engine::Object>(owner))
        .OnComplete(std::move(finish));
}

} // namespace

void AttrIntroductionPageUIGroup::InstallField()
{
    m_BkgButton = BindField<Engine::Button>("Bkg");
    m_Rim = BindField<Engine::RectTransform>("Rim");
}

void AttrIntroductionPageUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    if (m_BkgButton) m_BkgButton->OnClick().AddListener([this] { OnBkgClick(); });
}

void AttrIntroductionPageUIGroup::OnBkgClick()
{
    UI::PlayClick(kCloseSound);
    if (m_BkgButton) m_BkgButton->SetInteractable(false);
    // With no rim there is nothing to shrink, so the page closes at once; the button stays off
    // until the next OnOpen enables it.
    if (m_Rim == nullptr) {
        Close({});
        return;
    }
    ScaleTo(m_Rim, 0.f, kAniDura, Lifetime(), [this] {
        if (m_BkgButton) m_BkgButton->SetInteractable(true);
        Close({});
    });
}

void AttrIntroductionPageUIGroup::OnOpen(const std::any& userData)
{
    UIGroupBase::OnOpen(userData);
    if (m_BkgButton) m_BkgButton->SetInteractable(false);
    if (m_Rim == nullptr) {
        if (m_BkgButton) m_BkgButton->SetInteractable(true);
        return;
    }
    // The rim starts from zero whatever scale it was left with.
    m_Rim->SetLocalScale({0.f, 0.f});
    ScaleTo(m_Rim, 1.f, kAniDura, Lifetime(), [this] {
        if (m_BkgButton) m_BkgButton->SetInteractable(true);
    });
}

} // namespace Halvek
