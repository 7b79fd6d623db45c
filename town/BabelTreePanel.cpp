/*
 * Runs a town shop where goods are bought with wish power, from drawing the shelf and building its
 * widgets to the purchase itself. A tapped good sends a bus message to the panel, which opens the
 * popup; Confirm calls back into the widget, which buys through the panel's shelf and sends
 * messages that refresh the power text and take the widget away. Widgets arrive through
 * coroutines, so the panel numbers its draws and discards arrivals that belong to an older one.
 * OnInit registers the receivers, so the messages depend on it having run.
 */
#include "town/BabelTreePanel.h"

#include "data/logic/BabelItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"
#include "town/ItemSlot.h"
#include "town/TabSprite.h"

#include <algorithm>
#include <string>

namespace Halvek {

namespace {

using Config::BabelItemType;
using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

// Supplies the prefix of a widget's name; a type other than Help falls through to "Props".
const char* KindName(BabelItemType type)
{
    return type == BabelItemType::Help ? "Help" : "Props";
}

// The handlers passed in capture a raw this, so the owner's weak life token is checked at every
// click and an expired one turns the click into nothing. A button that was not bound is skipped.
void HookButton(Engine::Button* button, std::weak_ptr<const void> life, std::function<void()> handler)
{
    if (button == nullptr) return;
    button->OnClick().AddListener([life = std::move(life), handler = std::move(handler)] {
        if (!life.expired()) handler();
    });
}

} // namespace

// --- one good ------------------------------------------------------------------------------------------

void BabelItem::InitComponent()
{
    UIRoot::InitComponent();
    Engine::GameObject* root = GetGameObject();
    _txtPrice = Engine::Bind<Engine::Text>(root, "Info");
    _imgIcon = Engine::Bind<Engine::Image>(root, "IconRim/Icon");
    if (auto* button = root->GetComponent<Engine::Button>()) {
        // Old listeners go first, so running InitComponent again on the same widget does not make
        // one tap send the popup message twice.
        button->OnClick().RemoveAllListeners();
        button->OnClick().AddListener([this] { OnButton(); });
    }
}

// A null good is stored but leaves the old price and icon on screen; OnButton and Purchase then
// return early.
void BabelItem::RefreshInfo(std::shared_ptr<Logic::BabelItemLogic> logic)
{
    _curLogic = std::move(logic);
    if (_curLogic == nullptr) return;
    if (_txtPrice != nullptr) _txtPrice->SetText(std::to_string(_curLogic->GetPrice()));
    if (_imgIcon != nullptr) ItemSlot::ShowItemIcon(*_curLogic, _imgIcon);
}

std::string BabelItem::PriceText() const
{
    return _txtPrice != nullptr ? _txtPrice->GetText() : std::string();
}

void BabelItem::OnButton()
{
    if (_curLogic == nullptr) return;
    // The popup can outlive this widget, for example when a redraw clears the shelf, so the action
    // holds an engine reference instead of this. On Confirm it looks the object up again and does
    // nothing if it is gone.
    Engine::Ref<Engine::GameObject> self(GetGameObject());
    Logic::LogicContext::Send(BabelTreePanel::kShowConfirmPartKey, ConfirmBabelPara().SetItem(_curLogic).SetConfirmAction([self] {
        if (Engine::GameObject* go = self.Get()) {
            if (auto* item = go->GetComponent<BabelItem>()) item->Purchase();
        }
    }));
}

// Runs from the popup's Confirm. The shelf decides whether the good can be bought; when Buy
// refuses, no message is sent and the widget stays where it is.
void BabelItem::Purchase()
{
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (player == nullptr || _curLogic == nullptr || shelf == nullptr) return;
    // A local share of the good keeps it alive past the remove message below, whose receiver
    // destroys this widget; the kind is read from this copy afterwards, not from the member.
    const std::shared_ptr<Logic::BabelItemLogic> good = _curLogic;
    if (!shelf->Buy(*player, good)) return;
    BabelItem* self = this;
    Logic::LogicContext::Send(BabelTreePanel::kRefreshWishPowerInfoKey);
    Logic::LogicContext::Send(BabelTreePanel::kRemoveItemKey, self);
    // Only Help goods send this key. The panel here registers no receiver for it.
    if (good->BabelItemType() == BabelItemType::Help) Logic::LogicContext::Send(BabelTreePanel::kRefreshPlayerUIKey);
}

// --- the purchase popup --------------------------------------------------------------------------------

void ConfirmPartUIGroup::InstallField()
{
    m_ItemNameText = BindField<Engine::Text>("Rim/IconTitileRim/ItemName");
    m_ItemDescText = BindField<Engine::Text>("Rim/ItemDesc");
    m_CostDescText = BindField<Engine::Text>("Rim/CostDesc");
    m_IconImage = BindField<Engine::Image>("Rim/Icon");
    m_ConfirmButton = BindField<Engine::Button>("Rim/Confirm");
    m_CancelButton = BindField<Engine::Button>("Rim/Cancel");
    m_ConfirmPartCanvasGroup = OwnCanvasGroup();
}

void ConfirmPartUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    HookButton(m_ConfirmButton, LifeToken(), [this] {
        UI::PlayClick(LibSounds::SoundClickNormal);
        // The purchase may close nothing but this popup; it is taken first so that Hide cannot lose it.
        if (const std::function<void()> ac = confirmAc) ac();
        Hide();
    });
    HookButton(m_CancelButton, LifeToken(), [this] {
        UI::PlayClick(LibSounds::SoundClickClose);
        Hide();
    });
}

