/*
 * Combines the settings of the enabled groups on an object and its ancestors, walking upwards
 * through one shared helper to which each query passes its own visitor.
 */
#include "engine/ui/CanvasGroup.h"

namespace Engine {

namespace {

// Walks the groups from `object` upwards until one ignores its parents; `visit` returns false to stop.
template <class F>
void WalkGroups(const GameObject* object, F visit)
{
    for (const GameObject* o = object; o; o = o->Parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            if (!visit(*g)) return;
            // Checked after the visit, so a group that ignores its parents still counts itself,
            // while groups further up do not.
            if (g->ignoreParentGroups) return;
        }
    }
}

} // namespace

float CanvasGroup::AlphaFor(const GameObject* object)
{
    float a = 1.f;
    WalkGroups(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object)
{
    bool allowed = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        allowed = allowed && g.interactable;
        // Returning false ends the walk, since one refusing group settles the answer.
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object)
{
    bool allowed = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        allowed = allowed && g.blocksRaycasts;
        return allowed;
    });
    return allowed;
}

} // namespace Engine
