/*
 * Tests drive the ad runtime through a rig that plays the networks, so loads, shows and init
 * answers are scripted and arrive only as the rig steps. A scene of weighted records goes in,
 * InitAd picks a network, and the checks read its loads and shows, the log, the stored settings
 * and the reward and fail counts of each request. Scripted failures must be set before the step
 * that consumes them, mostly before InitAd. The runtime is one per process, so a rig has to be
 * gone before the next is built.
 */
#include "AdRuntimeRig.h"

#include "engine/content/ContentCheck.h"
#include "engine/tests/servers/TestServers.h"
#include "services/AdContentCheck.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

using namespace AdTest;

namespace {
// The day of the year counts from 1: 31 days of January, 28 of February and 1 of March make 60.
constexpr int kToday = 60; // the rig's clock: 2026-03-01
} // namespace

// A percentage is rate * 100 / total in whole numbers, so the sum can stay below 100. Rates 1 and
// 2 give 33 and 66, the running sums are 33 and 99, and a roll of 99 finds no record and yields
// -1. A roll equal to a running sum belongs to the next record: 33 picks index 1.
TEST(AdRuntimePick, RatesBecomeTruncatedPercentagesAndTheRollPicksTheFirstRunningSumAboveIt)
{
    struct Case {
        std::vector<int> rates;
        std::vector<int> percentages;
        std::vector<std::pair<int, int>> rollToIndex;
    };
    // In the second row 200 / 7 truncates to 28 and 300 / 7 to 42, which gives running sums of 28,
    // 56 and 98. Roll 56 is therefore already the third record's.
    const std::vector<Case> cases = {
        {{1, 2}, {33, 66}, {{0, 0}, {32, 0}, {33, 1}, {98, 1}, {99, -1}}},
        {{2, 2, 3}, {28, 28, 42}, {{0, 0}, {27, 0}, {28, 1}, {56, 2}, {97, 2}}},
        // 1 of 201 truncates to 0: even a roll of 0 passes it by.
        {{1, 200}, {0, 99}, {{0, 1}, {98, 1}}},
        {{5}, {100}, {{0, 0}, {99, 0}}},
        {{}, {}, {{0, -1}}},
    };
    for (const Case& c : cases) {
        std::vector<SingleAdConfig> list;
        for (int rate : c.rates) list.push_back(Record("TapAdPlatform", rate));
        int sum = 0;
        for (int p : c.percentages) sum += p;
        // NormaliseRates rewrites each Rate in place and returns the sum of the truncated
        // percentages, which is 0 for an empty list.
        EXPECT_EQ(CorvaleMultiAdRuntime::NormaliseRates(list), sum);
        for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].Rate, c.percentages[i]) << "record " << i;
        for (const auto& [roll, index] : c.rollToIndex) {
            EXPECT_EQ(CorvaleMultiAdRuntime::PickIndex(list, roll), index) << "roll " << roll << " of " << c.rates.size();
        }
    }
}

// The expected network is worked out from a second generator with the same seed, so this holds
// only while the pick is the first draw the runtime makes from Rng and uses the same range.
TEST(AdRuntimePick, SeededPicksFollowTheRuntimesOwnSourceAndLeaveTheConfigurationAlone)
{
    std::set<std::string> chosen;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        AdRig rig(Scene({Record("TapAdPlatform", 1), Record("AnyThinkPlatform", 2)}));
        // The seed has to be in place before InitAd, which draws the roll.
        rig.runtime->Rng.SetSeed(seed);
        rig.runtime->InitAd();
        Engine::Random reference(seed);
        // Rates 1 and 2 become 33 and 66, so a roll from 0 to 32 means the first record.
        const std::string expected = reference.Range(0, 99) < 33 ? "TapAdPlatform" : "AnyThinkPlatform";
        EXPECT_EQ(rig.Current(), expected) << "seed " << seed;
        chosen.insert(rig.Current());
        ASSERT_EQ(rig.runtime->ValidConfigs().size(), 2u);
        // ValidConfigs holds normalised copies. If the percentages were written back into the
        // configuration, a later init would weigh 33 against 66 instead of the configured 1 and 2.
        EXPECT_EQ(rig.runtime->ValidConfigs()[0].Rate, 33);
        EXPECT_EQ(rig.runtime->AdConfig->AllAdConfigs[0].Rate, 1) << "the configuration's own record was rewritten";
        EXPECT_EQ(rig.runtime->AdConfig->AllAdConfigs[1].Rate, 2);
    }
    // Without this check the loop could pass with the same network chosen for each seed.
    EXPECT_EQ(chosen.size(), 2u) << "24 seeds never chose one of the networks";
}

