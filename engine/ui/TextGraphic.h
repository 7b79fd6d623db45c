#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Sprite;

// What `Text` and `RichLabel` share: the text, its font size and style, alignment, line spacing and
// overflow, layout in the object's rectangle and the preferred size for layout groups.
class TextGraphic : public Graphic, public ILayoutElement {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    int FontSize() const { return fontSize; }
    void SetFontSize(int size) { fontSize = size; }

    // The size the text takes unwrapped, and its height when wrapped at a width.
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float PreferredHeightForWidth(float width) const;
    // The layout in the current rectangle (cached until something changes).
    const TextLayoutResult& Layout() const;
    TextLayoutSettings Settings() const;

    // Per-character colours, indexed like the layout's characters (`LaidItem::character`): a character
    // given one is drawn in it instead of its own style colour (still under the tint and the canvas
    // groups' alpha), whatever the text's own alpha. They belong to the text they were given for and
    // are dropped when the text changes.
    void SetCharacterColor(int character, Color color);
    std::optional<Color> CharacterColor(int character) const;
    void ClearCharacterColors();

    void Draw(UiDrawContext& context) override;

    std::string text;
    int fontSize = 30;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;

protected:
    virtual RichTagSet Tags() const = 0;
    virtual std::vector<float> SpriteAspects() const { return {}; }
    virtual std::shared_ptr<const Sprite> InlineSprite(int) const { return nullptr; }

private:
    struct CacheKey {
        std::string text;
        TextLayoutSettings settings;
        float width = -1.f, height = -1.f;
        bool operator==(const CacheKey&) const = default;
    };
    mutable CacheKey cacheKey_;
    mutable TextLayoutResult cache_;
    std::vector<std::optional<Color>> characterColors_;
    std::string characterColorsText_; // the text the colours were given for
};

// A text label. With rich text on (the default) it takes `<color>`, `<b>` and `<size>` tags.
class Text final : public ComponentOf<Text, TextGraphic> {
public:
    Text() { color = Color{50.f / 255.f, 50.f / 255.f, 50.f / 255.f, 1.f}; }
    std::string TypeName() const override { return "Text"; }

    bool richText = true;

protected:
    RichTagSet Tags() const override { return {richText, false}; }
};

// A rich-text label: the tags of Text, plus inline sprites `<sprite=n>` (the n-th name of `sprites`)
// and per-character rotation `<rotate="deg">`.
class RichLabel final : public ComponentOf<RichLabel, TextGraphic> {
public:
    std::string TypeName() const override { return "RichLabel"; }

    std::vector<std::string> sprites;

protected:
    RichTagSet Tags() const override { return {true, true}; }
    std::vector<float> SpriteAspects() const override;
    std::shared_ptr<const Sprite> InlineSprite(int index) const override;
};

} // namespace Engine
