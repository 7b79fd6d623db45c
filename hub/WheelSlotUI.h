#pragma once

#include "engine/core/Task.h"
#include "framework/ui/UIRoot.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Animator;
class Button;
class Canvas;
class Image;
class RectTransform;
struct Vector2;
} // namespace Engine

namespace Halvek::Logic {
class RouletteEquip;
}

namespace Halvek {

// Which wheel a slot belongs to: the earlier single wheel panel, whose icons take no tap, or the
// treasure tab of the wheel panel.
enum class WheelSlotType {
    MainWheelSlot = 0,
    FBWheelSlot = 1,
};

// One of the eight slots of the treasure wheel (template "Roulette/WheelSlot"): the icon of the treasure
// put on it and, while the slot is locked, a lock. Slot i sits at its place on the ring, turned by
// -45 degrees for each step clockwise from the top. A tap on a treasure opens its detail; a tap on a lock
// tells how the slot opens (3 and 4 by achievements, 5 to 7 together by one rewarded video).
class WheelSlotUI final : public Engine::ComponentOf<WheelSlotUI, UI::UIRoot> {
public:
    static constexpr const char* kTemplate = "Roulette/WheelSlot";
    static constexpr float kFadeDura = 0.4f;
    // The icon's own canvas sorts just above the panel that holds the wheel, so that it draws over the
    // wheel and under every panel opened over it (the treasure detail, its dialogs).
    static constexpr int kIconOrderAbovePanel = 1;
    static constexpr const char* kSlot3Tip = "完成成就<无法无天>解锁！";
    static constexpr const char* kSlot4Tip = "完成成就<功德圆满>解锁！";
    static constexpr const char* kAdAsk = "是否观看广告解锁三个槽位";

    // The place on the ring, the turn and the lock's place inside the slot, by position id 0 to 7.
    static Engine::Vector2 SlotPosition(int id);
    static float SlotRotation(int id);
    static Engine::Vector2 LockOffset(int id);

    // `tmpIsUnLocked` is not used: the slot is open exactly when the wheel record's list names it.
    void Init(int id, std::shared_ptr<Logic::RouletteEquip> tmpEquipLogic, WheelSlotType tmpType, bool tmpIsUnLocked = false);
    // Builds the eight slots of a wheel under `parent`, one instantiation after the other, each with the
    // equipped treasure that names it, and appends them to `slots` in position order.
    static Engine::Task<> BuildWheel(Engine::GameObject* parent, WheelSlotType type, std::vector<WheelSlotUI*>& slots);
    // Showing turns the icon's animation on and runs cb at once; hiding fades the icon out in 0.4 s,
    // then runs cb and deactivates the icon.
    void ShowOrHideEquipIcon(bool isShow, std::function<void()> cb = {});
    // Stores the treasure and shows its icon (or none), then runs cb.
    void RefreshIcon(std::shared_ptr<Logic::RouletteEquip> tmpEquip, std::function<void()> cb = {});
    // Fades the lock out in 0.4 s; the slot is open when the fade ends. The lock takes no tap from the
    // start, so that a second video cannot be asked for meanwhile.
    void HideLock();
    // Shows or hides the lock at once by the wheel record's list (a slot opened while the screen was away).
    void ReconcileLock();
    void DestroySelf() override;

    int PosId() const { return _posId; }
    bool IsUnlocked() const { return isUnlocked; }
    const std::shared_ptr<Logic::RouletteEquip>& CurEquip() const { return _curEquip; }
    void SetCurEquip(std::shared_ptr<Logic::RouletteEquip> equip) { _curEquip = std::move(equip); }
    WheelSlotType SlotType() const { return _slotType; }
    bool LockShown() const;
    bool LockTakesTaps() const;
    bool IconShown() const;
    Engine::Image* ImgIcon() const { return imgIcon; }
    Engine::Image* ImgLock() const { return imgLock; }
    Engine::Canvas* IconCanvas() const { return iconCanvas; }
    Engine::Button* BtnIcon() const { return btnIcon; }

    std::string TypeName() const override { return "WheelSlotUI"; }

protected:
    // The panel's order changes while the wheel is shown (a panel below it closes); the icon follows.
    void LateUpdate(float dt) override;

private:
    void SortIconAbovePanel();
    void OnIconClick();
    void OnLockClick();
    static void UnlockByAd();

    Engine::Button* btnIcon = nullptr;
    Engine::Image* imgIcon = nullptr;
    Engine::Canvas* iconCanvas = nullptr;
    Engine::Animator* iconAnimator = nullptr;
    Engine::Image* imgLock = nullptr;
    Engine::Button* btnLock = nullptr;
    int _posId = 0;
    bool isUnlocked = false;
    bool unlocking = false;
    std::shared_ptr<Logic::RouletteEquip> _curEquip;
    WheelSlotType _slotType = WheelSlotType::FBWheelSlot;
};

} // namespace Halvek
