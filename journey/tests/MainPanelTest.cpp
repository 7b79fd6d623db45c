/*
 * Runs the journey screen inside a stepped UI and checks what a player or another panel would see
 * of it. Input goes in through UI messages, widget taps, key presses or direct calls on the panel,
 * and the results are read back from widget text, active flags, animation states, the log, the
 * recorded message channel and the save file on disk. Most tests begin on a walking leg, while the
 * last one starts a new life and follows it back to the hub. Animations, music and panel changes
 * take time, so a test must step the harness before it reads their outcome, and saves must be
 * flushed before the disk is looked at.
 */
#include "StoryFixture.h"

#include "journey/AttrIntroductionPageUIGroup.h"
#include "journey/EndPartPanel.h"
#include "journey/Ground.h"
#include "journey/GroundUIGroup.h"
#include "journey/JourneyParas.h"
#include "journey/PlayerUI.h"

#include "arcade/SmallGameType.h"
#include "data/config/MetaRecords.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteMask.h"
#include "events/graph/OccurEvePara.h"
#include "framework/audio/AudioComponent.h"
#include "framework/audio/AudioSourceHelper.h"

#include <filesystem>

namespace Halvek::Testing {

namespace {

using Logic::AttrType;

// Adds two shorthands to the story fixture: one for sending a message to the panels and one for
// reading which music clip is loaded.
class MainPanelTest : public StoryFixture {
protected:
    // The payload travels as std::any, which matches on the exact type it holds and converts
    // nothing. Text therefore has to be wrapped in std::string and a float written as 20.f, or the
    // receiver sees a different type.
    void Send(const std::string& key, std::any payload = {}) { UI().SendUIMessage(key, payload); }
    int MusicId()
    {
        // Each link from the component to the clip may be null, and -1 stands for no clip. That
        // lets a test poll this while the music is still being set up.
        auto* audio = Corvale::Framework::Runtime::AudioComponent::Find();
        if (audio == nullptr || audio->MainMusicHelper() == nullptr || audio->MainMusicHelper()->AudioClipObject() == nullptr)
            return -1;
        return audio->MainMusicHelper()->AudioClipObject()->m_Id;
    }
};

// --- the message keys ------------------------------------------------------------------------------------

TEST_F(MainPanelTest, EveryKeyIsRegisteredAndAWrongPayloadIsIgnored)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    const char* keys[] = {"MainPanelRefreshCharacter",
                          "MainPanelRefreshAttrInfo",
                          "MainPanelResetInfo",
                          "MainPanelCreateByInfo",
                          "MainPanelContinueEvent",
                          "MainPanelChooseInfo",
                          "MainPanelSetRestartButtonState",
                          "MainPanelClearMulInfos",
                          "MainPanelCreateEventByNode",
                          "MainPanelRefreshName",
                          "MainPanelResetInfoInTravel",
                          "MainPanelCreateRandEventByKey",
                          "MainPanelContinueGo",
                          "MainPanelCreateEventByKey",
                          "MainPanelTriggerEveByTerId",
                          "MainPanelRefreshAreaNameInfo",
                          "MainPanelOccurEvent",
                          "MainPanelCreateContinentEve",
                          "MainPanelRefreshPlayerUI",
                          "MainPanelOverCurEvent",
                          "MainPanelRebornPlayer",
                          "MainPanelRefreshCurEvent",
                          "MainPanelTestContinue",
                          "MainPanelRefreshNameAndTitle",
                          "MainPanelShowUpgradeTip",
                          "MainPanelRestartCurEve",
                          "MainPanelShowAreaInfo",
                          "MainPanelShowFirstPartnerWord",
                          "MainPanelChangePlayerAni",
                          "MainPanelSetDieAni",
                          "MainPanelCatchPartner",
                          "MainPanelCatchAimPartner",
                          "MainPanelAddTakeMisTip",
                          "MainPanelRemoveTravelItem",
                          "MainPanelChangeTravelPauseState",
                          "MainPanelSimulateRollResult",
                          "MainPanelDebugWeather",
                          "MainPanelRefreshChangeWeather",
                          "MainPanelChangeWalkAniSpeed"};
    const auto& registered = panel->RegisteredUIMessageReceivers();
    // The two checks together make the sets equal: each listed key must be registered, and the
    // equal size rules out a registered key that is not listed. The list has no duplicates, so a
    // new receiver has to be added here as well.
    for (const char* key : keys) EXPECT_TRUE(registered.count(key)) << key;
    EXPECT_EQ(registered.size(), std::size(keys));

