#include "HubFixture.h"
#include "hub/tests/AdRig.h"

#include "data/config/ConfigAssets.h"
#include "data/config/MetaRecords.h"
#include "data/logic/AchieveLogic.h"
#include "data/logic/RouletteEquip.h"
#include "data/logic/RunStateParas.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiScene.h"
#include "hub/RouletteEquipInfo.h"
#include "hub/RouletteFBWheelPanelUIGroup.h"
#include "hub/RouletteWheelPanel.h"
#include "hub/SoulEquipUI.h"
#include "hub/WheelSlotUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using namespace Halvek;
using Halvek::Testing::AdRig;
using Halvek::Testing::HubFixture;

namespace {

const std::string kTab = "RouletteWheelPanel/RouletteFBWheelPanel/";
const std::string kSlots = kTab + "UpRim/WheelBkg/WheelContent/";
const std::string kFilters = kTab + "EquipPart/Rim/TypeToggleGroup/";

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TreasureTabTest : public HubFixture {
protected:
    Logic::RouletteInfo& Wheel() { return Logic::RouletteInfo::Instance(); }
    RouletteFBWheelPanelUIGroup* Tab()
    {
        auto* panel = UI().Get<RouletteWheelPanel>();
        return panel ? panel->MRouletteFbWheelPanelUIGroup() : nullptr;
    }
    // Opens the wheel panel, turns to the treasure tab and waits for its slots and cards.
    RouletteFBWheelPanelUIGroup* OpenTab()
    {
        if (UI().Get<RouletteWheelPanel>() == nullptr && OpenPanel<RouletteWheelPanel>() == nullptr) return nullptr;
        StepSeconds(RouletteWheelPanel::kTabFadeDura + 0.05f);
        if (!Tap("RouletteWheelPanel/BottomPart/TogFB")) return nullptr;
        if (!harness->StepUntil([this] { return Tab()->SlotsBuilt() && Tab()->CardsBuilt(); }, 120, "the slots and cards"))
            return nullptr;
        StepSeconds(RouletteWheelPanel::kTabFadeDura + 0.05f);
        tab_ = Tab();
        return tab_;
    }
    // Waits for a tip to be shown (tips are shown one after the other).
    bool TipShown(const std::string& tip)
    {
        return harness->StepUntil([this, tip] { return Text(kTip) == tip; }, 600, ("the tip " + tip).c_str());
    }
    // Back to the other tab, so that the next TogFB tap opens the treasure tab again.
    void SwitchAway()
    {
        ASSERT_TRUE(Tap("RouletteWheelPanel/BottomPart/TogJP"));
        StepSeconds(RouletteWheelPanel::kTabFadeDura + 0.05f);
    }
    std::shared_ptr<Logic::RouletteEquip> Own(int id, int level = 1)
    {
        auto equip = std::make_shared<Logic::RouletteEquip>();
        equip->Init(*Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(id));
        Wheel().GetEquip(equip, false);
        equip->_equipLv.SetValue(level);
        return equip;
    }
    // The treasure ids of the shown cards, in the order of the list on screen.
    std::vector<int> ShownCardIds()
    {
        std::vector<int> ids;
        for (Engine::GameObject* child : Tab()->FirstSlotSoulEquipUI()->GetGameObject()->Parent()->Children()) {
            const auto* card = child->GetComponent<SoulEquipUI>();
            if (card && child->ActiveSelf()) ids.push_back(card->CurEquip()->Id());
        }
        return ids;
    }
    // The tab lives on while the panel is closed and kept.
    WheelSlotUI* Slot(int id) { return tab_->WheelSlotList().at(static_cast<std::size_t>(id)); }
    RouletteFBWheelPanelUIGroup* tab_ = nullptr;
    // What the detail does on its put-on button: the change in the wheel record, then the message.
    void PutOnAsTheDetailDoes(const std::shared_ptr<Logic::RouletteEquip>& equip)
    {
        const auto result = Wheel().TakeOnEquip(equip);
        if (result != Logic::RouletteInfo::TakeOnResult::Equipped)
            Logic::LogicContext::ShowTip(Logic::RouletteInfo::TakeOnTip(result));
        else
            Logic::LogicContext::Send("RouletteFBWheelPanelTakeOnEquip",
                                      Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip).SetIsEquip(true));
        Step(2);
    }
    // A put-on message the wheel record has not seen: the tab asks the record itself.
    void AskTheTab(const std::shared_ptr<Logic::RouletteEquip>& equip)
    {
        Logic::LogicContext::Send("RouletteFBWheelPanelTakeOnEquip",
                                  Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip).SetIsEquip(true));
        Step(2);
    }
    void TakeOffAsTheDetailDoes(const std::shared_ptr<Logic::RouletteEquip>& equip)
    {
        Wheel().TakeOffEquip(equip);
        Logic::LogicContext::Send("RouletteFBWheelPanelTakeOnEquip",
                                  Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip).SetIsEquip(false));
        StepSeconds(WheelSlotUI::kFadeDura + 0.05f);
    }
    std::shared_ptr<Logic::RouletteInfo> SavedWheel()
    {
        Mgr::ProfileMgr::Get().Flush();
        return Mgr::ProfileMgr::Get().LoadRouletteInfo();
    }
};

} // namespace

