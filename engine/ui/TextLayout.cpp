/*
 * Lays rich text out in four passes: parse it into items, break the items into lines, measure the
 * lines, then align and place what is kept. Lines are filled greedily, and an overflowing line
 * gives up the cells after its last permitted break. Cells refer to the parsed items by index, and
 * that index becomes the character number of the placed item, so it must keep counting spaces and
 * line breaks. The preferred-size functions run the same layout with adjusted settings, which
 * keeps measuring and drawing in agreement.
 */
#include "engine/ui/TextLayout.h"

#include "engine/render/FontLibrary.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace Engine {

namespace {

bool IsCjk(char32_t c)
{
    // A deliberately simple block test: code points from 0xFFF0 up, including those beyond 16
    // bits, count as not CJK.
    return c >= 0x2E80 && c < 0xFFF0;
}
bool IsSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == 0x3000;
}

struct Cell {
    std::size_t item;
    float advance;
};

struct Line {
    std::vector<Cell> cells;
    int emptySize = 0; // font size of an empty line
};

float ItemAdvance(const RichItem& item, const TextLayoutSettings& s)
{
    if (item.kind == RichItem::Kind::Sprite) {
        // A sprite index with no known aspect is laid out as a square of the font size.
        const float aspect = item.spriteIndex >= 0 && item.spriteIndex < static_cast<int>(s.spriteAspects.size())
            ? s.spriteAspects[static_cast<std::size_t>(item.spriteIndex)]
            : 1.f;
        return static_cast<float>(item.style.size) * aspect;
    }
    // A tab is a fixed four spaces wide wherever it stands; there are no tab stops.
    if (item.codepoint == '\t') return FontLibrary::Instance().Advance(' ', item.style.size, item.style.bold) * 4.f;
    return FontLibrary::Instance().Advance(item.codepoint, item.style.size, item.style.bold);
}

// Closing punctuation and brackets never begin a line; opening brackets and quotes never end one.
constexpr std::u32string_view kClosing = U"。，、；：？！）》」』】〕〉］｝…\u201D\u2019.,;:?!)]}";
constexpr std::u32string_view kOpening = U"（《「『【〔〈［｛\u201C\u2018([{";

bool IsClosing(char32_t c)
{
    return kClosing.find(c) != std::u32string_view::npos;
}
bool IsOpening(char32_t c)
{
    return kOpening.find(c) != std::u32string_view::npos;
}

// `lastShown` is the last item before the break that is not a space: an opening bracket keeps the
// spaces after it on its line, and the word after them too.
bool BreakAllowedBefore(const RichItem& prev, const RichItem& next, const RichItem& lastShown)
{
    const bool prevChar = prev.kind == RichItem::Kind::Character;
    const bool nextChar = next.kind == RichItem::Kind::Character;
    // The order of these tests matters. The bracket rules come first so that they win over a
    // space: in "a )" the closing bracket may not start a line although a space precedes it.
    if (nextChar && IsClosing(next.codepoint)) return false;
    if (lastShown.kind == RichItem::Kind::Character && IsOpening(lastShown.codepoint)) return false;
    if (prevChar && IsSpace(prev.codepoint)) return true;
    if (nextChar && IsSpace(next.codepoint)) return false;
    if (!prevChar || !nextChar) return true; // around inline sprites
    // Two letters of a Latin word give no break, while a CJK character on either side is enough to
    // allow one.
    return IsCjk(prev.codepoint) || IsCjk(next.codepoint);
}

// Trailing spaces are left out, but spaces before a visible item count. Advances of 10, 5, 10 and
// 5 for "a b " give 25, not 30.
float VisibleWidth(const Line& line, const std::vector<RichItem>& items)
{
    float w = 0.f, trailing = 0.f;
    for (const Cell& c : line.cells) {
        const RichItem& it = items[c.item];
        if (it.kind == RichItem::Kind::Character && IsSpace(it.codepoint)) {
            trailing += c.advance;
        } else {
            w += trailing + c.advance;
            trailing = 0.f;
        }
    }
    return w;
}

} // namespace

