/*
 * Ties the UI to the app's frame: a hook in the Draw phase rebuilds layouts, clears, draws the
 * canvases and then the overlays in the order they were added, and presents. DrawTo itself does
 * not present, so other callers must do that.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/App.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiDrawPass.h"

namespace Engine {

namespace {
UiSystem* g_current = nullptr;
}

// `previous_` takes the old current system before the body replaces it, so the destructor can hand
// it back.
UiSystem::UiSystem(App& app, Renderer* renderer) : app_(app), events_(app), renderer_(renderer), previous_(g_current)
{
    g_current = this;
    drawHook_ = app_.AddHook(FramePhase::Draw, [this](float) {
        if (!renderer_) return;
        DrawTo(*renderer_);
        renderer_->Present();
    });
}

UiSystem::~UiSystem()
{
    app_.RemoveHook(drawHook_);
    if (g_current == this) g_current = previous_;
}

UiSystem* UiSystem::Current()
{
    return g_current;
}

int UiSystem::AddOverlay(Overlay overlay)
{
    overlays_.emplace_back(nextOverlay_, std::move(overlay));
    return nextOverlay_++;
}

void UiSystem::RemoveOverlay(int id)
{
    std::erase_if(overlays_, [id](const auto& entry) { return entry.first == id; });
}

void UiSystem::DrawTo(Renderer& renderer)
{
    LayoutRebuilder::RebuildAll(app_.GetWorld());
    renderer.Clear(clearColor);
    UiDrawPass::Draw(renderer, app_.GetWorld());
    for (const auto& entry : overlays_) entry.second(renderer);
}

} // namespace Engine
