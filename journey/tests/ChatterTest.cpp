/*
 * Drives the talks between partners that interrupt a walk on the main panel, from the countdown
 * that starts one to the speakers it picks and the messages it sends. A test swaps partner
 * dialogue records into the resource manager as JSON, puts partners in the party, opens the
 * walking panel and steps frames, then reads the outcome from the panel, the player and the
 * recorded message channel. The same fixture covers the partner sheet and the naming form, with
 * good and wrong payloads, and a story event that ends in naming. Records have to be in place
 * before the countdown runs out, and the replaced configs are shared state that is put back after
 * a test.
 */
#include "journey/tests/JourneyFixture.h"

#include "journey/PartnerInfo.h"

#include "data/config/CharacterRecords.h"
#include "data/config/ConfigAssets.h"
#include "data/config/TravelRecords.h"
#include "data/logic/RunStateParas.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/Log.h"
#include "events/graph/EventTree.h"
#include "events/ui/DialogPanel.h"
#include "journey/tests/NamingSteps.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

constexpr const char* kPartnerInfo = "PartnerInfo";

// The journey on the default content with the dialogue panel open, as the hub leaves it, and partner
// dialogue records of each test's own.
class ChatterTest : public JourneyFixture {
protected:
    void SetUp() override
    {
        JourneyFixture::SetUp();
        ASSERT_NE(OpenPanel<DialogPanel>(), nullptr);
    }
    // The configs live in a manager reached through Instance(), so replaced records would outlast
    // the test. Both are read back from the content directory while the harness is still there,
    // hence before the base teardown.
    void TearDown() override
    {
        for (const char* name : {"PartnerDialogConfig", "PartnerConfig"})
            Mgr::ResMgr::Instance().ReplaceConfigAsset(name,
                                                       Read(harness->ContentDir() / "Config" / (std::string(name) + ".json")));
        JourneyFixture::TearDown();
    }

    static std::string Read(const std::filesystem::path& file)
    {
        // Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an
        // empty string rather than an error.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Replaces the partner dialogue records: {"Id": .., "Conditions": .., "DialogTreeAsset": .., ...}.
    static void Records(const nlohmann::json& records)
    {
        const nlohmann::json config = {{"$class", "PartnerDialogConfig"}, {"BaseItemList", records}};
        ASSERT_TRUE(Mgr::ResMgr::Instance().ReplaceConfigAsset("PartnerDialogConfig", config.dump()));
        // Reads the count back through the config manager, which shows that the new records
        // reached the place they are looked up and not just the asset store. An ASSERT in a helper
        // leaves the helper alone; the calling test carries on.
        ASSERT_EQ(Mgr::ConfigDataMgr::Instance().GetPartnerDialogConfig()->BaseItemList.size(), records.size());
    }
    static nlohmann::json Count(int n) { return {{"ConditionType", "PartnerCount"}, {"Value", n}}; }
    static nlohmann::json Aim(std::vector<int> ids) { return {{"ConditionType", "AimPartner"}, {"PartnerId", ids}}; }
    static nlohmann::json List(std::initializer_list<nlohmann::json> items)
    {
        // Built by push_back so that one item still gives an array of one; brace initialisation of
        // a JSON value from a single JSON value may copy it instead of wrapping it, depending on
        // the compiler.
        nlohmann::json list = nlohmann::json::array();
        for (const nlohmann::json& item : items) list.push_back(item);
        return list;
    }
    static nlohmann::json Record(int id, nlohmann::json conditions, const std::string& asset,
                                 nlohmann::json paras = nlohmann::json::array())
    {
        return {{"Id", id}, {"Conditions", conditions}, {"DialogTreeAsset", asset}, {"DialogParas", paras}};
    }
    // A partner of the default records joins the player.
    Logic::PartnerLogic& Join(int id)
    {
        const Config::PartnerData* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id);
        EXPECT_NE(record, nullptr) << id;
        // The party's shared pointer keeps the partner alive, so the returned reference is good
        // for as long as the partner stays in the list. An unknown id fails the expectation but
        // still adds a partner, without Init.
        auto partner = std::make_shared<Logic::PartnerLogic>();
        if (record != nullptr) partner->Init(*record, false);
        Player().partners.push_back(partner);
        return *partner;
    }
    std::string NameOf(int id)
    {
        for (const auto& p : Player().partners)
            if (p->Id() == id) return p->Name();
        return "<none " + std::to_string(id) + ">";
    }
    static std::vector<std::string> Keys(const UI::DialogPara::ActorSpriteNames& map)
    {
        // Keeps the map's own iteration order, which the actor slot test relies on when it reads
        // keys[0] to keys[2].
        std::vector<std::string> keys;
        for (const auto& entry : map) keys.push_back(entry.key);
        return keys;
    }
    // Frames until the predicate holds (at most `limit`); -1 when it never does.
    int FramesUntil(const std::function<bool()>& done, int limit)
    {
        // The predicate is read before the first step, so a condition that already holds gives 0.
        // With a limit of 5 it is read six times, at frames 0 to 5.
        for (int frames = 0; frames <= limit; ++frames) {
            if (done()) return frames;
            Step();
        }
        return -1;
    }
    int Starts() const
    {
        // Counts over all recorded messages, so a test that does not begin at zero takes the count
        // first and compares against it.
        return static_cast<int>(std::count(channel.sent.begin(), channel.sent.end(), "DialogPanelStartDialog"));
    }
    bool StandInShown(const char* name)
    {
        return driver->CenterOf(std::string("/UIRoot/Root/") + name + "/Rim/Options/Option0").has_value();
    }
};

