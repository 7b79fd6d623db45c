/*
 * Drives the inn screen through taps and confirm dialogs and checks what each choice does to
 * money, items, attributes and messages. A test fixes the purse first, then opens the panel and
 * acts on it. The town object collects the tips and payloads sent on the way, and the tests read
 * them afterwards. The amounts sit at a price or one coin below it, so both sides of each limit
 * are covered.
 */
#include "town/tests/ShopSteps.h"
#include "town/tests/TownFixture.h"

#include "town/InnItemSlot.h"
#include "town/InnPanel.h"
#include "town/ShopItemSlot.h"

#include "data/logic/PlayerLogic.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

using Logic::ConsumablesType;

class InnPanelTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        Player().ClearItem();
    }
    // Spends the whole present balance before adding the wanted one, so the result is exact
    // whatever the purse held before.
    void SetMoney(int money)
    {
        Player().CostConsumables(ConsumablesType::Money, Player().GetConsumable(ConsumablesType::Money));
        Player().AddConsumables(ConsumablesType::Money, money);
    }
    int Money() { return Player().GetConsumable(ConsumablesType::Money); }
    // An empty function is passed as an empty any rather than as an any holding an uncallable
    // function. The result is null when the inn does not come up, so callers assert on it.
    InnPanel* Open(std::function<void()> closeAction = {})
    {
        UI().Open<InnPanel>(OpenMode::Cover, closeAction ? std::any(closeAction) : std::any());
        return WaitForInn(*harness) ? OpenInn() : nullptr;
    }
    std::vector<float> ClockHours()
    {
        std::vector<float> hours;
        // The pointer form of any_cast yields null for a payload that is not a float, and such a
        // payload is left out instead of throwing.
        for (const std::any& p : town.Payloads(InnPanel::kSetCurTimeKey))
            if (const auto* h = std::any_cast<float>(&p)) hours.push_back(*h);
        return hours;
    }
    int Units()
    {
        int n = 0;
        // Adds up the counts, so a stack of three gives 3, unlike the size of the list.
        for (const auto& item : Player().items) n += item->Count();
        return n;
    }
};

} // namespace

TEST_F(InnPanelTest, ANightsSleepRestoresThePartyAndMovesTheClockBehindTheTransition)
{
    AddPartners(1);
    // The purse ends at 0 below, so 998 is the exact price here; the next test starts one coin
    // lower.
    SetMoney(998);
    // Both values start low so that the return to their limits can be seen.
    Player().SetAttr(Logic::AttrType::Fatigue, 2, false);
    Player().SetFightAttr(Logic::FightAttrType::Hp, 1, false, false);
    int closed = 0;
    InnPanel* inn = Open([&closed] { ++closed; });
    ASSERT_NE(inn, nullptr);
    EXPECT_EQ(inn->Stock().size(), 8u);
    for (const ShopGoods& goods : inn->Stock()) EXPECT_EQ(goods->GetConfigData()->ItemLv, 0);
    if (HasFont()) ExpectMatchesReference("InnPanel");

    // The money shown is redrawn as the question opens, before anything is paid.
    Player().AddConsumables(ConsumablesType::Money, 0);
    ASSERT_TRUE(ShopTap(*driver, std::string(kInn) + "Rim/Bkg/Sleep"));
    EXPECT_EQ(DialogText(), InnPanel::kSleepAsk);
    EXPECT_EQ(inn->MoneyText(), "998");
    ASSERT_TRUE(Answer(kConfirm));
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Player().GetAttr(Logic::AttrType::Fatigue), Player().GetAttrLimitValue(Logic::AttrType::Fatigue));
    EXPECT_EQ(Player().GetFightAttr(Logic::FightAttrType::Hp), Player().GetFightAttrLimit(Logic::FightAttrType::Hp));
    EXPECT_EQ(OpenInn(), nullptr);
    EXPECT_EQ(closed, 1);
    // The clock is checked only after the transition has gone, with at most 300 steps to get
    // there.
    ASSERT_TRUE(harness->StepUntil([] { return TransitionGone(); }, 60 * 5, "the night to pass"));
    EXPECT_EQ(ClockHours(), (std::vector<float>{6.f}));
}

TEST_F(InnPanelTest, OneCoinShortTheSleepIsRefused)
{
    SetMoney(997);
    Player().SetAttr(Logic::AttrType::Fatigue, 2, false);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(ConfirmAtInn(*harness, *driver, "Rim/Bkg/Sleep"));
    // Comparing the whole list proves one tip and no other.
    EXPECT_EQ(town.Tips(), (std::vector<std::string>{"金币不足"}));
    EXPECT_EQ(Money(), 997);
    EXPECT_EQ(Player().GetAttr(Logic::AttrType::Fatigue), 2);
    EXPECT_NE(OpenInn(), nullptr);
    EXPECT_TRUE(ClockHours().empty());
}

