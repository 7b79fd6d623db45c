/*
 * Flattens the canvas tree into one list of graphics in drawing order, and answers pointer hits by
 * reading that list backwards. Collect finds the canvases that sort on their own, gathers what
 * their ancestors impose, and lets Visit walk each one's subtree. UiHitTest keeps a collected
 * scene between calls and decides whether it can still be used. Clips are referred to by index, so
 * their three lists must grow together and keep their order.
 */
#include "engine/ui/UiScene.h"

#include "engine/core/RectTransform.h"
#include "engine/core/TreeVersion.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiRoles.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

struct Walk {
    UiScene& scene;
    Canvas* batch;
};

Rect Intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    // Rectangles that do not meet give a width or height of zero, never a negative one.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Mask* EnabledMask(const GameObject* o)
{
    Mask* m = o->GetComponent<Mask>();
    return m && m->Enabled() ? m : nullptr;
}

Rect ClipOf(const UiScene& scene, const GameObject* mask, int outer)
{
    const Rect r = mask->Transform()->WorldBounds();
    return outer >= 0 ? Intersect(r, scene.clips[static_cast<std::size_t>(outer)]) : r;
}

// Appends to the three parallel lists at once and returns the new index. `outer` must already be
// in the list or be -1, so an outer index is always smaller than its own, which UpdateClips relies
// on.
int PushClip(UiScene& scene, const GameObject* mask, int outer)
{
    scene.clips.push_back(ClipOf(scene, mask, outer));
    scene.clipMasks.push_back(mask);
    scene.clipOuters.push_back(outer);
    return static_cast<int>(scene.clips.size()) - 1;
}

// Alpha, blocking and clip are passed by value: what this object changes reaches its children but
// not its siblings.
void Visit(Walk& w, GameObject* o, float alpha, bool blocks, int clip)
{
    if (!o->ActiveSelf()) return;
    // One pass over the components: the graphics, in order, and what the object's group and mask say.
    Mask* mask = nullptr;
    const std::size_t firstEntry = w.scene.entries.size();
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
        Component* c = o->ComponentAt(i);
        const unsigned roles = UiRolesOf(c);
        if (!roles || !c->IsActiveAndEnabled()) continue;
        // The batch's own canvas is exempt; without that test the walk would stop at its root and
        // collect nothing.
        if ((roles & kRoleCanvas) && o != w.batch->GetGameObject() && static_cast<Canvas*>(c)->SortsOnItsOwn()) {
            // Graphics listed before this canvas component was reached are taken back, since the
            // object's own batch will list them again.
            w.scene.entries.resize(firstEntry);
            return; // drawn in its own batch
        }
        if (roles & kRoleCanvasGroup) {
            const auto* g = static_cast<CanvasGroup*>(c);
            w.scene.groups.push_back(g);
            // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25, while a group that ignores
            // its parents starts again from its own 0.5.
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
        }
        if ((roles & kRoleMask) && !mask) mask = static_cast<Mask*>(c);
        if (roles & kRoleGraphic) w.scene.entries.push_back({static_cast<Graphic*>(c), w.batch, 1.f, true, true, clip});
    }
    // Groups and masks hold for every graphic of the object, whatever their order on it.
    for (std::size_t i = firstEntry; i < w.scene.entries.size(); ++i) {
        w.scene.entries[i].alpha = alpha;
        w.scene.entries[i].blocksRaycasts = blocks;
        w.scene.entries[i].draw = !mask || mask->showMaskGraphic;
    }
    // Done after the object's own entries took the outer clip, so a mask cuts its children but not
    // its own graphic.
    if (mask) clip = PushClip(w.scene, o, clip);
    for (std::size_t i = 0; i < o->ChildCount(); ++i) Visit(w, o->Child(i), alpha, blocks, clip);
}

} // namespace

