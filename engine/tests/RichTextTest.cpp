/*
 * Follows text from a tagged UTF-8 string to placed characters: parsing into styled items,
 * breaking them into lines, measuring, and counting in UTF-16 units. Parsed items are flattened to
 * a short string by Describe, so that one case is one table row. Layout expectations are built
 * from the font's own advances and line heights instead of fixed pixels, so they do not depend on
 * one particular font size table.
 */
#include "engine/ui/RichText.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// The parsed items written back as a compact description: characters as themselves, styles in
// brackets where they change, sprites as {n}.
std::string Describe(const std::vector<RichItem>& items)
{
    std::string out;
    // Starts as the default style, so text that opens unstyled gets no bracket at all.
    RichStyle last;
    for (const RichItem& item : items) {
        // A change writes the whole new style, not the difference, and a return to the default
        // gives an empty pair: "<b>粗<size=40>大</size></b>小" becomes "[b]粗[bs40]大[]小". The 30 below
        // is the default size, which is left unwritten.
        if (!(item.style == last)) {
            out += "[";
            if (item.style.bold) out += "b";
            if (item.style.size != 30) out += "s" + std::to_string(item.style.size);
            if (item.style.rotate != 0.f) out += "r" + std::to_string(static_cast<int>(item.style.rotate));
            // Only the green channel is written, rounded back to a byte: #008000 gives c128 and
            // yellow gives c255. That is enough to tell apart the colours used in the table.
            if (!(item.style.color == Color::White()))
                out += "c" + std::to_string(static_cast<int>(item.style.color.g * 255.f + 0.5f));
            out += "]";
            last = item.style;
        }
        if (item.kind == RichItem::Kind::Sprite) out += "{" + std::to_string(item.spriteIndex) + "}";
        else if (item.kind == RichItem::Kind::LineBreak) out += "|";
        else UiText::Append(out, item.codepoint);
    }
    return out;
}

TEST(RichText, TagsNestAndAnythingElseStaysLiteral)
{
    struct Case {
        const char* input;
        RichTagSet tags;
        const char* expected;
    };
    // The second flag is what turns <sprite=1> into an item; without it the tag stays in the text.
    // With both flags off even <b> is literal, but a newline still becomes a line break.
    const RichTagSet label{true, true}, text{true, false}, plain{false, false};
    // Closing tags need not match the innermost open one. In the row
    // "<b>a<color=green>b</b>c</color>d" the </b> ends bold while the colour is still open, so c
    // keeps the colour alone.
    const Case cases[] = {
        {"<color=yellow>Loading</color>", text, "[c255]Loading"},
        {"<color=#008000>绿</color>色", text, "[c128]绿[]色"},
        {"<b>粗<size=40>大</size></b>小", text, "[b]粗[bs40]大[]小"},
        {"<b>a<color=green>b</b>c</color>d", text, "[b]a[bc128]b[c128]c[]d"},
        {"a<i>b</i>", text, "a<i>b</i>"},
        {"<color=nope>x</color>", text, "<color=nope>x</color>"},
        {"x</b>y", text, "x</b>y"},
        {"<size=40", text, "<size=40"},
        {"价格{0}<sprite=1>解锁", label, "价格{0}{1}解锁"},
        {"<sprite=1>", text, "<sprite=1>"},
        {"<rotate=\"90\">经文</rotate>", label, "[r90]经文"},
        {"<b>不</b>", plain, "<b>不</b>"},
        {"一\n二", plain, "一|二"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Describe(ParseRichText(c.input, RichStyle{}, c.tags)), c.expected);
    }
    // Stripping removes the sprite along with the tags and leaves no character in its place.
    EXPECT_EQ(StripRichText("<color=red>精魄</color>不足<sprite=0>", label), "精魄不足");
}

TEST(RichText, CjkBreaksBetweenAnyTwoCharactersAndLatinAtSpaces)
{
    TextLayoutSettings s;
    s.style.size = 20;
    s.tags = {true, false};
    const float cjk = FontLibrary::Instance().Advance(U'一', 20, false);
    // Room for four characters but not for a fifth, so the nine below wrap as 4, 4 and 1.
    const float width = cjk * 4.5f;

    const auto chinese = LayoutText("一二三四五六七八九", s, width, 0.f);
    EXPECT_EQ(chinese.lineCount, 3);

    // "alpha beta" is ten characters and the width is eleven times that of 'a', so the third word
    // has to wrap.
    const auto latin = LayoutText("alpha beta gamma", s, FontLibrary::Instance().Advance('a', 20, false) * 11.f, 0.f);
    ASSERT_EQ(latin.lineCount, 2);
    // "gamma" begins the second line.
    float secondLineY = -1.f;
    char32_t firstOnSecond = 0;
    for (const LaidItem& item : latin.items) {
        // Both lines have one size, so a larger y means a later line. The secondLineY check keeps
        // the first such character from being overwritten by those after it.
        if (item.y > latin.items.front().y && secondLineY < 0.f) {
            secondLineY = item.y;
            firstOnSecond = item.codepoint;
        }
    }
    EXPECT_EQ(firstOnSecond, U'g');

    // A word longer than the line breaks where it must.
    EXPECT_GE(LayoutText("abcdefghijklmnopqrstuvwxyz", s, cjk * 3.f, 0.f).lineCount, 2);
}

