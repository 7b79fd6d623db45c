/*
 * Checks the process-wide notice that boils many write errors down to one message per run. Report
 * may come from several threads, TakeUntold hands the failure out once, and Reset begins a new
 * run. That state outlives a test, so the first test resets it before and after its work.
 */
#include "engine/io/WriteFailureNotice.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Engine::WriteFailureNotice;

TEST(WriteFailureNotice, TheFirstFailureOfARunIsToldOnceAndANewRunTellsAgain)
{
    WriteFailureNotice::Reset();
    EXPECT_FALSE(WriteFailureNotice::TakeUntold());
    // The save worker and the main thread both report.
    std::vector<std::thread> writers;
    // The four messages differ only in the temporary file's number, so the checks below hold
    // whichever thread reports first.
    for (int i = 0; i < 4; ++i)
        writers.emplace_back([i] {
            WriteFailureNotice::Report("/d/Save/Player",
                                       "cannot write /d/Save/.Player.tmp-1-" + std::to_string(i) + ": No space left on device");
        });
    for (std::thread& t : writers) t.join();
    const auto told = WriteFailureNotice::TakeUntold();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->file, "/d/Save/Player");
    EXPECT_EQ(told->reason, "No space left on device");

    // Another file with another reason still yields nothing: telling is counted per run, not per
    // file.
    WriteFailureNotice::Report("/d/prefs.json", "cannot create /d/.prefs.json.tmp-1-0: Read-only file system");
    EXPECT_FALSE(WriteFailureNotice::TakeUntold()) << "told twice in one run";

    WriteFailureNotice::Reset();
    WriteFailureNotice::Report("/d/prefs.json", "cannot create /d/.prefs.json.tmp-1-0: Read-only file system");
    const auto next = WriteFailureNotice::TakeUntold();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->reason, "Read-only file system");
    WriteFailureNotice::Reset();
}

TEST(WriteFailureNotice, TheReasonIsTheSystemsWordsAtTheEnd)
{
    // Without a separator, or with nothing after it, the whole message serves as the reason, so it
    // is not left empty.
    const std::pair<const char*, const char*> cases[] = {
        {"cannot create /d/.prefs.json.tmp-1-0: Permission denied", "Permission denied"},
        {"cannot create the folder /d/Save: Read-only file system", "Read-only file system"},
        {"disk trouble", "disk trouble"},
        {"trailing: ", "trailing: "},
    };
    for (const auto& [error, reason] : cases) EXPECT_EQ(WriteFailureNotice::ReasonOf(error), reason) << error;
}
