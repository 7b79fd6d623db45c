// Lives from the title in a town: the pilgrim taps the town's buildings to reach its stops. One buys at
// the babel shop; wish power and the tower items follow into the save. The other goes round the first
// city: buys and sells at the stall, sleeps at the inn, begs at the folk house and refines at the sandal
// maker's workshop, and the save on the disk is read after each stop.
//
// A stop entered from the road holds the walk until it closes and writes the life then, so the stops
// follow one another while the party stands in the town: no chatter, road event or next area comes up
// between them. The random source is seeded, like the clock, so that every run draws the same goods.

#include "LifeFixtures.h"

#include "town/tests/BabelSteps.h"
#include "town/tests/FolkSteps.h"
#include "town/tests/ShopSteps.h"
#include "town/tests/WorkshopSteps.h"

#include "data/config/ConfigAssets.h"
#include "data/logic/BabelItemLogic.h"
#include "data/logic/BaseItemLogic.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/ShopItemLogic.h"
#include "data/mgr/RandomSource.h"
#include "engine/input/EventSystem.h"
#include "journey/BaseBuilding.h"
#include "journey/Clock.h"
#include "town/BabelTreePanel.h"
#include "town/ShopRules.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;

namespace {

using Config::ItemType;
using Logic::ConsumablesType;

// The draws of the round of the first city: the stall's first stock, the night, the beg.
constexpr std::uint32_t kTownSeed = 11;
// The draws under which two herbs refine into the sandals (a white or a blue recipe, 13 in 14).
constexpr std::uint32_t kRefineSeed = 3;
// A new life's purse is empty: the run state is given what the goods and the night at the inn cost.
constexpr int kPurse = 1200;
// The stall's refresh is free; so many tries find two herbs and a food in its stock.
constexpr int kRestocks = 20;

const std::string kBubble = std::string(kShop) + "Rim/Bkg/Person/Bubble/BubbleInfo";
const std::string kShopMoney = std::string(kShop) + "Rim/MoneyIcon/MoneyInfo";

class TownLife : public AstrologyLife {
protected:
    Logic::PlayerLogic& Player() { return *Mgr::GameMgr::Instance().Player(); }
    // The town's building at `name` ("BabelTree", "Inn", ...) on the journey screen.
    Engine::GameObject* BuildingObject(const std::string& name)
    {
        Engine::GameObject* area = Journey()->SceneObject()->Find("EveAreaPart/BuildingArea");
        if (area == nullptr || area->Children().empty()) return nullptr;
        Engine::GameObject* set = area->Children().front();
        return set->GetComponent<CityBuilding>() != nullptr ? set->Find(name) : nullptr;
    }
    // The same as a tap path.
    std::string Building(const std::string& name)
    {
        Engine::GameObject* building = BuildingObject(name);
        return building != nullptr ? building->Path() : std::string();
    }
    // Whether a tap on the building lands on it: the cards of the story are gone and nothing covers it.
    bool InReach(const std::string& name)
    {
        Engine::GameObject* building = BuildingObject(name);
        const auto center = building != nullptr ? driver->CenterOf(building->Path()) : std::nullopt;
        return center && Engine::EventSystem::Current()->TapAt(*center).Reaches(building);
    }
    // Waits until the building takes a tap (a chatter over the town plays out by itself), then taps it.
    void Enter(const std::string& name)
    {
        ASSERT_TRUE(harness->StepUntil([this, &name] { return InReach(name); }, 60 * 20, "the " + name + " in reach"));
        driver->Screenshot(Artifact("town-" + name + ".png"));
        ASSERT_TRUE(driver->Click(Building(name))) << driver->LastFailure();
    }
    static std::vector<int> TowerIds(const Logic::PlayerLogic& player)
    {
        std::vector<int> ids;
        for (const auto& item : player.BabelItemLogics) ids.push_back(item->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    using Bag = std::map<std::pair<ItemType, int>, int>;
    static Bag BagOf(const Logic::PlayerLogic& life)
    {
        Bag bag;
        for (const auto& item : life.items) bag[{item->ItemType(), item->Id()}] += item->Count();
        return bag;
    }
    static int Held(const Logic::PlayerLogic& life, ItemType type, int id)
    {
        const Bag bag = BagOf(life);
        const auto it = bag.find({type, id});
        return it != bag.end() ? it->second : 0;
    }
    static int Money(const Logic::PlayerLogic& life) { return life.GetConsumable(ConsumablesType::Money); }
    // The stall's unsold goods of that item, by slot.
    static std::vector<int> GoodsOf(ShopPanel& shop, ItemType type, int id = -1)
    {
        std::vector<int> slots;
        for (std::size_t i = 0; i < shop.ShopItems().size(); ++i) {
            const auto& goods = *shop.ShopItems()[i];
            const Config::ShopItemData* record = goods.GetConfigData();
            if (record != nullptr && !goods.IsSold && record->ItemTypeData.Type == type &&
                (id < 0 || record->ItemTypeData.Id == id))
                slots.push_back(static_cast<int>(i));
        }
        return slots;
    }
    // The number the stall's bubble says the choice comes to ("...一共{0}金币").
    int BubbleTotal()
    {
        const std::string text = driver->ReadText(kBubble).value_or("");
        const std::size_t at = text.find("一共");
        const std::size_t end = text.find("金币");
        if (at == std::string::npos || end == std::string::npos) {
            ADD_FAILURE() << "no total in the bubble: " << text;
            return -1;
        }
        const std::size_t from = at + std::string("一共").size();
        return std::stoi(text.substr(from, end - from));
    }
};

} // namespace

TEST_F(TownLife, TheTownsGreatTreeOpensTheBabelShopWhereATowerItemIsBoughtForWishPower)
{
    Start();
    Mgr::GameRandom::SeedStandIns(kTownSeed);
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

    // The purchase is written as the shop closes.
    const std::shared_ptr<Logic::PlayerLogic> saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(TowerIds(*saved), std::vector<int>{bought->id});
    EXPECT_EQ(saved->GetAttr(Logic::AttrType::Wish), Player().GetAttr(Logic::AttrType::Wish));
}

TEST_F(TownLife, ThePilgrimTradesAtTheStallSleepsAtTheInnBegsAndRefinesAndEachStopIsInTheSave)
{
    Start();
    Mgr::GameRandom::SeedStandIns(kTownSeed);
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;
    Player().AddConsumables(ConsumablesType::Money, kPurse);
    // The opening played out: the party walks out of the town, which stands in plain view.
    ASSERT_TRUE(PlayOn([this] { return InReach("Shop"); }, 60)) << "the stall never in reach";

    // --- the stall: two herbs and a food bought, the food sold back ------------------------------------
    Enter("Shop");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForShop(*harness));
    ShopPanel* shop = OpenShop();
    for (int i = 0;
         i < kRestocks && (GoodsOf(*shop, ItemType::MedicinalMat, 0).size() < 2 || GoodsOf(*shop, ItemType::Food).empty()); ++i)
        ASSERT_TRUE(ShopTap(*driver, std::string(kShop) + "Rim/ItemPart/BuyView/Refresh"));
    const std::vector<int> herbs = GoodsOf(*shop, ItemType::MedicinalMat, 0);
    const std::vector<int> foods = GoodsOf(*shop, ItemType::Food);
    ASSERT_GE(herbs.size(), 2u);
    ASSERT_FALSE(foods.empty());
    const std::vector<int> chosen = {herbs[0], herbs[1], foods[0]};
    const int foodId = shop->ShopItems()[static_cast<std::size_t>(foods[0])]->GetConfigData()->ItemTypeData.Id;
    const Bag bagBefore = BagOf(Player());
    ASSERT_EQ(Money(Player()), kPurse);
    ASSERT_EQ(driver->ReadText(kShopMoney).value_or(""), std::to_string(kPurse));

