/*
 * Runs tweens on an App in fixed steps and compares the animated values and callback counts with
 * hand-computed ones; a second suite checks ease functions by themselves. A test chains calls to
 * build a tween, steps the App, then looks at what the tween wrote through its setter. Creating a
 * tween moves nothing, so the number of frames stepped before an expectation is part of the
 * arithmetic.
 */
#include "engine/tween/Tween.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr float kDt = 0.1f;

// A stand-in for a widget with a fading alpha and a scale.
class Fader : public ComponentOf<Fader> {
public:
    float Alpha() const { return alpha; }
    void SetAlpha(float v) { alpha = v; }
    Vector2 Scale() const { return scale; }
    void SetScale(const Vector2& v) { scale = v; }
    float alpha = 0.f;
    Vector2 scale{1.f, 1.f};
};

class Tweens : public ::testing::Test {
protected:
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) app.Step(kDt);
    }
    App app;
    float value = 0.f;
    // Both functions capture this and work on the fixture's value, so two tweens that use them in
    // one test write to the same float.
    std::function<float()> get = [this] { return value; };
    std::function<void(float)> set = [this](float v) { value = v; };
};

} // namespace

TEST_F(Tweens, StepsRunInOrderAndHandTheirLeftoverTimeOn)
{
    Tween tween = Tween::Create().To(get, set, 1.f, 0.25f).To(get, set, 3.f, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.f) << "nothing moves before the next frame";
    // 0.1 of 0.25 s is 0.4 of the way from 0 to 1, which also shows that the default ease is
    // linear.
    Frames(1);
    EXPECT_FLOAT_EQ(value, 0.4f);
    Frames(2);
    // 0.05 s of the third frame was left after the first step: 1 + 2 * 0.05 / 0.25.
    EXPECT_NEAR(value, 1.4f, 1e-5f);
    Frames(2);
    EXPECT_EQ(value, 3.f);
    EXPECT_FALSE(tween.IsValid());
}

TEST_F(Tweens, ParallelStepsEndTogetherWithTheLongest)
{
    float other = 0.f;
    std::vector<std::string> order;
    // Parallel joins the next step to the one before it; the callback follows the pair, so it
    // waits for the 0.4 s step and not the 0.2 s one.
    Tween::Create()
        .To(get, set, 1.f, 0.2f)
        .Parallel()
        .To([&] { return other; }, [&](float v) { other = v; }, 1.f, 0.4f)
        .Callback([&] { order.push_back("after both"); });
    Frames(2);
    EXPECT_EQ(value, 1.f);
    EXPECT_FLOAT_EQ(other, 0.5f);
    EXPECT_TRUE(order.empty());
    Frames(2);
    EXPECT_EQ(other, 1.f);
    EXPECT_EQ(order, (std::vector<std::string>{"after both"}));

    // SetParallel with per-step delays staggers the steps, as a sequence with inserts would.
    std::vector<float> values(3, 0.f);
    Tween staggered = Tween::Create().SetParallel();
    // The delays are 0, 0.1 and 0.2 s. After two frames the first step is done, the second has run
    // half of its 0.2 s and the third is only about to start.
    for (int i = 0; i < 3; ++i) {
        staggered.FromTo([&values, i](float v) { values[i] = v; }, 0.f, 1.f, 0.2f).SetDelay(0.1f * static_cast<float>(i));
    }
    Frames(2);
    EXPECT_EQ(values, (std::vector<float>{1.f, 0.5f, 0.f}));
}

TEST_F(Tweens, EndValuesAreExactWhateverTheEase)
{
    GameObject* object = GameObject::Create("Panel");
    Fader* fader = object->AddComponent<Fader>();
    fader->alpha = 0.1f;
    // OutBack and InOutElastic overshoot on the way, yet the last write must be the end value
    // itself; four frames outlast the three tweens, so the comparisons can be exact.
    Tween::Create(fader).To(&Fader::Alpha, &Fader::SetAlpha, 0.7f, 0.3f).SetEase(Ease::OutBack);
    Tween::Create(fader).To(&Fader::Scale, &Fader::SetScale, {0.3f, 0.9f}, 0.35f).SetEase(Ease::InOutElastic);
    float whole = 0.f;
    Tween::Create().To([&] { return whole; }, [&](float v) { whole = v; }, 1, 0.2f); // an int end still tweens a float
    Frames(4);
    EXPECT_EQ(fader->alpha, 0.7f);
    EXPECT_EQ(fader->scale, (Vector2{0.3f, 0.9f}));
    EXPECT_EQ(whole, 1.f);
}

