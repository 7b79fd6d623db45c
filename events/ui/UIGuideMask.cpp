/*
 * Dims the screen around one highlighted rectangle and turns a tap on it into a callback. Show
 * records the target's corners and writes the hole into the shared material; RefreshDimming, run
 * again in every LateUpdate, lays four rectangles and a corner piece around it. Update waits for a
 * pointer release that the event system relays through TapRelayedTo, then runs the callback. The
 * hole is drawn from the enlarged rectangle, while taps are tested against the target's own
 * corners.
 */
#include "events/ui/UIGuideMask.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "events/ui/GuideHoleCorners.h"
#include "events/ui/GuidePanel.h"

#include <algorithm>

namespace Halvek::UI {

namespace {
// The order must match the rects array in RefreshDimming, which pairs name and rectangle by index.
constexpr const char* kDimNames[4] = {"DimBottom", "DimTop", "DimLeft", "DimRight"};
}

void UIGuideMask::Awake()
{
    Engine::GameObject* self = GetGameObject();
    if (auto* canvas = self->GetComponentInParent<Engine::Canvas>()) {
        canvasRT = canvas->Transform();
        canvasHeight = canvas->Transform()->RectSize().y;
    }
    image_ = self->GetComponent<Engine::Image>();
    // The colour has to be read before the first RefreshDimming, which sets the image's alpha to 0
    // while a hole is shown.
    if (Engine::Image* image = image_.Get()) dim_ = image->GetColor();
    material = std::make_shared<ScreenClipMaterial>();
    imageMaterial_ = material;
    for (int i = 0; i < 4; ++i) {
        // Children already present under these names are reused; the others are created.
        Engine::GameObject* dim = self->Find(kDimNames[i]);
        if (!dim) dim = Engine::GameObject::Create(kDimNames[i], self);
        Engine::Image* dimImage = dim->GetComponent<Engine::Image>();
        if (!dimImage) dimImage = dim->AddComponent<Engine::Image>();
        dimImage->SetColor(dim_);
        dimImage->SetRaycastTarget(false);
        dims_[i] = dimImage;
    }
    Engine::GameObject* cornerObject = self->Find("DimCorners");
    if (!cornerObject) cornerObject = Engine::GameObject::Create("DimCorners", self);
    GuideHoleCorners* corners = cornerObject->GetComponent<GuideHoleCorners>();
    if (!corners) corners = cornerObject->AddComponent<GuideHoleCorners>();
    corners->SetColor(dim_);
    corners->SetRaycastTarget(false);
    corners_ = corners;
    RefreshDimming();
}

void UIGuideMask::Start()
{
    if (Engine::RectTransform* preview = testGo.Get()) Show(preview, {}, 0.f, 0.f, 1.2f);
}

void UIGuideMask::Show(Engine::RectTransform* target, std::function<void()> callback, float expansionX, float expansionY,
                       float scale)
{
    targetRect = target;
    OnClickTargetRect = std::move(callback);
    // A null target still replaces the old target and callback, but the last hole stays as it was.
    if (!target) return;
    Engine::Vector2 corners[4];
    target->GetWorldCorners(corners);
    std::copy(std::begin(corners), std::end(corners), fourCornersArrayWorld.begin());
    Engine::Vector2 min = corners[0];
    Engine::Vector2 max = corners[2];
    // Corners (100,100) and (200,140) with scale 1.2 become (90,96) and (210,144); expansions of
    // 10 and 5 then give a hole from (80,91) to (220,149).
    ExpandFromCenterPoint(min, max, scale);
    *material = {min.x - expansionX, min.y - expansionY, max.x + expansionX, max.y + expansionY};
    // Growing a rounded rectangle by a margin rounds its corners by that margin more.
    const float radius = GuideHoleCorners::CornerRadiusOf(target);
    // A radius of 10 at scale 1.2 with expansions 10 and 5 gives 17. A target with square corners
    // keeps 0, whatever the expansion.
    holeRadius_ = radius > 0.f ? radius * scale + std::min(expansionX, expansionY) : 0.f;
    RefreshDimming();
}

// Uses the corners stored by the last Show, so a target that moves afterwards is tested at its old
// place, and the margin added around the hole does not count.
bool UIGuideMask::ContainsScreenPoint(Engine::Vector2 point) const
{
    bool inside = false;
    // j trails i by one and starts at 3, which closes the outline from the last corner to the
    // first.
    for (std::size_t i = 0, j = 3; i < 4; j = i++) {
        const Engine::Vector2 a = fourCornersArrayWorld[i];
        const Engine::Vector2 b = fourCornersArrayWorld[j];
        // The first test skips horizontal edges, so the division never meets a zero height. For a
        // rectangle from (100,100) to (200,140) and the point (150,120), only the right edge flips
        // the flag, so the point is inside.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

void UIGuideMask::ExpandFromCenterPoint(Engine::Vector2& min, Engine::Vector2& max, float scale)
{
    const Engine::Vector2 center = (min + max) * 0.5f;
    min = center + (min - center) * scale;
    max = center + (max - center) * scale;
}

bool UIGuideMask::IsRaycastLocationValid(Engine::Vector2) const
{
    return true;
}

Engine::GameObject* UIGuideMask::TapRelayedTo(Engine::Vector2 canvasPoint) const
{
    Engine::RectTransform* target = targetRect.Get();
    if (GuidePanel::CurGuideType != GuideType::Roulette || !OnClickTargetRect || !target || !ContainsScreenPoint(canvasPoint))
        return nullptr;
    return target->GetGameObject();
}

void UIGuideMask::SetImageMaterial(std::shared_ptr<ScreenClipMaterial> imageMaterial)
{
    imageMaterial_ = std::move(imageMaterial);
    RefreshDimming();
}

void UIGuideMask::Update(float)
{
    Engine::EventSystem* events = Engine::EventSystem::Current();
    if (!events || !events->PointerUpThisFrame()) return;
    // The same hit test the UI driver asks: the release lands on this mask, which hands it to the target.
    if (events->TapAt(events->PointerPosition()).relay != this) return;
    // Disarmed before it runs: a second tap before the next highlight is armed must not repeat the step.
    std::function<void()> callback = std::move(OnClickTargetRect);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly. Clearing
    // after the call instead would wipe a callback that Show armed from within it.
    OnClickTargetRect = nullptr;
    callback();
}

void UIGuideMask::LateUpdate(float)
{
    // The panel's rectangle can change when it moves between the open and the stand-by roots.
    RefreshDimming();
}

// Drops the target and the callback, so a mask enabled again relays no tap until the next Show.
void UIGuideMask::OnDisable()
{
    targetRect = nullptr;
    OnClickTargetRect = nullptr;
}

void UIGuideMask::RefreshDimming()
{
    Engine::Image* image = image_.Get();
    Engine::RectTransform* self = Transform();
    if (!image || !self) return;
    const bool hole = imageMaterial_ != nullptr;
    // With a hole the image itself turns transparent and the surrounding pieces carry the dimming;
    // otherwise the image dims everything.
    image->SetColor(hole ? Engine::Color{dim_.r, dim_.g, dim_.b, 0.f} : dim_);
    for (auto& dim : dims_) {
        if (Engine::Image* d = dim.Get()) d->GetGameObject()->SetActive(hole);
    }
    GuideHoleCorners* corners = corners_.Get();
    if (corners) corners->GetGameObject()->SetActive(hole);
    if (!hole) return;

    // The hole in the mask's own frame, clamped to it; the four rectangles fill the rest.
    const Engine::Rect area = self->LocalRect();
    const Engine::Vector2 lowLocal = self->CanvasToLocal({imageMaterial_->left, imageMaterial_->bottom});
    const Engine::Vector2 highLocal = self->CanvasToLocal({imageMaterial_->right, imageMaterial_->top});
    const float width = area.width;
    const float height = area.height;
    // Subtracting the area's origin measures from the mask's bottom-left corner. In an area from
    // (-400,-300) sized 800 by 600, a hole from (-100,-50) to (100,50) gives left 300, bottom 250,
    // right 500 and top 350.
    const float left = std::clamp(lowLocal.x - area.x, 0.f, width);
    const float bottom = std::clamp(lowLocal.y - area.y, 0.f, height);
    // Using left as the lower bound keeps the width from going negative when the hole lies outside
    // the mask.
    const float right = std::clamp(highLocal.x - area.x, left, width);
    const float top = std::clamp(highLocal.y - area.y, bottom, height);
    // Bottom and top span the full width, while left and right fill only the hole's height, so no
    // two overlap and darken twice.
    const Engine::Rect rects[4] = {
        {0.f, 0.f, width, bottom},
        {0.f, top, width, height - top},
        {0.f, bottom, left, top - bottom},
        {right, bottom, width - right, top - bottom},
    };
    for (int i = 0; i < 4; ++i) {
        Engine::Image* d = dims_[i].Get();
        if (!d) continue;
        Engine::RectTransform* t = d->Transform();
        // With anchors and pivot at the bottom-left, the position is a plain offset from that
        // corner and the size delta is the actual size.
        t->SetAnchorMin({0.f, 0.f});
        t->SetAnchorMax({0.f, 0.f});
        t->SetPivot({0.f, 0.f});
        t->SetAnchoredPosition({rects[i].x, rects[i].y});
        t->SetSizeDelta({rects[i].width, rects[i].height});
    }
    if (corners) {
        Engine::RectTransform* t = corners->Transform();
        t->SetAnchorMin({0.f, 0.f});
        t->SetAnchorMax({1.f, 1.f});
        // The corner piece covers the whole mask and shares its pivot, so both have the same local
        // frame; SetHole therefore gets the area's origin added back.
        t->SetPivot(self->pivot);
        t->SetAnchoredPosition({0.f, 0.f});
        t->SetSizeDelta({0.f, 0.f});
        corners->SetHole({area.x + left, area.y + bottom, right - left, top - bottom}, holeRadius_);
    }
}

} // namespace Halvek::UI
