#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/VertexEffect.h"

#include <array>
#include <string>

namespace Halvek::UI {

enum class GradientStyle { Rect, Fit, Split };

// A two-colour vertical gradient over its object's graphic: each vertex is tinted by the unclamped
// blend from RightColor (bottom, t = 0) to LeftColor (top, t = 1), with t shifted by m_Offset1. With
// Split every quad (each glyph of a text) gets the whole gradient on its own.
class FillGradient final : public Engine::ComponentOf<FillGradient>, public Engine::IVertexEffect {
public:
    Engine::Color LeftColor{1.f, 1.f, 1.f, 1.f};
    Engine::Color RightColor{1.f, 1.f, 1.f, 1.f};
    GradientStyle m_GradientStyle = GradientStyle::Rect;
    // A quad's corners in drawing order: top-left, top-right, bottom-right, bottom-left.
    static const std::array<Engine::Vector2, 4> s_SplitedCharacterPosition;
    float m_Offset1 = 0.f;
    // Kept with the offset pair; it takes no part in the colours.
    float m_Offset2 = 0.f;

    // (m_Offset2, m_Offset1).
    Engine::Vector2 offset2() const { return {m_Offset2, m_Offset1}; }
    void SetOffset2(Engine::Vector2 value);

    void ModifyVertex(const Engine::Rect& rect, Engine::Vector2 local, int index, Engine::Color& color) const override;

    std::string TypeName() const override { return "FillGradient"; }
};

} // namespace Halvek::UI