TEST_F(TreasureTabTest, ANewWheelRecordIsGivenTheFirstTreasureQuietlyAndItsCardLeadsTheList)
{
    ASSERT_NE(OpenTab(), nullptr);
    ASSERT_EQ(Wheel().EquipList().size(), 1u);
    const auto& first = Wheel().EquipList()[0];
    EXPECT_EQ(first->Id(), RouletteFBWheelPanelUIGroup::kFirstEquipId);
    EXPECT_TRUE(first->IsUnlocked());
    EXPECT_EQ(first->EquipLv().Value(), 1);
    EXPECT_FALSE(channel.Sent("TipPanelShowTip")) << "granted without the \"got\" tip";
    ASSERT_NE(Tab()->FirstSlotSoulEquipUI(), nullptr);
    EXPECT_EQ(Tab()->FirstSlotSoulEquipUI()->CurEquip(), first);
    EXPECT_EQ(ShownCardIds().front(), RouletteFBWheelPanelUIGroup::kFirstEquipId);
    EXPECT_TRUE(Tab()->FirstSlotSoulEquipUI()->LooksOwned());
    EXPECT_EQ(Tab()->FirstSlotSoulEquipUI()->RimSprite(), SoulEquipUI::RimPath(0));
    // The opening clears the new-treasure flag, tells the others and saves the grant.
    EXPECT_FALSE(Wheel().hasNewUnlockEquipTip);
    EXPECT_TRUE(channel.Sent("RoulettePanelShowEquipEntryTip"));
    EXPECT_TRUE(channel.Sent("BeginSecondPageRefreshRouletteTip"));
    const auto saved = SavedWheel();
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->EquipList().size(), 1u);
    EXPECT_EQ(saved->EquipList()[0]->Id(), RouletteFBWheelPanelUIGroup::kFirstEquipId);
    EXPECT_FALSE(saved->hasNewUnlockEquipTip);
}

TEST_F(TreasureTabTest, APackWithoutTheFirstTreasureIsLoggedAndTheRestIsBuilt)
{
    const std::filesystem::path file = harness->ContentDir() / "Config" / "RouletteConfig.json";
    const std::string original = ReadFile(file);
    nlohmann::json pack = nlohmann::json::parse(original);
    auto& items = pack["BaseItemList"];
    items.erase(std::remove_if(items.begin(), items.end(), [](const nlohmann::json& r) { return r["ID"] == 17; }), items.end());
    ASSERT_TRUE(Mgr::ResMgr::Instance().ReplaceConfigAsset("RouletteConfig", pack.dump()));
    struct Restore {
        std::string text;
        ~Restore() { Mgr::ResMgr::Instance().ReplaceConfigAsset("RouletteConfig", text); }
    } restore{original};

    ASSERT_NE(OpenTab(), nullptr);
    EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Error, "id 17"));
    EXPECT_TRUE(Wheel().EquipList().empty());
    EXPECT_EQ(Tab()->AllSoulEuqipUIList().size(), items.size());
    EXPECT_EQ(Tab()->FirstSlotSoulEquipUI(), nullptr);
    EXPECT_EQ(Tab()->WheelSlotList().size(), 8u);
}

