/*
 * Tests the static helpers of RuntimeUtilities and Extension, plus HideObjAutoHelper, which hides
 * its object after a chosen wait. Tests about time step a harness frame by frame, so elapsed time
 * is frames times dt and a limit can be checked from both sides. The others call the helpers
 * directly, and some count captured warnings to show that bad input gives a neutral answer and is
 * logged.
 */
#include "framework/utility/RuntimeUtilities.h"

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "framework/utility/Extension.h"
#include "framework/utility/HideObjAutoHelper.h"

#include <gtest/gtest.h>

#include <regex>

namespace RU = Corvale::Framework::Runtime::RuntimeUtilities;
using Corvale::Framework::Runtime::Extension;

namespace {

// Never ends by itself, so a counter that stands still shows that the coroutine was stopped. It
// counts after the wait, so it stays at 0 until a frame has run. The counter must outlive the
// coroutine.
Engine::Task<> CountFrames(int* counter)
{
    for (;;) {
        co_await Engine::NextFrame();
        ++*counter;
    }
}

} // namespace

TEST(RuntimeUtilitiesCoroutine, KeyedHostsAreChildObjectsAndStopIndependently)
{
    Engine::Testing::Harness harness;
    int onDefault = 0, onKey = 0, onKey2 = 0;
    RU::Coroutine::Run(CountFrames(&onDefault)).Forget();
    RU::Coroutine::Run("Travel", CountFrames(&onKey)).Forget();
    RU::Coroutine::Run("Travel", CountFrames(&onKey2)).Forget();

    Engine::GameObject* host = RU::Coroutine::HostOf("Travel");
    ASSERT_TRUE(host);
    EXPECT_EQ(host->Name(), "Travel");
    EXPECT_EQ(host->Parent(), RU::Coroutine::Instance()->GetGameObject());
    // Both Travel runs share one host, and the run without a key adds no child.
    EXPECT_EQ(host->Parent()->ChildCount(), 1u);
    EXPECT_EQ(host->Parent()->Name(), "Coroutine");

    harness.StepFrames(2);
    RU::Coroutine::StopAll("Travel");
    RU::Coroutine::StopAll("NoSuchKey");
    harness.StepFrames(3);
    // Two frames ran before the stop and three after it: the default coroutine counts all 5 and
    // the Travel ones stay at 2. The unknown key stops nothing.
    EXPECT_EQ(onDefault, 5);
    EXPECT_EQ(onKey, 2);
    EXPECT_EQ(onKey2, 2);

    RU::Coroutine::Run("Fight", CountFrames(&onKey)).Forget();
    RU::Coroutine::StopAllCo();
    harness.StepFrames(2);
    EXPECT_EQ(onDefault, 5);
    EXPECT_EQ(onKey, 2);
}

TEST(RuntimeUtilitiesCoroutine, DelayedMethods)
{
    Engine::Testing::HarnessOptions options;
    options.dt = 0.25f;
    Engine::Testing::Harness harness(options);
    int ran = 0;
    RU::Coroutine::Run(RU::Coroutine::DelayFrameMethod(0, [&] { ++ran; })).Forget();
    EXPECT_EQ(ran, 1); // no frame waited

    int seconds = 0;
    RU::Coroutine::Run(RU::Coroutine::DelaySecondMethod(3, [&] { ++seconds; })).Forget();
    // At 0.25 seconds a frame, 3 seconds take 12 frames: 11 give 2.75 and the action waits, the
    // twelfth gives 3.0. Quarters add up exactly in floating point, so the limit is sharp.
    harness.StepFrames(11);
    EXPECT_EQ(seconds, 0);
    harness.StepFrames(1);
    EXPECT_EQ(seconds, 1);

    int frozen = 0;
    harness.GetApp().SetTimeScale(0.f);
    // The delay runs on scaled time: 40 frames would be 10 seconds, but with a time scale of 0
    // none of it counts.
    RU::Coroutine::Run(RU::Coroutine::DelaySecondMethod(3, [&] { ++frozen; })).Forget();
    harness.StepFrames(40);
    EXPECT_EQ(frozen, 0);
}

TEST(RuntimeUtilitiesWaitFor, SelectorsNameTheTwentyWaits)
{
    using S = RU::WaitFor::WaitForSelector;
    EXPECT_EQ(RU::WaitFor::Select(S::Sceond_1_5)->seconds, 1.5f);
    EXPECT_FALSE(RU::WaitFor::Select(S::Second_10)->realtime);
    EXPECT_EQ(RU::WaitFor::Select(S::Second_0_0_5_r)->seconds, 0.05f);
    EXPECT_TRUE(RU::WaitFor::Select(S::Second_3_r)->realtime);
    // Values outside the named selectors give null, so the result needs a check before its fields
    // are read.
    EXPECT_FALSE(RU::WaitFor::Select(static_cast<S>(20)));
    EXPECT_FALSE(RU::WaitFor::Select(static_cast<S>(-1)));
}

TEST(HideObjAutoHelper, HidesAfterItsWaitAndAtOnceForAnUnknownSelector)
{
    Engine::Testing::HarnessOptions options;
    options.dt = 0.1f;
    Engine::Testing::Harness harness(options);
    auto* object = Engine::GameObject::Create("Tip");
    auto* helper = object->AddComponent<Corvale::Framework::Runtime::HideObjAutoHelper>();
    helper->selector = RU::WaitFor::WaitForSelector::Second_0_5;
    // The helper joined an active object before its selector was set, so the object is switched
    // off and on to start the wait with the new one.
    object->SetActive(false);
    object->SetActive(true);
    // Four frames make 0.4 seconds and six make 0.6. The frame at 0.5 is not checked, since sums
    // of 0.1 are not exact.
    harness.StepFrames(4);
    EXPECT_TRUE(object->ActiveSelf());
    harness.StepFrames(2);
    EXPECT_FALSE(object->ActiveSelf());

    helper->selector = static_cast<RU::WaitFor::WaitForSelector>(99);
    object->SetActive(true);
    EXPECT_FALSE(object->ActiveSelf());
}

