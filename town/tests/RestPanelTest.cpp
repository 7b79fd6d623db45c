/*
 * Plays the rest stop by tapping scene paths and checks prayers, chats, begging, the found item
 * and the ways in and out. RestChannel stands in front of the fixture's channel, notes tips and
 * rewards, and passes every call on. The draws that decide the outcome are scripted through
 * ScopedRandom, so a test sets them, and adds its partners, before OpenRest. After that, time
 * moves only by explicit steps, and results are read from the player, the figures and the recorded
 * messages.
 */
#include "journey/tests/JourneyFixture.h"

#include "town/RestPanel.h"
#include "town/RestPerson.h"
#include "town/TalkBubble.h"

#include "data/logic/ItemLogic.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/RunStateParas.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/tests/TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Utf16.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/TipItemPayload.h"
#include "framework/ui/TransitionPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

// These paths start below /UIRoot/Root/; calls that go straight to the driver add that prefix
// themselves.
constexpr const char* kRiver = "RestPanel/River";
constexpr const char* kPrayInfo = "RestPanel/River/PrayInfo";
constexpr const char* kRewardConfirm = "TipPanel/RewardTip/Confirm";
// The figure made last is drawn first: with one partner this is the partner's.
constexpr const char* kFirstFigure = "RestPanel/PersonPart/RestPerson";

// Keeps the texts of the tips and the keys of every message on their way to the real bus.
class RestChannel final : public Logic::UIChannel {
public:
    // Keeps a reference only, so the wrapped channel has to outlive this one.
    explicit RestChannel(Logic::UIChannel& inner) : inner_(inner) {}
    void Send(const std::string& key, std::any payload) override
    {
        // A tip is noted only when its payload is a plain string; any other type makes the cast
        // null and is just passed on.
        if (const auto* text = std::any_cast<std::string>(&payload); text != nullptr && key == "TipPanelShowTip")
            tips.push_back(*text);
        // The payload must be read here, before the last line moves it into the inner channel.
        if (key == "RewardTipShow") rewards.push_back(UI::ItemFromPayload<Logic::BaseItemLogic>(payload));
        inner_.Send(key, std::move(payload));
    }
    void OpenForm(const std::string& formClass, std::any para) override { inner_.OpenForm(formClass, std::move(para)); }
    void CloseForm(const std::string& formClass) override { inner_.CloseForm(formClass); }
    std::vector<std::string> tips;
    std::vector<std::shared_ptr<Logic::BaseItemLogic>> rewards;

private:
    Logic::UIChannel& inner_;
};

class RestPanelTest : public JourneyFixture {
protected:
    void SetUp() override
    {
        JourneyFixture::SetUp();
        // Installed after the base has set itself up, so this wrapper is the channel in place when
        // the test starts.
        Logic::UIChannel::Install(&restChannel);
    }

    // Adds a partner to the party and returns the same shared object the party holds, so a test
    // can watch its state. An id without a record still joins, just without the values Init would
    // fill in.
    std::shared_ptr<Logic::PartnerLogic> Join(int id, const std::string& name = {})
    {
        auto partner = std::make_shared<Logic::PartnerLogic>();
        if (const Config::PartnerData* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id))
            partner->Init(*record, false);
        partner->SetId(id);
        // Runs after Init so that the given name wins over the one in the record. The qualified
        // call picks the base class's SetName explicitly.
        if (!name.empty()) partner->Logic::CharacterLogic::SetName(name);
        Player().partners.push_back(partner);
        return partner;
    }
    // Opens the rest stop and waits until every figure of the cast stands.
    RestPanel* OpenRest()
    {
        // One for the pilgrim plus one for each partner. The count is taken before opening, so
        // partners must have joined by then.
        const std::size_t cast = 1 + Player().partners.size();
        RestPanel* panel = OpenPanel<RestPanel>();
        if (panel == nullptr) return nullptr;
        harness->StepUntil([panel, cast] { return panel->RestPersons().size() == cast; }, 120, "the figures");
        // Goes slightly past the fade-in so that the figures are fully shown when the test begins
        // to tap.
        StepSeconds(RestPerson::kFadeIn + 0.05f);
        return panel;
    }
    int Wish() { return Player().GetAttr(Logic::AttrType::Wish); }
    int ItemsOf(Config::ItemType type)
    {
        int n = 0;
        for (const auto& item : Player().items)
            if (item->ItemType() == type) n += item->Count();
        return n;
    }
    std::string BubbleText(RestPerson* person)
    {
        Engine::GameObject* info = person->GetGameObject()->Find("TalkBubble/Info");
        const auto* text = info != nullptr ? info->GetComponent<Engine::Text>() : nullptr;
        // The marker keeps a missing text object apart from a bubble whose text is empty.
        return text != nullptr ? text->GetText() : std::string("<none>");
    }
    // A tap as a finger makes it: the press and the release in different frames.
    bool TapBubble(RestPerson* person)
    {
        const std::string path = std::string(kFirstFigure) + "/TalkBubble";
        (void)person;
        return driver->Hold("/UIRoot/Root/" + path, 0.05f);
    }
    // Counts the requests to open a form, not the forms that are open now.
    int Count(const std::string& form) const
    {
        return static_cast<int>(std::count(channel.opened.begin(), channel.opened.end(), form));
    }

    // The base class is built before this member, so the channel it refers to already exists.
    RestChannel restChannel{channel};
};