    // A payload of another type is logged and changes nothing.
    struct Case {
        const char* key;
        std::any payload;
    };
    // Several of these are near misses, such as the int 1 for a bool or the text "20" for a float.
    // They show that a payload is refused by its type, even where its value could be converted.
    const Case wrong[] = {
        {"MainPanelSetRestartButtonState", std::string("true")},
        {"MainPanelChangeTravelPauseState", 1},
        {"MainPanelChangePlayerAni", 5},
        {"MainPanelRefreshAreaNameInfo", 3.f},
        {"MainPanelRefreshChangeWeather", std::string("20")},
        {"MainPanelTriggerEveByTerId", 0},
        {"MainPanelCreateEventByKey", 12},
        {"MainPanelChangeWalkAniSpeed", std::string("2")},
        {"MainPanelRefreshName", 7},
        {"MainPanelShowUpgradeTip", std::string("x")},
        {"MainPanelRemoveTravelItem", 1},
    };
    // Taken before the loop, which steps no frames, so any difference found afterwards comes from
    // one of the messages.
    const float weatherTimer = panel->ChangeWeatherDura();
    const std::string animation = panel->Player()->Skeleton()->CurrentAnimation();
    for (const Case& c : wrong) {
        Send(c.key, c.payload);
        // The log is searched as a whole, so the key is part of the expected text. The space after
        // it also keeps MainPanelRefreshName from matching a warning about
        // MainPanelRefreshNameAndTitle.
        EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Warning, std::string(c.key) + " 的参数类型不对")) << c.key;
    }
    EXPECT_FALSE(panel->IsPauseTravel());
    EXPECT_FALSE(Active("MainPanel/InfoSView/Restart"));
    EXPECT_FLOAT_EQ(panel->ChangeWeatherDura(), weatherTimer);
    EXPECT_EQ(panel->Player()->Skeleton()->CurrentAnimation(), animation);
    // The catch keys ignore other payloads without a word.
    Send("MainPanelCatchPartner", std::string("x"));
    Send("MainPanelCatchAimPartner", std::string("x"));

    // Right payloads do their work.
    // Walking scrolls the ground; a pause stops it.
    EXPECT_FLOAT_EQ(panel->Ground()->m_MiddleGroundGround->Speed, MainPanel::kWalkGroundSpeed * 0.07f);
    Send("MainPanelChangeTravelPauseState", true);
    EXPECT_TRUE(panel->IsPauseTravel());
    EXPECT_EQ(panel->Player()->Skeleton()->CurrentAnimation(), "Idle_1");
    // A pause has to reach the ground as well as the figure, or the road would keep sliding under
    // a player who stands idle.
    EXPECT_FLOAT_EQ(panel->Ground()->m_MiddleGroundGround->Speed, 0.f);
    Send("MainPanelChangeTravelPauseState", false);
    EXPECT_EQ(panel->Player()->Skeleton()->CurrentAnimation(), "Walk");
    // Each ground layer moves at its own share of the walking speed, 0.07 for the middle and 0.03
    // for the back, so the back layer passes more slowly. Resuming must restore these shares from
    // zero.
    EXPECT_FLOAT_EQ(panel->Ground()->m_BackGround->Speed, MainPanel::kWalkGroundSpeed * 0.03f);
    Send("MainPanelRefreshAreaNameInfo", std::string("长安"));
    EXPECT_EQ(Text("MainPanel/MiniParts/AreaPart/AreaRim/AreaName"), "长安");
}