TEST(RuntimeUtilitiesRandom, RangesAndNeutralAnswers)
{
    Engine::LogCapture log;
    RU::Random::SetSeed(7);
    const int first = RU::Random::GetRandom(1000);
    RU::Random::SetSeed(7);
    EXPECT_EQ(RU::Random::GetRandom(1000), first);
    EXPECT_EQ(RU::Random::GetRandom(5, 5), 5);
    for (int i = 0; i < 50; ++i) {
        const int v = RU::Random::GetRandom(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);
    }
    // Equal limits count as a valid range, so nothing has warned so far. The next two calls do:
    // reversed limits give the first argument, 9, and a negative maximum gives 0.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
    EXPECT_EQ(RU::Random::GetRandom(9, 4), 9);
    EXPECT_EQ(RU::Random::GetRandom(-3), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);

    const std::vector<int> empty;
    EXPECT_EQ(Extension::GetRandom(empty), nullptr);
    const std::vector<int> one{42};
    EXPECT_EQ(*Extension::GetRandom(one), 42);
}

TEST(RuntimeUtilitiesText, FormatAndPatterns)
{
    EXPECT_EQ(RU::Text::Format("{0}未配置主线事件", "长安"), "长安未配置主线事件");
    // 2.25 lies exactly between 2.2 and 2.3, and the tie goes to the even digit. Doubled braces
    // come out as single ones.
    EXPECT_EQ(RU::Text::Format("{0:F1}秒 {{x}}", 2.25f), "2.2秒 {x}");
    EXPECT_THROW(RU::Text::Format("{1}", 3), Engine::FormatError);

    struct Case {
        const char* text;
        bool mobile2, mobile1, id18, id15;
    };
    // The third row passes regex2 but not regex1, which accepts fewer prefixes. The last row has
    // the length of the 18-character form but month 13 where the sixth row has 12.
    const Case cases[] = {
        {"13812345678", true, true, false, false},      {"16612345678", true, true, false, false},
        {"14112345678", true, false, false, false},     {"12812345678", false, false, false, false},
        {"1381234567", false, false, false, false},     {"11010519491231002X", false, false, true, false},
        {"110105491231002", false, false, false, true}, {"110105194913310021", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(std::regex_match(c.text, RU::Text::regex2()), c.mobile2);
        EXPECT_EQ(std::regex_match(c.text, RU::Text::regex1()), c.mobile1);
        EXPECT_EQ(std::regex_match(c.text, RU::Text::regex_18()), c.id18);
        EXPECT_EQ(std::regex_match(c.text, RU::Text::regex_15()), c.id15);
    }
}

TEST(RuntimeUtilitiesZip, RoundTripHeaderAndCaps)
{
    const std::uint8_t one[] = {0x1F};
    EXPECT_FALSE(RU::Zip::IsGZipHeader(one));
    const std::vector<std::uint8_t> data(10000, 'z');
    const auto packed = RU::Zip::Compress(data);
    ASSERT_TRUE(packed.ok());
    EXPECT_TRUE(RU::Zip::IsGZipHeader(packed.value()));
    EXPECT_EQ(RU::Zip::Decompress(packed.value()).value(), data);
    // The unpacked size of 10000 is over the cap of 100, so this fails and does not give a
    // shortened result.
    EXPECT_FALSE(RU::Zip::Decompress(packed.value(), 100).ok());
    auto damaged = packed.value();
    damaged.resize(damaged.size() / 2);
    EXPECT_FALSE(RU::Zip::Decompress(damaged).ok());
}

TEST(RuntimeUtilitiesJson, RoundTripAndBadText)
{
    Engine::LogCapture log;
    const std::vector<int> values{1, 2, 3};
    EXPECT_EQ(RU::Json::ToObject<std::vector<int>>(RU::Json::ToJson(values)), values);
    EXPECT_FALSE(RU::Json::ToObject<std::vector<int>>("{nope"));
    // Valid JSON, but an object and not an array, so the conversion fails after parsing succeeds.
    // It warns just as the broken text above does.
    EXPECT_FALSE(RU::Json::ToObject<std::vector<int>>("{\"a\":1}"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);
}

TEST(RuntimeUtilitiesPath, ProtectPathHasNoTrailingSeparatorAndIsLogged)
{
    Engine::LogCapture log;
    RU::Path::SetProtectPath("/tmp/halvek-data/");
    EXPECT_EQ(RU::Path::GetProtectPath(), "/tmp/halvek-data");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "path : /tmp/halvek-data"));
    // The path outlasts the test, so it is emptied for those that follow.
    RU::Path::SetProtectPath({});
}

TEST(Extension, ConvertToAlphanumeric)
{
    // Digits go only from the front, so the 1 in the fifth case stays. Dashes and spaces are
    // dropped, while underscores and non-ASCII letters are kept.
    const std::pair<const char*, const char*> cases[] = {
        {"12_ab", "_ab"}, {"3-Fight Win", "FightWin"}, {"----", ""}, {"2024", ""}, {"音效_点击1", "音效_点击1"}, {"9é-x", "éx"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(Extension::ConvertToAlphanumeric(input), expected) << input;
    }
}
