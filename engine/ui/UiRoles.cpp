#include "engine/ui/UiRoles.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/VertexEffect.h"

#include <typeindex>
#include <unordered_map>

namespace Engine {

unsigned UiRolesOf(const Component* c)
{
    static std::unordered_map<std::type_index, unsigned> cache;
    if (!c) return 0;
    const std::type_index key(typeid(*c));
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
    std::vector<Canvas*> out;
    for (Scene* scene : {&world.PersistentScene(), &world.ActiveScene()}) {
        for (GameObject* root : scene->Roots()) CollectCanvases(root, out);
    }
    return out;
}

} // namespace Engine
