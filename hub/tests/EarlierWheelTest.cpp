/*
 * Tests the earlier wheel screen, which shows eight wheel slots and a row of up to five soul
 * slots. Each test first fills the roulette record with waiting treasures, owned ones or a
 * collectable soul score, and then opens the panel, which builds its slots from that record. Taps
 * and upgrades change the record, and the tests read the result from the panel, from the record
 * and, after a flush, from the saved copy. Changes made directly to the record reach the wheel
 * slots through a refresh message.
 */
#include "HubFixture.h"

#include "data/config/ConfigAssets.h"
#include "data/config/MetaRecords.h"
#include "data/logic/RouletteEquip.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "hub/RoulettePanel.h"
#include "hub/SoulSlotUI.h"
#include "hub/WheelSlotUI.h"

#include <gtest/gtest.h>

#include <map>

using namespace Halvek;
using Halvek::Testing::HubFixture;

namespace {

const std::string kRow = "RoulettePanel/SoulPart/SoulPartSV/Viewport/SoulPartSVContent/";

class EarlierWheelTest : public HubFixture {
protected:
    Logic::RouletteInfo& Wheel() { return Logic::RouletteInfo::Instance(); }
    RoulettePanel* Open()
    {
        RoulettePanel* panel = OpenPanel<RoulettePanel>();
        if (panel == nullptr) return nullptr;
        // The slots are not there as soon as the panel opens, so both sets are waited for. A
        // timeout gives null, which callers assert on.
        if (!harness->StepUntil([panel] { return panel->SlotsBuilt() && panel->SoulSlotsBuilt(); }, 120, "the slots"))
            return nullptr;
        // Waits just past the fade, so that tests tap and read a panel that has come to rest.
        StepSeconds(RoulettePanel::kFadeDura + 0.05f);
        return panel;
    }
    // `count` treasures of the pack waiting on the wheel record (listed, not owned), in pack order.
    std::vector<std::shared_ptr<Logic::RouletteEquip>> Waiting(std::size_t count)
    {
        std::vector<std::shared_ptr<Logic::RouletteEquip>> waiting;
        for (const Config::RouletteEquipData& record : Mgr::ConfigDataMgr::Instance().GetRouletteConfig()->BaseItemList) {
            if (waiting.size() == count) break;
            auto equip = std::make_shared<Logic::RouletteEquip>();
            equip->Init(record);
            Wheel().EquipList().push_back(equip);
            waiting.push_back(equip);
        }
        return waiting;
    }
    // Position to what the slot there holds: the index among `waiting`, or -1 for the soul score.
    std::map<int, int> Row(const std::vector<std::shared_ptr<Logic::RouletteEquip>>& waiting)
    {
        std::map<int, int> row;
        for (const SoulSlotUI* slot : UI().Get<RoulettePanel>()->SoulSlotList()) {
            const auto at = std::find(waiting.begin(), waiting.end(), slot->SoulEquip());
            row[slot->PosId()] = at != waiting.end() ? static_cast<int>(at - waiting.begin()) : -1;
        }
        return row;
    }
};

} // namespace

TEST_F(EarlierWheelTest, AnEmptyRecordShowsTheWheelWithUntappableIconsAndAnEmptyRow)
{
    RoulettePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->SoulSlotList().empty());
    ASSERT_EQ(panel->WheelSlotList().size(), 8u);
    for (const WheelSlotUI* slot : panel->WheelSlotList()) {
        EXPECT_EQ(slot->SlotType(), WheelSlotType::MainWheelSlot);
        // The icon's order is measured from the panel's own, so it stays above the panel wherever
        // that is sorted.
        EXPECT_EQ(slot->IconCanvas()->SortingOrder(),
                  panel->SceneObject()->GetComponent<Engine::Canvas>()->SortingOrder() + WheelSlotUI::kIconOrderAbovePanel);
        EXPECT_FALSE(slot->BtnIcon()->Enabled());
    }
    EXPECT_FALSE(panel->EquipEntryTipShown());
    EXPECT_FALSE(panel->AttrEntryTipShown());
    EXPECT_TRUE(Wheel().EquipList().empty()) << "the earlier screen grants nothing";
}

