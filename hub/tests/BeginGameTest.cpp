/*
 * Checks the title scene from its first frame to the begin page: the health notice's alpha is
 * sampled as it fades in, the framework's load-over flag then starts the fade-out, and the page
 * opens once the notice is gone. A second test compares both screens with reference pictures.
 */
#include "FrontDoorFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/entry/CenterHotFixComponent.h"

#include <gtest/gtest.h>

using namespace Halvek;
using Halvek::Testing::FrontDoorFixture;

namespace {

class BeginGameTest : public FrontDoorFixture {
protected:
    // Follows the tip and its object without null checks, so the tip is asserted before this is
    // called.
    Engine::CanvasGroup* Notice(BeginGame* title)
    {
        return title->TransHealthTip.Get()->GetGameObject()->GetComponent<Engine::CanvasGroup>();
    }
};

} // namespace

// The framework's game entry raises the load-over flag two seconds after its launch; the notice is in
// by then, goes out over a second, and the begin page takes its place.
TEST_F(BeginGameTest, TheNoticeFadesInAndOnLoadOverMakesWayForTheBeginPage)
{
    BeginGame* title = BeginGame::CreateTitleScene(harness->ContentDir());
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->TransHealthTip.Get(), nullptr);
    Engine::CanvasGroup* notice = Notice(title);
    ASSERT_NE(notice, nullptr);

    // The samples fit a one-second fade that begins about 0.2 s in: near 0 at 0.2 s, half at 0.7 s
    // and full by 1.3 s.
    Step();
    EXPECT_FLOAT_EQ(notice->Alpha(), 0.f);
    StepSeconds(0.2f);
    EXPECT_NEAR(notice->Alpha(), 0.f, 0.05f);
    StepSeconds(0.5f);
    EXPECT_NEAR(notice->Alpha(), 0.5f, 0.05f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(notice->Alpha(), 1.f);
    EXPECT_EQ(UI().Get<BeginPage>(), nullptr);

    ASSERT_TRUE(
        harness->StepUntil([] { return Halvek::UI::CenterHotFixComponent::LoadOver(); }, 300, "the framework's load-over"));
    // Two frames are enough for the title to take the flag and begin fading, but not to finish, so
    // the notice is dimmer yet still active.
    Step(2);
    EXPECT_FALSE(BeginGame::CorvaleFrameworkLoadOver) << "the title consumes the flag";
    EXPECT_LT(notice->Alpha(), 1.f);
    EXPECT_TRUE(title->TransHealthTip.Get()->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<BeginPage>() != nullptr; }, 90, "the begin page"));
    EXPECT_FLOAT_EQ(notice->Alpha(), 0.f);
    EXPECT_FALSE(title->TransHealthTip.Get()->GetGameObject()->ActiveSelf());

    // The flag is consumed once: raising it again opens nothing more.
    BeginGame::CorvaleFrameworkLoadOver = true;
    Step(2);
    EXPECT_FALSE(BeginGame::CorvaleFrameworkLoadOver);
    // The warning says the panel has already been opened; a second open of the begin page would
    // log it.
    EXPECT_FALSE(harness->Log().Contains(Engine::LogLevel::Warning, "界面已经被打开"));
}

TEST_F(BeginGameTest, TheTitleAndTheBeginPageMatchTheirPictures)
{
    if (!HasFont()) GTEST_SKIP() << "no font";
    ASSERT_NE(BeginGame::CreateTitleScene(harness->ContentDir()), nullptr);
    // Late enough for the notice to be fully in, and still short of the two-second load-over that
    // would fade it.
    StepSeconds(1.5f);
    ExpectMatchesReference("TitleScene");

    ASSERT_TRUE(
        harness->StepUntil([this] { return UI().Get<BeginPage>() && UI().Get<BeginPage>()->IsReady(); }, 400, "the begin page"));
    Step(2);
    ExpectMatchesReference("BeginPage");
}
