#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace Engine {

class IVertexEffect;
class Material;
class Renderer;

// What one graphic is drawn with: the renderer, the alpha of the canvas groups above it, the vertex
// effects of its object, and for an outline pass a shift and a colour that replaces the graphic's own.
struct UiDrawContext {
    Renderer& renderer;
    float groupAlpha = 1.f;
    std::vector<const IVertexEffect*> effects;
    Rect graphicRect;
    Vector2 offset;
    bool overrideColor = false;
    Color color;
};

// Lets a component on a graphic's object veto a pointer hit (a transparent pixel, a custom shape).
class IRaycastFilter {
public:
    virtual ~IRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 canvasPoint) const = 0;
};

// Lets a component on a graphic's object take the taps at some of its points for a widget it shows (a
// tutorial's mask lighting a widget through a hole): such a tap lands on the cover, which performs it on
// that widget. The event system's tap hit test (EventSystem::TapAt) asks it, for real input and the UI
// driver alike.
class ITapRelay {
public:
    virtual ~ITapRelay() = default;
    // The widget a tap at this canvas point is performed on; null where the cover keeps the tap.
    virtual GameObject* TapRelayedTo(Vector2 canvasPoint) const = 0;
};

// Something drawn in a canvas with a colour, and a possible target of the pointer. Selectables tint a
// graphic with a transition colour that multiplies its own colour and is not part of its settings.
class Graphic : public Component {
public:
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    // Changes the alpha, keeping red, green and blue.
    void SetAlpha(float alpha) { color.a = alpha; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    // The draw effect; null draws plainly.
    const std::shared_ptr<const Material>& GetMaterial() const { return material; }
    void SetMaterial(std::shared_ptr<const Material> m) { material = std::move(m); }

    // The colour drawn: colour × tint × the groups' alpha, as the material draws it.
    Color DrawColor(float groupAlpha) const;

    virtual void Draw(UiDrawContext& context) = 0;
    // Whether a canvas point hits this graphic: inside its rectangle and accepted by every raycast filter
    // on its object.
    virtual bool Raycast(Vector2 canvasPoint) const;

    Color color = Color::White();
    bool raycastTarget = true;
    std::shared_ptr<const Material> material;

protected:
    Color tint_ = Color::White();
};

} // namespace Engine
