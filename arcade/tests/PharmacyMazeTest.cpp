/*
 * Tests the maze and the game rules directly on the model, with no panel. NewGame seeds the random
 * source and carves a maze, and PathToExit searches it for a route that the tests then replay. A
 * step is a pair of calls: Move or BackStep changes the cell at once, and FinishMove ends the
 * step; until then further moves and undos are answered with Busy.
 */
#include "arcade/PharmacyMaze.h"

#include "data/mgr/RandomSource.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

namespace Halvek::Testing {
namespace {

using D = MoveDirection;
constexpr D kDirs[] = {D::Up, D::Down, D::Left, D::Right};

// The shortest way from the start to the exit through open directions; empty when there is none.
std::vector<D> PathToExit(const PharmacyMaze& maze)
{
    // Holds, for each cell reached, the cell it was entered from and the direction taken. It also
    // serves as the set of visited cells.
    std::map<std::pair<int, int>, std::pair<MazePos, D>> came;
    std::deque<MazePos> queue{maze.Start()};
    // The direction stored for the start is a filler. The walk back stops at the start and does
    // not read it.
    came[{maze.Start().x, maze.Start().y}] = {maze.Start(), D::Up};
    while (!queue.empty()) {
        const MazePos c = queue.front();
        queue.pop_front();
        if (c == maze.End()) break;
        for (D d : kDirs) {
            if (!maze.CanMove(c, d)) continue;
            const MazePos n = PharmacyMaze::Next(c, d);
            // emplace fails for a cell already reached, so the first arrival is kept. As the queue
            // is served in order of distance, that arrival is a shortest one.
            if (came.emplace(std::make_pair(n.x, n.y), std::make_pair(c, d)).second) queue.push_back(n);
        }
    }
    std::vector<D> path;
    // Without this test, operator[] below would insert a default entry for an unreached exit and
    // the walk back would follow it.
    if (!came.count({maze.End().x, maze.End().y})) return path;
    for (MazePos c = maze.End(); !(c == maze.Start());) {
        const auto& [from, d] = came[{c.x, c.y}];
        // The walk runs from the exit to the start, so each direction goes in at the front to
        // leave the path in playing order.
        path.insert(path.begin(), d);
        c = from;
    }
    return path;
}

PharmacyGame NewGame(std::uint32_t seed)
{
    // Seeding has to come before NewGame draws its random numbers. A failing maze can then be
    // carved again from the seed in the trace.
    Mgr::GameRandom::SeedStandIns(seed);
    PharmacyGame game;
    game.NewGame();
    return game;
}

} // namespace

TEST(PharmacyMazeTest, EveryCarvedMazeIsOneTreeFromTheStartThatReachesTheExit)
{
    // These count how often each column is used as start or exit over the 2000 seeds.
    std::map<int, int> starts;
    std::map<int, int> exits;
    for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
        const PharmacyGame game = NewGame(seed);
        const PharmacyMaze& maze = game.Maze();
        SCOPED_TRACE(seed);
        ++starts[maze.Start().x];
        ++exits[maze.End().x];
        ASSERT_EQ(maze.Start().y, 0);
        ASSERT_EQ(maze.End().y, 4);
        ASSERT_EQ(game.PlayerPos(), maze.Start());

        // The exit opens out of the top edge and into exactly one cell of the board, beside or below it.
        const MazeCell& exit = maze.At(maze.End());
        ASSERT_TRUE(exit.JudgeCanMove(D::Up));
        ASSERT_EQ(exit.UsefulDirs.size(), 2u);
        ASSERT_FALSE(exit.JudgeCanMove(D::Down) && exit.JudgeCanMove(D::Left));

        // Openings come in pairs, a cell with one is in the maze, a cell in the maze has one.
        int used = 0;
        int openings = 0;
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) {
                const MazePos p{x, y};
                const MazeCell& cell = maze.At(p);
                ASSERT_NE(cell.CurState, PharmacyAreaState::Normal);
                ASSERT_EQ(cell.CurState == PharmacyAreaState::Used, !cell.UsefulDirs.empty()) << x << "," << y;
                used += cell.CurState == PharmacyAreaState::Used;
                for (D d : cell.UsefulDirs) {
                    // The exit's upward opening leads off the board and has no partner cell, so it
                    // is left out of the pairing and of the count.
                    if (p == maze.End() && d == D::Up) continue;
                    const MazePos n = PharmacyMaze::Next(p, d);
                    ASSERT_TRUE(PharmacyMaze::Inside(n)) << x << "," << y;
                    ASSERT_TRUE(maze.At(n).JudgeCanMove(GetOppositeDir(d))) << x << "," << y;
                    // A corridor is counted once from each end. A maze of 10 cells must therefore
                    // give 18 openings, which halve to 9 corridors.
                    ++openings;
                }
            }
        }
        // Connected and with one corridor fewer than its cells: a tree, every cell of it reachable.
        ASSERT_EQ(openings / 2, used - 1);
        int reached = 0;
        std::vector<MazePos> todo{maze.Start()};
        std::vector<bool> seen(25, false);
        // Cells are indexed as x * 5 + y. The start lies in row 0, as asserted above, so x * 5 is
        // enough.
        seen[static_cast<std::size_t>(maze.Start().x * 5)] = true;
        while (!todo.empty()) {
            const MazePos c = todo.back();
            todo.pop_back();
            ++reached;
            for (D d : maze.At(c).UsefulDirs) {
                const MazePos n = PharmacyMaze::Next(c, d);
                // The Inside test comes first because the exit's way up would give an index for a
                // cell that is not on the board.
                if (!PharmacyMaze::Inside(n) || seen[static_cast<std::size_t>(n.x * 5 + n.y)]) continue;
                seen[static_cast<std::size_t>(n.x * 5 + n.y)] = true;
                todo.push_back(n);
            }
        }
        ASSERT_EQ(reached, used);
        ASSERT_FALSE(PathToExit(maze).empty());
    }
    // The sizes are checked before the columns are looked up, since operator[] on a map would add
    // a missing column and change the size.
    EXPECT_EQ(starts.size(), 2u);
    EXPECT_EQ(exits.size(), 2u);
    EXPECT_GT(starts[0], 0);
    EXPECT_GT(starts[1], 0);
    EXPECT_GT(exits[2], 0);
    EXPECT_GT(exits[3], 0);
}

