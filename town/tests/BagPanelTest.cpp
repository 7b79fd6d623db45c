/*
 * Drives the bag and its item detail through taps and stepped frames, then checks widgets, the
 * player's item list and the tips sent. The usual path is OpenBag, TapSlot and Use: the grid
 * fills, the detail rises over a slot, its button is pressed, and both panels have to go. A
 * derived fixture runs the same helpers above a live fight, where the bag is opened from the
 * fight's own button. Panels are reused between openings, and flags such as
 * FightPanel::CanUseBabelItem are static, so state must be reset around the tests.
 */
#include "town/tests/TownFixture.h"

#include "town/BagPanel.h"
#include "town/ItemInfo.h"
#include "town/ItemSlot.h"

#include "challenges/ChallengeScreens.h"
#include "challenges/FightPanel.h"
#include "challenges/FightRules.h"
#include "data/config/ItemRecords.h"
#include "data/logic/BaseItemLogic.h"
#include "data/logic/CombatScreens.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

using Config::ItemType;

// Relative to the bag's own root, as SceneObject()->Find takes it. kGroup puts the panel's name in
// front for the driver's taps, and is built from this string at start-up, so it has to stay below
// it.
const std::string kGroupInBag = "Rim/ItemSV/Viewport/SlotGroup";
const std::string kGroup = "BagPanel/" + kGroupInBag + "/";
const std::string kUse = "ItemInfo/Use";

class BagPanelTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        // Registers the real panels under these names and hands the payload on as it came, so a
        // scope or a slot reaches the panel in the same std::any.
        town.openers["BagPanel"] = [this](const std::any& p) { UI().Open<BagPanel>(OpenMode::Cover, p); };
        town.openers["ItemInfo"] = [this](const std::any& p) { UI().Open<ItemInfo>(OpenMode::Cover, p); };
        // The flag is static and outlives the panels: left true by one test, it would grant a
        // wish-power use to the next.
        FightPanel::CanUseBabelItem = false;
    }
    void TearDown() override
    {
        FightPanel::CanUseBabelItem = false;
        TownFixture::TearDown();
    }

    // n plain items, a stack of 2 first.
    void GiveItems(int n)
    {
        // Clearing first makes the list exactly n long, which the slot counts rely on.
        // GiveItems(3) gives ids 100, 101 and 102 with counts 2, 1 and 1, so slot 0 is the one
        // with a count to show.
        Player().items.clear();
        for (int i = 0; i < n; ++i) Player().items.push_back(Item(100 + i, "杂物" + std::to_string(i), i == 0 ? 2 : 1));
    }
    // Opens the bag and waits until its grid is bound and its rim has come in.
    BagPanel* OpenBag(std::optional<BagUseScope> scope = std::nullopt)
    {
        // Without a scope the payload is an empty std::any, and the bag is then expected to be in
        // the Default scope.
        BagPanel* bag = OpenPanel<BagPanel>(scope ? std::any(*scope) : std::any());
        if (bag == nullptr) return nullptr;
        harness->StepUntil([bag] { return bag->SlotsReady(); }, 120, "the bag's slots");
        // The extra 0.05 s carries the slide past its end, so positions read afterwards are final
        // and taps hit slots that no longer move.
        StepSeconds(BagPanel::kSlideDura + 0.05f);
        return bag;
    }
    void CloseBag()
    {
        UI().Close<BagPanel>();
        Step(2);
    }
    static std::string Slot(int i) { return kGroup + BagPanel::kSlotTemplate + std::to_string(i); }
    // Taps slot i and waits for the detail to show.
    ItemInfo* TapSlot(int i)
    {
        // Null means either that the tap found nothing to hit or that no detail came within 30
        // frames. Callers assert on the result before using it.
        if (!Tap(Slot(i))) return nullptr;
        harness->StepUntil([this] { return UI().Get<ItemInfo>() != nullptr; }, 30, "the item detail");
        // The popup grows while it is shown; its button should be tapped only at full size.
        StepSeconds(ItemInfo::kShowScaleDura + 0.05f);
        return UI().Get<ItemInfo>();
    }
    // Taps the use button and lets the bag go.
    void Use()
    {
        // ASSERT_TRUE needs a function returning void and leaves only this helper, so after a
        // missed tap the calling test still runs on to its own checks.
        ASSERT_TRUE(Tap(kUse)) << driver->LastFailure();
        // Both panels have to be gone, as using an item closes the bag together with its detail. A
        // refused item ends the same way, so the helper serves those cases too.
        harness->StepUntil([this] { return UI().Get<BagPanel>() == nullptr && UI().Get<ItemInfo>() == nullptr; }, 60,
                           "the bag to close");
    }
    // A press and release at a canvas point within one frame, through the real dispatch.
    void TapAt(Engine::Vector2 p)
    {
        // Press and release are both sent before the frame is stepped. Taking a point instead of a
        // path allows a tap on a place chosen for what is not there, such as beside the popup.
        Engine::EventSystem::Current()->PointerDown(p);
        Engine::EventSystem::Current()->PointerUp(p);
        Step(1);
    }
    std::shared_ptr<Logic::BaseItemLogic> Grant(ItemType type, int id, int count = 1)
    {
        // The item is looked up after the gift because the test needs the object itself: the
        // returned share keeps it readable after its last unit is used and it has left the
        // player's list. Note that the two calls take type and id in opposite order.
        Player().GetItemByType(type, id, count, false);
        return Player().GetPlayerItem(id, type);
    }
};

