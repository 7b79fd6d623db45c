#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine {
class RectTransform;
}

namespace Halvek::UI {

// The rounded corners of the guide mask's hole: in each corner of the hole rectangle it dims what lies
// outside a quarter circle of the given radius, so that the hole follows a rounded control instead of
// showing the square behind its corners. Drawn in the colour of the graphic; it takes no taps.
class GuideHoleCorners final : public Engine::ComponentOf<GuideHoleCorners, Engine::Graphic> {
public:
    // The hole in this object's local frame, and the radius of its corners (0: square corners).
    void SetHole(const Engine::Rect& hole, float radius);
    const Engine::Rect& Hole() const { return hole_; }
    float Radius() const { return radius_; }

    // How round a control's corners are, in canvas units: read from the transparent corner of its image's
    // picture (as drawn: stretched, or 1:1 in a sliced border), the placeholder's rounding for a picture
    // missing from content, 0 for a control without a picture.
    static float CornerRadiusOf(const Engine::RectTransform* target);

    void Draw(Engine::UiDrawContext& context) override;
    std::string TypeName() const override { return "GuideHoleCorners"; }

private:
    Engine::Rect hole_;
    float radius_ = 0.f;
};

} // namespace Halvek::UI
