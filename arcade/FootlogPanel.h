#pragma once

#include "arcade/FootlogWalker.h"
#include "arcade/SmallGameFrame.h"
#include "engine/core/Component.h"
#include "engine/input/EventHandlers.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIFormRoot.h"
#include "framework/ui/UIRoot.h"

#include <string>
#include <string_view>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class InputField;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek {

// A push button of the log bridge: held down, it pushes the walker its way; let go, it stops.
class FootlogBtn final : public Engine::ComponentOf<FootlogBtn, UI::UIRoot>,
                         public Engine::IPointerDownHandler,
                         public Engine::IPointerUpHandler {
public:
    void SetForceState(bool state);
    void OnPointerDown(Engine::PointerEventData&) override { SetForceState(true); }
    void OnPointerUp(Engine::PointerEventData&) override { SetForceState(false); }
    std::string TypeName() const override { return "FootlogBtn"; }

    bool IsLeft = false;
};

// One gust's cloud: it drifts in from the side the wind blows from, shows and fades, then goes.
class CloudTip final : public Engine::ComponentOf<CloudTip, UI::UIRoot> {
public:
    static constexpr float kStartX = 540.f;
    static constexpr float kDrift = 500.f;
    static constexpr float kMoveDura = 1.1f;
    static constexpr float kFadeDura = 0.3f;
    static constexpr float kHoldDura = 0.5f;

    // `isLeft`: the cloud comes from the left (the wind pushes right); `y` is its anchored height.
    void Show(bool isLeft, float y);
    void DestroySelf() override;
    std::string TypeName() const override { return "CloudTip"; }

private:
    Engine::Tween _showAni;
    Engine::Tween _moveAni;
};

// The log bridge (template "FootlogPanel"): a three-second tip, then the walker goes up the log while
// gusts push it about and two held buttons push back. The finish line wins, leaving the log loses; the
// result goes back to the journey behind a transition, 0 for a win and 1 for a fall. Developer builds
// also show three force fields and a button that applies them and restarts at once.
class FootlogPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kStartGame = "FootlogPanelStartGame";
    static constexpr const char* kAddForce = "FootlogPanelAddForce";
    static constexpr const char* kOver = "FootlogPanelOver";
    static constexpr const char* kPlayerDropDown = "FootlogPanelPlayerDropDown";
    static constexpr const char* kCreateCloudTip = "FootlogPanelCreateCloudTip";
    static constexpr const char* kSetLeftForceState = "FootlogPanelSetLeftForceState";
    static constexpr const char* kSetRightForceState = "FootlogPanelSetRightForceState";
    static constexpr int kTipFrom = 3;
    // Gust clouds float this far above the walker.
    static constexpr float kCloudLift = 90.f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    bool IsOver() const { return frame_.IsOver(); }
    bool IsTipShowing() const { return tipShowing_; }
    PersonInFootlog* Walker() const { return m_PlayerPersonInFootlog; }
    Footlog* Log() const { return m_FootlogFootlog; }
    FinishLine* Finish() const { return m_FinishLineFinishLine; }

    // A tuning field's text as a force: what does not parse is 0.
    static float ParseForce(std::string_view text);

private:
    // --- bus keys
    void OnStartGameMsg(const std::any& payload);
    void OnAddForceMsg(const std::any& payload);
    void OnOverMsg(const std::any& payload);
    void OnPlayerDropDownMsg(const std::any& payload);
    void OnCreateCloudTipMsg(const std::any& payload);
    void OnSetLeftForceStateMsg(const std::any& payload);
    void OnSetRightForceStateMsg(const std::any& payload);

    void InitDebugPart();
    void ApplyTuning();
    void ShowTip();
    void ResetPara();
    void Over(bool isSuc);
    Engine::Task<> CreateCloudTip(bool isLeft);

    // --- bound children
    Engine::Button* m_LeftButton = nullptr;
    Engine::Button* m_RightButton = nullptr;
    FinishLine* m_FinishLineFinishLine = nullptr;
    PersonInFootlog* m_PlayerPersonInFootlog = nullptr;
    Footlog* m_FootlogFootlog = nullptr;
    Engine::CanvasGroup* _tip = nullptr;
    Engine::Text* _tipDuration = nullptr;
    Engine::InputField* _setForce = nullptr;
    Engine::InputField* _setPressForce = nullptr;
    Engine::InputField* _setCloudForce = nullptr;
    Engine::Button* m_ConfirmChangeButton = nullptr;
    Engine::Text* _forceInfo = nullptr;

    // --- state
    SmallGameFrame frame_;
    bool tipShowing_ = false;
};

} // namespace Halvek
