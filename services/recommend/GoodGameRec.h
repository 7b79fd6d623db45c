#pragma once

#include "framework/ui/UIFormRoot.h"

namespace Engine {
class Button;
class CanvasGroup;
} // namespace Engine

namespace CorvaleRecommend::Runtime {
class RecommendComponent;
}

namespace Halvek {

// The cross-promotion page: the makers' other games, listed by the RecommendComponent inside it. The
// page fades in at opening; its close control (bound by the template to CorvaleRec) fades it out over
// the message "GoodGameRecShowInfoAni" and closes it.
class GoodGameRec final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* UIPrefabName = "GoodGameRec";
    static constexpr float kFadeDura = 0.2f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    CorvaleRecommend::Runtime::RecommendComponent* Recommend() const;

private:
    void ShowInfoAni(const std::any& isShow);

    Engine::Button* m_CloseButton = nullptr;
    Engine::CanvasGroup* m_GoodGameRecCanvasGroup = nullptr;
};

} // namespace Halvek
