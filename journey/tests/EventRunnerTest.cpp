// The story on the road: an event started from its record or by key, its cards driven by taps and by
// the results of the forms its nodes open, its end, the areas between the legs, and the replay of a saved
// event after a restart.

#include "journey/tests/StoryFixture.h"

#include "challenges/FightPara.h"
#include "data/logic/JourneyScreen.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/core/Log.h"
#include "events/ui/OptionInfo.h"
#include "journey/JourneyEvents.h"

#include "arcade/EscapePanel.h"
#include "engine/ui/CanvasGroup.h"

#include <functional>

namespace Halvek::Testing {
namespace {

class EventRunnerTest : public StoryFixture {
protected:
    void TearDown() override
    {
        Mgr::ProfileMgr::Hooks().IsInCreatePlayer = nullptr;
        StoryFixture::TearDown();
    }
    // The journey screen of a life resumed inside the event `guid`, on its first card.
    MainPanel* OpenWithEvent(const std::string& guid)
    {
        Player().hasTriggerFirstEvent = true;
        Player().curEventGuid = guid;
        MainPanel* panel = OpenPanel<MainPanel>();
        if (panel == nullptr) return nullptr;
        StepUntilCards(1);
        return panel;
    }
    // Reads the saves back as the next start of the app would and opens the journey screen on them.
    MainPanel* RestartOnTheSaves()
    {
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
        Mgr::ProfileMgr::Get().Flush();
        Mgr::ProfileMgr reader;
        reader.LoadAllPlayerLogic();
        if (!reader.PlayerSave()) return nullptr;
        Mgr::GameMgr::Instance().SetPlayer(reader.PlayerSave());
        Event::EventReplay::SetRevertEventOver(false);
        MainPanel::ChoosedInfoUis.clear();
        return OpenPanel<MainPanel>();
    }
    const Event::EventNodeRecordPara& LastStep() { return *Player().curEventNodeOptions.back(); }
    bool Clickable(InfoUI* card) { return card->GetGameObject()->Find("ClickTip")->ActiveSelf(); }
};

TEST_F(EventRunnerTest, ALifeGoesFromItsFirstEventThroughAnAreaAndItsQueuedEventToTheEndOfTheJourney)
{
    Player().distance = 8000;
    ASSERT_NE(OpenPanel<MainPanel>(), nullptr);

    // The first event: the city tip, then two cards.
    ASSERT_TRUE(DismissAreaTip());
    ASSERT_TRUE(StepUntilCards(1));
    EXPECT_EQ(Node(), "gate");
    EXPECT_TRUE(Player().hasTriggerFirstEvent);
    EXPECT_EQ(std::string(Player().curEventGuid), "s-open");
    ASSERT_TRUE(TapNewestCard());
    ASSERT_TRUE(StepUntilCards(2));
    ASSERT_TRUE(TapNewestCard());
    ASSERT_TRUE(harness->StepUntil([this] { return Panel()->IsTravel(); }, 300, "the first leg"));
    EXPECT_TRUE(std::string(Player().curEventGuid).empty());
    EXPECT_EQ(Cards(), 0u);

    // The area: its tip, then the main event with a gift, a choice and a condition.
    ASSERT_TRUE(WalkLeg());
    ASSERT_TRUE(DismissAreaTip());
    EXPECT_EQ(Player().CurContinentId, 0);
    EXPECT_EQ(Player().TerrainId, 0);
    ASSERT_TRUE(StepUntilNode("a0"));
    const int money = Player().GetConsumable(Logic::ConsumablesType::Money);
    ASSERT_TRUE(TapNewestCard());
    ASSERT_TRUE(StepUntilNode("pick"));
    EXPECT_EQ(Player().GetConsumable(Logic::ConsumablesType::Money), money + 10);
    ASSERT_TRUE(StepUntilCards(2));
    ASSERT_TRUE(TapOption(0));
    ASSERT_TRUE(StepUntilNode("alone")) << "no partner: the condition takes its second branch";
    ASSERT_TRUE(StepUntilCards(3));
    const int fatigue = Player().GetAttr(Logic::AttrType::Fatigue);
    ASSERT_TRUE(TapNewestCard());

    // The queued side event follows on the same cards; only after it the next leg, 10 fatigue less.
    ASSERT_TRUE(StepUntilNode("side"));
    EXPECT_FALSE(Panel()->IsTravel());
    ASSERT_TRUE(StepUntilCards(4));
    ASSERT_TRUE(TapNewestCard());
    ASSERT_TRUE(harness->StepUntil([this] { return Panel()->IsTravel(); }, 300, "the second leg"));
    EXPECT_EQ(Player().GetAttr(Logic::AttrType::Fatigue), fatigue - MainPanel::kMainEventFatigue);

    // The distance is used up: the ending, whose last event leaves only the restart button.
    ASSERT_TRUE(WalkLeg());
    EXPECT_LE(Player().distance, 0);
    ASSERT_TRUE(StepUntilNode("peak", 600));
    const std::size_t areas = Player().OverMainEves.size();
    ASSERT_TRUE(StepUntilCards(1));
    ASSERT_TRUE(TapNewestCard());
    ASSERT_TRUE(StepUntilNode("fin"));
    ASSERT_TRUE(StepUntilCards(2));
    ASSERT_TRUE(TapNewestCard());
    ASSERT_TRUE(harness->StepUntil([this] { return Active("InfoSView/Restart"); }, 120, "the restart button"));
    EXPECT_EQ(Player().OverMainEves.size(), areas);
    EXPECT_FALSE(Panel()->IsTravel());
}

TEST_F(EventRunnerTest, EachContinueIsRecordedAsItsPayloadSaysAndMovesTheGraph)
{
    ASSERT_NE(OpenWithEvent("s-a-main"), nullptr);
    Logic::LogicContext::Send("MainPanelContinueEvent", std::any());
    ASSERT_EQ(Node(), "pick");
    EXPECT_EQ(LastStep().OptionIndex, 0);

    // A boxed int takes that branch and carries the event's extra text; a bag leaves the text out.
    Mgr::EventMgr::Instance().ExtraInfo = "雨";
    Logic::LogicContext::Send("MainPanelContinueEvent", 1);
    EXPECT_EQ(Node(), "rightway");
    EXPECT_EQ(LastStep().OptionIndex, 1);
    EXPECT_EQ(LastStep().ExtralInfo, "雨");
    const std::size_t steps = Player().curEventNodeOptions.size();

    // The last node: the step is recorded, then the event is over.
    Logic::LogicContext::Send("MainPanelContinueEvent", ContinueEvePara().SetIndex(0));
    EXPECT_EQ(Player().curEventNodeOptions.size(), steps + 1);
    EXPECT_TRUE(LastStep().ExtralInfo.empty());
    EXPECT_EQ(Event::EventTree::currentEvent, nullptr);
    EXPECT_TRUE(std::string(Player().curEventGuid).empty());
}

TEST_F(EventRunnerTest, ATapIsOneSaveThatHoldsEverythingItsStepChanged)
{
    ASSERT_NE(OpenWithEvent("s-a-main"), nullptr);
    ASSERT_TRUE(TapNewestCard());
    ASSERT_TRUE(StepUntilCards(2));
    ASSERT_TRUE(harness->StepUntil([this] { return NewestCardReady(true); }, 240, "the choices"));
    // Every save about to be made asks the gate once.
    int saves = 0;
    Mgr::ProfileMgr::Hooks().IsInCreatePlayer = [&saves] {
        ++saves;
        return false;
    };
    auto saved = [] {
        Mgr::ProfileMgr::Get().Flush();
        Mgr::ProfileMgr reader;
        reader.LoadAllPlayerLogic();
        return reader.PlayerSave();
    };

    // The choice, the condition after it recording its own branch, and the next card.
    ASSERT_TRUE(Tap(std::string(kCards) + "InfoUI/ChoosePart/Option0"));
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(Node(), "alone");
    std::shared_ptr<Logic::PlayerLogic> stored = saved();
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->JudgeChoiceIsOver("left")) << "the mark is in the step's own save";
    EXPECT_EQ(stored->curEventNodeOptions.size(), Player().curEventNodeOptions.size());

