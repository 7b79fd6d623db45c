/*
 * Drives the confirm dialog with real taps and frame steps, and checks which answers run, when the
 * dialog leaves the screen and how waiting questions follow. An answer runs at the tap itself,
 * while closing takes some frames more and is refused until the open animation has ended. Most
 * tests therefore wait out the opening before they tap. Counters captured by reference show how
 * often each answer ran, so they have to outlive the dialog.
 */
#include "PanelFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextGraphic.h"
#include "events/nodes/NodeParas.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/ProcessPanel.h"
#include "framework/audio/AudioComponent.h"
#include "framework/audio/LibSounds.h"

#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using UI::ConfirmPara;

class ConfirmPanelTest : public PanelFixture {
protected:
    // Asks and steps until the dialog is on screen with its frame fully shown.
    ConfirmPanel* AskAndShow(const ConfirmPara& para)
    {
        ConfirmPanel* panel = OpenPanel<ConfirmPanel>(para);
        // Long enough for the open animation; a tap before its end would run the answer but leave
        // the dialog open.
        StepSeconds(0.25f);
        return panel;
    }
    // Null once the dialog has finished closing, which is how the tests tell whether it is still
    // there.
    ConfirmPanel* Panel() { return UI().Get<ConfirmPanel>(); }
    std::string Desc()
    {
        return Panel() ? Panel()->SceneObject()->Find("Rim/Desc")->GetComponent<Engine::RichLabel>()->GetText() : "";
    }
    // A tap on the dark background, away from the frame.
    void TapBackground()
    {
        // Press and release at the same point make a click; the step lets the interface act on it.
        ui->Events().PointerDown({540.f, 1800.f});
        ui->Events().PointerUp({540.f, 1800.f});
        Step();
    }
    // Whether the sound is playing (the click sounds are far longer than a frame).
    bool Playing(int soundId)
    {
        // One frame first, so that a sound requested by the last tap has started. A helper may
        // hold no clip, hence the checks before the id is compared.
        Step();
        auto* audio = Corvale::Framework::Runtime::AudioComponent::Find();
        if (!audio) return false;
        for (auto* helper : audio->SoundHelpers()) {
            if (helper->IsPlaying() && helper->AudioClipObject() && helper->AudioClipObject()->m_Id == soundId) return true;
        }
        return false;
    }
};

TEST_F(ConfirmPanelTest, ASingleConfirmHidesCancelAndTheBackgroundReturnsWhileTheFrameCloses)
{
    int returns = 0;
    int confirms = 0;
    ConfirmPanel* panel = AskAndShow(
        ConfirmPara().SetDesc("网络异常！").SetIsSingleConfirm(true).SetConfirmAction([&] { ++confirms; }).SetReturnAction([&] {
            ++returns;
        }));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Desc(), "网络异常！");
    EXPECT_FALSE(panel->CancelButton()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(panel->ConfirmButton()->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(panel->SceneObject()->Find("Rim/Options/Confirm/ConfirmInfo")->GetComponent<Engine::RichLabel>()->GetText(),
              "确认");

    TapBackground();
    EXPECT_TRUE(Playing(LibSounds::SoundClickClose));
    // The return action has run at the tap, while the frame is still closing. It must not run
    // again when the closing ends, so the count is checked a second time below.
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(confirms, 0);
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_NE(Panel(), nullptr) << "still closing";
    StepSeconds(0.15f);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(returns, 1);
}

TEST_F(ConfirmPanelTest, ConfirmTappedTwiceRunsOnceAndClosesOnce)
{
    int confirms = 0;
    int opens = 0;
    ConfirmPanel* panel =
        AskAndShow(ConfirmPara().SetDesc("是否确认重置属性？").SetConfirmAction([&] { ++confirms; }).SetOnOpen([&] { ++opens; }));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->CancelButton()->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(Tap("ConfirmPanel/Rim/Options/Confirm"));
    EXPECT_TRUE(Playing(LibSounds::SoundClickNormal));
    // Whether this tap lands is left open, because the button may no longer accept it; what counts
    // is that the answer does not run again.
    Tap("ConfirmPanel/Rim/Options/Confirm");
    EXPECT_EQ(confirms, 1);
    // Longer than closing and opening together, so a wrong reopening would show up in the count of
    // opens.
    StepSeconds(0.5f);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(opens, 1) << "closed once, never reopened";

    // A canvas the tutorial left on the button goes at the next opening.
    panel->ConfirmButton()->GetGameObject()->AddComponent<Engine::Canvas>();
    // The same panel object serves this opening, so the button that got the canvas is the one
    // checked below.
    AskAndShow(ConfirmPara().SetDesc("再问一次"));
    EXPECT_EQ(panel->ConfirmButton()->GetGameObject()->GetComponent<Engine::Canvas>(), nullptr);
    EXPECT_EQ(Desc(), "再问一次");
}

TEST_F(ConfirmPanelTest, ConfirmDuringTheOpenAnimationRunsButCannotCloseUntilItEnds)
{
    int confirms = 0;
    int cancels = 0;
    int opens = 0;
    // Opened without the wait of AskAndShow, so that the tap falls into the open animation.
    ConfirmPanel* panel = OpenPanel<ConfirmPanel>(ConfirmPara()
                                                      .SetDesc("是否看广告起死回生，回到过去")
                                                      .SetConfirmAction([&] { ++confirms; })
                                                      .SetCancelAction([&] { ++cancels; })
                                                      .SetOnOpen([&] { ++opens; }));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsShowing());
    ASSERT_TRUE(Tap("ConfirmPanel/Rim/Options/Confirm"));
    EXPECT_EQ(confirms, 1);
    StepSeconds(0.05f);
    EXPECT_EQ(opens, 0) << "the open action waits for the end of the animation";
    // 0.05 + 0.15 = 0.2 s after the tap the animation is over and the open action has run, once.
    StepSeconds(0.15f);
    EXPECT_EQ(opens, 1);
    StepSeconds(0.5f);
    EXPECT_NE(Panel(), nullptr) << "the early tap's close was ignored";

    // With the animation over, the same dialog closes normally. The earlier confirm is not
    // repeated by it.
    ASSERT_TRUE(Tap("ConfirmPanel/Rim/Options/Cancel"));
    EXPECT_TRUE(Playing(LibSounds::SoundClickClose));
    EXPECT_EQ(cancels, 1);
    StepSeconds(0.2f);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(confirms, 1);
}

