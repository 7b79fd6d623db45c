#pragma once

#include "engine/core/Component.h"

namespace Engine {

// An area, its object's rectangle, that particle systems set to show only inside a mask are clipped to.
// With the custom range on it masks only systems whose sorting order lies in (back, front]; with it off
// it masks every such system beside it or below it (see ParticleSystem). It draws nothing and never
// catches the pointer.
class SpriteMask final : public ComponentOf<SpriteMask> {
public:
    // Whether it masks a system drawn at `sortingOrder`, when it is active at all.
    bool MasksSortingOrder(int sortingOrder) const
    {
        return !isCustomRangeActive || (backSortingOrder < sortingOrder && sortingOrder <= frontSortingOrder);
    }

    std::string TypeName() const override { return "SpriteMask"; }

    bool isCustomRangeActive = false;
    int frontSortingOrder = 0;
    int backSortingOrder = 0;
};

} // namespace Engine