// Fills the popup from a ConfirmBabelPara. With another payload type, or a para without a good,
// the texts and icon keep their previous content and Confirm merely hides the popup.
void ConfirmPartUIGroup::OnOpen(const std::any& userData)
{
    const auto* para = std::any_cast<ConfirmBabelPara>(&userData);
    if (para != nullptr && para->ItemLogic != nullptr) {
        const Logic::BabelItemLogic& good = *para->ItemLogic;
        if (m_ItemNameText != nullptr) m_ItemNameText->SetText(good.Name());
        if (m_ItemDescText != nullptr) m_ItemDescText->SetText(good.description);
        const Logic::PlayerLogic* player = Logic::LogicContext::Player();
        // Without a player the power is shown as 0. The arguments below go in the order of the
        // placeholders: a price of 5 and a power of 12 put 5 at {0} and 12 at {1}.
        const int power = player != nullptr ? BabelShelf::WishPower(*player) : 0;
        if (m_CostDescText != nullptr)
            m_CostDescText->SetText(Logic::FormatText(kCostText, {std::to_string(good.GetPrice()), std::to_string(power)}));
        if (m_IconImage != nullptr) ItemSlot::ShowItemIcon(good, m_IconImage);
        confirmAc = para->ConfirmAc;
    } else {
        confirmAc = nullptr;
    }
    ShowAni();
}

void ConfirmPartUIGroup::OnClose(const std::any&)
{
    // Dropping the action releases what it captured and keeps a later opening from running the
    // purchase of an earlier good.
    confirmAc = nullptr;
}

void ConfirmPartUIGroup::ShowAni()
{
    UI::FadeGroup(m_ConfirmPartCanvasGroup, 1.f, kAniDura, Lifetime());
}

// Close waits for the end of the fade, so the action stays set until then and OnClose clears it
// afterwards.
void ConfirmPartUIGroup::Hide()
{
    UI::FadeGroup(m_ConfirmPartCanvasGroup, 0.f, kAniDura, Lifetime(), [this] { Close({}); });
}

bool ConfirmPartUIGroup::IsShown() const
{
    Engine::GameObject* go = SceneObject();
    return go != nullptr && go->ActiveSelf();
}

