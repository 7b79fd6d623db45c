#include "engine/ui/UiDrawPass.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiScene.h"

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
        UiDrawContext context{renderer, e.alpha};
        e.graphic->Draw(context);
    }
    if (clip >= 0) renderer.PopClip();
}

} // namespace Engine