TEST_F(RestPanelTest, APrayerSpendsOnePietyForAPrayerItemAndAnEmptyOneEndsWithTheTip)
{
    ScopedRandom random;
    random.engine.floats = {0.9f}; // nothing lies by the river
    Player().SetAttr(Logic::AttrType::Wish, 1, false);
    RestPanel* panel = OpenRest();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Text(kPrayInfo), "剩余1点虔诚度");

    ASSERT_TRUE(Tap(kRiver));
    EXPECT_TRUE(panel->IsPray());
    // The piety is spent and the item given at the tap itself, while the prayer is still running.
    EXPECT_EQ(Wish(), 0);
    EXPECT_EQ(ItemsOf(Config::ItemType::Pray), 1);
    EXPECT_EQ(Text(kPrayInfo), "剩余0点虔诚度");
    // The result of the tap is left unchecked, since only the unchanged item count matters.
    Tap(kRiver);
    EXPECT_EQ(ItemsOf(Config::ItemType::Pray), 1) << "a prayer on its way takes no tap";

    ASSERT_TRUE(harness->StepUntil([panel] { return !panel->IsPray(); }, 240, "the prayer's end"));
    ASSERT_EQ(restChannel.rewards.size(), 1u);
    ASSERT_NE(restChannel.rewards[0], nullptr);
    EXPECT_EQ(restChannel.rewards[0]->ItemType(), Config::ItemType::Pray);
    // The waits leave time for the reward tip to come up before its button is tapped, and to go
    // before the river is tapped again.
    StepSeconds(0.4f);
    ASSERT_TRUE(Tap(kRewardConfirm));
    StepSeconds(0.5f);

    // A prayer also starts with no piety left. It must not take Wish below 0 or add a reward, so
    // the counts stay at 0 and 1.
    ASSERT_TRUE(Tap(kRiver)) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([panel] { return !panel->IsPray(); }, 240, "the empty prayer's end"));
    EXPECT_EQ(Wish(), 0);
    EXPECT_EQ(ItemsOf(Config::ItemType::Pray), 1);
    ASSERT_FALSE(restChannel.tips.empty());
    EXPECT_EQ(restChannel.tips.back(), RestPanel::kPrayNothingTip);
    EXPECT_EQ(restChannel.rewards.size(), 1u);
}

TEST_F(RestPanelTest, APrayerCutShortByLeavingDoesNotLockTheRiverAtTheNextRest)
{
    ScopedRandom random;
    // One value for each of the two openings; both are above the drop rate, so no item lies there.
    random.engine.floats = {0.9f, 0.9f};
    Player().SetAttr(Logic::AttrType::Wish, 3, false);
    RestPanel* panel = OpenRest();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Tap(kRiver));
    UI().Close<RestPanel>();
    Step(2);
    // The second visit gets the same panel object, so a prayer flag left over from the first would
    // still block the river.
    ASSERT_EQ(OpenRest(), panel);
    EXPECT_FALSE(panel->IsPray());
    ASSERT_TRUE(Tap(kRiver));
    // Two prayers from 3 leave 1. The one cut short had already been paid for and had given its
    // item, hence two items.
    EXPECT_EQ(Wish(), 1);
    EXPECT_EQ(ItemsOf(Config::ItemType::Pray), 2);
}