TEST_F(ChatterTest, ConversationsComeAfterFiveSecondsThenEightToTwelveAfterTheLastHoldingTheLegWhileTheyLoadAndPlay)
{
    // Both records suit a party of one and share a graph, so either may come first. What makes the
    // second pick differ is the list of dialogues already held, checked at the end as {4, 7}.
    Records(
        List({Record(4, List({Count(1)}), "Dialogs/road_alone.json"), Record(7, List({Count(1)}), "Dialogs/road_alone.json")}));
    Join(1);
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);

    for (int conversation = 0; conversation < 2; ++conversation) {
        // Read at the top of the round, this is the time still left, and the frame count below is
        // measured against it.
        const float interval = panel->TalkingInterval();
        if (conversation == 0) {
            EXPECT_NEAR(interval, MainPanel::kFirstTalkInterval, 0.05f);
        } else {
            // Three frames were stepped after the previous conversation, which at 60 frames a
            // second is 0.05 s off a freshly drawn interval; the lower bound gives that much way.
            EXPECT_GE(interval, 8.f - 0.05f);
            EXPECT_LE(interval, 12.f);
        }
        // 13 seconds of frames, one more than the longest interval of 12.
        const int frames = FramesUntil([panel] { return panel->IsTalking(); }, 60 * 13);
        ASSERT_GE(frames, 0) << "conversation " << conversation;
        EXPECT_NEAR(frames / 60.f, interval, 3.f / 60.f) << "conversation " << conversation;

        // Loading, then playing: the pilgrim stands, and the party with him.
        const float walked = Player().curTravelDistance;
        ASSERT_GE(FramesUntil([this, conversation] { return Starts() == conversation + 1; }, 5), 0);
        EXPECT_TRUE(panel->IsPauseTravel());
        // The distance is compared inside the predicate, so it is checked on each frame of the
        // conversation. Comparing at the end alone would miss a party that moved and was set back.
        ASSERT_GE(FramesUntil(
                      [&] {
            EXPECT_FLOAT_EQ(Player().curTravelDistance, walked);
            return !panel->IsTalking();
                      },
                      60 * 30),
                  0)
            << "the conversation to end";
        EXPECT_FALSE(panel->IsPauseTravel());
        Step(3);
        EXPECT_GT(Player().curTravelDistance, walked) << "walking again";
    }
    // Each record was held once in this life: the one held first was not chosen again.
    EXPECT_EQ(std::set<int>(Player().OverPartnerDialog.begin(), Player().OverPartnerDialog.end()), (std::set<int>{4, 7}));
    EXPECT_EQ(Player().OverPartnerDialog.size(), 2u);
}

