// One frame of the app with a mini-game open and being played: the journey screen headless on the
// default content (bench/JourneyScreen.h) held by an event, the game's panel opened over it as its event
// node opens it, and a player's pointer driving it one event a frame, as the UI driver's drags, holds and
// taps arrive. The timed frame is the whole app step without drawing (the panels, the journey beneath,
// the game's rules, its physics, tweens and input dispatch); choosing the next move, and the opening
// again of a game that ended, stay outside it.
//
// Only frames in which the game is on are timed: no countdown, guide, start tip or ending. Each benchmark
// names the frames it played and the games it began, with the mean, the 99th percentile and the worst of
// its frames in microseconds.

#include "arcade/CatapultBall.h"
#include "arcade/CatapultPanel.h"
#include "arcade/EscapePanel.h"
#include "arcade/FootlogPanel.h"
#include "arcade/FootlogWalker.h"
#include "arcade/HitDragonGame.h"
#include "arcade/HitDragonPanel.h"
#include "arcade/PharmacyMaze.h"
#include "arcade/PharmacyPanel.h"
#include "arcade/PlankPanel.h"
#include "arcade/SmallGameType.h"
#include "arcade/StoneFallPanel.h"
#include "bench/BenchSupport.h"
#include "bench/JourneyScreen.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/UiDriver.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"
#include "town/ApprenticePanel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;
using Corvale::Framework::Runtime::HotFix::UI::UIComponent;
using namespace Halvek;

const std::string kRoot = "/UIRoot/Root/";
// The partner the leaf game is played for.
constexpr int kMonk = 70;

// The journey screen the games open over, as an event's node opens them: the pilgrim with a party of
// five on a leg in the rain, held by the event (the road paused, the figures standing), without a
// renderer; the guides of the games already read.
struct Screen {
    Screen()
    {
        journey.screen->Ui().SetRenderer(nullptr);
        for (UI::GuideType guide : {UI::GuideType::HitDragon, UI::GuideType::Catapult})
            Logic::GeneralInfo::Instance().AddFinishGuide(guide);
        if (journey.panel != nullptr) journey.panel->ChangeTravelPauseState(true);
        Harness().StepFrames(2);
    }

    static UIComponent& UI() { return *CoreHotFix::UI(); }
    bool Open() const { return journey.panel != nullptr; }
    Engine::Testing::Harness& Harness() { return journey.screen->GetHarness(); }
    Engine::Testing::UiDriver& Driver() { return journey.screen->Driver(); }
    Engine::EventSystem& Events() { return journey.screen->Ui().Events(); }
    std::optional<Engine::Vector2> CenterOf(const std::string& path) { return Driver().CenterOf(kRoot + path); }

    JourneyBench::Journey journey;
};

// The canvas point at the middle of a widget, whatever lies over it.
Engine::Vector2 Middle(const Engine::GameObject& widget)
{
    const Engine::RectTransform* t = widget.Transform();
    return t->LocalToWorld().Apply(t->LocalRect().Center());
}

// The player's pointer: one event a frame, as the UI driver sends them (a drag is a press, its moves and
// the release, a frame each; a tap presses and releases in one frame).
class Hand {
public:
    bool Idle() const { return moves_.empty(); }
    void Tap(Engine::Vector2 at) { moves_.push_back({Kind::Tap, at}); }
    void Drag(Engine::Vector2 from, Engine::Vector2 to, int steps)
    {
        moves_.push_back({Kind::Down, from});
        for (int i = 1; i <= steps; ++i)
            moves_.push_back({Kind::Move, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps))});
        moves_.push_back({Kind::Up, to});
    }
    void Hold(Engine::Vector2 at, int frames)
    {
        moves_.push_back({Kind::Down, at});
        for (int i = 1; i < frames; ++i) moves_.push_back({Kind::Wait, at});
        moves_.push_back({Kind::Up, at});
    }
    void Press(Engine::Vector2 at) { moves_.push_back({Kind::Down, at}); }
    void MoveTo(Engine::Vector2 at) { moves_.push_back({Kind::Move, at}); }
    void Wait(int frames)
    {
        for (int i = 0; i < frames; ++i) moves_.push_back({Kind::Wait, {}});
    }
    void Clear() { moves_.clear(); }
    // Hands this frame's event to the event system.
    void Send(Engine::EventSystem& events)
    {
        if (moves_.empty()) return;
        const Move m = moves_.front();
        moves_.pop_front();
        switch (m.kind) {
        case Kind::Tap:
            events.PointerDown(m.at);
            events.PointerUp(m.at);
            break;
        case Kind::Down: events.PointerDown(m.at); break;
        case Kind::Move: events.PointerMove(m.at); break;
        case Kind::Up: events.PointerUp(m.at); break;
        case Kind::Wait: break;
        }
    }

