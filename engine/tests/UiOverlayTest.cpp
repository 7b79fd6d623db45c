/*
 * Draws registered overlay callbacks onto an offscreen renderer and reads single pixels back to
 * see which one ended up on top. It also checks that UiSystem::Current() follows the lifetime of
 * the system, which is why that object lives in an inner scope.
 */
#include "engine/core/App.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <SDL.h>

using namespace Engine;

namespace {

// The pitch counts bytes, so the row is found on a byte pointer before it is read as 32-bit
// pixels; row 0 is the top.
Uint8 RedAt(const Renderer& r, int x, int y)
{
    SDL_Surface* s = r.Surface();
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    Uint8 red, green, blue, alpha;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], s->format, &red, &green, &blue, &alpha);
    return red;
}

} // namespace

TEST(UiOverlay, OverlaysDrawOverTheCanvasesInOrderUntilRemoved)
{
    App app;
    {
        UiSystem ui{app};
        EXPECT_EQ(UiSystem::Current(), &ui);
        ui.clearColor = {10, 20, 30, 255};
        const int first = ui.AddOverlay([](Renderer& r) { r.FillRect({0, 0, 100, 100}, Color32{200, 0, 0, 255}); });
        ui.AddOverlay([](Renderer& r) { r.FillRect({50, 50, 100, 100}, Color32{90, 0, 0, 255}); });
        auto canvas = Renderer::Offscreen();
        ASSERT_TRUE(canvas);
        ui.DrawTo(*canvas);
        EXPECT_EQ(RedAt(*canvas, 10, 10), 200);
        EXPECT_EQ(RedAt(*canvas, 75, 75), 90) << "the later overlay is on top";
        // Neither rectangle reaches this point, so the clear colour's red shows.
        EXPECT_EQ(RedAt(*canvas, 500, 500), 10);

        ui.RemoveOverlay(first);
        ui.DrawTo(*canvas);
        EXPECT_EQ(RedAt(*canvas, 10, 10), 10);
        EXPECT_EQ(RedAt(*canvas, 75, 75), 90);
    }
    EXPECT_EQ(UiSystem::Current(), nullptr);
}
