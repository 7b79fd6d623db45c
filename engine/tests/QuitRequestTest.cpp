/*
 * Checks that repeated quit requests are counted one by one and that the handler runs for each of
 * them.
 */
#include "engine/platform/QuitRequest.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(QuitRequest, RecordsEveryRequestAndCallsTheHandler)
{
    QuitRequest quit;
    int calls = 0;
    quit.SetHandler([&] { ++calls; });
    EXPECT_FALSE(quit.Requested());
    quit.Request();
    quit.Request();
    EXPECT_TRUE(quit.Requested());
    EXPECT_EQ(quit.Count(), 2);
    EXPECT_EQ(calls, 2);
}
