#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The style a run of rich text is drawn in.
struct RichStyle {
    Color color = Color::White();
    bool bold = false;
    int size = 30;
    float rotate = 0.f; // degrees, counter-clockwise, each character about its own centre
    bool operator==(const RichStyle&) const = default;
};

// One unit of parsed text: a character, an inline sprite or a line break.
struct RichItem {
    enum class Kind { Character, Sprite, LineBreak };
    Kind kind = Kind::Character;
    char32_t codepoint = 0;
    int spriteIndex = -1;
    RichStyle style;
};

// Which tags a text understands. Plain texts take none; texts with rich text take `<color>`, `<b>` and
// `<size>`; rich labels also take `<sprite=n>` and `<rotate="deg">`.
struct RichTagSet {
    bool styleTags = true;
    bool labelTags = false;
    bool operator==(const RichTagSet&) const = default;
};

// Splits UTF-8 text into items. Tags nest; a closing tag ends the latest open tag of its kind. A tag
// that is unknown, malformed, has a bad value or closes nothing is kept as literal text.
std::vector<RichItem> ParseRichText(std::string_view utf8, const RichStyle& base, RichTagSet tags);

// The text without its tags (what the reader sees, inline sprites left out).
std::string StripRichText(std::string_view utf8, RichTagSet tags);

} // namespace Engine
