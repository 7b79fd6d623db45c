#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace Engine {

class App;
class EventSystem;
class GameObject;
class UiSystem;

namespace Testing {

// Drives an app's UI the way a player would: every action is pointer or key input through the event
// system and the real dispatch, followed by frames of a fixed dt. Widgets are named by path ("Canvas/
// ConfirmPanel/Rim/Options/Confirm"; a leading slash anchors it at a root). An action on a widget that is
// missing, inactive or covered by something else is logged and reported as false. Whether a press on a
// widget's centre reaches it is the event system's tap hit test (EventSystem::TapAt), the one real input
// follows: a tutorial's mask that lights the widget through its hole relays the tap to it.
//
// In a real window the pointer actions (click, drag, hold) are mouse events pushed into the window's
// SDL queue at the widget's window position; whatever pumps that window's events (FeedSdlEvent) delivers
// them in the next frame, just as the scripted pointer input would be. Keys and text stay scripted.
class UiDriver {
public:
    UiDriver(App& app, UiSystem& ui, float dt = 1.f / 60.f);

    // The `which` of the mouse events the driver pushes into a window, so that a pump can tell them
    // from the window's own mouse.
    static constexpr std::uint32_t kWindowMouseId = 0x48564Bu;
    // Sends the pointer actions through this window from now on; `renderer` draws into it and maps the
    // canvas onto it. Null goes back to scripted pointer input.
    void PointThroughWindow(SDL_Window* window, SDL_Renderer* renderer);

    void Step(int frames = 1);
    float Dt() const { return dt_; }
    void StepSeconds(float seconds);

    // The canvas point at the centre of a widget's rectangle; nothing when it is not active.
    std::optional<Vector2> CenterOf(std::string_view path) const;
    // Press and release on the widget's centre within one frame.
    bool Click(std::string_view path);
    // The same where another widget lies over it and takes the tap (a tutorial's mask that shows the
    // widget through a hole): the topmost hit at the centre must be `cover` or lie inside it.
    bool ClickThrough(std::string_view path, std::string_view cover);
    // Press at the centre, move by `delta` canvas units over `steps` frames, release.
    bool Drag(std::string_view path, Vector2 delta, int steps = 5);
    // Press and keep still for `seconds`, then release.
    bool Hold(std::string_view path, float seconds);
    // Selects the widget with a click, then types the text (one text event) and steps a frame.
    bool Type(std::string_view path, std::string_view utf8);
    // Key down, a frame, key up, a frame: the key reads as pressed in the first frame.
    void Press(KeyCode key);
    // The text shown by the Text or RichLabel on the object at `path`.
    std::optional<std::string> ReadText(std::string_view path) const;
    // Why the last action that answered false or nothing could not be done.
    const std::string& LastFailure() const { return lastFailure_; }
    // Draws the current screen offscreen and writes it as a PNG.
    bool Screenshot(const std::filesystem::path& png);

private:
    GameObject* Find(std::string_view path) const;
    // The centre, when a tap there reaches the widget (EventSystem::TapAt).
    // The point the pointer lands on: the centre itself for scripted input, the canvas point of the
    // window pixel under the centre in a window.
    std::optional<Vector2> Target(std::string_view path, const char* action) const;
    // The canvas point a press at `canvas` arrives at through the window (its pixel grid rounds).
    Vector2 ThroughWindow(Vector2 canvas) const;
    // One pointer event, scripted or pushed into the window; false (and the reason) when the window
    // would not take it.
    enum class PointerAction { Down, Move, Up };
    bool Pointer(PointerAction action, Vector2 canvas);

    App& app_;
    UiSystem& ui_;
    float dt_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* windowRenderer_ = nullptr;
    mutable std::string lastFailure_;
};

} // namespace Testing

} // namespace Engine
