/*
 * Turns marked-up UTF-8 into a flat list of styled items in one pass over the bytes. Plain text is
 * not emitted as it is read: it gathers between plainStart and i, and is flushed in the style in
 * force when a recognised tag is reached or the text ends. Opening tags push onto a stack, closing
 * ones remove from it, and the current style is then rebuilt from the base and what is left.
 * Stripping runs the same parse and keeps just characters and line breaks, so both agree on what
 * counts as a tag.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/HtmlColor.h"
#include "engine/ui/Utf8Text.h"

#include <charconv>
#include <optional>

namespace Engine {

namespace {

struct Tag {
    std::string_view name;
    std::string_view value;
    bool closing = false;
    bool hasValue = false;
    std::size_t length = 0; // bytes, from '<' to '>' included
};

// Removes one matching pair of quotes, so "45" in either kind becomes 45; a lone or mismatched
// quote stays part of the value.
std::string_view Unquote(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// The tag starting at text[0] == '<', if it has the shape of one.
std::optional<Tag> ReadTag(std::string_view text)
{
    const std::size_t end = text.find('>');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(1, end - 1);
    // A second '<' before the '>' means this one is plain text: in `a < b <b>` the first is
    // refused here and the scan later finds `<b>` by itself.
    if (body.find('<') != std::string_view::npos || body.empty()) return std::nullopt;
    Tag tag;
    tag.length = end + 1;
    if (body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    const std::size_t eq = body.find('=');
    tag.name = body.substr(0, eq);
    if (eq != std::string_view::npos) {
        tag.hasValue = true;
        tag.value = Unquote(body.substr(eq + 1));
    }
    return tag;
}

std::optional<float> ParseNumber(std::string_view v)
{
    float out = 0.f;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole value must be used up, so `12px` is refused rather than read as 12.
    if (ec != std::errc() || ptr != v.data() + v.size()) return std::nullopt;
    return out;
}

enum class TagKind { Color, Bold, Size, Rotate };

// Copies the property a tag of `kind` sets from `value` into `style`.
void Apply(RichStyle& style, TagKind kind, const RichStyle& value)
{
    switch (kind) {
    case TagKind::Color: style.color = value.color; break;
    case TagKind::Bold: style.bold = value.bold; break;
    case TagKind::Size: style.size = value.size; break;
    case TagKind::Rotate: style.rotate = value.rotate; break;
    }
}

} // namespace

std::vector<RichItem> ParseRichText(std::string_view utf8, const RichStyle& base, RichTagSet tags)
{
    std::vector<RichItem> items;
    std::vector<std::pair<TagKind, RichStyle>> stack; // open tags with the style each one set
    RichStyle style = base;
    const bool any = tags.styleTags || tags.labelTags;

    // Reads `style` by reference at the time of the call, so pending text has to be flushed before
    // the style changes.
    auto literal = [&](std::string_view chunk) {
        for (char32_t c : UiText::Decode(chunk)) {
            // Dropping it makes a CR LF pair a single line break.
            if (c == '\r') continue;
            RichItem item;
            item.style = style;
            if (c == '\n') {
                item.kind = RichItem::Kind::LineBreak;
            } else {
                item.codepoint = c;
            }
            items.push_back(item);
        }
    };

    std::size_t i = 0, plainStart = 0;
    while (i < utf8.size()) {
        // Stepping by bytes cannot mistake part of a character for '<': in UTF-8 no multi-byte
        // character contains an ASCII byte.
        if (utf8[i] != '<' || !any) {
            ++i;
            continue;
        }
        const auto tag = ReadTag(utf8.substr(i));
        bool understood = false;
        if (tag) {
            std::optional<TagKind> kind;
            if (tag->name == "color" && tags.styleTags) kind = TagKind::Color;
            else if (tag->name == "b" && tags.styleTags) kind = TagKind::Bold;
            else if (tag->name == "size" && tags.styleTags) kind = TagKind::Size;
            else if (tag->name == "rotate" && tags.labelTags) kind = TagKind::Rotate;

            if (tag->name == "sprite" && tags.labelTags && !tag->closing && tag->hasValue) {
                const auto n = ParseNumber(tag->value);
                // Whole, non-negative numbers pass: 3 gives sprite 3, while 2.5 truncates to 2,
                // differs from itself and leaves the tag as text.
                if (n && *n >= 0.f && static_cast<float>(static_cast<int>(*n)) == *n) {
                    literal(utf8.substr(plainStart, i - plainStart));
                    RichItem item;
                    item.kind = RichItem::Kind::Sprite;
                    item.spriteIndex = static_cast<int>(*n);
                    item.style = style;
                    items.push_back(item);
                    understood = true;
                }
            } else if (kind && tag->closing && !tag->hasValue) {
                for (std::size_t k = stack.size(); k-- > 0;) {
                    if (stack[k].first != *kind) continue;
                    literal(utf8.substr(plainStart, i - plainStart));
                    // Tags opened after it stay in force until they close themselves.
                    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(k));
                    // Replaying the remaining tags over the base undoes just the closed one: after
                    // `<b><size=40>x</b>` bold is back to the base and size 40 still holds.
                    style = base;
                    for (const auto& [open, value] : stack) Apply(style, open, value);
                    understood = true;
                    break;
                }
            } else if (kind && !tag->closing) {
                RichStyle next = style;
                switch (*kind) {
                case TagKind::Color:
                    if (auto c = tag->hasValue ? ParseHtmlColor(tag->value) : std::nullopt) {
                        // The tag's alpha is scaled by the base's, so a faded text fades its
                        // coloured runs too: 0.5 over a base of 0.5 gives 0.25.
                        next.color = Color{c->r, c->g, c->b, c->a * base.color.a};
                        understood = true;
                    }
                    break;
                case TagKind::Bold:
                    next.bold = true;
                    understood = !tag->hasValue;
                    break;
                case TagKind::Size:
                    if (auto n = tag->hasValue ? ParseNumber(tag->value) : std::nullopt; n && *n > 0.f) {
                        next.size = static_cast<int>(*n);
                        understood = true;
                    }
                    break;
                case TagKind::Rotate:
                    if (auto n = tag->hasValue ? ParseNumber(tag->value) : std::nullopt) {
                        next.rotate = *n;
                        understood = true;
                    }
                    break;
                }
                if (understood) {
                    literal(utf8.substr(plainStart, i - plainStart));
                    stack.emplace_back(*kind, next);
                    style = next;
                }
            }
        }
        if (understood) {
            i += tag->length;
            plainStart = i;
        } else {
            // Just this byte is stepped over and plainStart stays put, so a refused tag goes out
            // with the text around it.
            ++i;
        }
    }
    literal(utf8.substr(plainStart));
    return items;
}

std::string StripRichText(std::string_view utf8, RichTagSet tags)
{
    std::string out;
    for (const RichItem& item : ParseRichText(utf8, RichStyle{}, tags)) {
        if (item.kind == RichItem::Kind::Character) UiText::Append(out, item.codepoint);
        else if (item.kind == RichItem::Kind::LineBreak) out.push_back('\n');
    }
    return out;
}

} // namespace Engine
