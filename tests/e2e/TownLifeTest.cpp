// A life from the title in a town: the pilgrim taps the town's buildings to reach its stops and buys at
// the babel shop; wish power and the tower items follow into the save.

#include "LifeFixtures.h"

#include "town/tests/BabelSteps.h"

#include "data/logic/BabelItemLogic.h"
#include "journey/BaseBuilding.h"
#include "town/BabelTreePanel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;

namespace {

class TownLife : public FightLife {
protected:
    Logic::PlayerLogic& Player() { return *Mgr::GameMgr::Instance().Player(); }
    // The town's building at `name` ("BabelTree", "Inn", ...) on the journey screen, as a tap path.
    std::string Building(const std::string& name)
    {
        Engine::GameObject* area = Journey()->SceneObject()->Find("EveAreaPart/BuildingArea");
        if (area == nullptr || area->Children().empty()) return {};
        Engine::GameObject* set = area->Children().front();
        auto* town = set->GetComponent<CityBuilding>();
        Engine::GameObject* building = town != nullptr ? set->Find(name) : nullptr;
        return building != nullptr ? building->Path() : std::string();
    }
    static std::vector<int> TowerIds(const Logic::PlayerLogic& player)
    {
        std::vector<int> ids;
        for (const auto& item : player.BabelItemLogics) ids.push_back(item->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

} // namespace

TEST_F(TownLife, TheTownsGreatTreeOpensTheBabelShopWhereATowerItemIsBoughtForWishPower)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;

    // The life begins in the town by the city gate; its buildings come in sight once the cards of the
    // opening leave the scene open, and the great tree is tapped then.
    ASSERT_TRUE(PlayOn(
        [this] {
        if (UI().Get<BabelTreePanel>() != nullptr) return true;
        const std::string tree = Building("BabelTree");
        if (tree.empty()) return false;
        driver->Screenshot(Artifact("town.png"));
        return driver->Click(tree);
        },
        300))
        << "the town's great tree never in reach";
    ASSERT_TRUE(OpenBabelShelf(*harness, *driver));
    harness->StepSeconds(0.3f);
    driver->Screenshot(Artifact("town-babel.png"));

    // The cheapest Help good: the shelf shows every Help record there is, and a start's wish power
    // covers the cheapest.
    BabelTreePanel* babel = OpenBabel();
    const int wish = Player().GetAttr(Logic::AttrType::Wish);
    const auto& help = babel->Items(Config::BabelItemType::Help);
    ASSERT_FALSE(help.empty());
    const auto cheapest = std::min_element(help.begin(), help.end(), [](BabelItem* a, BabelItem* b) {
        return a->CurLogic()->GetPrice() < b->CurLogic()->GetPrice();
    });
    const std::shared_ptr<Logic::BabelItemLogic> bought = (*cheapest)->CurLogic();
    const std::string good = BabelGood("Help", static_cast<int>(cheapest - help.begin()));
    ASSERT_LE(bought->GetPrice(), wish);
    ASSERT_TRUE(BuyBabelGood(*harness, *driver, good));
    EXPECT_EQ(Player().GetAttr(Logic::AttrType::Wish), wish - bought->GetPrice());
    EXPECT_EQ(TowerIds(Player()), std::vector<int>{bought->id});
    EXPECT_EQ(driver->ReadText(std::string(kBabel) + "ShopRim/WishPower/PowerInfo"), std::to_string(wish - bought->GetPrice()));

    // Back to the road through the transition.
    ASSERT_TRUE(driver->Click(std::string(kBabel) + "Return")) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<BabelTreePanel>() == nullptr && !UI().Get<TransitionPanel>(); }, 300,
                                   "the babel shop to close"));

    // The other stops of the town join here once their panels are in: the shop (buy and sell), the
    // inn (sleep), the folk house (beg) and the workshop, each checking money and bag in the save.

    // The purchase goes into the save with the next one the road writes.
    std::shared_ptr<Logic::PlayerLogic> saved;
    ASSERT_TRUE(PlayOn([&] {
        saved = SavedLife();
        return saved != nullptr && !saved->BabelItemLogics.empty();
    })) << "no save with the tower item";
    EXPECT_EQ(TowerIds(*saved), std::vector<int>{bought->id});
    EXPECT_EQ(saved->GetAttr(Logic::AttrType::Wish), Player().GetAttr(Logic::AttrType::Wish));
}