// InitAd has two preconditions, a login and a configuration, and each case breaks just one of
// them. A refused init leaves no network, so a show has nothing to wait for and must report its
// failure inside the call.
TEST(AdRuntimeInit, IsRefusedBeforeTheLoginOrWithoutAConfigurationAndEveryShowFailsAtOnce)
{
    struct Case {
        bool loggedIn;
        bool withConfig;
        const char* error;
    };
    for (const Case c : {Case{false, true, "tap登录或实名未调用，请先调用PublisherLogIn"}, Case{true, false, "广告配置为空"}}) {
        CorvaleMultiAdRuntime::SceneSettings scene = Scene({Record("TapAdPlatform", 1)});
        if (!c.withConfig) scene.AdConfig.reset();
        AdRig rig(scene);
        rig.runtime->SetTapLoginedForTests(c.loggedIn);
        rig.runtime->InitAd();
        EXPECT_TRUE(rig.Logged(c.error));
        // The refusal comes before an adapter is made, not after one has been built and dropped.
        EXPECT_EQ(rig.made, 0);

        // No network: with the runtime's own play event and with the caller's.
        Request& request = rig.Show();
        EXPECT_EQ(request.fails, 1) << "the failure must come before ShowAds returns";
        auto playEvent = std::make_shared<RewardVideoPlayEvent>();
        std::vector<std::string> playFails;
        playEvent->PlayFail.Add([&](const std::string& id) { playFails.push_back(id); });
        int fails = 0;
        rig.runtime->ShowAds(
            nullptr, [&] { ++fails; }, playEvent);
        // No placement was chosen, so the play event's failure carries an empty id. The plain fail
        // callback is called as well, once.
        EXPECT_EQ(playFails, std::vector<std::string>{""});
        EXPECT_EQ(fails, 1);
        EXPECT_TRUE(rig.Logged("[广告]： 播放广告失败：广告实例为空"));
    }
}

// The placement ids are the record's own reward id followed by RewardIDList split at '_'. The
// other extra entries are handed to the adapter in its init parameters, and their form depends on
// the network.
TEST(AdRuntimeInit, ExtraConfigGivesThePlacementIdsAndTheAdaptersSettings)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> extra;
        std::vector<std::string> ids;
        std::map<std::string, std::string> strings; // Param entries expected as text
        std::optional<bool> logDebug;               // the Param's "setLogDebug" as a boolean
    };
    // "b__c" splits into "b", "" and "c", so the empty piece keeps its place after "a".
    // TapAdPlatform receives setLogDebug as plain text, while AnyThinkPlatform receives a boolean
    // read without regard to case.
    const std::vector<Case> cases = {
        {"TapAdPlatform", {{"RewardIDList", "b__c"}, {"Channel", "x"}}, {"a", "b", "", "c"}, {{"Channel", "x"}}, std::nullopt},
        {"TapAdPlatform", {{"setLogDebug", "true"}}, {"a"}, {{"setLogDebug", "true"}}, std::nullopt},
        {"AnyThinkPlatform", {{"setLogDebug", "TRUE"}, {"RewardIDList", "b"}}, {"a", "b"}, {}, true},
        {"AnyThinkPlatform", {{"setLogDebug", "False"}}, {"a"}, {}, false},
        {"AnyThinkPlatform", {{"setLogDebug", "yes"}}, {"a"}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        AdRig rig(Scene({Record(c.name, 1, "a", c.extra)}));
        rig.runtime->InitAd();
        EXPECT_EQ(rig.runtime->CurrentRewardIds(), c.ids) << c.name;
        const auto& param = rig.Net(c.name).initParam;
        ASSERT_TRUE(param);
        for (const auto& [key, value] : c.strings) EXPECT_EQ(param->GetPara<std::string>(key), value) << key;
        // An empty optional here means two things: for AnyThinkPlatform the entry must be absent,
        // for TapAdPlatform it is text and was compared above.
        if (c.logDebug) {
            EXPECT_EQ(param->GetPara<bool>("setLogDebug"), *c.logDebug);
        } else if (std::string(c.name) == "AnyThinkPlatform") {
            EXPECT_FALSE(param->Exist("setLogDebug")) << "an unparsable flag is dropped";
        }
        // RewardIDList is used up by the runtime itself and is not passed on to the adapter.
        EXPECT_FALSE(param->Exist("RewardIDList"));
    }
}

