/*
 * Combines a graphic's colour with its tint and group alpha, and tests pointer hits in the
 * graphic's local space. The rectangle is checked first, then the enabled filters on the same
 * object.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/RectTransform.h"
#include "engine/render/Material.h"

namespace Engine {

Color Graphic::DrawColor(float groupAlpha) const
{
    const Color drawn{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
    return material ? material->Apply(drawn) : drawn;
}

bool Graphic::Raycast(Vector2 canvasPoint) const
{
    const RectTransform* t = Transform();
    if (!t) return false;
    const Vector2 local = t->LocalToWorld().Inverse().Apply(canvasPoint);
    const Rect r = t->LocalRect();
    // Written as a negated inside test so that a NaN coordinate counts as a miss.
    if (!(local.x >= r.x && local.x <= r.XMax() && local.y >= r.y && local.y <= r.YMax())) return false;
    for (std::size_t i = 0; i < GetGameObject()->ComponentCount(); ++i) {
        Component* c = GetGameObject()->ComponentAt(i);
        auto* filter = dynamic_cast<const IRaycastFilter*>(c);
        // A disabled filter has no veto.
        if (filter && c->Enabled() && !filter->IsRaycastLocationValid(canvasPoint)) return false;
    }
    return true;
}

} // namespace Engine
