#include "events/ui/GuideHoleCorners.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Halvek::UI {

void GuideHoleCorners::SetHole(const Engine::Rect& hole, float radius)
{
    hole_ = hole;
    radius_ = std::clamp(radius, 0.f, std::min(hole.width, hole.height) * 0.5f);
}

float GuideHoleCorners::CornerRadiusOf(const Engine::RectTransform* target)
{
    const Engine::GameObject* object = target != nullptr ? target->GetGameObject() : nullptr;
    const Engine::Image* image = object != nullptr ? object->GetComponent<Engine::Image>() : nullptr;
    if (image == nullptr) return 0.f;
    const Engine::Rect local = target->LocalRect();
    const std::shared_ptr<const Engine::Sprite> sprite = image->GetSprite();
    if (sprite == nullptr || local.width <= 0.f || local.height <= 0.f) return 0.f;
    float radius = std::min(local.width, local.height) * 0.15f; // as the placeholder of a missing picture draws
    if (!sprite->Missing()) {
        const int w = sprite->Width();
        const int h = sprite->Height();
        // Along the diagonal from the top-left corner the picture stays clear for r (1 - 1/sqrt 2) texels.
        int clear = 0;
        while (clear < std::min(w, h) / 2 && sprite->AlphaAt(clear, h - 1 - clear) < 0.5f) ++clear;
        if (clear == 0) return 0.f;
        const float texels = (static_cast<float>(clear) + 0.5f) / (1.f - 1.f / std::sqrt(2.f));
        const Engine::SpriteBorder b = image->Border();
        float toLocal = std::min(local.width / static_cast<float>(w), local.height / static_cast<float>(h));
        if (image->GetType() == Engine::Image::Type::Sliced && !b.IsZero()) {
            // The border keeps its texel size unless the rectangle is too small for it.
            const float sx = b.left + b.right > local.width ? local.width / (b.left + b.right) : 1.f;
            const float sy = b.bottom + b.top > local.height ? local.height / (b.bottom + b.top) : 1.f;
            toLocal = std::min(sx, sy);
        }
        radius = texels * toLocal;
    }
    Engine::Vector2 corners[4];
    target->GetWorldCorners(corners);
    const float toWorld = std::min((corners[2].x - corners[0].x) / local.width, (corners[2].y - corners[0].y) / local.height);
    return radius * toWorld;
}

void GuideHoleCorners::Draw(Engine::UiDrawContext& context)
{
    const Engine::Color color = DrawColor(context.groupAlpha);
    if (radius_ <= 0.f || color.a <= 0.f) return;
    constexpr int kSegments = 8;
    constexpr float kPi = 3.14159265f;
    const float r = radius_;
    const Engine::Rect& h = hole_;
    // Per corner: the hole's corner point and the centre of its arc, counter-clockwise from the top right.
    const Engine::Vector2 points[4] = {{h.XMax(), h.YMax()}, {h.x, h.YMax()}, {h.x, h.y}, {h.XMax(), h.y}};
    const Engine::Vector2 centers[4] = {
        {h.XMax() - r, h.YMax() - r}, {h.x + r, h.YMax() - r}, {h.x + r, h.y + r}, {h.XMax() - r, h.y + r}};
    std::vector<Engine::UiDraw::LocalVertex> vertices;
    std::vector<int> indices;
    for (int corner = 0; corner < 4; ++corner) {
        // A fan from the corner point over the arc covers exactly the part of the corner square outside it.
        const int first = static_cast<int>(vertices.size());
        vertices.push_back({points[corner], {}, color});
        for (int s = 0; s <= kSegments; ++s) {
            const float angle = (static_cast<float>(corner) * 90.f + 90.f * static_cast<float>(s) / kSegments) * kPi / 180.f;
            vertices.push_back({centers[corner] + Engine::Vector2{std::cos(angle), std::sin(angle)} * r, {}, color});
        }
        for (int s = 0; s < kSegments; ++s) {
            indices.push_back(first);
            indices.push_back(first + 1 + s);
            indices.push_back(first + 2 + s);
        }
    }
    Engine::UiDraw::Geometry(context, nullptr, Transform()->LocalToWorld(), vertices, indices);
}

} // namespace Halvek::UI