// A failed init takes the network out of the valid list and picks again among the rest. A name
// without an adapter is different: it stays current, starts nothing and triggers no second pick.
TEST(AdRuntimeInit, AFailedInitMovesToTheNextNetworkAndAnUnknownNameInitialisesNothing)
{
    // One rig at a time: the runtime is one per process.
    {
        // Rates 99 and 1 stay 99 and 1 as percentages, so any roll below 99 picks TapAdPlatform.
        AdRig rig(Scene({Record("TapAdPlatform", 99), Record("AnyThinkPlatform", 1)}));
        rig.Net("TapAdPlatform").initOk = false;
        rig.runtime->InitAd();
        // The pick is made inside InitAd, so the current network is known before its init has
        // answered. The failure is only heard in Settle.
        ASSERT_EQ(rig.Current(), "TapAdPlatform") << "the seed must pick the heavy network first";
        rig.Settle();
        EXPECT_TRUE(rig.Logged("[广告]： 初始化失败：TapAdPlatform"));
        EXPECT_TRUE(rig.Logged("[广告]： 重新初始化广告平台！"));
        EXPECT_EQ(rig.Current(), "AnyThinkPlatform");
        EXPECT_EQ(rig.ValidNames(), std::vector<std::string>{"AnyThinkPlatform"});
        EXPECT_TRUE(rig.Logged("[广告]： 初始化成功：AnyThinkPlatform"));
        EXPECT_EQ(rig.Net("AnyThinkPlatform").loads, std::vector<std::string>{"a"}) << "one video is kept loaded";
    }

    AdRig unknown(Scene({Record("OtherNetwork", 1)}));
    unknown.runtime->InitAd();
    unknown.Settle();
    EXPECT_EQ(unknown.Current(), "OtherNetwork");
    // With no adapter to load from, the request fails inside Show and is not left waiting.
    EXPECT_EQ(unknown.Show().fails, 1);
    EXPECT_FALSE(unknown.Logged("重新初始化广告平台")) << "no failure is reported for a name without an adapter";
}

// In DayMode the stored day decides. If it is today, the stored name is used without a weighted
// pick; if not, a network is picked by weight and stored with the new day.
TEST(AdRuntimeDay, TheDaysNetworkIsKeptOrChosenAndStored)
{
    // The day number depends on the time zone, so the zone is fixed to keep day 60 the same on
    // every machine.
    Engine::Testing::UtcZone utc;
    struct Case {
        const char* what;
        int storedDay;
        const char* storedName; // nullptr: nothing stored
        std::string current;
        std::string storedAfter;
        int dayAfter;
    };
    // The second row shows that a stored name missing from the configuration is neither replaced
    // nor picked anew on the same day: no network is current and the stored name stays.
    const std::vector<Case> cases = {
        {"same day keeps the stored network over the weights", kToday, "AnyThinkPlatform", "AnyThinkPlatform", "AnyThinkPlatform",
         kToday},
        {"same day, stored network no longer configured", kToday, "GoneNetwork", "(none)", "GoneNetwork", kToday},
        {"same day, nothing stored: the default name", kToday, nullptr, "TapAdPlatform", "TapAdPlatform", kToday},
        {"a new day picks by weight and stores it", kToday - 1, "AnyThinkPlatform", "TapAdPlatform", "TapAdPlatform", kToday},
    };
    for (const Case& c : cases) {
        AdRig rig(Scene({Record("TapAdPlatform", 99), Record("AnyThinkPlatform", 1)}, AdInitMode::DayMode));
        // The stored values must be written before InitAd, which reads them to decide between
        // keeping and picking.
        rig.setting->SetInt("AdDayOfYear", c.storedDay);
        if (c.storedName) rig.setting->SetString("AdInitPlatform", c.storedName);
        rig.runtime->InitAd();
        rig.Settle();
        EXPECT_EQ(rig.Current(), c.current) << c.what;
        // The fallback given here equals the default name, so the row with nothing stored passes
        // whether or not the runtime wrote that name.
        EXPECT_EQ(rig.Stored().GetString("AdInitPlatform", "TapAdPlatform"), c.storedAfter) << c.what;
        EXPECT_EQ(rig.Stored().GetInt("AdDayOfYear"), c.dayAfter) << c.what;
        // The error has to be logged exactly when no network could be used, so the test compares
        // two booleans and catches a stray message too.
        EXPECT_EQ(rig.Logged("[广告]： 初始化广告平台错误："), c.current == "(none)") << c.what;
        if (c.current == "(none)") {
            EXPECT_EQ(rig.Show().fails, 1) << c.what;
        }
    }
}

