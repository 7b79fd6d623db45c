/*
 * Shows the details of one chosen bag slot and lets the player use its item. A slot arrives either
 * as the opening data or in a refresh message, and both end in RefreshInfo, which moves the chosen
 * mark and fills the texts. Hiding plays a short animation and closes the form when the shrink
 * completes. The slot is held by a handle, so each use has to get it again and test for null.
 */
#include "town/ItemInfo.h"

#include "town/BagPanel.h"

#include "challenges/FightPanel.h"
#include "data/config/ItemRecords.h"
#include "data/logic/BabelItemLogic.h"
#include "data/logic/BaseItemLogic.h"
#include "data/logic/LogicContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/widgets/HideSelf.h"

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

ItemSlot* SlotOf(const std::any& payload)
{
    // The cast matches the exact type ItemSlot*, so a sender must pass that pointer type; a
    // derived slot pointer would read as null here.
    const auto* slot = std::any_cast<ItemSlot*>(&payload);
    return slot != nullptr ? *slot : nullptr;
}

} // namespace

void ItemInfo::InstallField()
{
    Engine::GameObject* root = SceneObject();
    m_ItemInfoHideSelf = GetOrAddComponect<UI::HideSelf>(root);
    m_ItemInfoRect = Transform();
    m_ItemInfoCanvasGroup = OwnCanvasGroup();
    m_UseButton = BindField<Engine::Button>("Use");
    m_NameInfoText = BindField<Engine::Text>("Name/NameInfo");
    m_DescText = BindField<Engine::Text>("Desc");
    m_AimItemImage = BindField<Engine::Image>("Slot/AimItem");
    m_EffectInfoText = BindField<Engine::Text>("EffectBkg/EffectInfo");
}

void ItemInfo::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_ItemInfoHideSelf != nullptr) m_ItemInfoHideSelf->OnClick = [this] { OnHideSelfClick(); };
    if (m_UseButton != nullptr) m_UseButton->OnClick().AddListener([this] { OnUseClick(); });
    RegisterUIMessageReceiver(kRefreshKey, &ItemInfo::OnRefreshInfo);
}

void ItemInfo::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    ItemSlot* slot = SlotOf(userData);
    // Without a slot there is nothing to show, so the form closes itself before any state is set.
    if (slot == nullptr) {
        if (auto* ui = CoreHotFix::UI()) ui->Close<ItemInfo>();
        return;
    }
    curChosenSlot = Engine::Ref<ItemSlot>(slot);
    ShowItemInfo(slot);
}

void ItemInfo::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    // Stops the animations before the form goes, as they drive its own transform and canvas group.
    KillTweens();
    // However the popup goes (hidden, or with the bag), the slot it showed is no longer chosen.
    if (ItemSlot* slot = curChosenSlot.Get()) slot->ResetSlotState();
    UIFormRoot::OnClose(userData, closeComplete);
}

void ItemInfo::OnSortOrderChanged(int sortOrder)
{
    UIFormRoot::OnSortOrderChanged(sortOrder);
    // Set after the base call, so the popup keeps its fixed order whatever order it was given.
    if (Engine::Canvas* canvas = Canvas()) canvas->SetSortingOrder(kSortingOrder);
}

void ItemInfo::ShowItemInfo(ItemSlot* slot)
{
    if (slot == nullptr) return;
    RefreshInfo(slot);
    SetActive(SceneObject(), true);
    // A hide may still be shrinking and fading the popup; its tweens would pull against the ones
    // started below.
    KillTweens();
    // Only the target is given, here full scale. OutBack runs slightly past the target before
    // settling, which gives the popup its small bounce.
    if (m_ItemInfoRect != nullptr)
        Engine::Tween::Create(m_ItemInfoRect)
            .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2::One(), kShowScaleDura)
            .SetEase(Engine::Ease::OutBack)
            .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    if (m_ItemInfoCanvasGroup != nullptr)
        Engine::Tween::Create(m_ItemInfoCanvasGroup)
            .To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, 1.f, kFadeDura)
            .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
}

void ItemInfo::RefreshInfo(ItemSlot* slot)
{
    if (slot == nullptr) return;
    // At most one slot keeps the mark: the earlier one is released first, unless the same slot was
    // chosen again.
    if (ItemSlot* previous = curChosenSlot.Get(); previous != nullptr && previous != slot) previous->ResetSlotState();
    curChosenSlot = Engine::Ref<ItemSlot>(slot);
    slot->ChangeChooseState(true);
    const auto& item = slot->CurLogic();
    // An empty slot still becomes the chosen one, but the texts and icon keep their last content.
    if (item == nullptr) return;
    SetText(m_NameInfoText, item->Name());
    SetText(m_DescText, item->description);
    ItemSlot::ShowItemIcon(*item, m_AimItemImage);
    // Starts from the fallback text and is replaced only when the record is a BabelItemData with
    // at least one effect; of several effects, the first is shown.
    std::string effect = kNoEffect;
    const auto* babel = dynamic_cast<const Config::BabelItemData*>(item->GetItemData());
    if (babel != nullptr && !babel->EffectDatas.empty()) effect = babel->EffectDatas.front().ItemEffectDesc;
    SetText(m_EffectInfoText, effect);
}

