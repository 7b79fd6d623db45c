/*
 * Draws a sprite or plain colour as quads or a triangle fan, and maps pointer positions back to
 * texels for alpha hit tests. Draw resolves the sprite through GetSprite, handles the placeholder
 * case, then picks the sliced, filled or simple path. The name is the authority and sprite_ is a
 * cache that GetSprite refreshes when the two disagree. Local space has y running up while texture
 * v runs down, so the drawing helpers flip the vertical axis.
 */
#include "engine/ui/Image.h"

#include "engine/core/RectTransform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

void Image::SetSprite(std::string name)
{
    // Setting the same name again keeps the cached sprite, including one handed in through the
    // other overload.
    if (name == spriteName && (sprite_ || name.empty())) return;
    spriteName = std::move(name);
    sprite_.reset();
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite)
{
    spriteName = sprite ? sprite->Name() : std::string();
    sprite_ = std::move(sprite);
}

std::shared_ptr<const Sprite> Image::GetSprite() const
{
    if (spriteName.empty()) return nullptr;
    // spriteName is public and may change without SetSprite, so the cached sprite's name is
    // compared before it is reused.
    if (!sprite_ || sprite_->Name() != spriteName) sprite_ = SpriteLibrary::Instance().Get(spriteName);
    return sprite_;
}

SpriteBorder Image::Border() const
{
    // An all-zero border means unset, so the sprite's own border applies.
    if (!border.IsZero()) return border;
    auto s = GetSprite();
    return s ? s->Border() : SpriteBorder{};
}

void Image::SetNativeSize()
{
    auto s = GetSprite();
    if (!s || s->Missing() || !Transform()) return;
    RectTransform& t = *Transform();
    const Rect parent = t.ParentRect();
    // sizeDelta is added to the span between the anchors, so that span is taken off first. A
    // sprite 100 wide with anchors 0 to 0.5 in a parent of 300 gets 100 - 150 = -50, and 150 - 50
    // gives 100 again.
    t.sizeDelta = {static_cast<float>(s->Width()) - (t.anchorMax.x - t.anchorMin.x) * parent.width,
                   static_cast<float>(s->Height()) - (t.anchorMax.y - t.anchorMin.y) * parent.height};
}

float Image::PreferredWidth() const
{
    auto s = GetSprite();
    return s && !s->Missing() ? static_cast<float>(s->Width()) : 0.f;
}

float Image::PreferredHeight() const
{
    auto s = GetSprite();
    return s && !s->Missing() ? static_cast<float>(s->Height()) : 0.f;
}

void Image::Draw(UiDrawContext& context)
{
    const RectTransform* t = Transform();
    const Color color = DrawColor(context.groupAlpha);
    // Leaves before the sprite is looked up, so an invisible image does not cause a load here.
    if (color.a <= 0.f) return;
    auto sprite = GetSprite();
    Rect rect = t->LocalRect();
    if (sprite && sprite->Missing()) {
        UiDraw::MissingSprite(context, t->LocalToWorld(), rect, sprite->Name(), color);
        return;
    }
    SDL_Texture* texture = sprite ? context.renderer.TextureOf(sprite, material.get()) : nullptr;
    // A sliced image without a sprite falls through and is drawn as a plain rectangle.
    if (type == Type::Sliced && sprite) {
        DrawSliced(context, texture, *sprite, color);
        return;
    }
    if (type == Type::Filled) {
        DrawFilled(context, texture, color);
        return;
    }
    if (preserveAspect && sprite && sprite->Height() > 0 && rect.height > 0.f) {
        const float aspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        // A 2:1 sprite in a 300 by 100 rectangle is too wide a fit: the width becomes 200, and the
        // spare 100 is split by the pivot, so a pivot of 0.5 moves x by 50.
        if (rect.width / rect.height > aspect) {
            const float w = rect.height * aspect;
            rect.x += (rect.width - w) * t->pivot.x;
            rect.width = w;
        } else {
            const float h = rect.width / aspect;
            rect.y += (rect.height - h) * t->pivot.y;
            rect.height = h;
        }
    }
    const Vector2 offset = material && texture ? material->GetTextureOffset("_MainTex") : Vector2{};
    DrawWrapped(context, texture, rect, offset, color);
}