// When the day's first choice fails to start, the replacement has to overwrite it in the settings.
// Otherwise each start on that day would try the failing network first.
TEST(AdRuntimeDay, AReInitialisationAfterAFailureStoresTheNewNetworkForTheSameDay)
{
    Engine::Testing::UtcZone utc;
    // Day and name are carried out of the block because the first rig and its settings end with
    // it.
    int day = 0;
    std::string name;
    {
        AdRig rig(Scene({Record("TapAdPlatform", 99), Record("AnyThinkPlatform", 1)}, AdInitMode::DayMode));
        rig.Net("TapAdPlatform").initOk = false;
        rig.runtime->InitAd();
        rig.Settle();
        EXPECT_EQ(rig.Current(), "AnyThinkPlatform");
        day = rig.Stored().GetInt("AdDayOfYear");
        name = rig.Stored().GetString("AdInitPlatform");
    }
    EXPECT_EQ(name, "AnyThinkPlatform");
    EXPECT_EQ(day, kToday);

    // The next start of the game on that day keeps it.
    AdRig next(Scene({Record("TapAdPlatform", 99), Record("AnyThinkPlatform", 1)}, AdInitMode::DayMode));
    next.setting->SetInt("AdDayOfYear", day);
    next.setting->SetString("AdInitPlatform", name);
    next.runtime->InitAd();
    // TapAdPlatform is healthy in this rig and weighs 99 to 1, so getting AnyThinkPlatform shows
    // that the stored name was used and not the weights.
    EXPECT_EQ(next.Current(), "AnyThinkPlatform");
}

// Two fallback orders after a failed load. NextRewardId tries the remaining ids of the same
// network before it leaves it; NextPlatform leaves after the first failure.
TEST(AdRuntimeFallback, FailedLoadsWalkThePlacementIdsThenTheNetworks)
{
    struct Case {
        AdFailMode mode;
        std::vector<std::string> tapLoads;
        std::vector<std::string> anyLoads;
    };
    // "b__c": the empty id between them is loaded like any other.
    const std::vector<Case> cases = {
        {AdFailMode::NextRewardId, {"a", "b", "", "c"}, {"z"}},
        {AdFailMode::NextPlatform, {"a"}, {"z"}},
    };
    for (const Case& c : cases) {
        AdRig rig(Scene({Record("TapAdPlatform", 99, "a", {{"RewardIDList", "b__c"}}), Record("AnyThinkPlatform", 1, "z")},
                        AdInitMode::OpenMode, c.mode));
        // Each id gets one scripted refusal. Loads beyond the scripted answers fill, which is why
        // "z" needs no entry.
        for (const char* id : {"a", "b", "", "c"}) rig.Net("TapAdPlatform").fills[id] = {false};
        rig.runtime->InitAd();
        ASSERT_EQ(rig.Current(), "TapAdPlatform");
        rig.Settle();
        EXPECT_EQ(rig.Net("TapAdPlatform").loads, c.tapLoads);
        EXPECT_EQ(rig.Current(), "AnyThinkPlatform");
        EXPECT_EQ(rig.Net("AnyThinkPlatform").loads, c.anyLoads);

        Request& request = rig.Show();
        rig.Settle();
        // The player's request sees nothing of the earlier failures: it is served by the network
        // that finally filled.
        EXPECT_EQ(request.rewards, 1);
        EXPECT_EQ(request.fails, 0);
        EXPECT_TRUE(rig.Logged("[广告]： ###广告奖励获取"));
        // The first "z" is the preload made after the switch and is the video shown; the second is
        // asked when that video closes.
        EXPECT_EQ(rig.Net("AnyThinkPlatform").loads, (std::vector<std::string>{"z", "z"}))
            << "the next video is preloaded on close";
    }
}

