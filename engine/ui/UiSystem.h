#pragma once

#include "engine/core/Math.h"
#include "engine/input/EventSystem.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

class App;
class Renderer;

// The UI of an app: its event system (input phase) and, when given a renderer, the drawing of every
// canvas in the draw phase (layouts rebuilt, the canvas cleared, canvases drawn, presented).
class UiSystem {
public:
    explicit UiSystem(App& app, Renderer* renderer = nullptr);
    ~UiSystem();

    // The UI system made last and still alive, or null.
    static UiSystem* Current();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    EventSystem& Events() { return events_; }
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* GetRenderer() const { return renderer_; }

    // Lays out and draws the app's canvases onto any renderer (cleared first), then the overlays in the
    // order they were added, without presenting.
    void DrawTo(Renderer& renderer);

    // Something drawn over every canvas (an ad on screen); it draws nothing while it has nothing to show.
    using Overlay = std::function<void(Renderer&)>;
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);

    Color32 clearColor{24, 20, 18, 255};

private:
    App& app_;
    EventSystem events_;
    Renderer* renderer_ = nullptr;
    int drawHook_ = 0;
    UiSystem* previous_ = nullptr;
    std::vector<std::pair<int, Overlay>> overlays_;
    int nextOverlay_ = 1;
};

} // namespace Engine