TEST_F(RestPanelTest, APilgrimAloneStandsAtTheFirstPlaceShowsNoMenuAndChatsWithHimself)
{
    ScopedRandom random;
    random.engine.floats = {0.9f};
    RestPanel* panel = OpenRest();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->RestPersons().size(), 1u);
    RestPerson* self = panel->RestPersons()[0];
    // The same place the rules give for figure 0.
    const Engine::Vector2 at = self->GetGameObject()->Transform()->AnchoredPosition();
    EXPECT_EQ(at.x, -330.f);
    EXPECT_EQ(at.y, -313.f);
    ASSERT_NE(panel->CurChatGroup(), nullptr);
    // With no partner in the party, the chat drawn must be one that needs none.
    EXPECT_FALSE(panel->CurChatGroup()->NeedAimPartner);
    EXPECT_EQ(BubbleText(self), RestPerson::kStartText);
    ASSERT_TRUE(Tap(kFirstFigure));
    Step(2);
    EXPECT_FALSE(self->IsShowOps());
}

TEST_F(RestPanelTest, AChatWaitsForATapThenTypesItsLinesWithThePartnersNamesAndAPressShowsALineWhole)
{
    ScopedRandom random;
    random.engine.floats = {0.9f};
    // The party's name for partner 1 shows up in the line below, which proves that it is used
    // there. Partner 5 keeps the name from its record.
    Join(1, "悟空空");
    Join(5);
    // The qualifying groups for partners 1 and 5, in order: 0, 1 and 2; the third is drawn.
    random.shared.ints = {2};
    RestPanel* panel = OpenRest();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->CurChatGroup(), nullptr);
    ASSERT_EQ(panel->CurChatGroup()->GroupId, 2);
    // Partner 5 was placed last, so it is drawn first and speaks first.
    RestPerson* horse = panel->RestPersons()[2];
    ASSERT_EQ(horse->CurLogic()->Id(), 5);
    StepSeconds(1.f);
    EXPECT_EQ(BubbleText(horse), RestPerson::kStartText) << "the first entry waits for a tap";

    ASSERT_TRUE(TapBubble(horse));
    const std::string line = "悟空空，别往河里扔石子了。";
    // Long enough for some characters but not all: the text must be neither empty nor complete.
    StepSeconds(0.35f);
    const std::string typed = BubbleText(horse);
    EXPECT_GT(Engine::Utf16Length(typed), 0u);
    EXPECT_LT(Engine::Utf16Length(typed), Engine::Utf16Length(line));
    // A find limited to position 0 returns 0 only when the typed text is a prefix of the line.
    EXPECT_EQ(line.rfind(typed, 0), 0u);
    // Allows a tenth of a second per UTF-16 unit: 13 units give 1.3 seconds on top of the time
    // already passed.
    StepSeconds(static_cast<float>(Engine::Utf16Length(line)) / 10.f);
    EXPECT_EQ(BubbleText(horse), line);

    // The next entry starts by itself once the line has been held; a press anywhere shows it whole.
    RestPerson* monkey = panel->RestPersons()[1];
    ASSERT_EQ(monkey->CurLogic()->Id(), 1);
    StepSeconds(TalkBubble::kHold + 0.3f);
    EXPECT_EQ(panel->CurChatIndex(), 1);
    // Still being typed at this point, so the press that follows is what completes it.
    EXPECT_NE(BubbleText(monkey), "悟鬃也来扔一个？");
    ASSERT_TRUE(Tap("RestPanel/Bkg"));
    EXPECT_EQ(BubbleText(monkey), "悟鬃也来扔一个？");
}

