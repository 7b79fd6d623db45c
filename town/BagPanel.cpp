/*
 * Shows the player's items in a grid of slots, either as a centred panel over a dimmed background
 * or as a scrolling strip during a fight. Opening stops old tweens, sets the layout for the scope,
 * starts the show animation and launches a coroutine that fits the number of slots to the items.
 * Return plays the hide animation, whose end closes the panel through the UI manager. Slots are
 * kept between openings, and a serial number shared by opening and closing stops a rebuild that
 * has been overtaken.
 */
#include "town/BagPanel.h"

#include "town/ItemInfo.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/UIComponent.h"

#include <string>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

// Returns a reference in both cases, so the empty list is static: without a player the reference
// must still point at something that lives on.
const std::vector<std::shared_ptr<Logic::BaseItemLogic>>& PlayerItems()
{
    static const std::vector<std::shared_ptr<Logic::BaseItemLogic>> none;
    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    return player != nullptr ? player->items : none;
}

float ImageAlpha(const Engine::Image* image)
{
    return image->GetColor().a;
}

// Changes alpha alone by writing back the current colour, so the image keeps its tint through the
// fades.
void SetImageAlpha(Engine::Image* image, float a)
{
    Engine::Color c = image->GetColor();
    c.a = a;
    image->SetColor(c);
}

} // namespace

// Steps of height by item count: 0 to 8 items give 750, 9 to 12 give 1050, and 13 or more stay at
// 1350.
float BagPanel::RimHeight(int itemCount)
{
    if (itemCount <= 8) return 750.f;
    if (itemCount <= 12) return 1050.f;
    return 1350.f;
}

void BagPanel::InstallField()
{
    m_RimRect = BindField<Engine::RectTransform>("Rim");
    m_RimCanvasGroup = BindField<Engine::CanvasGroup>("Rim");
    m_SlotGroupRect = BindField<Engine::RectTransform>("Rim/ItemSV/Viewport/SlotGroup");
    m_ItemSVScrollRect = BindField<Engine::ScrollRect>("Rim/ItemSV");
    m_ReturnButton = BindField<Engine::Button>("Rim/Return");
    m_TitleRect = BindField<Engine::RectTransform>("Rim/Title");
    m_BkgImage = BindField<Engine::Image>("Bkg");
}

void BagPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_ReturnButton != nullptr) m_ReturnButton->OnClick().AddListener([this] { OnReturnClick(); });
}

void BagPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    const auto* scope = std::any_cast<BagUseScope>(&userData);
    // A missing or differently typed payload means the Default scope.
    curBagUseScope = scope != nullptr ? *scope : BagUseScope::Default;
    // Tweens left from an earlier show or hide would keep writing to the values set below.
    KillTweens();
    // The panel is reused, so what an InBattle opening switched off or made scrollable is first
    // put back before the scope is applied.
    SetActive(m_BkgImage, true);
    SetActive(m_TitleRect, true);
    if (m_ItemSVScrollRect != nullptr) m_ItemSVScrollRect->vertical = false;
    if (curBagUseScope == BagUseScope::InBattle) {
        SetActive(m_BkgImage, false);
        SetActive(m_TitleRect, false);
        if (m_RimRect != nullptr) {
            m_RimRect->SetAnchorMin({0.5f, 0.f});
            m_RimRect->SetAnchorMax({0.5f, 0.f});
        }
        if (m_ItemSVScrollRect != nullptr) m_ItemSVScrollRect->vertical = true;
    } else {
        if (m_BkgImage != nullptr) {
            Engine::Image* bkg = m_BkgImage;
            SetImageAlpha(bkg, 0.f);
            Engine::Tween::Create(bkg)
                .FromTo([bkg](float a) { SetImageAlpha(bkg, a); }, 0.f, kBkgAlpha, kFadeDura)
                .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
        }
        if (m_RimCanvasGroup != nullptr) m_RimCanvasGroup->SetAlpha(0.f);
        if (m_RimRect != nullptr) {
            m_RimRect->SetAnchorMin({0.5f, 0.5f});
            m_RimRect->SetAnchorMax({0.5f, 0.5f});
            m_RimRect->SetAnchoredPosition({0.f, kDefaultRimY});
        }
    }
    ResetState();
    ShowRimAni();
    RefreshSlot().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

void BagPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    // A RefreshSlot still waiting for a template compares its own number with this one, so raising
    // it makes that rebuild stop.
    ++serial_;
    KillTweens();
    UIFormRoot::OnClose(userData, closeComplete);
    // The item detail is opened from a slot, so it does not stay behind when the bag closes.
    if (auto* ui = CoreHotFix::UI(); ui != nullptr && ui->Has<ItemInfo>()) ui->Close<ItemInfo>();
}