TEST_F(TreasureTabTest, OwnedCardsComeFirstInReverseOrderAndTheFiltersPickByKindAndOwnership)
{
    Own(17);
    Own(2); // Battle
    Own(5); // Event
    ASSERT_NE(OpenTab(), nullptr);
    // Configuration order 17, 1, 2, 3, 4, 5, 6, 7; owned 17, 2, 5.
    EXPECT_EQ(ShownCardIds(), (std::vector<int>{5, 2, 17, 1, 3, 4, 6, 7}));
    EXPECT_EQ(Tab()->FirstSlotSoulEquipUI()->CurEquip()->Id(), 5);

    struct Case {
        const char* toggle;
        bool ownedOnly;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"AllToggle", false, {5, 2, 17, 1, 3, 4, 6, 7}},
        {"AllToggle", true, {5, 2, 17}},
        {"FightToggle", false, {2, 4, 6, 7}},
        {"FightToggle", true, {2}},
        {"EventToggle", false, {5, 3}},
        {"EventToggle", true, {5}},
        {"HelpToggle", false, {17, 1}},
        {"HelpToggle", true, {17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.toggle) + (c.ownedOnly ? ", owned only" : ""));
        // The type first with the owned-only filter off, then the owned-only filter as asked.
        if (Tab()->UnlockToggle()->IsOn()) {
            ASSERT_TRUE(Tap(kTab + "EquipPart/Rim/UnlockToggle"));
        }
        ASSERT_TRUE(Tap(kFilters + c.toggle)) << driver->LastFailure();
        if (c.ownedOnly) {
            ASSERT_TRUE(Tap(kTab + "EquipPart/Rim/UnlockToggle"));
        }
        Step();
        EXPECT_EQ(ShownCardIds(), c.shown);
    }
    // Owned only under Help, then Fight chosen: its owned treasure; the owned-only filter turned off
    // under it shows every treasure of that type again.
    ASSERT_TRUE(Tab()->UnlockToggle()->IsOn());
    ASSERT_TRUE(Tap(kFilters + "FightToggle"));
    ASSERT_EQ(ShownCardIds(), (std::vector<int>{2}));
    ASSERT_TRUE(Tap(kTab + "EquipPart/Rim/UnlockToggle"));
    EXPECT_EQ(ShownCardIds(), (std::vector<int>{2, 4, 6, 7}));
}

