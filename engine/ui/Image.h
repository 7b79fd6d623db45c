#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

#include <memory>
#include <string>

struct SDL_Texture;

namespace Engine {

// A sprite (or a plain colour when it has none) drawn in its rectangle: stretched (Simple), nine-sliced
// by the sprite's border (Sliced), or partly drawn by a fill amount (Filled). A sprite missing from
// content draws as a labelled placeholder. A simple image draws its picture shifted by its material's
// "_MainTex" texture offset, repeating (0.25 moves it a quarter to the left, the cut part on the right). With an alpha hit-test threshold above zero the pointer only
// hits pixels at least that opaque.
class Image final : public ComponentOf<Image, Graphic>, public IRaycastFilter, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top, Left.
    enum class FillOrigin { Left, Right, Bottom, Top };

    // The sprite by content name; empty for none.
    const std::string& SpriteName() const { return spriteName; }
    void SetSprite(std::string name);
    // Hands in a sprite loaded elsewhere (the asset system).
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    std::shared_ptr<const Sprite> GetSprite() const;
    Type GetType() const { return type; }
    void SetType(Type t) { type = t; }
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount) { fillAmount = amount < 0.f ? 0.f : (amount > 1.f ? 1.f : amount); }
    // The slicing border: the image's own when set, else the sprite's.
    SpriteBorder Border() const;

    // Makes the rectangle the sprite's size.
    void SetNativeSize();

    // Maps a canvas point onto the sprite's texels (x right, y up from the bottom-left), following the
    // slicing for a sliced image.
    Vector2 TexelAt(Vector2 canvasPoint) const;

    void Draw(UiDrawContext& context) override;
    bool IsRaycastLocationValid(Vector2 canvasPoint) const override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    std::string TypeName() const override { return "Image"; }

    std::string spriteName;
    Type type = Type::Simple;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1.f;
    bool preserveAspect = false;
    SpriteBorder border;
    float alphaHitTestMinimumThreshold = 0.f;

private:
    void DrawSliced(UiDrawContext& context, SDL_Texture* texture, const Sprite& sprite, Color color) const;
    void DrawFilled(UiDrawContext& context, SDL_Texture* texture, Color color) const;
    // A simple image, its picture shifted by the material's "_MainTex" offset with repeat wrapping.
    void DrawWrapped(UiDrawContext& context, SDL_Texture* texture, const Rect& rect, Vector2 offset, Color color) const;

    mutable std::shared_ptr<const Sprite> sprite_;
};

} // namespace Engine