TEST_F(InnPanelTest, BuyingEverythingGivesOneOfEachQuietlyAndASecondTryIsRefused)
{
    SetMoney(2500);
    InnPanel* inn = Open();
    ASSERT_NE(inn, nullptr);
    ASSERT_TRUE(ShopTap(*driver, std::string(kInn) + "Rim/Bkg/Buy"));
    EXPECT_EQ(DialogText(), "是否花费1000金币买入所有在售商品");
    ASSERT_TRUE(Answer(kConfirm));
    // 2500 less the 1000 asked for leaves 1500.
    EXPECT_EQ(Money(), 1500);
    EXPECT_EQ(inn->MoneyText(), "1500");
    EXPECT_EQ(Units(), 8);
    EXPECT_TRUE(town.Tips().empty());
    for (ShopItemSlot* slot : inn->Slots()) {
        EXPECT_FALSE(slot->ShowsIcon());
        EXPECT_EQ(slot->PriceText(), "0");
    }

    // Nothing is left to buy: no question, no payment.
    ASSERT_TRUE(ShopTap(*driver, std::string(kInn) + "Rim/Bkg/Buy"));
    // Gives a question two steps to appear, so that its absence means something.
    Step(2);
    EXPECT_EQ(UI().Get<ConfirmPanel>(), nullptr);
    EXPECT_EQ(town.Tips(), (std::vector<std::string>{ShopRules::kNothingLeftTip}));
    EXPECT_EQ(Money(), 1500);

    // The free refresh brings eight new goods.
    ASSERT_TRUE(ShopTap(*driver, std::string(kInn) + "Rim/ItemPart/Refresh"));
    for (ShopItemSlot* slot : inn->Slots()) EXPECT_TRUE(slot->ShowsIcon());
    EXPECT_EQ(Money(), 1500);
    ASSERT_TRUE(LeaveInn(*harness, *driver));
}

TEST_F(InnPanelTest, ShortOfTheWholePriceNothingIsBought)
{
    // One coin below the 1000 asked for; the purchase is all or nothing, so no cheaper item is
    // bought alone.
    SetMoney(999);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(BuyAllAtInn(*harness, *driver));
    EXPECT_EQ(town.Tips(), (std::vector<std::string>{"金币不足"}));
    EXPECT_EQ(Money(), 999);
    EXPECT_TRUE(Player().items.empty());
}

TEST_F(InnPanelTest, ASingleItemIsBoughtForItsUnitPriceOnlyWithTheMoneyForIt)
{
    // The price is 12: the first round pays it and ends at 0, the second keeps its 11 coins and
    // the item stays in the slot.
    for (const int money : {12, 11}) {
        Player().ClearItem();
        town.sent.clear();
        // The item is made through the player's own list, then held in a copied pointer while the
        // list is cleared. The bag is therefore empty when the purchase is counted.
        ASSERT_NE(Player().GetItemByType(Config::ItemType::Food, 2, 1, false), "");
        const auto offered = Player().items.back();
        Player().ClearItem();
        SetMoney(money);

        // Builds by hand the children for the icon and the price, all in place before Init runs on
        // the slot.
        Engine::GameObject* object = Engine::GameObject::Create("InnItem");
        Engine::GameObject::Create("Icon", object)->AddComponent<Engine::Image>();
        Engine::GameObject::Create("PriceInfo", Engine::GameObject::Create("PriceRim", object))->AddComponent<Engine::Text>();
        auto* slot = object->AddComponent<InnItemSlot>();
        slot->Init();
        slot->RefreshInfo(offered);
        slot->ChooseItem();
        EXPECT_EQ(DialogText(), "是否消耗12金币购买素斋") << money;
        ASSERT_TRUE(Answer(kConfirm));
        const bool paid = money >= 12;
        EXPECT_EQ(Money(), paid ? 0 : money) << money;
        EXPECT_EQ(Player().items.size(), paid ? 1u : 0u) << money;
        EXPECT_EQ(slot->CurLogic() == nullptr, paid) << money;
        EXPECT_EQ(town.Tips(), paid ? std::vector<std::string>{} : std::vector<std::string>{"金币不足"}) << money;
        // Each round makes its own object, so this one goes before the next is built.
        Engine::GameObject::Destroy(object);
    }
}

} // namespace Halvek::Testing
