// A walking pilgrim takes the journey screen's rest button to the river: prays there, sends the partner
// begging, picks up what lies on the ground, looks into the bag and goes back onto the road; the next
// save holds what the rest brought.

#include "LifeFixtures.h"
#include "town/tests/FurnaceSteps.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/PartnerLogic.h"
#include "data/mgr/RandomSource.h"
#include "town/BagPanel.h"
#include "town/RestPanel.h"
#include "town/RestPerson.h"
#include "town/TalkBubble.h"

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;

namespace {

const std::string kRest = kRoot + "RestPanel/";
const std::string kRestStop = kRoot + "MainPanel/RestStop";
// The figure made last is drawn first: with one partner, the partner's.
const std::string kPartnerFigure = kRest + "PersonPart/RestPerson";
const std::string kRewardConfirm = kRoot + "TipPanel/RewardTip/Confirm";
// The stand-ins' random draws under which the river has an item lying by it at this visit.
constexpr std::uint32_t kSeed = 1;

class RestLife : public JourneyLife {
protected:
    static std::filesystem::path Artifact(const std::string& name) { return std::filesystem::path(::testing::TempDir()) / name; }
    Logic::PlayerLogic& Life() { return *Mgr::GameMgr::Instance().Player(); }
    RestPanel* Rest() { return UI().Get<RestPanel>(); }
    bool Shown(const std::string& path) { return driver->CenterOf(path).has_value(); }
    bool Covered() { return UI().Get<TransitionPanel>() != nullptr; }
    void Click(const std::string& path) { ASSERT_TRUE(driver->Click(path)) << driver->LastFailure(); }
    int CountOf(const Logic::PlayerLogic& life, Config::ItemType type)
    {
        int n = 0;
        for (const auto& item : life.items)
            if (item->ItemType() == type) n += item->Count();
        return n;
    }
    // Plays the first event out by taps until the pilgrim walks the road with the rest button shown.
    void ToTheRoad()
    {
        ASSERT_TRUE(PlayOn(
            [this] {
            const MainPanel* journey = Journey();
            return journey != nullptr && journey->IsTravel() && !journey->IsPauseTravel() && Life().curEventGuid.empty() &&
                !Covered() && !driver->CenterOf(kStoryTip) && Shown(kRestStop);
            },
            600));
    }
    void ToTheRiver()
    {
        Click(kRestStop);
        ASSERT_TRUE(harness->StepUntil([this] { return Rest() != nullptr && !Covered(); }, 300, "the rest stop"));
        const std::size_t cast = 1 + Life().partners.size();
        ASSERT_TRUE(harness->StepUntil([this, cast] { return Rest()->RestPersons().size() == cast; }, 120, "the figures"));
        harness->StepSeconds(RestPerson::kFadeIn + 0.1f);
    }
    // Lets a shown reward card go.
    void ConfirmReward()
    {
        ASSERT_TRUE(harness->StepUntil([this] { return Shown(kRewardConfirm); }, 120, "the reward card"));
        harness->StepSeconds(0.4f);
        Click(kRewardConfirm);
        harness->StepSeconds(0.5f);
    }
};

} // namespace

