#pragma once

#include "events/ui/GuideWheelScreens.h"

namespace Halvek {

class RouletteWheelPanel;

// The hub's wheel screens as the wheel guide reaches them: the hub's wheel button, the wheel panel and its
// two tabs, and the treasure detail. Every lookup answers null while its screen is not open.
class WheelGuideScreens final : public UI::GuideWheelScreens {
public:
    Engine::RectTransform* RouletteEntryButton() override;
    void OpenWheelPanel(std::function<void()> onOpened) override;
    Engine::RectTransform* LeftAttrWidget() override;
    void InitAttrWidget(Engine::GameObject* widget, Logic::AttrType type) override;
    void ClickAttrBackground(Engine::GameObject* widget) override;
    void RefreshLeftAttr() override;
    Engine::RectTransform* EquipTabToggle() override;
    void SwitchOnEquipTab() override;
    Engine::RectTransform* FirstSlotEquipWidget() override;
    void OpenFirstSlotEquipInfo(std::function<void()> onOpened) override;
    Engine::Button* EquipInfoUseButton() override;
    void ResetChosenAttr() override;

private:
    static RouletteWheelPanel* Wheel();
};

} // namespace Halvek