// Checks two rules of continuing an event: nothing is stepped or saved while the replay flag is
// down, and once it is up each payload tried leads to a save. The second half covers how an
// occurred event treats a finish action left by an earlier one.
TEST_F(MainPanelTest, TheContinueKeyWaitsForTheReplayThenSavesAndAnOccurredEventReplacesTheFinishAction)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    const std::filesystem::path save = harness->DataDir() / "Save" / Mgr::ProfileMgr::kPlayerFile;
    Mgr::ProfileMgr::Get().Flush(); // the opening's own save lands first, not after the removal
    std::filesystem::remove(save);
    MainPanel::SetRevertEventOver(false);
    Send("MainPanelContinueEvent", 2);
    // Saves may still be pending when Send returns. Flushing first makes the absence of the file
    // mean that no save was asked for, not that it had yet to be written.
    Mgr::ProfileMgr::Get().Flush();
    EXPECT_FALSE(std::filesystem::exists(save)) << "no step and no save before the replay is over";
    MainPanel::SetRevertEventOver(true);
    // An int, a ContinueEvePara and an unrelated string take turns. Even the string ends in a
    // save, unlike the keys above that drop a payload of the wrong type.
    for (const std::any& payload : {std::any(2), std::any(ContinueEvePara().SetIndex(1)), std::any(std::string("x"))}) {
        // Removing the file in each round ties the file found below to this payload and not to the
        // one before.
        std::filesystem::remove(save);
        Player().month += 1; // a save of the same bytes may be left out
        Send("MainPanelContinueEvent", payload);
        Mgr::ProfileMgr::Get().Flush();
        EXPECT_TRUE(std::filesystem::exists(save));
    }

    // A rest sets a finish action; an occurred event with an empty one clears it.
    panel->TriggerRestEvent();
    EXPECT_TRUE(panel->HasFinishAc());
    Send("MainPanelOccurEvent", UI::OccurEvePara());
    EXPECT_FALSE(panel->HasFinishAc());
}

// Covers which of the three buttons appear for a given life, then the operation area that opens
// and closes on taps of the same widget.
TEST_F(MainPanelTest, TheRestartButtonsFollowTheLifesStateAndTheOperationAreaToggles)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    struct Case {
        bool state;
        int revivals;
        bool rest;
        bool restart, reEvent, overRest;
    };
    // The restart button follows the state alone. ReEvent also needs a revival left and no rest
    // event, and OverRestEve needs the state and a rest event. With state true and 2 revivals,
    // turning the rest on swaps ReEvent for OverRestEve; with 0 revivals and no rest only the
    // restart button stays.
    const Case cases[] = {
        {true, 2, false, true, true, false},
        {true, 2, true, true, false, true},
        {true, 0, false, true, false, false},
        {false, 2, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Puts the buttons down before each row, so that a button left up by the previous row
        // cannot satisfy this one.
        panel->SetRestartButtonState(false);
        Player().willRebornByAdCount = c.revivals;
        Player().IsRestEve = c.rest;
        Send("MainPanelSetRestartButtonState", c.state);
        auto* restart = Widget("InfoSView/Restart");
        auto* reEvent = Widget("InfoSView/ReEvent");
        auto* overRest = Widget("InfoSView/OverRestEve");
        ASSERT_TRUE(restart && reEvent && overRest);
        // ActiveSelf reads the widget's own switch, so a hidden parent does not affect the result.
        EXPECT_EQ(restart->ActiveSelf(), c.restart);
        EXPECT_EQ(reEvent->ActiveSelf(), c.reEvent);
        EXPECT_EQ(overRest->ActiveSelf(), c.overRest);
    }
    Player().IsRestEve = false;

    auto* animator = Widget("HeadIconPart/OperationArea")->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(Tap("MainPanel/HeadIconPart/OperationArea/ClickTip"));
    Step(2);
    EXPECT_TRUE(panel->IsShowOperation());
    // rfind with position 0 tests for a prefix, so a state name that carries a suffix after "Show"
    // passes too. "Hid" below works the same way.
    EXPECT_EQ(animator->CurrentState().rfind("Show", 0), 0u) << animator->CurrentState();
    StepSeconds(0.5f);
    ASSERT_TRUE(Tap("MainPanel/HeadIconPart/OperationArea/ClickTip"));
    Step(2);
    EXPECT_FALSE(panel->IsShowOperation());
    EXPECT_EQ(animator->CurrentState().rfind("Hid", 0), 0u) << animator->CurrentState();
}

