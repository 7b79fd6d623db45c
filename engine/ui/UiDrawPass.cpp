#include "engine/ui/UiDrawPass.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/VertexEffect.h"

#include "engine/core/RectTransform.h"

namespace Engine {

void UiDrawPass::Draw(Renderer& renderer, World& world) { Draw(renderer, UiScene::Collect(world)); }

void UiDrawPass::Draw(Renderer& renderer, const UiScene& scene)
{
    int clip = -1;
    for (const UiSceneEntry& e : scene.entries) {
        if (!e.draw) continue;
        if (e.clip != clip) {
            if (clip >= 0) renderer.PopClip();
            clip = e.clip;
            if (clip >= 0) renderer.PushClip(scene.clips[static_cast<std::size_t>(clip)]);
        }
        UiDrawContext context{renderer, e.alpha, {}, {}, {}, false, {}};
        GameObject* o = e.graphic->GetGameObject();
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (auto* effect = dynamic_cast<const IVertexEffect*>(c); effect && c->Enabled()) context.effects.push_back(effect);
        }
        context.graphicRect = o->Transform()->LocalRect();
        if (Outline* outline = o->GetComponent<Outline>(); outline && outline->Enabled()) {
            const Vector2 d = outline->effectDistance;
            context.overrideColor = true;
            context.color = outline->effectColor;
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