// When the last network fails, the valid list is empty but the network stays current, so requests
// can still be answered. Each new request walks its ids again from the first.
TEST(AdRuntimeFallback, ACompleteFailureAnswersOnceAndLaterRequestsRetryTheSameNetwork)
{
    AdRig rig(Scene({Record("TapAdPlatform", 1, "a", {{"RewardIDList", "b"}})}));
    auto& tap = rig.Net("TapAdPlatform");
    // Two refusals per id cover two full walks: one for the preload after the init and one for the
    // first request. The third walk fills.
    tap.fills["a"] = {false, false};
    tap.fills["b"] = {false, false};
    rig.runtime->InitAd();
    rig.Settle();
    EXPECT_TRUE(rig.Logged("[广告]： 没有可用的广告平台,所有平台都初始化或者加载失败了！"));
    EXPECT_TRUE(rig.runtime->ValidConfigs().empty());

    Request& first = rig.Show();
    EXPECT_EQ(first.fails, 0) << "the network is still current: the request waits for its load";
    rig.Settle();
    EXPECT_EQ(first.fails, 1);
    EXPECT_FALSE(rig.runtime->HasPendingShow());
    // The first pair is the preload's walk, the second pair the first request's.
    EXPECT_EQ(tap.loads, (std::vector<std::string>{"a", "b", "a", "b"}));

    Request& second = rig.Show();
    rig.Settle();
    // Four loads came before. The second request adds one that fills, and closing its video adds
    // the next preload, which makes six.
    EXPECT_EQ(tap.loads.size(), 6u) << "the same network is asked again from its first id";
    EXPECT_EQ(tap.loads[4], "a");
    EXPECT_EQ(second.rewards, 1);
    // The first request was answered in an earlier walk, so the later success must not reach it.
    EXPECT_EQ(first.fails, 1);
    EXPECT_EQ(first.rewards, 0);
}

TEST(AdRuntimeFallback, TheLastNetworksOwnRequestFailsOnceEvenWhenThePreloadAnswersLater)
{
    // The request's load is asked before the runtime's preload (the init has not answered yet); it fails
    // on the only network, the preload then fills.
    AdRig rig(Scene({Record("TapAdPlatform", 1)}));
    // Answers are handed out in the order of the loads, so the request's load takes the refusal
    // and the preload takes the fill.
    rig.Net("TapAdPlatform").fills["a"] = {false, true};
    rig.runtime->InitAd();
    Request& request = rig.Show();
    rig.Settle();
    EXPECT_EQ(request.fails, 1);
    EXPECT_EQ(request.rewards, 0);
    EXPECT_TRUE(rig.Logged("[广告]： ###广告加载失败:a"));
    // The late preload finds the request already failed. Showing it then would give the caller a
    // reward after a failure.
    EXPECT_EQ(rig.Net("TapAdPlatform").shows.size(), 0u) << "a request already answered must not be shown";

    Request& later = rig.Show();
    rig.Settle();
    EXPECT_EQ(later.rewards, 1) << "the preloaded video of the same network serves the next request";
    EXPECT_EQ(request.fails, 1);
}

// Two loads are on their way for one request, and either may show it. Whichever fills first does
// so, and the other must find the request served.
TEST(AdRuntimeShow, APlayEventIsShownOnceWhenThePreloadAndTheRequestsLoadBothFill)
{
    AdRig rig(Scene({Record("TapAdPlatform", 1)}));
    rig.runtime->InitAd();
    ASSERT_TRUE(rig.Step()); // the init answers; the preload is asked
    Request& request = rig.Show();
    // One load is the preload asked after the init, the other belongs to the request, which does
    // not wait for the preload alone.
    EXPECT_EQ(rig.Net("TapAdPlatform").loads.size(), 2u);
    rig.Settle();
    EXPECT_EQ(rig.Net("TapAdPlatform").shows.size(), 1u);
    EXPECT_EQ(request.rewards, 1);
    EXPECT_EQ(request.fails, 0);
    EXPECT_EQ(rig.LogCount("###广告奖励获取"), 1);
}