void ItemInfo::OnRefreshInfo(const std::any& payload)
{
    if (ItemSlot* slot = SlotOf(payload)) RefreshInfo(slot);
}

void ItemInfo::OnHideSelfClick()
{
    // A tap on another slot re-targets the popup through that slot's own click.
    const Engine::EventSystem* events = Engine::EventSystem::Current();
    // Whether the tap fell on a slot is judged by the selected object's name. The part may stand
    // anywhere in it, so "BagItemSlot" matches as well as "ItemSlot".
    const Engine::GameObject* selected = events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
    if (selected != nullptr && selected->Name().find(kSlotNamePart) != std::string::npos) return;
    HideItemInfo();
}

void ItemInfo::HideItemInfo()
{
    // Needed when the popup is hidden while still growing, so the opening tweens do not work
    // against the closing ones.
    KillTweens();
    // The fade takes 0.1 s and the shrink 0.2 s, so the popup is already invisible halfway through
    // and the rest of the shrink goes unseen.
    if (m_ItemInfoCanvasGroup != nullptr)
        Engine::Tween::Create(m_ItemInfoCanvasGroup)
            .To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, 0.f, kFadeDura)
            .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    auto done = [this] {
        SetActive(SceneObject(), false);
        // Closing resets the slot again through OnClose, which changes nothing, because a slot
        // ignores a state it already has.
        if (ItemSlot* slot = curChosenSlot.Get()) slot->ResetSlotState();
        // Tested first because the form may already have been closed by another path.
        if (auto* ui = CoreHotFix::UI(); ui != nullptr && ui->Has<ItemInfo>()) ui->Close<ItemInfo>();
    };
    // With no transform there is no shrink to complete, so the closing steps run directly.
    if (m_ItemInfoRect == nullptr) {
        done();
        return;
    }
    Engine::Tween::Create(m_ItemInfoRect)
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale,
            Engine::Vector2{kHiddenScale, kHiddenScale}, kShowScaleDura)
        .SetEase(Engine::Ease::OutBack)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .OnComplete(done);
}

// Chooses between three cases: a pending permission from the fight panel uses the item, a babel
// item without that permission is refused, and other items are used with a different second
// argument. All of them, and an empty slot too, end by hiding the popup and closing the bag.
void ItemInfo::OnUseClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    ItemSlot* slot = curChosenSlot.Get();
    if (slot != nullptr && slot->CurLogic() != nullptr) {
        // Held here: using the last unit drops the item from the player's list.
        const std::shared_ptr<Logic::BaseItemLogic> item = slot->CurLogic();
        bool used = true;
        if (FightPanel::CanUseBabelItem) {
            // The permission is spent before the item is used, so one grant covers one use and the
            // next babel item is refused until it is set again.
            FightPanel::CanUseBabelItem = false;
            item->Use(1, false);
        } else if (const auto* babel = dynamic_cast<const Logic::BabelItemLogic*>(item.get())) {
            used = false;
            // Babel items of other types are refused without a tip.
            if (babel->BabelItemType() == Config::BabelItemType::Props) Logic::LogicContext::ShowTip(kBabelRefusedTip);
        } else {
            item->Use(1, true);
        }
        if (used) {
            // The slot keeps its own pointer, so it must let go of a used-up item before the
            // redraw; with units left, the redraw just shows the lower count.
            if (item->Count() <= 0) slot->SetCurLogic(nullptr);
            slot->RefreshInfo();
        }
    }
    HideItemInfo();
    if (auto* ui = CoreHotFix::UI(); ui != nullptr && ui->Has<BagPanel>()) ui->Close<BagPanel>();
}

void ItemInfo::KillTweens()
{
    if (m_ItemInfoRect != nullptr) Engine::Tween::Kill(m_ItemInfoRect);
    if (m_ItemInfoCanvasGroup != nullptr) Engine::Tween::Kill(m_ItemInfoCanvasGroup);
}

std::string ItemInfo::NameInfo() const
{
    return m_NameInfoText != nullptr ? m_NameInfoText->GetText() : std::string();
}

std::string ItemInfo::EffectInfo() const
{
    return m_EffectInfoText != nullptr ? m_EffectInfoText->GetText() : std::string();
}

} // namespace Halvek
