/*
 * Plays animations on a skeleton figure and checks when its events and completions are heard. The
 * fixture steps the app in fixed frames, and the figure-wide listeners note each call with the
 * game time, so one list shows both order and timing. Listeners set on a single track entry run
 * ahead of the figure-wide ones and may replace the animation or destroy the figure. Clips come
 * from loaded skeleton data, with a built-in default figure behind it.
 */
#include "engine/anim/AnimationSet.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Twenty frames make one second, so clip times such as 0.3 and 0.6 s fall on frame ends.
constexpr float kFrame = 0.05f;

class Figure : public ::testing::Test {
protected:
    SkeletonFigure* Make()
    {
        GameObject* o = GameObject::Create("Character");
        auto* figure = o->AddComponent<SkeletonFigure>();
        figure->SetEventListener([this](TrackEntry& entry, const AnimationEvent& e) { Say(entry.Animation() + "." + e.name); });
        figure->SetCompleteListener([this](TrackEntry& entry) { Say(entry.Animation() + ".complete"); });
        return figure;
    }
    void Say(const std::string& what)
    {
        // Time is noted in whole hundredths of a second. Adding 0.5 rounds to the nearest, so a
        // summed 0.2999 s still reads as 30.
        heard.push_back(what + "@" + std::to_string(static_cast<int>(Time::time() * 100.f + 0.5f)));
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) app.Step(kFrame);
    }

    App app;
    std::vector<std::string> heard;
};

} // namespace

TEST_F(Figure, WithoutSkeletonDataTheDefaultFigureAttacksAndCompletes)
{
    SkeletonFigure* figure = Make();
    EXPECT_EQ(figure->SpriteName(), "");
    figure->SetAnimation(0, "Attack", false);
    EXPECT_EQ(figure->CurrentAnimation(), "Attack");
    // One second of play for a clip of 0.6 s: the completion must be heard once and not again in
    // the frames left over.
    Frames(20);
    EXPECT_EQ(heard, (std::vector<std::string>{"Attack.attack@30", "Attack.complete@60"}));
    EXPECT_TRUE(figure->GetCurrent(0)->IsComplete());
    // 0.6 s at 30 frames per second is 18 frames, numbered 0 to 17.
    EXPECT_EQ(figure->Frame(), 17); // held on the last frame of 0.6 s at 30 frames per second
}

TEST_F(Figure, ATimeScaleOfTwoHalvesTheAttack)
{
    SkeletonFigure* figure = Make();
    figure->SetTimeScale(2.f);
    figure->SetAnimation(0, "Attack", false);
    Frames(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"Attack.attack@15", "Attack.complete@30"}));
}

TEST_F(Figure, LoopingTracksCompleteOnEveryPassAndTheLoopFlagIsTheCallers)
{
    SkeletonFigure* figure = Make();
    figure->SetAnimation(0, "Walk", true); // 0.8 s
    // Two seconds hold two full passes of 0.8 s, ending at 0.8 and 1.6 s.
    Frames(40);
    EXPECT_EQ(heard, (std::vector<std::string>{"Walk.complete@80", "Walk.complete@160"}));
    heard.clear();
    // Starts at 2.00 s and lasts 1 s. Played without looping, it completes once although another
    // second follows.
    figure->SetAnimation(0, "Idle_1", false);
    Frames(40);
    EXPECT_EQ(heard, (std::vector<std::string>{"Idle_1.complete@300"}));
}

TEST_F(Figure, TheEntrysCompletionMayStartTheNextAnimation)
{
    SkeletonFigure* figure = Make();
    auto attack = figure->SetAnimation(0, "Attack", false);
    // Runs at 0.6 s, before the figure-wide listener would; "Die" starts there and completes 0.8 s
    // later, at 1.40 s.
    attack->onComplete = [figure](TrackEntry&) { figure->SetAnimation(0, "Die", false); };
    Frames(40);
    // The figure-wide listener of the replaced entry does not run; "Die" plays to its end.
    EXPECT_EQ(heard, (std::vector<std::string>{"Attack.attack@30", "Die.complete@140"}));
}

TEST_F(Figure, DestroyingTheFigureFromTheAttackEventStopsEverything)
{
    SkeletonFigure* figure = Make();
    auto attack = figure->SetAnimation(0, "Attack", false);
    figure->SetAnimation(1, "Walk", true);
    // The entry's own listener destroys the figure in the middle of its update. Neither the
    // figure-wide listener for the same event nor the loop on track 1, due to complete at 0.8 s,
    // may be heard after that.
    attack->onEvent = [figure](TrackEntry&, const AnimationEvent&) { GameObject::DestroyImmediate(figure->GetGameObject()); };
    Frames(40);
    EXPECT_TRUE(heard.empty());
}

TEST_F(Figure, SkeletonDataLoadsByNameAndMissingPartsFallBack)
{
    LogCapture log;
    SkeletonFigure* figure = Make();
    ASSERT_TRUE(figure->LoadSkeletonData(HALVEK_CONTENT_DIR "/Anim", "Figure"));
    EXPECT_EQ(figure->SpriteName(), "Figure");

    EXPECT_FALSE(figure->LoadSkeletonData(HALVEK_CONTENT_DIR "/Anim", "Player_404"));
    // This path would lead to the file that loaded above, so it is the name with a path in it that
    // is refused.
    EXPECT_FALSE(figure->LoadSkeletonData(HALVEK_CONTENT_DIR "/Anim", "../Anim/Figure"));
    EXPECT_EQ(figure->SkeletonName(), "Figure"); // a failed load keeps what the figure had

    // Data with a single clip, so that any other animation has to come from the fallback.
    figure->SetSkeletonData(
        AnimationSet::Parse(
            nlohmann::json::parse(R"({"sprite": "Partner_7", "clips": [{"name": "Idle_1", "length": 2, "loop": true}]})"),
            "Partner_7.json"),
        "Partner_7");
    EXPECT_EQ(figure->SpriteName(), "Partner_7");
    figure->SetAnimation(0, "Attack", false); // not in the data: the default figure's
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "skeleton Partner_7 has no animation \"Attack\""));
    Frames(20);
    EXPECT_EQ(heard, (std::vector<std::string>{"Attack.attack@30", "Attack.complete@60"}));

    heard.clear();
    figure->SetAnimation(0, "Dance", false); // nowhere at all: a second of nothing, then done
    Frames(20);
    EXPECT_EQ(heard, (std::vector<std::string>{"Dance.complete@200"}));
}

TEST(FigureContent, TheStandardFigureFileMatchesTheBuiltInFallback)
{
    auto file = AnimationSet::LoadFile(HALVEK_CONTENT_DIR "/Anim/Figure.json");
    ASSERT_TRUE(file);
    auto builtIn = AnimationSet::DefaultFigure();
    // The counts must agree before the loop indexes both lists together. Clips and events are
    // compared by position, so their order in the file counts as well.
    ASSERT_EQ(file->Clips().size(), builtIn->Clips().size());
    for (std::size_t i = 0; i < file->Clips().size(); ++i) {
        const AnimationClip& a = file->Clips()[i];
        const AnimationClip& b = builtIn->Clips()[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_FLOAT_EQ(a.length, b.length);
        EXPECT_EQ(a.loop, b.loop);
        ASSERT_EQ(a.events.size(), b.events.size());
        for (std::size_t j = 0; j < a.events.size(); ++j) {
            EXPECT_EQ(a.events[j].name, b.events[j].name);
            EXPECT_FLOAT_EQ(a.events[j].time, b.events[j].time);
        }
    }
}
