/*
 * Drives one slot that offers either a treasure or an amount of soul score, told apart by the id
 * of the object it holds. Init binds the widgets, places the slot and hands over to RefreshIcon,
 * which can be called again later with another treasure or with null. A tap locks the slot and
 * sends its object to the wheel panel by message; the slot itself changes nothing in the player's
 * data.
 */
#include "hub/SoulSlotUI.h"

#include "data/config/MetaRecords.h"
#include "data/logic/BaseItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/RouletteEquip.h"
#include "data/logic/RouletteInfo.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/PanelFades.h"
#include "framework/ui/UIFormRoot.h"

namespace Halvek {

// The x values run in steps of 175 around the centre: p = 0 gives (-350, 100), p = 1 gives (-175,
// -150), p = 2 gives (0, 100) and p = 4 gives (350, 100).
Engine::Vector2 SoulSlotUI::SlotPosition(int p)
{
    return {175.f * static_cast<float>(p) - 350.f, p % 2 == 0 ? 100.f : -150.f};
}

void SoulSlotUI::Init(int pos, std::shared_ptr<Logic::RouletteEquip> equip)
{
    Engine::GameObject* root = GetGameObject();
    imgIcon = Engine::Bind<Engine::Image>(root, "Rim/Icon");
    btnClickArea = Engine::Bind<Engine::Button>(root, "Rim");
    canvasGroup = Varnholt::UIFormRoot::GetOrAddComponect<Engine::CanvasGroup>(root);
    txtCount = Engine::Bind<Engine::Text>(root, "Count");
    imgRim = Engine::Bind<Engine::Image>(root, "Rim");
    // Must be set before ResetPosition, which computes the place from it.
    posId = pos;
    ResetPosition();
    if (btnClickArea != nullptr) {
        // Keeps a single handler when Init runs again on the same slot.
        btnClickArea->OnClick().RemoveAllListeners();
        btnClickArea->OnClick().AddListener([this] { OnClick(); });
    }
    RefreshIcon(std::move(equip));
}

void SoulSlotUI::ResetPosition()
{
    if (auto* rect = GetGameObject()->GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition(SlotPosition(posId));
}

// Shows another object in the slot. The callback, if given, runs once on every path and before
// this method returns; it does not wait for the pictures, so a caller cannot take it as a sign
// that they are loaded.
void SoulSlotUI::RefreshIcon(std::shared_ptr<Logic::RouletteEquip> tmpEquip, std::function<void()> cb)
{
    soulEquip = std::move(tmpEquip);
    if (soulEquip == nullptr) {
        // Only the icon is hidden for an empty slot; rim and count keep their last look.
        if (imgIcon != nullptr) imgIcon->GetGameObject()->SetActive(false);
        if (cb) cb();
        return;
    }
    // The pictures come later; the slot is ready at once, whether or not a picture can be had.
    if (soulEquip->Id() == kSoulScoreId) {
        if (imgIcon != nullptr) imgIcon->GetGameObject()->SetActive(false);
        if (txtCount != nullptr) {
            txtCount->GetGameObject()->SetActive(true);
            // The amount is read from the wheel info at this moment, without any fraction; a later
            // change shows only after another refresh.
            txtCount->SetText(std::to_string(static_cast<int>(Logic::RouletteInfo::Instance()._canGetSoulScore)));
        }
        if (Engine::Image* rim = imgRim)
            Mgr::ResMgr::Instance().SetSpriteHelp(rim, kSoulRim, [rim] { rim->SetNativeSize(); }).Forget();
    } else {
        // Needed when the slot showed soul score before, whose number would otherwise stay beside
        // the treasure.
        if (txtCount != nullptr) txtCount->GetGameObject()->SetActive(false);
        if (imgRim != nullptr) Mgr::ResMgr::Instance().SetSpriteHelp(imgRim, kTreasureRim).Forget();
        if (imgIcon != nullptr) {
            Mgr::ResMgr::Instance().SetSpriteHelp(
                imgIcon, Logic::BaseItemLogic::GetItemData(soulEquip->Id(), Config::ItemType::RouletteEquip));
            imgIcon->GetGameObject()->SetActive(true);
        }
    }
    if (cb) cb();
}

void SoulSlotUI::SetTapEnabled(bool enabled)
{
    if (btnClickArea != nullptr) btnClickArea->SetInteractable(enabled);
}

bool SoulSlotUI::TapEnabled() const
{
    return btnClickArea != nullptr && btnClickArea->Interactable();
}

bool SoulSlotUI::IconShown() const
{
    return imgIcon != nullptr && imgIcon->GetGameObject()->ActiveSelf();
}

std::string SoulSlotUI::CountText() const
{
    // A hidden label can still hold an old number, so it reads as empty.
    return txtCount != nullptr && txtCount->GetGameObject()->ActiveSelf() ? txtCount->GetText() : std::string();
}

void SoulSlotUI::OnClick()
{
    if (soulEquip == nullptr) return;
    // Locked before the message goes out, so that a quick second tap cannot offer the same object
    // twice. Neither Init nor RefreshIcon unlocks the slot; whoever uses it again must call
    // SetTapEnabled(true).
    SetTapEnabled(false);
    // The panel takes the treasure through the unlock path (level 1, owned, listed once).
    Logic::LogicContext::Send("RoulettePanelAddEquipToWheelContent", soulEquip);
}

void SoulSlotUI::DestroySelf()
{
    if (isDestroy) return;
    // Fades run on the canvas group and moves on the rect, as two separate tween targets, so both
    // are stopped before the slot is destroyed.
    if (canvasGroup != nullptr) Engine::Tween::Kill(canvasGroup);
    if (auto* rect = GetGameObject()->GetComponent<Engine::RectTransform>()) Engine::Tween::Kill(rect);
    UI::UIRoot::DestroySelf();
}

} // namespace Halvek
