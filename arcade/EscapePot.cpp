/*
 * Keeps the race as plain state: Tick heats the water with time, Press counts taps, and both
 * finish through Over, so only the first end is reported. Tick does nothing between NewGame and
 * BeginCook.
 */
#include "arcade/EscapePot.h"

#include <algorithm>
#include <cmath>

namespace Halvek {

void EscapePot::NewGame(int finishedEvents)
{
    tempValue = 0.f;
    _isOver = false;
    _isChangeTemp = false;
    _clickLimit = kBaseClicks + kClicksPerFinishedEvent * std::max(0, finishedEvents);
    _curClickCount = 0;
    _fireStage = 0;
}

void EscapePot::SetTempValue(float value)
{
    tempValue = std::clamp(value, 0.f, kTempLimit);
}

float EscapePot::RiseSpeed() const
{
    // Only full tenths count: 20 of 40 presses give 5, so the speed is 10 - 0.35 * 5 = 8.25.
    const int tenths = static_cast<int>(std::floor(Progress() * 10.f));
    return kTempRiseSpeed - kReduceValue * static_cast<float>(tenths);
}

float EscapePot::FillScale() const
{
    return std::clamp(Progress(), 0.f, 1.f);
}

EscapePot::End EscapePot::Tick(float dt)
{
    if (!_isChangeTemp) return End::None;
    SetTempValue(tempValue + dt * RiseSpeed());
    const float progress = Progress();
    // Stages follow the presses, not the heat. With 40 needed, 14 presses (0.35) allow stage 1 and
    // 27 (0.675) stage 2.
    if (progress > 0.67f) SetStage(2);
    else if (progress > 0.33f) SetStage(1);
    if (tempValue >= kTempLimit) return Over(End::Dead);
    return End::None;
}

EscapePot::End EscapePot::Press()
{
    if (_isOver) return End::None;
    ++_curClickCount;
    if (_curClickCount < _clickLimit) return End::None;
    const End end = Over(End::Escaped);
    SetStage(kTopStage);
    return end;
}

bool EscapePot::SetStage(int stage)
{
    if (stage > 0 && stage <= _fireStage) return false;
    const bool changed = stage != _fireStage || stage == 0;
    _fireStage = stage;
    return changed;
}

EscapePot::End EscapePot::Over(End end)
{
    if (_isOver) return End::None;
    _isChangeTemp = false;
    _isOver = true;
    return end;
}

} // namespace Halvek
