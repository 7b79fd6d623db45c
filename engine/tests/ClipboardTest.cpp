#include "engine/platform/Clipboard.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Clipboard, TheSystemClipboardNeedsVideoAndTheRecorderKeepsTheText)
{
    Clipboard recorder(Clipboard::Mode::Record);
    EXPECT_TRUE(recorder.SetText("1234567890"));
    EXPECT_EQ(recorder.LastText(), "1234567890");

    // Without SDL's video part there is no clipboard, and the caller must not claim success.
    Clipboard system(Clipboard::Mode::System);
    Log::SetStderrEnabled(false);
    EXPECT_FALSE(system.SetText("x"));
    Log::SetStderrEnabled(true);
}