    // The step that ends the event saves once too, with the event over.
    saves = 0;
    Logic::LogicContext::Send("MainPanelContinueEvent", std::any());
    ASSERT_EQ(Event::EventTree::currentEvent, nullptr);
    EXPECT_EQ(saves, 1);
    stored = saved();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::string(stored->curEventGuid), std::string(Player().curEventGuid));
    EXPECT_FALSE(stored->JudgeChoiceIsOver("left")) << "the marks go with the event";
}

TEST_F(EventRunnerTest, TheEndOfAnEventLeadsToDeathToTheRestartButtonOrOnToTheNextLeg)
{
    struct Case {
        const char* name;
        std::function<void(Logic::PlayerLogic&)> mark;
        const char* nextNode; // the death event's card, or none
        bool deathStarted, restart, travel;
    };
    const Case cases[] = {
        {"dead", [](Logic::PlayerLogic& p) { p.TriggerDead(); }, "soul", true, true, false},
        {"gave up", [](Logic::PlayerLogic& p) { p.isTriAbandon = true; }, "soul", false, false, false},
        {"last event", [](Logic::PlayerLogic& p) { p._isLastEvent = true; }, "", false, true, false},
        {"alive", [](Logic::PlayerLogic&) {}, "", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(OpenWithEvent("s-a-side"), nullptr);
        c.mark(Player());
        Logic::LogicContext::Send("MainPanelContinueEvent", std::any());
        StepSeconds(2.f);
        EXPECT_EQ(Node(), c.nextNode);
        EXPECT_EQ(Player().isTriDeadEvent, c.deathStarted);
        EXPECT_EQ(Active("InfoSView/Restart"), c.restart);
        EXPECT_EQ(Panel()->IsTravel(), c.travel);
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
        Mgr::GameMgr::Instance().SetPlayer(std::make_shared<Logic::PlayerLogic>());
        Player().SetId(0);
        Player().Init();
    }
}

TEST_F(EventRunnerTest, AFightNodeOpensTheFightWhoseResultPicksTheBranch)
{
    ASSERT_NE(OpenWithEvent("s-fight"), nullptr);
    ASSERT_TRUE(TapNewestCard());
    ASSERT_EQ(Node(), "fight");
    ASSERT_FALSE(channel.opened.empty());
    EXPECT_EQ(channel.opened.back(), "FightPanel");
    const auto* fight = std::any_cast<FightPara>(&channel.paras.back());
    ASSERT_NE(fight, nullptr);
    ASSERT_EQ(fight->leftCharacter.size(), 1u) << "no partner: the pilgrim fights alone";
    EXPECT_EQ(fight->leftCharacter[0], &Player());
    ASSERT_TRUE(fight->rightCharacters.has_value());
    EXPECT_EQ(fight->rightCharacters->size(), 1u);
    EXPECT_FALSE(fight->SecondEnemies.has_value());

    Player().curFightEndState = FightEndState::Lose;
    Logic::LogicContext::Send("MainPanelContinueEvent", std::any());
    EXPECT_EQ(Node(), "lost");
}

TEST_F(EventRunnerTest, AResumedEventReplaysItsStepsToTheSameCardWithoutApplyingThemAgain)
{
    ASSERT_NE(OpenWithEvent("s-a-main"), nullptr);
    ASSERT_TRUE(TapNewestCard());
    ASSERT_TRUE(StepUntilCards(2));
    ASSERT_TRUE(TapOption(0));
    ASSERT_TRUE(StepUntilCards(3));
    ASSERT_EQ(Node(), "alone");
    const int money = Player().GetConsumable(Logic::ConsumablesType::Money);

    MainPanel* panel = RestartOnTheSaves();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(StepUntilCards(3));
    EXPECT_EQ(Node(), "alone");
    EXPECT_EQ(Player().GetConsumable(Logic::ConsumablesType::Money), money) << "the gift is not given twice";
    StepSeconds(1.5f);
    EXPECT_TRUE(MainPanel::RevertEventOver());
    EXPECT_FALSE(Clickable(panel->infos[0]));
    EXPECT_FALSE(Clickable(panel->infos[1]));
    EXPECT_TRUE(Clickable(panel->infos[2]));
    // The choice made shows as made, and none can be tapped again.
    ASSERT_EQ(MainPanel::ChoosedInfoUis.size(), 1u);
    for (UI::OptionInfo* option : panel->infos[1]->OptionInfos()) EXPECT_FALSE(option->CanClick());

    // The player goes on from there, to the end of the event and the next leg.
    ASSERT_TRUE(TapNewestCard());
    EXPECT_TRUE(harness->StepUntil([panel] { return panel->IsTravel(); }, 300, "the next leg"));
}

TEST_F(EventRunnerTest, ThePotEscapeLeadsEachCardOfTheCookingEventOnAlsoAfterARestart)
{
    const std::string kRim = "EscapePanel/Rim/";
    auto shown = [this](const std::string& path) { return driver->CenterOf("/UIRoot/Root/" + path).has_value(); };
    // The recording channel opens nothing: the form opens with what the journey gave, and the drop into
    // the pot that followed the opening is sent again, as the real channel would have opened it first.
    auto openAsAsked = [this](bool pot) {
        if (OpenPanel<EscapePanel>(channel.paras.back()) == nullptr) return false;
        if (pot) Logic::LogicContext::Send(EscapePanel::kDropPlayerToPotAni);
        return true;
    };
    ASSERT_NE(OpenWithEvent("s-pot"), nullptr);
    ASSERT_TRUE(TapNewestCard());
    ASSERT_EQ(Node(), "escape");
    ASSERT_FALSE(channel.opened.empty());
    ASSERT_EQ(channel.opened.back(), "EscapePanel");
    ASSERT_TRUE(openAsAsked(false));
    ASSERT_TRUE(harness->StepUntil([&] { return Node() == "choice"; }, 120, "the choice buttons"));
    StepSeconds(EscapePanel::kChooseFade + 0.05f);
    ASSERT_TRUE(Tap(kRim + "ChooseItems/Help"));
    ASSERT_TRUE(StepUntilNode("called"));
    EXPECT_EQ(Player().curEventNodeOptions.back()->OptionIndex, 1);
    // The text after the choice is the form's to tap, and leads to the pot.
    ASSERT_TRUE(harness->StepUntil([&] { return shown(kRim + "InfoRim/ClickTip"); }, 120, "the story text"));
    ASSERT_TRUE(Tap(kRim + "InfoRim"));
    ASSERT_TRUE(StepUntilNode("pot"));
    ASSERT_TRUE(harness->StepUntil([&] { return shown(kRim + "Struggle"); }, 300, "the pot"));

    // The game starts again on the pot (the app quit, its forms went with it): the replay ends on its
    // card, and the pot comes back.
    UI().Close<EscapePanel>();
    Step(2);
    const std::size_t asked = channel.opened.size();
    ASSERT_NE(RestartOnTheSaves(), nullptr);
    ASSERT_TRUE(harness->StepUntil([] { return MainPanel::RevertEventOver(); }, 600, "the replay"));
    EXPECT_EQ(Node(), "pot");
    ASSERT_TRUE(harness->StepUntil([&] { return channel.opened.size() > asked; }, 300, "the pot asked for again"));
    EXPECT_EQ(channel.opened.back(), "EscapePanel");
    EXPECT_FALSE(UI().Get<EscapePanel>()) << "the replayed story text does not bring the form back";
    ASSERT_TRUE(openAsAsked(true));
    StepSeconds(4.f);
    EXPECT_EQ(Node(), "pot") << "the graph stays on the pot while its game runs";
    ASSERT_TRUE(harness->StepUntil([&] { return Node() == "cooked"; }, 60 * 20, "the water to boil")) << Node();
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<EscapePanel>() == nullptr; }, 300, "the form to close itself"));
    ASSERT_TRUE(TapNewestCard());
    EXPECT_TRUE(harness->StepUntil([this] { return Panel()->IsTravel(); }, 300, "the next leg"));
}

