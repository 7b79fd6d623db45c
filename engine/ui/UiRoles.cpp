#include "engine/ui/UiRoles.h"

#include "engine/core/TreeVersion.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/VertexEffect.h"

#include <typeinfo>
#include <unordered_map>

namespace Engine {

unsigned UiRolesOf(const Component* c)
{
    // Keyed by the type's record itself: hashing a type by its name costs more than the casts it saves.
    // Should one class have two records, it is only worked out twice.
    static std::unordered_map<const std::type_info*, unsigned> cache;
    if (!c) return 0;
    const std::type_info* key = &typeid(*c);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    unsigned roles = 0;
    if (dynamic_cast<const Canvas*>(c)) roles |= kRoleCanvas;
    if (dynamic_cast<const CanvasGroup*>(c)) roles |= kRoleCanvasGroup;
    if (dynamic_cast<const Mask*>(c)) roles |= kRoleMask;
    if (dynamic_cast<const Graphic*>(c)) roles |= kRoleGraphic;
    if (dynamic_cast<const ILayoutController*>(c)) roles |= kRoleLayoutController;
    if (dynamic_cast<const IVertexEffect*>(c)) roles |= kRoleVertexEffect;
    if (dynamic_cast<const Outline*>(c)) roles |= kRoleOutline;
    cache.emplace(key, roles);
    return roles;
}

namespace {

void CollectCanvases(GameObject* o, std::vector<Canvas*>& out)
{
    if (!o->ActiveSelf()) return;
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
        Component* c = o->ComponentAt(i);
        if ((UiRolesOf(c) & kRoleCanvas) && c->Enabled() && !o->IsDestroyPending()) out.push_back(static_cast<Canvas*>(c));
    }
    for (std::size_t i = 0; i < o->ChildCount(); ++i) CollectCanvases(o->Child(i), out);
}

} // namespace

std::vector<Canvas*> ActiveCanvases(World& world)
{
    // The layouts, the drawing and the pointer ask several times a frame; the walk is done again only
    // once the tree changed.
    static const World* cachedWorld = nullptr;
    static std::uint64_t cachedVersion = 0;
    static std::vector<Canvas*> cached;
    if (cachedWorld == &world && cachedVersion == TreeVersion::Current()) return cached;
    cached.clear();
    for (Scene* scene : {&world.PersistentScene(), &world.ActiveScene()}) {
        for (GameObject* root : scene->Roots()) CollectCanvases(root, cached);
    }
    cachedWorld = &world;
    cachedVersion = TreeVersion::Current();
    return cached;
}

} // namespace Engine
