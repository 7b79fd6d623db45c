#pragma once

#include "data/config/ConfigEnums.h"
#include "engine/core/Component.h"

#include <string>

namespace Engine {
class RectTransform;
}

namespace Halvek {

// The small dial of the area scene: the hour of the day (0 to 24) on a 24-hour face, and the time of
// day it falls in. A change of the time of day is announced ("EveAreaPartRefreshEveByTime") and shown
// as a tip. The hand only moves when the hour is set; the dial never turns by itself.
class Clock final : public Engine::ComponentOf<Clock> {
public:
    static constexpr float kDegreesPerHour = -15.f;
    static constexpr float kDefaultRotateSpeed = 10.f;

    // Binds the hand ("Pointer") and resets the rotation flags.
    void Init();

    // The hour `aim` (0 outside 0 to 24), its time of day, and the hand turned to it.
    void SetCurTime(float aim);
    float CurTime() const { return _curTime; }
    // The hour as a plain value: clamped and its time of day refreshed like SetCurTime, the hand left
    // where it is.
    void AssignCurTime(float aim);
    Config::ClockTimeType CurClockTimeType() const { return _curClockTimeType; }

    // Morning from 5 to before 10, DayTime to before 17, Night otherwise; a new time of day is stored,
    // announced and shown as a tip.
    void RefreshClockTime();
    // "凌晨", "白天", "夜晚"; empty for any other value.
    static std::string GetClockTimeName(Config::ClockTimeType type);

    void StartRotate() { CanRotate = true; }
    void StopRotate() { CanRotate = false; }

    Engine::RectTransform* Pointer() const { return _pointer; }

    bool CanRotate = false;
    float RotateSpeed = kDefaultRotateSpeed;

    std::string TypeName() const override { return "Clock"; }

private:
    static float Clamp(float aim);

    Engine::RectTransform* _pointer = nullptr;
    float _curTime = 0.f;
    Config::ClockTimeType _curClockTimeType = Config::ClockTimeType::Morning;
};

} // namespace Halvek