TEST_F(EventRunnerTest, ALifeResumedOnTheStoryTextAfterThePotsChoiceGoesOnFromItsCard)
{
    ASSERT_NE(OpenWithEvent("s-pot"), nullptr);
    ASSERT_TRUE(TapNewestCard());
    ASSERT_NE(OpenPanel<EscapePanel>(channel.paras.back()), nullptr);
    ASSERT_TRUE(harness->StepUntil([&] { return Node() == "choice"; }, 120, "the choice buttons"));
    StepSeconds(EscapePanel::kChooseFade + 0.05f);
    ASSERT_TRUE(Tap("EscapePanel/Rim/ChooseItems/Escape"));
    ASSERT_TRUE(StepUntilNode("fled"));
    ASSERT_TRUE(harness->StepUntil(
        [this] { return driver->CenterOf("/UIRoot/Root/EscapePanel/Rim/InfoRim/ClickTip").has_value(); }, 120, "the story text"));
    // The app quits on that text.
    UI().Close<EscapePanel>();
    Step(2);

    ASSERT_NE(RestartOnTheSaves(), nullptr);
    ASSERT_TRUE(harness->StepUntil([] { return MainPanel::RevertEventOver(); }, 600, "the replay"));
    EXPECT_EQ(Node(), "fled");
    // The replayed text is the card's own to tap: the form stays closed.
    StepSeconds(2.f);
    EXPECT_EQ(UI().Get<EscapePanel>(), nullptr);
    ASSERT_TRUE(TapNewestCard());
    EXPECT_TRUE(StepUntilNode("pot"));
}

