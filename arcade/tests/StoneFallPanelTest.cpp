/*
 * Plays the stone game on its real panel, from the start tip through falling stones to the result
 * on the continue key. A scripted random source decides where the stones fall, so a test can keep
 * them off the figure or drop them on it. Some hits come from the physics and others from calling
 * the collision handler directly, which fixes their moment exactly. The fixture collects the
 * results and restores the global random source and player state after each test.
 */
#include "hub/tests/HubFixture.h"

#include "arcade/StoneFallPanel.h"
#include "data/mgr/GameMgr.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "framework/ui/MessageReceiver.h"
#include "journey/PlayerUI.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

const std::string kPanel = "/UIRoot/Root/StoneFallPanel/";
const std::string kFigure = kPanel + "Rim/Player";

// Lets the stones fall at the given places across the stone area, in turn, straight down.
class StoneLanes : public Mgr::RandomSource {
public:
    explicit StoneLanes(std::vector<float> xs) : xs_(std::move(xs)) {}
    // Whole-number draws give their lower bound, so they are the same in every run.
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float, float maxInclusive) override
    {
        // The upper bound tells the draws apart: only the one for the place across the area takes
        // the next lane, and every other float draw gives 0. If the spawn range changes in the
        // panel without this constant, the lanes no longer apply.
        if (maxInclusive != StoneFallGame::kSpawnHalfWidth) return 0.f;
        // Starts over after the last lane, so a short list serves a whole game; the list needs at
        // least one entry.
        return xs_[next_++ % xs_.size()];
    }

private:
    std::vector<float> xs_;
    std::size_t next_ = 0;
};

class StoneFallPanelTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        UI().RegisterUIMessageReceiver(SmallGameFrame::kContinueKey,
                                       MessageReceiver::Of(this, "record", [this](const std::any& p) {
                                           const int* index = std::any_cast<int>(&p);
                                           results.push_back(index != nullptr ? *index : -1);
                                       }));
    }
    void TearDown() override
    {
        // The lanes are locals of the test bodies and are gone by now, so the random source must
        // not keep pointing at them. The player state is global too and would otherwise carry over
        // into the next test.
        Mgr::GameRandom::SetEngine(nullptr);
        Mgr::GameMgr::Instance().ChangePlayerState(Mgr::PlayerState::Normal);
        HubFixture::TearDown();
    }

    StoneFallPanel* Panel() { return UI().Get<StoneFallPanel>(); }
    // This and the two helpers below go through the open panel, so they may be called only while
    // the game is up.
    Engine::GameObject* FigureObject() { return Panel()->SceneObject()->Find("Rim/Player"); }
    StoneFallPlayer* Figure() { return FigureObject()->GetComponent<StoneFallPlayer>(); }
    Engine::Vector2 FigureAt() { return FigureObject()->Transform()->AnchoredPosition(); }
    bool Shown(const std::string& path) { return driver->CenterOf(kPanel + path).has_value(); }
    // A missing text reads as a marker, so a comparison fails with a clear message instead of
    // stopping the test.
    std::string Read(const std::string& path) { return driver->ReadText(kPanel + path).value_or("<none>"); }
    // Opens the game and steps through its start tip until the stones begin to fall.
    StoneFallPanel* OpenAndPlay()
    {
        StoneFallPanel* panel = OpenPanel<StoneFallPanel>();
        if (panel == nullptr) return nullptr;
        if (!harness->StepUntil([this] { return Panel()->IsPlaying(); }, 400, "the stones")) return nullptr;
        return panel;
    }
    // A stone touching the figure, as the physics delivers it.
    static Engine::Collision2D StoneContact(const char* tag = StoneFallPlayer::kStoneTag)
    {
        // Only the tag is filled in; the contact names no game object.
        Engine::Collision2D contact;
        contact.tag = tag;
        return contact;
    }
    bool WaitResult()
    {
        return harness->StepUntil([this] { return !results.empty(); }, 300, "the result");
    }

    std::vector<int> results;
};

} // namespace

