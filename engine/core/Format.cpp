/*
 * Turns numbers and composite format strings into text by .NET's rules. FormatList parses items
 * such as {0,-8:F2}, gets each argument's text from FormatArg::ToString and pads it. Numbers go on
 * to FormatInteger or FormatFloating, which read the spec as a standard letter or else as a custom
 * pattern. Fixed, General and Custom print from a Decimal, so choosing the digits stays apart from
 * laying them out. Magnitude and sign travel separately, and the minus is joined on at the end. A
 * malformed composite format throws FormatError.
 */
#include "engine/core/Format.h"

#include "engine/core/Utf16.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace Engine {

namespace {

// A non-negative decimal 0.d1d2d3... x 10^point, the shape .NET's formatter works on. No digits is zero.
struct Decimal {
    // 12.5 is held as "125" with point 2, and 0.05 as "5" with point -1.
    std::string digits;
    int point = 0;
};

// Makes the first digit non-zero, on which General's thresholds and the count of significant
// digits depend. Each dropped zero lowers the point by one: 0.05 read as "005" with point 1
// becomes "5" with point -1.
void StripLeadingZeros(Decimal& d)
{
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.point -= static_cast<int>(lead);
    if (d.digits.empty()) d.point = 0;
}

// The sign stays even when rounding leaves only zeros: -0.001 under F2 prints -0.00.
std::string Signed(bool negative, const std::string& body)
{
    std::string out;
    out.reserve(body.size() + 1);
    if (negative) out.push_back('-');
    out.append(body);
    return out;
}

// Parses "d.ddde+XX" as printed by to_chars or printf.
Decimal FromScientific(const char* text)
{
    Decimal d;
    const char* p = text;
    for (; *p && *p != 'e' && *p != 'E'; ++p) {
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    }
    const int exponent = *p ? std::atoi(p + 1) : 0;
    // Scientific text has one digit before its point and a Decimal has none, hence the plus one:
    // 1.25e+01 gives "125" with point 2.
    d.point = exponent + 1;
    StripLeadingZeros(d);
    return d;
}

// Yields the fewest digits that read back as the same value. A float arrives widened to double,
// and casting it back makes the search run among floats, so 0.1f gives "1" and not the long tail
// of its double.
Decimal Shortest(double magnitude, bool isFloat)
{
    char buf[64];
    // to_chars writes no terminator, so one byte is held back for it.
    auto result = isFloat ? std::to_chars(buf, buf + sizeof buf - 1, static_cast<float>(magnitude), std::chars_format::scientific)
                          : std::to_chars(buf, buf + sizeof buf - 1, magnitude, std::chars_format::scientific);
    *result.ptr = '\0';
    return FromScientific(buf);
}

Decimal Significant(double magnitude, int digits)
{
    char buf[64];
    // The precision of %e counts only the digits after the point, so one is taken off for the
    // digit before it.
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, magnitude);
    return FromScientific(buf);
}

// The value correctly rounded to `places` decimals, ties to even: what .NET Core 3 and later print for
// "F" and "N", and what glibc's printf gives.
Decimal FixedPlaces(double magnitude, int places)
{
    std::string text(400, '\0');
    const int n = std::snprintf(text.data(), text.size(), "%.*f", places, magnitude);
    text.resize(static_cast<std::size_t>(std::max(n, 0)));
    Decimal d;
    const std::size_t dot = text.find('.');
    d.digits = text.substr(0, dot) + (dot == std::string::npos ? "" : text.substr(dot + 1));
    // The point is the number of integer digits: 12.50 gives "1250" with point 2. With zero places
    // the text has no dot and is all integer digits.
    d.point = static_cast<int>(dot == std::string::npos ? text.size() : dot);
    StripLeadingZeros(d);
    return d;
}

// Enough exact digits that rounding them half up equals rounding the true value half up.
Decimal ManyDigits(double magnitude)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.40e", magnitude);
    return FromScientific(buf);
}

Decimal FromInteger(std::uint64_t magnitude)
{
    Decimal d;
    // Zero becomes "0" here and is then stripped to no digits, the form the other functions
    // expect.
    d.digits = std::to_string(magnitude);
    d.point = static_cast<int>(d.digits.size());
    StripLeadingZeros(d);
    return d;
}