// Pins the layering inside one panel. Each panel order owns a band of a hundred, and the parts sit
// at fixed offsets within it.
TEST_F(MainPanelTest, TheSortOrderPlacesCardsRimPartyAndWeather)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    panel->SortOrderChange(3);
    // The value is the order times 100 plus an offset: for order 3 the cards get 300 + 12, the rim
    // 300 + 10 and the introduction page 300 + 20, which puts the page above both.
    EXPECT_EQ(panel->CardCanvas()->SortingOrder(), 312);
    EXPECT_EQ(panel->RimCanvas()->SortingOrder(), 310);
    EXPECT_EQ(panel->AttrIntroductionPageCanvas()->SortingOrder(), 320);
    auto* skeleton = Widget("Ground/PartnerMask/PartnerPart/Player/PlayerSkeleton");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->GetComponent<Engine::Canvas>()->SortingOrder(), 309)
        << "the party at 308, the player's skeleton one above";

    panel->SortOrderChange(1);
    for (WeatherType type :
         {WeatherType::Snow, WeatherType::Drizzle, WeatherType::Sandstorm, WeatherType::Misty, WeatherType::Rainstorm}) {
        Engine::GameObject* layer = panel->WeatherLayer(type);
        ASSERT_NE(layer, nullptr);
        const auto particles = layer->GetComponentsInChildren<Engine::ParticleSystem>(true);
        EXPECT_FALSE(particles.empty());
        // With order 1 the party stands at 108, so snow at 107 falls behind it while the other
        // weathers at 110 are drawn in front.
        for (auto* p : particles) EXPECT_EQ(p->SortingOrder(), type == WeatherType::Snow ? 107 : 110);
        auto* mask = layer->GetComponentInChildren<Engine::SpriteMask>(true);
        ASSERT_NE(mask, nullptr);
        EXPECT_TRUE(mask->isCustomRangeActive);
        // The mask's range from 106 to 111 encloses both particle orders, 107 and 110. Moving a
        // weather's particles outside it would take them out of the mask's reach.
        EXPECT_EQ(mask->frontSortingOrder, 111);
        EXPECT_EQ(mask->backSortingOrder, 106);
    }
}

// --- weather ---------------------------------------------------------------------------------------------

