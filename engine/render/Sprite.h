#pragma once

#include <memory>
#include <string>

struct SDL_Surface;

namespace Engine {

// Border widths of a nine-sliced sprite, in texels.
struct SpriteBorder {
    float left = 0.f, bottom = 0.f, right = 0.f, top = 0.f;

    constexpr bool IsZero() const { return left == 0.f && bottom == 0.f && right == 0.f && top == 0.f; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

// A picture decoded from a PNG, kept on the CPU (alpha hit tests read its pixels) and turned into a
// texture by each renderer that draws it. A missing sprite has a name and no pixels: it draws as the
// labelled placeholder.
class Sprite {
public:
    Sprite(std::string name, SDL_Surface* surface, SpriteBorder border = {});
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& Name() const { return name_; }
    bool Missing() const { return surface_ == nullptr; }
    int Width() const;
    int Height() const;
    const SpriteBorder& Border() const { return border_; }
    SDL_Surface* Surface() const { return surface_; }

    // The alpha (0..1) of the texel at (x, y) counted from the bottom-left; coordinates outside the
    // picture are clamped to its edge. A missing sprite reads as opaque.
    float AlphaAt(int x, int y) const;

private:
    std::string name_;
    SDL_Surface* surface_ = nullptr; // ARGB8888, owned
    SpriteBorder border_;
};

} // namespace Engine
