/*
 * Builds the treasure wheel's slots and keeps the icon and lock of each in step with the wheel
 * record. BuildWheel instantiates the slots and hands each its treasure through Init, which binds
 * the children, places them and hooks the taps. Afterwards the owner drives a slot through
 * RefreshIcon, ShowOrHideEquipIcon, HideLock and ReconcileLock. The record decides whether a slot
 * is open, while isUnlocked is the slot's own copy, which lags behind during the lock's fade; the
 * unlocking flag covers that gap and holds off taps and reconciling.
 */
#include "hub/WheelSlotUI.h"

#include "data/config/MetaRecords.h"
#include "data/logic/BaseItemLogic.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/RouletteEquip.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/RunStateParas.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/ResMgr.h"
#include "data/ui/ConfirmPara.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/PanelFades.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/UIFormRoot.h"
#include "services/ADMgr.h"

#include <algorithm>
#include <array>
#include <string>

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

namespace {

// Both are anchored positions, but in different frames: position is relative to the wheel, lock to
// the slot, which is itself turned. A negative y in lock thus points to the wheel's centre for
// every slot. Slot 2, for instance, stands at (330, 0) turned by -90 degrees, so its lock offset
// (0, -35) comes out as 35 units to the left, towards the centre.
struct SlotPlace {
    Engine::Vector2 position;
    Engine::Vector2 lock;
};

// Clockwise from the top; the lock sits a little towards the wheel's centre.
constexpr std::array<SlotPlace, 8> kPlaces{{
    {{0.f, 340.f}, {0.f, -45.f}},
    {{227.f, 227.f}, {0.f, -25.f}},
    {{330.f, 0.f}, {0.f, -35.f}},
    {{227.f, -227.f}, {0.f, -25.f}},
    {{0.f, -340.f}, {0.f, -45.f}},
    {{-227.f, -227.f}, {0.f, -25.f}},
    {{-330.f, 0.f}, {0.f, -35.f}},
    {{-227.f, 227.f}, {0.f, -25.f}},
}};

// An id outside 0 to 7 falls back to the top place instead of reading past the table.
const SlotPlace& Place(int id)
{
    return kPlaces[static_cast<std::size_t>(id >= 0 && id < 8 ? id : 0)];
}

// The kill comes first, since a fade still running would go on lowering the alpha after it was set
// to 1.
void SetOpaque(Engine::Image* image)
{
    if (image == nullptr) return;
    Engine::Tween::Kill(image);
    image->SetAlpha(1.f);
}

} // namespace

Engine::Vector2 WheelSlotUI::SlotPosition(int id)
{
    return Place(id).position;
}
// Slot 2 gives -90 and slot 6 gives -270, so the top of each slot faces outwards.
float WheelSlotUI::SlotRotation(int id)
{
    return -45.f * static_cast<float>(id);
}
Engine::Vector2 WheelSlotUI::LockOffset(int id)
{
    return Place(id).lock;
}

// The coroutine holds `slots` by reference across its suspensions, so the caller's vector has to
// outlive the task.
Engine::Task<> WheelSlotUI::BuildWheel(Engine::GameObject* parent, WheelSlotType type, std::vector<WheelSlotUI*>& slots)
{
    // The equipped treasures are gathered before the first suspension; the slots created on later
    // frames are all matched against this one snapshot.
    std::vector<std::shared_ptr<Logic::RouletteEquip>> equipped;
    for (const auto& e : Logic::RouletteInfo::Instance().EquipList()) {
        if (e && e->IsEquiped()) equipped.push_back(e);
    }
    for (int i = 0; i < Logic::RouletteInfo::kWheelSlotCount; ++i) {
        Engine::GameObject* go = (co_await InstantiateTemplate(kTemplate, parent)).Get();
        // A failed instantiation is skipped and leaves no gap in `slots`, so an index there can
        // differ from the position id; PosId() is the reliable one.
        if (go == nullptr) continue;
        go->SetName("WheelSlot" + std::to_string(i));
        auto* slot = Varnholt::UIFormRoot::GetOrAddComponect<WheelSlotUI>(go);
        const auto on = std::find_if(equipped.begin(), equipped.end(), [i](const auto& e) { return e->CurWheelSlotId() == i; });
        slot->Init(i, on != equipped.end() ? *on : nullptr, type);
        slots.push_back(slot);
    }
}