TEST_F(MainPanelTest, TheSavedWeatherReturnsAndOnlyARealChangeCountsTipsAndPlaysItsMusic)
{
    // Set before the panel is opened, because the opening is what turns the saved weather into a
    // visible layer and its music.
    Player().CurWeatherType = WeatherType::Drizzle;
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CurWeather(), panel->WeatherLayer(WeatherType::Drizzle));
    EXPECT_TRUE(panel->CurWeather()->ActiveSelf());
    harness->StepUntil([this] { return MusicId() == 2; }, 120, "the drizzle's music");
    // The result of the wait above is not checked, so this line is what fails if the music never
    // changes.
    EXPECT_EQ(MusicId(), 2);

    // The timer runs 10 s; a roll resets it.
    panel->RefreshChangeWeather(panel->ChangeWeatherDura() - 0.1f);
    EXPECT_NEAR(panel->ChangeWeatherDura(), 0.1f, 1e-4f);
    EXPECT_EQ(Player().CurWeatherType, WeatherType::Drizzle);
    int changes = 0;
    int stays = 0;
    // A roll is random and may land on the weather already there. The loop goes on until it has
    // seen two of each outcome, with 40 rolls as the limit that keeps it from running on.
    for (int roll = 0; roll < 40 && (changes < 2 || stays < 2); ++roll) {
        const WeatherType old = Player().CurWeatherType;
        // Plain auto makes a copy, which keeps the counts from before the roll. A reference would
        // show the new counts and the difference below would be 0 each time.
        const auto counts = Logic::GeneralInfo::Instance().r_PassWeatherCount;
        const std::size_t tips = channel.sent.size();
        // 20 s is more than the 10 s interval, so one message forces a roll whatever time was
        // left. The timer then restarts at the full interval and the overshoot is not carried
        // over.
        Send("MainPanelRefreshChangeWeather", 20.f);
        EXPECT_FLOAT_EQ(panel->ChangeWeatherDura(), MainPanel::kWeatherInterval);
        const WeatherType now = Player().CurWeatherType;
        const int* before = counts.Find(old);
        const int* after = Logic::GeneralInfo::Instance().r_PassWeatherCount.Find(old);
        // A weather that has never passed has no entry, and Find then returns null, which counts
        // as 0.
        const int passed = (after ? *after : 0) - (before ? *before : 0);
        if (now == old) {
            ++stays;
            EXPECT_EQ(passed, 0);
            EXPECT_EQ(channel.sent.size(), tips);
        } else {
            ++changes;
            // The count belongs to the weather that ended, not to the one that begins: going from
            // drizzle to snow adds one to drizzle.
            EXPECT_EQ(passed, 1);
            EXPECT_TRUE(channel.Sent("TipPanelShowTip"));
            EXPECT_EQ(panel->CurWeather(), panel->WeatherLayer(now));
            EXPECT_FALSE(panel->HasShowSandstormTipInfo());
        }
    }
    // If the limit of 40 rolls ends the loop, a single stay is still enough to pass, but two real
    // changes are required.
    EXPECT_GE(changes, 2);
    EXPECT_GE(stays, 1);

    // Mist to fair weather hides the mist and shows nothing; an unknown weather is refused.
    panel->ChangeWeather(WeatherType::Misty);
    // Fetched before the change, since CurWeather is null once the weather is fair and the hiding
    // layer could no longer be reached through it.
    Engine::GameObject* mist = panel->WeatherLayer(WeatherType::Misty);
    panel->ChangeWeather(WeatherType::Normal);
    EXPECT_EQ(panel->CurWeather(), nullptr);
    EXPECT_EQ(mist->GetComponent<Engine::Animator>()->CurrentState(), "Hide");
    StepSeconds(1.f);
    EXPECT_FALSE(mist->ActiveSelf()) << "the layer's hiding ends with it switched off";
    // The refusal must leave the player's weather as it was, so the log line and the unchanged
    // Normal are checked together.
    panel->ChangeWeather(static_cast<WeatherType>(9));
    EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Error, "不包含指定天气："));
    EXPECT_EQ(Player().CurWeatherType, WeatherType::Normal);
}

// --- attribute bar and names -------------------------------------------------------------------------------

