#include "data/logic/LogicFormat.h"

#include <charconv>
#include <vector>

namespace Halvek::Logic {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args)
{
    const std::vector<std::string_view> values(args);
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            const auto close = format.find('}', i);
            if (close != std::string_view::npos) {
                std::size_t index = 0;
                const auto digits = format.substr(i + 1, close - i - 1);
                const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
                if (ec == std::errc() && ptr == digits.data() + digits.size() && index < values.size()) {
                    out += values[index];
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

std::string FloatText(float value)
{
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) {
        return "0";
    }
    std::string text(buffer, ptr);
    return text == "-0" ? "0" : text;
}

} // namespace Halvek::Logic
