/*
 * Plain value types for 2D vectors, rectangles, affine transforms and colours, with no shared
 * state. Matrix2D carries points between frames: TRS builds the matrix from a local frame to its
 * parent's, the product chains such matrices, and Inverse leads back. Color keeps float channels
 * and becomes bytes through Color32::From.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace Engine {

struct Vector2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0.f, 0.f}; }
    static constexpr Vector2 One() { return {1.f, 1.f}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    // Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // t is not clamped, so values outside 0 to 1 extrapolate: from x 0 to x 10, t = 1.5 gives 15.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
};

constexpr Vector2 operator*(float s, Vector2 v)
{
    return v * s;
}

struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open: the low edges are inside and the high edges outside, so x 0 with width 10 holds 0
    // but not 10. A rectangle of zero width or height holds no point.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix2D {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static Matrix2D Translate(Vector2 t) { return {1.f, 0.f, 0.f, 1.f, t.x, t.y}; }
    // Translation, then rotation by `degrees` (counter-clockwise), then scale, applied to a local point
    // in reverse order (scale first).
    static Matrix2D TRS(Vector2 t, float degrees, Vector2 s)
    {
        const float rad = degrees * 3.14159265358979f / 180.f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        // The columns are the images of the local axes. With 90 degrees and scale (2, 1), a is
        // about 0 and b is 2, so local (1, 0) lands at t + (0, 2).
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    // The right-hand matrix acts first: (A * B).Apply(p) equals A.Apply(B.Apply(p)), apart from
    // rounding. Parents therefore go on the left.
    Matrix2D operator*(const Matrix2D& m) const
    {
        return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Matrix2D Inverse() const
    {
        const float det = a * d - b * c;
        // A transform flattened by a zero scale has no inverse; the identity comes back instead of
        // a division by zero.
        if (det == 0.f) return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone after the linear part, so it passes through the inverse too.
        // Scale 2 with tx 10 sends 3 to 16; the inverse has ia 0.5 and tx -5, and 16 * 0.5 - 5 is
        // 3 again.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

// A colour with float channels in [0, 1].
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
};

// A colour with byte channels.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(Color c)
    {
        auto byte = [](float v) {
            // Clamped before the cast, which would otherwise wrap: 1.2 * 255 is 306 and would end
            // up as 50.
            v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
            // Rounds to the nearest byte, halves upwards: 0.5 gives 127.5 and so 128.
            return static_cast<std::uint8_t>(std::lround(v * 255.f));
        };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
};

} // namespace Engine