// Rounds half away from zero, keeping `fraction` places after the point.
void RoundAtFraction(Decimal& d, int fraction)
{
    // The number of leading digits that survive. 12.345 at two places has point 2 and keeps 4, and
    // the 5 that follows lifts 1234 to 1235. A negative fraction rounds left of the point, which
    // FormatFloating uses to limit significant digits.
    const int keep = d.point + fraction;
    // Here the first digit lies beyond the deciding place, so the value is under half a unit:
    // 0.004 at one place is zero. When keep is 0 the first digit itself decides, and 0.6 at no
    // places becomes 1.
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[static_cast<std::size_t>(i)] == '9') {
                d.digits[static_cast<std::size_t>(i)] = '0';
            } else {
                ++d.digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        // The carry ran through every kept digit, so a new leading 1 is needed: 0.996 at two
        // places turns 99 into 00, then 100 with point 1, which is 1.00.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

char DigitAt(const Decimal& d, int index)
{
    // Places outside the stored digits read as zero. An index is negative for the zeros between
    // the point and the first digit, as in 0.05, whose first decimal place has index -1.
    return index >= 0 && static_cast<std::size_t>(index) < d.digits.size() ? d.digits[static_cast<std::size_t>(index)] : '0';
}

// Empty for a value below one: Fixed then adds a 0, while Custom leaves that to the pattern.
// Stripped trailing zeros come back, so "12" with point 4 gives 1200.
std::string IntegerPart(const Decimal& d)
{
    std::string s;
    for (int i = 0; i < d.point; ++i) s.push_back(DigitAt(d, i));
    return s;
}

std::string Grouped(const std::string& digits)
{
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits is left: 1234567 gets one with 6
        // left and one with 3 left. The test on i keeps 123 from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Cuts the digits without rounding, so the Decimal must already be rounded to `fraction` places,
// as FixedPlaces leaves it, or be a whole number.
std::string Fixed(const Decimal& d, int fraction, bool group)
{
    std::string whole = IntegerPart(d);
    if (whole.empty()) whole.push_back('0');
    std::string out = group ? Grouped(whole) : whole;
    if (fraction > 0) {
        out.push_back('.');
        for (int i = 0; i < fraction; ++i) out.push_back(DigitAt(d, d.point + i));
    }
    return out;
}

// .NET's "G" layout: fixed unless the exponent is large or small, then d.dddE+XX.
std::string General(const Decimal& d, int maxDigits)
{
    if (d.digits.empty()) return "0";
    const int count = static_cast<int>(d.digits.size());
    // 0.0001 has point -3 and stays fixed, while 0.00001 has point -4 and prints as 1E-05. At the
    // upper end, 1e15 with maxDigits 15 has point 16 and prints as 1E+15.
    if (d.point > std::max(count, maxDigits) || d.point < -3) {
        std::string out(1, d.digits[0]);
        if (count > 1) {
            out.push_back('.');
            out.append(d.digits, 1, std::string::npos);
        }
        const int exponent = d.point - 1;
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + buf;
    }
    // The three fixed layouts: zeros between the point and the digits (0.05), zeros after the
    // digits ("12" with point 4 is 1200), or the point inside them (12.5).
    if (d.point <= 0) return "0." + std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
    if (d.point >= count) return d.digits + std::string(static_cast<std::size_t>(d.point - count), '0');
    return d.digits.substr(0, static_cast<std::size_t>(d.point)) + "." + d.digits.substr(static_cast<std::size_t>(d.point));
}

struct StandardSpec {
    char letter = 0;
    // -1 means no precision was written, which differs from an explicit 0: N prints two places and
    // N0 none.
    int precision = -1;
};

// Accepts an empty spec or one letter with at most two digits. False means the caller should treat
// the spec as a custom pattern, and leaves `out` untouched. The letter comes out in upper case, so
// callers that care about case must look at the spec itself.
bool ParseStandard(std::string_view spec, StandardSpec& out)
{
    if (spec.empty()) return true;
    const char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    if (spec.size() > 3) return false;
    int precision = -1;
    if (spec.size() > 1) {
        precision = 0;
        for (char p : spec.substr(1)) {
            if (p < '0' || p > '9') return false;
            precision = precision * 10 + (p - '0');
        }
    }
    out.letter = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    out.precision = precision;
    return true;
}

// Custom patterns: literals around one run of '0', '#', ',' and '.'; quoted or escaped literals; '%'.
std::string Custom(std::string_view pattern, bool negative, const std::function<Decimal(int)>& digitsFor, bool& percent)
{
    std::string prefix, suffix, number;
    bool inNumber = false, afterNumber = false;
    percent = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        std::string* literal = afterNumber ? &suffix : &prefix;
        if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            literal->append(pattern.substr(i + 1, end - i - 1));
            i = end;
            if (inNumber) afterNumber = true;
            continue;
        }
        if (c == '\\' && i + 1 < pattern.size()) {
            literal->push_back(pattern[++i]);
            if (inNumber) afterNumber = true;
            continue;
        }
        const bool numberChar = c == '0' || c == '#' || ((c == ',' || c == '.') && !afterNumber);
        if (numberChar && !afterNumber) {
            inNumber = true;
            number.push_back(c);
            continue;
        }
        if (c == '%') percent = true;
        // A plain character ends the number before it is stored, so the % of "0%" lands in the
        // suffix. From then on a 0 or # is literal text too.
        if (inNumber) afterNumber = true;
        (afterNumber ? suffix : prefix).push_back(c);
    }
    const std::size_t dot = number.find('.');
    std::string intPart = number.substr(0, dot);
    const std::string fracPart = dot == std::string::npos ? "" : number.substr(dot + 1);
    // A comma right before the point (or the end) divides by a thousand in .NET; not used by our texts.
    bool group = false;
    std::string intPlaces;
    for (char c : intPart) {
        // A comma anywhere among the integer places turns grouping on and is not itself a place.
        if (c == ',') group = true;
        else intPlaces.push_back(c);
    }
    const std::size_t firstZero = intPlaces.find('0');
    // Every place from the first 0 onwards must be printed: "#,##0" gives 1, so zero prints as 0,
    // while "#,###" gives 0 and zero prints nothing.
    const int minInt = firstZero == std::string::npos ? 0 : static_cast<int>(intPlaces.size() - firstZero);
    int maxFrac = 0, minFrac = 0;
    for (std::size_t i = 0; i < fracPart.size(); ++i) {
        if (fracPart[i] == '0' || fracPart[i] == '#') ++maxFrac;
        // The last 0 sets the minimum number of decimals and any # after it is optional. "0.0##"
        // has minimum 1 and maximum 3, so 1.5 prints as 1.5 and not 1.500.
        if (fracPart[i] == '0') minFrac = maxFrac;
    }
    std::string body;
    if (!number.empty()) {
        Decimal d = digitsFor(maxFrac);
        RoundAtFraction(d, maxFrac);
        std::string whole = IntegerPart(d);
        // Zeros are filled in before grouping so that they get commas as well: 5 under "0,000"
        // prints 0,005.
        if (static_cast<int>(whole.size()) < minInt) whole.insert(0, static_cast<std::size_t>(minInt) - whole.size(), '0');
        body = group ? Grouped(whole) : whole;
        std::string frac;
        for (int i = 0; i < maxFrac; ++i) frac.push_back(DigitAt(d, d.point + i));
        while (static_cast<int>(frac.size()) > minFrac && frac.back() == '0') frac.pop_back();
        if (!frac.empty()) body += "." + frac;
    }
    // The minus goes before the literal prefix: -5 under "$0" prints -$5.
    return std::string(negative ? "-" : "") + prefix + body + suffix;
}