TEST(RichText, ClosingPunctuationNeverBeginsALineAndOpeningNeverEndsOne)
{
    struct Case {
        const char* text;
        const char* fits;  // what the box is exactly wide enough for
        const char* lines; // the characters shown on each line, lines parted by '|'
    };
    // In the first row the box holds three characters, so "。" would begin line two. The character
    // before it moves down as well, giving "一二", "三。四", "五". For an opening bracket it is the
    // bracket itself that moves, as in "一二（三）四".
    const Case cases[] = {
        {"一二三。四五", "一二三", "一二|三。四|五"},
        {"一二三，四", "一二三", "一二|三，四"},
        {"一二三……", "一二三", "一二|三……"},
        {"一二三」", "一二三", "一二|三」"},
        {"你好吗?", "你好吗", "你好|吗?"},
        {"一二（三）四", "一二（", "一二|（三）|四"},
        {"一二“三四”", "一二“", "一二|“三|四”"},
        {"一二(三)", "一二(", "一二|(三)"},
        {"xx ( y", "xx (", "xx|(y"},
        // Nothing else on the line: the break goes where it must.
        {"。。。。", "。。", "。。|。。"},
    };
    TextLayoutSettings s;
    s.style.size = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The width is measured with the same settings the layout uses, so the box fits that
        // string and no more. Truncation is not switched on here, so the height of 0 drops no
        // lines.
        const TextLayoutResult laid = LayoutText(c.text, s, PreferredTextWidth(c.fits, s), 0.f);
        std::string lines;
        float y = laid.items.empty() ? 0.f : laid.items.front().y;
        for (const LaidItem& item : laid.items) {
            // The text has one size, so y changes only from line to line. Spaces are not among the
            // placed items, which is why "xx ( y" reads back as "xx|(y".
            if (item.y > y) lines += "|";
            y = item.y;
            UiText::Append(lines, item.codepoint);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(RichText, PreferredHeightGrowsByLinesAndTheirSpacing)
{
    TextLayoutSettings s;
    s.style.size = 24;
    s.tags = {true, true};
    const float line = static_cast<float>(FontLibrary::Instance().LineHeight(24));
    const float cjk = FontLibrary::Instance().Advance(U'字', 24, false);

    // Empty text takes no height, not the height of one empty line.
    EXPECT_FLOAT_EQ(PreferredTextHeight("", s, 700.f), 0.f);
    EXPECT_FLOAT_EQ(PreferredTextHeight("一行字", s, 700.f), line);
    EXPECT_FLOAT_EQ(PreferredTextHeight("两行\n文字", s, 700.f), 2.f * line);
    EXPECT_FLOAT_EQ(PreferredTextHeight("字字字字字字", s, cjk * 3.f), 2.f * line);
    s.lineSpacing = 1.5f;
    // Spacing scales the step from one line to the next, not the first line: three lines at 1.5
    // take 1 + 2 × 1.5 = 4 line heights.
    EXPECT_FLOAT_EQ(PreferredTextHeight("一\n二\n三", s, 700.f), line + 2.f * 1.5f * line);
    // A bigger size on one line makes that line taller.
    s.lineSpacing = 1.f;
    EXPECT_FLOAT_EQ(PreferredTextHeight("小<size=48>大</size>", s, 700.f),
                    static_cast<float>(FontLibrary::Instance().LineHeight(48)));
    EXPECT_NEAR(PreferredTextWidth("字字", s), 2.f * cjk, 1e-3f);
}

TEST(RichText, TruncatingDropsLinesThatDoNotFitAndAlignmentPlacesTheBlock)
{
    TextLayoutSettings s;
    s.style.size = 20;
    s.truncate = true;
    const float line = static_cast<float>(FontLibrary::Instance().LineHeight(20));
    // A height of 2.2 lines holds two whole lines; the third would only partly fit and is dropped.
    EXPECT_EQ(LayoutText("一\n二\n三", s, 500.f, line * 2.2f).lineCount, 2);

    s.truncate = false;
    s.alignment = TextAnchor::LowerRight;
    // Positions count from the top left with y downwards, so at LowerRight the right edge meets
    // the width and the line's bottom meets the height, here within one pixel.
    const auto laid = LayoutText("一", s, 500.f, 100.f);
    ASSERT_EQ(laid.items.size(), 1u);
    EXPECT_NEAR(laid.items[0].x + laid.items[0].width, 500.f, 1e-3f);
    EXPECT_NEAR(laid.items[0].y + line, 100.f, 1.f);
}

TEST(RichText, Utf16CountsAndTruncationKeepCharactersWhole)
{
    EXPECT_EQ(UiText::Utf16Length("悟空"), 2u);
    EXPECT_EQ(UiText::Utf16Length("a😀"), 3u); // outside the basic plane: two units
    // The emoji needs two units, which with "a" makes three. It is dropped whole, leaving the
    // result one unit under the limit instead of ending in half a surrogate pair.
    EXPECT_EQ(UiText::TruncateUtf16("a😀b", 2), "a");
    EXPECT_EQ(UiText::TruncateUtf16("悟空八戒", 3), "悟空八");
    std::string s = "八戒";
    UiText::PopCharacter(s);
    EXPECT_EQ(s, "八");
    // Two bytes of a three-byte sequence: each becomes its own replacement character, so damaged
    // input neither fails nor disappears.
    EXPECT_EQ(UiText::Decode("\xE4\xB8"), std::u32string(U"\uFFFD\uFFFD")); // a cut-off character
}

} // namespace