UiScene UiScene::Collect(World& world)
{
    UiScene scene;
    std::vector<Canvas*> batches;
    for (Canvas* c : ActiveCanvases(world)) {
        if (c->SortsOnItsOwn()) batches.push_back(c);
    }
    std::stable_sort(batches.begin(), batches.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    scene.canvases = batches;
    for (Canvas* batch : batches) {
        GameObject* root = batch->GetGameObject();
        // What the objects above a nested batch say still holds for it.
        float alpha = 1.f;
        bool blocks = true;
        bool ignored = false;
        std::vector<GameObject*> above;
        for (GameObject* o = root->Parent(); o; o = o->Parent()) above.push_back(o);
        int clip = -1;
        // Runs from the outermost ancestor inwards, because each clip is intersected with the one
        // pushed before it.
        for (auto it = above.rbegin(); it != above.rend(); ++it) {
            if (EnabledMask(*it)) clip = PushClip(scene, *it, clip);
        }
        for (GameObject* o : above) {
            for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
                if (ignored || !g->Enabled()) continue;
                scene.groups.push_back(g);
                alpha *= g->alpha;
                blocks = blocks && g->blocksRaycasts;
                // Going outwards, a group that ignores its parents still counts itself and only
                // those beyond it are dropped: 0.5 with this flag, inside 0.4, gives 0.5 and not
                // 0.2.
                ignored = g->ignoreParentGroups;
            }
            if (ignored) break;
        }
        Walk w{scene, batch};
        // A group on the batch's own object ignoring its parents resets what was gathered above.
        Visit(w, root, alpha, blocks, clip);
    }
    return scene;
}

void UiScene::UpdateClips()
{
    // A clip lies only in clips made before it, so one pass in order is enough.
    for (std::size_t i = 0; i < clips.size(); ++i) clips[i] = ClipOf(*this, clipMasks[i], clipOuters[i]);
}

std::vector<RaycastResult> UiScene::RaycastAll(Vector2 p) const
{
    return Raycast(p, false);
}

RaycastResult UiScene::RaycastTop(Vector2 p) const
{
    auto hits = Raycast(p, true);
    return hits.empty() ? RaycastResult{} : hits.front();
}

std::vector<RaycastResult> UiScene::Raycast(Vector2 p, bool firstOnly) const
{
    std::vector<RaycastResult> hits;
    // Starts at the last entry, which is drawn on top; with `firstOnly` the loop ends at the first
    // hit.
    for (std::size_t i = entries.size(); i-- > 0 && !(firstOnly && !hits.empty());) {
        const UiSceneEntry& e = entries[i];
        if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
        if (e.clip >= 0) {
            const Rect& c = clips[static_cast<std::size_t>(e.clip)];
            // All four edges count as inside. Written as a negated test so that a NaN coordinate
            // is rejected too.
            if (!(p.x >= c.x && p.x <= c.XMax() && p.y >= c.y && p.y <= c.YMax())) continue;
        }
        if (!e.graphic->Raycast(p)) continue;
        hits.push_back({e.graphic, e.graphic->GetGameObject(), e.canvas->sortingOrder, static_cast<int>(i)});
    }
    return hits;
}

bool UiHitTest::Fresh(const World& world) const
{
    // This comes before the loops because they dereference stored canvases and groups, and after a
    // tree change those pointers may be stale.
    if (world_ != &world || version_ != TreeVersion::Current()) return false;
    for (const CanvasState& c : canvases_) {
        if (c.canvas->overrideSorting != c.overrideSorting || c.canvas->sortingOrder != c.sortingOrder) return false;
    }
    for (const GroupState& g : groups_) {
        if (g.group->blocksRaycasts != g.blocksRaycasts || g.group->ignoreParentGroups != g.ignoreParentGroups) return false;
    }
    return true;
}

const UiScene& UiHitTest::SceneOf(World& world)
{
    if (!Fresh(world)) {
        scene_ = UiScene::Collect(world);
        world_ = &world;
        version_ = TreeVersion::Current();
        // Every enabled canvas, not only the batches: one that starts sorting on its own changes them.
        canvases_.clear();
        for (const Canvas* c : ActiveCanvases(world)) canvases_.push_back({c, c->overrideSorting, c->sortingOrder});
        groups_.clear();
        for (const CanvasGroup* g : scene_.groups) groups_.push_back({g, g->blocksRaycasts, g->ignoreParentGroups});
    } else {
        // Masks can move while the kept scene stays valid, so their rectangles are worked out on
        // each call. The entries' alpha is not refreshed here; hit tests do not read it, but
        // drawing from this scene would.
        scene_.UpdateClips();
    }
    return scene_;
}

std::vector<RaycastResult> UiHitTest::RaycastAll(World& world, Vector2 p)
{
    return SceneOf(world).RaycastAll(p);
}

RaycastResult UiHitTest::RaycastTop(World& world, Vector2 p)
{
    return SceneOf(world).RaycastTop(p);
}

} // namespace Engine