std::string FormatFloating(double value, bool isFloat, std::string_view spec)
{
    // NaN and the infinities return before the spec is looked at, so they print the same under any
    // format.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // signbit also catches negative zero, which a comparison with 0 would miss; it prints as -0.
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    StandardSpec s;
    if (ParseStandard(spec, s)) {
        switch (s.letter) {
        case 0:
        case 'R': return Signed(negative, General(Shortest(magnitude, isFloat), isFloat ? 7 : 15));
        case 'G':
            // G0 means the same as a bare G: the shortest digits that round-trip.
            if (s.precision <= 0) return Signed(negative, General(Shortest(magnitude, isFloat), isFloat ? 7 : 15));
            return Signed(negative, General(Significant(magnitude, s.precision), s.precision));
        case 'F':
        case 'N': {
            const int places = s.precision < 0 ? 2 : s.precision;
            return Signed(negative, Fixed(FixedPlaces(magnitude, places), places, s.letter == 'N'));
        }
        case 'P': {
            const int places = s.precision < 0 ? 2 : s.precision;
            // The scaling comes before the rounding, so the places count on the percentage: 0.256
            // under P0 prints 26 %.
            return Signed(negative, Fixed(FixedPlaces(magnitude * 100.0, places), places, true) + " %");
        }
        default: throw FormatError("unknown number format \"" + std::string(spec) + "\"");
        }
    }
    bool percent = false;
    // Custom copies the % as text and does not scale, so the value is multiplied here: 0.256 under
    // "0%" prints 26%.
    const double scaled = spec.find('%') != std::string_view::npos ? magnitude * 100.0 : magnitude;
    // Custom patterns keep the older rule: 7 (float) or 15 (double) significant digits, then the
    // pattern's places, each rounded half away from zero.
    return Custom(
        spec, negative,
        [&](int) {
        if (scaled == 0.0) return Decimal{};
        Decimal d = ManyDigits(scaled);
        // Subtracting the point leaves exactly 7 or 15 digits whatever the size of the number. The
        // double 2.675 is stored slightly below that value; this step restores 2.675, and "0.00"
        // then gives 2.68, where F2 prints 2.67.
        RoundAtFraction(d, (isFloat ? 7 : 15) - d.point);
        return d;
        },
        percent);
}

