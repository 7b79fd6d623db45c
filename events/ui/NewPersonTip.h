#pragma once

#include "data/ui/TipParas.h"
#include "framework/ui/UIRoot.h"

#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class TextGraphic;
} // namespace Engine

namespace Halvek::UI {

// The card of a new companion: portrait and name, faded in (0.3 s) and out again on a tap.
class NewPersonTip final : public Engine::ComponentOf<NewPersonTip, UIRoot> {
public:
    static constexpr float kFadeTime = 0.3f;

    void InitComponent() override;
    void Show(const PersonTipPara& para);
    void ShowAni();
    void HideAni();

    std::string TypeName() const override { return "NewPersonTip"; }

private:
    Engine::Image* _imgIcon = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    Engine::Button* _btnClick = nullptr;
    Engine::TextGraphic* _txtName = nullptr;
    int clickListener_ = -1;
};

} // namespace Halvek::UI