void WheelSlotUI::Init(int id, std::shared_ptr<Logic::RouletteEquip> tmpEquipLogic, WheelSlotType tmpType, bool)
{
    // The fifth parameter is unnamed because the record alone answers this.
    isUnlocked = Logic::RouletteInfo::Instance().IsWheelSlotUnlocked(id);
    unlocking = false;
    _posId = id;
    _curEquip = std::move(tmpEquipLogic);
    _slotType = tmpType;
    Engine::GameObject* root = GetGameObject();
    btnIcon = Engine::Bind<Engine::Button>(root, "Icon");
    imgIcon = Engine::Bind<Engine::Image>(root, "Icon");
    iconCanvas = Engine::Bind<Engine::Canvas>(root, "Icon");
    if (Engine::GameObject* icon = root->Find("Icon")) iconAnimator = icon->GetComponent<Engine::Animator>();
    imgLock = Engine::Bind<Engine::Image>(root, "Lock");
    btnLock = Engine::Bind<Engine::Button>(root, "Lock");

    if (auto* rect = root->GetComponent<Engine::RectTransform>()) {
        rect->SetAnchoredPosition(SlotPosition(id));
        rect->SetLocalRotation(SlotRotation(id));
    }
    if (imgLock != nullptr) {
        if (auto* lockRect = imgLock->GetGameObject()->GetComponent<Engine::RectTransform>())
            lockRect->SetAnchoredPosition(LockOffset(id));
    }
    const bool tappable = tmpType == WheelSlotType::FBWheelSlot;
    // The icon's canvas needs its own sorting switched on, or the order set by SortIconAbovePanel
    // would not count.
    if (iconCanvas != nullptr) iconCanvas->SetOverrideSorting(true);
    SortIconAbovePanel();
    if (btnIcon != nullptr) {
        // Only the treasure tab lets the icon be tapped; the lock below takes taps on either kind
        // of wheel.
        btnIcon->SetEnabled(tappable);
        // Init may run again on the same slot, and without the removal one tap would then be
        // handled twice.
        btnIcon->OnClick().RemoveAllListeners();
        btnIcon->OnClick().AddListener([this] { OnIconClick(); });
    }
    if (btnLock != nullptr) {
        btnLock->SetInteractable(true);
        btnLock->OnClick().RemoveAllListeners();
        btnLock->OnClick().AddListener([this] { OnLockClick(); });
    }
    // The icon is made opaque first and then filled; with no treasure, RefreshIcon deactivates it
    // again.
    ShowOrHideEquipIcon(true, [this] { RefreshIcon(_curEquip); });
    if (imgLock != nullptr) {
        SetOpaque(imgLock);
        imgLock->GetGameObject()->SetActive(!isUnlocked);
    }
}

void WheelSlotUI::LateUpdate(float)
{
    SortIconAbovePanel();
}

void WheelSlotUI::SortIconAbovePanel()
{
    // The search starts at the icon's parent. Starting at the icon would find its own canvas,
    // which sorts on its own, and raise the order by one on each frame.
    Engine::GameObject* holder = iconCanvas != nullptr ? iconCanvas->GetGameObject()->Parent() : nullptr;
    for (; holder != nullptr; holder = holder->Parent()) {
        const auto* panel = holder->GetComponent<Engine::Canvas>();
        // Canvases that merely inherit their order are passed over; the nearest one with an order
        // of its own counts. If that panel sorts at 20, the icon gets 21.
        if (panel != nullptr && panel->SortsOnItsOwn()) {
            iconCanvas->SetSortingOrder(panel->SortingOrder() + kIconOrderAbovePanel);
            return;
        }
    }
}

// Without an icon image there is nothing to fade, yet cb still runs, so a caller that chains its
// next step on it is not left waiting.
void WheelSlotUI::ShowOrHideEquipIcon(bool isShow, std::function<void()> cb)
{
    if (imgIcon == nullptr) {
        if (cb) cb();
        return;
    }
    if (isShow) {
        // A fade-out left the icon transparent; a shown icon is opaque again.
        SetOpaque(imgIcon);
        if (iconAnimator != nullptr) iconAnimator->SetEnabled(true);
        if (cb) cb();
        return;
    }
    // The animator is off while the fade runs so that the two do not both drive the icon; it comes
    // back on at the end.
    if (iconAnimator != nullptr) iconAnimator->SetEnabled(false);
    Engine::Tween::Kill(imgIcon);
    UI::FadeGraphic(imgIcon, 0.f, kFadeDura, GetGameObject(), [this, cb = std::move(cb)] {
        // cb runs before the icon is deactivated, so an icon that cb has just refreshed is hidden
        // all the same.
        if (cb) cb();
        if (imgIcon != nullptr) imgIcon->GetGameObject()->SetActive(false);
        if (iconAnimator != nullptr) iconAnimator->SetEnabled(true);
    }).SetEase(Engine::Ease::OutQuad);
}

