/*
 * Holds Format to the text .NET gives for the same format strings, and the UTF-16 helpers to
 * counting in 16-bit units as .NET strings do. The number cases form a table of expected text and
 * a function that produces it, run as one parameterised test per row. Failing formats and
 * out-of-range positions are checked separately, as they throw instead of giving text.
 */
#include "engine/core/Format.h"
#include "engine/core/Utf16.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

using namespace Engine;

namespace {

struct FormatCase {
    std::string expected;
    // A function and not a finished string, so that formatting runs inside the test. An exception
    // then fails that one case and not the building of the table.
    std::function<std::string()> make;
    const char* note;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in FormatCase's namespace.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.note;
}

class FormatCases : public ::testing::TestWithParam<FormatCase> {};

} // namespace

TEST_P(FormatCases, MatchDotNet)
{
    EXPECT_EQ(GetParam().make(), GetParam().expected) << GetParam().note;
}

// Standard and custom formats round differently. F works on the exact binary value, ties to even:
// 2.25 gives 2.2, and 1.005, stored slightly below, gives 1.00. Custom formats first cut a double
// to 15 digits and a float to 7, then round half away from zero: 1.005 gives 1.01, and 16777216 as
// a float becomes 16777220. Plain {0} gives the shortest text that reads back as the same value.
// Rows are named by index, because test names cannot hold the notes' spaces and signs; inserting a
// row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, FormatCases,
                         ::testing::Values(
                             // shortest round-trip text of floats and doubles
                             FormatCase{"1.5", [] { return Format("{0}", 1.5f); }, "float with a fraction"},
                             FormatCase{"2", [] { return Format("{0}", 2.f); }, "whole float"},
                             FormatCase{"-5", [] { return Format("{0}", -5.f); }, "negative whole float"},
                             FormatCase{"0.1", [] { return Format("{0}", 0.1f); }, "float 0.1 is not 0.100000001"},
                             FormatCase{"0.33333334", [] { return Format("{0}", 1.f / 3.f); }, "float third"},
                             FormatCase{"0.3333333333333333", [] { return Format("{0}", 1.0 / 3.0); }, "double third"},
                             FormatCase{"1E+15", [] { return Format("{0}", 1e15); }, "large double"},
                             FormatCase{"100000000000000", [] { return Format("{0}", 1e14); }, "just below the switch"},
                             FormatCase{"1E+15", [] { return Format("{0}", 1e15f); }, "large float"},
                             FormatCase{"1.2345679E+08", [] { return Format("{0}", 123456789.f); }, "float past 7 digits"},
                             FormatCase{"0.0001", [] { return Format("{0}", 0.0001); }, "small stays fixed"},
                             FormatCase{"1E-05", [] { return Format("{0}", 0.00001); }, "smaller goes scientific"},
                             FormatCase{"-0", [] { return Format("{0}", -0.0); }, "negative zero keeps its sign"},
                             FormatCase{"NaN", [] { return Format("{0}", std::nan("")); }, "not a number"},
                             // standard formats
                             FormatCase{"2.2", [] { return Format("{0:F1}", 2.25f); }, "F1 on an exact tie goes to even"},
                             FormatCase{"0.8", [] { return Format("{0:F1}", 0.75); }, "F1 on an exact tie goes to even (up)"},
                             FormatCase{"0.1", [] { return Format("{0:F1}", 0.05); }, "F1 of 0.05 (a hair above)"},
                             FormatCase{"0.3", [] { return Format("{0:F1}", 0.35); }, "F1 of 0.35 (a hair below)"},
                             FormatCase{"1.00", [] { return Format("{0:F2}", 1.005); }, "F2 sees the exact value below 1.005"},
                             FormatCase{"-2", [] { return Format("{0:F0}", -2.5); }, "F0 negative tie"},
                             FormatCase{"-0.0", [] { return Format("{0:F1}", -0.04); }, "F1 keeps the sign of a small negative"},
                             FormatCase{"3.00", [] { return Format("{0:F}", 3); }, "F on an integer"},
                             FormatCase{"1,234,567", [] { return Format("{0:N0}", 1234567); }, "N0"},
                             FormatCase{"1,234.50", [] { return Format("{0:N2}", 1234.5); }, "N2"},
                             FormatCase{"007", [] { return Format("{0:D3}", 7); }, "D3"},
                             FormatCase{"-007", [] { return Format("{0:D3}", -7); }, "D3 negative"},
                             FormatCase{"FFFFFFFF", [] { return Format("{0:X}", -1); }, "X of an int"},
                             FormatCase{"0ff", [] { return Format("{0:x3}", 255); }, "x3"},
                             // custom formats
                             FormatCase{"13", [] { return Format("{0:0}", 12.5f); }, "0 rounds half away"},
                             FormatCase{"-0", [] { return Format("{0:0}", -0.4); }, "0 keeps the sign"},
                             FormatCase{"1.01", [] { return Format("{0:0.00}", 1.005); }, "custom rounds 15 digits first"},
                             FormatCase{"12.3", [] { return Format("{0:0.0}", 12.345); }, "0.0"},
                             FormatCase{"65,747.13", [] { return Format("{0:#,###.00}", 65747.125f); }, "custom tie on a float"},
                             FormatCase{"16777220", [] { return Format("{0:0}", 16777216.f); },
                                        "custom keeps 7 digits of a float"},
                             FormatCase{"3.00", [] { return Format("{0:0.00}", 3); }, "0.00 on an integer"},
                             FormatCase{".5", [] { return Format("{0:#.##}", 0.5); }, "# drops the zero"},
                             FormatCase{"1,234", [] { return Format("{0:0,0}", 1234); }, "0,0 groups"},
                             FormatCase{"05", [] { return Format("{0:00}", 5); }, "00 pads"},
                             FormatCase{"50%", [] { return Format("{0:0%}", 0.5); }, "percent"},
                             // composite
                             FormatCase{"{5}", [] { return Format("{{{0}}}", 5); }, "escaped braces"},
                             FormatCase{"ba", [] { return Format("{1}{0}", "a", "b"); }, "order by index"},
                             FormatCase{"   12|ab  |", [] { return Format("{0,5}|{1,-4}|", 12, "ab"); }, "alignment"},
                             FormatCase{" 取经", [] { return Format("{0,3}", "取经"); }, "alignment counts UTF-16 units"},
                             FormatCase{"True False", [] { return Format("{0} {1}", true, false); }, "booleans"},
                             FormatCase{"蒙汗药生效，减慢敌人攻击速度3点",
                                        [] { return Format("蒙汗药生效，减慢{0}攻击速度{1}点", "敌人", 3); }, "a system text"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Format, BadFormatsGiveAClearError)
{
    // In order: a lone opening brace, a lone closing one, an item never closed, an index that is
    // no number, a missing width, a brace inside the format part, and a closing brace in plain
    // text.
    for (const char* bad : {"{", "}", "{0", "{a}", "{0,}", "{0:{}", "a } b"}) {
        EXPECT_THROW(Format(bad, 1), FormatError) << bad;
    }
    // One argument means that only index 0 exists.
    EXPECT_THROW(Format("{1}", 1), FormatError);
    // A well-formed item can still fail, here on a format letter that numbers do not know.
    EXPECT_THROW(Format("{0:Q}", 1.5), FormatError);
}

TEST(Utf16, LengthsAndSubstringsCountUtf16Units)
{
    EXPECT_EQ(Utf16Length(""), 0u);
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length("取经之路"), 4u);
    // One unit for a, a surrogate pair for the emoji and one for b make 4, although the text has
    // three characters and six bytes.
    EXPECT_EQ(Utf16Length("a😀b"), 4u) << "a character outside the BMP counts two";
    EXPECT_EQ(Utf16Length("a\xFF"), 2u) << "a stray byte counts one";

    // Start and length are both in units. Each of these characters is one unit but three bytes, so
    // byte offsets would cut them apart.
    EXPECT_EQ(Utf16Substring("取经之路", 1, 2), "经之");
    EXPECT_EQ(Utf16Substring("取经之路", 2), "之路");
    // The units are a at 0, the pair at 1 and 2, and b at 3, so this takes exactly the whole pair.
    EXPECT_EQ(Utf16Substring("a😀b", 1, 2), "😀");
    // Starting at 2 keeps only the second half of the pair, which has no UTF-8 form of its own.
    // The expected literal is split so that b is not read as another hex digit of the escape
    // before it.
    EXPECT_EQ(Utf16Substring("a😀b", 2),
              "\xEF\xBF\xBD"
              "b")
        << "half a pair becomes U+FFFD";
    // A start equal to the length is allowed and gives nothing; one past it, 4 for this text,
    // throws.
    EXPECT_EQ(Utf16Substring("abc", 3), "");
    // A length beyond the end is cut to what is left, here 2 units.
    EXPECT_EQ(Utf16Substring("abc", 1, 99), "bc");
    EXPECT_THROW(Utf16Substring("abc", 4), std::out_of_range);

    // Going to UTF-16 and back loses nothing when the text is valid UTF-8, also outside the BMP.
    EXPECT_EQ(ToUtf8(ToUtf16("取a😀")), "取a😀");
    EXPECT_EQ(ToUtf16("😀").size(), 2u);
}