private:
    enum class Kind { Tap, Down, Move, Up, Wait };
    struct Move {
        Kind kind;
        Engine::Vector2 at;
    };
    std::deque<Move> moves_;
};

// How one mini-game is opened, when it is on, and what the player does next while the hand is idle.
struct MiniGame {
    std::function<void(Screen&)> open;
    std::function<bool(Screen&)> playing;
    std::function<void(Screen&, Hand&)> play;
};

// Opens `game`, first letting an ended one close (or closing it), and steps until it is on. False when it
// did not come on.
template <class T>
bool Begin(Screen& s, const MiniGame& game, Hand& hand)
{
    hand.Clear();
    Engine::Testing::Harness& harness = s.Harness();
    if (s.Events().PointerPressed()) {
        s.Events().PointerUp(s.Events().PointerPosition());
        harness.StepFrames(1);
    }
    harness.StepUntil([] { return Screen::UI().Get<T>() == nullptr && Screen::UI().Get<TransitionPanel>() == nullptr; }, 300);
    if (Screen::UI().Get<T>() != nullptr) {
        Screen::UI().Close<T>({}, {}, false, true);
        harness.StepUntil([] { return Screen::UI().Get<T>() == nullptr; }, 120);
    }
    game.open(s);
    return harness.StepUntil([&] { return Screen::UI().Get<T>() != nullptr && game.playing(s); }, 60 * 30);
}

template <class T>
void PlayFrames(benchmark::State& state, const MiniGame& game)
{
    Screen s;
    if (!s.Open()) {
        state.SkipWithError("the journey screen did not open");
        return;
    }
    // The ball's buffs (the paddle, the pinball) last a while of wall time; in play the game's clock keeps
    // pace with the wall's, here the frames run faster, so the ball reads the game's clock.
    CatapultBall::SetWallClock([] {
        return std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 50) +
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                   std::chrono::duration<double>(Engine::Time::unscaledTime()));
    });
    Hand hand;
    Engine::Testing::Harness& harness = s.Harness();
    std::vector<double> frames;
    std::int64_t games = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        if (Screen::UI().Get<T>() == nullptr || !game.playing(s)) {
            if (!Begin<T>(s, game, hand)) {
                CatapultBall::SetWallClock(nullptr);
                state.SkipWithError("the game did not come on");
                return;
            }
            ++games;
        }
        if (hand.Idle()) game.play(s, hand);
        hand.Send(s.Events());
        const auto start = Clock::now();
        harness.StepFrames(1);
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count());
        frames.push_back(elapsed.count() * 1e6);
    }
    double sum = 0.;
    for (double f : frames) sum += f;
    CatapultBall::SetWallClock(nullptr);
    state.counters["frames played"] = static_cast<double>(frames.size());
    state.counters["games begun"] = static_cast<double>(games);
    state.counters["mean_us"] = frames.empty() ? 0. : sum / static_cast<double>(frames.size());
    state.counters["p99_us"] = Bench::Percentile(frames, 0.99);
    state.counters["worst_us"] = Bench::Percentile(frames, 1.0);
}

// From a herb's tile below the board to the board's centre, in the panel's units.
Engine::Vector2 HerbToBoard(MoveDirection dir)
{
    constexpr float kHerbY = -730.f;
    constexpr float kBoardY = 95.f;
    const float x = dir == MoveDirection::Left ? -360.f
        : dir == MoveDirection::Up             ? -120.f
        : dir == MoveDirection::Down           ? 120.f
                                               : 360.f;
    return {-x, kBoardY - kHerbY};
}

// The pharmacy maze: a herb of a way open from the marker dragged onto the board, upwards first.
void PharmacyMazeFrame(benchmark::State& state)
{
    PlayFrames<PharmacyPanel>(state,
                              {[](Screen&) { Screen::UI().Open<PharmacyPanel>(OpenMode::Cover, SmallGameType::EveGame); },
                               [](Screen&) {
        const PharmacyPanel* panel = Screen::UI().Get<PharmacyPanel>();
        return panel != nullptr && panel->IsInitArea() && !panel->Game().IsOver();
                               },
                               [](Screen& s, Hand& hand) {
        const PharmacyGame& game = Screen::UI().Get<PharmacyPanel>()->Game();
        if (game.IsMoving()) return hand.Wait(1);
        for (MoveDirection dir : {MoveDirection::Up, MoveDirection::Left, MoveDirection::Right, MoveDirection::Down}) {
            if (!game.Maze().CanMove(game.PlayerPos(), dir)) continue;
            const auto herb = s.CenterOf("PharmacyPanel/DownPart/" + std::string(DirectionKey(dir)));
            if (!herb) break;
            hand.Drag(*herb, *herb + HerbToBoard(dir), 8);
            return hand.Wait(20);
        }
        hand.Wait(10);
                              }});
}

