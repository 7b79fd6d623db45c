#pragma once

#include "engine/core/Component.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// The tints of a colour-tint transition, multiplied into the target graphic's colour.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{245.f / 255.f, 245.f / 255.f, 245.f / 255.f, 1.f};
    Color pressedColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 1.f};
    Color disabledColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 128.f / 255.f};
    float colorMultiplier = 1.f;
    bool operator==(const ColorBlock&) const = default;
};

// The base of widgets the pointer operates: interactable or not (its own flag and the canvas groups
// above it), selected by a press, and tinting its target graphic by state (normal, highlighted under
// the pointer, pressed, disabled).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Its own flag, and every canvas group above allows interaction.
    bool IsInteractable() const;
    // The graphic tinted by the transition: the one set, else the graphic on its own object.
    Graphic* TargetGraphic() const;
    bool IsPressed() const { return pressed_; }
    bool IsHighlighted() const { return hovered_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect() override {}
    void OnDeselect() override {}

    void RemapReferences(const CloneMap& map) override { targetGraphic = map.Map(targetGraphic); }

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

protected:
    void OnEnable() override { UpdateTint(); }
    void OnDisable() override;
    void Update(float) override { UpdateTint(); }
    void UpdateTint();

private:
    bool pressed_ = false;
    bool hovered_ = false;
};

} // namespace Engine
