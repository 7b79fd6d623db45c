/*
 * Translates one SDL event at a time into calls on the event system. Mouse and touch end in the
 * same pointer calls, once their positions are turned into canvas coordinates with y up. The
 * finger being followed is remembered in file-wide state from one call to the next, so events have
 * to be fed in the order they came.
 */
#include "engine/input/SdlInput.h"

#include "engine/input/EventSystem.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

namespace Engine {

namespace {

// Means something only while g_fingerDown is true; no id value is set aside for "no finger".
SDL_FingerID g_finger = 0;
bool g_fingerDown = false;

// SDL gives mouse positions in the renderer's logical canvas already (y down).
Vector2 FromLogical(float x, float y)
{
    // The flip puts y = 0 at the bottom: the top edge gives kCanvasHeight, the bottom edge 0.
    return {x, static_cast<float>(Renderer::kCanvasHeight) - y};
}

Vector2 FromFinger(const SDL_TouchFingerEvent& f, SDL_Renderer* renderer)
{
    SDL_Window* window = SDL_GetWindowFromID(f.windowID);
    int w = Renderer::kCanvasWidth, h = Renderer::kCanvasHeight;
    if (window) SDL_GetWindowSize(window, &w, &h);
    // SDL gives finger positions as fractions of the window, so 0.5 across a window 800 wide is
    // 400; only then can the renderer map window to canvas.
    float lx = f.x * static_cast<float>(w), ly = f.y * static_cast<float>(h);
    if (renderer) SDL_RenderWindowToLogical(renderer, static_cast<int>(lx), static_cast<int>(ly), &lx, &ly);
    return FromLogical(lx, ly);
}

} // namespace

bool FeedSdlEvent(const SDL_Event& e, EventSystem& events, SDL_Renderer* renderer)
{
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        if (e.type == SDL_MOUSEBUTTONDOWN)
            events.PointerDown(FromLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        else events.PointerUp(FromLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        events.PointerMove(FromLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return true;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
        events.Scroll(events.PointerPosition(), {e.wheel.preciseX, e.wheel.preciseY});
        return true;
    case SDL_FINGERDOWN:
        if (g_fingerDown) return false; // only the first finger points
        g_fingerDown = true;
        g_finger = e.tfinger.fingerId;
        events.PointerDown(FromFinger(e.tfinger, renderer));
        return true;
    case SDL_FINGERMOTION:
        if (!g_fingerDown || e.tfinger.fingerId != g_finger) return false;
        events.PointerMove(FromFinger(e.tfinger, renderer));
        return true;
    case SDL_FINGERUP:
        if (!g_fingerDown || e.tfinger.fingerId != g_finger) return false;
        // Frees the pointer for the next finger that goes down. A second finger already resting on
        // the screen does not take over, since its id was never stored.
        g_fingerDown = false;
        events.PointerUp(FromFinger(e.tfinger, renderer));
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        InputEvent ie;
        ie.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        // The plain cast works because KeyCode uses SDL's own keycode values.
        ie.key = static_cast<KeyCode>(e.key.keysym.sym);
        ie.repeat = e.key.repeat != 0;
        events.Post(ie);
        return true;
    }
    case SDL_TEXTINPUT: {
        events.TypeText(e.text.text);
        return true;
    }
    default: return false;
    }
}

} // namespace Engine