TEST_F(Tweens, CompletionRunsOnceAndNeverAfterAKillOrADeath)
{
    GameObject* object = GameObject::Create("Panel");
    Fader* fader = object->AddComponent<Fader>();
    int completed = 0;
    Tween::Create(fader).To(&Fader::Alpha, &Fader::SetAlpha, 1.f, 0.2f).OnComplete([&] { ++completed; });
    Frames(5);
    EXPECT_EQ(completed, 1);

    Tween::Create(fader).To(&Fader::Alpha, &Fader::SetAlpha, 0.f, 0.5f).OnComplete([&] { ++completed; });
    Frames(1);
    // Kill returns how many tweens it stopped for this target: one, since the first tween has
    // already finished.
    EXPECT_EQ(Tween::Kill(fader), 1);
    const float killedAt = fader->alpha;
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(fader->alpha, killedAt);

    bool touched = false;
    Tween::Create(fader).To(&Fader::Alpha, &Fader::SetAlpha, 1.f, 0.5f).Callback([&] { touched = true; }).OnComplete([&] {
        ++completed;
    });
    Frames(1);
    // The tween is still 0.4 s from its end when its target dies, so neither the queued callback
    // nor the completion may run later.
    GameObject::Destroy(object);
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(touched);
    EXPECT_EQ(app.GetTweens().RunningCount(), 0u);
}

TEST_F(Tweens, DieWithTheirOwnerAndMayBeKilledFromTheirOwnCallbacks)
{
    GameObject* owner = GameObject::Create("Owner");
    int completed = 0;
    // Nothing else in this tween points to the owner, as it animates the fixture's value, so
    // BindTo has to make the tie. The owner dies before the first frame and value stays 0.
    Tween::Create().To(get, set, 1.f, 1.f).BindTo(owner).OnComplete([&] { ++completed; });
    GameObject::DestroyImmediate(owner);
    Frames(20);
    EXPECT_EQ(value, 0.f);
    EXPECT_EQ(completed, 0);

    // A tween that kills itself mid-way and one that starts another from its completion.
    Tween self;
    int steps = 0;
    // The callback captures self by reference and reads it on a later frame, after the assignment
    // has been made.
    self = Tween::Create().To(get, set, 5.f, 1.f).OnUpdate([&] {
        if (++steps == 2) self.Kill();
    });
    Tween chained;
    // This tween's successor and the self-killing one write the same value. The one that aims at 5
    // stops at its second update, so the -1 of the chained tween is what remains.
    Tween::Create().Interval(0.1f).OnComplete([&] { chained = Tween::Create().To(get, set, -1.f, 0.1f); });
    Frames(1);
    EXPECT_TRUE(chained.IsValid());
    Frames(5);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(value, -1.f);
}

TEST_F(Tweens, RunOnScaledTimeUnlessTold)
{
    float real = 0.f;
    // At scale 0 only the unscaled tween advances. At scale 2 a single 0.1 s frame counts as 0.2
    // s, the full length of the waiting tween.
    app.SetTimeScale(0.f);
    Tween::Create().To(get, set, 1.f, 0.2f);
    Tween::Create().To([&] { return real; }, [&](float v) { real = v; }, 1.f, 0.2f).SetUnscaledTime();
    Frames(3);
    EXPECT_EQ(value, 0.f);
    EXPECT_EQ(real, 1.f);
    app.SetTimeScale(2.f);
    Frames(1);
    EXPECT_EQ(value, 1.f);
}

TEST_F(Tweens, IntervalsCallbacksRelativeStepsAndLoops)
{
    std::vector<float> seen;
    // One pass lasts 0.1 + 0.2 s, so three take 0.9 of the 1.2 s stepped here. A relative step
    // adds 1 to where the value stands, so the passes end on 1, 2 and 3.
    Tween::Create().To(get, set, 1.f, 0.1f).AsRelative().Interval(0.2f).Callback([&] { seen.push_back(value); }).SetLoops(3);
    Frames(12);
    EXPECT_EQ(seen, (std::vector<float>{1.f, 2.f, 3.f}));
}