// The dragon whack: a head standing up and not yet struck is tapped, a third of a second apart.
void DragonWhackFrame(benchmark::State& state)
{
    PlayFrames<HitDragonPanel>(state,
                               {[](Screen&) { Screen::UI().Open<HitDragonPanel>(OpenMode::Cover, SmallGameType::EveGame); },
                                [](Screen&) {
        const HitDragonPanel* panel = Screen::UI().Get<HitDragonPanel>();
        return panel != nullptr && panel->IsStarted() && panel->Game().IsRunning();
                                },
                                [](Screen&, Hand& hand) {
        static const char* const kHoles[] = {"First", "Second", "Third", "Fourth", "Fiveth"};
        HitDragonPanel* panel = Screen::UI().Get<HitDragonPanel>();
        for (int i = 0; i < HitDragonGame::kHoleCount; ++i) {
            const DragonHole& hole = panel->Game().Holes()[static_cast<std::size_t>(i)];
            if (!hole.IsShowing() || hole.IsClicked() || hole.CurType() == DragonAreaType::Jellyfish ||
                hole.IconY() != DragonHole::kUpY)
                continue;
            const Engine::GameObject* icon = panel->SceneObject()->Find(std::string("AreaPart/") + kHoles[i] + "/Mask/Icon");
            if (icon == nullptr) break;
            hand.Tap(Middle(*icon));
            return hand.Wait(20);
        }
        hand.Wait(3);
                               }});
}

// The pot escape, from the drop into the pot: the struggle button tapped five times a second.
void PotEscapeFrame(benchmark::State& state)
{
    PlayFrames<EscapePanel>(state,
                            {[](Screen& s) {
        Screen::UI().Open<EscapePanel>(OpenMode::Cover, {});
        s.Harness().StepUntil([] { return Screen::UI().Get<EscapePanel>() != nullptr; }, 60);
        Logic::LogicContext::Send(EscapePanel::kDropPlayerToPotAni);
                             },
                             [](Screen& s) {
        const EscapePanel* panel = Screen::UI().Get<EscapePanel>();
        return panel != nullptr && panel->Pot().IsChangeTemp() && !panel->Pot().IsOver() &&
            s.CenterOf("EscapePanel/Rim/Struggle").has_value();
                            },
                            [](Screen& s, Hand& hand) {
        if (const auto button = s.CenterOf("EscapePanel/Rim/Struggle")) hand.Tap(*button);
        hand.Wait(11);
    }});
}

// The paddle: held down and following the ball across.
void PaddleFrame(benchmark::State& state)
{
    PlayFrames<PlankPanel>(state,
                           {[](Screen&) { Screen::UI().Open<PlankPanel>(OpenMode::Cover, SmallGameType::EveGame); },
                            [](Screen&) {
        const PlankPanel* panel = Screen::UI().Get<PlankPanel>();
        return panel != nullptr && panel->IsStart() && !panel->IsOver();
                            },
                            [](Screen&, Hand& hand) {
        const PlankPanel* panel = Screen::UI().Get<PlankPanel>();
        const Engine::GameObject* ball = panel->SceneObject()->Find("Ball");
        const Engine::GameObject* plank = panel->SceneObject()->Find("Plank");
        if (ball == nullptr || plank == nullptr) return hand.Wait(1);
        const Engine::Vector2 at{Middle(*ball).x, Middle(*plank).y};
        if (!Engine::EventSystem::Current()->PointerPressed()) return hand.Press(at);
        hand.MoveTo(at);
                           }});
}