TEST_F(BagPanelTest, TheRimIsSizedByTheItemCountAndTheBattleRimIsShortAndScrolls)
{
    // One opening of the bag: the scope and item count going in, and the rim height, scrolling and
    // dimmed background expected from them.
    struct Case {
        std::optional<BagUseScope> scope;
        int items;
        float height;
        bool scrolls, dimmed;
    };
    // The town heights fit rows of four: up to 8 items need two rows and 750, 9 to 12 a third row
    // and 1050, 13 a fourth and 1350. The pairs 8 and 9, and 12 and 13, pin the edges. In battle
    // the height stays 500 for 3 items as for 13, and the grid scrolls instead.
    const Case cases[] = {
        {std::nullopt, 0, 750, false, true},
        {std::nullopt, 8, 750, false, true},
        {std::nullopt, 9, 1050, false, true},
        {BagUseScope::Default, 12, 1050, false, true},
        {std::nullopt, 13, 1350, false, true},
        {BagUseScope::InBattle, 3, 500, true, false},
        {BagUseScope::InBattle, 13, 500, true, false},
        {std::nullopt, 3, 750, false, true}, // back from the fight: the dimmed rim in the middle again
    };
    // The order of the cases matters: each opening has to undo what the one before left on the
    // rim, above all when a town bag follows a battle bag.
    for (const Case& c : cases) {
        GiveItems(c.items);
        BagPanel* bag = OpenBag(c.scope);
        ASSERT_NE(bag, nullptr);
        const std::string what = std::to_string(c.items) + " items" + (c.scope == BagUseScope::InBattle ? " in battle" : "");
        Engine::GameObject* root = bag->SceneObject();
        Engine::RectTransform* rim = root->Find("Rim")->Transform();
        EXPECT_EQ(rim->SizeDelta().x, 1080.f) << what;
        EXPECT_EQ(rim->SizeDelta().y, c.height) << what;
        EXPECT_EQ(root->Find("Rim/ItemSV")->GetComponent<Engine::ScrollRect>()->vertical, c.scrolls) << what;
        EXPECT_EQ(root->Find("Bkg")->ActiveSelf(), c.dimmed) << what;
        EXPECT_EQ(root->Find("Rim/Title")->ActiveSelf(), c.dimmed) << what;
        // The town rim hangs from the middle of its parent and the battle rim from the middle of
        // the bottom edge. An offset means a different place under each anchor, so the y values
        // below are checked together with it.
        const Engine::Vector2 anchor = c.dimmed ? Engine::Vector2{0.5f, 0.5f} : Engine::Vector2{0.5f, 0.f};
        EXPECT_EQ(rim->AnchorMin().x, anchor.x) << what;
        EXPECT_EQ(rim->AnchorMin().y, anchor.y) << what;
        EXPECT_EQ(rim->AnchoredPosition().y, c.dimmed ? BagPanel::kDefaultRimY : BagPanel::kBattleRimY) << what;
        EXPECT_EQ(rim->AnchoredPosition().x, 0.f) << what;
        // The background's alpha is read only where the background is active. It is the end value
        // of a fade, hence the small tolerance.
        if (c.dimmed) {
            EXPECT_NEAR(root->Find("Bkg")->GetComponent<Engine::Image>()->GetColor().a, BagPanel::kBkgAlpha, 1e-4f) << what;
        }
        EXPECT_EQ(bag->CurBagUseScope(), c.scope.value_or(BagUseScope::Default)) << what;
        CloseBag();
    }
}

