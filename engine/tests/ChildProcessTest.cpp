#include "engine/testing/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using Engine::Testing::ChildRun;
using Engine::Testing::RunChild;

// Programs are found on PATH and run without a shell; their two streams are kept apart, and one that
// outlives its time is killed and reported as such.
TEST(ChildProcess, RunsAProgramAndKeepsItsStreamsApart)
{
    struct Case {
        std::vector<std::string> argv;
        int exitCode;
        std::string out;
        std::string error;
        bool timedOut;
    };
    const Case cases[] = {
        {{"sh", "-c", "echo to-out; echo to-err >&2; exit 4"}, 4, "to-out\n", "to-err\n", false},
        {{"/bin/echo", "a b", "$HOME"}, 0, "a b $HOME\n", "", false},
        {{"halvek-no-such-program"}, -1, "", "cannot start halvek-no-such-program", false},
        {{"sleep", "30"}, -1, "", "\n(timed out)", true},
    };
    for (const Case& c : cases) {
        const ChildRun run = RunChild(c.argv, std::chrono::milliseconds(500));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.argv[0];
        EXPECT_EQ(run.out, c.out) << c.argv[0];
        EXPECT_EQ(run.error, c.error) << c.argv[0];
        EXPECT_EQ(run.timedOut, c.timedOut) << c.argv[0];
    }
}
