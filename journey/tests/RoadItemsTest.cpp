/*
 * Checks what the road brings to the pilgrim: where an item or marker is placed, how it moves,
 * what a contact sets off and how it leaves. A test takes the screen from OpenQuietRoad, asks it
 * for an item or marker and then waits for it in TravelItems, since the widget arrives some frames
 * after the request. The contact is either handed straight to OnTriggerEnter2D or brought about by
 * moving the road until the physics reports it. The outcome is read from the pick counter, the
 * player's state and the panel's travel state.
 */
#include "JourneyFixture.h"

#include "journey/CharacterUI.h"
#include "journey/JourneyEvents.h"
#include "journey/TravelItem.h"

#include "data/config/TravelRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/JourneyScreen.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/LayoutRebuilder.h"
#include "events/graph/EventTree.h"
#include "events/graph/OccurEvePara.h"

#include <algorithm>
#include <string>

namespace Halvek::Testing {

namespace {

using Config::AchieveActionType;
using Config::TravelItemType;

class RoadItemsTest : public JourneyFixture {
protected:
    static constexpr const char* kFigure = "Ground/PartnerMask/PartnerPart/Player";

    void SetUp() override
    {
        // The base set-up comes first, then the pick count starts from zero. The tests still
        // compare with a count taken beforehand, so they rest on the difference alone.
        JourneyFixture::SetUp();
        Logic::GeneralInfo::Instance().achieveProcessDic.Set(AchieveActionType::CharacterType_Pick, 0);
    }

