#pragma once

#include "data/logic/LogicEnums.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIGroupOf.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek::Logic {
class RouletteInfo;
}

namespace Halvek {

class RouletteWheelPanel;
class WheelAttr;

// The wheel's soul-attribute tab ("精魄芯轮"): soul score buys points of the four starting attributes,
// one WheelAttr each on the rim (Wish left, Luck down, Fatigue up, Willpower right), the next point at
// 5n + 15 for n points held; the reset gives back everything paid, n(5n + 25) / 2. A point bought and a
// reset are saved with the wheel record at once. Closing the tab deselects the attribute, fades the tab
// out and then closes the wheel panel.
class RouletteJPWheelPanelUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<RouletteWheelPanel> {
public:
    static constexpr const char* kRefreshSoulCountKey = "RouletteJPWheelPanelUIGroupRefreshSoulCount";
    static constexpr const char* kSetChooseAttrtypeKey = "RouletteJPWheelPanelUIGroupSetChooseAttrtype";
    static constexpr const char* kResetAsk = "是否确认重置属性？";
    static constexpr const char* kNeedCountPrefix = "需要精魄：";
    static constexpr const char* kAllCountPrefix = "拥有精魄：";
    static constexpr float kShowDura = 0.2f;
    static constexpr float kHideDura = 0.2f;

    ~RouletteJPWheelPanelUIGroup() override;

    // The soul score a reset of `points` points gives back: the sum of the prices paid for them.
    static std::int64_t ResetRefund(std::int64_t points);

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData) override;
    void OnRelease() override;

    // Deselects the attribute selected so far, then records `tmpType` (None: nothing selected).
    void SetChooseAttrtype(Logic::AttrType tmpType);
    // The price of the next point and the soul score held.
    void RefreshSoulCount();
    // Clears the points; the wheel record reads the four attributes at 0 afterwards.
    void ResetSoulAttrs(bool isRevert);
    void OnAttrPointChanged(int leftValue);

    Logic::AttrType CurChooseAttrType() const { return curChooseAttrType; }
    void SetCurChooseAttrType(Logic::AttrType value) { curChooseAttrType = value; }
    WheelAttr* LeftAttrWheelAttr() const { return m_LeftAttrWheelAttr; }
    WheelAttr* UpAttrWheelAttr() const { return m_UpAttrWheelAttr; }
    WheelAttr* DownAttrWheelAttr() const { return m_DownAttrWheelAttr; }
    WheelAttr* RightAttrWheelAttr() const { return m_RightAttrWheelAttr; }
    // Indexed by the value of each widget's attribute.
    const std::vector<WheelAttr*>& AttrList() const { return attrList; }
    Engine::Button* ResetAttrButton() const { return m_ResetAttrButton; }

private:
    void OnRefreshSoulCountMsg(const std::any& payload);
    void OnSetChooseAttrtypeMsg(const std::any& payload);
    void OnResetAttrClick();
    void ConfirmReset();
    void RefreshAttrs();
    WheelAttr* AttrOf(Logic::AttrType type) const;
    void SubscribeAttrPoint();
    void UnsubscribeAttrPoint();

    WheelAttr* m_UpAttrWheelAttr = nullptr;
    WheelAttr* m_DownAttrWheelAttr = nullptr;
    WheelAttr* m_LeftAttrWheelAttr = nullptr;
    WheelAttr* m_RightAttrWheelAttr = nullptr;
    Engine::Button* m_ResetAttrButton = nullptr;
    Engine::CanvasGroup* m_RouletteJPWheelPanelCanvasGroup = nullptr;
    Engine::RectTransform* m_UpGradeTipRect = nullptr;
    Engine::Text* m_UpGradeNeedCountInfoText = nullptr;
    Engine::Text* m_AllSoulScoreCountInfoText = nullptr;
    Engine::RectTransform* m_UpGradeNeedCountRect = nullptr;
    Logic::AttrType curChooseAttrType = Logic::AttrType::None;
    std::vector<WheelAttr*> attrList;

    // The record whose soul-attribute-point event this tab listens to, while it is open.
    Engine::Subscription attrPointSubscription_;
    Engine::Tween showFade_;
    Engine::Tween hideFade_;
};

} // namespace Halvek