TEST_F(TreasureTabTest, TheSlotsRingTheWheelClockwiseAndOnlyTheFirstThreeAreOpen)
{
    ASSERT_NE(OpenTab(), nullptr);
    struct Case {
        int id;
        Engine::Vector2 position;
        float rotation;
        Engine::Vector2 lock;
    };
    const Case cases[] = {
        {0, {0, 340}, 0, {0, -45}},       {1, {227, 227}, -45, {0, -25}},   {2, {330, 0}, -90, {0, -35}},
        {3, {227, -227}, -135, {0, -25}}, {4, {0, -340}, -180, {0, -45}},   {5, {-227, -227}, -225, {0, -25}},
        {6, {-330, 0}, -270, {0, -35}},   {7, {-227, 227}, -315, {0, -25}},
    };
    ASSERT_EQ(Tab()->WheelSlotList().size(), 8u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        WheelSlotUI* slot = Slot(c.id);
        EXPECT_EQ(slot->PosId(), c.id);
        const auto* rect = slot->GetGameObject()->GetComponent<Engine::RectTransform>();
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, c.position.x);
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, c.position.y);
        EXPECT_FLOAT_EQ(rect->LocalRotation(), c.rotation);
        const auto* lock = slot->ImgLock()->GetGameObject()->GetComponent<Engine::RectTransform>();
        EXPECT_FLOAT_EQ(lock->AnchoredPosition().y, c.lock.y);
        EXPECT_EQ(slot->IsUnlocked(), c.id < 3);
        EXPECT_EQ(slot->LockShown(), c.id >= 3);
        EXPECT_EQ(slot->SlotType(), WheelSlotType::FBWheelSlot);
        ASSERT_NE(slot->IconCanvas(), nullptr);
        EXPECT_TRUE(slot->IconCanvas()->OverrideSorting());
        EXPECT_EQ(slot->IconCanvas()->SortingOrder(),
                  UI().Get<RouletteWheelPanel>()->SceneObject()->GetComponent<Engine::Canvas>()->SortingOrder() +
                      WheelSlotUI::kIconOrderAbovePanel);
        EXPECT_TRUE(slot->BtnIcon()->Enabled());
    }
    // Slots 3 and 4 only tell how they open.
    for (const auto& [id, tip] : {std::pair{3, WheelSlotUI::kSlot3Tip}, std::pair{4, WheelSlotUI::kSlot4Tip}}) {
        ASSERT_TRUE(Tap(kSlots + "WheelSlot" + std::to_string(id) + "/Lock")) << driver->LastFailure();
        Step();
        EXPECT_TRUE(TipShown(tip));
        EXPECT_EQ(UI().Get<ConfirmPanel>(), nullptr);
    }
    EXPECT_FALSE(Wheel().IsWheelSlotUnlocked(3));
    EXPECT_FALSE(Wheel().IsWheelSlotUnlocked(4));
}

TEST_F(TreasureTabTest, OneAdOpensTheLastThreeSlotsOnceEvenWhenTappedAgainOrPaidTwice)
{
    AdRig ads(*harness);
    ASSERT_NE(OpenTab(), nullptr);
    ASSERT_TRUE(Tap(kSlots + "WheelSlot6/Lock"));
    ASSERT_EQ(DialogText(), WheelSlotUI::kAdAsk);
    ASSERT_TRUE(Answer(kConfirm));
    ads.Settle(2.f);
    // The ad has paid: 5, 6 and 7 are open in the record at once and their locks fade.
    EXPECT_EQ(Wheel().UnlockWheelSlotsList(), (std::vector<int>{0, 1, 2, 5, 6, 7}));
    const int* recorded = Logic::GeneralInfo::Instance().AdRecord.Find(Logic::AdType::UnlockWheelSlot);
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(*recorded, 1);
    for (int id : {5, 6, 7}) EXPECT_FALSE(Slot(id)->LockTakesTaps()) << id;
    // A second ad is paid out for the same slots: nothing is listed twice.
    Logic::RouletteInfo& wheel = Wheel();
    for (int id : {5, 6, 7}) wheel.UnlockWheelSlot(id);
    EXPECT_EQ(Wheel().UnlockWheelSlotsList(), (std::vector<int>{0, 1, 2, 5, 6, 7}));

    StepSeconds(WheelSlotUI::kFadeDura + 0.1f);
    for (int id : {5, 6, 7}) {
        EXPECT_TRUE(Slot(id)->IsUnlocked()) << id;
        EXPECT_FALSE(Slot(id)->LockShown()) << id;
    }
    EXPECT_TRUE(Slot(3)->LockShown());
    // Kept on disk with the ad counted.
    const auto saved = SavedWheel();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->UnlockWheelSlotsList(), (std::vector<int>{0, 1, 2, 5, 6, 7}));
    const auto general = Mgr::ProfileMgr::Get().LoadGeneralInfo();
    ASSERT_NE(general, nullptr);
    ASSERT_NE(general->AdRecord.Find(Logic::AdType::UnlockWheelSlot), nullptr);
    EXPECT_EQ(*general->AdRecord.Find(Logic::AdType::UnlockWheelSlot), 1);
    // The opened slots take treasures.
    auto equip = Own(2);
    for (int id : {3, 4, 5}) PutOnAsTheDetailDoes(Own(id));
    PutOnAsTheDetailDoes(equip);
    EXPECT_EQ(equip->CurWheelSlotId(), 5);
    EXPECT_EQ(Slot(5)->CurEquip(), equip);
}