// A question asked while another shows (before the template has arrived, from inside an answer, during
// the close animation, or while the dialog simply stands open) waits and is asked afterwards, in order.
TEST_F(ConfirmPanelTest, QuestionsAskedWhileOneShowsFollowInTheOrderAsked)
{
    std::vector<std::string> answered;
    auto ask = [&](const std::string& name, std::function<void()> more = {}) {
        // The name and the follow-up are copied into the answer, because it runs long after this
        // call has returned; the list of answers is shared by reference.
        UI().Open<ConfirmPanel>(OpenMode::Cover, ConfirmPara().SetDesc(name).SetConfirmAction([&answered, name, more] {
            answered.push_back(name);
            if (more) more();
        }));
    };
    ask("甲", [&] { ask("丙"); });
    ask("乙"); // the same frame: the template is still loading
    ASSERT_TRUE(harness->StepUntil([&] { return Panel() != nullptr; }, 30, "the dialog"));
    StepSeconds(0.25f);
    EXPECT_EQ(Desc(), "甲");
    // Only 乙 waits so far, since 丙 is asked by the answer to 甲, which has not been given yet.
    EXPECT_EQ(Panel()->QueuedCount(), 1u);

    ASSERT_TRUE(Tap("ConfirmPanel/Rim/Options/Confirm"));
    ask("丁"); // during the close animation
    EXPECT_TRUE(harness->Log().Contains("界面已经被打开"));
    StepSeconds(0.45f);
    ask("戊"); // while the next one stands open

    // 丙 joined at the tap, 丁 during the closing and 戊 after 乙 had opened, so the queue keeps the
    // order of asking and not the order of showing.
    for (const char* expected : {"乙", "丙", "丁", "戊"}) {
        ASSERT_NE(Panel(), nullptr) << expected;
        EXPECT_EQ(Desc(), expected);
        ASSERT_TRUE(Tap("ConfirmPanel/Rim/Options/Confirm"));
        // Has to cover both the closing and the opening of the next question, or the next tap
        // would come too early to close it.
        StepSeconds(0.45f);
    }
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(answered, (std::vector<std::string>{"甲", "乙", "丙", "丁", "戊"}));
}

// Starting over from a dialog closes and releases every panel from inside the answer.
TEST_F(ConfirmPanelTest, AnAnswerThatReleasesEveryPanelEndsTheDialogAndItsWaitingQuestions)
{
    int later = 0;
    AskAndShow(ConfirmPara().SetDesc("是否重新开始？").SetConfirmAction([this] {
        // Runs inside the dialog's own answer, so the dialog is released while its tap is still
        // being handled.
        UI().CloseAll(false);
        UI().ReleaseAll(false);
    }));
    // This one waits behind the first. Its open action would count if it were shown after the
    // release.
    UI().Open<ConfirmPanel>(OpenMode::Cover, ConfirmPara().SetDesc("上一世的问题").SetOnOpen([&] { ++later; }));
    ASSERT_TRUE(Tap("ConfirmPanel/Rim/Options/Confirm"));
    StepSeconds(0.5f);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(later, 0);
    // Not merely closed: the interface no longer holds a handle for the dialog.
    EXPECT_EQ(UI().FindHandle(typeid(ConfirmPanel)), nullptr);
}

TEST_F(ConfirmPanelTest, LooksRightOverTheProcessPanel)
{
    // The comparison includes drawn text, so it makes no sense without a font.
    if (!HasFont()) GTEST_SKIP() << "no font";
    OpenPanel<ProcessPanel>(Event::ProcessPara().SetInfo("胜利").SetFightPara(3, 3, true));
    StepSeconds(1.f);
    AskAndShow(ConfirmPara().SetDesc("是否确认消耗120<sprite=1>解锁？"));
    ExpectMatchesReference("ConfirmOverProcess");
}

} // namespace
} // namespace Halvek::Testing
