#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::UiText {

// UTF-8 helpers for the UI's text handling. An invalid byte decodes as U+FFFD and moves on by one byte.
std::u32string Decode(std::string_view utf8);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t codepoint);
// The length in UTF-16 code units, which is how the game counts characters.
std::size_t Utf16Length(std::string_view utf8);
// The longest prefix of at most `units` UTF-16 code units, never splitting a character.
std::string TruncateUtf16(std::string_view utf8, std::size_t units);
// Removes the last character (for backspace).
void PopCharacter(std::string& utf8);

} // namespace Engine::UiText
