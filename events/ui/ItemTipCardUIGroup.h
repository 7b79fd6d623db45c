#pragma once

#include "engine/tween/Tween.h"
#include "framework/ui/UIGroupBase.h"

#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RichLabel;
} // namespace Engine

namespace Halvek::Logic {
class BaseItemLogic;
}

namespace Halvek::TipPanelNS {

// What the item cards of the tip panel share: the item's name and icon, a fade in that takes over from
// whatever fade is running (a card still fading out from its last Confirm must not close the new one),
// and a Confirm that plays the click, fades the card out and closes it. One running fade per card.
class ItemTipCardUIGroup : public Corvale::Framework::Runtime::HotFix::UI::UIGroupBase {
public:
    Engine::Image* m_IconImage = nullptr;
    Engine::RichLabel* m_NameRichLabel = nullptr;
    // The running fade.
    Engine::Tween showTween;

protected:
    explicit ItemTipCardUIGroup(float fadeTime = 0.3f) : fadeTime_(fadeTime) {}

    // Opens the card when `messageKey` arrives (with the message's payload); a tap on `confirm` fades
    // `group`, the card's own canvas group, out and closes the card.
    void InitCard(const std::string& messageKey, Engine::Button* confirm, Engine::CanvasGroup* group);
    // Name and icon of the item, then the fade in.
    void ShowItem(const Logic::BaseItemLogic& item);

private:
    void OnShowMessage(const std::any& userData);
    void OnConfirm();

    float fadeTime_;
    Engine::CanvasGroup* group_ = nullptr;
};

} // namespace Halvek::TipPanelNS
