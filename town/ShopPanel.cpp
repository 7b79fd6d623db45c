/*
 * Runs the shop screen and the popup that describes one piece of goods. Slots are created by a
 * coroutine started in OnInit, so the panel can be opened and used while they are still arriving;
 * stock and bag are therefore kept in lists and painted onto whatever slots exist. Slots report a
 * choice as bus messages, which fill one of two chosen lists, and the bubble shows the total of
 * the current part's list. Confirm hands that list to ShopRules, after which choice, marks, slots
 * and money text are redrawn. Callbacks that use the panel or popup check a life token first.
 */
#include "town/ShopPanel.h"

#include "town/ItemInfoPara.h"
#include "town/ItemSlot.h"
#include "town/ShopItemSlot.h"
#include "town/TabSprite.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "events/ui/TipItemPayload.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/widgets/HideSelf.h"

#include <algorithm>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

// The parents under which InitSlot creates the goods slots and the bag slots.
constexpr const char* kBuyContent = "Rim/ItemPart/BuyView/Viewport/Content";
constexpr const char* kSellContent = "Rim/ItemPart/SellView/Viewport/Content";

// Compares pointers, not contents, so two goods drawn from the same record stay distinct. One
// match is removed per call, and an absent item changes nothing.
template <class T>
void EraseFirst(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item)
{
    if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
}

} // namespace

// --- the goods popup -------------------------------------------------------------------------------------

void ShopItemInfoUIGroup::InstallField()
{
    // A bound pointer may be null when the template lacks the child, so the code below tests it
    // before use.
    m_IconImage = BindField<Engine::Image>("IconRim/Icon");
    m_NameText = BindField<Engine::Text>("Name");
    m_DescText = BindField<Engine::Text>("Desc");
    m_EffectText = BindField<Engine::Text>("Effect");
    m_ShopItemInfoCanvasGroup = BindField<Engine::CanvasGroup>("");
    m_ShopItemInfoHideSelf = BindField<UI::HideSelf>("");
    m_CancelButton = BindField<Engine::Button>("Cancel");
    m_ConfirmButton = BindField<Engine::Button>("Confirm");
    m_ConfirmInfoText = BindField<Engine::Text>("Confirm/ConfirmInfo");
}

void ShopItemInfoUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    if (m_ShopItemInfoHideSelf != nullptr) {
        m_ShopItemInfoHideSelf->CurConditionType = UI::HideConditionType::WithoutSelf;
        // The lambda holds a raw `this`, so the token must be tested before any member is touched.
        // The same holds for the two button listeners below.
        m_ShopItemInfoHideSelf->OnClick = [this, life = LifeToken()] {
            if (life.expired()) return;
            // The press on a goods slot is the one that shows the popup (with those goods): it hides nothing.
            const Engine::EventSystem* events = Engine::EventSystem::Current();
            // Without an event system nothing counts as selected, and the press hides the popup.
            const Engine::GameObject* selected = events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
            if (selected != nullptr && selected->GetComponent<ShopItemSlot>() != nullptr) return;
            Hide();
        };
    }
    if (m_ConfirmButton != nullptr)
        m_ConfirmButton->OnClick().AddListener([this, life = LifeToken()] {
            if (life.expired()) return;
            UI::PlayClick(LibSounds::SoundClickNormal);
            // The fade-out starts before the action runs. Hide does not touch _confirmAc, so the
            // action set by the last OnOpen is still there to call.
            Hide();
            if (_confirmAc) _confirmAc();
        });
    if (m_CancelButton != nullptr)
        m_CancelButton->OnClick().AddListener([this, life = LifeToken()] {
            if (life.expired()) return;
            UI::PlayClick(LibSounds::SoundClickClose);
            Hide();
        });
    // The key has the same text as ShopItemSlot::kInfoShowKey, which is how a tap on a slot
    // reaches this popup without either knowing the other. Change both together.
    RegisterUIMessageReceiver(kShowKey, &ShopItemInfoUIGroup::OnShowMsg);
    if (Engine::GameObject* o = SceneObject()) o->SetActive(false);
}

void ShopItemInfoUIGroup::OnShowMsg(const std::any& payload)
{
    Open(payload);
}

