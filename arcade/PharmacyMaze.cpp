/*
 * Builds the maze board and plays one game on it, with no drawing or timer of its own. Carving
 * gives each cell a state and a list of open directions, and every step opens both of its ends, so
 * a corridor can be walked either way. NewGame has to set the start and exit, which also clears
 * the cells, before it carves. A move or undo shifts the marker's cell at once and then blocks
 * both until FinishMove or the next NewGame, so the caller must finish what it starts.
 */
#include "arcade/PharmacyMaze.h"

#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"

#include <algorithm>
#include <utility>

namespace Halvek {

MoveDirection GetOppositeDir(MoveDirection dir)
{
    switch (dir) {
    case MoveDirection::Up: return MoveDirection::Down;
    case MoveDirection::Down: return MoveDirection::Up;
    case MoveDirection::Left: return MoveDirection::Right;
    case MoveDirection::Right: return MoveDirection::Left;
    }
    return dir;
}

const char* GetDirectionName(MoveDirection dir)
{
    switch (dir) {
    case MoveDirection::Up: return "上";
    case MoveDirection::Down: return "下";
    case MoveDirection::Left: return "左";
    default: return "右";
    }
}

const char* DirectionKey(MoveDirection dir)
{
    switch (dir) {
    case MoveDirection::Up: return "Up";
    case MoveDirection::Down: return "Down";
    case MoveDirection::Left: return "Left";
    default: return "Right";
    }
}

void MazeCell::ResetPara()
{
    CurState = PharmacyAreaState::Normal;
    UsefulDirs.clear();
}

// Adding a direction twice, or removing one that is not there, changes nothing, so the list built
// here holds a direction at most once.
void MazeCell::ChangeUsefulDir(MoveDirection dir, bool isAdd)
{
    auto it = std::find(UsefulDirs.begin(), UsefulDirs.end(), dir);
    if (isAdd && it == UsefulDirs.end()) UsefulDirs.push_back(dir);
    if (!isAdd && it != UsefulDirs.end()) UsefulDirs.erase(it);
}

bool MazeCell::JudgeCanMove(MoveDirection dir) const
{
    return std::find(UsefulDirs.begin(), UsefulDirs.end(), dir) != UsefulDirs.end();
}

bool MazeCell::JudgeIsStraTwo() const
{
    return (JudgeCanMove(MoveDirection::Up) && JudgeCanMove(MoveDirection::Down)) ||
        (JudgeCanMove(MoveDirection::Left) && JudgeCanMove(MoveDirection::Right));
}

TileLook LookOf(const MazeCell& cell)
{
    const bool up = cell.JudgeCanMove(MoveDirection::Up);
    const bool down = cell.JudgeCanMove(MoveDirection::Down);
    const bool left = cell.JudgeCanMove(MoveDirection::Left);
    const bool right = cell.JudgeCanMove(MoveDirection::Right);
    // The bools add up as ints to the number of openings. A cell open only to the left, for
    // example, counts 1 and takes Area_One at 180.
    switch (up + down + left + right) {
    case 0: return {"Area_None", std::nullopt};
    case 4: return {"Area_Four", std::nullopt};
    case 1: return {"Area_One", right ? 0.f : up ? 90.f : left ? 180.f : -90.f};
    case 3: return {"Area_Three", !up ? 0.f : !left ? 90.f : !down ? 180.f : -90.f};
    default: break;
    }
    // Two openings are either opposite or form a corner. Once up is ruled out for a corner, down
    // must be open, and left alone tells 180 from -90.
    if (cell.JudgeIsStraTwo()) return {"Area_StraTwo", up ? 0.f : 90.f};
    if (up) return {"Area_CurTwo", right ? 0.f : 90.f};
    return {"Area_CurTwo", left ? 180.f : -90.f};
}

// Does not check the board's edge: left of (0, 0) is (-1, 0), so a result that may lie outside
// needs Inside before it is used as an index.
MazePos PharmacyMaze::Next(MazePos p, MoveDirection dir)
{
    switch (dir) {
    case MoveDirection::Up: return {p.x, p.y + 1};
    case MoveDirection::Down: return {p.x, p.y - 1};
    case MoveDirection::Left: return {p.x - 1, p.y};
    case MoveDirection::Right: return {p.x + 1, p.y};
    }
    return p;
}

void PharmacyMaze::ResetCells()
{
    for (MazeCell& cell : cells_) cell.ResetPara();
}

void PharmacyMaze::SetEntryAndEnd()
{
    Mgr::RandomSource& random = Mgr::GameRandom::Engine();
    start_ = {random.Range(0, 2), 0};
    end_ = {random.Range(2, 4), kSize - 1};
    // Carve steps into Normal cells only, so the states of the last board have to go first.
    ResetCells();
}

bool PharmacyMaze::IsRoundEndPos(MazePos c) const
{
    return c == MazePos{end_.x - 1, end_.y} || c == MazePos{end_.x, end_.y - 1} || c == MazePos{end_.x + 1, end_.y};
}

// Walks depth first from the start and keeps the directions taken on a stack. A forward step bars
// the other free neighbours, which keeps corridors apart. The walk stops at the exit, so the dead
// ends are those it met on the way.
void PharmacyMaze::Carve()
{
    static constexpr MoveDirection kOrder[] = {MoveDirection::Left, MoveDirection::Right, MoveDirection::Down, MoveDirection::Up};
    std::vector<MoveDirection> stack;
    MazePos c = start_;
    // Each forward step enters a cell not reached before and each backward step leaves one for good, so
    // the walk ends within two steps per cell; the bound only keeps a broken board from hanging the game.
    for (int guard = 0; guard < 4 * kSize * kSize; ++guard) {
        std::vector<MoveDirection> dirs;
        for (MoveDirection dir : kOrder) {
            const MazePos n = Next(c, dir);
            if (Inside(n) && Cell(n).CurState == PharmacyAreaState::Normal) dirs.push_back(dir);
        }
        if (dirs.empty()) {
            Cell(c).CurState = PharmacyAreaState::Used;
            if (stack.empty()) break;
            const MoveDirection back = stack.back();
            stack.pop_back();
            // The popped direction led into this cell, so its opposite leads to the cell before
            // it.
            c = Next(c, GetOppositeDir(back));
            for (MoveDirection dir : kOrder) {
                const MazePos n = Next(c, dir);
                // Neighbours barred earlier become free again; otherwise a dead end could strand
                // the walk before the exit.
                if (Inside(n) && Cell(n).CurState == PharmacyAreaState::UnAvailable) Cell(n).CurState = PharmacyAreaState::Normal;
            }
            continue;
        }
        MoveDirection d = Mgr::GameMgr::GetRandData(dirs);
        const bool besideExit = IsRoundEndPos(c);
        // Replaces the random pick: with the exit at (2, 4), cell (1, 4) goes right, (3, 4) goes
        // left and (2, 3) goes up.
        if (besideExit) d = end_.x > c.x ? MoveDirection::Right : end_.x < c.x ? MoveDirection::Left : MoveDirection::Up;
        for (MoveDirection dir : dirs) {
            if (dir != d) Cell(Next(c, dir)).CurState = PharmacyAreaState::UnAvailable;
        }
        Cell(c).ChangeUsefulDir(d, true);
        Cell(c).CurState = PharmacyAreaState::Used;
        stack.push_back(d);
        const MazePos n = besideExit ? end_ : Next(c, d);
        Cell(n).ChangeUsefulDir(GetOppositeDir(d), true);
        if (n == end_) {
            Cell(n).ChangeUsefulDir(MoveDirection::Up, true);
            Cell(n).CurState = PharmacyAreaState::Used;
            // Cells still free were not entered and have no openings; barring them makes CanMove
            // refuse them.
            for (MazeCell& cell : cells_) {
                if (cell.CurState == PharmacyAreaState::Normal) cell.CurState = PharmacyAreaState::UnAvailable;
            }
            return;
        }
        c = n;
    }
}

bool PharmacyMaze::CanMove(MazePos from, MoveDirection dir) const
{
    // Inside comes first because At indexes the array directly. The exit opens upwards off the
    // board, yet no move may leave it.
    if (!Inside(from) || from == end_ || !At(from).JudgeCanMove(dir)) return false;
    const MazePos n = Next(from, dir);
    return Inside(n) && At(n).CurState != PharmacyAreaState::UnAvailable;
}

void PharmacyGame::NewGame()
{
    maze_.SetEntryAndEnd();
    pos_ = maze_.Start();
    overTime_ = kTime;
    over_ = false;
    backSteps_ = kBackStepLimit;
    history_.clear();
    moving_ = false;
    maze_.Carve();
}

PharmacyGame::MoveResult PharmacyGame::Move(MoveDirection dir)
{
    if (moving_) return MoveResult::Busy;
    if (!maze_.CanMove(pos_, dir)) return MoveResult::Refused;
    pos_ = PharmacyMaze::Next(pos_, dir);
    moving_ = true;
    recordMove_ = true;
    movingDir_ = dir;
    return MoveResult::Moved;
}

bool PharmacyGame::FinishMove()
{
    // Finishing again without a new move records nothing and just reports the place.
    if (!moving_) return pos_ == maze_.End();
    moving_ = false;
    if (recordMove_) history_.push_back(movingDir_);
    return pos_ == maze_.End();
}

PharmacyGame::BackResult PharmacyGame::BackStep(MoveDirection& dir)
{
    if (over_) return BackResult::Over;
    if (moving_) return BackResult::Busy;
    if (history_.empty()) return BackResult::NoMoves;
    if (backSteps_ <= 0) return BackResult::NoUndos;
    // After Up and Right from (0, 0) the marker is at (1, 1); the undo gives Left, leads to (0, 1)
    // and keeps Up in the history.
    dir = GetOppositeDir(history_.back());
    history_.pop_back();
    --backSteps_;
    // The way back is open: the move being undone came through it.
    pos_ = PharmacyMaze::Next(pos_, dir);
    moving_ = true;
    // Keeps FinishMove from recording the way back as a new move, which would make the history
    // grow again.
    recordMove_ = false;
    movingDir_ = dir;
    return BackResult::Undone;
}

bool PharmacyGame::Tick()
{
    overTime_ -= 1.f;
    // From 30, the 29th call leaves 1 and gives false; the 30th leaves 0 and gives true.
    return overTime_ < 1.f;
}

} // namespace Halvek