// Only one request is pending at a time, but a replaced one is not lost: its own load still
// carries it. Both callers must get their reward, with two videos shown.
TEST(AdRuntimeShow, EachWaitingRequestIsShownByItsOwnLoadAfterALaterOneReplacedIt)
{
    AdRig rig(Scene({Record("TapAdPlatform", 1)}));
    rig.runtime->InitAd();
    ASSERT_TRUE(rig.Step());
    Request& first = rig.Show();
    Request& second = rig.Show(); // replaces the first as the pending request
    rig.Settle();
    EXPECT_EQ(rig.Net("TapAdPlatform").shows.size(), 2u);
    EXPECT_EQ(first.rewards, 1);
    EXPECT_EQ(second.rewards, 1);
    EXPECT_EQ(first.fails + second.fails, 0);
}

// A request can end with neither callback. Code that waits for a reward or a failure gets no
// answer when the video is closed early or fails to play.
TEST(AdRuntimeShow, AVideoClosedEarlyOrFailingToPlayAnswersNothing)
{
    for (Outcome outcome : {Outcome::ClosedEarly, Outcome::PlayFailure}) {
        AdRig rig(Scene({Record("TapAdPlatform", 1)}));
        rig.runtime->InitAd();
        rig.Settle();
        // The outcome is set after the video has loaded, so it is the show that goes wrong and no
        // load fallback comes into play.
        rig.Net("TapAdPlatform").outcome = outcome;
        Request& request = rig.Show();
        rig.Settle();
        EXPECT_EQ(request.rewards, 0);
        EXPECT_EQ(request.fails, 0);
    }
}

// AdRate must be an object whose values are whole numbers. An empty object is a valid answer
// without rates, whereas null, an array or a missing key refuses the text; other keys beside
// AdRate are ignored.
TEST(AdRuntimeConfig, TheRateFileIsReadOrRefused)
{
    struct Case {
        const char* body;
        std::vector<std::pair<std::string, int>> rates; // empty with ok false: refused
        bool ok;
    };
    // A rate of 0 is accepted and kept, and the pairs keep the order of the file. "3" and 1.5 are
    // refused and not converted.
    const std::vector<Case> cases = {
        {R"({"AdRate":{"AnyThinkPlatform":3,"TapAdPlatform":0},"Other":1})",
         {{"AnyThinkPlatform", 3}, {"TapAdPlatform", 0}},
         true},
        {R"({"AdRate":{}})", {}, true},
        {R"({"AdRate":null})", {}, false},
        {R"({"AdRate":[1]})", {}, false},
        {R"({"Rates":{}})", {}, false},
        {R"({"AdRate":{"TapAdPlatform":"3"}})", {}, false},
        {R"({"AdRate":{"TapAdPlatform":1.5}})", {}, false},
        {"<html>", {}, false},
        {"[]", {}, false},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto parsed = CorvaleMultiAd::RemoteAdRateConfig::Parse(c.body, &error);
        // A refusal is an empty optional with a reason in error. The two are checked together so
        // that no refusal is silent.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.body;
        if (parsed) {
            EXPECT_EQ(parsed->AdRate, c.rates) << c.body;
        } else {
            EXPECT_FALSE(error.empty()) << c.body;
        }
    }
}

