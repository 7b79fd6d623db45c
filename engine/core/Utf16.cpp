/*
 * Converts text between UTF-8 and UTF-16 and measures or cuts UTF-8 text by UTF-16 code units, so
 * a code point from 0x10000 up counts as two. DecodeUtf8 reads one code point and moves the
 * caller's index on; the length, substring and ToUtf16 loops all step through it, so they agree on
 * how malformed bytes count. Malformed input becomes U+FFFD instead of an error; only a substring
 * start past the end throws.
 */
#include "engine/core/Utf16.h"

#include <stdexcept>

namespace Engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

// Needs i < s.size(). Every path advances i by at least one, so the callers' loops end. A bad
// sequence consumes only its first byte: E2 82 41 gives U+FFFD twice, then 'A'.
char32_t DecodeUtf8(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t cp;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    // The last continuation byte sits at i + extra, so it must lie inside the text before the loop
    // reads it.
    if (i + extra >= s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest code point for each count of extra bytes; rejects overlong forms such as C0 80,
    // which would decode to 0.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return cp;
}

// Does not check cp, so callers must not pass surrogates or values above 0x10FFFF. U+20AC becomes
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::size_t Utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) units += DecodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
    return units;
}

std::string Utf16Substring(std::string_view utf8, std::size_t start, std::size_t length)
{
    const std::size_t total = Utf16Length(utf8);
    if (start > total) throw std::out_of_range("substring start is beyond the end of the text");
    // Comparing with total - start avoids overflow in start + length when length is huge.
    const std::size_t end = (length == std::string_view::npos || length > total - start) ? total : start + length;
    std::string out;
    std::size_t unit = 0;
    for (std::size_t i = 0; i < utf8.size() && unit < end;) {
        const char32_t cp = DecodeUtf8(utf8, i);
        const std::size_t width = cp >= 0x10000 ? 2 : 1;
        const std::size_t first = unit;
        unit += width;
        // Ends at or before start, so it lies wholly outside the range.
        if (unit <= start) continue;
        // Inside [start, end) entirely, or one half of a pair cut by a bound.
        if (first >= start && unit <= end) AppendUtf8(out, cp);
        else AppendUtf8(out, kReplacement);
    }
    return out;
}

std::u16string ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = DecodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction, giving D83D and DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            // The low half is already used; without this step it would be read again as an
            // unpaired surrogate.
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

} // namespace Engine
