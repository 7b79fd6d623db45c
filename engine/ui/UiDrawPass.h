#pragma once

namespace Engine {

class Renderer;
class UiScene;
class World;

// Draws a world's canvases in sorting order (see UiScene) onto a renderer, without clearing or presenting.
class UiDrawPass {
public:
    static void Draw(Renderer& renderer, World& world);
    static void Draw(Renderer& renderer, const UiScene& scene);
};

} // namespace Engine
