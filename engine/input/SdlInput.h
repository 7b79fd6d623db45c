#pragma once

union SDL_Event;
struct SDL_Renderer;

namespace Engine {

class EventSystem;

// Turns the window's events into input for the event system: the left mouse button and the first
// finger are the one pointer (the mouse events SDL makes up from touches are ignored so that a tap counts
// once), the wheel scrolls, keys and typed text pass on. Positions are mapped through the renderer's
// letterboxing onto the canvas. Returns whether the event was input.
bool FeedSdlEvent(const SDL_Event& event, EventSystem& events, SDL_Renderer* renderer);

} // namespace Engine