TEST(PharmacyMazeTest, TilesTakeTheirSpriteAndTurnFromTheirOpenings)
{
    struct Case {
        std::vector<D> dirs;
        const char* sprite;
        std::optional<float> rotation;
    };
    // One turn of 90 moves the openings a quarter counterclockwise: the single opening goes from
    // right to up to left, with -90 for down. The three-way tile at 0 has its closed side up, and
    // at 90 it is closed on the left. The straight tile needs just two turns. With no opening or
    // with all four, no turn is given.
    const Case cases[] = {
        {{}, "Area_None", std::nullopt},
        {{D::Right}, "Area_One", 0.f},
        {{D::Up}, "Area_One", 90.f},
        {{D::Left}, "Area_One", 180.f},
        {{D::Down}, "Area_One", -90.f},
        {{D::Down, D::Up}, "Area_StraTwo", 0.f},
        {{D::Right, D::Left}, "Area_StraTwo", 90.f},
        {{D::Right, D::Up}, "Area_CurTwo", 0.f},
        {{D::Up, D::Left}, "Area_CurTwo", 90.f},
        {{D::Left, D::Down}, "Area_CurTwo", 180.f},
        {{D::Down, D::Right}, "Area_CurTwo", -90.f},
        {{D::Left, D::Down, D::Right}, "Area_Three", 0.f},
        {{D::Up, D::Down, D::Right}, "Area_Three", 90.f},
        {{D::Up, D::Left, D::Right}, "Area_Three", 180.f},
        {{D::Up, D::Down, D::Left}, "Area_Three", -90.f},
        {{D::Up, D::Down, D::Left, D::Right}, "Area_Four", std::nullopt},
    };
    for (const Case& c : cases) {
        MazeCell cell;
        for (D d : c.dirs) cell.ChangeUsefulDir(d, true);
        const TileLook look = LookOf(cell);
        EXPECT_EQ(look.sprite, c.sprite) << c.dirs.size();
        EXPECT_EQ(look.rotation, c.rotation) << c.sprite;
    }
    // Adding an opening twice keeps one; changing it again takes it away.
    MazeCell cell;
    cell.ChangeUsefulDir(D::Up, true);
    cell.ChangeUsefulDir(D::Up, true);
    EXPECT_EQ(cell.UsefulDirs.size(), 1u);
    cell.ChangeUsefulDir(D::Up, false);
    EXPECT_TRUE(cell.UsefulDirs.empty());
}

