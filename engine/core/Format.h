#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Engine {

// A bad composite format: a lone brace, a bad index or alignment, or an index past the arguments.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of a composite format, kept with its .NET type's formatting rules.
class FormatArg {
public:
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) FormatArg(T v)
    {
        if constexpr (std::is_signed_v<T>) value_ = static_cast<std::int64_t>(v);
        else value_ = static_cast<std::uint64_t>(v);
    }
    FormatArg(bool v) : value_(v) {}
    FormatArg(char v) : value_(std::string(1, v)) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const std::string& v) : value_(v) {}

    // The argument as text under a format string ("F1", "0", "N0", ... or empty).
    std::string ToString(std::string_view spec) const;

private:
    std::variant<std::int64_t, std::uint64_t, bool, float, double, std::string> value_;
};

// .NET composite formatting: "{0}", "{1:F1}", "{0:0}", "{0:N0}", "{0,5}", "{0,-5:D2}", "{{" and "}}".
// Numbers format as .NET Core 3 and later do with the invariant culture: floats and doubles in the
// shortest text that reads back to the same value ("1.5", "2", "-5", "1E+15"), "F"/"N" on the exact
// value correctly rounded (ties to even), custom patterns ("0", "0.0", "#.##", "0,0") on 7 (float) or
// 15 (double) significant digits first, rounded half away from zero. A negative value keeps its sign
// even when it rounds to zero ("-0.0"). Throws FormatError on a bad format.
std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args)
{
    return FormatList(format, {FormatArg(args)...});
}

// .NET's default text of a number.
std::string ToString(float value);
std::string ToString(double value);
// A number under a .NET numeric format string.
std::string FormatNumber(double value, std::string_view spec);
std::string FormatNumber(float value, std::string_view spec);
std::string FormatNumber(std::int64_t value, std::string_view spec);

} // namespace Engine