TEST_F(ChatterTest, WithoutAPlayableRecordOrGraphTheRoadGoesOnAndTheNextTryComesInEightToTwelveSeconds)
{
    struct Case {
        const char* what;
        nlohmann::json records;
        const char* logged;
    };
    // Partner 1 is the whole party here, so a count of 2 and an aim at 1 and 5 both fail. The
    // first four rows find nothing to play and expect no particular log; the last names a graph
    // that cannot be loaded, and its address has to appear in an error.
    const Case cases[] = {
        {"two partners wanted, one owned", List({Record(0, List({Count(2)}), "Dialogs/road_pair.json")}), nullptr},
        {"a partner not owned", List({Record(0, List({Aim({1, 5})}), "Dialogs/road_pair.json")}), nullptr},
        {"already held", List({Record(9, List({Count(1)}), "Dialogs/road_alone.json")}), nullptr},
        {"no graph address", List({Record(0, List({Count(1)}), "")}), nullptr},
        {"a graph not in the catalog", List({Record(0, List({Count(1)}), "Dialogs/none.json")}), "Dialogs/none.json"},
    };
    Join(1);
    // Marks dialogue 9 as held for the third row; the other rows use id 0, so this does not affect
    // them.
    Player().SetOverPartnerDialog(9);
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Records(c.records);
        Engine::LogCapture log;
        const int starts = Starts();
        // The frame in which the countdown runs out.
        const float walked = Player().curTravelDistance;
        // Passing the whole remaining interval as one time step runs the countdown out in this
        // very call, without stepping through seconds of frames. The party does not advance in
        // that call even though nothing can be played.
        panel->Travelling(panel->TalkingInterval());
        EXPECT_FLOAT_EQ(Player().curTravelDistance, walked);
        Step(3);
        EXPECT_FALSE(panel->IsTalking());
        EXPECT_FALSE(panel->IsPauseTravel());
        // The new interval has been running for the three frames just stepped; four frames of
        // tolerance leave one to spare.
        EXPECT_GE(panel->TalkingInterval(), 8.f - 4.f / 60.f);
        EXPECT_LE(panel->TalkingInterval(), 12.f);
        EXPECT_EQ(Starts(), starts);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.logged));
        }
        EXPECT_GT(Player().curTravelDistance, walked) << "the road goes on";
    }
}

TEST_F(ChatterTest, SpeakersByPartnerCountAreDistinctOwnedPartnersWithTheirPortraits)
{
    for (int id : {1, 5, 70}) Join(id);
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    Config::PartnerDialogData data;
    // Two speakers are asked for while the call below passes an actor count of 7, so the result
    // shows which of the two numbers decides.
    data.Conditions.push_back({Config::DialogConditionType::PartnerCount, 2, {}});
    const std::set<std::string> owned = {NameOf(1), NameOf(5), NameOf(70)};
    // The choice among the three partners is random, so the draw is repeated and the rules are
    // checked on whichever pair comes out.
    for (int draw = 0; draw < 6; ++draw) {
        const UI::DialogPara::ActorSpriteNames map = panel->GetDialogPartner(data, 7);
        ASSERT_EQ(map.Count(), 2u) << "two of three speak, whatever the graph's actor count";
        for (const auto& entry : map) {
            EXPECT_TRUE(owned.count(entry.key)) << entry.key;
            for (int id : {1, 5, 70}) {
                if (entry.key == NameOf(id)) {
                    EXPECT_EQ(entry.value, "Sprites/PartnerBust_" + std::to_string(id));
                }
            }
        }
    }
    // No count condition: one speaker.
    EXPECT_EQ(panel->GetDialogPartner(Config::PartnerDialogData{}, 3).Count(), 1u);
}

TEST_F(ChatterTest, NamedActorSlotsTakeTheirPartnersAndTheOthersARandomPartnerNotNamed)
{
    for (int id : {1, 70, 5, 9}) Join(id);
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    Config::PartnerDialogData data;
    data.Id = 3;
    data.Conditions.push_back({Config::DialogConditionType::AimPartner, 0, {1, 70}});
    // The pairs are partner id and actor slot: partner 1 takes slot 0 and partner 70 takes slot 2.
    // With three actors slot 1 stays open, and partners 5 and 9 are the ones left to fill it.
    data.DialogParas = {{1, 0}, {70, 2}};
    std::set<std::string> middles;
    for (int draw = 0; draw < 12; ++draw) {
        const std::vector<std::string> keys = Keys(panel->GetDialogPartner(data, 3));
        ASSERT_EQ(keys.size(), 3u);
        EXPECT_EQ(keys[0], NameOf(1));
        EXPECT_EQ(keys[2], NameOf(70));
        EXPECT_TRUE(keys[1] == NameOf(5) || keys[1] == NameOf(9)) << keys[1];
        middles.insert(keys[1]);
    }
    // If both spares are equally likely, twelve draws agree about once in 2048 runs, so a set of
    // one name points to a fixed choice.
    EXPECT_EQ(middles.size(), 2u) << "either spare partner may speak";

    // With no one to spare, the open slot is logged and left out; the named speakers still speak.
    // (The row keeps the party sorted by body size, so the spares are picked out by id.)
    std::erase_if(Player().partners, [](const auto& p) { return p->Id() != 1 && p->Id() != 70; });
    Engine::LogCapture log;
    const std::vector<std::string> keys = Keys(panel->GetDialogPartner(data, 3));
    EXPECT_EQ(keys, (std::vector<std::string>{NameOf(1), NameOf(70)}));
    // The expected list is built from the party as it stands now, one id per line, because its
    // order need not be the order of joining.
    std::string owned;
    for (const auto& p : Player().partners) owned += std::to_string(p->Id()) + "\n";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "对话id：3\n需要的对话角色数量：3\n当前拥有的徒弟：" + owned)) << owned;

    // An aim record without actor slots has no speakers.
    data.DialogParas.clear();
    // The aim condition is still in the record; emptying the slots alone is enough to leave nobody
    // to speak.
    EXPECT_EQ(panel->GetDialogPartner(data, 3).Count(), 0u);
}

