/*
 * Decides whether a canvas point hits an image by the alpha of the sprite pixel under it. The
 * raycast test takes the image's current sprite, moves the point into the rectangle, maps it to
 * texture pixels through TexturePoint, then clamps and compares. TexturePoint uses the sprite
 * stored by that test, so before the first test it returns its input unchanged.
 */
#include "framework/ui/widgets/BuGuiZe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kUnreadable = "请检查图片设置是不是已经勾选: Advanced/Read/Write Enabled'";

// One axis of the sliced mapping: the borders keep their pixels, the middle stretches.
float SlicedAxis(float p, float rectSize, float lowBorder, float highBorder, float textureSize)
{
    // With a 200 wide rectangle, borders of 10 and a 100 wide texture, 5 stays 5, 195 becomes 95,
    // and 100 becomes 10 + 90 / 180 * 80 = 50.
    if (p < lowBorder) return p;
    if (p > rectSize - highBorder) return textureSize - (rectSize - p);
    const float middle = rectSize - lowBorder - highBorder;
    // Borders that fill the rectangle leave no middle to divide by.
    if (middle <= 0.f) return lowBorder;
    return lowBorder + (p - lowBorder) / middle * (textureSize - lowBorder - highBorder);
}

} // namespace

void BuGuiZe::Start()
{
    image_ = GetGameObject()->GetComponent<Engine::Image>();
}

const Engine::Image* BuGuiZe::ImageOf() const
{
    // Falls back to a lookup while Start has not yet stored the image.
    return image_ ? image_ : GetGameObject()->GetComponent<Engine::Image>();
}

Engine::Vector2 BuGuiZe::TexturePoint(Engine::Vector2 rectPoint) const
{
    const Engine::Image* image = ImageOf();
    const Engine::Sprite* sprite = sprite_ ? sprite_.get() : nullptr;
    if (!image || !sprite) return rectPoint;
    const Engine::Vector2 size = GetGameObject()->Transform()->RectSize();
    const float w = static_cast<float>(sprite->Width());
    const float h = static_cast<float>(sprite->Height());
    if (image->GetType() == Engine::Image::Type::Sliced) {
        const Engine::SpriteBorder b = image->Border();
        return {SlicedAxis(rectPoint.x, size.x, b.left, b.right, w), SlicedAxis(rectPoint.y, size.y, b.bottom, b.top, h)};
    }
    // Every type other than Sliced is stretched evenly; an axis of zero size maps to 0 instead of
    // dividing by zero.
    return {size.x != 0.f ? rectPoint.x * w / size.x : 0.f, size.y != 0.f ? rectPoint.y * h / size.y : 0.f};
}

bool BuGuiZe::IsRaycastLocationValid(Engine::Vector2 canvasPoint) const
{
    const Engine::Image* image = ImageOf();
    // Stored before the mapping below, because TexturePoint reads it.
    sprite_ = image ? image->GetSprite() : nullptr;
    if (!sprite_ || sprite_->Missing()) {
        Engine::Log::Error(std::string(kUnreadable) +
                           (image ? "no pixels for sprite \"" + image->SpriteName() + "\"" : "no image"));
        return false;
    }
    const Engine::RectTransform* t = GetGameObject()->Transform();
    const Engine::Rect r = t->LocalRect();
    const Engine::Vector2 local = t->CanvasToLocal(canvasPoint);
    const Engine::Vector2 texel = TexturePoint({local.x - r.x, local.y - r.y});
    // A point on the rectangle's far edge, or a border wider than the sprite, must still read a pixel.
    const int x = std::clamp(static_cast<int>(std::floor(texel.x)), 0, std::max(0, sprite_->Width() - 1));
    const int y = std::clamp(static_cast<int>(std::floor(texel.y)), 0, std::max(0, sprite_->Height() - 1));
    // The comparison is strict: a pixel exactly at the threshold lets the touch through.
    return sprite_->AlphaAt(x, y) > alpahThreshold;
}
