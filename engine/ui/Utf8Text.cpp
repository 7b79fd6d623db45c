/*
 * Converts UI text between UTF-8 and code points and measures or cuts it in UTF-16 units. Decoding
 * is left to DecodeUtf8, which moves the index it is given past what it read, so the loops here
 * have no step of their own.
 */
#include "engine/ui/Utf8Text.h"

#include "engine/core/Utf16.h"

namespace Engine::UiText {

std::u32string Decode(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) out.push_back(DecodeUtf8(utf8, i));
    return out;
}

void Append(std::string& out, char32_t c)
{
    AppendUtf8(out, c);
}

std::string Encode(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text) Append(out, c);
    return out;
}

std::size_t Utf16Length(std::string_view utf8)
{
    return Engine::Utf16Length(utf8);
}

std::string TruncateUtf16(std::string_view utf8, std::size_t limit)
{
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t j = i;
        // A code point from 0x10000 up needs two UTF-16 units. With limit 2, "a" and one such
        // character keep only the "a", since 1 + 2 passes the limit.
        const std::size_t w = DecodeUtf8(utf8, j) >= 0x10000 ? 2 : 1;
        if (units + w > limit) break;
        units += w;
        i = j;
    }
    return std::string(utf8.substr(0, i));
}

void PopCharacter(std::string& utf8)
{
    if (utf8.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a two-byte "é" goes as a
    // whole.
    std::size_t i = utf8.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) --i;
    utf8.erase(i);
}

} // namespace Engine::UiText