TEST_F(EarlierWheelTest, TheRowShowsTheLastWaitingTreasuresAroundTheSoulScore)
{
    struct Case {
        std::size_t waiting;
        bool soul;
        std::map<int, int> row;
        std::size_t stillWaiting;
    };
    // The row has five places, and the soul score takes the middle one, position 2. Of seven
    // waiting, the last five (2 to 6) show and two are left over; with the score only four fit, so
    // 3 and 4 go to its left, 5 and 6 to its right, and three are left. Two waiting fill positions
    // 0 and 1 either way.
    const Case cases[] = {
        {2, false, {{0, 0}, {1, 1}}, 0},
        {2, true, {{0, 0}, {1, 1}, {2, -1}}, 0},
        {7, false, {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}}, 2},
        {7, true, {{0, 3}, {1, 4}, {2, -1}, {3, 5}, {4, 6}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.waiting << " waiting" << (c.soul ? " and the soul score" : ""));
        // A fresh record for each case; otherwise the treasures of the case before would still be
        // listed.
        Logic::RouletteInfo::SetInstance(std::make_shared<Logic::RouletteInfo>());
        Wheel()._canGetSoulScore = c.soul ? 12.f : 0.f;
        const auto waiting = Waiting(c.waiting);
        RoulettePanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Row(waiting), c.row);
        EXPECT_EQ(panel->CanUnlockSoulEquipList().size(), c.stillWaiting);
        for (const SoulSlotUI* slot : panel->SoulSlotList()) {
            const auto* rect = slot->GetGameObject()->GetComponent<Engine::RectTransform>();
            // Positions 0 to 4 lie at x -350, -175, 0, 175 and 350, centred on the row, and zigzag
            // between y 100 and -150.
            EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 175.f * static_cast<float>(slot->PosId()) - 350.f);
            EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, slot->PosId() % 2 == 0 ? 100.f : -150.f);
            EXPECT_EQ(slot->CountText(), slot->SoulEquip()->Id() == SoulSlotUI::kSoulScoreId ? "12" : "");
        }
        // The close takes frames to finish, and the next case needs a newly built panel rather
        // than this one.
        UI().Close<RoulettePanel>();
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<RoulettePanel>() == nullptr; }, 60, "the panel to close"));
    }
}

TEST_F(EarlierWheelTest, TheSoulScoreSlotIsCollectedAndSaved)
{
    Wheel()._canGetSoulScore = 12.f;
    ASSERT_NE(Open(), nullptr);
    // Even with no treasures waiting, the score sits on slot 2.
    ASSERT_TRUE(Tap(kRow + "SoulSlot2/Rim")) << driver->LastFailure();
    Step();
    EXPECT_FLOAT_EQ(Wheel()._canGetSoulScore, 0.f);
    Mgr::ProfileMgr::Get().Flush();
    // Loaded back after the flush, so this checks what was stored and not the record in memory.
    const auto saved = Mgr::ProfileMgr::Get().LoadRouletteInfo();
    ASSERT_NE(saved, nullptr);
    EXPECT_FLOAT_EQ(saved->_canGetSoulScore, 0.f);
}

