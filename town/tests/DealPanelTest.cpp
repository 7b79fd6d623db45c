/*
 * Plays the trade stop from its opening to its fade, and checks that the delivery stop opens with
 * its widgets bound. Trades run through the helpers that tap the panel, with scripted random draws
 * choosing the food, and the results are read from the player's items and the tips. The items are
 * cleared first, so held counts come from the trades alone.
 */
#include "town/tests/FolkSteps.h"
#include "town/tests/TownFixture.h"

#include "town/DealPanel.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

using Config::ItemType;

class DealPanelTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        Player().ClearItem();
    }
    int Held(ItemType type, int id)
    {
        const auto item = Player().GetPlayerItem(id, type);
        // An item that is used up is no longer found, and counts as 0 here.
        return item != nullptr ? item->Count() : 0;
    }
};

TEST_F(DealPanelTest, ThreePrayerItemsMakeThreeTradesAndLeavingTipsBeforeTheFade)
{
    ScopedRandom random;
    ASSERT_NE(Player().GetItemByType(ItemType::Pray, 4, 3, false), "");
    UI().Open<DealPanel>(OpenMode::Cover, {});
    ASSERT_TRUE(WaitForDeal(*harness));
    if (HasFont()) ExpectMatchesReference("DealPanel");

    // The draws pick the foods in turn: 0, 2 and 0 again, so two of food 0 and one of food 2. The
    // fourth attempt finds nothing to pay with and adds only a tip.
    random.shared.ints = {0, 2, 0};
    ASSERT_TRUE(TradeAtDeal(*harness, *driver, 4));
    EXPECT_EQ(Held(ItemType::Pray, 4), 0);
    EXPECT_EQ(Held(ItemType::Food, 0), 2);
    EXPECT_EQ(Held(ItemType::Food, 2), 1);
    EXPECT_EQ(town.Tips(),
              (std::vector<std::string>{"消耗1个朴青，交换到1个粗面馍", "消耗1个朴青，交换到1个素斋",
                                        "消耗1个朴青，交换到1个粗面馍", "没有可以用来交换的朴青"}));

    ASSERT_TRUE(driver->Click(std::string(kDeal) + "Rim/Cancel"));
    EXPECT_EQ(town.Tips().back(), "离开了");
    // The tip is sent at the click, while the panel is still there and fading.
    EXPECT_NE(OpenDeal(), nullptr);
    ASSERT_TRUE(harness->StepUntil([] { return OpenDeal() == nullptr; }, 60, "the trade stop to close"));
}

TEST_F(DealPanelTest, TheDeliveryStopOpensWithEveryWidgetBound)
{
    UI().Open<DeliveryPanel>(OpenMode::Cover, {});
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<DeliveryPanel>() != nullptr; }, 30, "the delivery stop"));
    const DeliveryPanel* delivery = UI().Get<DeliveryPanel>();
    EXPECT_NE(delivery->m_RewardRimScrollRect, nullptr);
    EXPECT_NE(delivery->m_DescText, nullptr);
    EXPECT_NE(delivery->m_TipInfoText, nullptr);
    EXPECT_NE(delivery->m_MisIconImage, nullptr);
    EXPECT_NE(delivery->m_CountInfoText, nullptr);
    EXPECT_NE(delivery->m_ReturnButton, nullptr);
    EXPECT_NE(delivery->m_ConfirmButton, nullptr);
    if (HasFont()) ExpectMatchesReference("DeliveryPanel");
}

} // namespace

} // namespace Halvek::Testing
