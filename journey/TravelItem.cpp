#include "journey/TravelItem.h"

namespace Halvek {

void BaseTravelItem::InitComponent()
{
    UIRoot::InitComponent();
}

void BaseTravelItem::DestroySelf()
{
    UIRoot::DestroySelf();
}

void BaseTravelItem::TakeEffect()
{
    _isTri = true;
}

void BaseTravelItem::Move(float) {}

void BaseTravelItem::OnTriggerEnter2D(const Engine::Trigger2D&) {}

void TravelItem::Init(const Config::TravelEveData* data, std::function<void()> ac)
{
    InitComponent();
    _curTravelEveData = data;
    _finishAc = std::move(ac);
}

void TravelItem::SetIconHelp(const std::string&) {}

void TravelItem::TakeEffect()
{
    BaseTravelItem::TakeEffect();
}

void TravelItem::RollEventIndex() {}

const Config::EventTreeData* TravelItem::GetAimEve() const
{
    return nullptr;
}

void TravelArea::Init(std::function<void()> ac)
{
    InitComponent();
    _finishAc = std::move(ac);
}

void TravelArea::TakeEffect()
{
    BaseTravelItem::TakeEffect();
    if (_finishAc) _finishAc();
}

} // namespace Halvek