    ASSERT_TRUE(ChooseShopGoods(*harness, *driver, chosen));
    int prices = 0;
    for (int slot : chosen) prices += std::stoi(driver->ReadText(ShopGoodsSlot(slot) + "/PriceInfo").value_or("0"));
    const int paid = BubbleTotal();
    EXPECT_EQ(paid, prices) << "the bubble adds up the prices on the slots";
    driver->Screenshot(Artifact("town-shop-chosen.png"));
    ASSERT_TRUE(ConfirmShopDeal(*driver));
    EXPECT_EQ(driver->ReadText(kShopMoney).value_or(""), std::to_string(kPurse - paid));
    for (int slot : chosen) EXPECT_EQ(driver->ReadText(ShopGoodsSlot(slot) + "/PriceInfo").value_or(""), "0") << "sold " << slot;

    // The food is sold back whole: its bag entry is chosen in the Sell part.
    const auto& items = Player().items;
    const auto food = std::find_if(items.begin(), items.end(), [foodId](const auto& item) {
        return item->ItemType() == ItemType::Food && item->Id() == foodId;
    });
    ASSERT_NE(food, items.end());
    const int foodEntry = static_cast<int>(food - items.begin());
    ASSERT_LT(foodEntry, ShopRules::kStockCount) << "the stall offers the first eight entries only";
    const int foodCount = (*food)->Count();
    ASSERT_TRUE(ChooseShopBagEntries(*harness, *driver, {foodEntry}));
    const int received = BubbleTotal();
    EXPECT_EQ(received, (*food)->GetPrice() * foodCount);
    ASSERT_TRUE(ConfirmShopDeal(*driver));
    const int afterShop = kPurse - paid + received;
    EXPECT_EQ(driver->ReadText(kShopMoney).value_or(""), std::to_string(afterShop));
    driver->Screenshot(Artifact("town-shop-sold.png"));
    ASSERT_TRUE(LeaveShop(*harness, *driver));

