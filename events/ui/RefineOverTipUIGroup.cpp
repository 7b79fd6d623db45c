/*
 * Shows the card of a refined item and adds one to the matching achievement. OnInit hands the
 * message name, the Confirm button and the canvas group to the shared card base, so InstallField
 * must have bound them by then. OnOpen takes the item from the payload and fills the card.
 */
#include "events/ui/RefineOverTipUIGroup.h"

#include "data/logic/GeneralInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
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
    InitCard("RefineOverTipShowTip", m_ConfirmButton, m_RefineOverTipCanvasGroup);
}

void RefineOverTipUIGroup::OnOpen(const std::any& userData)
{
    const std::shared_ptr<Logic::BaseItemLogic> item = UI::ItemFromPayload<Logic::BaseItemLogic>(userData);
    if (!item) {
        // A payload without an item closes the card and leaves the achievement count unchanged.
        Close({});
        return;
    }
    ShowItem(*item);
    Logic::GeneralInfo::Instance().AddAchieveCountByType(Config::AchieveActionType::CharacterType_Refine, 1);
}

} // namespace Halvek::TipPanelNS