TEST_F(StoneFallPanelTest, NothingFallsDuringTheTipAndAFigureOutOfTheWayLastsSixteenSecondsForSafety)
{
    // All lanes lie at 150 or further right, while the figure is dragged to the left cliff, so no
    // stone can reach it.
    StoneLanes lanes({150.f, 300.f, 220.f, 380.f});
    Mgr::GameRandom::SetEngine(&lanes);
    StoneFallPanel* panel = OpenPanel<StoneFallPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Read("Tip/TipDuration"), "5");
    EXPECT_FALSE(driver->Drag(kFigure, {-2000.f, 0.f})) << "the tip lies over the figure";
    EXPECT_EQ(FigureAt().x, 0.f);

    StepSeconds(4.5f);
    EXPECT_EQ(Read("Tip/TipDuration"), "1");
    EXPECT_TRUE(panel->Stones().empty());
    ASSERT_TRUE(harness->StepUntil([&] { return panel->IsPlaying(); }, 60, "the end of the tip"));
    EXPECT_FALSE(Shown("Tip"));
    EXPECT_EQ(Read("Rim/TimeInfoRim/TimeInfo"), "15");
    // The same drag that failed under the tip now works. It asks for far more than the ground
    // allows and ends at the cliff, -370.
    ASSERT_TRUE(driver->Drag(kFigure, {-2000.f, 0.f})) << driver->LastFailure();
    EXPECT_EQ(FigureAt().x, -370.f);

    StepSeconds(3.f);
    // After waits of 1.35 and 1.215 seconds two pairs have fallen by 2.565 seconds, even if the
    // first pair had to wait as well.
    EXPECT_GE(panel->Stones().size(), 4u) << "pairs fall";
    EXPECT_EQ(Read("Rim/TimeInfoRim/TimeInfo"), "12");
    ExpectMatchesReference("StoneFallMidPlay");
    // The drags took a few frames too: this is about 15.8 seconds into the countdown.
    StepSeconds(12.6f);
    // The clock already shows 0 but the game goes on: it is survived one tick after 0 appears.
    EXPECT_EQ(Read("Rim/TimeInfoRim/TimeInfo"), "0");
    EXPECT_FALSE(panel->Frame().IsOver());
    StepSeconds(0.5f);
    EXPECT_TRUE(panel->Frame().IsOver()) << "sixteen seconds after the countdown began";
    EXPECT_TRUE(Shown("OverTip"));
    EXPECT_TRUE(results.empty()) << "the over tip shows first";
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(results, std::vector<int>{0});
    // The panel has closed but is kept in the pool, so the pointer can still be read.
    EXPECT_EQ(panel->Game().CurHp(), 2);
    EXPECT_EQ(Panel(), nullptr) << "closed";
    EXPECT_TRUE(panel->Stones().empty());
}

TEST_F(StoneFallPanelTest, StonesFallingOnTheFigureKnockItOutWithTwoHitsAndFreezeIt)
{
    // The figure stays at its start in the middle, and the lanes fall on it and 40 to either side.
    // These hits come from real collisions.
    StoneLanes lanes({0.f, 40.f, -40.f});
    Mgr::GameRandom::SetEngine(&lanes);
    StoneFallPanel* panel = OpenAndPlay();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(harness->StepUntil([&] { return panel->Game().CurHp() < 2; }, 300, "a stone on the figure"));
    EXPECT_TRUE(Shown("Rim/HealthInfo/Scroll View/Viewport/Content/FirstHp"));
    EXPECT_FALSE(Shown("Rim/HealthInfo/Scroll View/Viewport/Content/SecondHp"));
    EXPECT_TRUE(Shown("Rim/Player/HitTip"));
    ASSERT_TRUE(harness->StepUntil([&] { return panel->Frame().IsOver(); }, 600, "the second hit"));
    EXPECT_EQ(panel->Game().CurHp(), 0);
    EXPECT_FALSE(Shown("Rim/HealthInfo/Scroll View/Viewport/Content/FirstHp"));
    EXPECT_FALSE(Figure()->canDrag);
    const Engine::Vector2 at = FigureAt();
    // The drag itself succeeds, since the pointer still reaches the figure; only the position must
    // not change.
    ASSERT_TRUE(driver->Drag(kFigure, {300.f, 0.f})) << driver->LastFailure();
    EXPECT_EQ(FigureAt().x, at.x) << "a knocked-out figure stays";
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(results, std::vector<int>{1});
}