TEST_F(Tweens, PathMovesAtAnEvenSpeedThroughTheWaypoints)
{
    Vector2 position{0.f, 0.f};
    auto getPos = [&] { return position; };
    auto setPos = [&](const Vector2& v) { position = v; };
    // The two legs are 10 units each, 20 in 0.4 s or 5 a frame: two frames reach the corner and
    // the third gets halfway up the second leg.
    Tween::Create().Path(getPos, setPos, {{10.f, 0.f}, {10.f, 10.f}}, 0.4f);
    Frames(2);
    EXPECT_NEAR(position.x, 10.f, 1e-4f);
    EXPECT_NEAR(position.y, 0.f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(position.y, 5.f, 1e-4f);
    Frames(1);
    EXPECT_EQ(position, (Vector2{10.f, 10.f}));
}

TEST_F(Tweens, ShakeStaysWithinItsStrengthAndComesBackExactly)
{
    Random::Global().SetSeed(7);
    Vector2 position{100.f, 50.f};
    float widest = 0.f;
    Tween::Create()
        .Shake([&] { return position; }, [&](const Vector2& v) { position = v; }, 0.3f, Vector2{50.f, 50.f})
        .OnUpdate([&] {
            // Distance measures both axes together: 50 on each at once would be about 70.7, so the
            // limit applies to the length of the offset.
            widest = std::max(widest, Vector2::Distance(position, {100.f, 50.f}));
        });
    for (int i = 0; i < 40; ++i) app.Step(0.01f);
    EXPECT_GT(widest, 0.f);
    EXPECT_LE(widest, 50.0001f);
    EXPECT_EQ(position, (Vector2{100.f, 50.f}));
}

TEST_F(Tweens, ATaskCanAwaitATween)
{
    std::vector<std::string> steps;
    // The coroutine reaches its captures through the lambda object, so the lambda has a name and
    // outlives the suspended task.
    auto fadeThenAct = [&]() -> Task<> {
        co_await Tween::Create().To(get, set, 1.f, 0.3f).WaitForCompletion();
        steps.push_back("faded");
    };
    Task<> task = fadeThenAct();
    Frames(3);
    EXPECT_TRUE(steps.empty()) << "the tween ends in the Tweens phase, after this frame's tasks ran";
    Frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"faded"}));
}

namespace {

struct EaseCase {
    const char* name;
    EaseFunction ease;
    float atHalf;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EaseCase; failures then show the name and not raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os)
{
    *os << c.name;
}

class Eases : public ::testing::TestWithParam<EaseCase> {};

} // namespace

TEST_P(Eases, StartAtZeroEndAtOneAndPassTheirMidpoint)
{
    const EaseCase& c = GetParam();
    EXPECT_EQ(c.ease(0.f), 0.f);
    EXPECT_EQ(c.ease(1.f), 1.f);
    EXPECT_NEAR(c.ease(0.5f), c.atHalf, 1e-5f);
    EXPECT_EQ(c.ease(-0.5f), 0.f);
    EXPECT_EQ(c.ease(1.5f), 1.f);
    EXPECT_EQ(Ease::FromName(c.name), c.ease);
}

// The midpoints follow from the curves: InQuad gives 0.5 * 0.5 = 0.25 and OutQuad mirrors it as 1
// - 0.25 = 0.75. The names must be unique, as they become test names.
INSTANTIATE_TEST_SUITE_P(
    All, Eases,
    ::testing::Values(EaseCase{"Linear", Ease::Linear, 0.5f}, EaseCase{"InQuad", Ease::InQuad, 0.25f},
                      EaseCase{"OutQuad", Ease::OutQuad, 0.75f}, EaseCase{"InOutQuad", Ease::InOutQuad, 0.5f},
                      EaseCase{"InCubic", Ease::InCubic, 0.125f}, EaseCase{"OutCubic", Ease::OutCubic, 0.875f},
                      EaseCase{"InOutCubic", Ease::InOutCubic, 0.5f}, EaseCase{"InQuart", Ease::InQuart, 0.0625f},
                      EaseCase{"OutQuart", Ease::OutQuart, 0.9375f}, EaseCase{"InOutQuart", Ease::InOutQuart, 0.5f},
                      EaseCase{"InQuint", Ease::InQuint, 0.03125f}, EaseCase{"OutQuint", Ease::OutQuint, 0.96875f},
                      EaseCase{"InOutQuint", Ease::InOutQuint, 0.5f}, EaseCase{"InSine", Ease::InSine, 0.2928932f},
                      EaseCase{"OutSine", Ease::OutSine, 0.7071068f}, EaseCase{"InOutSine", Ease::InOutSine, 0.5f},
                      EaseCase{"InExpo", Ease::InExpo, 0.03125f}, EaseCase{"OutExpo", Ease::OutExpo, 0.96875f},
                      EaseCase{"InOutExpo", Ease::InOutExpo, 0.5f}, EaseCase{"InCirc", Ease::InCirc, 0.1339746f},
                      EaseCase{"OutCirc", Ease::OutCirc, 0.8660254f}, EaseCase{"InOutCirc", Ease::InOutCirc, 0.5f},
                      EaseCase{"InBack", Ease::InBack, -0.0876975f}, EaseCase{"OutBack", Ease::OutBack, 1.0876975f},
                      EaseCase{"InOutBack", Ease::InOutBack, 0.5f}, EaseCase{"InElastic", Ease::InElastic, -0.015625f},
                      EaseCase{"OutElastic", Ease::OutElastic, 1.015625f}, EaseCase{"InOutElastic", Ease::InOutElastic, 0.5f},
                      EaseCase{"InBounce", Ease::InBounce, 0.234375f}, EaseCase{"OutBounce", Ease::OutBounce, 0.765625f},
                      EaseCase{"InOutBounce", Ease::InOutBounce, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });
