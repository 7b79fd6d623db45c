/*
 * Exercises a simulated rewarded-video SDK: loading, showing, the overlay it draws and the input
 * it takes. Load results arrive on a worker thread and hop through the main-thread queue into an
 * event list, while the show listeners write to the same list, so a test can compare the exact
 * order. Simulated time moves only through Update, which the fixture's Step calls in small slices.
 * A show succeeds only after Init and a finished load, and each shown video has to be loaded
 * again.
 */
#include "engine/platform/AdSimulator.h"

#include "engine/input/EventSystem.h"
#include "engine/render/FontLocator.h"
#include "engine/render/Renderer.h"
#include "engine/thread/MainThreadQueue.h"
#include "engine/thread/WorkerPool.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <thread>
#include <vector>

using namespace Engine;

namespace {

// An adapter in miniature: SDK-thread results hop to the main thread as the real one must.
class AdSimulatorTest : public ::testing::Test {
protected:
    // Requests both results back to back, then lets a simulated second pass so that they land in
    // the event list. Tests that care only about the show clear the list afterwards.
    void InitAndLoad(const std::string& placeId)
    {
        ads.Init("app", "key",
                 [this](bool ok) { queue.RunOrPost([this, ok] { events.push_back(ok ? "init ok" : "init failed"); }); });
        ads.LoadRewardedVideo(placeId, [this](const std::string& id, bool ok) {
            loadThreads.push_back(std::this_thread::get_id());
            queue.RunOrPost([this, id, ok] { events.push_back("load " + id + (ok ? " ok" : " failed")); });
        });
        Step(1.0f);
    }

    void Step(float seconds)
    {
        // The slack of 1e-4 keeps rounding in the summed 0.1 s slices from adding an update:
        // Step(0.4f) makes four and Step(0.2f) makes two.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) {
            ads.Update(0.1f);
            // The order matters: once the worker is idle its results are already posted, so the
            // drain delivers them within this same slice and not at some later one.
            workers.WaitIdle();
            queue.Drain();
        }
    }

    AdSimulator::PlayListener Recorder()
    {
        AdSimulator::PlayListener l;
        l.onPlay = [this](const std::string& id) { events.push_back("play " + id); };
        l.onReward = [this](const std::string& id) { events.push_back("reward " + id); };
        l.onPlayEnd = [this](const std::string& id) { events.push_back("end " + id); };
        l.onClose = [this](const std::string& id) { events.push_back("close " + id); };
        l.onPlayFail = [this](const std::string& id) { events.push_back("fail " + id); };
        return l;
    }

    // Each of these three is built on the one above it, so the declaration order must stay;
    // destruction then runs from the simulator back to the queue.
    MainThreadQueue queue;
    WorkerPool workers{queue, 1};
    AdSimulator ads{workers};
    std::vector<std::string> events;
    std::vector<std::thread::id> loadThreads;
};

} // namespace

TEST_F(AdSimulatorTest, LoadResultsComeFromAWorkerThreadAfterTheirDelay)
{
    ads.ScriptLoad("p1", true, 0.5f);
    // No init listener, so the load result is the only event this test can record.
    ads.Init("app", "key", nullptr);
    ads.LoadRewardedVideo("p1", [&](const std::string& id, bool ok) {
        loadThreads.push_back(std::this_thread::get_id());
        queue.RunOrPost([this, id, ok] { events.push_back("load " + id + (ok ? " ok" : " failed")); });
    });
    // The result is due at 0.5 s: four slices stop short of it, and the two after them reach 0.6
    // s.
    Step(0.4f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ads.IsRewardVideoReady("p1"));
    Step(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"load p1 ok"}));
    ASSERT_EQ(loadThreads.size(), 1u);
    // The id was taken inside the callback, before the hop through the queue, so it names the
    // thread the simulator called from.
    EXPECT_NE(loadThreads[0], std::this_thread::get_id());
    EXPECT_TRUE(ads.IsRewardVideoReady("p1"));
}

TEST_F(AdSimulatorTest, EachScriptedOutcomeRaisesItsEventsInOrder)
{
    struct Case {
        AdShowOutcome outcome;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {AdShowOutcome::RewardThenClose, {"play p", "reward p", "end p", "close p"}},
        {AdShowOutcome::CloseEarly, {"play p", "close p"}},
        {AdShowOutcome::PlayFailure, {"fail p"}},
    };
    for (const Case& c : cases) {
        events.clear();
        // Loads again for each case, since the previous show used the video up; the second clear
        // drops the init and load events.
        InitAndLoad("p");
        events.clear();
        ads.ScriptShow(c.outcome);
        ads.ShowRewardedVideo("p", Recorder());
        // Long enough for the default ad to play to its end, which the reward case needs.
        Step(4.0f);
        EXPECT_EQ(events, c.expected) << static_cast<int>(c.outcome);
        EXPECT_FALSE(ads.Overlay().showing);
        EXPECT_FALSE(ads.IsRewardVideoReady("p")); // a shown video is used up
    }
}

TEST_F(AdSimulatorTest, NoFillFailedInitAndShowingWithoutAVideoAllFail)
{
    ads.ScriptLoad("p", false, 0.1f);
    InitAndLoad("p");
    EXPECT_EQ(events, (std::vector<std::string>{"init ok", "load p failed"}));

    events.clear();
    ads.ShowRewardedVideo("p", Recorder());
    EXPECT_EQ(events, (std::vector<std::string>{"fail p"})); // at once, on the caller's thread

    AdSimulator other{workers};
    other.ScriptInit(false);
    bool initOk = true;
    // These callbacks write straight to locals, without the queue. The wait for the workers must
    // come before each read, and it also keeps the captured locals alive until the callback is
    // done.
    other.Init("a", "k", [&](bool ok) { initOk = ok; });
    workers.WaitIdle();
    EXPECT_FALSE(initOk);
    bool loadOk = true;
    // Nothing is scripted for "q": the failed init alone makes the load fail.
    other.LoadRewardedVideo("q", [&](const std::string&, bool ok) { loadOk = ok; });
    other.Update(1.0f);
    workers.WaitIdle();
    EXPECT_FALSE(loadOk);
}

TEST_F(AdSimulatorTest, TheOverlayCountsDownAndClosingEarlyGivesNoReward)
{
    InitAndLoad("p");
    events.clear();
    ads.SetAdLength(3.0f);
    ads.ShowRewardedVideo("p", Recorder());
    ASSERT_TRUE(ads.Overlay().showing);
    EXPECT_EQ(ads.Overlay().placeId, "p");
    EXPECT_FLOAT_EQ(ads.Overlay().secondsLeft, 3.0f);
    Step(1.0f);
    EXPECT_NEAR(ads.Overlay().secondsLeft, 2.0f, 1e-4f);

    // A second show while one plays fails without touching the first.
    ads.ShowRewardedVideo("p", Recorder());
    // The events are compared without another Step, so closing must report on the spot. Only 1 s
    // of 3 has played, hence neither "reward" nor "end".
    ads.RequestClose();
    EXPECT_EQ(events, (std::vector<std::string>{"play p", "fail p", "close p"}));
    EXPECT_FALSE(ads.Overlay().showing);
}

TEST_F(AdSimulatorTest, TheOverlayCoversTheWholeCanvas)
{
    InitAndLoad("p");
    auto canvas = Renderer::Offscreen();
    ASSERT_TRUE(canvas);
    if (auto font = FindCjkFont()) canvas->SetFontPath(*font);
    canvas->Clear(Color32{255, 0, 0, 255});
    ads.DrawOverlay(*canvas); // nothing showing: nothing drawn
    // Reads the red channel alone, which is enough on a pure red background. The pitch is in
    // bytes, so it is divided by 4 to step over rows of 32-bit pixels.
    auto pixel = [&](int x, int y) {
        SDL_Surface* s = canvas->Surface();
        Uint32 value = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        Uint8 r, g, b;
        SDL_GetRGB(value, s->format, &r, &g, &b);
        return r;
    };
    EXPECT_EQ(pixel(5, 5), 255);
    ads.ShowRewardedVideo("p", Recorder());
    ads.DrawOverlay(*canvas);
    // Two points near opposite corners have both gone dark, so the overlay reaches across the
    // canvas.
    EXPECT_LT(pixel(5, 5), 50);
    EXPECT_LT(pixel(1075, 1915), 50);
}

TEST_F(AdSimulatorTest, WhileAnAdPlaysItTakesTheInputAndItsCloseButtonOrEscapeClosesItEarly)
{
    InitAndLoad("p");
    auto press = [](Vector2 canvasPoint) {
        return InputEvent{InputEvent::Type::PointerDown, canvasPoint, {}, KeyCode::None, false, {}};
    };
    const RectI close = AdSimulator::CloseButtonRect();
    // The button is drawn with y down; input comes with y up.
    const Vector2 onClose{close.x + close.w / 2.f, static_cast<float>(Renderer::kCanvasHeight) - (close.y + close.h / 2.f)};
    EXPECT_FALSE(ads.HoldInput(press(onClose))) << "nothing on screen: the game keeps its input";

    events.clear();
    ads.ShowRewardedVideo("p", Recorder());
    // A press away from the button and an unrelated key are swallowed too, but leave the ad
    // playing.
    EXPECT_TRUE(ads.HoldInput(press({540.f, 960.f})));
    EXPECT_TRUE(ads.HoldInput(InputEvent{InputEvent::Type::KeyDown, {}, {}, KeyCode::Space, false, {}}));
    EXPECT_TRUE(ads.Overlay().showing);
    EXPECT_TRUE(ads.HoldInput(press(onClose)));
    EXPECT_FALSE(ads.Overlay().showing);
    EXPECT_EQ(events, (std::vector<std::string>{"play p", "close p"})) << "closed early: no reward";

    // The early close used the video up, so the Escape case needs a fresh one.
    InitAndLoad("p");
    events.clear();
    ads.ShowRewardedVideo("p", Recorder());
    EXPECT_TRUE(ads.HoldInput(InputEvent{InputEvent::Type::KeyDown, {}, {}, KeyCode::Escape, false, {}}));
    EXPECT_EQ(events, (std::vector<std::string>{"play p", "close p"}));
}
