/*
 * Draws a small picture offscreen, compares it with a PNG stored on disk and checks when the
 * comparison accepts, rejects or rewrites that reference. An empty string means a match; otherwise
 * the text explains the mismatch. A rejected picture is saved beside the test's files so that it
 * can be looked at, and a later match removes it.
 */
#include "engine/testing/ReferenceScreenshot.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 100;

// A small offscreen picture: a dark ground with a light block, then whatever the case changes.
std::unique_ptr<Renderer> Picture(const std::function<void(Renderer&)>& change = {})
{
    auto picture = Renderer::Offscreen(kWidth, kHeight);
    picture->Clear({20, 16, 12, 255});
    picture->FillRect({20, 20, 40, 30}, {230, 210, 170, 255});
    if (change) change(*picture);
    return picture;
}

class ReferenceScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before and after each test: with the variable set from outside, a comparison
        // would rewrite the reference instead of judging the picture.
        unsetenv("HALVEK_WRITE_REFERENCE");
        folder = fs::temp_directory_path() / ("halvek-reference-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        reference = folder / "Panel.png";
    }
    void TearDown() override
    {
        unsetenv("HALVEK_WRITE_REFERENCE");
        fs::remove_all(folder);
    }

    fs::path folder;
    fs::path reference;
};

TEST_F(ReferenceScreenshot, PassesWithinTheToleranceAndKeepsTheDrawnPictureOfAFailure)
{
    ASSERT_TRUE(Picture()->SavePng(reference));
    struct Case {
        const char* what;
        std::function<void(Renderer&)> change;
        bool matches;
    };
    const Case cases[] =
        {
            {"the same picture", {}, true},
            {"a few edge pixels off, as font hinting moves them",
             [](Renderer& r) {
        // Three pixels of 10,000 are far off in colour: few enough to pass.
        r.FillRect({20, 50, 3, 1}, {230, 210, 170, 255});
             },
             true},
            {"many pixels a little off",
             [](Renderer& r) {
        // 4,000 pixels, each off by 3 per channel: many, but too slight to count.
        r.FillRect({0, 60, kWidth, 40}, {23, 19, 15, 255});
             },
             true},
               {"a block moved",
                [](Renderer& r) {
        // 400 pixels, 4 percent of the picture, change completely.
        r.FillRect({60, 60, 20, 20}, {230, 210, 170, 255});
                },
                false},
        {"the whole ground a shade lighter",
         [](Renderer& r) {
        // The top 20 rows, 2,000 pixels, get lighter by 40 per channel.
        r.FillRect({0, 0, kWidth, 20}, {60, 56, 52, 255});
         },
         false},
        };
    for (const Case& c : cases) {
        // Removes the picture of an earlier case, so the check below sees what this comparison
        // wrote.
        fs::remove(Testing::ActualPathFor(reference));
        const std::string mismatch = Testing::CompareWithReference(*Picture(c.change), reference);
        EXPECT_EQ(mismatch.empty(), c.matches) << c.what << ": " << mismatch;
        EXPECT_EQ(fs::exists(Testing::ActualPathFor(reference)), !c.matches) << c.what;
        if (!c.matches) {
            EXPECT_NE(mismatch.find(Testing::ActualPathFor(reference).string()), std::string::npos) << c.what;
        }
    }
}

TEST_F(ReferenceScreenshot, AMissingOrOtherSizedReferenceFailsAndTheWriteModeRewritesIt)
{
    // With no reference the comparison fails, names the variable that would create one and doesn't
    // create it by itself.
    std::string mismatch = Testing::CompareWithReference(*Picture(), reference);
    EXPECT_NE(mismatch.find("HALVEK_WRITE_REFERENCE=1"), std::string::npos) << mismatch;
    EXPECT_FALSE(fs::exists(reference));

    ASSERT_TRUE(Renderer::Offscreen(50, 50)->SavePng(reference));
    mismatch = Testing::CompareWithReference(*Picture(), reference);
    EXPECT_NE(mismatch.find("50x50"), std::string::npos) << mismatch;

    setenv("HALVEK_WRITE_REFERENCE", "1", 1);
    EXPECT_EQ(Testing::CompareWithReference(*Picture(), reference), "");
    unsetenv("HALVEK_WRITE_REFERENCE");
    // Comparing again with the variable unset proves that the 50x50 file was really replaced.
    EXPECT_EQ(Testing::CompareWithReference(*Picture(), reference), "");
    EXPECT_FALSE(fs::exists(Testing::ActualPathFor(reference))); // the earlier failure's picture is gone
}

} // namespace