TEST_F(EventRunnerTest, AReplayedEventNamesThePartnersItNamedBefore)
{
    for (int id : {1, 5, 9}) {
        auto partner = std::make_shared<Logic::PartnerLogic>();
        partner->Init(*Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id), false);
        Player().partners.push_back(partner);
    }
    ASSERT_NE(OpenWithEvent("s-pupil"), nullptr);
    const std::string named = Player().GetRdPartnerName(1);
    ASSERT_FALSE(named.empty());
    ASSERT_TRUE(TapNewestCard());
    ASSERT_TRUE(StepUntilCards(2));

    // However the draw would fall now, the replayed cards name the same partner.
    for (int run = 0; run < 4; ++run) {
        ASSERT_NE(RestartOnTheSaves(), nullptr);
        ASSERT_TRUE(StepUntilCards(2));
        EXPECT_EQ(Player().GetRdPartnerName(1), named);
    }
}

TEST_F(EventRunnerTest, AReplayEndingOnAFightGoesBackToTheCardBeforeIt)
{
    ASSERT_NE(OpenWithEvent("s-fight"), nullptr);
    ASSERT_TRUE(TapNewestCard());
    ASSERT_EQ(Node(), "fight");
    const std::size_t fightsOpened = channel.opened.size();

    ASSERT_NE(RestartOnTheSaves(), nullptr);
    ASSERT_TRUE(StepUntilCards(1));
    StepSeconds(3.f);
    EXPECT_EQ(channel.opened.size(), fightsOpened) << "no fight is opened by the replay";
    EXPECT_EQ(Node(), "f0");
    EXPECT_TRUE(Clickable(Panel()->infos.back()));
    ASSERT_TRUE(TapNewestCard());
    EXPECT_EQ(Node(), "fight");
    EXPECT_EQ(channel.opened.back(), "FightPanel");
}