// --- the panel -----------------------------------------------------------------------------------------

void BabelTreePanel::InstallField()
{
    m_ConfirmPartUIGroup = BindSubUIGroup<ConfirmPartUIGroup>("ConfirmPart");
    m_BtnContactButton = BindField<Engine::Button>("BtnContact");
    m_ShopRimCanvasGroup = BindField<Engine::CanvasGroup>("ShopRim");
    m_HelpButton = BindField<Engine::Button>("ShopRim/Help");
    m_HelpImage = BindField<Engine::Image>("ShopRim/Help");
    m_PrayButton = BindField<Engine::Button>("ShopRim/Pray");
    m_PrayImage = BindField<Engine::Image>("ShopRim/Pray");
    m_RefreshButton = BindField<Engine::Button>("ShopRim/Refresh");
    m_PowerInfoText = BindField<Engine::Text>("ShopRim/WishPower/PowerInfo");
    m_ItemContent = BindChild("ShopRim/ItemSView/Viewport/Content");
    m_CloseShopButton = BindField<Engine::Button>("ShopRim/CloseShop");
    m_ReturnButton = BindField<Engine::Button>("Return");
}

// One-time setup: the popup is given its parent before its own OnInit, the first shelf is drawn,
// then buttons and bus receivers are connected. Since the draw happens here and not in OnOpen,
// reopening the panel keeps the same goods.
void BabelTreePanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_ConfirmPartUIGroup != nullptr) {
        m_ConfirmPartUIGroup->m_Parent = this;
        m_ConfirmPartUIGroup->OnInit(userData);
    }
    DrawShelf();
    HookButton(m_HelpButton, LifeToken(), [this] {
        UI::PlayClick(LibSounds::SoundClickNormal);
        ShowType(BabelItemType::Help);
    });
    HookButton(m_PrayButton, LifeToken(), [this] {
        UI::PlayClick(LibSounds::SoundClickNormal);
        ShowType(BabelItemType::Props);
    });
    HookButton(m_ReturnButton, LifeToken(), [this] { OnReturn(); });
    HookButton(m_RefreshButton, LifeToken(), [this] { OnRefresh(); });
    HookButton(m_BtnContactButton, LifeToken(), [this] { OnContact(); });
    HookButton(m_CloseShopButton, LifeToken(), [this] { OnCloseShop(); });
    RegisterUIMessageReceiver(kShowConfirmPartKey, &BabelTreePanel::OnShowConfirmPartMsg);
    RegisterUIMessageReceiver(kRefreshWishPowerInfoKey, &BabelTreePanel::OnRefreshWishPowerInfoMsg);
    RegisterUIMessageReceiver(kRemoveItemKey, &BabelTreePanel::OnRemoveItemMsg);
    // These two sprites must agree with the initial value of _curBabelItemType, which is Help;
    // ShowType returns early for the current kind and would not correct them.
    ShowTabSprite(m_HelpImage, true, {kSelectSprite, kUnSelectSprite}, Lifetime());
    ShowTabSprite(m_PrayImage, false, {kSelectSprite, kUnSelectSprite}, Lifetime());
}

void BabelTreePanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // The cast matches the exact type, so a caller must pass a std::function<void()>; a bare
    // lambda stored in the any is ignored and no close action is set here.
    if (const auto* action = std::any_cast<std::function<void()>>(&userData)) SetCloseAction(*action);
    RefreshWishPowerInfo();
}

void BabelTreePanel::ShowConfirmPart(const ConfirmBabelPara& para)
{
    if (m_ConfirmPartUIGroup != nullptr) m_ConfirmPartUIGroup->Open(para);
}

bool BabelTreePanel::ShelfShown() const
{
    return m_ShopRimCanvasGroup != nullptr && m_ShopRimCanvasGroup->GetGameObject()->ActiveSelf();
}

