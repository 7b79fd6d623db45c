#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Halvek {

enum class MoveDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

MoveDirection GetOppositeDir(MoveDirection dir);
// The name a tip gives the direction.
const char* GetDirectionName(MoveDirection dir);
// The direction's own name, as the herb and history sprites are keyed ("MatIcon_Up").
const char* DirectionKey(MoveDirection dir);

enum class PharmacyAreaState { Normal = 0, UnAvailable = 1, Used = 2 };

// A board cell: x the column from the left, y the row from the bottom.
struct MazePos {
    int x = 0;
    int y = 0;
    friend bool operator==(MazePos, MazePos) = default;
};

// One cell of the maze: its state during and after the carving and the directions it opens towards, in
// the order they were opened.
struct MazeCell {
    PharmacyAreaState CurState = PharmacyAreaState::Normal;
    std::vector<MoveDirection> UsefulDirs;

    void ResetPara();
    void ChangeUsefulDir(MoveDirection dir, bool isAdd);
    bool JudgeCanMove(MoveDirection dir) const;
    bool JudgeIsStraTwo() const;
};

// How a cell's tile is drawn: its sprite, and its rotation in degrees counter-clockwise when the sprite
// is turned ("Area_One" opens to the right, "Area_StraTwo" up and down, "Area_CurTwo" up and right,
// "Area_Three" everywhere but up).
struct TileLook {
    std::string sprite;
    std::optional<float> rotation;
};
TileLook LookOf(const MazeCell& cell);

// The 5 x 5 board of the pharmacy maze: one corridor tree carved from a start on the bottom row to an exit
// on the top row, which opens out of the board upwards.
class PharmacyMaze {
public:
    static constexpr int kSize = 5;

    // Draws the start (column 0 or 1, engine source) and the exit (column 2 or 3) and clears every cell.
    void SetEntryAndEnd();
    void ResetCells();
    // Carves the tree from the start; each turn of the walk is a uniform pick (shared source) among the
    // cells it has not reached, but a cell beside the exit always opens into it.
    void Carve();

    MazePos Start() const { return start_; }
    MazePos End() const { return end_; }
    const MazeCell& At(MazePos p) const { return cells_[Index(p)]; }
    static bool Inside(MazePos p) { return p.x >= 0 && p.x < kSize && p.y >= 0 && p.y < kSize; }
    static MazePos Next(MazePos p, MoveDirection dir);
    // A move from `from` towards `dir`: the cell opens that way, the marker is not on the exit, and the
    // cell it enters belongs to the maze.
    bool CanMove(MazePos from, MoveDirection dir) const;

private:
    static std::size_t Index(MazePos p) { return static_cast<std::size_t>(p.x * kSize + p.y); }
    MazeCell& Cell(MazePos p) { return cells_[Index(p)]; }
    bool IsRoundEndPos(MazePos c) const;

    std::array<MazeCell, kSize * kSize> cells_{};
    MazePos start_;
    MazePos end_{2, kSize - 1};
};

// One game of the maze without its pictures: the marker, the clock, the moves that can be taken back.
// A move changes the marker's cell at once and is finished (recorded, judged) when the panel's movement
// ends; no move or undo is taken while one runs.
class PharmacyGame {
public:
    static constexpr int kBackStepLimit = 3;
    static constexpr float kTime = 30.f;

    enum class MoveResult { Moved, Refused, Busy };
    enum class BackResult { Undone, Over, NoMoves, NoUndos, Busy };

    // A new board, start and exit, the full clock and undos, an empty history.
    void NewGame();

    MoveResult Move(MoveDirection dir);
    // Ends the running move; a forward move is recorded. Gives whether the marker is on the exit.
    bool FinishMove();
    // Takes the newest recorded move back; on Undone, `dir` is the way the marker now moves.
    BackResult BackStep(MoveDirection& dir);
    // One second of the clock; gives whether time ran out.
    bool Tick();
    void SetOver() { over_ = true; }

    const PharmacyMaze& Maze() const { return maze_; }
    MazePos PlayerPos() const { return pos_; }
    bool IsMoving() const { return moving_; }
    bool IsOver() const { return over_; }
    float OverTime() const { return overTime_; }
    int BackStepsLeft() const { return backSteps_; }
    const std::vector<MoveDirection>& History() const { return history_; }

private:
    PharmacyMaze maze_;
    MazePos pos_;
    float overTime_ = kTime;
    int backSteps_ = kBackStepLimit;
    std::vector<MoveDirection> history_;
    bool moving_ = false;
    bool recordMove_ = false;
    MoveDirection movingDir_ = MoveDirection::Up;
    bool over_ = false;
};

} // namespace Halvek