    std::shared_ptr<Logic::PlayerLogic> saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(Money(*saved), afterShop) << "the price paid and the sale received";
    Bag expected = bagBefore;
    expected[{ItemType::MedicinalMat, 0}] += 2;
    expected.erase({ItemType::Food, foodId});
    EXPECT_EQ(BagOf(*saved), expected) << "two herbs more, the food entry gone";

    // --- the inn: a night's sleep -----------------------------------------------------------------------
    // A day on the road, set on the run state: tired and hurt, so that the night has something to mend.
    Player().SetAttr(Logic::AttrType::Fatigue, 5, false);
    Player().SetFightAttr(Logic::FightAttrType::Hp, 1, false, false);
    for (const auto& partner : Player().partners) partner->SetFightAttr(Logic::FightAttrType::Hp, 1, false, false);
    Enter("Inn");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForInn(*harness));
    EXPECT_EQ(OpenInn()->MoneyText(), std::to_string(afterShop));
    ASSERT_TRUE(SleepAtInn(*harness, *driver));
    Clock* clock = Journey()->SceneObject()->Find("EveAreaPart/Clock")->GetComponent<Clock>();
    ASSERT_NE(clock, nullptr);
    EXPECT_FLOAT_EQ(clock->CurTime(), ShopRules::kMorningHour);

    saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(Money(*saved), afterShop - ShopRules::kSleepCost);
    EXPECT_EQ(saved->GetAttr(Logic::AttrType::Fatigue), saved->GetAttrLimitValue(Logic::AttrType::Fatigue));
    EXPECT_EQ(saved->GetFightAttr(Logic::FightAttrType::Hp), saved->GetFightAttrLimit(Logic::FightAttrType::Hp));
    ASSERT_FALSE(saved->partners.empty()) << "the novice joined at the gate";
    for (const auto& partner : saved->partners)
        EXPECT_EQ(partner->GetFightAttr(Logic::FightAttrType::Hp), partner->GetFightAttrLimit(Logic::FightAttrType::Hp))
            << partner->Name();
    EXPECT_EQ(BagOf(*saved), expected) << "a night costs money only";

