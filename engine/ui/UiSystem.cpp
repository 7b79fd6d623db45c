#include "engine/ui/UiSystem.h"

#include "engine/core/App.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiDrawPass.h"

namespace Engine {

UiSystem::UiSystem(App& app, Renderer* renderer) : app_(app), events_(app), renderer_(renderer)
{
    drawHook_ = app_.AddHook(FramePhase::Draw, [this](float) {
        if (!renderer_) return;
        DrawTo(*renderer_);
        renderer_->Present();
    });
}

UiSystem::~UiSystem() { app_.RemoveHook(drawHook_); }

void UiSystem::DrawTo(Renderer& renderer)
{
    LayoutRebuilder::RebuildAll(app_.GetWorld());
    renderer.Clear(clearColor);
    UiDrawPass::Draw(renderer, app_.GetWorld());
}

} // namespace Engine