std::string FormatInteger(std::int64_t value, bool isUnsigned, std::uint64_t unsignedValue, std::string_view spec)
{
    const bool negative = !isUnsigned && value < 0;
    // Adding one before negating keeps the lowest int64_t in range, since its magnitude does not
    // fit the signed type; the one is given back in unsigned arithmetic.
    const std::uint64_t magnitude = isUnsigned
        ? unsignedValue
        : (negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value));
    StandardSpec s;
    if (ParseStandard(spec, s)) {
        switch (s.letter) {
        case 0:
        case 'G': return Signed(negative, std::to_string(magnitude));
        case 'D': {
            std::string digits = std::to_string(magnitude);
            // The precision counts digits without the sign, so -5 under D3 prints -005.
            if (s.precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(s.precision) - digits.size(), '0');
            return Signed(negative, digits);
        }
        case 'F':
        case 'N': return Signed(negative, Fixed(FromInteger(magnitude), s.precision < 0 ? 2 : s.precision, s.letter == 'N'));
        case 'X': {
            std::uint64_t bits = isUnsigned ? unsignedValue : static_cast<std::uint64_t>(value);
            // A signed value in the 32-bit range is shown in 32 bits: -1 prints FFFFFFFF, not
            // sixteen Fs. No minus is added, as the two's complement bits already carry the sign.
            if (!isUnsigned && value >= INT32_MIN && value <= INT32_MAX) bits &= 0xFFFFFFFFull;
            char buf[32];
            // ParseStandard has raised the letter to upper case, so the case of the digits is
            // taken from the spec.
            std::snprintf(buf, sizeof buf, spec[0] == 'x' ? "%llx" : "%llX", static_cast<unsigned long long>(bits));
            std::string digits = buf;
            if (s.precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(s.precision) - digits.size(), '0');
            return digits;
        }
        default: return FormatFloating(static_cast<double>(value), false, spec);
        }
    }
    bool percent = false;
    const bool scale = spec.find('%') != std::string_view::npos;
    // The digits are exact here, without the 15-digit limit that FormatFloating puts on its custom
    // patterns.
    return Custom(
        spec, negative, [&](int) { return FromInteger(scale ? magnitude * 100 : magnitude); }, percent);
}

