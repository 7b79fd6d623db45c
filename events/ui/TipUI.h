#pragma once

#include "data/ui/TipParas.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "framework/ui/UIRoot.h"

#include <functional>
#include <string>

namespace Engine {
class RectTransform;
class TextGraphic;
} // namespace Engine

namespace Halvek::UI {

// One floating tip line, cloned from the tip panel's "Tip" child for each tip: it fades in while it
// rises (an achievement tip slides in from the right instead), holds for two seconds, fades out and
// destroys itself, running its finish action last.
class TipUI : public Engine::ComponentOf<TipUI, UIRoot> {
public:
    static constexpr float kTextWidth = 700.f;
    static constexpr float kTextPadding = 98.f;
    static constexpr float kMinHeight = 198.f;
    static constexpr float kMoveTime = 0.2f;
    static constexpr float kHoldTime = 2.f;
    static constexpr float kRise = 200.f;
    static constexpr Engine::Vector2 kArchiveStart{450.f, 600.f};
    static constexpr float kArchiveShownX = 225.f;
    static constexpr float kArchiveGoneX = 1000.f;

    void InitComponent() override;
    void DestroySelf() override;

    // A tip line: text, height for the text, finish action, offset (an achievement tip has its own
    // place), then the animation.
    void Init(const BaseTipPara& para);
    // The attribute tip's line: only the text, then the animation.
    void Init(const std::string& info, bool isArchiveTip);
    void ShowAni(bool isArchiveTip);
    void Finish();
    void FadeImmidiate();

    Engine::TextGraphic* TxtInfo() const { return _txtInfo; }

    std::string TypeName() const override { return "TipUI"; }

protected:
    Engine::TextGraphic* _txtInfo = nullptr;
    std::function<void()> _finishAc;
    Engine::RectTransform* _curTrans = nullptr;

private:
    Engine::Task<> HoldThenHide(bool isArchiveTip);
};

} // namespace Halvek::UI