TEST_F(EventRunnerTest, AnEventWithTwoFightsReplaysEachFightByItsOwnResult)
{
    ASSERT_NE(OpenWithEvent("s-twofights"), nullptr);
    ASSERT_TRUE(TapNewestCard());
    ASSERT_EQ(Node(), "fight1");
    Player().curFightEndState = FightEndState::Win;
    Logic::LogicContext::Send("MainPanelContinueEvent", std::any());
    ASSERT_TRUE(StepUntilCards(2));
    ASSERT_EQ(Node(), "won1");
    ASSERT_TRUE(TapNewestCard());
    ASSERT_EQ(Node(), "fight2");
    Player().curFightEndState = FightEndState::Lose;
    Logic::LogicContext::Send("MainPanelContinueEvent", std::any());
    ASSERT_TRUE(StepUntilCards(3));
    ASSERT_EQ(Node(), "lost2");

    // The saved result is the last fight's: each fight of the replay still takes the branch it took.
    for (const FightEndState last : {FightEndState::Lose, FightEndState::Win}) {
        Player().curFightEndState = last;
        Mgr::ProfileMgr::Get().Save();
        ASSERT_NE(RestartOnTheSaves(), nullptr);
        ASSERT_EQ(Player().curFightEndState, last);
        ASSERT_TRUE(StepUntilCards(3));
        EXPECT_EQ(Node(), "lost2");
    }
}

