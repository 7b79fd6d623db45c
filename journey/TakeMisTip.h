/*
 * Declares a notice widget that advances by itself: once a notice is shown, one tween for the
 * slide and one for the fade carry it through and bring up the next without further calls.
 */
#pragma once

#include "journey/JourneyParas.h"

#include "engine/tween/Tween.h"
#include "framework/ui/UIRoot.h"

#include <deque>
#include <string>

namespace Engine {
class CanvasGroup;
class RectTransform;
class TextGraphic;
} // namespace Engine

namespace Halvek {

// The task notice of the journey screen: notices wait in turn; each slides in, stays, fades and makes
// room for the next.
class TakeMisTip final : public Engine::ComponentOf<TakeMisTip, UI::UIRoot> {
public:
    static constexpr float kHiddenX = -570.f;
    // A notice slides for 0.35 s, stays for 1.5 s and fades for 0.2 s, so the next one starts
    // about 2.05 s after it.
    static constexpr float kSlideTime = 0.35f;
    static constexpr float kShowTime = 1.5f;
    static constexpr float kFadeTime = 0.2f;

    void InitComponent() override;
    void RefreshInfo(const TakeMisPara& para);
    // With show false the notice only queues; it appears at a later ShowAni or after the notice
    // now on screen.
    void AddInfo(TakeMisPara para, bool show);
    void ShowAni();
    void HideAni(float delay);
    void ResetPara();
    void DestroySelf() override;

    bool IsShow() const { return _isShow; }
    // The notice on screen has already left the queue and is not counted.
    std::size_t WaitingCount() const { return _infoPara.size(); }
    Engine::TextGraphic* TxtTitle() const { return _txtTitle; }
    Engine::TextGraphic* TxtDesc() const { return _txtDesc; }
    Engine::CanvasGroup* Group() const { return _canvasGroup; }

    std::string TypeName() const override { return "TakeMisTip"; }

private:
    Engine::TextGraphic* _txtTitle = nullptr;
    Engine::TextGraphic* _txtDesc = nullptr;
    Engine::RectTransform* _trans = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    std::deque<TakeMisPara> _infoPara;
    Engine::Tween _showTween;
    Engine::Tween _hideTween;
    bool _isShow = false;
};

} // namespace Halvek
