/*
 * Keeps the leaf game's count, clock and result. Catch and Tick report that a round should end
 * without ending it. The caller must then call End, which takes the first result and refuses later
 * ones until Reset.
 */
#include "town/ApprenticeGame.h"

#include "data/mgr/RandomSource.h"

#include <algorithm>

namespace Halvek {

void ApprenticeGame::Reset(int beginLeafCount)
{
    count_ = std::max(0, beginLeafCount);
    seconds_ = kPlaySeconds;
    over_ = false;
    won_ = false;
}

bool ApprenticeGame::Catch(int n)
{
    count_ = std::max(0, count_ + n);
    return !over_ && count_ >= kGoal;
}

bool ApprenticeGame::Tick()
{
    if (over_ || seconds_ <= 0) return false;
    --seconds_;
    return seconds_ <= 0;
}

bool ApprenticeGame::End(bool won)
{
    if (over_) return false;
    over_ = true;
    won_ = won;
    return true;
}

float ApprenticeGame::BarFill() const
{
    return std::min(1.f, static_cast<float>(count_) / static_cast<float>(kBarFull));
}

LeafSchedule::LeafSchedule(Mgr::RandomSource& random) : random_(random), goldenLeft_(random.Range(2, 4)) {}

bool LeafSchedule::NextIsPlain()
{
    // After a draw of 2 the calls give golden, golden, plain; the plain one draws the next run.
    if (goldenLeft_ <= 0) {
        goldenLeft_ = random_.Range(2, 4);
        return true;
    }
    --goldenLeft_;
    return false;
}

int LeafSchedule::DrawX(Mgr::RandomSource& random)
{
    return random.Range(kMinX, kMaxX + 1);
}

} // namespace Halvek