TEST_F(BagPanelTest, TheSlotsAreReusedDroppedAndAddedOneAfterAnotherAndShowTheListInOrder)
{
    GiveItems(7);
    BagPanel* bag = OpenBag();
    ASSERT_NE(bag, nullptr);
    // A copy of the pointers, kept past the closing so that later openings can be compared with it
    // slot by slot.
    const std::vector<ItemSlot*> seven = bag->Slots();
    ASSERT_EQ(seven.size(), 7u);
    for (std::size_t i = 0; i < seven.size(); ++i) EXPECT_EQ(seven[i]->CurLogic(), Player().items[i]) << i;
    // A count is written only for a stack: the first item holds 2 and the second holds 1, which
    // leaves its text empty.
    EXPECT_EQ(seven[0]->CountText(), "2");
    EXPECT_EQ(seven[1]->CountText(), "");
    CloseBag();

    GiveItems(5);
    bag = OpenBag();
    // Going from 7 items to 5 drops the last two slots and keeps the first five objects. The child
    // count shows that the dropped ones have left the scene as well as the vector.
    ASSERT_EQ(bag->Slots().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(bag->Slots()[i], seven[i]) << "slot " << i << " is kept";
    EXPECT_EQ(bag->SceneObject()->Find(kGroupInBag)->ChildCount(), 5u);
    CloseBag();

    GiveItems(9);
    // Opened by hand, because OpenBag would step past the filling that is to be watched here.
    UI().Open<BagPanel>(OpenMode::Cover, {});
    harness->StepUntil([this] { return UI().Get<BagPanel>() != nullptr; }, 30, "the bag");
    bag = UI().Get<BagPanel>();
    std::size_t last = bag->Slots().size();
    // The five kept slots are there as soon as the panel is, so four are still to be made for the
    // nine items.
    EXPECT_EQ(last, 5u);
    // Each round waits for one change, so the size should go 5, 6, 7, 8, 9. A wait that runs out
    // after 60 frames also ends the loop, and the assertion behind it then reports the unfinished
    // grid.
    while (!bag->SlotsReady() &&
           harness->StepUntil([&] { return bag->Slots().size() != last || bag->SlotsReady(); }, 60, "a slot")) {
        EXPECT_LE(bag->Slots().size(), last + 1) << "one instance at a time";
        last = bag->Slots().size();
    }
    ASSERT_TRUE(bag->SlotsReady());
    ASSERT_EQ(bag->Slots().size(), 9u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(bag->Slots()[i], seven[i]);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(bag->Slots()[i]->CurLogic(), Player().items[i]) << i;
    EXPECT_EQ(bag->SceneObject()->Find(kGroupInBag)->ChildCount(), 9u);
}

TEST_F(BagPanelTest, UsingTheLastUnitAppliesItEmptiesItsSlotClosesTheBagAndTheNextOpeningHasOneSlotFewer)
{
    Player().items.clear();
    auto incense = Grant(ItemType::Pray, 0); // 香烛: Luck +1
    auto stack = Grant(ItemType::Pray, 1, 3);
    ASSERT_NE(incense, nullptr);
    ASSERT_NE(stack, nullptr);
    // Read before the use, so the check is on the gain of 1 and not on the player's starting
    // value.
    const int luck = Player().GetAttr(Logic::AttrType::Luck);
    BagPanel* bag = OpenBag();
    ASSERT_EQ(bag->Slots().size(), 2u);
    EXPECT_EQ(bag->Slots()[1]->CountText(), "3");
    ItemSlot* first = bag->Slots()[0];

    ItemInfo* info = TapSlot(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->NameInfo(), "香烛");
    // The incense shows the text for no effect although using it raises Luck. A wish-power item
    // fills the same line from its record, as the next test checks.
    EXPECT_EQ(info->EffectInfo(), ItemInfo::kNoEffect);
    EXPECT_TRUE(first->IsChosen());
    Use();
    EXPECT_EQ(Player().GetAttr(Logic::AttrType::Luck), luck + 1);
    // The single unit is used up, so the item leaves the list and the stack moves to index 0. The
    // local share keeps the incense alive for the tip compared below.
    ASSERT_EQ(Player().items.size(), 1u);
    EXPECT_EQ(Player().items[0], stack);
    // The slot object survives the closing of the bag. It is emptied by the use itself, before a
    // new opening binds it again.
    EXPECT_EQ(first->CurLogic(), nullptr);
    EXPECT_FALSE(first->ShowsIcon());
    EXPECT_FALSE(first->IsChosen());
    ASSERT_FALSE(town.Tips().empty());
    EXPECT_EQ(town.Tips().back(), incense->GetEffectDesc(1));

    bag = OpenBag();
    ASSERT_EQ(bag->Slots().size(), 1u);
    EXPECT_EQ(bag->Slots()[0]->CurLogic(), stack);
    ASSERT_NE(TapSlot(0), nullptr);
    Use();
    // One use takes one unit, 3 to 2, and the item stays in the list, so the next opening still
    // has a slot for it.
    EXPECT_EQ(stack->Count(), 2);
    bag = OpenBag();
    EXPECT_EQ(bag->Slots()[0]->CountText(), "2");
}

TEST_F(BagPanelTest, WishPowerItemsAreRefusedOutsideAGrantAndAGrantIsSpentOnOneUse)
{
    struct Case {
        const char* name;
        int id; // 0 Props, 1 Help
        bool granted;
        std::vector<std::string> tips;
        int countAfter;
    };
    // An ungranted prop is refused with a tip and an ungranted help without one; both keep their
    // unit. The granted help is applied, sends its own tip and is used up.
    const Case cases[] = {
        {"a prop", 0, false, {ItemInfo::kBabelRefusedTip}, 1},
        {"a help", 1, false, {}, 1},
        {"a granted help", 1, true, {"免疫敌方单位1次进攻"}, 0},
    };
    for (const Case& c : cases) {
        Player().items.clear();
        // Emptied for each case, since the tips are compared as a whole list and not just by the
        // last one.
        town.sent.clear();
        auto item = Grant(ItemType::Babel, c.id);
        ASSERT_NE(item, nullptr) << c.name;
        // Set by hand in place of a fight, so the rule can be tested without one. After the use
        // the flag must be false in the granted case too: one grant pays for one use.
        FightPanel::CanUseBabelItem = c.granted;
        ASSERT_NE(OpenBag(), nullptr);
        ItemInfo* info = TapSlot(0);
        ASSERT_NE(info, nullptr) << c.name;
        // The cast gives null when the record is of another kind, which the assertion catches
        // before the effect text is read from it.
        const auto* record = dynamic_cast<const Config::BabelItemData*>(item->GetItemData());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(info->EffectInfo(), record->EffectDatas.front().ItemEffectDesc) << c.name;
        Use();
        EXPECT_EQ(town.Tips(), c.tips) << c.name;
        EXPECT_EQ(item->Count(), c.countAfter) << c.name;
        // With a single unit granted, the count left is also the length of the list: 1 keeps the
        // entry, 0 removes it.
        EXPECT_EQ(Player().items.size(), static_cast<std::size_t>(c.countAfter)) << c.name;
        EXPECT_FALSE(FightPanel::CanUseBabelItem) << c.name;
        EXPECT_EQ(UI().Get<BagPanel>(), nullptr) << c.name;
    }
}

TEST_F(BagPanelTest, ATapOnAnotherSlotReTargetsThePopupAndATapOutsideHidesItAndUnmarks)
{
    GiveItems(3);
    BagPanel* bag = OpenBag();
    ASSERT_NE(bag, nullptr);
    ItemInfo* info = TapSlot(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->NameInfo(), "杂物0");

    // A plain Tap, since TapSlot waits for a detail to appear and one is already open. The same
    // pointer afterwards proves that the popup was kept.
    ASSERT_TRUE(Tap(Slot(2))) << driver->LastFailure();
    StepSeconds(0.3f);
    ASSERT_EQ(UI().Get<ItemInfo>(), info) << "the popup stays";
    EXPECT_EQ(info->CurChosenSlot(), bag->Slots()[2]);
    EXPECT_EQ(info->NameInfo(), "杂物2");
    EXPECT_FALSE(bag->Slots()[0]->IsChosen());
    EXPECT_TRUE(bag->Slots()[2]->IsChosen());
    // Still one opening after two slots: the second tap refreshed the popup instead of asking for
    // it again.
    EXPECT_EQ(town.OpenCount("ItemInfo"), 1);

    // A tap inside the popup that is not the use button keeps it.
    ASSERT_TRUE(Tap("ItemInfo")) << driver->LastFailure();
    StepSeconds(0.3f);
    EXPECT_NE(UI().Get<ItemInfo>(), nullptr);

    // The dimmed background below the rim and the popup.
    TapAt({540.f, 150.f});
    harness->StepUntil([this] { return UI().Get<ItemInfo>() == nullptr; }, 60, "the popup to hide");
    EXPECT_EQ(UI().Get<ItemInfo>(), nullptr);
    EXPECT_FALSE(bag->Slots()[2]->IsChosen());
    EXPECT_NE(UI().Get<BagPanel>(), nullptr) << "the bag stays";
    EXPECT_EQ(Player().items.size(), 3u);
}

TEST_F(BagPanelTest, TheDetailWithoutASlotClosesAndIgnoresOtherPayloads)
{
    // The number 42 is no slot, so the detail has nothing to show and must close by itself within
    // ten frames.
    UI().Open<ItemInfo>(OpenMode::Cover, std::any(42));
    Step(10);
    EXPECT_EQ(UI().Get<ItemInfo>(), nullptr);

    GiveItems(2);
    BagPanel* bag = OpenBag();
    ItemInfo* info = TapSlot(1);
    ASSERT_NE(info, nullptr);
    // The refresh carries a string where a slot is expected. It names an item that exists, so a
    // detail that looked items up by name would change here.
    UI().SendUIMessage(ItemInfo::kRefreshKey, std::any(std::string("杂物0")));
    EXPECT_EQ(info->CurChosenSlot(), bag->Slots()[1]);
    EXPECT_EQ(info->NameInfo(), "杂物1");
    // The popup has a canvas of its own with a fixed order, which decides what it is drawn above.
    EXPECT_EQ(info->SceneObject()->GetComponent<Engine::Canvas>()->SortingOrder(), ItemInfo::kSortingOrder);
}

TEST_F(BagPanelTest, TheReturnButtonSlidesTheRimAwayAndClosesTheBagWithItsDetail)
{
    GiveItems(2);
    BagPanel* bag = OpenBag();
    ASSERT_NE(TapSlot(0), nullptr);
    ASSERT_TRUE(Tap("BagPanel/Rim/Return")) << driver->LastFailure();
    StepSeconds(BagPanel::kHideFadeDelay);
    EXPECT_NE(UI().Get<BagPanel>(), nullptr) << "still fading";
    // At this moment the rim is already moving left, so x is below 0, while the panel still counts
    // as open. Closing comes only after the fade.
    EXPECT_LT(bag->SceneObject()->Find("Rim")->Transform()->AnchoredPosition().x, 0.f);
    harness->StepUntil([this] { return UI().Get<BagPanel>() == nullptr; }, 60, "the bag to close");
    EXPECT_EQ(UI().Get<BagPanel>(), nullptr);
    EXPECT_EQ(UI().Get<ItemInfo>(), nullptr);
    // The closed bag can still be read through the old pointer, and its slot must not stay marked
    // for the next opening.
    EXPECT_FALSE(bag->Slots()[0]->IsChosen());
}

// What a player of the road carries: food, medicine, incense, a bell and a pestle, some stacked.
void GiveRoadItems(Logic::PlayerLogic& player)
{
    player.items.clear();
    // The order fixes the slot numbers that the picture tests rely on: index 6 is the wish-power
    // item of id 1, whose detail is photographed. Ten entries also give the town rim its third
    // row.
    const struct {
        ItemType type;
        int id, count;
    } items[] = {{ItemType::Food, 0, 3}, {ItemType::Food, 1, 1},     {ItemType::MedicinalMat, 0, 2}, {ItemType::Pray, 0, 1},
                 {ItemType::Pray, 1, 5}, {ItemType::RestDrop, 1, 1}, {ItemType::Babel, 1, 1},        {ItemType::Babel, 0, 2},
                 {ItemType::Food, 3, 1}, {ItemType::Food, 2, 1}};
    for (const auto& i : items) player.GetItemByType(i.type, i.id, i.count, false);
}

TEST_F(BagPanelTest, ReferencePicturesOfTheBagAndOfAWishPowerItemsDetail)
{
    // Text is part of the picture, so without a font the comparison would mean nothing and the
    // test is skipped.
    if (!HasFont()) GTEST_SKIP() << "no font for the reference picture";
    GiveRoadItems(Player());
    ASSERT_NE(OpenBag(), nullptr);
    StepSeconds(0.2f);
    ExpectMatchesReference("BagDefault");
    ASSERT_NE(TapSlot(6), nullptr);
    StepSeconds(0.2f);
    ExpectMatchesReference("BagItemInfo");
}

// --- in a running fight ---------------------------------------------------------------------------------

class BagInFightTest : public BagPanelTest {
protected:
    void SetUp() override
    {
        BagPanelTest::SetUp();
        // Only the address of the member is handed over, so TearDown has to take it back before
        // the fixture is destroyed.
        Logic::CombatScreens::Install(&combat);
        // The time scale and the effect table are global. A ward left by another test would be
        // found in the table before the bell is used.
        Engine::Time::SetTimeScale(1.f);
        Fight::FightField::BabelItemEffects().clear();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the bag fixture goes down while the combat screens are still
        // installed, and only then is their address withdrawn.
        BagPanelTest::TearDown();
        Logic::CombatScreens::Install(nullptr);
        Engine::Time::SetTimeScale(1.f);
    }
    FightPanel* OpenFight()
    {
        auto enemy = std::make_shared<Logic::PartnerLogic>();
        if (const auto* data = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(101)) enemy->Init(*data, false);
        // The fixture keeps a share of each opponent, so it lives through the whole test and not
        // just through this call.
        enemies.push_back(enemy);
        FightPara para;
        para.SetLeft({&Player()}).SetRight({enemy});
        return OpenPanel<FightPanel>(std::any(std::move(para)));
    }

    ChallengeScreens combat;
    std::vector<std::shared_ptr<Logic::PartnerLogic>> enemies;
};

TEST_F(BagInFightTest, TheElixirOpensTheBattleBagWhoseWishPowerItemActsOnTheRunningFightOncePerAction)
{
    Player().items.clear();
    auto bell = Grant(ItemType::Babel, 1, 2); // 金钟罩: the next hit on our side is warded off
    auto pestle = Grant(ItemType::Babel, 0);  // 降魔杵, a prop
    FightPanel* fight = OpenFight();
    ASSERT_NE(fight, nullptr);
    EXPECT_TRUE(FightPanel::CanUseBabelItem) << "a fight opens with one use";

    ASSERT_TRUE(Tap("FightPanel/Rim/ChoosePanel/Elixir"));
    BagPanel* bag = nullptr;
    // The panel is fetched again on each frame, and && asks for its slots only once it exists. The
    // pointer is left in bag for the checks after the wait.
    harness->StepUntil([&] { return (bag = UI().Get<BagPanel>()) != nullptr && bag->SlotsReady(); }, 120, "the bag");
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->CurBagUseScope(), BagUseScope::InBattle);
    StepSeconds(BagPanel::kSlideDura);
    ASSERT_NE(TapSlot(0), nullptr);
    Use();
    EXPECT_EQ(bell->Count(), 1);
    EXPECT_FALSE(FightPanel::CanUseBabelItem);
    // The used bell leaves one entry in the fight's table. Its ValueX of 1 is the number of hits
    // it will still ward off.
    ASSERT_EQ(Fight::FightField::BabelItemEffects().count(Config::BabelEffectType::ImmuneEnemyAttack), 1u);
    EXPECT_EQ(Fight::FightField::BabelItemEffects().at(Config::BabelEffectType::ImmuneEnemyAttack)->ValueX(), 1.f);

    // A second wish-power item in the same action is refused.
    town.sent.clear();
    ASSERT_TRUE(Tap("FightPanel/Rim/ChoosePanel/Elixir"));
    harness->StepUntil([&] { return (bag = UI().Get<BagPanel>()) != nullptr && bag->SlotsReady(); }, 120, "the bag");
    StepSeconds(BagPanel::kSlideDura);
    // The bell was granted twice, so one unit still holds slot 0 and the pestle is at slot 1.
    ASSERT_NE(TapSlot(1), nullptr);
    Use();
    EXPECT_EQ(pestle->Count(), 1);
    EXPECT_EQ(town.Tips(), std::vector<std::string>{ItemInfo::kBabelRefusedTip});

    // The fight runs: the end of an attack gives the next use, and the ward takes the first hit on us.
    const int hp = Player().CurFightHp;
    // An attack takes many frames to play, so the limit is 3600 and not the 60 or so used for
    // panels.
    ASSERT_TRUE(harness->StepUntil([] { return FightPanel::CanUseBabelItem; }, 60 * 60, "the next action"));
    // A reference to the entry in the table, so the wait below reads the value as the fight
    // changes it, from 1 to 0.
    const auto& ward = Fight::FightField::BabelItemEffects().at(Config::BabelEffectType::ImmuneEnemyAttack);
    ASSERT_TRUE(harness->StepUntil([&] { return ward->ValueX() == 0.f; }, 60 * 60, "a hit on us"));
    EXPECT_EQ(Player().CurFightHp, hp) << "the warded hit took nothing";
    const auto tips = town.Tips();
    // Searched anywhere in the list, since the running fight may send other tips around this one.
    EXPECT_NE(std::find(tips.begin(), tips.end(), "免疫一次敌方攻击！"), tips.end());

    UI().Close<FightPanel>();
    Step(3);
    // The flag was true again after the last action, so it is the closing of the fight that takes
    // the unused grant away.
    EXPECT_FALSE(FightPanel::CanUseBabelItem) << "no use outside a fight";
}

TEST_F(BagInFightTest, ReferencePictureOfTheBattleBagOverTheFight)
{
    if (!HasFont()) GTEST_SKIP() << "no font for the reference picture";
    GiveRoadItems(Player());
    ASSERT_NE(OpenFight(), nullptr);
    ASSERT_TRUE(Tap("FightPanel/Rim/ChoosePanel/Elixir"));
    BagPanel* bag = nullptr;
    harness->StepUntil([&] { return (bag = UI().Get<BagPanel>()) != nullptr && bag->SlotsReady(); }, 120, "the bag");
    ASSERT_NE(bag, nullptr);
    // The slide has to be over before the picture, or the rim would be caught on its way in.
    StepSeconds(BagPanel::kSlideDura + 0.05f);
    ExpectMatchesReference("BagInBattle");
}

} // namespace

} // namespace Halvek::Testing
