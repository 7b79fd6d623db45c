#pragma once

#include "data/logic/LogicEnums.h"
#include "engine/core/Math.h"
#include "framework/ui/UIRoot.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace Engine

namespace Halvek {

// One soul attribute on the rim of the wheel: its icon and the points bought for it. A tap on the item
// selects it (the checkmark fades in over it and shows the attribute's name) and at once asks whether to
// buy one point; a tap on the checkmark asks again. A point bought is saved with the wheel record at
// once. The soul-attribute tab puts one on each of its four items and deselects them.
class WheelAttr final : public Engine::ComponentOf<WheelAttr, UI::UIRoot> {
public:
    static constexpr float kCheckMarkFadeDura = 0.3f;
    static constexpr const char* kBuyAsk = "是否确认消耗{0}精魄获得1点{1}";
    // The label's colour while the item is selected, and otherwise.
    static constexpr Engine::Color kChoosedColor{116.f / 255.f, 65.f / 255.f, 50.f / 255.f, 1.f};
    static constexpr Engine::Color kNormalColor{239.f / 255.f, 228.f / 255.f, 187.f / 255.f, 1.f};

    // Binds the widget to an attribute and its children, writes its texts and hooks its two buttons;
    // calling it again leaves exactly one handler on each.
    void Init(Logic::AttrType type);
    // The points of its attribute and the attribute's name.
    void RefreshInfo();
    // Deselects it: the checkmark fades out, then the item takes taps again and cb runs when given.
    void CancelClickState(std::function<void()> cb = {});

    Logic::AttrType CurType() const { return _curType; }
    // Selected, or fading in: the checkmark is shown.
    bool IsChoosed() const { return choosed_; }
    std::string Info() const;
    std::string Name() const;
    Engine::Color LabelColor() const;
    bool IconShown() const;
    bool NameShown() const;
    float CheckMarkAlpha() const;

    std::string TypeName() const override { return "WheelAttr"; }
    void DestroySelf() override;

    Engine::Button* BtnBackGround = nullptr;
    Engine::Button* BtnCheckMark = nullptr;

private:
    void OnBackGroundClick();
    // The purchase question for one point of this attribute.
    void OnCheckMarkClick();
    void Buy();
    void StopCheckMarkFade();
    void SetLabelColor(const Engine::Color& color);
    void ShowIcon(bool showIcon);

    Logic::AttrType _curType = Logic::AttrType::None;
    Engine::Text* _txtInfo = nullptr;
    Engine::Text* _txtName = nullptr;
    Engine::Image* _imgIcon = nullptr;
    Engine::CanvasGroup* _canvasGroupCheckMark = nullptr;
    bool choosed_ = false;
};

} // namespace Halvek
