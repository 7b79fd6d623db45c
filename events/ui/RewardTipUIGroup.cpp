#include "events/ui/RewardTipUIGroup.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "events/ui/TipItemPayload.h"

namespace Halvek::TipPanelNS {

void RewardTipUIGroup::InstallField()
{
    m_IconImage = BindField<Engine::Image>("Rim/IconBkg/Icon");
    m_NameRichLabel = BindField<Engine::RichLabel>("Rim/Name");
    m_DescRichLabel = BindField<Engine::RichLabel>("Rim/Desc");
    m_ConfirmButton = BindField<Engine::Button>("Confirm");
    m_RewardTipCanvasGroup = BindField<Engine::CanvasGroup>("");
}

void RewardTipUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    RegisterUIMessageReceiver("RewardTipShow", &RewardTipUIGroup::OnRewardTipShow);
    if (m_ConfirmButton != nullptr) m_ConfirmButton->OnClick().AddListener([this, life = LifeToken()] {
        if (!life.expired()) OnConfirm();
    });
}

void RewardTipUIGroup::OnRewardTipShow(const std::any& userData)
{
    Open(userData);
}

void RewardTipUIGroup::Open(const std::any& userData)
{
    UIGroupBase::Open(userData);
    const std::shared_ptr<Logic::ItemLogic> item = UI::ItemFromPayload<Logic::ItemLogic>(userData);
    if (!item) {
        Close({});
        return;
    }
    if (m_NameRichLabel != nullptr) m_NameRichLabel->SetText(item->name);
    if (m_DescRichLabel != nullptr) m_DescRichLabel->SetText(item->description);
    item->SetIconHelp(m_IconImage);
    showTween.Kill();
    showTween = UI::FadeGroup(m_RewardTipCanvasGroup, 1.f, kFadeTime, Lifetime());
}

void RewardTipUIGroup::OnConfirm()
{
    UI::PlayClick();
    showTween.Kill();
    showTween = UI::FadeGroup(m_RewardTipCanvasGroup, 0.f, kFadeTime, Lifetime(), [this] { Close({}); });
}

} // namespace Halvek::TipPanelNS