// The settings are read twice, by the runtime's reader and by the content check, and both must
// accept the shipped file. A second file with wrong fields then shows that each fault is reported
// under its own JSON path.
TEST(AdRuntimeConfig, TheShippedSceneSettingsReadCleanAndBadFieldsAreNamed)
{
    const std::filesystem::path content = HALVEK_CONTENT_DIR;
    std::ifstream in(content / "Resources" / "CorvaleMultiAdRuntime.json");
    const auto json = nlohmann::ordered_json::parse(in);
    std::vector<Engine::DataError> errors;
    const auto scene = CorvaleMultiAdRuntime::ReadSceneSettings(json, "CorvaleMultiAdRuntime.json", errors);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(scene.AdConfig);
    ASSERT_EQ(scene.AdConfig->AllAdConfigs.size(), 1u);
    const SingleAdConfig& record = scene.AdConfig->AllAdConfigs[0];
    EXPECT_EQ(record.AdName, "TapAdPlatform");
    EXPECT_EQ(record.Rate, 1);
    EXPECT_TRUE(record.AppId.empty() && record.AppKey.empty());
    EXPECT_EQ(record.RewardVideoId, "halvek_reward_0");
    EXPECT_EQ(record.ExtraConfig.at("RewardIDList"), "halvek-reward-1") << "ids in the list are joined by '_': none may hold one";
    EXPECT_EQ(scene.InitMode, AdInitMode::OpenMode);
    EXPECT_EQ(scene.FailMode, AdFailMode::NextRewardId);

    Engine::ContentContext shipped;
    shipped.contentDir = content;
    errors.clear();
    Halvek::CheckAdRuntimeSettings(shipped, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();

    Engine::Testing::TempDir dir("halvek-adcheck");
    std::filesystem::create_directories(dir.Path() / "Resources");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the check reads it.
    std::ofstream(dir.Path() / "Resources" / "CorvaleMultiAdRuntime.json") << R"({
      "InitMode": "WeekMode", "FailMode": 1, "Extra": true,
      "AdConfig": {"AllAdConfigs": [
        {"AdName": "OtherNetwork", "Rate": "9", "RewardVideoId": "x"},
        {"AdName": "AnyThinkPlatform", "Rate": 1, "RewardVideoId": "", "ExtraConfig": {"setLogDebug": true}, "Colour": 1}
      ]}})";
    Engine::ContentContext bad;
    bad.contentDir = dir.Path();
    errors.clear();
    Halvek::CheckAdRuntimeSettings(bad, errors);
    // A set ignores the order of the reports and repeated ones, but a missing or an additional
    // location still fails the comparison.
    std::set<std::string> locations;
    for (const auto& e : errors) locations.insert(e.location);
    // Wrong names, wrong kinds, an empty reward id and unknown keys are all reported. AppId and
    // AppKey are absent from both records and give no error.
    EXPECT_EQ(locations,
              (std::set<std::string>{"/InitMode", "/FailMode", "/Extra", "/AdConfig/AllAdConfigs/0/AdName",
                                     "/AdConfig/AllAdConfigs/0/Rate", "/AdConfig/AllAdConfigs/1/RewardVideoId",
                                     "/AdConfig/AllAdConfigs/1/ExtraConfig/setLogDebug", "/AdConfig/AllAdConfigs/1/Colour"}));
    for (const auto& e : errors) EXPECT_EQ(e.file, "Resources/CorvaleMultiAdRuntime.json") << e;
}

// Each InitAd makes the one before it stale. An answer that still arrives for the old init must
// neither count as a success nor start a preload or a fallback.
TEST(AdRuntimeInit, ASecondInitIgnoresTheLateAnswersOfTheFirst)
{
    // Both inits are asked before either answers: only the second one's result counts.
    {
        AdRig rig(Scene({Record("TapAdPlatform", 1)}));
        rig.runtime->InitAd();
        rig.runtime->InitAd();
        rig.Settle();
        // Both inits reached the adapter, yet only one success is logged and one preload asked:
        // the first answer was dropped.
        EXPECT_EQ(rig.Net("TapAdPlatform").inits, 2);
        EXPECT_EQ(rig.LogCount("初始化成功"), 1);
        EXPECT_EQ(rig.Net("TapAdPlatform").loads.size(), 1u);
    }
    // The first network's preload fails after the second init was asked: no fallback for it.
    AdRig rig(Scene({Record("TapAdPlatform", 1)}));
    // The single refusal goes to the first init's preload; the preload of the second init fills.
    rig.Net("TapAdPlatform").fills["a"] = {false};
    rig.runtime->InitAd();
    // This step answers the first init and so asks its preload, which is still unanswered when the
    // second init begins.
    ASSERT_TRUE(rig.Step());
    rig.runtime->InitAd();
    rig.Settle();
    EXPECT_FALSE(rig.Logged("重新初始化广告平台"));
    EXPECT_EQ(rig.ValidNames(), std::vector<std::string>{"TapAdPlatform"});
    // Even with a video ready the reward comes only as the rig steps, so it is 0 here and 1 after
    // Settle.
    EXPECT_EQ(rig.Show().rewards, 0);
    rig.Settle();
    EXPECT_EQ(rig.requests.back()->rewards, 1);
}
