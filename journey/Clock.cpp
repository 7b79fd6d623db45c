/*
 * Turns an hour into a time of day and a hand angle. Both setters clamp the hour and derive the
 * time of day from it, but only SetCurTime turns the hand; a time of day that differs from the
 * stored one is broadcast and shown as a tip.
 */
#include "journey/Clock.h"

#include "data/logic/LogicContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/UiTemplate.h"

namespace Halvek {

void Clock::Init()
{
    if (Engine::GameObject* pointer = Engine::BindObject(GetGameObject(), "Pointer")) _pointer = pointer->Transform();
    CanRotate = false;
    RotateSpeed = kDefaultRotateSpeed;
}

float Clock::Clamp(float aim)
{
    // 24 itself is kept, while 24.5 or -1 becomes 0 rather than the nearer end.
    return aim > 24.f || aim < 0.f ? 0.f : aim;
}

void Clock::SetCurTime(float aim)
{
    _curTime = Clamp(aim);
    RefreshClockTime();
    // Hour 6 gives -90 degrees; 24 gives -360, the same direction as 0.
    if (_pointer != nullptr) _pointer->SetLocalRotation(_curTime * kDegreesPerHour);
}

void Clock::AssignCurTime(float aim)
{
    _curTime = Clamp(aim);
    RefreshClockTime();
}

void Clock::RefreshClockTime()
{
    Config::ClockTimeType type = Config::ClockTimeType::Night;
    if (_curTime >= 5.f && _curTime < 10.f) {
        type = Config::ClockTimeType::Morning;
    } else if (_curTime >= 10.f && _curTime < 17.f) {
        type = Config::ClockTimeType::DayTime;
    }
    // The field starts as Morning, so a first hour of 6 announces nothing, while 12 does.
    if (type == _curClockTimeType) return;
    _curClockTimeType = type;
    Logic::LogicContext::Send("EveAreaPartRefreshEveByTime", type);
    const std::string name = GetClockTimeName(type);
    if (!name.empty()) Logic::LogicContext::ShowTip(name);
}

std::string Clock::GetClockTimeName(Config::ClockTimeType type)
{
    switch (type) {
    case Config::ClockTimeType::Morning: return "凌晨";
    case Config::ClockTimeType::DayTime: return "白天";
    case Config::ClockTimeType::Night: return "夜晚";
    }
    return {};
}

} // namespace Halvek