TEST_F(TreasureTabTest, ALockTapDuringItsFadeAsksNothingAndAFailedAdChangesNothing)
{
    ASSERT_NE(OpenTab(), nullptr);
    // Without an ad network the video fails: the tip, and the slots stay shut.
    ASSERT_TRUE(Tap(kSlots + "WheelSlot5/Lock"));
    ASSERT_EQ(DialogText(), WheelSlotUI::kAdAsk);
    ASSERT_TRUE(Answer(kConfirm));
    ASSERT_TRUE(harness->StepUntil([this] { return Text(kTip) == Mgr::ADMgr::kFailTip; }, 120, "the failure tip"));
    EXPECT_EQ(Wheel().UnlockWheelSlotsList(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Slot(5)->LockTakesTaps());
    EXPECT_EQ(Logic::GeneralInfo::Instance().AdRecord.Find(Logic::AdType::UnlockWheelSlot), nullptr);

    // An unlock under way: the fading lock takes no tap, so no second question (and no second ad).
    for (int id : {5, 6, 7}) Wheel().UnlockWheelSlot(id);
    Step();
    EXPECT_FALSE(Slot(7)->LockTakesTaps());
    Tap(kSlots + "WheelSlot7/Lock");
    Step(3);
    EXPECT_EQ(UI().Get<ConfirmPanel>(), nullptr);
    StepSeconds(WheelSlotUI::kFadeDura + 0.1f);
    EXPECT_TRUE(Slot(7)->IsUnlocked());
}

TEST_F(TreasureTabTest, APutOnShowsTheSlotTheWheelRecordChoseAndARefusalSaysWhy)
{
    ASSERT_NE(OpenTab(), nullptr);
    auto a = Own(1), b = Own(2), c = Own(3), d = Own(4);
    Logic::LogicContext::Send("RouletteFBWheelPanelRefreshEquips");
    Step();
    for (const auto& equip : {a, b, c}) PutOnAsTheDetailDoes(equip);
    EXPECT_TRUE(TipShown(RouletteFBWheelPanelUIGroup::kTakeOnTip));
    for (int id : {0, 1, 2}) EXPECT_TRUE(Slot(id)->IconShown()) << id;
    EXPECT_EQ(Slot(0)->CurEquip(), a);
    EXPECT_EQ(Slot(1)->CurEquip(), b);
    EXPECT_EQ(Slot(2)->CurEquip(), c);
    EXPECT_TRUE(channel.Sent("RoulettePanelRefreshWheelSlots"));
    // Its card shows the mark.
    const auto card = std::find_if(Tab()->AllSoulEuqipUIList().begin(), Tab()->AllSoulEuqipUIList().end(),
                                   [&](const SoulEquipUI* s) { return s->CurEquip() == b; });
    ASSERT_NE(card, Tab()->AllSoulEuqipUIList().end());
    EXPECT_TRUE((*card)->EquipedShown());

    // The three open slots are full.
    AskTheTab(d);
    EXPECT_TRUE(TipShown("无法继续装备！请先解锁转生轮槽位！"));
    EXPECT_FALSE(d->IsEquiped());

    // Off slot 1, and the next one goes there: the first free open slot by position.
    TakeOffAsTheDetailDoes(b);
    EXPECT_EQ(Slot(1)->CurEquip(), nullptr);
    EXPECT_FALSE(Slot(1)->IconShown());
    EXPECT_FALSE((*card)->EquipedShown());
    EXPECT_EQ(b->CurWheelSlotId(), -1);
    PutOnAsTheDetailDoes(d);
    EXPECT_EQ(d->CurWheelSlotId(), 1);
    EXPECT_EQ(Slot(1)->CurEquip(), d);
    EXPECT_TRUE(Slot(1)->IconShown());

    // A message naming a treasure the record has not put on: the tab asks the record itself.
    AskTheTab(b);
    EXPECT_TRUE(TipShown("无法继续装备！请先解锁转生轮槽位！"));
    EXPECT_FALSE(b->IsEquiped());
    // And one it can serve: the treasure goes on the first free slot, shown there.
    TakeOffAsTheDetailDoes(d);
    AskTheTab(b);
    EXPECT_EQ(b->CurWheelSlotId(), 1);
    EXPECT_EQ(Slot(1)->CurEquip(), b);
    TakeOffAsTheDetailDoes(b);
    PutOnAsTheDetailDoes(d);

    // All eight open and full.
    for (int id = 3; id < 8; ++id) Wheel().UnlockWheelSlot(id);
    StepSeconds(WheelSlotUI::kFadeDura + 0.1f);
    // The pack has seven treasures; two outside it fill the wheel.
    const auto outside = [this](int id) {
        auto equip = std::make_shared<Logic::RouletteEquip>(id);
        equip->isUnlocked = true;
        Wheel().EquipList().push_back(equip);
        return equip;
    };
    for (const auto& equip : {Own(5), Own(6), Wheel().EquipList()[0], b, outside(98)}) PutOnAsTheDetailDoes(equip);
    EXPECT_TRUE(Wheel().IsWheelFull());
    EXPECT_EQ(Wheel().FirstFreeWheelSlot(), -1);
    for (int id = 0; id < 8; ++id) EXPECT_NE(Slot(id)->CurEquip(), nullptr) << id;
    AskTheTab(outside(99));
    EXPECT_TRUE(TipShown("法宝莲轮已满！无法继续装备！"));
    const auto saved = SavedWheel();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->EquipOnSlot(1)->Id(), d->Id());
}

