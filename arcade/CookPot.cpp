#include "arcade/CookPot.h"

#include <algorithm>
#include <cmath>

namespace Halvek {

void CookPot::ShowPot()
{
    tempValue = 0;
    isPotOver = false;
    tempRiseCount = kRiseSteps;
}

CookPot::Change CookPot::AutoChangeTemp(int drawn)
{
    --tempRiseCount;
    return ChangeTemperature(drawn);
}

CookPot::Change CookPot::ChangeTemperature(int value)
{
    tempValue = std::clamp(tempValue + value, 0, kTempLimit);
    Change change;
    // A fall takes as long as a rise of the same size: a struggle's -10 would otherwise ask the bar for
    // a negative duration.
    change.duration = static_cast<float>(std::abs(value)) / speed;
    End end = End::None;
    if (tempValue == kTempLimit) end = End::Cooked;
    else if (tempRiseCount <= 0) end = End::GotOut;
    if (end != End::None && !isPotOver) {
        isPotOver = true;
        change.end = end;
    }
    return change;
}

} // namespace Halvek
