#pragma once

#include "framework/ui/UIFormRoot.h"

namespace Engine {
class Button;
class ScrollRect;
} // namespace Engine

namespace Halvek {

// The mission list screen: a framed scroll view and a Return button that closes it.
class MissionPanel final : public Varnholt::UIFormRoot {
public:
    void InstallField() override;
    void OnInit(const std::any& userData) override;

    Engine::ScrollRect* ScrollView() const { return m_ScrollViewScrollRect; }

private:
    void OnReturnClick();

    Engine::ScrollRect* m_ScrollViewScrollRect = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
};

} // namespace Halvek