TEST_F(ChatterTest, APartnerWithoutBustFallsBackToItsIconAndWithoutEitherIsLeftOutWithTheLog)
{
    nlohmann::json partners = nlohmann::json::parse(Read(harness->ContentDir() / "Config" / "PartnerConfig.json"));
    // Partner 13 loses its bust and keeps its icon, partner 9 loses both, and partner 1 is left
    // whole, which gives one partner for each outcome.
    for (auto& record : partners["BaseItemList"]) {
        if (record["Id"] == 13) record["Bust"] = "";
        if (record["Id"] == 9) record["Bust"] = record["Icon"] = "";
    }
    // Done before anyone joins, since Join looks the record up and initialises the partner from
    // it.
    ASSERT_TRUE(Mgr::ResMgr::Instance().ReplaceConfigAsset("PartnerConfig", partners.dump()));
    for (int id : {1, 9, 13}) Join(id);
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    Config::PartnerDialogData data;
    // Three speakers are wanted and three are owned, so the draw has to take them all. A count of
    // 2 can then come from the missing pictures and not from chance.
    data.Conditions.push_back({Config::DialogConditionType::PartnerCount, 3, {}});
    Engine::LogCapture log;
    const UI::DialogPara::ActorSpriteNames map = panel->GetDialogPartner(data, 3);
    EXPECT_EQ(map.Count(), 2u);
    EXPECT_EQ(*map.Find(NameOf(1)), "Sprites/PartnerBust_1");
    EXPECT_EQ(*map.Find(NameOf(13)), "Sprites/Partner_13");
    EXPECT_FALSE(map.ContainsKey(NameOf(9)));
    const std::string recordName = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(9)->Name;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "请检查9_" + recordName + "的头像"));
}

TEST_F(ChatterTest, AConversationEndingAfterTheScreenWentTouchesNothingOfIt)
{
    Records(List({Record(4, List({Count(1)}), "Dialogs/road_alone.json")}));
    Join(1);
    for (bool whilePlaying : {false, true}) {
        SCOPED_TRACE(whilePlaying ? "while playing" : "while loading");
        // Record 4 is the sole record, so the list of held dialogues is emptied to let it be
        // picked again in the second round.
        Player().OverPartnerDialog.clear();
        MainPanel* panel = OpenWalking();
        ASSERT_NE(panel, nullptr);
        const int starts = Starts();
        ASSERT_GE(FramesUntil([panel] { return panel->IsTalking(); }, 60 * 6), 0);
        if (whilePlaying) {
            ASSERT_GE(FramesUntil([&] { return Starts() == starts + 1; }, 5), 0);
        }
        // Nothing below reads `panel`, which may be gone after the release. What follows looks at
        // the channel and the player, both of which outlive the form.
        UI().Release<MainPanel>();
        StepSeconds(15.f);
        // Released while loading, the conversation must not send its start message later; released
        // while playing, the one start already sent stays the last. In neither case is the
        // dialogue booked as held.
        EXPECT_EQ(Starts(), starts + (whilePlaying ? 1 : 0));
        EXPECT_TRUE(Player().OverPartnerDialog.empty());
    }
}

TEST_F(ChatterTest, TravelWordsAndTheFirstPartnersTestWordComeFromAPartnerFigure)
{
    Join(1);
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    // Without figures neither has anyone to speak; with no one talking the travel words set a new interval.
    panel->Characters.clear();
    const float interval = panel->TalkingInterval();
    panel->ShowTravelWords();
    panel->ShowFirstPartnerWord();
    // No frame is stepped between the two readings, so the countdown cannot have moved by itself;
    // a difference could come from the two calls alone.
    EXPECT_FLOAT_EQ(panel->TalkingInterval(), interval);
    EXPECT_FALSE(panel->JudgeSomeoneTalking());
}