TEST_F(TreasureTabTest, ASlotOpenedWhileThePanelLivesIsOpenAtTheNextOpening)
{
    ASSERT_NE(OpenTab(), nullptr);
    for (int id : {1, 2, 3}) PutOnAsTheDetailDoes(Own(id));
    // Back to the hub: the panel is closed and kept with its tab.
    ASSERT_TRUE(Tap("RouletteWheelPanel/TitleBkg/Return"));
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<RouletteWheelPanel>() == nullptr; }, 60, "the panel to close"));
    // The achievement <无法无天> (id 3) opens slot 3 without the tab hearing of it.
    Logic::AchieveLogic achieve;
    achieve.id = 3;
    achieve.hasReached = true;
    achieve.GetReward();
    ASSERT_TRUE(Wheel().IsWheelSlotUnlocked(3));
    EXPECT_FALSE(Slot(3)->IsUnlocked());

    ASSERT_NE(OpenTab(), nullptr);
    EXPECT_TRUE(Slot(3)->IsUnlocked());
    EXPECT_FALSE(Slot(3)->LockShown());
    EXPECT_TRUE(Slot(4)->LockShown());
    const auto fourth = Own(4);
    PutOnAsTheDetailDoes(fourth);
    EXPECT_EQ(fourth->CurWheelSlotId(), 3);
    EXPECT_EQ(Slot(3)->CurEquip(), fourth);
    EXPECT_TRUE(TipShown(RouletteFBWheelPanelUIGroup::kTakeOnTip));
}

TEST_F(TreasureTabTest, ACardOpensItsTreasuresDetailToPutOnAndAnOccupiedSlotToTakeOff)
{
    ASSERT_NE(OpenTab(), nullptr);
    const auto first = Wheel().EquipList()[0];
    ASSERT_TRUE(Tap(kTab + "EquipPart/Rim/EquipSView/Viewport/EquipContent/SoulEquip17")) << driver->LastFailure();
    // An empty slot's icon is hidden and takes no tap.
    EXPECT_FALSE(Tap(kSlots + "WheelSlot0/Icon"));
    PutOnAsTheDetailDoes(first);
    ASSERT_TRUE(Tap(kSlots + "WheelSlot0/Icon")) << driver->LastFailure();
    ASSERT_EQ(channel.opened, (std::vector<std::string>{"RouletteEquipInfo", "RouletteEquipInfo"}));
    const auto* card = std::any_cast<Logic::ShowSoulEquipInfoPara>(&channel.paras[0]);
    const auto* slot = std::any_cast<Logic::ShowSoulEquipInfoPara>(&channel.paras[1]);
    ASSERT_TRUE(card && slot);
    EXPECT_EQ(card->CurSoulEquip, first);
    EXPECT_TRUE(card->IsEquip);
    EXPECT_EQ(slot->CurSoulEquip, first);
    EXPECT_FALSE(slot->IsEquip);
}

