#pragma once

#include "engine/tween/Tween.h"
#include "framework/ui/UIFormRoot.h"

#include <string>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class TextGraphic;
} // namespace Engine

namespace Halvek {

// A screen between two events of a life from the time legs were not walked: a gate slides in, and on
// every later visit the distance left counts down by one leg while the old gate slides out and a new
// one in. Tapping the gate goes back to the journey screen behind a transition; the bag button opens
// the bag.
class TravelPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr int kLegDistance = 12000;
    static constexpr float kGateSlide = 2.f;
    static constexpr float kGateOutX = -1500.f;
    static constexpr float kGateInX = 1500.f;
    static constexpr float kGateY = 124.f;
    static constexpr float kCountDura = 4.f;
    static constexpr const char* kCountingFormat = "距离灵山{0:0}里";
    static constexpr const char* kDistanceFormat = "距离灵山{0}里";

    void InstallField() override;
    void InitSubUIGroup(const std::any& userData) override;
    void UpdateSubUIGroup() override;
    void OpenSubUIGroup(const std::any& userData) override;
    void OnInit(const std::any& userData) override;
    void DisposeSubUIGroup() override;
    void OnOpen(const std::any& userData) override;

    void ShowGate();
    void RefreshDistance();

    bool IsShowGate() const { return isShowGate; }
    bool IsFirst() const { return isFirst; }

private:
    void OnGateClick();
    void OnBagClick();
    void OnResetFirstStateMsg(const std::any& userData);

    Engine::Button* m_GateButton = nullptr;
    Engine::RectTransform* m_GateRectTransform = nullptr;
    Engine::GameObject* m_GateMark = nullptr;
    Engine::TextGraphic* m_DistanceInfoText = nullptr;
    Engine::Button* m_BagButton = nullptr;

    bool isShowGate = false;
    bool isFirst = true;
    Engine::Tween gateTween_;
    Engine::Tween countTween_;
};

} // namespace Halvek
