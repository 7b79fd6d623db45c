/*
 * Shows one item's details and closes on its Return button. InstallField binds the widgets, OnInit
 * connects the button, and each opening reads the item from the payload and passes it to
 * RefreshInfo. OnReturn plays the click and closes the panel by type.
 */
#include "events/ui/RewardPanel.h"

#include "data/logic/BaseItemLogic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "events/ui/TipItemPayload.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

void RewardPanel::InstallField()
{
    m_ReturnButton = BindField<Engine::Button>("Rim/Return");
    m_IconImage = BindField<Engine::Image>("Rim/IconBkg/Icon");
    m_ItemNameRichLabel = BindField<Engine::RichLabel>("Rim/NameBkg/ItemName");
    m_ItemDescRichLabel = BindField<Engine::RichLabel>("Rim/NameBkg/ItemDesc");
    m_EffectDescRichLabel = BindField<Engine::RichLabel>("Rim/EffectBkg/EffectDesc");
}

void RewardPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // The listener holds a life token beside the panel pointer, so a click that arrives after the
    // panel is gone does nothing.
    if (m_ReturnButton != nullptr)
        m_ReturnButton->OnClick().AddListener([this, life = LifeToken()] {
            if (!life.expired()) OnReturn();
        });
}

void RewardPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // A payload with no usable item skips the refresh and leaves the widgets as they were.
    if (const std::shared_ptr<Logic::BaseItemLogic> item = UI::ItemFromPayload<Logic::BaseItemLogic>(userData))
        RefreshInfo(*item);
}

void RewardPanel::RefreshInfo(const Logic::BaseItemLogic& item)
{
    if (IsDestroyed()) return;
    item.SetIconHelp(m_IconImage);
    if (m_ItemNameRichLabel != nullptr) m_ItemNameRichLabel->SetText(item.name);
    if (m_ItemDescRichLabel != nullptr) m_ItemDescRichLabel->SetText(item.description);
    if (m_EffectDescRichLabel != nullptr) m_EffectDescRichLabel->SetText(item.GetEffectDesc(1));
}

void RewardPanel::OnReturn()
{
    UI::PlayClick();
    if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->Close<RewardPanel>();
}

} // namespace Halvek
