#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// The system's texts are UTF-8 in memory, but their lengths and positions are counted in UTF-16 code
// units, as the texts' own rules count characters. Malformed UTF-8 bytes count as one unit each and come
// out as U+FFFD.

std::size_t Utf16Length(std::string_view utf8);

// The text from UTF-16 unit `start`, `length` units long (to the end when npos or too long).
// A start beyond the end throws std::out_of_range; half of a surrogate pair comes out as U+FFFD.
std::string Utf16Substring(std::string_view utf8, std::size_t start, std::size_t length = std::string_view::npos);

std::u16string ToUtf16(std::string_view utf8);
// Decodes the code point at byte `i` and moves `i` past it; a malformed or overlong sequence gives U+FFFD
// and moves on by one byte.
char32_t DecodeUtf8(std::string_view utf8, std::size_t& i);
void AppendUtf8(std::string& out, char32_t codepoint);
std::string ToUtf8(std::u16string_view utf16);

} // namespace Engine
