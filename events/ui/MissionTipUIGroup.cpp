/*
 * Shows the rewards of a mission on a card that a tap fades out and closes. OnOpen starts two
 * things side by side: the fade in, and a coroutine that adds the icons one by one as their
 * templates load. The two sides share the icon list and a serial number, by which a closing tells
 * a fill still under way to stop.
 */
#include "events/ui/MissionTipUIGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "events/ui/PanelFades.h"
#include "events/ui/RewardInfo.h"
#include "framework/ui/TemplateInstance.h"

namespace Halvek::TipPanelNS {

using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;
using Corvale::Framework::Runtime::HotFix::UI::TemplateInstance;

void MissionTipUIGroup::InstallField()
{
    m_RewardViewScrollRect = BindField<Engine::ScrollRect>("Rim/RewardView");
    m_PartnerViewScrollRect = BindField<Engine::ScrollRect>("Rim/PartnerView");
    m_MissionTipCanvasGroup = BindField<Engine::CanvasGroup>("");
    m_MissionTipButton = BindField<Engine::Button>("");
}

void MissionTipUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    RegisterUIMessageReceiver("MissionTipShowTip", &MissionTipUIGroup::OnShowTip);
    if (m_MissionTipButton != nullptr)
        m_MissionTipButton->OnClick().AddListener([this, life = LifeToken()] {
            if (!life.expired()) OnTap();
        });
}

void MissionTipUIGroup::OnShowTip(const std::any& userData)
{
    Open(userData);
}

void MissionTipUIGroup::OnOpen(const std::any& userData)
{
    if (const auto* para = std::any_cast<UI::MissionTipPara>(&userData)) {
        RefreshRewardInfos(para->RewardParas).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
    }
    if (m_MissionTipButton != nullptr) m_MissionTipButton->SetInteractable(true);
    // A card still fading out from its last tap would otherwise close this one, and empty its list.
    if (m_MissionTipCanvasGroup != nullptr) Engine::Tween::Kill(m_MissionTipCanvasGroup);
    UI::FadeGroup(m_MissionTipCanvasGroup, 1.f, kFadeTime, Lifetime(), [this] {
        if (m_MissionTipButton != nullptr) m_MissionTipButton->SetInteractable(true);
    });
}

void MissionTipUIGroup::OnTap()
{
    UI::PlayClick();
    // Closing waits for the end of the fade, so the icons stay visible until the card is gone.
    UI::FadeGroup(m_MissionTipCanvasGroup, 0.f, kFadeTime, Lifetime(), [this] { Close({}); });
}

void MissionTipUIGroup::OnClose(const std::any&)
{
    // A fill that started at serial 0 and resumes after this finds 1, destroys the icon it was
    // waiting for and ends.
    ++shownSerial_;
    for (auto it = _rewardInfos.rbegin(); it != _rewardInfos.rend(); ++it) (*it)->DestroySelf();
    _rewardInfos.clear();
}

// The rewards are taken by value because the coroutine outlives the call in OnOpen, whose payload
// may be gone when it resumes. Each pass waits for its own icon, so the list keeps the order of
// the rewards.
Engine::Task<> MissionTipUIGroup::RefreshRewardInfos(std::vector<UI::RewardPara> paras)
{
    const int serial = shownSerial_;
    for (const UI::RewardPara& para : paras) {
        Engine::RectTransform* content = m_RewardViewScrollRect != nullptr ? m_RewardViewScrollRect->Content() : nullptr;
        if (content == nullptr) continue;
        const TemplateInstance made = co_await InstantiateTemplate(UI::RewardInfo::kTemplate, content->GetGameObject());
        Engine::GameObject* instance = made.Get();
        // Tested before the null check below, so that an outdated fill also stops when its
        // template gave no instance.
        if (serial != shownSerial_) {
            // The tip closed or showed again while this icon loaded: the icon belongs to no list.
            if (instance != nullptr) Engine::GameObject::Destroy(instance);
            co_return;
        }
        // A failed template costs only its own reward; the loop goes on with the next.
        if (instance == nullptr) continue;
        UI::RewardInfo* info = instance->GetComponent<UI::RewardInfo>();
        if (info == nullptr) info = instance->AddComponent<UI::RewardInfo>();
        info->Init(para);
        _rewardInfos.push_back(info);
    }
}

} // namespace Halvek::TipPanelNS
