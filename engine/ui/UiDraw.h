#pragma once

#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

#include <functional>
#include <memory>
#include <string_view>

struct SDL_Texture;

namespace Engine {

class Renderer;
class Sprite;

// Drawing steps shared by the graphics. Every position is in a graphic's local frame and goes through
// its local-to-canvas matrix, so rotated and scaled objects draw as they are placed.
namespace UiDraw {

// A textured (or, without texture, plain) rectangle; uv is the picture's part, v downwards.
void Quad(Renderer& r, SDL_Texture* texture, const Matrix2D& m, const Rect& local, const Rect& uv, Color32 color);
// The stand-in for a sprite missing from content: a rounded rectangle tinted from the name's hash and
// the graphic's colour, with the name written across it.
void MissingSprite(Renderer& r, const Matrix2D& m, const Rect& local, std::string_view name, Color tint);
void RoundedRect(Renderer& r, const Matrix2D& m, const Rect& local, float radius, Color32 color);
// Text laid out in `local`; inline sprites come from `sprite` (null: drawn as missing).
void Text(Renderer& r, const Matrix2D& m, const Rect& local, const TextLayoutResult& layout, float alpha,
          const std::function<std::shared_ptr<const Sprite>(int)>& sprite = {});

} // namespace UiDraw

} // namespace Engine