TEST_F(MainPanelTest, TheReadoutsNameAndTitle)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    struct Case {
        int fatigue;
        bool tip;
    };
    // The two values sit on either side of the warning's edge: with a limit of 100, a fatigue of
    // 15 shows the tip and 16 does not.
    for (const Case& c : {Case{15, true}, Case{16, false}}) {
        Player().SetAttr(AttrType::FatigueLimit, 100, false);
        Player().SetAttr(AttrType::Fatigue, c.fatigue, false);
        panel->RefreshAttrInfo();
        EXPECT_EQ(Text("MainPanel/AttributePanel/FatigueInfo/Value"), std::to_string(c.fatigue) + "/100");
        EXPECT_EQ(Active("MainPanel/AttributePanel/FatigueInfo/Tip"), c.tip) << c.fatigue;
    }
    // The widget names do not match the attributes they show: PietyInfo carries Wish and
    // IntelligenceInfo carries Luck. Go by this pairing when changing the bar.
    const std::pair<const char*, AttrType> plain[] = {
        {"PietyInfo", AttrType::Wish}, {"IntelligenceInfo", AttrType::Luck}, {"WillpowerInfo", AttrType::Willpower}};
    for (const auto& [path, type] : plain) {
        EXPECT_EQ(Text(std::string("MainPanel/AttributePanel/") + path + "/Value"), std::to_string(Player().GetAttr(type)));
        EXPECT_EQ(Text(std::string("MainPanel/AttributePanel/") + path + "/Name"), Logic::PlayerLogic::GetAttrTypeName(type));
        EXPECT_FALSE(Active(std::string("MainPanel/AttributePanel/") + path + "/Tip"));
    }
    EXPECT_EQ(Text("MainPanel/AttributePanel/FatigueInfo/Name"), "体");

    // An id of -1 means no title and hides the whole part. Id 0 is a real title, so a test for
    // zero would be wrong here.
    Player().curTitleId = -1;
    Send("MainPanelRefreshNameAndTitle");
    EXPECT_FALSE(Active("MainPanel/MiniParts/TitlePart"));
    const Config::TitleItemData* title = Mgr::ConfigDataMgr::Instance().GetAimTitleItemDataById(0);
    ASSERT_NE(title, nullptr);
    Player().curTitleId = 0;
    Send("MainPanelRefreshNameAndTitle");
    EXPECT_TRUE(Active("MainPanel/MiniParts/TitlePart"));
    EXPECT_EQ(Text("MainPanel/MiniParts/TitlePart/PlayerTitleRim/PlayerTitleInfo"), title->Title);
    // An id without a record keeps the title part visible but empties its text, so the previous
    // title must not linger.
    Player().curTitleId = 4242;
    Send("MainPanelRefreshNameAndTitle");
    EXPECT_TRUE(Active("MainPanel/MiniParts/TitlePart"));
    EXPECT_EQ(Text("MainPanel/MiniParts/TitlePart/PlayerTitleRim/PlayerTitleInfo"), "");
    EXPECT_EQ(Text("MainPanel/HeadIconPart/NameRim/NameInfo"), "玄奘");
}

// Follows the lock on the page's background button, which refuses taps while the page grows or
// shrinks and so keeps one closing from starting twice.
TEST_F(MainPanelTest, TheIntroductionPageGrowsInAndADoubleTapClosesItOnce)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Tap("MainPanel/AttributePanel/AttrIntroduction"));
    Step();
    ASSERT_TRUE(Active("MainPanel/AttrIntroductionPage"));
    auto* bkg = Widget("AttrIntroductionPage/Bkg")->GetComponent<Engine::Button>();
    EXPECT_FALSE(bkg->Interactable()) << "no tap while it grows";
    // The extra 0.05 s carries the clock past the end of the animation, so the check does not
    // depend on the exact last frame.
    StepSeconds(AttrIntroductionPageUIGroup::kAniDura + 0.05f);
    EXPECT_TRUE(bkg->Interactable());
    EXPECT_FLOAT_EQ(Widget("AttrIntroductionPage/Rim")->Transform()->LocalScale().x, 1.f);
    ASSERT_TRUE(Tap("MainPanel/AttrIntroductionPage/Bkg"));
    Step();
    EXPECT_FALSE(bkg->Interactable()) << "a second tap while it shrinks is not taken";
    // The tap's own result is left unchecked, because the button is locked at this point. What
    // counts is that the page still closes normally.
    Tap("MainPanel/AttrIntroductionPage/Bkg");
    StepSeconds(AttrIntroductionPageUIGroup::kAniDura + 0.05f);
    EXPECT_FALSE(Active("MainPanel/AttrIntroductionPage"));
    // The lock must be lifted when the closing ends, although the page is already hidden.
    EXPECT_TRUE(bkg->Interactable());
}

// --- the life on the screen ----------------------------------------------------------------------------------

