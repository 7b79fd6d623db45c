#pragma once

#include "framework/ui/UIFormRoot.h"

#include <any>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class ScrollRect;
class Text;
} // namespace Engine

namespace Halvek {

// The trade stop: one prayer item of id 4 buys one food of a random record, as often as the player
// holds such items. The panel stays open between trades.
class DealPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kFadeDura = 0.2f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    void ShowAni();
    void Deal();
    void Leave();
    // Whether the fade in is done.
    bool IsSettled() const;

private:
    Engine::Button* m_ConfirmButton = nullptr;
    Engine::Button* m_CancelButton = nullptr;
    Engine::CanvasGroup* m_DealPanelCanvasGroup = nullptr;
};

// The delivery stop: a mission item with a count, a description, a tip and a reward list, bound and
// nothing more: nothing fills them or hooks the buttons yet.
class DeliveryPanel final : public Varnholt::UIFormRoot {
public:
    void InstallField() override;

    Engine::ScrollRect* m_RewardRimScrollRect = nullptr;
    Engine::Text* m_DescText = nullptr;
    Engine::Text* m_TipInfoText = nullptr;
    Engine::Image* m_MisIconImage = nullptr;
    Engine::Text* m_CountInfoText = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
    Engine::Button* m_ConfirmButton = nullptr;
};

} // namespace Halvek