// Expects exactly an ItemInfoPara in `userData`; with another type the earlier goods and confirm
// action stay and no fade starts.
void ShopItemInfoUIGroup::OnOpen(const std::any& userData)
{
    UIGroupBase::OnOpen(userData);
    const auto* para = std::any_cast<ItemInfoPara>(&userData);
    if (para == nullptr) return;
    _curItem = para->CurItem;
    FillTexts();
    _confirmAc = para->ConfirmAction;
    if (m_ConfirmInfoText != nullptr) m_ConfirmInfoText->SetText(para->ConfirmInfo);
    // A fade-out still under way would end in Close, so it is stopped before the popup fades in
    // for the new goods.
    _showAniTween.Kill();
    if (m_ShopItemInfoCanvasGroup != nullptr) _showAniTween = UI::FadeGroup(m_ShopItemInfoCanvasGroup, 1.f, kAniDura, Lifetime());
}

// Reads the object's active flag, not its alpha, so a popup that is still fading out counts as
// shown.
bool ShopItemInfoUIGroup::IsShown() const
{
    Engine::GameObject* o = SceneObject();
    return o != nullptr && o->ActiveSelf();
}

void ShopItemInfoUIGroup::FillTexts()
{
    // OnOpen stores the confirm action even when this returns early, so the texts and the action
    // can belong to different goods.
    if (_curItem == nullptr) return;
    const Config::ShopItemData* shop = _curItem->GetConfigData();
    const Config::BaseItemData* record =
        shop != nullptr ? Logic::BaseItemLogic::GetItemData(_curItem->ItemId, shop->ItemTypeData.Type) : nullptr;
    // Goods without an item record have nothing to tell: the last goods' texts stay.
    if (record == nullptr) return;
    if (m_NameText != nullptr) m_NameText->SetText(record->Name);
    if (m_DescText != nullptr) m_DescText->SetText("描述：" + record->Description);
    if (m_EffectText != nullptr) m_EffectText->SetText("效果：" + Logic::BaseItemLogic::GetEffectDesc(record, 1));
    if (m_IconImage != nullptr) {
        // CurIcon wins over Icon. When both are empty the image keeps the sprite it had.
        const std::string address = !record->CurIcon.empty() ? record->CurIcon : record->Icon;
        if (!address.empty()) m_IconImage->SetSprite(address);
    }
}

// Fades to zero and closes only when the fade is done, so the object stays active meanwhile. A
// second call during the fade restarts it from the alpha reached so far, and a popup that is not
// shown is left alone.
void ShopItemInfoUIGroup::Hide()
{
    if (!IsShown()) return;
    _showAniTween.Kill();
    // With no canvas group there is nothing to fade, so the popup closes at once.
    if (m_ShopItemInfoCanvasGroup == nullptr) {
        Close({});
        return;
    }
    _showAniTween = UI::FadeGroup(m_ShopItemInfoCanvasGroup, 0.f, kAniDura, Lifetime(), [this, life = LifeToken()] {
        if (!life.expired()) Close({});
    });
}

// --- the shop --------------------------------------------------------------------------------------------

void ShopPanel::InstallField()
{
    m_ShopItemInfoUIGroup = BindSubUIGroup<ShopItemInfoUIGroup>("ShopItemInfo");
    // The button and the image sit on the same object: the button takes the tap, and ChangePart
    // swaps the image's sprite. The sell tab is bound the same way.
    m_BuyPartButton = BindField<Engine::Button>("Rim/DownPart/BuyPart");
    m_BuyPartImage = BindField<Engine::Image>("Rim/DownPart/BuyPart");
    m_SellPartButton = BindField<Engine::Button>("Rim/DownPart/SellPart");
    m_SellPartImage = BindField<Engine::Image>("Rim/DownPart/SellPart");
    m_ReturnButton = BindField<Engine::Button>("Rim/Return");
    m_RefreshButton = BindField<Engine::Button>("Rim/ItemPart/BuyView/Refresh");
    m_ConfirmButton = BindField<Engine::Button>("Rim/Bkg/Confirm");
    m_BuyViewRect = BindField<Engine::RectTransform>("Rim/ItemPart/BuyView");
    m_SellViewRect = BindField<Engine::RectTransform>("Rim/ItemPart/SellView");
    m_BuyContent = BindChild(kBuyContent);
    m_SellContent = BindChild(kSellContent);
    m_BubbleRect = BindField<Engine::RectTransform>("Rim/Bkg/Person/Bubble");
    m_BubbleInfoText = BindField<Engine::Text>("Rim/Bkg/Person/Bubble/BubbleInfo");
    m_MoneyInfoText = BindField<Engine::Text>("Rim/MoneyIcon/MoneyInfo");
}

