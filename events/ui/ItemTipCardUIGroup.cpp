/*
 * Takes a card from message to closing: the message handler hands the payload to Open, ShowItem
 * fills the card and fades it in, and a confirm tap fades it out. InitCard must come before
 * ShowItem, since it supplies the group both fades act on.
 */
#include "events/ui/ItemTipCardUIGroup.h"

#include "data/logic/BaseItemLogic.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"

namespace Halvek::TipPanelNS {

void ItemTipCardUIGroup::InitCard(const std::string& messageKey, Engine::Button* confirm, Engine::CanvasGroup* group)
{
    group_ = group;
    RegisterUIMessageReceiver(messageKey, &ItemTipCardUIGroup::OnShowMessage);
    if (confirm != nullptr)
        confirm->OnClick().AddListener([this, life = LifeToken()] {
            // The token is checked before `this` is touched, because the button can still hold
            // this listener after the card has ended.
            if (!life.expired()) OnConfirm();
        });
}

void ItemTipCardUIGroup::ShowItem(const Logic::BaseItemLogic& item)
{
    if (m_NameRichLabel != nullptr) m_NameRichLabel->SetText(item.name);
    item.SetIconHelp(m_IconImage);
    showTween.Kill();
    showTween = UI::FadeGroup(group_, 1.f, fadeTime_, Lifetime());
}

void ItemTipCardUIGroup::OnShowMessage(const std::any& userData)
{
    Open(userData);
}

void ItemTipCardUIGroup::OnConfirm()
{
    UI::PlayClick();
    showTween.Kill();
    showTween = UI::FadeGroup(group_, 0.f, fadeTime_, Lifetime(), [this] { Close({}); });
}

} // namespace Halvek::TipPanelNS