TextLayoutResult LayoutText(std::string_view utf8, const TextLayoutSettings& s, float boxWidth, float boxHeight)
{
    TextLayoutResult result;
    const std::vector<RichItem> items = ParseRichText(utf8, s.style, s.tags);
    result.characterCount = static_cast<int>(items.size());
    // Empty text has no lines at all, whereas a single line break yields two empty ones.
    if (items.empty()) return result;
    const float maxWidth = s.wrap ? std::max(boxWidth, 0.f) : std::numeric_limits<float>::infinity();

    // Whether the line may break before `next`, which follows its first `count` cells.
    auto breakAllowed = [&items](const Line& line, std::size_t count, const RichItem& next) {
        // `count` must be at least 1, as both index computations subtract one from it.
        const RichItem& prev = items[line.cells[count - 1].item];
        std::size_t shown = count - 1;
        while (shown > 0 && items[line.cells[shown].item].kind == RichItem::Kind::Character &&
               IsSpace(items[line.cells[shown].item].codepoint))
            --shown;
        return BreakAllowedBefore(prev, next, items[line.cells[shown].item]);
    };

    std::vector<Line> lines(1);
    float lineWidth = 0.f;
    std::size_t lastBreak = 0; // a line may break before this cell (0: nowhere yet)
    for (std::size_t i = 0; i < items.size(); ++i) {
        const RichItem& item = items[i];
        if (item.kind == RichItem::Kind::LineBreak) {
            // Both the line being ended and the new one take the break's font size; it is used
            // only if the line stays without cells.
            lines.back().emptySize = item.style.size;
            lines.emplace_back();
            lines.back().emptySize = item.style.size;
            lineWidth = 0.f;
            lastBreak = 0;
            continue;
        }
        const float advance = ItemAdvance(item, s);
        Line& line = lines.back();
        const bool space = item.kind == RichItem::Kind::Character && IsSpace(item.codepoint);
        // The position before the current item may itself be the break, in which case nothing but
        // this item moves to the next line.
        if (!line.cells.empty() && breakAllowed(line, line.cells.size(), item)) lastBreak = line.cells.size();
        // Spaces never cause a wrap and may hang past the edge. The first cell is accepted however
        // wide it is, so each line makes progress, and the 0.01 absorbs rounding.
        if (!line.cells.empty() && !space && lineWidth + advance > maxWidth + 0.01f) {
            Line next;
            next.emptySize = item.style.size;
            // With every advance 10 and a box 50 wide, "ab cdef" overflows at "e": the last break
            // is 3, so "c" and "d" move down and the new line starts at width 20. With no break
            // the line stays whole and the item alone starts the next one, splitting the word.
            if (lastBreak > 0) {
                next.cells.assign(line.cells.begin() + static_cast<std::ptrdiff_t>(lastBreak), line.cells.end());
                line.cells.erase(line.cells.begin() + static_cast<std::ptrdiff_t>(lastBreak), line.cells.end());
            }
            // Growing the vector can invalidate `line`, so from here on the current line is
            // reached through `lines.back()`.
            lines.push_back(std::move(next));
            Line& moved = lines.back();
            // Spaces that led the moved part stay behind.
            while (!moved.cells.empty() && items[moved.cells.front().item].kind == RichItem::Kind::Character &&
                   IsSpace(items[moved.cells.front().item].codepoint)) {
                moved.cells.erase(moved.cells.begin());
            }
            lineWidth = 0.f;
            for (const Cell& c : moved.cells) lineWidth += c.advance;
            // Break positions are cell indices within a line, so they are worked out afresh for
            // the moved cells, including the position before the item about to be added.
            lastBreak = 0;
            for (std::size_t k = 1; k < moved.cells.size(); ++k) {
                if (breakAllowed(moved, k, items[moved.cells[k].item])) lastBreak = k;
            }
            if (!moved.cells.empty() && breakAllowed(moved, moved.cells.size(), item)) lastBreak = moved.cells.size();
        }
        lines.back().cells.push_back({i, advance});
        lineWidth += advance;
    }

    FontLibrary& fonts = FontLibrary::Instance();
    struct Metrics {
        float height, ascent, width, top;
    };
    std::vector<Metrics> metrics;
    float bottom = 0.f;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float height = 0.f, ascent = 0.f;
        if (line.cells.empty()) {
            // An empty line still needs a height, taken from its recorded font size or, when that
            // is not positive, from the base style.
            const int size = line.emptySize > 0 ? line.emptySize : s.style.size;
            height = static_cast<float>(fonts.LineHeight(size));
            ascent = static_cast<float>(fonts.Ascent(size));
        }
        for (const Cell& c : line.cells) {
            const int size = items[c.item].style.size;
            // Height and ascent are maximised separately, so they may come from items of different
            // sizes.
            height = std::max(height, static_cast<float>(fonts.LineHeight(size)));
            ascent = std::max(ascent, static_cast<float>(fonts.Ascent(size)));
        }
        // Lines after the first are spaced by their height times the line spacing.
        const float top = li == 0 ? 0.f : bottom + (s.lineSpacing - 1.f) * height;
        metrics.push_back({height, ascent, VisibleWidth(line, items), top});
        bottom = top + height;
    }

    // Lines that would stick out of the box are dropped when the text truncates.
    std::size_t kept = lines.size();
    if (s.truncate) {
        for (std::size_t li = 0; li < lines.size(); ++li) {
            if (metrics[li].top + metrics[li].height > boxHeight + 0.5f) {
                kept = li;
                break;
            }
        }
    }
    // Measured over the kept lines only, so that vertical alignment positions what is really
    // shown.
    const float total = kept == 0 ? 0.f : metrics[kept - 1].top + metrics[kept - 1].height;

    // Relies on TextAnchor listing three columns in each of three rows: MiddleRight is 5, giving
    // column 2 and row 1. Reordering the enum would break this.
    const int column = static_cast<int>(s.alignment) % 3;
    const int row = static_cast<int>(s.alignment) / 3;
    // The offset goes negative when the text is taller than the box: 140 in a box of 100,
    // middle-aligned, starts at -20 and overhangs equally on both sides.
    const float blockTop = row == 0 ? 0.f : (boxHeight - total) * (row == 1 ? 0.5f : 1.f);
    for (std::size_t li = 0; li < kept; ++li) {
        const Line& line = lines[li];
        const Metrics& m = metrics[li];
        const float lineTop = blockTop + m.top;
        // The line width excludes trailing spaces, so right-aligned lines end flush at their last
        // visible item.
        float x = column == 0 ? 0.f : (boxWidth - m.width) * (column == 1 ? 0.5f : 1.f);
        for (const Cell& c : line.cells) {
            const RichItem& it = items[c.item];
            LaidItem laid;
            laid.kind = it.kind;
            laid.codepoint = it.codepoint;
            laid.spriteIndex = it.spriteIndex;
            laid.style = it.style;
            laid.character = static_cast<int>(c.item);
            laid.x = x;
            laid.width = c.advance;
            if (it.kind == RichItem::Kind::Sprite) {
                laid.height = static_cast<float>(it.style.size);
                // Sprites are centred in the line's height, while characters below are shifted to
                // a common baseline: in a line of ascent 24, one of ascent 16 is placed 8 lower.
                laid.y = lineTop + (m.height - laid.height) * 0.5f;
            } else {
                laid.height = static_cast<float>(fonts.LineHeight(it.style.size));
                laid.y = lineTop + m.ascent - static_cast<float>(fonts.Ascent(it.style.size));
            }
            // A space yields no item but still moves `x` on.
            if (!(it.kind == RichItem::Kind::Character && IsSpace(it.codepoint))) result.items.push_back(laid);
            x += c.advance;
        }
        result.width = std::max(result.width, m.width);
    }
    result.height = total;
    result.lineCount = static_cast<int>(kept);
    return result;
}

float PreferredTextWidth(std::string_view utf8, const TextLayoutSettings& settings)
{
    TextLayoutSettings s = settings;
    s.wrap = false;
    // Must be off, as the box is 0 high and truncation would drop the lines.
    s.truncate = false;
    s.alignment = TextAnchor::UpperLeft;
    return LayoutText(utf8, s, 0.f, 0.f).width;
}

float PreferredTextHeight(std::string_view utf8, const TextLayoutSettings& settings, float width)
{
    // Wrapping stays as the caller set it, so `width` affects the line count only when it is on.
    TextLayoutSettings s = settings;
    s.truncate = false;
    s.alignment = TextAnchor::UpperLeft;
    return LayoutText(utf8, s, width, 0.f).height;
}

} // namespace Engine