std::string BabelTreePanel::PowerText() const
{
    return m_PowerInfoText != nullptr ? m_PowerInfoText->GetText() : std::string();
}

// --- bus keys

void BabelTreePanel::OnShowConfirmPartMsg(const std::any& payload)
{
    if (const auto* para = std::any_cast<ConfirmBabelPara>(&payload)) ShowConfirmPart(*para);
}

void BabelTreePanel::OnRefreshWishPowerInfoMsg(const std::any&)
{
    RefreshWishPowerInfo();
}

// Finds the widget in whichever list holds it and removes it from the list, the shelf and the
// scene. A pointer found in neither list is ignored, so a repeated message for the same widget has
// no effect.
void BabelTreePanel::OnRemoveItemMsg(const std::any& payload)
{
    const auto* item = std::any_cast<BabelItem*>(&payload);
    if (item == nullptr || *item == nullptr) return;
    for (std::vector<BabelItem*>* kind : {&_helpPabelItems, &_propsPabelItems}) {
        const auto it = std::find(kind->begin(), kind->end(), *item);
        if (it == kind->end()) continue;
        // The list entry goes first so that ShowType and ClearShelf cannot reach a destroyed
        // widget. The good is read from the widget for the shelf before DestroySelf, while the
        // widget still holds it.
        kind->erase(it);
        shelf.Remove((*item)->CurLogic().get());
        (*item)->DestroySelf();
        return;
    }
}

// --- buttons

void BabelTreePanel::OnRefresh()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (player == nullptr) return;
    // Checked before anything is cleared, so a player who cannot pay gets the tip and keeps the
    // present shelf.
    if (!player->JudgeConsumablesEnough(Logic::ConsumablesType::WishPower, BabelShelf::kRedrawCost)) {
        Logic::LogicContext::ShowTip(BabelShelf::kNoWishTip);
        return;
    }
    ClearShelf();
    if (!shelf.Redraw(*player)) return;
    // Raised before the new loads are started, so they carry the new number while loads of the
    // previous draw are recognised as old when they resume.
    ++generation_;
    MakeItems(shelf.Goods(BabelItemType::Help), BabelItemType::Help, generation_)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .Forget();
    MakeItems(shelf.Goods(BabelItemType::Props), BabelItemType::Props, generation_)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .Forget();
    RefreshWishPowerInfo();
}

void BabelTreePanel::OnContact()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    RefreshWishPowerInfo();
    if (m_ShopRimCanvasGroup == nullptr) return;
    // Alpha is set to 0 before activation; otherwise the shelf could appear at its old alpha ahead
    // of the fade.
    m_ShopRimCanvasGroup->SetAlpha(0.f);
    m_ShopRimCanvasGroup->GetGameObject()->SetActive(true);
    // Stays true until the fade's callback clears it, which is what IsAnimating reports.
    animating_ = true;
    UI::FadeGroup(m_ShopRimCanvasGroup, 1.f, kAniDura, Lifetime(), [this] { animating_ = false; });
}

void BabelTreePanel::OnCloseShop()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    if (m_ShopRimCanvasGroup == nullptr) return;
    animating_ = true;
    // The shelf is deactivated in the completion callback, because switching it off at once would
    // hide the fade.
    UI::FadeGroup(m_ShopRimCanvasGroup, 0.f, kAniDura, Lifetime(), [this] {
        animating_ = false;
        m_ShopRimCanvasGroup->SetAlpha(0.f);
        m_ShopRimCanvasGroup->GetGameObject()->SetActive(false);
    });
}

void BabelTreePanel::OnReturn()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    auto* ui = CoreHotFix::UI();
    if (ui == nullptr) return;
    // The close is handed to the transition instead of being done here. The callback captures
    // nothing and asks for the UI manager again, so it depends on neither this panel nor the
    // pointer fetched above.
    ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetMidAc([] {
        if (auto* manager = CoreHotFix::UI()) manager->Close<BabelTreePanel>();
    }));
}

