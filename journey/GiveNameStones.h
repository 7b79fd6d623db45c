#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "framework/ui/UIRoot.h"

#include <array>
#include <optional>
#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek::UI {

// One name stone of the naming form, on the stone's own object: its button, canvas group, animator
// ("ShowInfo", "Shake", "HideName", "HideNorName") and the text "InfoRim/Info". A tap sends
// "GiveNamePanelChooseName" with the stone. The "RefreshShineState" event of its timelines lights the
// golden glow for the destined name and grade, the silver one for the destined name alone.
class NameStone final : public Engine::ComponentOf<NameStone, UIRoot>, public Engine::AnimationEventReceiver {
public:
    static constexpr float kFadeDura = 0.2f;

    std::string TypeName() const override { return "NameStone"; }
    void InitComponent() override;
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;

    void Refresh(std::optional<std::string> n, const std::string& grade);
    void RefreshInfo();
    // The grade prefix followed by the base name (the prefix alone for a nameless stone).
    std::string GetCurName() const;
    void ShowAni();
    void ShowAni(const std::string& ani);
    void HideAni();
    void ResetPara();
    void ShowName();
    void ChangeShineState(bool state);
    void RefreshShineState();
    void ChangeClickState(bool state);

    bool HasName() const { return CurName.has_value(); }
    bool IsClickable() const;

    std::optional<std::string> CurName;
    std::string GradeName;
    bool IsSuitName = false;
    bool IsSuitGrade = false;
    Engine::GameObject* GoldenFX = nullptr;
    Engine::GameObject* SilverFX = nullptr;

    Engine::RectTransform* Rect() const { return _curTrans; }

private:
    Engine::Button* _btnClick = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    Engine::Animator* _animator = nullptr;
    Engine::RectTransform* _curTrans = nullptr;
    Engine::Text* _txtInfo = nullptr;
};

// The row of three name stones and their shuffle: five passes, each swapping two stones one to three
// times along bowed paths.
class MoveStoneAni final : public Engine::ComponentOf<MoveStoneAni, UIRoot> {
public:
    static constexpr int kPasses = 5;
    static constexpr float kSwapDura = 0.3f;
    static constexpr float kSwapWait = 0.32f;
    static constexpr float kPassWait = 0.3f;
    static constexpr float kBow = 50.f;
    static constexpr std::array<Engine::Vector2, 3> kPlaces{{{0.f, 569.f}, {-300.f, 652.f}, {300.f, 652.f}}};

    std::string TypeName() const override { return "MoveStoneAni"; }
    void InitComponent() override;
    void ResetPara();
    void ChangeAni();
    void SetClickState();
    void StartChangeAni();

    bool IsShuffling() const { return _shuffles > 0; }

    NameStone* First = nullptr;
    NameStone* Second = nullptr;
    NameStone* Third = nullptr;

private:
    Engine::Task<> ShuffleHelp();
    Engine::Task<> SwapHelp(NameStone* a, NameStone* b);
    void SetAllClickState(bool state);

    std::array<Engine::RectTransform*, 3> _totalTrans{};
    int _shuffles = 0;
};

} // namespace Halvek::UI
