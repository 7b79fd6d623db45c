#pragma once

#include "framework/ui/UIGroupBase.h"

#include <any>

namespace Engine {
class CanvasGroup;
}

namespace Halvek {

class RouletteWheelPanel;

// The wheel's soul-attribute tab ("精魄芯轮"): soul score buys points of the four starting attributes.
class RouletteJPWheelPanelUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupBase {
public:
    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData) override;
    using UIGroupBase::BindParent;
    void BindParent(RouletteWheelPanel* parent);

private:
    RouletteWheelPanel* m_Parent = nullptr;
    Engine::CanvasGroup* m_RouletteJPWheelPanelCanvasGroup = nullptr;
};

} // namespace Halvek