// Nothing in play leads to the stage summary or the older travel screen; a developer build opens them.
TEST_F(MainPanelTest, TheDeveloperKeysOpenTheStageSummaryAndTheOlderTravelScreen)
{
    if (!Engine::Build::IsDeveloper()) GTEST_SKIP() << "the keys exist in developer builds only";
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    driver->Press(Engine::KeyCode::F7);
    EXPECT_TRUE(Opened("StageSumPanel"));
    driver->Press(Engine::KeyCode::F6);
    // The travel screen is awaited first and the journey's closing after it, as the change of
    // screens is spread over several steps.
    ASSERT_TRUE(harness->StepUntil([this] { return Opened("TravelPanel"); }, 120, "the travel screen"));
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<MainPanel>() == nullptr; }, 60, "the journey to close"));
}

// Nothing in play opens the pinball either: F10 opens it as an event game in place of the journey.
TEST_F(MainPanelTest, TheDeveloperKeyOpensThePinballInPlaceOfTheJourney)
{
    if (!Engine::Build::IsDeveloper()) GTEST_SKIP() << "the key exists in developer builds only";
    ASSERT_NE(OpenWalking(), nullptr);
    driver->Press(Engine::KeyCode::F10);
    ASSERT_TRUE(Opened("CatapultPanel"));
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // payload fails the assertion below. The value is the one passed with the panel opened last.
    const auto* type = std::any_cast<SmallGameType>(&channel.paras.back());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(*type, SmallGameType::EveGame);
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<MainPanel>() == nullptr; }, 60, "the journey to close"));
}

// Walks through a whole life in order: the first city and its event, the first leg of the road,
// then the summary whose confirmation deletes the save and returns to the hub.
TEST_F(MainPanelTest, ANewLifeStartsInTheFirstCityAndEndingItReturnsToTheHub)
{
    // Opened directly and not through OpenWalking, which marks the first event as already
    // triggered and would skip the opening tested here.
    MainPanel* panel = OpenPanel<MainPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(MainPanel::RevertEventOver());
    ASSERT_TRUE(DismissAreaTip());
    EXPECT_EQ(Text("MainPanel/MiniParts/AreaPart/AreaRim/AreaName"), MainPanel::kFirstAreaName);
    // The key is already recorded while the first event is still to be played, since the events
    // are finished only further down.
    EXPECT_NE(std::find(Player().OverMainEves.begin(), Player().OverMainEves.end(), "-1_-1"), Player().OverMainEves.end());
    EXPECT_FALSE(panel->IsTravel());

    ASSERT_TRUE(StepUntilNode("gate"));
    ASSERT_TRUE(FinishEvents());
    // Finishing the event sets the same flag that OpenWalking sets by hand, which is what lets the
    // road begin.
    EXPECT_TRUE(Player().hasTriggerFirstEvent);
    StepSeconds(1.f);
    // A second of walking is enough to bring the distance below 108000, and the readout must show
    // the value the player holds at that moment.
    EXPECT_LT(Player().distance, 108000);
    EXPECT_EQ(Text("MainPanel/DistanceBkg/DistanceInfo"), "距离灵山" + std::to_string(Player().distance) + "里");
    if (HasFont()) ExpectMatchesReference("MainPanelWalking");

    // The summary's confirm ends the life: every panel goes, the "Player" save is deleted, the hub opens.
    Mgr::ProfileMgr::Get().Flush();
    // The save has to be there beforehand, or its absence at the end would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(harness->DataDir() / "Save" / Mgr::ProfileMgr::kPlayerFile));
    UI().Open<EndPartPanel>(OpenMode::Cover, {});
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<EndPartPanel>() != nullptr; }, 30, "the summary"));
    // Waits out the summary's fade before the confirm button is tapped.
    StepSeconds(EndPartPanel::kFadeDura + 0.1f);
    ASSERT_TRUE(Tap("EndPartPanel/EndTip/Confirm"));
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<MainPanel>() == nullptr; }, 120, "the journey to close"));
    EXPECT_EQ(channel.opened.back(), "BeginSecondPage");
    Mgr::ProfileMgr::Get().Flush();
    // Checked after another flush, so a save still pending when the life ended would have been
    // written back by now and would fail this line.
    EXPECT_FALSE(std::filesystem::exists(harness->DataDir() / "Save" / Mgr::ProfileMgr::kPlayerFile));
}

} // namespace

} // namespace Halvek::Testing
