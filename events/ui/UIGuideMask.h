#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "events/ui/GuideHoleCorners.h"

#include <array>
#include <functional>
#include <memory>

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine

namespace Halvek::UI {

// The mask image's hole: the screen rectangle left undimmed (left, bottom, right, top).
struct ScreenClipMaterial {
    float left = 0.f;
    float bottom = 0.f;
    float right = 0.f;
    float top = 0.f;
};

// The guide's dimming mask (on the "GuideMask" image). It highlights one target: with the hole material
// the screen is dimmed everywhere but around the target (four dim rectangles around the hole, whose
// corners are rounded as the target's are), without it
// the whole screen is dimmed (the target is then a copy drawn above the mask). While the wheel guide runs,
// a tap released inside the target runs the armed callback once. The mask takes every tap itself, so a tap
// in the hole never also reaches the control under it: the guide performs that control's click. To the
// event system's tap hit test the mask is a relay there, so a tap on the lit widget is known to reach it.
//
// The canvas is the screen here: world, canvas and screen points are the same, so no camera converts them.
class UIGuideMask final : public Engine::ComponentOf<UIGuideMask>, public Engine::IRaycastFilter, public Engine::ITapRelay {
public:
    // Keeps target and callback and cuts the hole around the target's rectangle, grown from its centre by
    // `scale` and then by the expansions on each side; a rounded target gets a hole with corners rounded
    // alike, grown with it.
    void Show(Engine::RectTransform* target, std::function<void()> callback, float expansionX, float expansionY, float scale);
    // Whether a point lies inside the target's corners (even-odd crossing test over the four edges).
    bool ContainsScreenPoint(Engine::Vector2 point) const;
    // Moves both corners away from their midpoint by the factor `scale`.
    static void ExpandFromCenterPoint(Engine::Vector2& min, Engine::Vector2& max, float scale);
    // Every tap lands on the mask.
    bool IsRaycastLocationValid(Engine::Vector2 canvasPoint) const override;
    // The lit target, for a point inside it while the wheel guide has a tap armed; null elsewhere.
    Engine::GameObject* TapRelayedTo(Engine::Vector2 canvasPoint) const override;

    // The material the image draws with: the hole material, or none for plain dimming.
    const std::shared_ptr<ScreenClipMaterial>& ImageMaterial() const { return imageMaterial_; }
    void SetImageMaterial(std::shared_ptr<ScreenClipMaterial> imageMaterial);
    // The dim rectangles around the hole (bottom, top, left, right); inactive without the hole material.
    Engine::Image* DimRect(int index) const { return dims_[index].Get(); }
    // The dimming in the hole's corners; inactive without the hole material.
    GuideHoleCorners* DimCorners() const { return corners_.Get(); }

    std::string TypeName() const override { return "UIGuideMask"; }

    Engine::Ref<Engine::RectTransform> canvasRT;
    float canvasHeight = 0.f;
    std::shared_ptr<ScreenClipMaterial> material;
    Engine::Ref<Engine::RectTransform> targetRect;
    std::function<void()> OnClickTargetRect;
    // A rectangle to preview a highlight with when the mask starts.
    Engine::Ref<Engine::RectTransform> testGo;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Engine::Vector2, 4> fourCornersArrayWorld{};

protected:
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;
    void OnDisable() override;

private:
    void RefreshDimming();

    Engine::Ref<Engine::Image> image_;
    Engine::Color dim_{0.f, 0.f, 0.f, 0.7f};
    std::shared_ptr<ScreenClipMaterial> imageMaterial_;
    std::array<Engine::Ref<Engine::Image>, 4> dims_;
    Engine::Ref<GuideHoleCorners> corners_;
    float holeRadius_ = 0.f;
};

} // namespace Halvek::UI