TEST_F(EventRunnerTest, AReplayThatLeavesTheGraphOrFindsNoEventStillEndsAndTheJourneyGoesOn)
{
    // A log longer than the graph: the event ends during the replay, the gate is raised all the same.
    ASSERT_NE(OpenWithEvent("s-a-side"), nullptr);
    for (int i = 0; i < 3; ++i) {
        auto step = std::make_shared<Event::EventNodeRecordPara>();
        step->CurExtraInfo = Event::EventReplay::kStepMark;
        Player().curEventNodeOptions.push_back(step);
    }
    Mgr::ProfileMgr::Get().Save();
    ASSERT_NE(RestartOnTheSaves(), nullptr);
    ASSERT_TRUE(harness->StepUntil([this] { return Panel()->IsTravel(); }, 300, "the next leg"));
    EXPECT_TRUE(MainPanel::RevertEventOver());
    EXPECT_TRUE(std::string(Player().curEventGuid).empty());

    // A saved guid the event database does not know, and no database at all: the road goes on.
    for (const bool database : {true, false}) {
        SCOPED_TRACE(database ? "unknown guid" : "no database");
        Player().curEventGuid = std::string("s-gone");
        Player().curEventNodeOptions.clear();
        Mgr::ProfileMgr::Get().Save();
        if (!database) EventAssets::Instance().SetRoot(std::filesystem::path(HALVEK_TEST_DATA_DIR) / "no-such-folder");
        ASSERT_NE(RestartOnTheSaves(), nullptr);
        ASSERT_TRUE(harness->StepUntil([this] { return Panel()->IsTravel(); }, 300, "the leg"));
        EXPECT_TRUE(MainPanel::RevertEventOver());
    }
}

TEST_F(EventRunnerTest, ALifeSavedAfterItEndedShowsItsEndInsteadOfWalkingOn)
{
    Player().hasTriggerFirstEvent = true;
    Player().TriggerDead();
    ASSERT_NE(OpenPanel<MainPanel>(), nullptr);
    StepSeconds(1.f);
    EXPECT_TRUE(MainPanel::RevertEventOver());
    EXPECT_TRUE(Active("InfoSView/Restart"));
    EXPECT_FALSE(Panel()->IsTravel());
}

TEST_F(EventRunnerTest, TheDistancePlateShowsTheSavedDistanceFromTheFirstFrameOfAResumedLife)
{
    constexpr const char* kPlate = "MainPanel/DistanceBkg/DistanceInfo";
    // Saved at the fight of an event: the life goes on from the card before the fight.
    ASSERT_NE(OpenWithEvent("s-fight"), nullptr);
    ASSERT_TRUE(TapNewestCard());
    ASSERT_EQ(Node(), "fight");
    Player().distance = 61234;
    Mgr::ProfileMgr::Get().Save();
    struct Case {
        const char* name;
        std::function<void(Logic::PlayerLogic&)> saved;
    };
    const Case cases[] = {{"inside a fight", [](Logic::PlayerLogic&) {}},
                          {"inside an event", [](Logic::PlayerLogic& p) { p.curEventNodeOptions.clear(); }},
                          {"on the road, before the first step",
                           [](Logic::PlayerLogic& p) {
        p.curEventGuid.clear();
        p.curEventNodeOptions.clear();
                           }},
                          {"after its end", [](Logic::PlayerLogic& p) {
                               p.curEventGuid.clear();
                               p.TriggerDead();
                           }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.saved(Player());
        Mgr::ProfileMgr::Get().Save();
        ASSERT_NE(RestartOnTheSaves(), nullptr);
        EXPECT_EQ(Text(kPlate), "距离灵山61234里");
    }
}

TEST_F(EventRunnerTest, TheNextAreaIsDrawnByLevelAndTagsAndTheEndOfTheRoadPlaysTheEnding)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* name;
        int partners;
        float rate;
        bool hard;
        float rateAfter;
    };
    const Case cases[] = {
        {"a missed partner chance grows", 0, 0.f, false, 0.5f},
        {"a partner area resets it", 0, 2.f, false, 0.f},
        {"hard with a full team leaves it", 5, 0.f, true, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player().partners.clear();
        AddPartners(c.partners);
        Player().PartnerEveRate = c.rate;
        Player().OverMainEves.clear();
        for (int i = 0; i < (c.hard ? 8 : 0); ++i) Player().AddOverMainEve("9_" + std::to_string(i));
        panel->ChangeEvePart(true);
        EXPECT_FLOAT_EQ(Player().PartnerEveRate, c.rateAfter);
        EXPECT_EQ(Player().TerrainId, c.hard ? 1 : 0);
    }

    // Every area of the level reached already: one of them again, not a crash.
    Engine::LogCapture log;
    Player().OverMainEves.clear();
    Player().AddOverMainEve("-1_-1");
    Player().AddOverMainEve("0_0");
    panel->ChangeEvePart(true);
    EXPECT_EQ(Player().TerrainId, 0);
    EXPECT_TRUE(log.Contains("没有可去的新地界"));

    // No distance left: the ending, and no area is reached.
    const std::size_t areas = Player().OverMainEves.size();
    Player().distance = 0;
    panel->ChangeEvePart(true);
    EXPECT_TRUE(StepUntilNode("peak"));
    EXPECT_EQ(Player().OverMainEves.size(), areas);
}

