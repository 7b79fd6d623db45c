/*
 * Reduces UTF-8 text to an identifier by decoding one code point at a time and copying the
 * original bytes of those it keeps. The decoder reports how many bytes it used, and the loop
 * advances by that length whether or not the character is kept, so a broken sequence costs one
 * byte and the scan still ends.
 */
#include "framework/utility/Extension.h"

#include <cwctype>
#include <locale>

namespace Corvale::Framework::Runtime {

namespace {

// One code point from UTF-8; a broken sequence yields U+FFFD and moves one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& at, std::size_t& length)
{
    const auto b0 = static_cast<unsigned char>(text[at]);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || at + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
        length = 1;
        return 0xFFFD;
    }
    char32_t cp = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1F) : extra == 2 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    length = static_cast<std::size_t>(extra) + 1;
    return cp;
}

bool IsLetter(char32_t cp)
{
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    if (cp == 0xFFFD) return false;
    // Built once, on the first non-ASCII character. If C.UTF-8 cannot be constructed the classic
    // locale takes its place, so which non-ASCII letters count depends on the locales of the
    // system.
    static const std::locale utf8 = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::exception&) {
            return std::locale::classic();
        }
    }();
    return std::isalpha(static_cast<wchar_t>(cp), utf8);
}

} // namespace

std::string Extension::ConvertToAlphanumeric(std::string_view input)
{
    std::string kept;
    bool leading = true;
    for (std::size_t at = 0; at < input.size();) {
        std::size_t length = 1;
        const char32_t cp = NextCodePoint(input, at, length);
        const bool digit = cp >= '0' && cp <= '9';
        if (digit || cp == '_' || IsLetter(cp)) {
            // Only digits before the first kept character are dropped; an underscore ends that
            // stretch too, so "12_a3" gives "_a3".
            if (!(leading && digit)) {
                kept.append(input.substr(at, length));
                leading = false;
            }
        }
        at += length;
    }
    return kept;
}

} // namespace Corvale::Framework::Runtime