void WheelSlotUI::RefreshIcon(std::shared_ptr<Logic::RouletteEquip> tmpEquip, std::function<void()> cb)
{
    // Stored before any early return, so CurEquip() is right even when there is no image to draw
    // on.
    _curEquip = std::move(tmpEquip);
    if (imgIcon == nullptr) {
        if (cb) cb();
        return;
    }
    if (_curEquip == nullptr) {
        imgIcon->GetGameObject()->SetActive(false);
        if (cb) cb();
        return;
    }
    // The picture arrives on a later frame; the slot shows its treasure at once, so that a missing
    // picture never leaves the slot (and whoever waits on it) hanging.
    const Config::BaseItemData* data = Logic::BaseItemLogic::GetItemData(_curEquip->Id(), Config::ItemType::RouletteEquip);
    Mgr::ResMgr::Instance().SetSpriteHelp(imgIcon, data);
    // Ends a fade-out that may still be running, which would otherwise make the new treasure's
    // icon vanish.
    SetOpaque(imgIcon);
    imgIcon->GetGameObject()->SetActive(true);
    if (cb) cb();
}

// With no lock image to fade, the slot opens at once. Otherwise IsUnlocked() stays false until the
// fade is over, even though the record may already list the slot.
void WheelSlotUI::HideLock()
{
    if (imgLock == nullptr) {
        isUnlocked = true;
        return;
    }
    unlocking = true;
    if (btnLock != nullptr) btnLock->SetInteractable(false);
    Engine::Tween::Kill(imgLock);
    UI::FadeGraphic(imgLock, 0.f, kFadeDura, GetGameObject(), [this] {
        if (imgLock != nullptr) imgLock->GetGameObject()->SetActive(false);
        isUnlocked = true;
        unlocking = false;
    }).SetEase(Engine::Ease::OutQuad);
}

void WheelSlotUI::ReconcileLock()
{
    const bool open = Logic::RouletteInfo::Instance().IsWheelSlotUnlocked(_posId);
    if (unlocking) return; // its fade finishes the job
    isUnlocked = open;
    if (imgLock == nullptr) return;
    // Reached only when no unlock fade is running, so a lock that an earlier fade left transparent
    // can be shown again in full.
    SetOpaque(imgLock);
    imgLock->GetGameObject()->SetActive(!open);
    if (btnLock != nullptr) btnLock->SetInteractable(!open);
}

bool WheelSlotUI::LockShown() const
{
    return imgLock != nullptr && imgLock->GetGameObject()->ActiveSelf();
}

bool WheelSlotUI::LockTakesTaps() const
{
    return LockShown() && btnLock != nullptr && btnLock->Interactable();
}

bool WheelSlotUI::IconShown() const
{
    return imgIcon != nullptr && imgIcon->GetGameObject()->ActiveSelf();
}

void WheelSlotUI::OnIconClick()
{
    if (_curEquip == nullptr) return;
    Logic::UIChannel::Current().OpenForm("RouletteEquipInfo",
                                         Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(_curEquip).SetIsEquip(false));
}

void WheelSlotUI::OnLockClick()
{
    // During the fade the lock is still visible, and isUnlocked is still false; the first test
    // covers that stretch.
    if (unlocking || isUnlocked) return;
    UI::PlayClick(LibSounds::SoundClickNormal);
    if (_posId == 4) {
        Logic::LogicContext::ShowTip(kSlot4Tip);
    } else if (_posId == 3) {
        Logic::LogicContext::ShowTip(kSlot3Tip);
    } else {
        // The confirm action captures nothing, so it stays valid even if this slot is destroyed
        // while the question is open.
        ConfirmPanel::Show(UI::ConfirmPara().SetDesc(kAdAsk).SetConfirmAction([] { UnlockByAd(); }));
    }
}

void WheelSlotUI::UnlockByAd()
{
    // No free-ad shortcut here, and the ad is counted before the save that keeps the opened slots.
    Mgr::ADMgr::WatchRewardedAd({std::nullopt, false}, [] {
        Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
        // One video opens all three slots, whichever of them was tapped. Only the record changes
        // here; the locks on screen are taken away by HideLock or ReconcileLock.
        for (int id : {5, 6, 7}) wheel.UnlockWheelSlot(id);
        Logic::GeneralInfo::Instance().SetAdRecord(Logic::AdType::UnlockWheelSlot, 1);
        Mgr::ProfileMgr::Get().Save();
    });
}

void WheelSlotUI::DestroySelf()
{
    // A second call stops here. The fades are killed before the base class tears the widget down,
    // because their end callbacks use this slot.
    if (isDestroy) return;
    if (imgIcon != nullptr) Engine::Tween::Kill(imgIcon);
    if (imgLock != nullptr) Engine::Tween::Kill(imgLock);
    UI::UIRoot::DestroySelf();
}

} // namespace Halvek
