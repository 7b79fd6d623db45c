/*
 * Fills a card with a received item. OnInit hands the message name, button and canvas group to the
 * shared card base, while Open reads the item from the payload, sets the description and leaves
 * the rest to ShowItem.
 */
#include "events/ui/RewardTipUIGroup.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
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
    InitCard("RewardTipShow", m_ConfirmButton, m_RewardTipCanvasGroup);
}

void RewardTipUIGroup::Open(const std::any& userData)
{
    UIGroupBase::Open(userData);
    const std::shared_ptr<Logic::ItemLogic> item = UI::ItemFromPayload<Logic::ItemLogic>(userData);
    // The payload must yield an ItemLogic; a shared item of another class also gives null here and
    // closes the card.
    if (!item) {
        Close({});
        return;
    }
    if (m_DescRichLabel != nullptr) m_DescRichLabel->SetText(item->description);
    ShowItem(*item);
}

} // namespace Halvek::TipPanelNS
