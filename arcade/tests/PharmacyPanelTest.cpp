/*
 * Plays the herb maze through its panel: herbs are dragged onto the board, the undo button is
 * tapped, and the marker, labels, tips and results are compared with the game model. Open waits
 * for the board, PathToExit reads a route from the live maze, and DragHerb plays one step of it
 * and waits until the marker is at rest. The receivers set up in SetUp collect results and tips in
 * two lists, which a test clears before it looks at a new phase. Some tests send the move message
 * directly, to act while a step is still running.
 */
#include "hub/tests/HubFixture.h"

#include "arcade/PharmacyPanel.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "framework/ui/MessageReceiver.h"
#include "framework/ui/TransitionPanel.h"

#include <gtest/gtest.h>

#include <any>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Config::AchieveActionType;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;
using D = MoveDirection;

const std::string kTime = "PharmacyPanel/TitleBkg/Rim/TimeInfo";
const std::string kBackCount = "PharmacyPanel/HistoryRim/PullBack/BackCount";
const std::string kPullBack = "PharmacyPanel/HistoryRim/PullBack";

// The herb tiles' places below the board and the board's centre, in the panel's units.
float HerbX(D dir)
{
    // Right falls to the default branch. The values mirror the scene's layout, so moving the tiles
    // there means changing them here.
    switch (dir) {
    case D::Left: return -360.f;
    case D::Up: return -120.f;
    case D::Down: return 120.f;
    default: return 360.f;
    }
}
constexpr float kHerbY = -730.f;
constexpr float kBoardY = 95.f;

class PharmacyPanelTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        UI().RegisterUIMessageReceiver("MainPanelContinueEvent", MessageReceiver::Of(this, "record", [this](const std::any& p) {
                                           const int* index = std::any_cast<int>(&p);
                                           results.push_back(index != nullptr ? *index : -1);
                                       }));
        // Only string payloads are kept; other types are ignored without a trace, unlike in the
        // results list.
        UI().RegisterUIMessageReceiver("TipPanelShowTip", MessageReceiver::Of(this, "tips", [this](const std::any& p) {
                                           if (const auto* text = std::any_cast<std::string>(&p)) tips.push_back(*text);
                                       }));
        // The entry must exist before Played() dereferences the result of Find.
        Logic::GeneralInfo::Instance().achieveProcessDic.Set(AchieveActionType::CharacterType_PlayMiniGame, 0);
    }

    PharmacyPanel* Panel() { return UI().Get<PharmacyPanel>(); }
    bool Covered() { return UI().Get<TransitionPanel>() != nullptr; }
    int Played() { return *Logic::GeneralInfo::Instance().achieveProcessDic.Find(AchieveActionType::CharacterType_PlayMiniGame); }
    // Opens the maze and waits for its board.
    PharmacyPanel* Open(const std::any& userData = {})
    {
        PharmacyPanel* panel = OpenPanel<PharmacyPanel>(userData);
        if (panel == nullptr) return nullptr;
        // The board is built some steps after the panel opens. Tiles and maze are read only once
        // IsInitArea holds, and a board that does not come within the limit gives null.
        if (!harness->StepUntil([this] { return Panel() != nullptr && Panel()->IsInitArea(); }, 120, "the board")) return nullptr;
        return Panel();
    }
    // Drags the herb of `dir` by `delta` from its tile and waits for the marker to settle.
    bool DragHerb(D dir, std::optional<Engine::Vector2> delta = std::nullopt)
    {
        // The vector from the tile to the board's centre. For Left it is (360, 825), since 95 -
        // (-730) = 825. The herb alone decides the direction of the move, so one drop point serves
        // for all four.
        const Engine::Vector2 toBoard{-HerbX(dir), kBoardY - kHerbY};
        if (!driver->Drag("/UIRoot/Root/PharmacyPanel/DownPart/" + std::string(DirectionKey(dir)), delta.value_or(toBoard)))
            return false;
        // The step onto the exit can close the panel during this wait, so null counts as settled
        // and is tested before Game() is called. A refused move leaves nothing moving and passes
        // straight away.
        return harness->StepUntil([this] { return Panel() == nullptr || !Panel()->Game().IsMoving(); }, 60, "the move");
    }
    Engine::Vector2 Marker()
    {
        return Panel()->SceneObject()->Find("UpPart/Player")->GetComponent<Engine::RectTransform>()->AnchoredPosition();
    }
    // The shortest way through the open corridors from the marker to the exit.
    std::vector<D> PathToExit()
    {
        const PharmacyMaze& maze = Panel()->Game().Maze();
        std::map<std::pair<int, int>, std::pair<MazePos, D>> came;
        // The search starts from the marker's present cell, not from the maze's start, so it also
        // works in the middle of a game.
        const MazePos from = Panel()->Game().PlayerPos();
        std::deque<MazePos> queue{from};
        came[{from.x, from.y}] = {from, D::Up};
        while (!queue.empty()) {
            const MazePos c = queue.front();
            queue.pop_front();
            for (D d : {D::Up, D::Down, D::Left, D::Right}) {
                if (!maze.CanMove(c, d)) continue;
                const MazePos n = PharmacyMaze::Next(c, d);
                // The first arrival at a cell wins, which keeps the route shortest and stops the
                // search from running in circles.
                if (came.emplace(std::make_pair(n.x, n.y), std::make_pair(c, d)).second) queue.push_back(n);
            }
        }
        std::vector<D> path;
        // This walk relies on the exit having been reached, which holds for a carved maze because
        // its cells are all connected. With the marker already on the exit the path comes out
        // empty.
        for (MazePos c = maze.End(); !(c == from);) {
            const auto& [prev, d] = came[{c.x, c.y}];
            path.insert(path.begin(), d);
            c = prev;
        }
        return path;
    }
    bool WaitResult()
    {
        // A result can arrive while the cover is still up, so both conditions are needed before
        // the panel behind it is examined.
        return harness->StepUntil([this] { return !results.empty() && !Covered(); }, 180, "the result");
    }

    std::vector<int> results;
    std::vector<std::string> tips;
};

} // namespace

