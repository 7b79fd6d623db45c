/*
 * Converts between colours and their HTML text form. Hex digits and names both reduce to one
 * packed value with red in the top byte and alpha in the lowest, which FromRgba spreads into
 * floats.
 */
#include "engine/ui/HtmlColor.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace Engine {

namespace {

constexpr std::array<std::pair<const char*, std::uint32_t>, 22> kNames = {{
    {"red", 0xff0000ff},    {"cyan", 0x00ffffff},    {"blue", 0x0000ffff},  {"darkblue", 0x0000a0ff}, {"lightblue", 0xadd8e6ff},
    {"purple", 0x800080ff}, {"yellow", 0xffff00ff},  {"lime", 0x00ff00ff},  {"fuchsia", 0xff00ffff},  {"white", 0xffffffff},
    {"silver", 0xc0c0c0ff}, {"grey", 0x808080ff},    {"black", 0x000000ff}, {"orange", 0xffa500ff},   {"brown", 0xa52a2aff},
    {"maroon", 0x800000ff}, {"green", 0x008000ff},   {"olive", 0x808000ff}, {"navy", 0x000080ff},     {"teal", 0x008080ff},
    {"aqua", 0x00ffffff},   {"magenta", 0xff00ffff},
}};

int Hex(char c)
{
    // Returns -1 for a character that is not a hex digit, which the parser uses to reject the
    // text.
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

Color FromRgba(std::uint32_t v)
{
    return {((v >> 24) & 0xFF) / 255.f, ((v >> 16) & 0xFF) / 255.f, ((v >> 8) & 0xFF) / 255.f, (v & 0xFF) / 255.f};
}

} // namespace

std::optional<Color> ParseHtmlColor(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    if (text[0] == '#') {
        const std::string_view digits = text.substr(1);
        int values[8];
        // The bound of 8 protects `values`; longer input is rejected by the length checks below.
        for (std::size_t i = 0; i < digits.size() && i < 8; ++i) {
            values[i] = Hex(digits[i]);
            if (values[i] < 0) return std::nullopt;
        }
        std::uint32_t rgba = 0;
        if (digits.size() == 3 || digits.size() == 4) {
            for (std::size_t i = 0; i < 4; ++i) {
                // A missing alpha digit counts as F, so the colour is opaque.
                const int v = i < digits.size() ? values[i] : 15;
                // Multiplying by 17 doubles a digit: A is 10, and 170 is AA. "#F80" therefore
                // becomes FF8800FF.
                rgba = (rgba << 8) | static_cast<std::uint32_t>(v * 17);
            }
        } else if (digits.size() == 6 || digits.size() == 8) {
            // With six digits the last two places are filled with F, giving alpha FF.
            for (std::size_t i = 0; i < 8; ++i)
                rgba = (rgba << 4) | static_cast<std::uint32_t>(i < digits.size() ? values[i] : 15);
        } else {
            return std::nullopt;
        }
        return FromRgba(rgba);
    }
    for (const auto& [name, value] : kNames) {
        std::string_view n(name);
        if (n.size() != text.size()) continue;
        bool same = true;
        // Only the input is lowered, so the names in kNames must be lower case to match.
        for (std::size_t i = 0; i < n.size() && same; ++i) same = std::tolower(static_cast<unsigned char>(text[i])) == n[i];
        if (same) return FromRgba(value);
    }
    return std::nullopt;
}

std::string ToHtmlColor(Color color)
{
    const Color32 c = Color32::From(color);
    // Room for the hash sign, eight digits and the terminating zero.
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buffer;
}

} // namespace Engine