    // The journey screen with its leg running but held, and the road empty: the tests bring the items.
    // The row is laid out as a drawn frame lays it out, so that the figure stands where the player sees it.
    MainPanel* OpenQuietRoad()
    {
        MainPanel* panel = OpenWalking();
        if (panel == nullptr) return nullptr;
        // Holding the leg before clearing keeps it from walking on while the road empties. The 0.6
        // s outlast the 0.5 s a removed item takes to shrink away, so no leftover widget is there
        // when the test starts.
        panel->SetIsPauseTravel(true);
        panel->ClearTravelItem();
        StepSeconds(0.6f);
        Engine::LayoutRebuilder::RebuildAll(harness->GetApp().GetWorld());
        return panel;
    }
    // Steps the app frame by frame, the road moving as a running leg moves it.
    void Roll(MainPanel& panel, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // The held leg does not move its items, so the road is moved by hand, one frame's
            // worth, and the step after it lets the physics see the new position. At 320 a second
            // a frame is about 5.3 units.
            panel.RefreshTravelItemPos(kFrame);
            Step(1);
        }
    }
    bool StepUntilItems(MainPanel& panel, std::size_t n)
    {
        // Passes with n items or more, so a caller that needs an exact number checks the size
        // itself.
        return harness->StepUntil([&panel, n] { return panel.TravelItems().size() >= n; }, 60, "the road widgets");
    }
    const Config::TravelEveData* Record(TravelItemType type)
    {
        return Mgr::ConfigDataMgr::Instance().GetTravelEveDataByType(type);
    }
    static Engine::Trigger2D Contact(const std::string& tag)
    {
        // Only the tag is filled in; handing this to OnTriggerEnter2D tests the reaction to a
        // contact without any overlap on the road.
        Engine::Trigger2D t;
        t.tag = tag;
        return t;
    }
    int Picks() { return Logic::GeneralInfo::Instance().AchieveProcess(AchieveActionType::CharacterType_Pick); }
    int RoadWidgets(const std::string& name)
    {
        Engine::GameObject* part = Widget("Ground/TravelItemPart");
        // Counts the widgets themselves, which can outlive their entry in TravelItems while they
        // shrink. A missing parent gives -1, so that an expected 0 cannot pass by mistake.
        if (part == nullptr) return -1;
        int n = 0;
        for (Engine::GameObject* c : part->Children()) n += c->Name() == name;
        return n;
    }
};

TEST_F(RoadItemsTest, AWidgetIsPlacedFromTheFigureAndTheRowScaleAndMovesAtRoadSpeed)
{
    MainPanel* panel = OpenQuietRoad();
    ASSERT_NE(panel, nullptr);
    Engine::RectTransform* figure = Widget(kFigure)->Transform();
    Engine::RectTransform* row = Widget("Ground/PartnerMask/PartnerPart")->Transform();
    const Engine::Vector2 figureAt = figure->AnchoredPosition();
    const Engine::Vector2 rowScale = row->LocalScale();
    struct Case {
        float x, scale, offset;
        Engine::Vector2 expected;
    };
    // The expected x is (figure x - 1145) * row scale - 67 + offset: for 945 at scale 0.5 with
    // offset 1280 that is -100 - 67 + 1280 = 1213 - 100 = 1113. The row scale acts on the figure's
    // distance from 1145 and leaves the offset alone; y stays at -70.
    const Case cases[] = {
        {1145.f, 1.f, 1280.f, {1213.f, -70.f}},
        {1145.f, 0.5f, 0.f, {-67.f, -70.f}},
        {945.f, 0.5f, 1280.f, {1113.f, -70.f}},
        {862.5f, 1.f, 0.f, {-349.5f, -70.f}},
    };
    for (const Case& c : cases) {
        figure->SetAnchoredPosition({c.x, figureAt.y});
        row->SetLocalScale({c.scale, 1.f});
        const Engine::Vector2 at = panel->TravelItemPos(c.offset);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << "figure x " << c.x << ", scale " << c.scale;
        EXPECT_FLOAT_EQ(at.y, c.expected.y);
    }
    // The figure and the row go back to their laid-out values, because the checks below measure
    // against the real layout.
    figure->SetAnchoredPosition(figureAt);
    row->SetLocalScale(rowScale);

    // The laid-out row puts the pilgrim at its right end, and a widget made with offset 0 stands on it.
    EXPECT_NEAR(figure->AnchoredPosition().x, 2500.f - 275.f / 2.f, 1.f);
    // The item position is relative to its parent, so the parent's own position is added before
    // comparing with the figure's.
    const float roadAt = Widget("Ground/TravelItemPart")->Transform()->Position().x + panel->TravelItemPos(0.f).x;
    EXPECT_NEAR(roadAt, figure->Position().x, 2.f);

    panel->CreateTravelItem(Record(TravelItemType::Building), {});
    ASSERT_TRUE(StepUntilItems(*panel, 1));
    BaseTravelItem* item = panel->TravelItems()[0];
    const Engine::Vector2 placed = item->Frame()->AnchoredPosition();
    EXPECT_FLOAT_EQ(placed.x, panel->TravelItemPos(MainPanel::kTravelItemOffset).x);
    EXPECT_FLOAT_EQ(placed.y, -70.f);
    EXPECT_EQ(item->GetGameObject()->Parent(), Widget("Ground/TravelItemPart"));

    // 60 frames of 1/60 s: 320 to the left, height unchanged.
    for (int i = 0; i < 60; ++i) panel->RefreshTravelItemPos(kFrame);
    EXPECT_NEAR(item->Frame()->AnchoredPosition().x, placed.x - 320.f, 0.01f);
    EXPECT_FLOAT_EQ(item->Frame()->AnchoredPosition().y, -70.f);
}

TEST_F(RoadItemsTest, ATriggeredItemStopsAndIgnoresContactsEvenWhileShrinking)
{
    MainPanel* panel = OpenQuietRoad();
    ASSERT_NE(panel, nullptr);
    panel->CreateTravelItem(Record(TravelItemType::Building), {});
    ASSERT_TRUE(StepUntilItems(*panel, 1));
    BaseTravelItem* item = panel->TravelItems()[0];
    // Watches the object without relying on the raw item pointer, which must not be used once the
    // object is destroyed; the reference then reads null.
    const Engine::Ref<Engine::GameObject> go(item->GetGameObject());
    const int picks = Picks();

    // The building's effect is over within this call, so the pick is counted and the item has left
    // the list before any frame is stepped.
    item->OnTriggerEnter2D(Contact("Player"));
    EXPECT_TRUE(item->IsTri());
    EXPECT_EQ(Picks(), picks + 1);
    EXPECT_TRUE(panel->TravelItems().empty()) << "its effect over, the item asks to be removed";
    EXPECT_TRUE(item->IsShrinking());

    const float x = item->Frame()->AnchoredPosition().x;
    // A whole second of movement would shift a live item by 320; a triggered one must stay where
    // it was touched.
    item->Move(1.f);
    EXPECT_FLOAT_EQ(item->Frame()->AnchoredPosition().x, x);
    StepSeconds(0.1f);
    EXPECT_GT(item->Frame()->LocalScale().x, 1.f) << "growing first";
    // This contact comes while the item grows and the one below while it shrinks, 0.1 s and 0.35 s
    // after the first. Neither may count a second pick.
    item->OnTriggerEnter2D(Contact("Player"));
    StepSeconds(0.25f);
    EXPECT_LT(item->Frame()->LocalScale().x, 1.f) << "then shrinking";
    item->OnTriggerEnter2D(Contact("Player"));
    EXPECT_EQ(Picks(), picks + 1);

    StepSeconds(0.3f);
    EXPECT_EQ(go.Get(), nullptr) << "gone after 0.5 s";
}

TEST_F(RoadItemsTest, AContactNotTaggedPlayerDoesNothing)
{
    MainPanel* panel = OpenQuietRoad();
    ASSERT_NE(panel, nullptr);
    // The callback fails the test if it ever runs, so a marker that ended the leg by mistake is
    // caught even if its flags looked right.
    panel->CreateTravelArea(600.f, [] { ADD_FAILURE() << "the marker ended the leg"; });
    ASSERT_TRUE(StepUntilItems(*panel, 1));
    BaseTravelItem* marker = panel->TravelItems()[0];
    const int picks = Picks();
    // The tag has to match exactly: "player" differs from "Player" only in case and is still
    // ignored.
    for (const char* tag : {"Untagged", "player", "Enemy", ""}) {
        marker->OnTriggerEnter2D(Contact(tag));
        EXPECT_FALSE(marker->IsTri()) << tag;
    }
    EXPECT_EQ(Picks(), picks);
    EXPECT_EQ(panel->TravelItems().size(), 1u);
    EXPECT_TRUE(panel->IsTravel());
}

TEST_F(RoadItemsTest, AnItemRecordGivesItsItemToThePilgrimThroughTheTrigger)
{
    MainPanel* panel = OpenQuietRoad();
    ASSERT_NE(panel, nullptr);
    // One entry, so that whichever item type is drawn the pilgrim gets the dry bread.
    Config::TravelEveData bread = *Record(TravelItemType::Item);
    // The record is copied before it is cut down, so the shared configuration keeps its full list
    // for other tests.
    bread.ItemsData.resize(1);
    ASSERT_EQ(bread.ItemsData[0].Type, Config::ItemType::Food);
    Logic::GeneralInfo& info = Logic::GeneralInfo::Instance();
    // Find gives null when no food has been used yet, which counts as zero.
    const int* usedBefore = info.r_UseItemCount.Find(Config::ItemType::Food);
    const int used = usedBefore != nullptr ? *usedBefore : 0;
    const int picks = Picks();
    bool finished = false;

    panel->CreateTravelItem(
        &bread, [&finished] { finished = true; }, 160.f);
    ASSERT_TRUE(StepUntilItems(*panel, 1));
    BaseTravelItem* item = panel->TravelItems()[0];
    // 80 wide both: the trigger meets the figure 80 before it, 0.25 s at 320 a second.
    Roll(*panel, 12);
    EXPECT_FALSE(item->IsTri()) << "no contact while 96 away";
    Roll(*panel, 6);
    EXPECT_TRUE(item->IsTri());
    EXPECT_EQ(Picks(), picks + 1);
    const int* usedAfter = info.r_UseItemCount.Find(Config::ItemType::Food);
    ASSERT_NE(usedAfter, nullptr);
    EXPECT_EQ(*usedAfter, used + 1) << "the bread is given and eaten";
    EXPECT_TRUE(panel->TravelItems().empty());
    // The effect and the removal come with the contact, but the finish callback waits for the
    // eating tip, so it is awaited separately.
    EXPECT_TRUE(harness->StepUntil([&finished] { return finished; }, 600, "the eating tip to end"));
}

TEST_F(RoadItemsTest, ABranchRecordPausesTheLegAndOpensItsEvent)
{
    JourneyEvents events;
    Logic::JourneyScreen::Install(&events);
    // Takes the global pointer back even when an ASSERT leaves the test early. Being declared
    // after events, it is destroyed first, so the screen hook does not outlive the object it
    // points to.
    struct Uninstall {
        ~Uninstall() { Logic::JourneyScreen::Install(nullptr); }
    } uninstall;
    MainPanel* panel = OpenQuietRoad();
    ASSERT_NE(panel, nullptr);
    const Config::TravelEveData* branch = Record(TravelItemType::Branch);
    ASSERT_NE(branch, nullptr);
    panel->CreateTravelItem(branch, {}, 160.f);
    ASSERT_TRUE(StepUntilItems(*panel, 1));
    auto* item = dynamic_cast<TravelItem*>(panel->TravelItems()[0]);
    ASSERT_NE(item, nullptr);
    // The event is already drawn when the item appears, and is marked as travelled before any
    // contact.
    const Config::EventTreeData* aim = item->GetAimEve();
    ASSERT_NE(aim, nullptr);
    const auto& travelled = Player().TraveledEvents;
    EXPECT_NE(std::find(travelled.begin(), travelled.end(), aim->Guid), travelled.end()) << "later draws skip it";

    // The leg walks on and brings the item to the pilgrim.
    panel->SetIsPauseTravel(false);
    ASSERT_TRUE(harness->StepUntil([item] { return item->IsTri(); }, 60, "the contact"));
    EXPECT_TRUE(panel->IsPauseTravel());
    ASSERT_TRUE(harness->StepUntil([] { return Event::EventTree::currentEvent != nullptr; }, 300, "the branch event"));
    EXPECT_EQ(std::string(Player().curEventGuid), aim->Guid);
}

TEST_F(RoadItemsTest, TheMarkerEndsTheLegAndAStaleOneIsDropped)
{
    MainPanel* panel = OpenQuietRoad();
    ASSERT_NE(panel, nullptr);

    // Asked for in one leg, arriving after the road was cleared: dropped, the next leg goes on.
    bool staleEnded = false;
    // The road is cleared before the marker's widget has arrived, so there is nothing in the list
    // to remove yet; the pending request itself has to be dropped. Thirty frames give a late
    // arrival time to show up.
    panel->CreateTravelArea(0.f, [&staleEnded] { staleEnded = true; });
    panel->ClearTravelItem();
    Roll(*panel, 30);
    EXPECT_FALSE(staleEnded);
    EXPECT_TRUE(panel->TravelItems().empty());
    EXPECT_EQ(RoadWidgets("TravelArea"), 0);
    EXPECT_TRUE(panel->IsTravel());

    // A marker behind the pilgrim (a leg already walked beyond its length) stands on the pilgrim.
    panel->CreateTravelArea(-500.f, [panel] { panel->OverTravel(); });
    ASSERT_TRUE(StepUntilItems(*panel, 1));
    EXPECT_FLOAT_EQ(panel->TravelItems()[0]->Frame()->AnchoredPosition().x, panel->TravelItemPos(0.f).x);
    Roll(*panel, 5);
    EXPECT_FALSE(panel->IsTravel()) << "the marker ends the leg";
    EXPECT_TRUE(panel->TravelItems().empty());
}

TEST_F(RoadItemsTest, RemovingAnUnknownItemOrClearingAnEmptyRoadDoesNothing)
{
    MainPanel* panel = OpenQuietRoad();
    ASSERT_NE(panel, nullptr);
    panel->ClearTravelItem();
    EXPECT_TRUE(panel->TravelItems().empty());

    panel->CreateTravelItem(Record(TravelItemType::Building), {});
    ASSERT_TRUE(StepUntilItems(*panel, 1));
    // The stranger hangs under the same parent as the real items but was not made by the panel, so
    // removal has to go by the panel's own list and not by where the widget sits.
    Engine::GameObject* stranger = Engine::GameObject::Create("Stranger", Widget("Ground/TravelItemPart"));
    auto* other = stranger->AddComponent<TravelItem>();
    panel->RemoveTravelItem(other);
    panel->RemoveTravelItem(nullptr);
    EXPECT_EQ(panel->TravelItems().size(), 1u);
    EXPECT_FALSE(other->IsShrinking());
    EXPECT_FALSE(other->IsDestroy());
    BaseTravelItem* item = panel->TravelItems()[0];
    EXPECT_FALSE(item->IsShrinking());

    // Cleared at the end of a leg, an item that never met the pilgrim shrinks away without acting.
    const int picks = Picks();
    panel->ClearTravelItem();
    EXPECT_TRUE(panel->TravelItems().empty());
    EXPECT_TRUE(item->IsShrinking());
    // The item is still there, shrinking, so a late contact can reach it; removal alone must be
    // enough to keep it from acting.
    item->OnTriggerEnter2D(Contact("Player"));
    EXPECT_FALSE(item->IsTri());
    EXPECT_EQ(Picks(), picks);
}

TEST_F(RoadItemsTest, ThePartyWalksWithARoadItemArriving)
{
    // The partners join before the screen opens, since it is expected to have a figure for each of
    // the three as soon as it is up.
    for (int id : {70, 5, 1}) {
        auto partner = std::make_shared<Logic::PartnerLogic>();
        partner->Init(*Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id), false);
        Player().partners.push_back(partner);
    }
    MainPanel* panel = OpenQuietRoad();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->Characters.size(), 3u);
    panel->ChangeTravelPauseState(false);
    panel->SetIsPauseTravel(true);
    // Twenty frames move the item about 107, so from 260 it is still some 153 away when the
    // picture is taken.
    panel->CreateTravelItem(Record(TravelItemType::Branch), {}, 260.f);
    ASSERT_TRUE(StepUntilItems(*panel, 1));
    Roll(*panel, 20);
    ASSERT_FALSE(panel->TravelItems()[0]->IsTri()) << "still on its way";
    panel->Characters[1]->ShowWords("前面好像有人家。", false);
    StepSeconds(0.3f);
    // The picture contains text, so it is compared only where a font is available; the checks
    // above run either way.
    if (HasFont()) ExpectMatchesReference("PartyWalking");
}

} // namespace

} // namespace Halvek::Testing
