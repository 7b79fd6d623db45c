/*
 * Answers what size an object wants and runs the layout controllers of a tree. A rebuild gathers
 * the active controllers into one flat list, parents first, then goes through that list once for
 * widths and once for heights. While they run, the controllers put their size questions to
 * LayoutUtility, which asks the elements of the object concerned.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiRoles.h"

#include <algorithm>
#include <climits>

namespace Engine {

namespace {

enum class Kind { Min, Preferred, Flexible };

float Query(const RectTransform& rect, int axis, Kind kind)
{
    const GameObject* o = rect.GetGameObject();
    float best = -1.f;
    int priority = INT_MIN;
    for (std::size_t i = 0; o && i < o->ComponentCount(); ++i) {
        Component* c = o->ComponentAt(i);
        auto* e = dynamic_cast<const ILayoutElement*>(c);
        if (!e || !c->Enabled()) continue;
        float v = -1.f;
        switch (kind) {
        case Kind::Min: v = axis == 0 ? e->MinWidth() : e->MinHeight(); break;
        case Kind::Preferred: v = axis == 0 ? e->PreferredWidth() : e->PreferredHeight(); break;
        case Kind::Flexible: v = axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight(); break;
        }
        // Skipped before priorities are compared, so an element that sets only a minimum leaves
        // the preferred size to the elements of lower priority.
        if (v < 0.f) continue;
        if (e->LayoutPriority() > priority) {
            priority = e->LayoutPriority();
            best = v;
        } else if (e->LayoutPriority() == priority) {
            // Between equal priorities the larger value wins, whatever the component order.
            best = std::max(best, v);
        }
    }
    // When no element has an opinion the size is 0, so callers don't meet the negative marker.
    return std::max(best, 0.f);
}

void Collect(GameObject* o, std::vector<ILayoutController*>& out)
{
    // An inactive object takes its whole subtree out of the layout.
    if (!o->ActiveSelf()) return;
    // An object sizes itself (fitters) before it places its children.
    for (bool self : {true, false}) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (!(UiRolesOf(c) & kRoleLayoutController) || !c->IsActiveAndEnabled()) continue;
            if ((dynamic_cast<ContentSizeFitter*>(c) != nullptr) == self) out.push_back(dynamic_cast<ILayoutController*>(c));
        }
    }
    for (std::size_t i = 0; i < o->ChildCount(); ++i) Collect(o->Child(i), out);
}

} // namespace

namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis)
{
    return Query(rect, axis, Kind::Min);
}
float GetPreferredSize(const RectTransform& rect, int axis)
{
    return std::max(Query(rect, axis, Kind::Min), Query(rect, axis, Kind::Preferred));
}
float GetFlexibleSize(const RectTransform& rect, int axis)
{
    return Query(rect, axis, Kind::Flexible);
}
} // namespace LayoutUtility

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root)
{
    if (!root || !root->GetGameObject()) return;
    std::vector<ILayoutController*> controllers;
    Collect(root->GetGameObject(), controllers);
    if (controllers.empty()) return;
    // All widths come before the first height. The list keeps plain pointers through both loops,
    // so a controller must not destroy another one while it runs.
    for (ILayoutController* c : controllers) c->SetLayoutHorizontal();
    for (ILayoutController* c : controllers) c->SetLayoutVertical();
}

void LayoutRebuilder::RebuildAll(World& world)
{
    for (Canvas* c : ActiveCanvases(world)) {
        // Nested canvases are reached by the descent from their root; starting from them as well
        // would lay them out twice.
        if (c->IsRootCanvas()) ForceRebuildLayoutImmediate(c->Transform());
    }
}

} // namespace Engine
