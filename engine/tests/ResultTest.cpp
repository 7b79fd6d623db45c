/*
 * Exercises the value-or-error return type through three small helpers that succeed or fail
 * according to their argument. Each outcome is read from both sides: the side a result holds gives
 * its contents, and asking for the other throws std::bad_variant_access. Move-only values and the
 * void form have tests of their own.
 */
#include "engine/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

using namespace Engine;

namespace {

Result<int> Half(int n)
{
    if (n % 2 != 0) return Fail("odd: " + std::to_string(n));
    return n / 2;
}

struct Where {
    std::string message;
    int at = 0;
};

// An error can be a struct as well as a string: Fail wraps a Where, and both of its fields come
// back through error().
Result<std::string, Where> Token(bool good)
{
    if (!good) return Fail(Where{"bad token", 7});
    return std::string("word");
}

Result<void> Check(bool good)
{
    if (!good) return Fail("not good");
    return {};
}

} // namespace

TEST(Result, ASuccessHoldsItsValue)
{
    const Result<int> r = Half(8);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(static_cast<bool>(r));
    EXPECT_EQ(r.value(), 4);
    EXPECT_THROW((void)r.error(), std::bad_variant_access);
}

TEST(Result, AFailureHoldsItsErrorAndNoValue)
{
    const Result<int> r = Half(3);
    ASSERT_FALSE(r.ok());
    EXPECT_FALSE(static_cast<bool>(r));
    EXPECT_EQ(r.error(), "odd: 3");
    EXPECT_THROW((void)r.value(), std::bad_variant_access);

    const auto token = Token(false);
    ASSERT_FALSE(token);
    EXPECT_EQ(token.error().message, "bad token");
    EXPECT_EQ(token.error().at, 7);
    EXPECT_EQ(Token(true).value(), "word");
}

TEST(Result, AMoveOnlyValueIsTakenOut)
{
    Result<std::unique_ptr<int>> r = std::make_unique<int>(5);
    // A unique_ptr cannot be copied, so value() has to hand it over by move, which needs the
    // result to be an rvalue.
    std::unique_ptr<int> taken = std::move(r).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 5);
}

TEST(Result, AVoidResultIsASuccessUnlessItFailed)
{
    EXPECT_TRUE(Result<void>().ok());
    EXPECT_TRUE(Check(true).ok());
    EXPECT_NO_THROW(Check(true).value());

    const Result<void> failed = Check(false);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), "not good");
    EXPECT_THROW(failed.value(), std::bad_variant_access);

    // Starts out as a success, so the assignment has to replace that state with the failure and
    // its message.
    Result<void> later;
    later = failed;
    EXPECT_EQ(later.error(), "not good");
}
