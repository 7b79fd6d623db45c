/*
 * Owns a decoded picture's surface until destruction and answers size and alpha from it, with size
 * 0 and full alpha when there are no pixels.
 */
#include "engine/render/Sprite.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Engine {

Sprite::Sprite(std::string name, SDL_Surface* surface, SpriteBorder border)
    : name_(std::move(name)), surface_(surface), border_(border)
{
}

Sprite::~Sprite()
{
    if (surface_) SDL_FreeSurface(surface_);
}

int Sprite::Width() const
{
    return surface_ ? surface_->w : 0;
}
int Sprite::Height() const
{
    return surface_ ? surface_->h : 0;
}

float Sprite::AlphaAt(int x, int y) const
{
    if (!surface_ || surface_->w <= 0 || surface_->h <= 0) return 1.f;
    x = std::clamp(x, 0, surface_->w - 1);
    y = std::clamp(y, 0, surface_->h - 1);
    // With a height of 4, y = 0 reads row 3 and y = 3 reads row 0.
    const int row = surface_->h - 1 - y; // pictures are stored top row first
    const auto* pixels = static_cast<const std::uint8_t*>(surface_->pixels);
    const auto pixel = *reinterpret_cast<const std::uint32_t*>(pixels + row * surface_->pitch + x * 4);
    // Alpha is the top byte of an ARGB8888 pixel: 0x80FFFFFF gives 128 / 255, about 0.5.
    return static_cast<float>((pixel >> 24) & 0xFF) / 255.f;
}

} // namespace Engine