TEST_F(PharmacyPanelTest, TheBoardShowsTheCarvedMazeAndHerbsDroppedOnItWalkTheMarkerToTheExit)
{
    Mgr::GameRandom::SeedStandIns(47);
    PharmacyPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    const PharmacyGame& game = panel->Game();
    EXPECT_EQ(Text(kTime), "30");
    EXPECT_EQ(Text(kBackCount), "3");
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            Engine::GameObject* tile = panel->Tile({x, y});
            ASSERT_NE(tile, nullptr);
            const TileLook look = LookOf(game.Maze().At({x, y}));
            EXPECT_EQ(tile->GetComponent<Engine::Image>()->SpriteName(), look.sprite) << x << "," << y;
            // Tiles with no opening or with four carry no turn, so there is nothing to compare for
            // them.
            if (look.rotation) {
                EXPECT_EQ(tile->GetComponent<Engine::RectTransform>()->LocalRotation(), *look.rotation);
            }
        }
    }
    EXPECT_EQ(Marker(), panel->CellPosition(game.Maze().Start()));

    const std::vector<D> path = PathToExit();
    ASSERT_GE(path.size(), 4u);
    for (std::size_t i = 0; i < path.size(); ++i) {
        ASSERT_TRUE(DragHerb(path[i])) << i;
        // The last step ends the game and the panel may be gone, so panel and game are not touched
        // after it.
        if (i + 1 == path.size()) break;
        EXPECT_EQ(Marker(), panel->CellPosition(game.PlayerPos())) << i;
        // The history icon can appear a little after the marker has stopped, so its count is
        // waited for instead of being read at once.
        ASSERT_TRUE(harness->StepUntil([&] { return panel->HistoryCount() == i + 1; }, 30, "the history icon"));
        if (i == 2) ExpectMatchesReference("PharmacyMidPlay");
    }
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(results, (std::vector<int>{0}));
    EXPECT_EQ(tips, (std::vector<std::string>{"直达病灶"}));
    EXPECT_EQ(Panel(), nullptr) << "closed behind the cover";
    EXPECT_TRUE(Opened("MainPanel"));
    EXPECT_EQ(Played(), 1);
}

