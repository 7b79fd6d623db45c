/*
 * Finds widgets by path, works out where their centres lie on the canvas, and sends pointer, key
 * and text input there, stepping the app so that the input takes effect. A pointer action first
 * checks that a tap at the centre would land where it should, and sends nothing if it would not.
 * Pointer events then go one of two ways: straight into the event system, or into SDL's queue as
 * mouse events when a window is set. Queued events are only seen once a frame pumps them, which is
 * why the order of presses, steps and releases matters. Failures leave their reason in
 * lastFailure_.
 */
#include "engine/testing/UiDriver.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <cmath>

namespace Engine::Testing {

namespace {

// The window pixel that shows a canvas point (canvas y up, SDL's logical canvas y down).
SDL_Point WindowPixel(SDL_Renderer* renderer, Vector2 canvas)
{
    int wx = 0, wy = 0;
    SDL_RenderLogicalToWindow(renderer, canvas.x, static_cast<float>(Renderer::kCanvasHeight) - canvas.y, &wx, &wy);
    return {wx, wy};
}

} // namespace

UiDriver::UiDriver(App& app, UiSystem& ui, float dt) : app_(app), ui_(ui), dt_(dt) {}

void UiDriver::PointThroughWindow(SDL_Window* window, SDL_Renderer* renderer)
{
    // Both pointers are set or neither is, so the other methods need to test only window_.
    window_ = window && renderer ? window : nullptr;
    windowRenderer_ = window_ ? renderer : nullptr;
}

Vector2 UiDriver::ThroughWindow(Vector2 canvas) const
{
    if (!window_) return canvas;
    // SDL turns a mouse event's window position into the logical canvas and cuts it to whole units.
    const SDL_Point pixel = WindowPixel(windowRenderer_, canvas);
    // The round trip gives the point at which the event will arrive, so hit tests use that and not
    // the exact centre. A logical y of 100.7 is cut to 100 before it is flipped back to canvas y.
    float lx = 0.f, ly = 0.f;
    SDL_RenderWindowToLogical(windowRenderer_, pixel.x, pixel.y, &lx, &ly);
    return {std::floor(lx), static_cast<float>(Renderer::kCanvasHeight) - std::floor(ly)};
}

bool UiDriver::Pointer(PointerAction action, Vector2 canvas)
{
    // Scripted input reaches the event system at once and cannot fail here. The window branch
    // below only queues an event, so nothing has reacted to it when this method returns.
    if (!window_) {
        switch (action) {
        case PointerAction::Down: ui_.Events().PointerDown(canvas); break;
        case PointerAction::Move: ui_.Events().PointerMove(canvas); break;
        case PointerAction::Up: ui_.Events().PointerUp(canvas); break;
        }
        return true;
    }
    const SDL_Point pixel = WindowPixel(windowRenderer_, canvas);
    SDL_Event e{};
    if (action == PointerAction::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window_);
        e.motion.which = kWindowMouseId;
        // This asks what the event system has already received, and a press still in the queue
        // does not count. Drag therefore steps a frame between its press and its first move.
        e.motion.state = ui_.Events().PointerPressed() ? SDL_BUTTON_LMASK : 0;
        e.motion.x = pixel.x;
        e.motion.y = pixel.y;
    } else {
        e.type = action == PointerAction::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window_);
        e.button.which = kWindowMouseId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = action == PointerAction::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = pixel.x;
        e.button.y = pixel.y;
    }
    // SDL answers 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // an error; the last two both count as failure.
    if (SDL_PushEvent(&e) != 1) {
        lastFailure_ = std::string("the window did not take the mouse event: ") + SDL_GetError();
        Log::Error("UI driver: " + lastFailure_);
        return false;
    }
    return true;
}

void UiDriver::Step(int frames)
{
    for (int i = 0; i < frames; ++i) app_.Step(dt_);
}

void UiDriver::StepSeconds(float seconds)
{
    // The small subtraction keeps a rounding error just above a whole number from adding a frame:
    // 0.5 s at 1/60 s is 30 frames, not 31. Step is given at least 1, even for a time of zero.
    const int frames = static_cast<int>(std::ceil(seconds / dt_ - 1e-4f));
    Step(frames < 1 ? 1 : frames);
}

GameObject* UiDriver::Find(std::string_view path) const
{
    return app_.GetWorld().FindActive(path);
}

std::optional<Vector2> UiDriver::CenterOf(std::string_view path) const
{
    GameObject* o = Find(path);
    if (!o) return std::nullopt;
    // Layout is brought up to date first, so the rectangle is right even when the UI has changed
    // since the last frame.
    LayoutRebuilder::RebuildAll(app_.GetWorld());
    const RectTransform* t = o->Transform();
    return t->LocalToWorld().Apply(t->LocalRect().Center());
}

