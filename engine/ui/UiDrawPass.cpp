/*
 * Draws the collected entries in order, switching the renderer's clip as it goes and giving each
 * graphic a fresh context with its object's vertex effects and outline. An outlined graphic is
 * drawn five times, the four shifted copies first so that the graphic itself covers them.
 */
#include "engine/ui/UiDrawPass.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRoles.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/VertexEffect.h"

#include "engine/core/RectTransform.h"

namespace Engine {

void UiDrawPass::Draw(Renderer& renderer, World& world)
{
    Draw(renderer, UiScene::Collect(world));
}

void UiDrawPass::Draw(Renderer& renderer, const UiScene& scene)
{
    int clip = -1;
    for (const UiSceneEntry& e : scene.entries) {
        if (!e.draw) continue;
        // Each clip rectangle is already intersected with those around it, so the old one is
        // popped before the new one is pushed and at most one from this pass is in force.
        if (e.clip != clip) {
            if (clip >= 0) renderer.PopClip();
            clip = e.clip;
            if (clip >= 0) renderer.PushClip(scene.clips[static_cast<std::size_t>(clip)]);
        }
        UiDrawContext context{renderer, e.alpha, {}, {}, {}, false, {}};
        GameObject* o = e.graphic->GetGameObject();
        Outline* outline = nullptr;
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            const unsigned roles = UiRolesOf(c);
            if (!(roles & (kRoleVertexEffect | kRoleOutline)) || !c->Enabled()) continue;
            if (roles & kRoleVertexEffect) context.effects.push_back(dynamic_cast<const IVertexEffect*>(c));
            // The first enabled outline wins; further ones on the same object are ignored.
            if ((roles & kRoleOutline) && !outline) outline = static_cast<Outline*>(c);
        }
        context.graphicRect = o->Transform()->LocalRect();
        if (outline) {
            const Vector2 d = outline->effectDistance;
            context.overrideColor = true;
            context.color = outline->effectColor;
            // A distance of (2, 1) draws at (2, 1), (2, -1), (-2, 1) and (-2, -1), so the signs in
            // effectDistance make no difference to the set.
            for (const Vector2 shift : {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}}) {
                context.offset = shift;
                e.graphic->Draw(context);
            }
            context.overrideColor = false;
            context.offset = {};
        }
        e.graphic->Draw(context);
    }
    if (clip >= 0) renderer.PopClip();
}

} // namespace Engine
