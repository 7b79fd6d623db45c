#pragma once

namespace Halvek {

// The tap race in the pot, apart from its widgets: the water heats every frame, a little slower for each
// full tenth of the presses made, and the pilgrim climbs out when the presses reach the limit before the
// water boils. The first end wins; presses and frames after it change nothing.
class EscapePot {
public:
    static constexpr float kTempLimit = 100.f;
    static constexpr float kTempRiseSpeed = 10.f;
    static constexpr float kReduceValue = 0.35f;
    static constexpr int kBaseClicks = 40;
    static constexpr int kClicksPerFinishedEvent = 2;
    static constexpr int kTopStage = 3;

    enum class End { None, Dead, Escaped };

    // A new game for a pilgrim who has finished `finishedEvents` main events; the water is cold and
    // does not heat yet.
    void NewGame(int finishedEvents);
    // The water starts to heat.
    void BeginCook() { _isChangeTemp = true; }

    // One frame of `dt` seconds: the water heats, the pot's stage may rise; Dead once it boils.
    End Tick(float dt);
    // One press of the struggle button: Escaped when it is the last one needed.
    End Press();

    // Raises the pot's effect stage to `stage`; a stage above 0 that is not above the current one is
    // ignored, 0 always resets. Gives whether the stage changed.
    bool SetStage(int stage);

    float TempValue() const { return tempValue; }
    void SetTempValue(float value);
    float Progress() const
    {
        return _clickLimit > 0 ? static_cast<float>(_curClickCount) / static_cast<float>(_clickLimit) : 1.f;
    }
    // The struggle fill's scale: the progress held to [0, 1].
    float FillScale() const;
    int ClickLimit() const { return _clickLimit; }
    int CurClickCount() const { return _curClickCount; }
    int FireStage() const { return _fireStage; }
    bool IsOver() const { return _isOver; }
    bool IsChangeTemp() const { return _isChangeTemp; }
    // Degrees per second at the current progress.
    float RiseSpeed() const;

private:
    End Over(End end);

    float tempValue = 0.f;
    bool _isOver = false;
    bool _isChangeTemp = false;
    int _clickLimit = kBaseClicks;
    int _curClickCount = 0;
    int _fireStage = 0;
};

} // namespace Halvek
