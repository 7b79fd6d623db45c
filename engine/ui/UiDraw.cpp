/*
 * Turns rectangles, rounded shapes and laid-out text into coloured vertices for the renderer.
 * RoundedRect feeds Geometry, Text feeds Quad for glyphs and found sprites, and MissingSprite
 * combines RoundedRect with Text. Geometry and Quad repeat the same steps in the same order:
 * vertex effects in local space, override colour, matrix, offset. A change to those steps in one
 * has to be made in the other, or glyphs and shapes stop matching.
 */
#include "engine/ui/UiDraw.h"

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/VertexEffect.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Engine::UiDraw {

namespace {

// True only when the matrix does nothing but move: a plain scale of 2 fails as well. The
// comparison is exact, so a rounding error in an entry also turns snapping off.
bool AxisAligned(const Matrix2D& m)
{
    return m.b == 0.f && m.c == 0.f && m.a == 1.f && m.d == 1.f;
}

} // namespace

void Geometry(UiDrawContext& c, SDL_Texture* texture, const Matrix2D& m, std::vector<LocalVertex>& vertices,
              const std::vector<int>& indices)
{
    if (vertices.empty()) return;
    std::vector<RenderVertex> out;
    out.reserve(vertices.size());
    bool visible = false;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        LocalVertex& v = vertices[i];
        // The index cycles 0 to 3, which names a corner only when vertices come in fours; for the
        // fan of RoundedRect it is just the position modulo 4, so vertex 5 gets 1.
        for (const IVertexEffect* e : c.effects) e->ModifyVertex(c.graphicRect, v.position, static_cast<int>(i % 4), v.color);
        Color color = v.color;
        // The override replaces the hue but multiplies the alpha: 0.5 over a vertex at 0.4 gives
        // 0.2, so faded parts get a fainter outline.
        if (c.overrideColor) color = {c.color.r, c.color.g, c.color.b, c.color.a * v.color.a};
        const Color32 c32 = Color32::From(color);
        visible = visible || c32.a > 0;
        // The offset is added after the matrix, so it is in canvas units and does not turn or
        // scale with the object.
        out.push_back({m.Apply(v.position) + c.offset, v.uv, c32});
    }
    if (!visible) return;
    c.renderer.DrawGeometry(texture, out.data(), static_cast<int>(out.size()), indices.data(), static_cast<int>(indices.size()));
}

void Quad(UiDrawContext& c, SDL_Texture* texture, const Matrix2D& m, const Rect& local, const Rect& uv, Color color)
{
    if (local.width <= 0.f || local.height <= 0.f || color.a <= 0.f) return;
    // Corners run top-left, top-right, bottom-right, bottom-left. Local y points up while v points
    // down, hence YMax paired with uv.y.
    LocalVertex v[4] = {
        {{local.x, local.YMax()}, {uv.x, uv.y}, color},
        {{local.XMax(), local.YMax()}, {uv.XMax(), uv.y}, color},
        {{local.XMax(), local.y}, {uv.XMax(), uv.YMax()}, color},
        {{local.x, local.y}, {uv.x, uv.YMax()}, color},
    };
    RenderVertex out[4];
    bool visible = false;
    for (int i = 0; i < 4; ++i) {
        for (const IVertexEffect* e : c.effects) e->ModifyVertex(c.graphicRect, v[i].position, i, v[i].color);
        Color vc = v[i].color;
        if (c.overrideColor) vc = {c.color.r, c.color.g, c.color.b, c.color.a * v[i].color.a};
        out[i] = {m.Apply(v[i].position) + c.offset, v[i].uv, Color32::From(vc)};
        visible = visible || out[i].color.a > 0;
    }
    if (visible) c.renderer.DrawQuad(texture, out);
}

void RoundedRect(UiDrawContext& c, const Matrix2D& m, const Rect& local, float radius, Color color)
{
    if (local.width <= 0.f || local.height <= 0.f || color.a <= 0.f) return;
    // The return above keeps the upper bound positive, as std::clamp must not get one below the
    // lower. A radius of 50 on a 40 by 20 rectangle becomes 10.
    radius = std::clamp(radius, 0.f, std::min(local.width, local.height) * 0.5f);
    constexpr int kSegments = 6;
    std::vector<LocalVertex> v;
    v.reserve(1 + 4 * (kSegments + 1));
    v.push_back({local.Center(), {}, color});
    const Vector2 centers[4] = {{local.XMax() - radius, local.YMax() - radius},
                                {local.x + radius, local.YMax() - radius},
                                {local.x + radius, local.y + radius},
                                {local.XMax() - radius, local.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= kSegments; ++s) {
            // Counterclockwise from the top right, in step with `centers`: corner 1 at step 3 is
            // 90 + 45 = 135 degrees, up and to the left.
            const float angle = (corner * 90.f + 90.f * s / kSegments) * 3.14159265f / 180.f;
            v.push_back({centers[corner] + Vector2{std::cos(angle), std::sin(angle)} * radius, {}, color});
        }
    }
    std::vector<int> idx;
    const int rim = static_cast<int>(v.size()) - 1;
    for (int i = 0; i < rim; ++i) {
        idx.push_back(0);
        idx.push_back(1 + i);
        // The modulo closes the fan: with 28 rim vertices, i = 27 yields 1 + 28 % 28 = 1, the
        // first rim vertex again.
        idx.push_back(1 + (i + 1) % rim);
    }
    Geometry(c, nullptr, m, v, idx);
}

