#pragma once

#include "engine/ui/RichText.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLayoutSettings {
    RichStyle style;
    RichTagSet tags;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;
    bool wrap = true;                 // break lines at the box's width
    bool truncate = false;            // drop lines that do not fit the box's height
    std::vector<float> spriteAspects; // width / height of each inline sprite, by index
    bool operator==(const TextLayoutSettings&) const = default;
};

// One placed item; (x, y) is the top-left of its box, measured from the layout box's top-left with y
// going down.
struct LaidItem {
    RichItem::Kind kind = RichItem::Kind::Character;
    char32_t codepoint = 0;
    int spriteIndex = -1;
    RichStyle style;
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    // Which of the text's characters this is (TextLayoutResult::characterCount counts them).
    int character = 0;
};

struct TextLayoutResult {
    // The placed items: every character that shows, in text order. Spaces, line breaks and characters
    // on lines dropped by truncation take no item but keep their place in the character count.
    std::vector<LaidItem> items;
    int characterCount = 0; // the text's characters without its tags: letters, spaces, line breaks, sprites
    float width = 0.f;      // the widest line
    float height = 0.f;     // all lines
    int lineCount = 0;
};

// Lays text out in a box. Lines break at spaces between words and between any two characters of CJK
// text, except that closing punctuation and brackets (。，、？！）」… and .,;:?!)]}) never begin a line and
// opening brackets and quotes (（《「“ and ([{) never end one: the character before them, or the one after,
// moves with them. A word longer than the line breaks where it must. Each line is as tall as its tallest item; the
// lines after the first are spaced by their height times the line spacing.
TextLayoutResult LayoutText(std::string_view utf8, const TextLayoutSettings& settings, float boxWidth, float boxHeight);

float PreferredTextWidth(std::string_view utf8, const TextLayoutSettings& settings);
float PreferredTextHeight(std::string_view utf8, const TextLayoutSettings& settings, float width);

} // namespace Engine
