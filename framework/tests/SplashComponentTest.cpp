/*
 * Checks the life of a SplashComponent, from registering as a framework service and playing its
 * fade to hiding and giving up its place in the registry. The fixture builds an object with a
 * canvas, a canvas group and the splash, and the tests drive it by stepping the harness clock or
 * by calling its methods directly. Hiding needs two things in either order, a HideSplash request
 * and a completed animation. The component registry is static and shared by the tests, so it has
 * to be cleared between them.
 */
#include "framework/core/SplashComponent.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/CorvaleFrameworkComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Corvale::Framework::Runtime;

namespace {

class Splash : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::GameObject* o = Engine::GameObject::Create("Splash");
        // The object stays inactive until the canvas and the duration are set, so activation at
        // the end of SetUp finds the splash fully configured.
        o->SetActive(false);
        canvas = o->AddComponent<Engine::Canvas>();
        // Starting disabled lets the first test prove that the splash itself turns the canvas on.
        canvas->SetEnabled(false);
        group = o->AddComponent<Engine::CanvasGroup>();
        splash = o->AddComponent<SplashComponent>();
        splash->m_Canvas = canvas;
        splash->m_AnimationSeconds = 1.f;
        o->SetActive(true);
    }
    // A splash left in the static registry would make the next one count as a duplicate and be
    // refused.
    void TearDown() override { CorvaleFrameworkComponent::ClearRegistry(); }

    Engine::Testing::Harness harness;
    Engine::Canvas* canvas = nullptr;
    Engine::CanvasGroup* group = nullptr;
    SplashComponent* splash = nullptr;
};

} // namespace

TEST_F(Splash, WakesRegisteredAndPlaysATimedFadeThatCompletesTheAnimation)
{
    EXPECT_EQ(CorvaleFrameworkComponent::GetFrameworkComponent<SplashComponent>(), splash);
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_EQ(splash->PlayingState(), "SplashWithoutAnnouncement");
    harness.StepSeconds(0.5f);
    EXPECT_NEAR(group->Alpha(), 1.f, 0.05f); // in over the first half
    EXPECT_FALSE(splash->IsAnimationComplete());
    // 0.5 s + 0.55 s = 1.05 s, just past the 1 s set in SetUp.
    harness.StepSeconds(0.55f);
    EXPECT_TRUE(splash->IsAnimationComplete());
    EXPECT_EQ(group->Alpha(), 0.f);
    EXPECT_FALSE(splash->IsHide); // nobody asked
    EXPECT_TRUE(canvas->Enabled());
}

TEST_F(Splash, HidesOnlyOnceBothTheRequestAndTheAnimationAreThere)
{
    struct Case {
        bool requestFirst;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        TearDown(); // a fresh splash for each case
        SetUp();
        std::vector<std::string> events;
        // Added before the hide, so it has to wait until both conditions are met.
        splash->AddHideEvent([&] { events.push_back("early"); });
        if (c.requestFirst) {
            splash->HideSplash();
            EXPECT_FALSE(splash->IsHide);
            splash->AnimationComplete();
        } else {
            splash->AnimationComplete();
            EXPECT_FALSE(splash->IsHide);
            splash->HideSplash();
        }
        EXPECT_TRUE(splash->IsHide);
        EXPECT_FALSE(canvas->Enabled());
        splash->AddHideEvent([&] { events.push_back("late"); }); // already hidden: at once
        EXPECT_EQ(events, (std::vector<std::string>{"early", "late"}));
    }
}

TEST_F(Splash, AServiceOfADestroyedSceneMakesRoomForTheNextOne)
{
    Engine::GameObject::Destroy(splash->GetGameObject());
    // Destroy takes effect with the frame, so one step is needed before the registry entry is
    // gone.
    harness.StepFrames(1);
    EXPECT_EQ(CorvaleFrameworkComponent::GetFrameworkComponent<SplashComponent>(), nullptr);
    auto* next = Engine::GameObject::Create("Again")->AddComponent<SplashComponent>();
    EXPECT_EQ(CorvaleFrameworkComponent::GetFrameworkComponent<SplashComponent>(), next);
    EXPECT_FALSE(harness.Log().Contains("is already exist."));
    // The scene already has a live splash here, so this one is refused with a log line and the
    // lookup keeps returning the first.
    Engine::GameObject::Create("Duplicate")->AddComponent<SplashComponent>();
    EXPECT_TRUE(
        harness.Log().Contains("Corvale Framework component type 'Corvale.Framework.Runtime.SplashComponent' is already exist."));
    EXPECT_EQ(CorvaleFrameworkComponent::GetFrameworkComponent<SplashComponent>(), next);
}