// In battle the rim gets fixed anchors, place and size. In the Default scope only the size is set,
// from the item count; anchors and position come from OnOpen, which has to run first.
void BagPanel::ResetState()
{
    if (m_RimRect == nullptr) return;
    if (curBagUseScope == BagUseScope::InBattle) {
        m_RimRect->SetAnchorMin({0.5f, 0.f});
        m_RimRect->SetAnchorMax({0.5f, 0.f});
        m_RimRect->SetAnchoredPosition({0.f, kBattleRimY});
        m_RimRect->SetSizeDelta({kRimWidth, kBattleRimHeight});
        return;
    }
    m_RimRect->SetSizeDelta({kRimWidth, RimHeight(static_cast<int>(PlayerItems().size()))});
}

void BagPanel::ShowRimAni()
{
    if (m_RimCanvasGroup != nullptr)
        Engine::Tween::Create(m_RimCanvasGroup)
            .To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, 1.f, kFadeDura)
            .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    if (m_RimRect != nullptr) {
        // The setter reads the current y back at each step, so the slide moves x and leaves alone
        // the height chosen by OnOpen or ResetState.
        Engine::RectTransform* rim = m_RimRect;
        Engine::Tween::Create(rim)
            .To([rim] { return rim->AnchoredPosition().x; },
                [rim](float x) {
            rim->SetAnchoredPosition({x, rim->AnchoredPosition().y});
            },
                0.f, kSlideDura)
            .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    }
}

// The slide takes 0.3, and the fades wait 0.1 and then run 0.2, so all of them end together at
// 0.3.
void BagPanel::HideAni()
{
    KillTweens();
    if (m_RimRect != nullptr) {
        Engine::RectTransform* rim = m_RimRect;
        Engine::Tween::Create(rim)
            .To([rim] { return rim->AnchoredPosition().x; },
                [rim](float x) {
            rim->SetAnchoredPosition({x, rim->AnchoredPosition().y});
            },
                kHideX, kSlideDura)
            .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    }
    if (m_RimCanvasGroup != nullptr)
        Engine::Tween::Create(m_RimCanvasGroup)
            .Interval(kHideFadeDelay)
            .To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, 0.f, kFadeDura)
            .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    auto close = [this] {
        if (auto* ui = CoreHotFix::UI()) ui->Close<BagPanel>();
    };
    // The close hangs on the background's fade, so without a background there is nothing to wait
    // for and the bag closes at once.
    if (m_BkgImage == nullptr) {
        close();
        return;
    }
    Engine::Image* bkg = m_BkgImage;
    Engine::Tween::Create(bkg)
        .Interval(kHideFadeDelay)
        .To([bkg] { return ImageAlpha(bkg); }, [bkg](float a) { SetImageAlpha(bkg, a); }, 0.f, kFadeDura)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .OnComplete(close);
}

void BagPanel::OnReturnClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    HideAni();
}

void BagPanel::KillTweens()
{
    if (m_RimRect != nullptr) Engine::Tween::Kill(m_RimRect);
    if (m_RimCanvasGroup != nullptr) Engine::Tween::Kill(m_RimCanvasGroup);
    if (m_BkgImage != nullptr) Engine::Tween::Kill(m_BkgImage);
}

// Reuses existing slots: with 10 slots and 7 items the last three are destroyed, with 5 slots and
// 8 items three are added. When no slot is missing, the loop is skipped and binding follows
// directly.
Engine::Task<> BagPanel::RefreshSlot()
{
    // If this run holds 4 and a close or new opening raises serial_ to 5, the check after the wait
    // fails, the slot just made is destroyed and the run ends without binding or setting
    // slotsReady_.
    const int serial = ++serial_;
    slotsReady_ = false;
    const std::size_t n = PlayerItems().size();
    while (slots.size() > n) {
        slots.back()->DestroySelf();
        slots.pop_back();
    }
    Engine::GameObject* group = m_SlotGroupRect != nullptr ? m_SlotGroupRect->GetGameObject() : nullptr;
    for (std::size_t i = slots.size(); i < n; ++i) {
        Engine::GameObject* go = (co_await InstantiateTemplate(kSlotTemplate, group)).Get();
        // A closing or a newer opening took over the grid while this slot was on its way.
        if (serial != serial_) {
            if (go != nullptr) Engine::GameObject::Destroy(go);
            co_return;
        }
        // A failed template is skipped. Names use the current slot count instead of i, so they
        // stay consecutive after such a gap.
        if (go == nullptr) continue;
        // Named by place, so that each slot can be told apart; the name keeps "ItemSlot" for the detail's
        // tap-outside rule.
        go->SetName(kSlotTemplate + std::to_string(slots.size()));
        auto* slot = GetOrAddComponect<ItemSlot>(go);
        slot->Init(SlotType::BagSlot);
        slots.push_back(slot);
    }
    // The list is fetched again because it may have changed during the waits; with 8 slots and 7
    // items left, the last slot is given null.
    RefreshItemSlot(PlayerItems());
    slotsReady_ = true;
}

void BagPanel::RefreshItemSlot(const std::vector<std::shared_ptr<Logic::BaseItemLogic>>& items)
{
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i]->RefreshInfo(i < items.size() ? items[i] : nullptr);
}

} // namespace Halvek