TEST_F(StoneFallPanelTest, TheFirstEndStandsWhateverHitsOrMessagesComeAfterIt)
{
    struct Case {
        const char* name;
        // What ends the game, then what comes while its over tip shows.
        std::function<void()> end;
        std::function<void()> after;
        int result;
    };
    // Calls the handler directly, so a hit lands at a chosen moment without waiting for a stone.
    const auto hit = [this] { Figure()->OnCollisionEnter2D(StoneContact()); };
    const auto twoHits = [hit] {
        hit();
        hit();
    };
    // Sends the message that the journey's figure ends the game with: true means it was knocked
    // out and gives result 1, false means its time ran out and gives 0.
    const auto send = [](bool isHit) { return [isHit] { Logic::LogicContext::Send(StoneFallPanel::kOverStone, isHit); }; };
    // Just past the sixteenth second, so that the clock has ended the game while the over tip
    // still shows.
    const auto survive = [this] { StepSeconds(16.05f); };
    const Case cases[] = {
        {"two hits, then the journey figure's end", twoHits, send(false), 1},
        {"survived, then two hits", survive, twoHits, 0},
        {"the journey figure out, then a hit", send(true), hit, 1},
        {"the journey figure's time out, then its knock-out", send(false), send(true), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Real stones fall at 400, clear of the figure in the middle, so only the scripted hits
        // count.
        StoneLanes lanes({400.f});
        Mgr::GameRandom::SetEngine(&lanes);
        // The recorder lives through all cases; a result left from the last one would end the next
        // wait at once.
        results.clear();
        StoneFallPanel* panel = OpenAndPlay();
        ASSERT_NE(panel, nullptr);
        // Other tags touch the figure without harm.
        Figure()->OnCollisionEnter2D(StoneContact("Wall"));
        EXPECT_EQ(panel->Game().CurHp(), 2);
        c.end();
        EXPECT_TRUE(panel->Frame().IsOver());
        c.after();
        ASSERT_TRUE(WaitResult());
        EXPECT_EQ(results, std::vector<int>{c.result});
        // Leaves time for a second result, which a late hit or message could cause, to arrive and
        // be caught.
        StepSeconds(0.5f);
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(StoneFallPanelTest, AReopenedGameStartsOverWithBothPointsAndNoStonesEvenWhenTheResultReopensIt)
{
    StoneLanes lanes({-200.f, 200.f});
    Mgr::GameRandom::SetEngine(&lanes);
    StoneFallPanel* panel = OpenAndPlay();
    ASSERT_NE(panel, nullptr);
    StepSeconds(2.f);
    ASSERT_FALSE(panel->Stones().empty());
    // A roll-stone node right after this one: the journey opens the game again as it hears the result.
    bool reopened = false;
    // Reopens the game from inside the delivery of its own result, while the old game is still
    // being left. The flag limits this to one reopening, however many results follow.
    const MessageReceiver again = MessageReceiver::Of(this, "again", [this, &reopened](const std::any&) {
        if (reopened) return;
        reopened = true;
        UI().Open<StoneFallPanel>(OpenMode::Cover, {});
    });
    UI().RegisterUIMessageReceiver(SmallGameFrame::kContinueKey, again);
    Figure()->OnCollisionEnter2D(StoneContact());
    Figure()->OnCollisionEnter2D(StoneContact());
    ASSERT_TRUE(WaitResult());
    ASSERT_TRUE(harness->StepUntil([this] { return Panel() != nullptr; }, 30, "the game again"));
    // The same object comes back, so no constructor runs: points, stones, dragging and tips must
    // all be reset on opening.
    EXPECT_EQ(Panel(), panel) << "the pooled panel";
    EXPECT_EQ(panel->Game().CurHp(), 2);
    EXPECT_TRUE(panel->Stones().empty());
    EXPECT_TRUE(Figure()->canDrag);
    EXPECT_EQ(Read("Tip/TipDuration"), "5");
    EXPECT_FALSE(Shown("OverTip"));
    StepSeconds(1.f);
    EXPECT_EQ(Read("Tip/TipDuration"), "4") << "one tip counts, not two";
    EXPECT_TRUE(panel->Stones().empty()) << "stones of the last game stay away";
    // The receiver holds a reference to a local flag, so it has to go before the test returns.
    // Removal takes the same receiver object that was registered.
    UI().RemoveUIMessageReceiver(SmallGameFrame::kContinueKey, again);
}

TEST_F(StoneFallPanelTest, DragsHoldTheFigureBetweenItsLimits)
{
    StoneLanes lanes({400.f});
    Mgr::GameRandom::SetEngine(&lanes);
    ASSERT_NE(OpenAndPlay(), nullptr);
    struct Case {
        Engine::Vector2 delta;
        Engine::Vector2 at;
    };
    // Each drag starts where the one before ended, so the order matters. The second leaves the
    // figure at the top, -400, and the two sideways drags keep that height.
    const Case cases[] = {
        {{0.f, -600.f}, {0.f, -515.f}},
        {{0.f, 600.f}, {0.f, -400.f}},
        {{900.f, 0.f}, {370.f, -400.f}},
        {{-2000.f, 0.f}, {-370.f, -400.f}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(driver->Drag(kFigure, c.delta)) << driver->LastFailure();
        EXPECT_EQ(FigureAt().x, c.at.x) << c.delta.x << "," << c.delta.y;
        EXPECT_EQ(FigureAt().y, c.at.y) << c.delta.x << "," << c.delta.y;
    }
}

TEST_F(StoneFallPanelTest, AStoneBouncesOffTheJourneyFigureOnlyInTheRollStoneStateAndGoesOnceFarBelow)
{
    StoneLanes lanes({400.f});
    Mgr::GameRandom::SetEngine(&lanes);
    StoneFallPanel* panel = OpenAndPlay();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(harness->StepUntil([&] { return !panel->Stones().empty(); }, 120, "a stone"));
    Engine::GameObject* go = panel->Stones().front().Get();
    StoneUI* stone = go->GetComponent<StoneUI>();

    // A journey figure built by hand, outside any journey panel. InitHpPart gives it its two
    // points, which the stone then takes from.
    Engine::GameObject* figure = Engine::GameObject::Create("JourneyFigure");
    PlayerUI* journeyFigure = figure->AddComponent<PlayerUI>();
    journeyFigure->InitHpPart();
    Engine::Collision2D contact;
    contact.tag = StoneUI::kPlayerTag;
    contact.gameObject = figure;
    stone->OnCollisionEnter2D(contact);
    EXPECT_FALSE(stone->isHit) << "the journey never plays in this state";
    EXPECT_EQ(journeyFigure->curHp, 2);

    // The contact is the same as before; only the player state has changed, so the state alone
    // decides whether the stone counts.
    Mgr::GameMgr::Instance().ChangePlayerState(Mgr::PlayerState::RollStone);
    stone->OnCollisionEnter2D(contact);
    EXPECT_TRUE(stone->isHit);
    EXPECT_FALSE(go->GetComponent<Engine::CircleCollider2D>()->Enabled());
    EXPECT_EQ(journeyFigure->curHp, 1);
    // A direct call gets past the disabled collider, so the stone itself has to refuse the second
    // contact.
    stone->OnCollisionEnter2D(contact);
    EXPECT_EQ(journeyFigure->curHp, 1) << "once per stone";

    // The raw pointer tells nothing about the object's life, but the reference gives null once it
    // is destroyed. Afterwards the raw pointer is only compared, never followed.
    const Engine::Ref<Engine::GameObject> watched(go);
    ASSERT_TRUE(harness->StepUntil([&] { return watched.Get() == nullptr; }, 600, "the stone removed"));
    for (const auto& left : panel->Stones()) EXPECT_NE(left.Get(), go);
}

} // namespace Halvek::Testing
