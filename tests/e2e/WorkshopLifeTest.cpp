// A pilgrim with herbs in the bag visits the straw-sandal maker at the first city's gate and is shown the
// workshop: either refines the sandals it asks for or leaves it; the save holds the bag after.

#include "LifeFixtures.h"
#include "town/tests/WorkshopSteps.h"

#include "data/logic/BaseItemLogic.h"
#include "data/mgr/RandomSource.h"
#include "town/WorkshopPanel.h"

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;

namespace {

using Config::ItemType;

// The draws under which the two herbs refine into the sandals (a white or a blue recipe, 13 in 14).
constexpr std::uint32_t kSeed = 3;
// What the pilgrim carries to the gate: the herbs of the road (a new life's bag is empty there).
constexpr int kHerbs = 3;

class WorkshopLife : public AstrologyLife {
protected:
    Logic::PlayerLogic& Life() { return *Mgr::GameMgr::Instance().Player(); }
    static int Held(const Logic::PlayerLogic& life, ItemType type, int id)
    {
        const auto item = life.GetPlayerItem(id, type);
        return item != nullptr ? item->Count() : 0;
    }
    // The life, saved inside the event at the city gate with herbs in the bag, continued by the next start.
    void ResumeWithHerbs()
    {
        ASSERT_NE(Life().GetItemByType(ItemType::MedicinalMat, 0, kHerbs, false), "");
        ASSERT_NE(Life().GetItemByType(ItemType::Food, 0, 1, false), "");
        ResumeInside("evt-0_0-main");
    }
    // From the first card of the event at the city gate: the polite answer, the sandal maker's offer
    // taken, its card tapped on to the workshop.
    void ToTheWorkshop()
    {
        ToTheGate();
        if (HasFatalFailure()) return;
        Choose(2);
        ASSERT_TRUE(harness->StepUntil(
            [this] {
            if (Node() == "craft" && !Covered()) driver->Click(kNewestCard);
            return OpenWorkshop() != nullptr && !Covered();
            },
            300, "the workshop"));
        ASSERT_EQ(Node(), "craft-bench");
        ASSERT_TRUE(WaitForWorkshop(*harness));
        ASSERT_EQ(OpenWorkshop()->NeedId(), 0);
        ASSERT_EQ(Held(Life(), ItemType::MedicinalMat, 0), kHerbs);
    }
};

} // namespace

TEST_F(WorkshopLife, ThePilgrimRefinesTheSandalsTheWorkshopAsksForAndGoesOnByTheMadeBranch)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;
    ResumeWithHerbs();
    if (HasFatalFailure()) return;
    ToTheWorkshop();
    if (HasFatalFailure()) return;
    const int herbs = Held(Life(), ItemType::MedicinalMat, 0);
    EXPECT_EQ(driver->ReadText(std::string(kWorkshop) + "TopBkg/AimBkg/AimTitleBkg/Aim").value_or(""), "目标：草鞋");

    Mgr::GameRandom::SeedStandIns(kSeed);
    ASSERT_TRUE(ChooseWorkshopUnit(*harness, *driver, ItemType::MedicinalMat, 0));
    ASSERT_TRUE(ChooseWorkshopUnit(*harness, *driver, ItemType::MedicinalMat, 0));
    driver->Screenshot(Artifact("workshop-chosen.png"));
    ASSERT_TRUE(RefineAtWorkshop(*harness, *driver));
    ASSERT_TRUE(WaitForWorkshopGone(*harness));
    ASSERT_TRUE(harness->StepUntil([this] { return Node() == "craft-made"; }, 300, "the made branch")) << Node();

    const std::shared_ptr<Logic::PlayerLogic> saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(Held(*saved, ItemType::Workshop, 0), 1) << "the sandals are in the saved bag";
    EXPECT_EQ(Held(*saved, ItemType::MedicinalMat, 0), herbs - 2);
    for (const auto& item : saved->items) EXPECT_EQ(item->UsedCount(), 0) << item->Name();
    ExpectQuietLog();
}

TEST_F(WorkshopLife, ThePilgrimClosesTheWorkshopAndKeepsHisHerbsFree)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;
    ResumeWithHerbs();
    if (HasFatalFailure()) return;
    ToTheWorkshop();
    if (HasFatalFailure()) return;
    const int herbs = Held(Life(), ItemType::MedicinalMat, 0);
    ASSERT_TRUE(ChooseWorkshopUnit(*harness, *driver, ItemType::MedicinalMat, 0));
    ASSERT_TRUE(CloseWorkshop(*harness, *driver));
    ASSERT_TRUE(harness->StepUntil([this] { return Node() == "craft-left"; }, 300, "the branch of leaving")) << Node();

    const std::shared_ptr<Logic::PlayerLogic> saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(Held(*saved, ItemType::Workshop, 0), 0);
    EXPECT_EQ(Held(*saved, ItemType::MedicinalMat, 0), herbs) << "closing uses nothing up";
    // A unit chosen and left behind would look spent at the next stop.
    for (const auto& item : saved->items) EXPECT_EQ(item->UsedCount(), 0) << item->Name();
    ExpectQuietLog();
}
