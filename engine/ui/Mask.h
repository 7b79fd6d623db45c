#pragma once

#include "engine/core/Component.h"

namespace Engine {

// Clips its object's descendants to its rectangle, for drawing and for the pointer alike. The clip is
// the rectangle's axis-aligned bounds on the canvas. The object's own graphic is drawn only when
// `showMaskGraphic` is set; it still catches the pointer.
class Mask final : public ComponentOf<Mask> {
public:
    bool ShowMaskGraphic() const { return showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { showMaskGraphic = value; }

    std::string TypeName() const override { return "Mask"; }

    bool showMaskGraphic = true;
};

} // namespace Engine