// This and the next three overrides pass the form's life cycle on to the popup, after the base
// class has done its own part.
void ShopPanel::InitSubUIGroup(const std::any& userData)
{
    UIFormRoot::InitSubUIGroup(userData);
    if (m_ShopItemInfoUIGroup != nullptr) m_ShopItemInfoUIGroup->OnInit(userData);
}

void ShopPanel::UpdateSubUIGroup()
{
    UIFormRoot::UpdateSubUIGroup();
    if (m_ShopItemInfoUIGroup != nullptr) m_ShopItemInfoUIGroup->OnUpdate();
}

void ShopPanel::OpenSubUIGroup(const std::any& userData)
{
    UIFormRoot::OpenSubUIGroup(userData);
    // This only tells the popup that the form has opened. Goods are shown through Open, called
    // from OnShowMsg and ShowItemInfo.
    if (m_ShopItemInfoUIGroup != nullptr) m_ShopItemInfoUIGroup->OnFormOpen(userData);
}

void ShopPanel::DisposeSubUIGroup()
{
    UIFormRoot::DisposeSubUIGroup();
    if (m_ShopItemInfoUIGroup != nullptr) m_ShopItemInfoUIGroup->Release();
}

void ShopPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // Not awaited, so OnInit returns before the slots are complete. Binding the task to the
    // panel's lifetime keeps it from resuming on a panel that is gone.
    InitSlot().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
    // Wraps each action in the life check, so the actions below may use `this` freely. A missing
    // button is skipped.
    const auto hook = [this](Engine::Button* button, std::function<void()> action) {
        if (button == nullptr) return;
        button->OnClick().AddListener([life = LifeToken(), action = std::move(action)] {
            if (!life.expired()) action();
        });
    };
    hook(m_BuyPartButton, [this] {
        UI::PlayClick(LibSounds::SoundClickNormal);
        ChangePart(ShopPartType::Buy);
    });
    hook(m_SellPartButton, [this] {
        UI::PlayClick(LibSounds::SoundClickNormal);
        ChangePart(ShopPartType::Sell);
    });
    hook(m_ConfirmButton, [this] {
        UI::PlayClick(LibSounds::SoundClickNormal);
        // The deal comes first so that the money text shows the balance after it.
        Deal();
        RefreshMoney();
    });
    hook(m_ReturnButton, [] {
        UI::PlayClick(LibSounds::SoundClickClose);
        // The panel closes in the transition's middle action instead of at the tap. That lambda
        // captures nothing and asks for the UI manager again, so it does not depend on this panel
        // still being there.
        if (auto* ui = CoreHotFix::UI())
            ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetMidAc([] {
                if (auto* manager = CoreHotFix::UI()) manager->Close<ShopPanel>();
            }));
    });
    hook(m_RefreshButton, [this] {
        UI::PlayClick(LibSounds::SoundClickNormal);
        // A redraw costs nothing; it replaces the stock and drops the current choice.
        RefreshShopItem();
    });
    // Both keys repeat the texts of ShopItemSlot::kAddKey and kRemoveKey and must stay equal to
    // them.
    RegisterUIMessageReceiver(kAddChosenKey, &ShopPanel::OnAddChosenMsg);
    RegisterUIMessageReceiver(kRemoveChosenKey, &ShopPanel::OnRemoveChosenMsg);
    _curPartType = ShopPartType::Buy;
}

void ShopPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // any_cast matches the exact type: the caller must pass a std::function<void()>, since a bare
    // lambda stored in the std::any would be ignored.
    if (const auto* action = std::any_cast<std::function<void()>>(&userData)) SetCloseAction(*action);
    RefreshShopItem();
    RefreshMoney();
    // Does something only if the panel was last left on the Sell part; otherwise the part is
    // already Buy and the call returns at once.
    ChangePart(ShopPartType::Buy);
    RefreshBubble();
}

void ShopPanel::ShowItemInfo(const std::any& para)
{
    if (m_ShopItemInfoUIGroup != nullptr) m_ShopItemInfoUIGroup->Open(para);
}

std::string ShopPanel::BubbleText() const
{
    return m_BubbleInfoText != nullptr ? m_BubbleInfoText->GetText() : std::string();
}

// Counts just the list of the current part, so _curPartType must be set before the bubble is
// refreshed.
int ShopPanel::ChosenTotal() const
{
    return _curPartType == ShopPartType::Buy ? ShopRules::BuyTotal(_chosenShopItems) : ShopRules::SellTotal(_chosenItems);
}

// --- bus keys