TEST_F(PharmacyPanelTest, RefusedMovesAndUndosTipAndAMoveWhileOneRunsIsIgnored)
{
    Mgr::GameRandom::SeedStandIns(5);
    PharmacyPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    const PharmacyGame& game = panel->Game();
    const MazePos start = game.PlayerPos();

    ASSERT_TRUE(Tap(kPullBack));
    EXPECT_EQ(tips, (std::vector<std::string>{"已无路可退了"}));
    tips.clear();
    for (D d : {D::Left, D::Right, D::Down, D::Up}) {
        // Open directions are skipped, as dragging them would move the marker. The start lies in
        // the bottom row, where Down is closed, so at least one refusal is tested.
        if (game.Maze().At(start).JudgeCanMove(d)) continue;
        ASSERT_TRUE(DragHerb(d));
        ASSERT_FALSE(tips.empty());
        EXPECT_EQ(tips.back(), std::string("无法向") + GetDirectionName(d) + "移动");
        EXPECT_EQ(game.PlayerPos(), start);
    }
    tips.clear();

    // Dropped below the board the herb moves nothing, and its icon goes.
    const std::vector<D> path = PathToExit();
    // Moving 120 up from -730 ends at -610, still well below the board.
    ASSERT_TRUE(DragHerb(path[0], Engine::Vector2{0.f, 120.f}));
    EXPECT_EQ(game.PlayerPos(), start);
    EXPECT_FALSE(panel->SceneObject()->Find("DragArea/DragMat")->ActiveSelf());

    // Two moves asked in one go: the second waits for nothing and is dropped; the marker ends on the cell.
    Logic::LogicContext::Send(PharmacyPanel::kMovePlayer, path[0]);
    // No step runs between the two messages, so the second one finds the first move still under
    // way.
    Logic::LogicContext::Send(PharmacyPanel::kMovePlayer, path[1]);
    ASSERT_TRUE(Tap(kPullBack)) << "an undo while the marker moves is ignored too";
    ASSERT_TRUE(harness->StepUntil([&] { return !game.IsMoving(); }, 60, "the move"));
    // The extra half second would let a queued second move show itself in the marker's position.
    StepSeconds(0.5f);
    const MazePos first = PharmacyMaze::Next(start, path[0]);
    EXPECT_EQ(game.PlayerPos(), first);
    EXPECT_EQ(Marker(), panel->CellPosition(first));
    EXPECT_EQ(game.History(), (std::vector<D>{path[0]}));
    // The ignored undo did not use up one of the three.
    EXPECT_EQ(Text(kBackCount), "3");

    // Three moves and three undos bring the marker back, newest icon first; a fourth undo is refused.
    ASSERT_TRUE(DragHerb(path[1]));
    ASSERT_TRUE(DragHerb(path[2]));
    ASSERT_TRUE(DragHerb(path[3]));
    // One move from the part above and three new ones make four icons.
    ASSERT_TRUE(harness->StepUntil([&] { return panel->HistoryCount() == 4; }, 30, "the history"));
    for (int undo = 1; undo <= 3; ++undo) {
        ASSERT_TRUE(Tap(kPullBack));
        ASSERT_TRUE(harness->StepUntil([&] { return !game.IsMoving(); }, 60, "the undo"));
        EXPECT_EQ(panel->HistoryCount(), static_cast<std::size_t>(4 - undo));
        EXPECT_EQ(Text(kBackCount), std::to_string(3 - undo));
    }
    // Four moves less three undos leave the first one, so the refusal that follows comes from the
    // spent undos and not from an empty history.
    EXPECT_EQ(game.PlayerPos(), first);
    EXPECT_EQ(Marker(), panel->CellPosition(first));
    ASSERT_TRUE(Tap(kPullBack));
    EXPECT_EQ(tips.back(), "已经不能再反悔了");
}

