#include "events/ui/RefineOverTipUIGroup.h"

#include "data/logic/GeneralInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "events/ui/TipItemPayload.h"

namespace Halvek::TipPanelNS {

void RefineOverTipUIGroup::InstallField()
{
    m_TitleRichLabel = BindField<Engine::RichLabel>("TopPattern/Title");
    m_NameRichLabel = BindField<Engine::RichLabel>("Rim/TitleBkg/Name");
    m_IconImage = BindField<Engine::Image>("Rim/ItemSlot/Icon");
    m_RefineOverTipCanvasGroup = BindField<Engine::CanvasGroup>("");
    m_ConfirmButton = BindField<Engine::Button>("Rim/Confirm");
}

void RefineOverTipUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    RegisterUIMessageReceiver("RefineOverTipShowTip", &RefineOverTipUIGroup::OnShowTip);
    if (m_ConfirmButton != nullptr) m_ConfirmButton->OnClick().AddListener([this, life = LifeToken()] {
        if (!life.expired()) OnConfirm();
    });
}

void RefineOverTipUIGroup::OnShowTip(const std::any& userData)
{
    Open(userData);
}

void RefineOverTipUIGroup::OnOpen(const std::any& userData)
{
    const std::shared_ptr<Logic::BaseItemLogic> item = UI::ItemFromPayload<Logic::BaseItemLogic>(userData);
    if (!item) {
        Close({});
        return;
    }
    if (m_NameRichLabel != nullptr) m_NameRichLabel->SetText(item->name);
    item->SetIconHelp(m_IconImage);
    // A card still fading out from its last Confirm would otherwise close this one when it ends.
    if (m_RefineOverTipCanvasGroup != nullptr) Engine::Tween::Kill(m_RefineOverTipCanvasGroup);
    UI::FadeGroup(m_RefineOverTipCanvasGroup, 1.f, kFadeTime, Lifetime());
    Logic::GeneralInfo::Instance().AddAchieveCountByType(Config::AchieveActionType::CharacterType_Refine, 1);
}

void RefineOverTipUIGroup::OnConfirm()
{
    UI::PlayClick();
    UI::FadeGroup(m_RefineOverTipCanvasGroup, 0.f, kFadeTime, Lifetime(), [this] { Close({}); });
}

} // namespace Halvek::TipPanelNS