void ShopPanel::OnAddChosenMsg(const std::any& payload)
{
    // The payload's type picks the list, not the part on show: shop goods go to the buying list, a
    // bag entry to the selling list. Nothing checks for duplicates, so a sender that adds the same
    // item twice has it counted twice.
    if (const auto* goods = std::any_cast<ShopGoods>(&payload); goods != nullptr && *goods != nullptr) {
        _chosenShopItems.push_back(*goods);
    } else if (BagEntry entry = UI::ItemFromPayload<Logic::BaseItemLogic>(payload)) {
        _chosenItems.push_back(entry);
    }
    RefreshBubble();
}

void ShopPanel::OnRemoveChosenMsg(const std::any& payload)
{
    // Mirrors the add message and takes out one occurrence, so each add needs its own remove.
    if (const auto* goods = std::any_cast<ShopGoods>(&payload); goods != nullptr && *goods != nullptr) {
        EraseFirst(_chosenShopItems, *goods);
    } else if (BagEntry entry = UI::ItemFromPayload<Logic::BaseItemLogic>(payload)) {
        EraseFirst(_chosenItems, entry);
    }
    RefreshBubble();
}

// --- helpers

Engine::Task<> ShopPanel::InitSlot()
{
    // Templates are awaited one at a time, which keeps the slots in order. Without a content
    // parent the loop is skipped, yet slotReady_ still becomes true.
    for (int i = 0; i < kSlotCount && m_BuyContent != nullptr; ++i) {
        Engine::GameObject* go = (co_await InstantiateTemplate(kGoodsTemplate, m_BuyContent)).Get();
        // A failed instance shortens the list, so names and indexes can drift apart: if number 3
        // fails, "ShopItemSlot4" sits at index 3 and shows stock entry 3.
        if (go == nullptr) continue;
        // Each slot its own path, so that a tap can name the one it means.
        go->SetName("ShopItemSlot" + std::to_string(i));
        auto* slot = GetOrAddComponect<ShopItemSlot>(go);
        slot->InitComponent();
        // Blanks the slot until ShowStock gives it goods.
        slot->Refresh(nullptr);
        _shopItemSlots.push_back(slot);
    }
    for (int i = 0; i < kSlotCount && m_SellContent != nullptr; ++i) {
        Engine::GameObject* go = (co_await InstantiateTemplate(kBagTemplate, m_SellContent)).Get();
        if (go == nullptr) continue;
        go->SetName("ItemSlot" + std::to_string(i));
        auto* slot = GetOrAddComponect<ItemSlot>(go);
        slot->Init(SlotType::OnSale);
        _playerSlots.push_back(slot);
    }
    slotReady_ = true;
    // OnOpen may have drawn the stock while few or no slots existed, so it is painted again now.
    // Bag slots need this only if the player has already switched to Sell; otherwise ChangePart
    // fills them later.
    ShowStock();
    if (_curPartType == ShopPartType::Sell) RefreshBagSlots();
}

void ShopPanel::RefreshShopItem()
{
    _shopItems = ShopRules::DrawStock(Config::EveBuildingType::Shop);
    // The old choice points at goods no longer on display and must not be bought.
    _chosenShopItems.clear();
    ShowStock();
    RefreshBubble();
    ResetChosenMarks();
}

void ShopPanel::ShowStock()
{
    // Slots beyond the stock get null and are emptied: with seven goods drawn, slot 7 shows
    // nothing.
    for (std::size_t i = 0; i < _shopItemSlots.size(); ++i)
        _shopItemSlots[i]->Refresh(i < _shopItems.size() ? _shopItems[i] : nullptr);
}

void ShopPanel::ChangePart(ShopPartType type)
{
    // A tap on the tab already open keeps the choice and its marks.
    if (type == _curPartType) return;
    // Marks of the part left behind would outlive the choice they stood for: both parts start unmarked.
    for (ShopItemSlot* slot : _shopItemSlots) slot->ChangeChosenState(false);
    for (ItemSlot* slot : _playerSlots) slot->ResetSlotState();
    // The part and both lists must be settled before RefreshBubble, which reads them through
    // ChosenTotal.
    _curPartType = type;
    _chosenItems.clear();
    _chosenShopItems.clear();
    if (m_BuyViewRect != nullptr) m_BuyViewRect->GetGameObject()->SetActive(type == ShopPartType::Buy);
    if (m_SellViewRect != nullptr) m_SellViewRect->GetGameObject()->SetActive(type == ShopPartType::Sell);
    RefreshBubble();
    ShowTabSprite(m_BuyPartImage, type == ShopPartType::Buy, {kSelectSprite, kUnSelectSprite}, Lifetime());
    ShowTabSprite(m_SellPartImage, type == ShopPartType::Sell, {kSelectSprite, kUnSelectSprite}, Lifetime());
    // The bag is read afresh on each switch to Sell, as purchases may have changed it.
    if (type == ShopPartType::Sell) RefreshBagSlots();
    else ShowStock();
}

