#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

// Changes the colours of a graphic's vertices as it is drawn (a gradient, for example). A component on
// the graphic's object takes part by deriving from it. `local` is the vertex's position in the graphic's
// local frame, `rect` the graphic's rectangle there; quads (an image, one glyph) give their corners as
// indices 0 to 3: top-left, top-right, bottom-right, bottom-left.
class IVertexEffect {
public:
    virtual ~IVertexEffect() = default;
    virtual void ModifyVertex(const Rect& rect, Vector2 local, int index, Color& color) const = 0;
};

// Draws its object's graphic four more times underneath, shifted by the effect distance (canvas units)
// in the four diagonal directions, in the effect colour.
class Outline final : public ComponentOf<Outline> {
public:
    Color EffectColor() const { return effectColor; }
    void SetEffectColor(Color c) { effectColor = c; }
    std::string TypeName() const override { return "Outline"; }

    Color effectColor{0.f, 0.f, 0.f, 0.5f};
    Vector2 effectDistance{1.f, -1.f};
};

} // namespace Engine