// A positive alignment pads on the left and a negative one on the right: 42 at 5 gets three spaces
// in front. The width is a minimum, so longer text is returned whole, and it is counted by
// Utf16Length, not in bytes.
std::string Pad(std::string text, int alignment)
{
    const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
    const std::size_t length = Utf16Length(text);
    if (length >= width) return text;
    const std::string fill(width - length, ' ');
    return alignment > 0 ? fill + text : text + fill;
}

// FormatList relies on this never returning: after a lone closing brace its loop would otherwise
// go on and copy the brace as text.
[[noreturn]] void BadFormat(std::string_view format)
{
    throw FormatError("the format \"" + std::string(format) + "\" is not in a correct format");
}

} // namespace

// Picks the formatter by the type held, so a float keeps its shorter digits. Booleans and strings
// ignore the spec.
std::string FormatArg::ToString(std::string_view spec) const
{
    struct Visitor {
        std::string_view spec;
        std::string operator()(std::int64_t v) const { return FormatInteger(v, false, 0, spec); }
        std::string operator()(std::uint64_t v) const { return FormatInteger(0, true, v, spec); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(float v) const { return FormatFloating(v, true, spec); }
        std::string operator()(double v) const { return FormatFloating(v, false, spec); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{spec}, value_);
}

std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args)
{
    std::string out;
    out.reserve(format.size() + 16);
    const std::size_t n = format.size();
    // The loop has no step of its own; each branch moves i past what it consumed, two characters
    // for a doubled brace and the whole item for a placeholder.
    for (std::size_t i = 0; i < n;) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            BadFormat(format);
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        ++i;
        std::size_t index = 0;
        bool anyDigit = false;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            // Checked after each digit, so the next multiplication by ten cannot overflow. The
            // alignment has the same limit for the same reason.
            if (index > 1000000) BadFormat(format);
            anyDigit = true;
            ++i;
        }
        if (!anyDigit) BadFormat(format);
        while (i < n && format[i] == ' ') ++i;
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            bool minus = false;
            if (i < n && format[i] == '-') {
                minus = true;
                ++i;
            }
            bool alignDigit = false;
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                if (alignment > 1000000) BadFormat(format);
                alignDigit = true;
                ++i;
            }
            if (!alignDigit) BadFormat(format);
            if (minus) alignment = -alignment;
            while (i < n && format[i] == ' ') ++i;
        }
        std::string_view spec;
        if (i < n && format[i] == ':') {
            const std::size_t start = ++i;
            while (i < n && format[i] != '}') {
                // A spec runs to the first closing brace and may not contain an opening one, so
                // braces cannot be escaped inside it.
                if (format[i] == '{') BadFormat(format);
                ++i;
            }
            spec = format.substr(start, i - start);
        }
        // Catches both a format that ends inside an item and a stray character in one, such as
        // {0x}.
        if (i >= n || format[i] != '}') BadFormat(format);
        ++i;
        // Indexes start at 0, so {2} with two arguments fails here. Arguments that no item names
        // are ignored.
        if (index >= args.size()) {
            throw FormatError("the format \"" + std::string(format) + "\" asks for argument " + std::to_string(index) + " of " +
                              std::to_string(args.size()));
        }
        std::string text = (args.begin() + index)->ToString(spec);
        // Padding applies to the finished text, sign and suffix included; an alignment of 0 adds
        // none.
        out += alignment != 0 ? Pad(std::move(text), alignment) : text;
    }
    return out;
}

std::string ToString(float value)
{
    // An empty spec selects the shortest round-trip form, and the flag keeps the digits those of a
    // float.
    return FormatFloating(value, true, {});
}
std::string ToString(double value)
{
    return FormatFloating(value, false, {});
}
std::string FormatNumber(double value, std::string_view spec)
{
    return FormatFloating(value, false, spec);
}
std::string FormatNumber(float value, std::string_view spec)
{
    return FormatFloating(value, true, spec);
}
std::string FormatNumber(std::int64_t value, std::string_view spec)
{
    return FormatInteger(value, false, 0, spec);
}

} // namespace Engine