void ShopPanel::RefreshBagSlots()
{
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    for (std::size_t i = 0; i < _playerSlots.size(); ++i) {
        // Entry i goes to slot i. A bag of three fills slots 0 to 2 and clears the others; entries
        // past the last slot are not offered for sale.
        BagEntry entry = player != nullptr && i < player->items.size() ? player->items[i] : nullptr;
        _playerSlots[i]->RefreshInfo(std::move(entry));
    }
}

void ShopPanel::ResetChosenMarks()
{
    // The part out of view needs no reset, because ChangePart cleared the marks of both.
    if (_curPartType == ShopPartType::Buy) {
        for (ShopItemSlot* slot : _shopItemSlots) slot->ChangeChosenState(false);
    } else {
        for (ItemSlot* slot : _playerSlots) slot->ResetSlotState();
    }
}

void ShopPanel::RefreshBubble()
{
    const int total = ChosenTotal();
    const bool buy = _curPartType == ShopPartType::Buy;
    // A choice worth nothing reads like no choice and gets the idle line, which fades away. Goods
    // at 50 and 70 give 120, and that line stays up.
    if (total <= 0) {
        ShowBubble(buy ? kBuyIdle : kSellIdle, false);
    } else {
        ShowBubble(Logic::FormatText(buy ? kBuyTotal : kSellTotal, {total}), true);
    }
}

void ShopPanel::ShowBubble(const std::string& text, bool hold, std::function<void()> endAc)
{
    if (m_BubbleInfoText != nullptr) m_BubbleInfoText->SetText(text);
    // The previous tween is stopped first, or its pending shrink would hide the new text.
    _bubbleTween.Kill();
    if (m_BubbleRect == nullptr) return;
    _bubbleTween = Engine::Tween::Create(m_BubbleRect)
                       .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, {1.f, 1.f}, kBubbleDura)
                       .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    // `endAc` hangs on the shrink, so it is not called when `hold` is set or when there is no
    // bubble rect.
    if (hold) return;
    _bubbleTween.To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, {0.f, 0.f}, kBubbleDura)
        .SetDelay(kBubbleHold);
    if (endAc) _bubbleTween.OnComplete(std::move(endAc));
}

void ShopPanel::RefreshMoney()
{
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (m_MoneyInfoText != nullptr)
        m_MoneyInfoText->SetText(std::to_string(player != nullptr ? player->GetConsumable(Logic::ConsumablesType::Money) : 0));
}

void ShopPanel::Deal()
{
    // Nothing chosen means no tip and no thanks.
    if (_chosenShopItems.empty() && _chosenItems.empty()) return;
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (player == nullptr) return;
    if (_curPartType == ShopPartType::Sell) {
        ShopRules::Sell(*player, _chosenItems);
    } else {
        std::vector<std::string> tips;
        const DealResult result = ShopRules::Buy(*player, _chosenShopItems, tips);
        if (result == DealResult::Short) {
            Logic::LogicContext::ShowTip(ShopRules::kShortTip);
            // Being short of money keeps the choice, marks and bubble total, so the player can
            // drop some goods and confirm again.
            return;
        }
        for (const std::string& tip : tips) Logic::LogicContext::ShowTip(tip);
        if (result == DealResult::Nothing) {
            // Only goods that could not be handed over were chosen: nothing to thank for.
            _chosenShopItems.clear();
            ResetChosenMarks();
            RefreshBubble();
            return;
        }
    }
    _chosenShopItems.clear();
    _chosenItems.clear();
    ResetChosenMarks();
    // RefreshBubble here would overwrite the thanks at once, so it waits for the bubble to shrink
    // and then brings back the idle line.
    ShowBubble(kThanks, false, [this, life = LifeToken()] {
        if (!life.expired()) RefreshBubble();
    });
    // Sold entries have left the bag and bought goods are now marked sold, so the visible slots
    // are painted again.
    if (_curPartType == ShopPartType::Sell) RefreshBagSlots();
    else ShowStock();
}

} // namespace Halvek