void Image::DrawWrapped(UiDrawContext& context, SDL_Texture* texture, const Rect& rect, Vector2 offset, Color color) const
{
    const Matrix2D m = Transform()->LocalToWorld();
    // Brings an offset into 0 up to but not including 1: 1.25 gives 0.25 and -0.25 gives 0.75.
    // Infinite or NaN offsets give 0, as does a tiny negative one whose fraction rounds up to 1.
    auto wrap = [](float v) {
        const float f = v - std::floor(v);
        return std::isfinite(f) && f < 1.f ? f : 0.f;
    };
    const float ox = wrap(offset.x), oy = wrap(offset.y);
    if (ox == 0.f && oy == 0.f) {
        UiDraw::Quad(context, texture, m, rect, {0.f, 0.f, 1.f, 1.f}, color);
        return;
    }
    // The picture is sampled from `offset` onwards and repeats: the part cut off on the left (or at the
    // bottom) comes back on the right (or at the top). v runs downwards in the picture.
    struct Span {
        float from, size, uv, uvSize;
    };
    const float splitX = rect.width * (1.f - ox);
    // With width 100 and ox 0.25, the first piece is 75 wide and starts at u 0.25; the second is
    // 25 wide and shows u 0 to 0.25.
    const Span xs[2] = {{rect.x, splitX, ox, 1.f - ox}, {rect.x + splitX, rect.width - splitX, 0.f, ox}};
    const float splitY = rect.height * (1.f - oy);
    // The lower piece takes v from 0 and the upper one takes the rest: with oy 0.25, the lower 75%
    // shows v 0 to 0.75 and the top 25% shows 0.75 to 1.
    const Span ys[2] = {{rect.y, splitY, 0.f, 1.f - oy}, {rect.y + splitY, rect.height - splitY, 1.f - oy, oy}};
    for (const Span& y : ys) {
        // An axis without an offset has an empty second span, so shifting along one axis draws two
        // quads, not four.
        if (y.size <= 0.f) continue;
        for (const Span& x : xs) {
            if (x.size <= 0.f) continue;
            UiDraw::Quad(context, texture, m, {x.from, y.from, x.size, y.size}, {x.uv, y.uv, x.uvSize, y.uvSize}, color);
        }
    }
}

void Image::DrawSliced(UiDrawContext& context, SDL_Texture* texture, const Sprite& sprite, Color color) const
{
    const RectTransform* t = Transform();
    const Rect r = t->LocalRect();
    const SpriteBorder b = Border();
    // At least 1, because the borders are divided by these sizes.
    const float tw = static_cast<float>(std::max(1, sprite.Width())), th = static_cast<float>(std::max(1, sprite.Height()));
    // Borders shrink together when the rectangle is smaller than they are.
    const float sx = b.left + b.right > r.width && b.left + b.right > 0.f ? r.width / (b.left + b.right) : 1.f;
    const float sy = b.bottom + b.top > r.height && b.bottom + b.top > 0.f ? r.height / (b.bottom + b.top) : 1.f;
    // Borders of 20 and 20 in a width of 30 are scaled by 0.75 to 15 each, which leaves the middle
    // column empty instead of letting the edges cross.
    const float xs[4] = {r.x, r.x + b.left * sx, r.XMax() - b.right * sx, r.XMax()};
    const float ys[4] = {r.y, r.y + b.bottom * sy, r.YMax() - b.top * sy, r.YMax()};
    // Texture cuts use the unscaled borders, so a shrunken corner still shows its whole part of
    // the picture.
    const float us[4] = {0.f, b.left / tw, 1.f - b.right / tw, 1.f};
    const float vs[4] = {1.f, 1.f - b.bottom / th, b.top / th, 0.f}; // v runs downwards in the picture
    const Matrix2D m = t->LocalToWorld();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            const Rect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // vs falls as the row rises, so the cell's upper edge supplies the starting v and the
            // height stays positive.
            const Rect uv{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            UiDraw::Quad(context, texture, m, cell, uv, color);
        }
    }
}