TEST_F(RestLife, AWalkingPilgrimRestsByTheRiverPraysBegsPicksUpTheDropRefinesAndWalksOn)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;
    ToTheRoad();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Life().partners.size(), 1u) << "the first event brings one partner";
    const int wish = Life().GetAttr(Logic::AttrType::Wish);
    ASSERT_GT(wish, 0);
    const int prayItems = CountOf(Life(), Config::ItemType::Pray);
    const int foods = CountOf(Life(), Config::ItemType::Food);
    const int distance = Life().distance;

    Mgr::GameRandom::SeedStandIns(kSeed);
    ToTheRiver();
    if (HasFatalFailure()) return;
    driver->Screenshot(Artifact("rest-stop.png"));

    // The prayer: a point of piety for a prayer item, shown on its card once the river is still again.
    Click(kRest + "River");
    EXPECT_EQ(Life().GetAttr(Logic::AttrType::Wish), wish - 1);
    EXPECT_EQ(CountOf(Life(), Config::ItemType::Pray), prayItems + 1);
    EXPECT_EQ(driver->ReadText(kRest + "River/PrayInfo").value_or(""), "剩余" + std::to_string(wish - 1) + "点虔诚度");
    ASSERT_TRUE(harness->StepUntil([this] { return !Rest()->IsPray(); }, 300, "the prayer's end"));
    ConfirmReward();
    if (HasFatalFailure()) return;

    // The partner goes begging once; whether it comes back fed, its bubble tells.
    const std::shared_ptr<Logic::PartnerLogic> partner = Life().partners.front();
    ASSERT_EQ(partner->foundFoodCount, 1);
    Click(kPartnerFigure);
    ASSERT_TRUE(harness->StepUntil([this] { return Shown(kPartnerFigure + "/Operation/FindFood"); }, 60, "the partner's menu"));
    harness->StepSeconds(0.25f);
    Click(kPartnerFigure + "/Operation/FindFood");
    EXPECT_EQ(partner->foundFoodCount, 0);
    harness->StepSeconds(RestPerson::kHideOps + 0.1f);
    RestPerson* beggar = Rest()->RestPersons()[1];
    ASSERT_TRUE(driver->Hold(kPartnerFigure + "/TalkBubble", 0.05f)) << driver->LastFailure();
    harness->StepSeconds(0.1f);
    const bool fed = beggar->Bubble()->Infos().front() == RestPerson::kBackLine;
    ASSERT_TRUE(harness->StepUntil([beggar] { return !beggar->Bubble()->IsShowAni(); }, 60 * 10, "the beggar's story"));
    EXPECT_EQ(CountOf(Life(), Config::ItemType::Food), foods + (fed ? 1 : 0));

    // What lies by the river is picked up.
    ASSERT_TRUE(Shown(kRest + "DropPart/DropItem")) << "the seed leaves an item by the river";
    Click(kRest + "DropPart/DropItem");
    EXPECT_EQ(CountOf(Life(), Config::ItemType::RestDrop), 1);
    ConfirmReward();
    if (HasFatalFailure()) return;

    // The bag opens over the rest stop and closes onto it again.
    Click(kRest + "BagBkg/Bag");
    const std::string bagReturn = kRoot + "BagPanel/Rim/Return";
    ASSERT_TRUE(harness->StepUntil([&] { return Shown(bagReturn) && UI().Get<BagPanel>() != nullptr; }, 120, "the bag"));
    harness->StepSeconds(0.5f);
    Click(bagReturn);
    ASSERT_TRUE(
        harness->StepUntil([&] { return UI().Get<BagPanel>() == nullptr && Shown(kRest + "Go"); }, 120, "the rest stop again"));
    EXPECT_GE(CountOf(Life(), Config::ItemType::Pray), prayItems + 1);
    EXPECT_GE(CountOf(Life(), Config::ItemType::RestDrop), 1);

    // A second prayer, so the bag holds three units for the furnace.
    ASSERT_GT(Life().GetAttr(Logic::AttrType::Wish), 0);
    Click(kRest + "River");
    ASSERT_TRUE(harness->StepUntil([this] { return !Rest()->IsPray(); }, 300, "the second prayer's end"));
    ConfirmReward();
    if (HasFatalFailure()) return;

    // The furnace turns three units of the bag's first items into a formula item.
    std::vector<int> furnaceTaps; // one tap a unit, on the grid slot of its item
    int gridSlot = 0;
    for (const auto& item : Life().items) {
        if (item->ItemType() == Config::ItemType::Blueprint) continue;
        for (int unit = 0; unit < item->Count() && furnaceTaps.size() < 3; ++unit) furnaceTaps.push_back(gridSlot);
        ++gridSlot;
    }
    ASSERT_EQ(furnaceTaps.size(), 3u) << "the life holds three units to refine";
    const int formulas = CountOf(Life(), Config::ItemType::Formula);
    Click(kRest + "Furnace");
    ASSERT_TRUE(Testing::RefineAtFurnace(*harness, *driver, furnaceTaps));
    EXPECT_EQ(CountOf(Life(), Config::ItemType::Formula), formulas + 1);
    ASSERT_TRUE(harness->StepUntil([&] { return Shown(kRest + "Go"); }, 120, "the rest stop after the furnace"));

    // Back onto the road: the leg goes on from where it stopped.
    EXPECT_EQ(Life().distance, distance) << "nobody walks while the party rests";
    Click(kRest + "Go");
    ASSERT_TRUE(harness->StepUntil([this] { return Rest() == nullptr && Journey() != nullptr && !Covered(); }, 300, "the road"));
    EXPECT_FALSE(Journey()->IsPauseTravel());
    harness->StepSeconds(1.f);
    EXPECT_LT(Life().distance, distance);

    // The next event's first step saves the life with what the rest brought.
    ASSERT_TRUE(PlayOn([this] { return !Life().curEventGuid.empty() && !Journey()->infos.empty(); }, 600));
    const std::shared_ptr<Logic::PlayerLogic> saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    for (const Config::ItemType type :
         {Config::ItemType::Pray, Config::ItemType::RestDrop, Config::ItemType::Food, Config::ItemType::Formula})
        EXPECT_EQ(CountOf(*saved, type), CountOf(Life(), type)) << static_cast<int>(type);
    EXPECT_EQ(saved->GetAttr(Logic::AttrType::Wish), Life().GetAttr(Logic::AttrType::Wish));

    // The rest said nothing amiss, not even a panel asked for again.
    ExpectQuietLog(false);
}