TEST_F(PharmacyPanelTest, TheClockFailsTheGameOnItsThirtiethSecondAndAReopenedMazeRunsOneClock)
{
    Mgr::GameRandom::SeedStandIns(9);
    ASSERT_NE(Open(), nullptr);
    // The half second shifts the readings to the middle of a second: the first is taken at 1.5 s
    // and shows 29, the last at 29.5 s and shows 1.
    StepSeconds(0.5f);
    for (int shown = 29; shown >= 1; --shown) {
        StepSeconds(1.f);
        ASSERT_EQ(Text(kTime), std::to_string(shown));
    }
    EXPECT_TRUE(results.empty());
    StepSeconds(1.f);
    EXPECT_EQ(tips, (std::vector<std::string>{"无从下手"}));
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(results, (std::vector<int>{1}));
    EXPECT_EQ(Played(), 1);

    // The next opening is a new game on the same board, with one clock.
    tips.clear();
    results.clear();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Text(kTime), "30");
    // A clock left over from the first opening would count along with the new one and bring the
    // label to about 10 instead of 20.
    StepSeconds(10.5f);
    EXPECT_EQ(Text(kTime), "20");
}

TEST_F(PharmacyPanelTest, AWonBuildingGamePaysTheCoinNamedInItsTipAndTheTypeStaysForTheNextOpening)
{
    const Config::PharmacyConfig* config = Mgr::ConfigDataMgr::Instance().GetPharmacyConfig();
    ASSERT_NE(config, nullptr);
    int closed = 0;
    Mgr::GameRandom::SeedStandIns(11);
    PharmacyPanel* panel = Open(SmallGameType::BuildingGame);
    ASSERT_NE(panel, nullptr);
    // The close action arrives by message after the opening, and not inside the opening data.
    Logic::LogicContext::Send(PharmacyPanel::kSetCloseAction, std::function<void()>([&closed] { ++closed; }));
    // Read before the first move, so the difference at the end is the reward alone.
    const int money = Player().GetConsumable(Logic::ConsumablesType::Money);
    // The route is worked out once, before the first drag, and the loop then plays it to the end.
    for (D d : PathToExit()) ASSERT_TRUE(DragHerb(d));
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(results, (std::vector<int>{0})) << "the maze hands its result back whatever the type";
    EXPECT_EQ(Player().GetConsumable(Logic::ConsumablesType::Money), money + config->BaseCoin);
    EXPECT_EQ(tips, (std::vector<std::string>{"成功走出迷阵，获得" + std::to_string(config->BaseCoin) + "金币"}));
    EXPECT_EQ(closed, 1);

    results.clear();
    panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Frame().GameType(), SmallGameType::BuildingGame);
    UI().Close<PharmacyPanel>();
    Step(3);
    EXPECT_EQ(closed, 1) << "the close action ran once";
    // The second game was closed unfinished and still counts, so an opening is enough to be
    // counted as played.
    EXPECT_EQ(Played(), 2);
}

} // namespace Halvek::Testing

namespace Halvek::Testing {

TEST_F(PharmacyPanelTest, AMoveStillOnItsWayWhenThePanelClosesEndsNothing)
{
    Mgr::GameRandom::SeedStandIns(21);
    PharmacyPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    const std::vector<D> path = PathToExit();
    // Stops one step short of the exit, so that the next move is the winning one.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) ASSERT_TRUE(DragHerb(path[i]));
    // Sent as a message because DragHerb would wait for the move to end, and the panel has to
    // close while it is still running.
    Logic::LogicContext::Send(PharmacyPanel::kMovePlayer, path.back());
    ASSERT_TRUE(panel->Game().IsMoving());
    UI().Close<PharmacyPanel>();
    // Two seconds are enough for a leftover end of the move to show up as a result, a tip or a
    // cover.
    StepSeconds(2.f);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(Covered());
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(Played(), 1);
}

} // namespace Halvek::Testing