void Image::DrawFilled(UiDrawContext& context, SDL_Texture* texture, Color color) const
{
    const RectTransform* t = Transform();
    const Rect r = t->LocalRect();
    const Matrix2D m = t->LocalToWorld();
    // fillAmount is a public field, so it can hold a value that did not pass through
    // SetFillAmount's clamp.
    const float amount = std::clamp(fillAmount, 0.f, 1.f);
    if (amount <= 0.f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        Rect uv{0.f, 0.f, 1.f, 1.f};
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * amount;
            // The texture is cut by the same share as the rectangle, so the picture is revealed
            // and not squeezed. At 0.25 from the right in a width of 200, x moves by 150 and u
            // starts at 0.75.
            uv.width = amount;
            if (fillOrigin == FillOrigin::Right) {
                part.x = r.XMax() - part.width;
                uv.x = 1.f - amount;
            }
        } else {
            part.height = r.height * amount;
            uv.height = amount;
            // Any origin other than Top fills from the bottom, including the default Left.
            if (fillOrigin == FillOrigin::Top) {
                part.y = r.YMax() - part.height;
            } else {
                // The bottom of the picture is at v = 1, so a bottom fill shows the last `amount`
                // of v; a top fill keeps v starting at 0.
                uv.y = 1.f - amount;
            }
        }
        UiDraw::Quad(context, texture, m, part, uv, color);
        return;
    }
    // Radial: a fan from the centre sweeping from the origin side, clockwise unless told otherwise.
    float start = 270.f;
    switch (fillOrigin) {
    case FillOrigin::Bottom: start = 270.f; break;
    case FillOrigin::Right: start = 0.f; break;
    case FillOrigin::Top: start = 90.f; break;
    case FillOrigin::Left: start = 180.f; break;
    }
    // Angles grow anticlockwise with y up, so clockwise is negative: a quarter from Top runs from
    // 90 to 0 degrees.
    const float sweep = 360.f * amount * (fillClockwise ? -1.f : 1.f);
    // Scales with the amount, 16 steps for a quarter, with a minimum of 2 for tiny fills.
    const int steps = std::max(2, static_cast<int>(std::ceil(64.f * amount)));
    const Vector2 c = r.Center();
    auto toEdge = [&](float degrees) {
        const float rad = degrees * 3.14159265f / 180.f;
        const Vector2 d{std::cos(rad), std::sin(rad)};
        // Distance along the ray to the vertical sides; the smaller of kx and ky is where the ray
        // leaves the rectangle. The huge value rules out sides that the ray runs parallel to.
        const float kx = d.x != 0.f ? (r.width * 0.5f) / std::fabs(d.x) : 1e9f;
        const float ky = d.y != 0.f ? (r.height * 0.5f) / std::fabs(d.y) : 1e9f;
        return c + d * std::min(kx, ky);
    };
    auto vertex = [&](Vector2 p) {
        const Vector2 uv{r.width > 0.f ? (p.x - r.x) / r.width : 0.f, r.height > 0.f ? 1.f - (p.y - r.y) / r.height : 0.f};
        return UiDraw::LocalVertex{p, uv, color};
    };
    std::vector<UiDraw::LocalVertex> v{vertex(c)};
    std::vector<int> idx;
    for (int i = 0; i <= steps; ++i)
        v.push_back(vertex(toEdge(start + sweep * static_cast<float>(i) / static_cast<float>(steps))));
    // Vertex 0 is the centre and the edge points are 1 to steps + 1, so the last triangle's i + 1
    // is the final vertex.
    for (int i = 1; i <= steps; ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    UiDraw::Geometry(context, texture, m, v, idx);
}

Vector2 Image::TexelAt(Vector2 canvasPoint) const
{
    const RectTransform* t = Transform();
    auto sprite = GetSprite();
    if (!t || !sprite) return {};
    const Rect r = t->LocalRect();
    const Vector2 local = t->LocalToWorld().Inverse().Apply(canvasPoint);
    const Vector2 p{local.x - r.x, local.y - r.y}; // from the lower-left corner
    const float tw = static_cast<float>(sprite->Width()), th = static_cast<float>(sprite->Height());
    if (type == Type::Sliced) {
        const SpriteBorder b = Border();
        // Borders map one to one and the middle is stretched. For a 30-texel sprite with borders
        // of 10 in a width of 100, 5 gives 5, 50 gives 15 and 95 gives 25.
        auto axis = [](float x, float size, float lo, float hi, float texture) {
            if (x < lo) return x;
            if (x > size - hi) return texture - (size - x);
            const float inner = size - lo - hi;
            return inner > 0.f ? lo + (x - lo) / inner * (texture - lo - hi) : lo;
        };
        return {axis(p.x, r.width, b.left, b.right, tw), axis(p.y, r.height, b.bottom, b.top, th)};
    }
    return {r.width > 0.f ? p.x * tw / r.width : 0.f, r.height > 0.f ? p.y * th / r.height : 0.f};
}

bool Image::IsRaycastLocationValid(Vector2 canvasPoint) const
{
    if (alphaHitTestMinimumThreshold <= 0.f) return true;
    auto sprite = GetSprite();
    // With no sprite or only a placeholder there are no pixels to test, so the whole rectangle
    // takes the hit.
    if (!sprite || sprite->Missing()) return true;
    const Vector2 texel = TexelAt(canvasPoint);
    // Floor keeps a slightly negative position at -1, where a plain cast would move it into texel
    // 0.
    return sprite->AlphaAt(static_cast<int>(std::floor(texel.x)), static_cast<int>(std::floor(texel.y))) >=
        alphaHitTestMinimumThreshold;
}

} // namespace Engine