TEST_F(ChatterTest, TheStandInsShowTheCharacterAndAWrongBagClosesThemRunningNothing)
{
    Logic::PartnerLogic& partner = Join(1);
    ASSERT_NE(OpenPanel<PartnerInfo>(Logic::PartnerInfoPara().SetLogic(&partner)), nullptr);
    StepSeconds(0.3f);
    EXPECT_EQ(Text(std::string(kPartnerInfo) + "/Rim/PartnerInfoPage/PartnerName"), partner.Name());
    ASSERT_TRUE(Tap(std::string(kPartnerInfo) + "/Rim/Close"));
    // Closing fades the sheet first, so the form is looked for only after the fade time plus a
    // small margin.
    StepSeconds(PartnerInfo::kFadeDura + 0.1f);
    EXPECT_EQ(UI().Get<PartnerInfo>(), nullptr);

    int ran = 0;
    struct Case {
        const char* what;
        std::any bag;
        bool giveName;
    };
    // The rows cover a payload of a foreign type, the right type without a partner, and the other
    // form's payload. Both naming payloads carry an action that raises `ran`, so an action run
    // while refusing would show.
    const Case cases[] = {
        {"naming, a number", std::any(5), true},
        {"naming, no partner", std::any(Logic::GiveNamePara{nullptr, [&] { ++ran; }}), true},
        {"sheet, a naming bag", std::any(Logic::GiveNamePara{Player().partners.back(), [&] { ++ran; }}), false},
        {"sheet, no character", std::any(Logic::PartnerInfoPara()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::LogCapture log;
        // Taken before opening, so that the comparison after the form has gone proves the refusal
        // sent no message either.
        const std::size_t sent = channel.sent.size();
        if (c.giveName) {
            UI().Open<GiveNamePanel>(Corvale::Framework::Runtime::HotFix::UI::OpenMode::Cover, c.bag);
        } else {
            UI().Open<PartnerInfo>(Corvale::Framework::Runtime::HotFix::UI::OpenMode::Cover, c.bag);
        }
        StepSeconds(0.3f);
        if (c.giveName) EXPECT_EQ(UI().Get<GiveNamePanel>(), nullptr);
        else EXPECT_EQ(UI().Get<PartnerInfo>(), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.giveName ? "GiveNamePanel" : "PartnerInfo"));
        EXPECT_EQ(channel.sent.size(), sent);
    }
    EXPECT_EQ(ran, 0);
}

// The shipped story: the gate of the first area ends with the little novice joining, named through the
// naming form.
TEST_F(ChatterTest, TheFirstAreasGateEventGainsAPartnerThroughTheNamingForm)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    panel->CreateEventByKey("evt-0_0-main");
    const auto naming = [this] {
        return std::find(channel.opened.begin(), channel.opened.end(), "GiveNamePanel") != channel.opened.end();
    };
    // The predicate also drives the story: on each frame with an event running it sends the
    // continue message. It looks for the naming form first and stops there, so no further continue
    // is sent once the form has been asked for. The limit is 3600 frames, a minute at 60 a second.
    ASSERT_TRUE(harness->StepUntil(
        [&] {
        if (naming()) return true;
        if (Event::EventTree::currentEvent != nullptr) Logic::LogicContext::Send("MainPanelContinueEvent", std::any());
        return false;
        },
        60 * 60, "the naming form"));
    ASSERT_TRUE(Player().JudgeHasAimPartner(13));
    // The channel keeps names and payloads at matching indexes, so the position of the first
    // naming form in `opened` also finds its payload.
    const std::any bag = channel.paras[static_cast<std::size_t>(
        std::find(channel.opened.begin(), channel.opened.end(), "GiveNamePanel") - channel.opened.begin())];
    ASSERT_NE(std::any_cast<Logic::GiveNamePara>(&bag), nullptr);
    // The event here runs beside a walking leg, whose chatter would soon cover the form.
    UI().Close<DialogPanel>();
    // Opened with the payload the event itself supplied, so naming works on the event's partner
    // and runs the event's action; the wait below for the event to end depends on that.
    ASSERT_NE(OpenPanel<GiveNamePanel>(bag), nullptr);
    ASSERT_TRUE(NameFromAStone(*harness, *driver, 0));
    ASSERT_TRUE(harness->StepUntil([] { return Event::EventTree::currentEvent == nullptr; }, 60 * 10, "the event to end"));
    EXPECT_TRUE(channel.Sent("MainPanelRefreshName"));
    EXPECT_EQ(Player().partners.size(), 1u);
}

} // namespace

} // namespace Halvek::Testing