// The equipped treasure's icon has a canvas of its own; it draws over the wheel but under the treasure
// detail opened over the wheel, and under the detail's question.
TEST_F(TreasureTabTest, TheEquippedIconDrawsUnderTheTreasureDetailAndItsQuestion)
{
    ASSERT_NE(OpenTab(), nullptr);
    const auto first = Wheel().EquipList()[0];
    PutOnAsTheDetailDoes(first);
    Wheel().SetSoulScore(1000.f);
    Engine::GameObject* icon = Slot(0)->ImgIcon()->GetGameObject();
    // Where in the drawing order the first and the last graphic of `o` (and its children) come.
    auto drawn = [this](const Engine::GameObject* o) {
        const Engine::UiScene scene = Engine::UiScene::Collect(harness->GetApp().GetWorld());
        std::pair<int, int> at{-1, -1};
        for (std::size_t i = 0; i < scene.entries.size(); ++i) {
            const Engine::GameObject* g = scene.entries[i].graphic->GetGameObject();
            if (g != o && !g->IsChildOf(o)) continue;
            if (at.first < 0) at.first = static_cast<int>(i);
            at.second = static_cast<int>(i);
        }
        return at;
    };
    ASSERT_GE(drawn(icon).first, 0);
    EXPECT_GT(drawn(icon).first, drawn(UI().Get<RouletteWheelPanel>()->SceneObject()->Find("RouletteFBWheelPanel")).first);

    RouletteEquipInfo* detail =
        OpenPanel<RouletteEquipInfo>(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(first).SetIsEquip(false));
    ASSERT_NE(detail, nullptr);
    StepSeconds(RouletteEquipInfo::kFadeDura + 0.05f);
    EXPECT_LT(drawn(icon).second, drawn(detail->SceneObject()).first);
    ASSERT_TRUE(Tap("RouletteEquipInfo/ChooseOptions/Upgrade")) << driver->LastFailure();
    ASSERT_FALSE(DialogText().empty());
    EXPECT_LT(drawn(icon).second, drawn(UI().Get<ConfirmPanel>()->SceneObject()).first);
    EXPECT_LT(drawn(icon).second, drawn(detail->SceneObject()).first);
}

TEST_F(TreasureTabTest, TheSoulScoreIsShownAndFollowedWhileTheTabIsOpenWithOneSubscription)
{
    Wheel().SetSoulScore(42.5f);
    ASSERT_NE(OpenTab(), nullptr);
    EXPECT_EQ(Tab()->SoulCountText(), "42.5");
    SwitchAway();
    ASSERT_NE(OpenTab(), nullptr);
    channel.sent.clear();
    Wheel().SetSoulScore(7.f);
    EXPECT_EQ(Tab()->SoulCountText(), "7");
    EXPECT_EQ(std::count(channel.sent.begin(), channel.sent.end(), "RouletteJPWheelPanelUIGroupRefreshSoulCount"), 1)
        << "one subscription however often the tab opens";
}

TEST_F(TreasureTabTest, TheTabWithOwnedAnEquippedAndLockedSlotsReadsWell)
{
    Own(2, 3);
    Own(5, 5);
    Own(4, 1);
    ASSERT_NE(OpenTab(), nullptr);
    PutOnAsTheDetailDoes(Wheel().EquipList()[1]);
    PutOnAsTheDetailDoes(Wheel().EquipList()[0]);
    StepSeconds(4.f); // the tips have gone

    ExpectMatchesReference("TreasureTab");
}
