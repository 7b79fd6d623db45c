#pragma once

#include "engine/testing/Harness.h"
#include "engine/testing/UiDriver.h"

#include "events/ui/ConfirmPanel.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"
#include "town/InnPanel.h"
#include "town/ShopItemSlot.h"
#include "town/ShopPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Halvek::Testing {

// Taps through the shop and the inn as a player would, for the screen tests and the scripted lives.
inline constexpr const char* kShop = "/UIRoot/Root/ShopPanel/";
inline constexpr const char* kShopInfo = "/UIRoot/Root/ShopPanel/ShopItemInfo/";
inline constexpr const char* kInn = "/UIRoot/Root/InnPanel/";
inline constexpr const char* kShopDialogConfirm = "/UIRoot/Root/ConfirmPanel/Rim/Options/Confirm";

inline ShopPanel* OpenShop()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    return ui != nullptr ? ui->Get<ShopPanel>() : nullptr;
}
inline InnPanel* OpenInn()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    return ui != nullptr ? ui->Get<InnPanel>() : nullptr;
}
// The goods slot at `index` (0 to 7, the stock in draw order).
inline std::string ShopGoodsSlot(int index)
{
    return std::string(kShop) + "Rim/ItemPart/BuyView/Viewport/Content/ShopItemSlot" + std::to_string(index);
}
// The bag slot at `index` (0 to 7, the first eight entries of the player's items).
inline std::string ShopBagSlot(int index)
{
    return std::string(kShop) + "Rim/ItemPart/SellView/Viewport/Content/ItemSlot" + std::to_string(index);
}
inline std::string InnGoodsSlot(int index)
{
    return std::string(kInn) + "Rim/ItemPart/Scroll View/Viewport/Content/ShopItemSlot" + std::to_string(index);
}

inline bool ShopTap(Engine::Testing::UiDriver& driver, const std::string& path)
{
    if (driver.Click(path)) return true;
    ADD_FAILURE() << driver.LastFailure();
    return false;
}

// Waits until the shop is open and all its slots are made.
inline bool WaitForShop(Engine::Testing::Harness& harness)
{
    return harness.StepUntil(
        [] {
        ShopPanel* shop = OpenShop();
        return shop != nullptr && shop->IsSlotReady();
        },
        60 * 3, "the shop");
}
inline bool WaitForInn(Engine::Testing::Harness& harness)
{
    return harness.StepUntil(
        [] {
        InnPanel* inn = OpenInn();
        return inn != nullptr && inn->IsSlotReady();
        },
        60 * 3, "the inn");
}

// Chooses the goods of the slots given through their popup, one after another.
inline bool ChooseShopGoods(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver, const std::vector<int>& slots)
{
    if (!WaitForShop(harness)) return false;
    for (int index : slots) {
        if (!ShopTap(driver, ShopGoodsSlot(index))) return false;
        if (!harness.StepUntil([] { return OpenShop()->InfoGroup()->IsShown(); }, 60, "the goods popup")) return false;
        harness.StepSeconds(ShopItemInfoUIGroup::kAniDura + 0.05f);
        if (!ShopTap(driver, std::string(kShopInfo) + "Confirm")) return false;
        if (!harness.StepUntil([] { return !OpenShop()->InfoGroup()->IsShown(); }, 60, "the goods popup to hide")) return false;
    }
    return true;
}

// Switches to the Sell part and taps the bag slots given.
inline bool ChooseShopBagEntries(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver,
                                 const std::vector<int>& slots)
{
    if (!WaitForShop(harness) || !ShopTap(driver, std::string(kShop) + "Rim/DownPart/SellPart")) return false;
    for (int index : slots) {
        if (!ShopTap(driver, ShopBagSlot(index))) return false;
    }
    return true;
}

inline bool ConfirmShopDeal(Engine::Testing::UiDriver& driver)
{
    return ShopTap(driver, std::string(kShop) + "Rim/Bkg/Confirm");
}

// Buys the goods of the slots given: chosen in the Buy part, then Confirm.
inline bool BuyAtShop(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver, const std::vector<int>& slots)
{
    if (!WaitForShop(harness) || !ShopTap(driver, std::string(kShop) + "Rim/DownPart/BuyPart")) return false;
    return ChooseShopGoods(harness, driver, slots) && ConfirmShopDeal(driver);
}

// Sells the bag entries of the slots given.
inline bool SellAtShop(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver, const std::vector<int>& slots)
{
    return ChooseShopBagEntries(harness, driver, slots) && ConfirmShopDeal(driver);
}

inline bool TransitionGone()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    return ui == nullptr || ui->Get<TransitionPanel>() == nullptr;
}

// Leaves the shop by its return button, behind the transition.
inline bool LeaveShop(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver)
{
    if (!ShopTap(driver, std::string(kShop) + "Rim/Return")) return false;
    return harness.StepUntil([] { return OpenShop() == nullptr && TransitionGone(); }, 60 * 5, "the shop to close");
}

// Taps a button of the inn that asks first, then the dialog's confirm.
inline bool ConfirmAtInn(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver, const char* button)
{
    if (!WaitForInn(harness) || !ShopTap(driver, std::string(kInn) + button)) return false;
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    if (!harness.StepUntil([ui] { return ui->Get<ConfirmPanel>() != nullptr; }, 60, "the inn's question")) return false;
    harness.StepSeconds(ConfirmPanel::kAniDura + 0.05f);
    if (!ShopTap(driver, kShopDialogConfirm)) return false;
    return harness.StepUntil([ui] { return ui->Get<ConfirmPanel>() == nullptr; }, 60, "the question to close");
}

// Buys the inn's whole stock.
inline bool BuyAllAtInn(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver)
{
    return ConfirmAtInn(harness, driver, "Rim/Bkg/Buy");
}

// Sleeps the night at the inn: the inn closes at once, and this waits for the transition to end.
inline bool SleepAtInn(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver)
{
    if (!ConfirmAtInn(harness, driver, "Rim/Bkg/Sleep")) return false;
    return harness.StepUntil([] { return OpenInn() == nullptr && TransitionGone(); }, 60 * 5, "the night to pass");
}

inline bool LeaveInn(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver)
{
    if (!WaitForInn(harness) || !ShopTap(driver, std::string(kInn) + "Rim/Return")) return false;
    return harness.StepUntil([] { return OpenInn() == nullptr && TransitionGone(); }, 60 * 5, "the inn to close");
}

} // namespace Halvek::Testing