std::optional<Vector2> UiDriver::Target(std::string_view path, const char* action) const
{
    GameObject* o = Find(path);
    if (!o) {
        lastFailure_ = std::string("cannot ") + action + " \"" + std::string(path) + "\": no such active object";
        Log::Error("UI driver: " + lastFailure_);
        return std::nullopt;
    }
    // CenterOf looks up the same path that was just found, so its result is dereferenced without a
    // test.
    const Vector2 center = ThroughWindow(*CenterOf(path));
    const EventSystem::TapTarget tap = ui_.Events().TapAt(center);
    if (!tap.Reaches(o)) {
        lastFailure_ = std::string("cannot ") + action + " \"" + std::string(path) +
            "\": " + (tap.hit ? "covered by " + tap.hit->Path() : std::string("nothing there catches the pointer"));
        Log::Error("UI driver: " + lastFailure_);
        return std::nullopt;
    }
    return center;
}

bool UiDriver::Click(std::string_view path)
{
    const auto at = Target(path, "click");
    // Both events go out before any frame runs. If the press is refused, no release is sent and no
    // frame is stepped.
    if (!at || !Pointer(PointerAction::Down, *at)) return false;
    const bool released = Pointer(PointerAction::Up, *at);
    Step();
    return released;
}

bool UiDriver::ClickThrough(std::string_view path, std::string_view cover)
{
    GameObject* o = Find(path);
    GameObject* over = Find(cover);
    if (!o || !over) {
        lastFailure_ = "cannot click \"" + std::string(path) + "\" through \"" + std::string(cover) + "\": no such active object";
        Log::Error("UI driver: " + lastFailure_);
        return false;
    }
    const Vector2 at = ThroughWindow(*CenterOf(path));
    const auto hits = ui_.Events().RaycastAll(at);
    // The empty test must come first, since front() needs at least one hit. A hit on a child of
    // the cover counts as the cover, because the graphic that catches the pointer may sit below
    // the named object.
    if (hits.empty() || !(hits.front().gameObject == over || hits.front().gameObject->IsChildOf(over))) {
        lastFailure_ = "cannot click \"" + std::string(path) + "\" through \"" + std::string(cover) + "\": " +
            (hits.empty() ? std::string("nothing there catches the pointer")
                          : "the tap reaches " + hits.front().gameObject->Path());
        Log::Error("UI driver: " + lastFailure_);
        return false;
    }
    if (!Pointer(PointerAction::Down, at)) return false;
    const bool released = Pointer(PointerAction::Up, at);
    Step();
    return released;
}

bool UiDriver::Drag(std::string_view path, Vector2 delta, int steps)
{
    const auto at = Target(path, "drag");
    if (!at || !Pointer(PointerAction::Down, *at)) return false;
    // Guards the division below, which would otherwise divide by zero for steps = 0.
    if (steps < 1) steps = 1;
    Step();
    bool sent = true;
    for (int i = 1; i <= steps && sent; ++i) {
        // Each point is worked out from the start, so rounding does not add up: a delta of 100
        // over 5 steps moves to 20, 40, 60, 80 and 100.
        sent = Pointer(PointerAction::Move, *at + delta * (static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    // The release is tried even after a failed move, so the pointer is not left pressed. Pointer
    // stands left of && for that reason: the other order would skip it.
    sent = Pointer(PointerAction::Up, *at + delta) && sent;
    Step();
    return sent;
}

bool UiDriver::Hold(std::string_view path, float seconds)
{
    const auto at = Target(path, "hold");
    if (!at || !Pointer(PointerAction::Down, *at)) return false;
    // This frame comes on top of the held time, and in a window it delivers the queued press.
    // Holding 0.5 s at 1/60 s puts 1 + 30 frames between press and release.
    Step();
    StepSeconds(seconds);
    const bool released = Pointer(PointerAction::Up, *at);
    Step();
    return released;
}

bool UiDriver::Type(std::string_view path, std::string_view utf8)
{
    if (!Click(path)) return false;
    // The text goes to the event system, not to the widget at the path, so the click must have
    // been handled first; Click's own frame sees to that. A true result means the text was sent,
    // not that a widget took it.
    ui_.Events().TypeText(std::string(utf8));
    Step();
    return true;
}

void UiDriver::Press(KeyCode key)
{
    ui_.Events().KeyDown(key);
    Step();
    ui_.Events().KeyUp(key);
    Step();
}

std::optional<std::string> UiDriver::ReadText(std::string_view path) const
{
    GameObject* o = Find(path);
    TextGraphic* t = o ? o->GetComponent<TextGraphic>() : nullptr;
    if (!t) {
        // A missing object and an object without text get different messages. An empty text is a
        // valid result and not a failure.
        lastFailure_ = o ? "no text on \"" + std::string(path) + "\"" : "no such active object \"" + std::string(path) + "\"";
        Log::Error("UI driver: " + lastFailure_);
        return std::nullopt;
    }
    return t->GetText();
}

bool UiDriver::Screenshot(const std::filesystem::path& png)
{
    // A fresh offscreen renderer is used with or without a window, and no frame is stepped, so
    // taking a picture does not advance the app.
    auto canvas = Renderer::Offscreen();
    if (canvas) ui_.DrawTo(*canvas);
    if (!canvas || !canvas->SavePng(png)) {
        lastFailure_ = "cannot write the screenshot " + png.string();
        return false;
    }
    return true;
}

} // namespace Engine::Testing
