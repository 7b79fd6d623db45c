#pragma once

#include "framework/ui/UIGroupBase.h"

#include <any>

namespace Engine {
class CanvasGroup;
}

namespace Halvek {

class RouletteWheelPanel;

// The wheel's treasure tab ("法宝莲轮"): the eight wheel slots and the list of treasures.
class RouletteFBWheelPanelUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupBase {
public:
    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData) override;
    using UIGroupBase::BindParent;
    void BindParent(RouletteWheelPanel* parent);

private:
    RouletteWheelPanel* m_Parent = nullptr;
    Engine::CanvasGroup* m_RouletteFBWheelPanelCanvasGroup = nullptr;
};

} // namespace Halvek
