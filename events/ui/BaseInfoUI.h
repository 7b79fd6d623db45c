#pragma once

#include "data/ui/TipParas.h"
#include "engine/core/Task.h"
#include "framework/ui/UIRoot.h"

#include <functional>
#include <string>

namespace Engine {
class CanvasGroup;
class TextGraphic;
} // namespace Engine

namespace Halvek::UI {

// A text window that is shown, stays a moment and goes: the base of the area tip. The base fades in
// (0.2 s), holds one second, fades out (0.2 s), runs the finish action and hides.
class BaseInfoUI : public Engine::ComponentOf<BaseInfoUI, UIRoot> {
public:
    static constexpr float kFadeTime = 0.2f;
    static constexpr float kHoldTime = 1.f;

    void InitComponent() override;

    void Show(const BaseTipPara& para);
    virtual void ShowAni();
    virtual void HideAni();
    virtual void Finish();

    Engine::TextGraphic* TxtInfo() const { return _txtInfo; }

    std::string TypeName() const override { return "BaseInfoUI"; }

protected:
    // The base initialisation with the text found at `infoPath`.
    void InitWithText(const char* infoPath);

    Engine::TextGraphic* _txtInfo = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    std::function<void()> _finishAction;

private:
    Engine::Task<> HideAfterHold();
};

} // namespace Halvek::UI
