#pragma once

#include "framework/ui/UIFormRoot.h"

namespace Engine {
class Button;
class Image;
class RichLabel;
} // namespace Engine

namespace Halvek::Logic {
class BaseItemLogic;
}

namespace Halvek {

// The card of an item the furnace has just made: icon, name, description and effect, closed by its
// Return button. Opened by class with the item (a shared BaseItemLogic) as payload.
class RewardPanel final : public Varnholt::UIFormRoot {
public:
    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    void RefreshInfo(const Logic::BaseItemLogic& item);

    Engine::Button* m_ReturnButton = nullptr;
    Engine::Image* m_IconImage = nullptr;
    Engine::RichLabel* m_ItemNameRichLabel = nullptr;
    Engine::RichLabel* m_ItemDescRichLabel = nullptr;
    Engine::RichLabel* m_EffectDescRichLabel = nullptr;

private:
    void OnReturn();
};

} // namespace Halvek