TEST_F(EventRunnerTest, QueuedEventsRunOneAfterAnotherBeforeTheNextLeg)
{
    Player().AddUnlockEvent("s-a-side");
    Player().AddUnlockEvent("s-open");
    MainPanel* panel = OpenWithEvent("s-fight");
    ASSERT_NE(panel, nullptr);
    const int fatigue = Player().GetAttr(Logic::AttrType::Fatigue);
    panel->EveFinish();
    ASSERT_TRUE(StepUntilNode("side"));
    EXPECT_FALSE(panel->IsTravel());
    ASSERT_TRUE(TapNewestCard());
    ASSERT_TRUE(StepUntilNode("gate"));
    EXPECT_FALSE(panel->IsTravel());
    ASSERT_TRUE(TapNewestCard());
    ASSERT_TRUE(StepUntilNode("go"));
    ASSERT_TRUE(TapNewestCard());
    ASSERT_TRUE(harness->StepUntil([panel] { return panel->IsTravel(); }, 300, "the next leg"));
    EXPECT_EQ(Player().GetAttr(Logic::AttrType::Fatigue), fatigue - MainPanel::kMainEventFatigue);
}

TEST_F(EventRunnerTest, ARoadEventLeavesTheQueueAndItsCardsGoWhenItEnds)
{
    JourneyEvents events;
    Logic::JourneyScreen::Install(&events);
    struct Uninstall {
        ~Uninstall() { Logic::JourneyScreen::Install(nullptr); }
    } uninstall;
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* name;
        std::vector<std::string> queued, queuedAfter;
    };
    const Case cases[] = {
        {"the road event itself was queued", {"s-a-side"}, {}},
        {"another event waits for the next area", {"s-open"}, {"s-open"}},
        {"both", {"s-open", "s-a-side"}, {"s-open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player().AddUnlockEvent(c.queued);
        // As a branch on the road runs its event: the leg waits, and the event's end walks on.
        Config::EventTreeData record;
        record.Guid = "s-a-side";
        record.Asset = "Events/s-a-side.json";
        Logic::LogicContext::Send("MainPanelChangeTravelPauseState", true);
        Logic::JourneyScreen::Current().OccurEvent(record,
                                                   [] { Logic::LogicContext::Send("MainPanelChangeTravelPauseState", false); });
        ASSERT_TRUE(StepUntilNode("side"));
        ASSERT_TRUE(StepUntilCards(1));
        EXPECT_EQ(Player()._unlockedEvents, c.queuedAfter);
        ASSERT_TRUE(TapNewestCard());
        ASSERT_TRUE(harness->StepUntil([this] { return Cards() == 0 && !Active("InfoSView"); }, 180, "the cards to go"));
        EXPECT_FALSE(panel->IsPauseTravel());
        EXPECT_EQ(Player()._unlockedEvents, c.queuedAfter);
        EXPECT_EQ(Event::EventTree::currentEvent, nullptr);
        Player()._unlockedEvents.clear();
    }
}

} // namespace
} // namespace Halvek::Testing