TEST_F(RestPanelTest, APartnerBegsAsOftenAsItsAllowanceAndATiredPilgrimsPartnerOnlyOnAGoodDraw)
{
    struct Case {
        int fatigue;
        float r;
        bool fed;
        const char* firstLine;
    };
    // At fatigue 15 even a draw of 0 succeeds. At 16 the draw decides: 0.5 still fails and 0.6
    // brings food.
    const Case cases[] = {{15, 0.f, true, RestPerson::kBackLine},
                          {16, 0.5f, false, RestPerson::kFailLine0},
                          {16, 0.6f, true, RestPerson::kBackLine}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fatigue);
        ScopedRandom random;
        // The player is shared by the rounds, so party, bag and tips are emptied before each one.
        Player().partners.clear();
        Player().items.clear();
        restChannel.tips.clear();
        Player().SetAttr(Logic::AttrType::Fatigue, c.fatigue, false);
        auto partner = Join(9);
        // No drop, then the trip's draw.
        random.engine.floats = {0.9f, c.r};
        RestPanel* panel = OpenRest();
        ASSERT_NE(panel, nullptr);
        // The allowance is one trip per rest. It is used up as soon as the button is tapped,
        // before the bubble tells the outcome.
        EXPECT_EQ(partner->foundFoodCount, 1);
        RestPerson* beggar = panel->RestPersons()[1];
        ASSERT_TRUE(Tap(kFirstFigure));
        Step(2);
        EXPECT_TRUE(beggar->IsShowOps());
        ASSERT_TRUE(Tap(std::string(kFirstFigure) + "/Operation/FindFood"));
        EXPECT_EQ(partner->foundFoodCount, 0);
        StepSeconds(RestPerson::kHideOps + 0.05f);
        EXPECT_FALSE(beggar->IsShowOps());
        EXPECT_EQ(BubbleText(beggar), RestPerson::kStartText);
        ASSERT_TRUE(TapBubble(beggar));
        StepSeconds(0.05f);
        // Completes the line at once, so the first line can be compared without waiting for the
        // typing.
        beggar->Bubble()->ShowAll();
        EXPECT_EQ(BubbleText(beggar), c.firstLine);
        ASSERT_TRUE(harness->StepUntil([beggar] { return !beggar->Bubble()->IsShowAni(); }, 600, "the bubble's lines"));
        EXPECT_EQ(ItemsOf(Config::ItemType::Food), c.fed ? 1 : 0);

        // The second request meets an allowance of 0: it brings only the tip, and the food count
        // stays as it was.
        ASSERT_TRUE(Tap(kFirstFigure));
        Step(2);
        ASSERT_TRUE(Tap(std::string(kFirstFigure) + "/Operation/FindFood"));
        ASSERT_FALSE(restChannel.tips.empty());
        EXPECT_EQ(restChannel.tips.back(), partner->Name() + "已经不能化缘了，请下次休息再化缘");
        EXPECT_EQ(ItemsOf(Config::ItemType::Food), c.fed ? 1 : 0);
        // Closing ends the visit, so the next round opens the stop with its new partner.
        UI().Close<RestPanel>();
        Step(2);
    }
}

TEST_F(RestPanelTest, APartnersMenuOpensItsDetailAndATapElsewhereHidesIt)
{
    ScopedRandom random;
    random.engine.floats = {0.9f};
    auto partner = Join(5);
    RestPanel* panel = OpenRest();
    ASSERT_NE(panel, nullptr);
    RestPerson* figure = panel->RestPersons()[1];
    ASSERT_TRUE(Tap(kFirstFigure));
    Step(2);
    ASSERT_TRUE(figure->IsShowOps());
    ASSERT_TRUE(Tap(std::string(kFirstFigure) + "/Operation/Check"));
    ASSERT_EQ(Count("PartnerInfo"), 1);
    // The form asked for last is at the back; its payload must point at the very partner that
    // joined.
    const auto* para = std::any_cast<Logic::PartnerInfoPara>(&channel.paras.back());
    ASSERT_NE(para, nullptr);
    EXPECT_EQ(para->CurLogic, partner.get());
    // Waits longer than hiding would take, so a menu that had begun to close would be gone by now.
    StepSeconds(RestPerson::kHideOps + 0.05f);
    EXPECT_TRUE(figure->IsShowOps()) << "the menu's own buttons leave it shown";

    ASSERT_TRUE(Tap("RestPanel/Bkg"));
    StepSeconds(RestPerson::kHideOps + 0.05f);
    EXPECT_FALSE(figure->IsShowOps());
    EXPECT_EQ(driver->CenterOf("/UIRoot/Root/" + std::string(kFirstFigure) + "/Operation"), std::nullopt);
}

