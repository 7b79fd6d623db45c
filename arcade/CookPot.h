#pragma once

namespace Halvek {

// The pot scene of the cooking sub-panel, apart from its widgets: eight heating steps driven by the pot's
// animation, each by a drawn amount, and struggles that cool the water by 10. Water at 100 cooks the
// pilgrim; otherwise the last heating step lets him out. The end is reported once per pot scene; later
// steps still move the temperature.
class CookPot {
public:
    static constexpr int kTempLimit = 100;
    static constexpr int kRiseSteps = 8;
    static constexpr int kRiseMin = 15;
    static constexpr int kRiseMaxExclusive = 30;
    static constexpr int kStruggle = -10;
    static constexpr float kBarSpeed = 5.f;

    enum class End { None, Cooked, GotOut };

    // What one change did: how long the bar takes to reach the new value, and the end it brought.
    struct Change {
        float duration = 0.f;
        End end = End::None;
    };

    // A new pot scene: cold water, eight steps to come.
    void ShowPot();
    // One heating step by `drawn` degrees (drawn uniformly from [kRiseMin, kRiseMaxExclusive)).
    Change AutoChangeTemp(int drawn);
    Change Struggle() { return ChangeTemperature(kStruggle); }
    Change ChangeTemperature(int value);

    int TempValue() const { return tempValue; }
    int TempRiseCount() const { return tempRiseCount; }
    bool IsPotOver() const { return isPotOver; }

private:
    int tempValue = 0;
    float speed = kBarSpeed;
    bool isPotOver = false;
    int tempRiseCount = kRiseSteps;
};

} // namespace Halvek
