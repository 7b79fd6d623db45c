/*
 * Turns a text component's public fields into layout settings, lays the text out in the object's
 * rectangle and draws the result. Settings gathers the fields along with the tag set and sprite
 * aspects that subclasses supply, and both the cached Layout and the preferred sizes are computed
 * from it. Draw takes the cached layout and applies character colours and tint to a copy, so
 * colour changes of that kind never cause a new layout.
 */
#include "engine/ui/TextGraphic.h"

#include "engine/core/RectTransform.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/UiDraw.h"

namespace Engine {

TextLayoutSettings TextGraphic::Settings() const
{
    TextLayoutSettings s;
    s.style.color = color;
    s.style.size = fontSize;
    s.style.bold = bold;
    s.tags = Tags();
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.spriteAspects = SpriteAspects();
    return s;
}

const TextLayoutResult& TextGraphic::Layout() const
{
    const Rect r = Transform() ? Transform()->LocalRect() : Rect{};
    // The fields are public and can change without notice, so the whole key is rebuilt and
    // compared on each call instead of relying on a dirty flag. The stored key starts at -1 by -1,
    // which no rectangle of non-negative size matches.
    CacheKey key{text, Settings(), r.width, r.height};
    if (!(key == cacheKey_)) {
        cache_ = LayoutText(text, key.settings, r.width, r.height);
        cacheKey_ = std::move(key);
    }
    return cache_;
}

float TextGraphic::PreferredWidth() const
{
    return PreferredTextWidth(text, Settings());
}

float TextGraphic::PreferredHeight() const
{
    return PreferredHeightForWidth(Transform() ? Transform()->LocalRect().width : 0.f);
}

float TextGraphic::PreferredHeightForWidth(float width) const
{
    return PreferredTextHeight(text, Settings(), width);
}

void TextGraphic::SetCharacterColor(int character, Color color)
{
    if (character < 0) return;
    // Colours set for an earlier text are discarded on the first write after a change; until then
    // CharacterColor and Draw ignore them by the same comparison.
    if (characterColorsText_ != text) {
        characterColors_.clear();
        characterColorsText_ = text;
    }
    // Skipped positions stay empty and keep their style colour: setting character 5 first makes
    // six entries, of which 0 to 4 hold nothing.
    if (static_cast<std::size_t>(character) >= characterColors_.size())
        characterColors_.resize(static_cast<std::size_t>(character) + 1);
    characterColors_[static_cast<std::size_t>(character)] = color;
}

std::optional<Color> TextGraphic::CharacterColor(int character) const
{
    if (character < 0 || characterColorsText_ != text || static_cast<std::size_t>(character) >= characterColors_.size())
        return std::nullopt;
    return characterColors_[static_cast<std::size_t>(character)];
}

void TextGraphic::ClearCharacterColors()
{
    characterColors_.clear();
    characterColorsText_.clear();
}

void TextGraphic::Draw(UiDrawContext& context)
{
    const RectTransform* t = Transform();
    const float alpha = tint_.a * context.groupAlpha;
    if (alpha <= 0.f || text.empty()) return;
    const TextLayoutResult& layout = Layout();
    const bool recolour = !characterColors_.empty() && characterColorsText_ == text;
    // Without a tint or own colours the cached layout is drawn directly, which saves copying it.
    if (tint_ == Color::White() && !recolour) {
        UiDraw::Text(context, t->LocalToWorld(), t->LocalRect(), layout, alpha, [this](int i) { return InlineSprite(i); });
        return;
    }
    // A copy, because `layout` refers to the cache and tinting that would build up from frame to
    // frame.
    TextLayoutResult tinted = layout;
    for (LaidItem& item : tinted.items) {
        if (recolour) {
            if (const std::optional<Color> own = CharacterColor(item.character)) item.style.color = *own;
        }
        // Only red, green and blue are multiplied here; the tint's alpha is already part of
        // `alpha` and would otherwise count twice.
        item.style.color = {item.style.color.r * tint_.r, item.style.color.g * tint_.g, item.style.color.b * tint_.b,
                            item.style.color.a};
    }
    UiDraw::Text(context, t->LocalToWorld(), t->LocalRect(), tinted, alpha, [this](int i) { return InlineSprite(i); });
}

std::vector<float> RichLabel::SpriteAspects() const
{
    std::vector<float> aspects;
    for (const std::string& name : sprites) {
        auto s = SpriteLibrary::Instance().Get(name);
        // A missing sprite or one of zero height is treated as square, which also avoids dividing
        // by zero. One entry is added per name, so indices stay aligned with `sprites`.
        aspects.push_back(s->Missing() || s->Height() == 0 ? 1.f
                                                           : static_cast<float>(s->Width()) / static_cast<float>(s->Height()));
    }
    return aspects;
}

std::shared_ptr<const Sprite> RichLabel::InlineSprite(int index) const
{
    if (index < 0 || index >= static_cast<int>(sprites.size())) return nullptr;
    return SpriteLibrary::Instance().Get(sprites[static_cast<std::size_t>(index)]);
}

} // namespace Engine
