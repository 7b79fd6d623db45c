#pragma once

#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

struct SDL_Texture;

namespace Engine {

class Renderer;
class Sprite;
struct UiDrawContext;

// Drawing steps shared by the graphics. Every position is in a graphic's local frame and goes through
// its local-to-canvas matrix, so rotated and scaled objects draw as they are placed.
namespace UiDraw {

// A corner before it is placed: a local position, a texture coordinate and a colour.
struct LocalVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

// Triangles in the local frame: the context's vertex effects, outline shift and colour apply here, then
// the matrix places them on the canvas.
void Geometry(UiDrawContext& c, SDL_Texture* texture, const Matrix2D& m, std::vector<LocalVertex>& vertices,
              const std::vector<int>& indices);
// A textured (or, without texture, plain) rectangle; uv is the picture's part, v downwards.
void Quad(UiDrawContext& c, SDL_Texture* texture, const Matrix2D& m, const Rect& local, const Rect& uv, Color color);
// The stand-in for a sprite missing from content: a rounded rectangle tinted from the name's hash and
// the graphic's colour, with the name written across it.
void MissingSprite(UiDrawContext& c, const Matrix2D& m, const Rect& local, std::string_view name, Color tint);
void RoundedRect(UiDrawContext& c, const Matrix2D& m, const Rect& local, float radius, Color color);
// Text laid out in `local`; inline sprites come from `sprite` (null: drawn as missing).
void Text(UiDrawContext& c, const Matrix2D& m, const Rect& local, const TextLayoutResult& layout, float alpha,
          const std::function<std::shared_ptr<const Sprite>(int)>& sprite = {});

} // namespace UiDraw

} // namespace Engine