// --- helpers

void BabelTreePanel::DrawShelf()
{
    shelf.Draw();
    // The first draw raises the number from 0 to 1, and a later paid redraw raises it to 2.
    ++generation_;
    MakeItems(shelf.Goods(BabelItemType::Help), BabelItemType::Help, generation_)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .Forget();
    MakeItems(shelf.Goods(BabelItemType::Props), BabelItemType::Props, generation_)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .Forget();
}

// Builds the widgets one after another, suspending at each template. The goods come by value, so
// the coroutine keeps its own list even if the shelf is redrawn in between.
Engine::Task<> BabelTreePanel::MakeItems(std::vector<BabelShelf::Good> goods, BabelItemType type, int generation)
{
    // Counts the whole batch up front: six goods add 6, and each turn of the loop takes 1 off. The
    // decrement sits before the checks below, so failed and outdated widgets are counted off too
    // and IsShelfReady can become true.
    pendingItems_ += static_cast<int>(goods.size());
    for (std::size_t i = 0; i < goods.size(); ++i) {
        Engine::GameObject* go =
            m_ItemContent != nullptr ? (co_await InstantiateTemplate(kItemTemplate, m_ItemContent)).Get() : nullptr;
        --pendingItems_;
        if (go == nullptr) continue;
        // A redraw happened during the wait: a load started as generation 1 that resumes when
        // generation_ is 2 destroys its widget. It continues instead of returning, so the rest of
        // its batch is still counted off.
        if (generation != generation_) {
            Engine::GameObject::Destroy(go);
            continue;
        }
        // Each good its own path by kind and place, so that a tap can name the one it means.
        go->SetName(std::string(KindName(type)) + std::to_string(i));
        auto* item = GetOrAddComponect<BabelItem>(go);
        // Set before the widget can be tapped, since Purchase returns early without a shelf.
        item->shelf = &shelf;
        item->InitComponent();
        item->RefreshInfo(goods[i]);
        (type == BabelItemType::Help ? _helpPabelItems : _propsPabelItems).push_back(item);
        // Reads the kind selected now, not the one at the start of the load, so a tab switch
        // during loading also holds for widgets that arrive later.
        go->SetActive(type == _curBabelItemType);
    }
}

// Destroys the widgets that have arrived and empties both lists, leaving no pointers to destroyed
// widgets. Widgets still loading are in neither list and are handled by the generation check in
// MakeItems.
void BabelTreePanel::ClearShelf()
{
    for (std::vector<BabelItem*>* kind : {&_helpPabelItems, &_propsPabelItems}) {
        for (auto it = kind->rbegin(); it != kind->rend(); ++it) (*it)->DestroySelf();
        kind->clear();
    }
}

// Switching only toggles which widgets are active; both kinds stay built, so no load is needed.
// The kind is stored first, for MakeItems to read when further widgets arrive.
void BabelTreePanel::ShowType(BabelItemType type)
{
    if (type == _curBabelItemType) return;
    _curBabelItemType = type;
    for (BabelItem* item : _helpPabelItems) item->GetGameObject()->SetActive(type == BabelItemType::Help);
    for (BabelItem* item : _propsPabelItems) item->GetGameObject()->SetActive(type == BabelItemType::Props);
    ShowTabSprite(m_HelpImage, type == BabelItemType::Help, {kSelectSprite, kUnSelectSprite}, Lifetime());
    ShowTabSprite(m_PrayImage, type == BabelItemType::Props, {kSelectSprite, kUnSelectSprite}, Lifetime());
}

// Recomputes the text from the player on opening, on contact, after a redraw and on the bus key;
// without a player it shows 0.
void BabelTreePanel::RefreshWishPowerInfo()
{
    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (m_PowerInfoText != nullptr)
        m_PowerInfoText->SetText(std::to_string(player != nullptr ? BabelShelf::WishPower(*player) : 0));
}

} // namespace Halvek