// The falling stones: the figure dragged from one cliff to the other and back, again and again.
void FallingStonesFrame(benchmark::State& state)
{
    PlayFrames<StoneFallPanel>(state,
                               {[](Screen&) { Screen::UI().Open<StoneFallPanel>(OpenMode::Cover, SmallGameType::EveGame); },
                                [](Screen&) {
        const StoneFallPanel* panel = Screen::UI().Get<StoneFallPanel>();
        return panel != nullptr && panel->IsPlaying();
                                },
                                [](Screen& s, Hand& hand) {
        const auto figure = s.CenterOf("StoneFallPanel/Rim/Player");
        if (!figure) return hand.Wait(1);
        const float to = figure->x < 540.f ? 840.f : 240.f;
        hand.Drag(*figure, {to, figure->y}, 90);
                               }});
}

// The log bridge: the button that brings the walker back over the log held a tenth of a second at a
// time, looking where the walker will be a moment from now.
void LogBridgeFrame(benchmark::State& state)
{
    PlayFrames<FootlogPanel>(state,
                             {[](Screen&) { Screen::UI().Open<FootlogPanel>(OpenMode::Cover, SmallGameType::EveGame); },
                              [](Screen&) {
        const FootlogPanel* panel = Screen::UI().Get<FootlogPanel>();
        return panel != nullptr && !panel->IsTipShowing() && !panel->IsOver();
                              },
                              [](Screen& s, Hand& hand) {
        PersonInFootlog* walker = Screen::UI().Get<FootlogPanel>()->Walker();
        const float ahead = walker->Rect()->AnchoredPosition().x + walker->Body()->Velocity().x * 100.f * 0.35f;
        const char* side = ahead > 12.f ? "FootlogPanel/Left" : ahead < -12.f ? "FootlogPanel/Right" : nullptr;
        if (side == nullptr) return hand.Wait(6);
        if (const auto button = s.CenterOf(side)) return hand.Hold(*button, 6);
        hand.Wait(6);
                             }});
}

// The apprentice's leaf game for the monk: the figure held and led under the lowest golden leaf above it.
void LeafGameFrame(benchmark::State& state)
{
    PlayFrames<ApprenticePanel>(state,
                                {[](Screen&) { Screen::UI().Open<ApprenticePanel>(OpenMode::Cover, kMonk); },
                                 [](Screen&) {
        const ApprenticePanel* panel = Screen::UI().Get<ApprenticePanel>();
        return panel != nullptr && panel->IsPlaying() && !panel->Game().IsOver();
                                 },
                                 [](Screen&, Hand& hand) {
        const ApprenticePanel* panel = Screen::UI().Get<ApprenticePanel>();
        const Engine::GameObject* figure = panel->Figure()->GetGameObject();
        const Engine::Vector2 at = Middle(*figure);
        const float figureY = figure->Transform()->Position().y;
        const Engine::RectTransform* next = nullptr;
        for (const auto& ref : panel->Leaves()) {
            const Engine::GameObject* go = ref.Get();
            const LeafUI* leaf = go != nullptr ? go->GetComponent<LeafUI>() : nullptr;
            if (leaf == nullptr || leaf->IsNormal() || leaf->HasDone() || leaf->Icon() == nullptr) continue;
            const float y = leaf->Icon()->Position().y;
            if (y >= figureY && (next == nullptr || y < next->Position().y)) next = leaf->Icon();
        }
        if (!panel->Figure()->IsDragging()) return hand.Press(at);
        const float dx = next != nullptr ? next->Position().x - figure->Transform()->Position().x : 0.f;
        hand.MoveTo({at.x + std::clamp(dx, -40.f, 40.f), at.y});
                                }});
}

// The pinball table (a developer's screen): the flippers swung in turn twice a second.
void PinballFrame(benchmark::State& state)
{
    PlayFrames<CatapultPanel>(state,
                              {[](Screen&) {
        // A new table, as a life's first game finds it.
        CatapultPanel::IsBegin = false;
        CatapultPanel::HasAddSpeedBuff = false;
        CatapultPanel::CatapultScore = 0;
        Screen::UI().Open<CatapultPanel>(OpenMode::Cover, SmallGameType::EveGame);
                               },
                               [](Screen&) {
        const CatapultPanel* panel = Screen::UI().Get<CatapultPanel>();
        return panel != nullptr && !panel->IsCounting() && !panel->IsOver();
                              },
                              [left = false](Screen& s, Hand& hand) mutable {
        left = !left;
        if (const auto button = s.CenterOf(left ? "CatapultPanel/Bottom/LeftBtn" : "CatapultPanel/Bottom/RightBtn"))
            hand.Tap(*button);
        hand.Wait(29);
    }});
}

BENCHMARK(PharmacyMazeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(DragonWhackFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PotEscapeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PaddleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FallingStonesFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(LogBridgeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(LeafGameFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PinballFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
