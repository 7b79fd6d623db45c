#include "arcade/StoneFallGame.h"

#include <algorithm>

namespace Halvek {

Engine::Vector2 StoneFallGame::ClampDrag(Engine::Vector2 target)
{
    // The floor sits a little lower than the edge that sends the figure there.
    if (target.y > -400.f) {
        target.y = -400.f;
    } else if (target.y < -510.f) {
        target.y = -515.f;
    }
    target.x = std::clamp(target.x, -370.f, 370.f);
    return target;
}

float StoneFallGame::NextInterval(float interval)
{
    return std::max(interval * kIntervalRate, kMinInterval);
}

void StoneFallGame::NewGame()
{
    curHp_ = kHpLimit;
}

bool StoneFallGame::Hit()
{
    --curHp_;
    if (curHp_ > 0) return false;
    curHp_ = 0;
    return true;
}

bool SurvivalClock::Tick()
{
    --count_;
    return count_ < 0;
}

} // namespace Halvek
