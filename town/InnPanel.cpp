/*
 * Runs the inn's form: it creates the goods slots asynchronously, fills them from ShopRules and
 * puts the paid actions behind confirmations. Taps reach private handlers through listeners that
 * check the panel's life token. The slots are the only store of the current stock, which Stock
 * reads back whenever a purchase is asked for or made. Opening may come before the slots exist, so
 * the goods are drawn again once they are ready.
 */
#include "town/InnPanel.h"

#include "town/ShopItemSlot.h"

#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/ui/ConfirmPara.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/ConfirmPanel.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"

#include <functional>
#include <string>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

// A free function without captures, so a transition can call it with no pointer to the panel. It
// looks the panel up by class when it runs.
void CloseInn()
{
    if (auto* ui = CoreHotFix::UI()) ui->Close<InnPanel>();
}

} // namespace

void InnPanel::InstallField()
{
    m_ContentRect = BindChild("Rim/ItemPart/Scroll View/Viewport/Content");
    m_ReturnButton = BindField<Engine::Button>("Rim/Return");
    m_RefreshButton = BindField<Engine::Button>("Rim/ItemPart/Refresh");
    m_SleepButton = BindField<Engine::Button>("Rim/Bkg/Sleep");
    m_BuyButton = BindField<Engine::Button>("Rim/Bkg/Buy");
    m_MoneyInfoText = BindField<Engine::Text>("Rim/MoneyRim/MoneyInfo");
}

void InnPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    const auto hook = [this](Engine::Button* button, void (InnPanel::*handler)()) {
        if (button == nullptr) return;
        // The weak token is tested before the member call, so a tap that arrives after the panel
        // is gone never touches this.
        button->OnClick().AddListener([this, handler, life = LifeToken()] {
            if (!life.expired()) (this->*handler)();
        });
    };
    hook(m_ReturnButton, &InnPanel::OnReturn);
    hook(m_SleepButton, &InnPanel::OnSleep);
    hook(m_BuyButton, &InnPanel::OnBuyAll);
    hook(m_RefreshButton, &InnPanel::RefreshItems);
    // Not awaited: OnInit returns while the slots are still loading. Binding the task to the
    // panel's lifetime ties the loading to the panel.
    InitSlot().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

void InnPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // The pointer form of any_cast gives null for other or empty data instead of throwing, so the
    // close action stays optional.
    if (const auto* action = std::any_cast<std::function<void()>>(&userData)) SetCloseAction(*action);
    RefreshItems();
    RefreshMoney();
}

void InnPanel::SetSoldState()
{
    for (ShopItemSlot* slot : _curSlots) slot->Refresh(nullptr);
}

std::vector<ShopGoods> InnPanel::Stock() const
{
    std::vector<ShopGoods> stock;
    for (ShopItemSlot* slot : _curSlots) stock.push_back(slot->CurLogic());
    return stock;
}

std::string InnPanel::MoneyText() const
{
    return m_MoneyInfoText != nullptr ? m_MoneyInfoText->GetText() : std::string();
}

Engine::Task<> InnPanel::InitSlot()
{
    // The content node is tested on each pass; without it the loop ends at once and the panel is
    // ready with no slots.
    for (int i = 0; i < kSlotCount && m_ContentRect != nullptr; ++i) {
        Engine::GameObject* go = (co_await InstantiateTemplate(kGoodsTemplate, m_ContentRect)).Get();
        // A failed instance is skipped, not retried. Names keep the loop number but the list
        // closes up: if number 2 fails, ShopItemSlot3 sits at index 2.
        if (go == nullptr) continue;
        go->SetName("ShopItemSlot" + std::to_string(i));
        auto* slot = GetOrAddComponect<ShopItemSlot>(go);
        slot->InitComponent();
        slot->Refresh(nullptr);
        _curSlots.push_back(slot);
    }
    slotReady_ = true;
    // Fills the slots now, because a refresh made by OnOpen during loading reached only those
    // already in the list.
    RefreshItems();
}

void InnPanel::RefreshItems()
{
    const std::vector<ShopGoods> stock = ShopRules::DrawStock(Config::EveBuildingType::Inn);
    // Slots beyond the drawn stock are emptied, so no old goods stay behind. With 8 slots and 5
    // goods, slots 0 to 4 are filled and 5 to 7 get null.
    for (std::size_t i = 0; i < _curSlots.size(); ++i) _curSlots[i]->Refresh(i < stock.size() ? stock[i] : nullptr);
}

void InnPanel::RefreshMoney()
{
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (m_MoneyInfoText != nullptr)
        m_MoneyInfoText->SetText(std::to_string(player != nullptr ? player->GetConsumable(Logic::ConsumablesType::Money) : 0));
}

void InnPanel::OnSleep()
{
    ConfirmPanel::Show(UI::ConfirmPara().SetDesc(kSleepAsk).SetConfirmAction([this, life = LifeToken()] {
        if (!life.expired()) Sleep();
    }));
    RefreshMoney();
}

void InnPanel::OnBuyAll()
{
    // Paying the whole price for a stock with nothing left in it would buy nothing.
    bool anyLeft = false;
    // Empty slots give null goods, so the pointer is tested before CanBeHad dereferences it.
    for (const ShopGoods& goods : Stock()) anyLeft = anyLeft || (goods != nullptr && ShopRules::CanBeHad(*goods));
    if (!anyLeft) {
        Logic::LogicContext::ShowTip(ShopRules::kNothingLeftTip);
        return;
    }
    ConfirmPanel::Show(UI::ConfirmPara()
                           .SetDesc(Logic::FormatText(kBuyAllAsk, {ShopRules::kBuyAllCost}))
                           .SetConfirmAction([this, life = LifeToken()] {
                               if (!life.expired()) BuyAll();
                           }));
}

void InnPanel::OnReturn()
{
    // The inn closes from the transition's middle action, not here, so the panel is still there
    // when the transition starts.
    if (auto* ui = CoreHotFix::UI()) ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetMidAc(CloseInn));
}

void InnPanel::Sleep()
{
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (player == nullptr) return;
    // Returns before the transition opens, so a refused sleep leaves the clock alone and the inn
    // open.
    if (ShopRules::Sleep(*player) == DealResult::Short) {
        Logic::LogicContext::ShowTip(ShopRules::kShortTip);
        return;
    }
    // The journey's clock moves only once the transition covers the view.
    if (auto* ui = CoreHotFix::UI())
        ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetMidAc([] {
            // Captures nothing, because the inn is closed below and may be gone when this runs.
            Logic::LogicContext::Send(kSetCurTimeKey, ShopRules::kMorningHour);
        }));
    CloseInn();
}

void InnPanel::BuyAll()
{
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (player == nullptr) return;
    // The stock is read again at confirmation, so the deal covers what the slots hold now and not
    // what they held when the question was asked.
    const DealResult result = ShopRules::BuyAll(*player, Stock());
    if (result == DealResult::Short) Logic::LogicContext::ShowTip(ShopRules::kShortTip);
    else if (result == DealResult::Nothing) Logic::LogicContext::ShowTip(ShopRules::kNothingLeftTip);
    // Redraws each slot with the goods it already has, so the result of the deal shows without
    // drawing new stock.
    for (ShopItemSlot* slot : _curSlots) slot->Refresh();
    RefreshMoney();
}

} // namespace Halvek