    // --- the folk house: the pilgrim begs --------------------------------------------------------------
    const int afterInn = Money(Player());
    const Bag bagBeforeBeg = BagOf(Player());
    Enter("FolkHouse");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForFolkHouse(*harness));
    const std::size_t candidates = OpenFolkHouse()->PartnerSlots().size();
    EXPECT_EQ(candidates, 1 + Player().partners.size());
    EXPECT_EQ(OpenFolkHouse()->RateInfo(), "<color=#865243>成功率</color> 0%");
    ASSERT_TRUE(BegAtFolkHouse(*harness, *driver, 0));
    ASSERT_TRUE(harness->StepUntil([candidates] { return OpenFolkHouse()->PartnerSlots().size() == candidates - 1; }, 60,
                                   "the pilgrim's slot to go"));
    driver->Screenshot(Artifact("town-folk-begged.png"));
    ASSERT_TRUE(LeaveFolkHouse(*harness, *driver));

    saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(Money(*saved), afterInn);
    // The pilgrim's own beg never fails: one unit of an alms entry of the begging records comes in.
    Bag gained = BagOf(*saved);
    for (const auto& [key, count] : bagBeforeBeg) gained[key] -= count;
    std::erase_if(gained, [](const auto& entry) { return entry.second == 0; });
    ASSERT_EQ(gained.size(), 1u) << "one entry changed";
    const auto [alms, units] = *gained.begin();
    EXPECT_EQ(units, 1);
    const auto& table = Mgr::ConfigDataMgr::Instance().GetBegConfig()->ItemTypeDatas;
    EXPECT_TRUE(std::any_of(table.begin(), table.end(),
                            [alms = alms](const auto& entry) { return entry.Type == alms.first && entry.Id == alms.second; }))
        << "alms of type " << static_cast<int>(alms.first) << " and id " << alms.second;

    // --- the workshop: the sandal maker at the gate ---------------------------------------------------
    // The city's main event is the next one of the life here, taken up again inside its start; the two
    // herbs from the stall make the sandals it asks for.
    const Bag bagBeforeWorkshop = BagOf(Player());
    ResumeInside("evt-0_0-main");
    if (HasFatalFailure()) return;
    ToTheGate();
    if (HasFatalFailure()) return;
    Choose(2);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(harness->StepUntil(
        [this] {
        if (Node() == "craft" && !Covered()) driver->Click(kNewestCard);
        return OpenWorkshop() != nullptr && !Covered();
        },
        300, "the workshop"));
    ASSERT_TRUE(WaitForWorkshop(*harness));
    ASSERT_EQ(Held(Player(), ItemType::MedicinalMat, 0), 2);
    Mgr::GameRandom::SeedStandIns(kRefineSeed);
    ASSERT_TRUE(ChooseWorkshopUnit(*harness, *driver, ItemType::MedicinalMat, 0));
    ASSERT_TRUE(ChooseWorkshopUnit(*harness, *driver, ItemType::MedicinalMat, 0));
    driver->Screenshot(Artifact("town-workshop-chosen.png"));
    ASSERT_TRUE(RefineAtWorkshop(*harness, *driver));
    ASSERT_TRUE(WaitForWorkshopGone(*harness));
    ASSERT_TRUE(harness->StepUntil([this] { return Node() == "craft-made"; }, 300, "the made branch")) << Node();

    saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    Bag refined = bagBeforeWorkshop;
    refined.erase({ItemType::MedicinalMat, 0});
    refined[{ItemType::Workshop, 0}] += 1;
    EXPECT_EQ(BagOf(*saved), refined) << "the herbs used up, the sandals made";
    for (const auto& item : saved->items) EXPECT_EQ(item->UsedCount(), 0) << item->Name();
    EXPECT_EQ(Money(*saved), afterInn);
    ExpectQuietLog();
}