TEST_F(EarlierWheelTest, ATakenTreasureIsOwnedAtLevelOneAndTheNextWaitingOneTakesItsPlace)
{
    const auto waiting = Waiting(7);
    RoulettePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Five of the seven are shown, so the row begins at index 2 while 0 and 1 wait.
    const auto taken = waiting[2]; // on position 0
    ASSERT_TRUE(Tap(kRow + "SoulSlot0/Rim")) << driver->LastFailure();
    Step();
    EXPECT_TRUE(taken->IsUnlocked());
    EXPECT_EQ(taken->EquipLv().Value(), 1);
    // Taking a treasure turns its listed entry into an owned one and adds no second entry.
    EXPECT_EQ(std::count(Wheel().EquipList().begin(), Wheel().EquipList().end(), taken), 1);
    EXPECT_EQ(Text(kTip), "获得转生法宝<" + Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(taken->Id())->Name + ">");
    EXPECT_TRUE(panel->EquipEntryTipShown());
    // While the taken slot is moving, the whole row refuses taps, not just that slot.
    for (const SoulSlotUI* slot : panel->SoulSlotList()) EXPECT_FALSE(slot->TapEnabled()) << slot->PosId();
    Mgr::ProfileMgr::Get().Flush();
    const auto saved = Mgr::ProfileMgr::Get().LoadRouletteInfo();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->JudgeUnlockAimEquipById(taken->Id()));

    // The slot flies to the wheel and comes back with the first waiting treasure.
    StepSeconds(RoulettePanel::kTakeDura + RoulettePanel::kReturnDelay + RoulettePanel::kTakeDura + 0.1f);
    EXPECT_EQ(Row(waiting).at(0), 0);
    EXPECT_EQ(panel->CanUnlockSoulEquipList().size(), 1u);
    for (const SoulSlotUI* slot : panel->SoulSlotList()) EXPECT_TRUE(slot->TapEnabled()) << slot->PosId();
}

TEST_F(EarlierWheelTest, TheWheelFollowsPutOnsAndThePointsAndTheLevelCostOneHundred)
{
    auto equip = std::make_shared<Logic::RouletteEquip>();
    // The lookup's result is dereferenced at once, so the pack must hold id 2.
    equip->Init(*Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(2));
    Wheel().GetEquip(equip, false);
    *Wheel().SoulAttr().Find(Logic::AttrType::Luck) = 3;
    RoulettePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->AttrPointText(Logic::AttrType::Luck), "3");
    EXPECT_EQ(panel->AttrPointText(Logic::AttrType::Wish), "0");

    ASSERT_EQ(Wheel().TakeOnEquip(equip), Logic::RouletteInfo::TakeOnResult::Equipped);
    // The slots are redrawn on this message, so it is sent after the record has changed.
    Logic::LogicContext::Send("RoulettePanelRefreshWheelSlots");
    Step(2);
    EXPECT_EQ(panel->WheelSlotList()[0]->CurEquip(), equip);
    EXPECT_TRUE(panel->WheelSlotList()[0]->IconShown());
    ASSERT_TRUE(Wheel().TakeOffEquip(equip));
    Logic::LogicContext::Send("RoulettePanelRefreshWheelSlots");
    // A removed icon fades out, so it counts as gone only after the fade time.
    StepSeconds(WheelSlotUI::kFadeDura + 0.05f);
    EXPECT_FALSE(panel->WheelSlotList()[0]->IconShown());

    // The first upgrade takes 100 of the 150, reaches level 2 and gives one point. The 50 left
    // cannot pay for another, so the second call only shows the tip and the score stays as it was.
    Wheel().SetSoulScore(150.f);
    panel->UpgradeWheelLevel();
    EXPECT_FLOAT_EQ(Wheel().SoulScore(), 50.f);
    EXPECT_FLOAT_EQ(Wheel()._soulLv, 2.f);
    EXPECT_EQ(Wheel().SoulAttrPoint(), 1);
    EXPECT_TRUE(panel->AttrEntryTipShown()) << "a point to spend";
    panel->UpgradeWheelLevel();
    Step();
    EXPECT_EQ(Text(kTip), RoulettePanel::kNoSoulTip);
    EXPECT_FLOAT_EQ(Wheel().SoulScore(), 50.f);
}

TEST_F(EarlierWheelTest, TheEarlierWheelWithTheSoulScoreAndWaitingTreasuresReadsWell)
{
    // With the score and treasures both present, the picture covers a slot with a count as well as
    // slots without one.
    Wheel()._canGetSoulScore = 30.f;
    Waiting(3);
    ASSERT_NE(Open(), nullptr);
    StepSeconds(0.5f);
    ExpectMatchesReference("RoulettePanel");
}
