/*
 * Tints vertices with a vertical blend of two colours: ModifyVertex finds a height from the corner
 * index or the rectangle, shifts it by the offset and multiplies the blended colour into the
 * vertex.
 */
#include "framework/ui/widgets/FillGradient.h"

#include <cmath>

namespace Halvek::UI {

const std::array<Engine::Vector2, 4> FillGradient::s_SplitedCharacterPosition{
    Engine::Vector2{0.f, 1.f}, Engine::Vector2{1.f, 1.f}, Engine::Vector2{1.f, 0.f}, Engine::Vector2{0.f, 0.f}};

namespace {

bool Approximately(float a, float b)
{
    // The tolerance grows with the larger value but never drops below 1e-6; at 1000 it is 0.001.
    return std::fabs(a - b) <= 1e-6f * std::fmax(1.f, std::fmax(std::fabs(a), std::fabs(b)));
}

} // namespace

void FillGradient::SetOffset2(Engine::Vector2 value)
{
    if (Approximately(value.y, m_Offset1) && Approximately(value.x, m_Offset2)) return;
    m_Offset1 = value.y;
    m_Offset2 = value.x;
    // The canvas redraws every frame, so the new offset shows from the next draw.
}

void FillGradient::ModifyVertex(const Engine::Rect& rect, Engine::Vector2 local, int index, Engine::Color& color) const
{
    float y = 0.f;
    if (m_GradientStyle == GradientStyle::Split) {
        // The second modulo keeps negative indices in range: -1 gives corner 3.
        y = s_SplitedCharacterPosition[static_cast<std::size_t>(((index % 4) + 4) % 4)].y;
    } else {
        y = rect.height != 0.f ? (local.y - rect.y) / rect.height : 0.f;
    }
    // With an offset of 0.5 the top has t = 1.5, so channels of 0.2 (right) and 0.6 (left) give
    // 0.8.
    const float t = y + m_Offset1;
    const Engine::Color tint{RightColor.r + (LeftColor.r - RightColor.r) * t, RightColor.g + (LeftColor.g - RightColor.g) * t,
                             RightColor.b + (LeftColor.b - RightColor.b) * t, RightColor.a + (LeftColor.a - RightColor.a) * t};
    color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

} // namespace Halvek::UI