void MissingSprite(UiDrawContext& c, const Matrix2D& m, const Rect& local, std::string_view name, Color tint)
{
    // The same name keeps its colour within a run, but std::hash does not promise the same value
    // in another run or library.
    const std::size_t hash = std::hash<std::string_view>{}(name);
    // A muted colour per name, so that two missing pictures side by side can be told apart.
    const Color base{0.45f + 0.35f * static_cast<float>(hash & 0xFF) / 255.f,
                     0.45f + 0.35f * static_cast<float>((hash >> 8) & 0xFF) / 255.f,
                     0.45f + 0.35f * static_cast<float>((hash >> 16) & 0xFF) / 255.f, 1.f};
    const Color fill{base.r * tint.r, base.g * tint.g, base.b * tint.b, 0.85f * tint.a};
    RoundedRect(c, m, local, std::min(local.width, local.height) * 0.15f, fill);

    if (name.empty() || tint.a <= 0.f) return;
    TextLayoutSettings s;
    // A height of 60 gives size 18, a height of 200 stops at 28, and a height of 20 would give 6
    // but is raised to 8.
    s.style.size = std::clamp(static_cast<int>(std::min(local.height * 0.3f, 28.f)), 8, 28);
    s.style.color = Color{0.1f, 0.1f, 0.1f, 1.f};
    s.tags = {false, false};
    s.alignment = TextAnchor::MiddleCenter;
    s.truncate = true;
    const Rect inner{local.x + 4.f, local.y + 2.f, local.width - 8.f, local.height - 4.f};
    Text(c, m, inner, LayoutText(name, s, inner.width, inner.height), tint.a);
}

void Text(UiDrawContext& c, const Matrix2D& m, const Rect& local, const TextLayoutResult& layout, float alpha,
          const std::function<std::shared_ptr<const Sprite>(int)>& sprite)
{
    Renderer& r = c.renderer;
    const bool snap = AxisAligned(m);
    for (const LaidItem& item : layout.items) {
        // Layout measures from the top-left with y down; the local frame has y up.
        Rect box{local.x + item.x, local.YMax() - item.y - item.height, item.width, item.height};
        Matrix2D placed = m;
        if (item.style.rotate != 0.f) {
            const Vector2 center = box.Center();
            // Read from right to left: the item's centre goes to the origin, the item turns there,
            // moves back, and only then is placed by the caller's matrix.
            placed = m * Matrix2D::Translate(center) * Matrix2D::TRS({0.f, 0.f}, item.style.rotate, {1.f, 1.f}) *
                Matrix2D::Translate(-center);
        }
        const Color color{item.style.color.r, item.style.color.g, item.style.color.b, item.style.color.a * alpha};
        if (color.a <= 0.f) continue;
        if (item.kind == RichItem::Kind::Sprite) {
            std::shared_ptr<const Sprite> picture = sprite ? sprite(item.spriteIndex) : nullptr;
            if (!picture || picture->Missing()) RoundedRect(c, placed, box, box.height * 0.2f, {0.8f, 0.5f, 0.8f, 0.85f * alpha});
            else Quad(c, r.TextureOf(picture), placed, box, {0.f, 0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, alpha});
            continue;
        }
        const CachedGlyph& glyph = r.Glyph(item.codepoint, item.style.size, item.style.bold);
        if (!glyph.texture) continue;
        Rect g{box.x, box.YMax() - static_cast<float>(glyph.height), static_cast<float>(glyph.width),
               static_cast<float>(glyph.height)};
        if (snap && item.style.rotate == 0.f) {
            // Puts the glyph's top-left on whole canvas units: a corner at x = 10.3 shifts by
            // -0.3. The canvas shift can be added to local coordinates only because the matrix is
            // a pure move here. The context's offset is not part of the rounding.
            const Vector2 topLeft = m.Apply({g.x, g.YMax()});
            g.x += std::round(topLeft.x) - topLeft.x;
            g.y += std::round(topLeft.y) - topLeft.y;
        }
        Quad(c, glyph.texture, placed, g, {0.f, 0.f, 1.f, 1.f}, color);
    }
}

} // namespace Engine::UiDraw