TEST(PharmacyMazeTest, MovesFollowTheCorridorsAndNoneIsTakenWhileOneRuns)
{
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        PharmacyGame game = NewGame(seed);
        SCOPED_TRACE(seed);
        const std::vector<D> path = PathToExit(game.Maze());
        ASSERT_GE(path.size(), 4u) << "four rows up at least";
        for (D d : kDirs) {
            if (game.Maze().At(game.PlayerPos()).JudgeCanMove(d)) continue;
            // A refusal must not leave the game busy either: the first real move below is made
            // without a FinishMove in between.
            EXPECT_EQ(game.Move(d), PharmacyGame::MoveResult::Refused);
            EXPECT_EQ(game.PlayerPos(), game.Maze().Start());
        }
        for (std::size_t i = 0; i < path.size(); ++i) {
            const MazePos before = game.PlayerPos();
            ASSERT_EQ(game.Move(path[i]), PharmacyGame::MoveResult::Moved);
            EXPECT_EQ(game.PlayerPos(), PharmacyMaze::Next(before, path[i])) << "the cell changes at once";
            EXPECT_EQ(game.Move(path[i]), PharmacyGame::MoveResult::Busy);
            // BackStep hands the undo's direction back through this argument. The value set here
            // only initialises it.
            D back = D::Up;
            EXPECT_EQ(game.BackStep(back), PharmacyGame::BackResult::Busy);
            EXPECT_EQ(game.History().size(), i) << "recorded when the move ends";
            // FinishMove reports whether the step ended on the exit, so it is true for the last
            // step of the path alone.
            EXPECT_EQ(game.FinishMove(), i + 1 == path.size());
        }
        EXPECT_EQ(game.PlayerPos(), game.Maze().End());
        EXPECT_EQ(game.History(), path);
        // On the exit every move is refused, the way out included.
        for (D d : kDirs) EXPECT_EQ(game.Move(d), PharmacyGame::MoveResult::Refused);
    }
}

TEST(PharmacyMazeTest, ThreeUndosTakeTheNewestMovesBackAndAFourthIsRefused)
{
    PharmacyGame game = NewGame(7);
    D back = D::Up;
    // All three undos are still available here, so it is the empty history that is reported.
    EXPECT_EQ(game.BackStep(back), PharmacyGame::BackResult::NoMoves);
    const std::vector<D> path = PathToExit(game.Maze());
    // cells[k] is the cell after k moves, with the start at index 0.
    std::vector<MazePos> cells{game.PlayerPos()};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(game.Move(path[i]), PharmacyGame::MoveResult::Moved);
        game.FinishMove();
        cells.push_back(game.PlayerPos());
    }
    for (int undo = 1; undo <= 3; ++undo) {
        ASSERT_EQ(game.BackStep(back), PharmacyGame::BackResult::Undone);
        // The first undo reverses path[3] and returns to cells[3]; the third reverses path[1] and
        // returns to cells[1].
        EXPECT_EQ(back, GetOppositeDir(path[static_cast<std::size_t>(4 - undo)]));
        EXPECT_EQ(game.PlayerPos(), cells[static_cast<std::size_t>(4 - undo)]);
        EXPECT_FALSE(game.FinishMove());
        EXPECT_EQ(game.History().size(), static_cast<std::size_t>(4 - undo)) << "a move back is not recorded";
        EXPECT_EQ(game.BackStepsLeft(), 3 - undo);
    }
    EXPECT_EQ(game.BackStep(back), PharmacyGame::BackResult::NoUndos) << "one move remains";
    EXPECT_EQ(game.PlayerPos(), cells[1]);
    game.SetOver();
    // The undos are spent as well at this point, so this also fixes the precedence: a finished
    // game answers Over before NoUndos.
    EXPECT_EQ(game.BackStep(back), PharmacyGame::BackResult::Over);

    // A new game brings the undos, the clock and an empty history back.
    game.NewGame();
    EXPECT_EQ(game.BackStepsLeft(), 3);
    EXPECT_TRUE(game.History().empty());
    EXPECT_FALSE(game.IsOver());
    EXPECT_EQ(game.OverTime(), 30.f);
}

TEST(PharmacyMazeTest, TheClockRunsOutOnTheThirtiethSecond)
{
    PharmacyGame game = NewGame(3);
    for (int second = 1; second < 30; ++second) {
        EXPECT_FALSE(game.Tick()) << second;
        // Exact comparison works because whole numbers of this size have exact float values.
        EXPECT_EQ(game.OverTime(), 30.f - static_cast<float>(second));
    }
    EXPECT_TRUE(game.Tick());
    EXPECT_EQ(game.OverTime(), 0.f);
}

TEST(PharmacyMazeTest, DirectionsHaveTheirOppositeTheirTipNameAndTheirKey)
{
    // The name is the character put into the panel's refusal tip. The key is also the name of the
    // herb's tile in the scene, so changing it breaks the path that the panel test drags from.
    struct Case {
        D dir;
        D opposite;
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {D::Up, D::Down, "上", "Up"},
        {D::Down, D::Up, "下", "Down"},
        {D::Left, D::Right, "左", "Left"},
        {D::Right, D::Left, "右", "Right"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetOppositeDir(c.dir), c.opposite);
        EXPECT_STREQ(GetDirectionName(c.dir), c.name);
        EXPECT_STREQ(DirectionKey(c.dir), c.key);
    }
}

} // namespace Halvek::Testing
