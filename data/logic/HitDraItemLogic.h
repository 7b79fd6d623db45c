#pragma once

#include "data/logic/BaseItemLogic.h"
#include "data/logic/HitDraEffectLogic.h"

#include <vector>

namespace Halvek::Logic {

// A pick-up of the dragon-whack game; inert here (the mini-game applies its effects).
class HitDraItemLogic : public BaseItemLogic {
public:
    using BaseItemLogic::Init;
    void Init(const Config::HitDraItemData& data);
    void TakeEffect(int c) override;

    std::vector<HitDraEffectLogic> _effectLogics;
};

} // namespace Halvek::Logic
