#pragma once

#include "engine/core/Math.h"
#include "engine/input/EventSystem.h"

#include <memory>

namespace Engine {

class App;
class Renderer;

// The UI of an app: its event system (input phase) and, when given a renderer, the drawing of every
// canvas in the draw phase (layouts rebuilt, the canvas cleared, canvases drawn, presented).
class UiSystem {
public:
    explicit UiSystem(App& app, Renderer* renderer = nullptr);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    EventSystem& Events() { return events_; }
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* GetRenderer() const { return renderer_; }

    // Lays out and draws the app's canvases onto any renderer (cleared first), without presenting.
    void DrawTo(Renderer& renderer);

    Color32 clearColor{24, 20, 18, 255};

private:
    App& app_;
    EventSystem events_;
    Renderer* renderer_ = nullptr;
    int drawHook_ = 0;
};

} // namespace Engine