TEST_F(RestPanelTest, AnItemLyingByTheRiverIsPickedUpByATap)
{
    ScopedRandom random;
    // Below the drop rate of 0.4, so an item lies there at opening.
    random.engine.floats = {0.1f};
    RestPanel* panel = OpenRest();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(harness->StepUntil([this] { return driver->CenterOf("/UIRoot/Root/RestPanel/DropPart/DropItem").has_value(); },
                                   60, "the drop"));
    ASSERT_TRUE(Tap("RestPanel/DropPart/DropItem"));
    EXPECT_EQ(ItemsOf(Config::ItemType::RestDrop), 1);
    ASSERT_EQ(restChannel.rewards.size(), 1u);
    EXPECT_EQ(restChannel.rewards[0]->ItemType(), Config::ItemType::RestDrop);
    // Whether this tap lands does not matter; the count must stay at 1 either way.
    Tap("RestPanel/DropPart/DropItem");
    EXPECT_EQ(ItemsOf(Config::ItemType::RestDrop), 1) << "a drop is picked up once";
    StepSeconds(0.3f);
    EXPECT_FALSE(driver->CenterOf("/UIRoot/Root/RestPanel/DropPart/DropItem").has_value());
}

TEST_F(RestPanelTest, TheBagOpensOverTheRestAndGoLeadsBackToTheRoad)
{
    ScopedRandom random;
    random.engine.floats = {0.9f};
    Join(5);
    ASSERT_NE(OpenRest(), nullptr);
    ASSERT_TRUE(Tap("RestPanel/BagBkg/Bag"));
    EXPECT_EQ(Count("BagPanel"), 1);
    ASSERT_TRUE(Tap("RestPanel/Go"));
    // The stop has to close first; the transition may still be running then and is waited for
    // separately.
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<RestPanel>() == nullptr; }, 120, "the rest stop to close"));
    EXPECT_EQ(Count("MainPanel"), 1);
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<TransitionPanel>() == nullptr; }, 120, "the transition"));
    EXPECT_EQ(driver->CenterOf("/UIRoot/Root/RestPanel/PersonPart/RestPerson"), std::nullopt) << "the figures go with the visit";
}

// The way to the rest stop: the journey screen's rest button, shown while a leg is walked. The leg waits
// at the stop and goes on when the journey screen is back.
TEST_F(RestPanelTest, TheJourneysRestButtonWhileWalkingLeadsToTheStopAndTheLegGoesOnAfter)
{
    MainPanel* journey = OpenWalking();
    ASSERT_NE(journey, nullptr);
    Step(2);
    ASSERT_TRUE(Active("MainPanel/RestStop"));
    // The distance goes down while walking, so equal means standing still and less means the leg
    // has gone on.
    const int distance = Player().distance;
    ASSERT_TRUE(Tap("MainPanel/RestStop"));
    EXPECT_TRUE(journey->IsPauseTravel());
    Step(2);
    EXPECT_FALSE(Active("MainPanel/RestStop"));
    ASSERT_TRUE(harness->StepUntil([this] { return Count("RestPanel") == 1; }, 240, "the rest stop"));
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<MainPanel>() == nullptr; }, 60, "the journey to close"));
    StepSeconds(2.f);
    EXPECT_EQ(Player().distance, distance) << "nobody walks while the party rests";

    UI().Open<MainPanel>(OpenMode::Cover, {});
    Step(2);
    // The pointer from before the stop is used again: the journey panel is closed in between but
    // stays the same object.
    EXPECT_FALSE(journey->IsPauseTravel());
    StepSeconds(1.f);
    EXPECT_LT(Player().distance, distance);

    // Paused by anything else, the leg offers no rest.
    journey->ChangeTravelPauseState(true);
    Step(2);
    EXPECT_FALSE(Active("MainPanel/RestStop"));
}

TEST_F(RestPanelTest, ReferencePictureOfThePartyByTheRiverWithABubble)
{
    if (!HasFont()) GTEST_SKIP() << "no font for the reference picture";
    ScopedRandom random;
    // Below the drop rate, so the picture includes the item by the river.
    random.engine.floats = {0.1f};
    Join(1);
    Join(5);
    Join(70);
    // The drop's record first, then the chat group.
    random.shared.ints = {0, 2};
    RestPanel* panel = OpenRest();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(TapBubble(panel->RestPersons()[2]));
    // A fixed moment after the tap, so that the bubble has typed the same amount of text in every
    // run.
    StepSeconds(1.6f);
    ExpectMatchesReference("RestStop");
}

} // namespace

} // namespace Halvek::Testing
