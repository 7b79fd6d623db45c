/*
 * Follows the fight panel frame by frame and checks the order and timing of the knock-outs, the
 * result text and the moment the panel closes. The fight is described by a ProcessPara passed in
 * when the panel opens, and the outcome is fixed there, so the panel only plays it out. The tests
 * step 60 frames to the second and turn each expected duration into a frame count with a small
 * tolerance.
 */
#include "PanelFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/nodes/NodeParas.h"
#include "events/ui/Chess.h"
#include "events/ui/ProcessPanel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Event::ProcessPara;

TEST(ProcessPara, FightSidesAreClampedToOneToThreePieces)
{
    struct Case {
        int left, right, wantLeft, wantRight;
    };
    // Each side is clamped by itself: 5 becomes 3, 0 and -1 become 1, and 9 becomes 3.
    for (const Case c : {Case{5, 0, 3, 1}, Case{2, 2, 2, 2}, Case{-1, 9, 1, 3}}) {
        ProcessPara para;
        para.SetFightPara(c.left, c.right, true);
        EXPECT_EQ(para.LeftCount, c.wantLeft) << c.left;
        EXPECT_EQ(para.RightCount, c.wantRight) << c.right;
        EXPECT_TRUE(para.IsSuc);
    }
}

class ProcessPanelTest : public PanelFixture {
protected:
    // Null once the panel has closed, which the loops below use as their end condition.
    ProcessPanel* Panel() { return UI().Get<ProcessPanel>(); }
    static Engine::RichLabel* TipInfo(ProcessPanel* panel)
    {
        return panel->SceneObject()->Find("TipInfo")->GetComponent<Engine::RichLabel>();
    }
};

// Each knock-out of a fight: which side lost a piece, which piece, and in which frame.
struct Knock {
    bool left;
    int index;
    int frame;
};

// The winning side strikes first and the sides take turns, but the winner never gives up its last
// piece. Three against three won gives R0 L0 R1 L1 R2, with one left piece standing. One against
// three won leaves nothing for the right side to take, so R0 R1 R2 fall in a row.
TEST_F(ProcessPanelTest, PiecesFightInTurnAndTheWinnerKeepsAPieceStanding)
{
    struct Case {
        int left, right;
        bool win;
        std::string order; // "R0" = the first right piece is knocked out
        float gap;         // seconds between knock-outs
        const char* info;
    };
    const Case cases[] = {
        {1, 3, true, "R0 R1 R2", 0.7f, "胜利"},
        {3, 3, true, "R0 L0 R1 L1 R2", 0.6f, "胜利"},
        // A loss is the mirror image: the opponents strike first and keep a piece.
        {3, 3, false, "L0 R0 L1 R1 L2", 0.6f, "败北"},
        {3, 1, false, "L0 L1 L2", 0.7f, "败北"},
        {1, 3, false, "L0", 0.f, "败北"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " against " + std::to_string(c.right) + (c.win ? " won" : " lost"));
        ProcessPanel* panel = OpenPanel<ProcessPanel>(ProcessPara().SetInfo(c.info).SetFightPara(c.left, c.right, c.win));
        ASSERT_NE(panel, nullptr);
        // The pieces arrive some time after the panel has opened, so the test waits until both
        // sides are complete before it reads positions.
        ASSERT_TRUE(harness->StepUntil(
            [&] {
            return panel->Pieces(true).size() == static_cast<std::size_t>(c.left) &&
                panel->Pieces(false).size() == static_cast<std::size_t>(c.right);
            },
            30, "the pieces"));
        // A lone piece stands at height 0; in a group of three the second and third stand 125 to
        // either side of that line.
        if (c.left == 1) {
            EXPECT_EQ(panel->Pieces(true)[0]->GetCurPos(), (Engine::Vector2{-182.f, 0.f}));
        }
        if (c.right == 3) {
            EXPECT_EQ(panel->Pieces(false)[1]->GetCurPos(), (Engine::Vector2{108.f, -125.f}));
            EXPECT_EQ(panel->Pieces(false)[2]->GetCurPos(), (Engine::Vector2{108.f, 125.f}));
        }
        std::vector<Knock> knocks;
        float shownAlpha = 0.f;
        // 300 frames are 5 seconds, a limit that keeps a panel which never closes from hanging the
        // test.
        for (int frame = 1; frame <= 300 && Panel(); ++frame) {
            Step();
            for (bool left : {true, false}) {
                const auto pieces = panel->Pieces(left);
                for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
                    // IsOver stays set, so a piece is noted only in the first frame in which it is
                    // seen down.
                    const bool known =
                        std::any_of(knocks.begin(), knocks.end(), [&](const Knock& k) { return k.left == left && k.index == i; });
                    if (pieces[i]->IsOver && !known) knocks.push_back({left, i, frame});
                }
            }
            // The text fades out again before the panel closes, so the highest alpha is kept; the
            // last one would not show that it was ever fully visible.
            shownAlpha = std::max(shownAlpha, TipInfo(panel)->GetColor().a);
        }
        std::string order;
        for (const Knock& k : knocks)
            order += (order.empty() ? "" : " ") + std::string(k.left ? "L" : "R") + std::to_string(k.index);
        EXPECT_EQ(order, c.order);
        // Guards the access to the first entry below.
        ASSERT_FALSE(knocks.empty());
        // 0.7 s before the first lunge, which lands 0.3 s later.
        EXPECT_NEAR(knocks[0].frame, 60, 2);
        // A gap of 0.7 s is 42 frames and one of 0.6 s is 36. With a single knock-out there is no
        // pair to compare and the loop does not run.
        for (std::size_t i = 1; i < knocks.size(); ++i)
            EXPECT_NEAR(knocks[i].frame - knocks[i - 1].frame, c.gap * 60.f, 1.5f) << i;
        // The argument picks the side, true for left, so passing the result asks for the winner's
        // first standing piece.
        EXPECT_NE(panel->GetFirstChess(c.win), nullptr) << "the winner keeps a piece";
        EXPECT_EQ(panel->GetFirstChess(!c.win), nullptr);
        EXPECT_EQ(TipInfo(panel)->GetText(), c.info);
        EXPECT_FLOAT_EQ(shownAlpha, 1.f);
        EXPECT_EQ(Panel(), nullptr) << "closed at the end";
    }
}

// The panel closes 0.2 s after the bar is full without a result text, 1.3 s after it with one (fade in,
// hold, fade out, fade away); the event goes on once the panel has closed.
TEST_F(ProcessPanelTest, TheBarDecidesWhenThePanelClosesAndTheEventGoesOn)
{
    struct Case {
        std::any para;
        float afterFull;
    };
    int finishes = 0;
    bool closedAtFinish = false;
    // Looks for the panel inside the callback, because afterwards it could no longer be told which
    // of the two came first.
    auto finish = [&] {
        ++finishes;
        closedAtFinish = Panel() == nullptr;
    };
    const Case cases[] = {
        {ProcessPara().SetFightPara(1, 1, true).SetFinish(finish), 0.2f},
        {ProcessPara().SetInfo("胜利").SetFightPara(2, 1, true).SetFinish(finish), 1.3f},
        {std::any{}, 0.2f}, // no bag: the bar plays and nothing runs
    };
    int expectedFinishes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterFull);
        ProcessPanel* panel = OpenPanel<ProcessPanel>(c.para);
        ASSERT_NE(panel, nullptr);
        auto* bar = panel->SceneObject()->Find("ProcessBkg/Process")->GetComponent<Engine::Image>();
        EXPECT_FLOAT_EQ(bar->FillAmount(), 0.f);
        EXPECT_FLOAT_EQ(panel->SceneObject()->GetComponent<Engine::CanvasGroup>()->Alpha(), 0.f);
        int frames = 0;
        while (bar->FillAmount() < 1.f && frames < 400) {
            Step();
            ++frames;
        }
        // 3.2 s at 60 frames a second are 192 frames until the bar is full.
        EXPECT_NEAR(frames, (0.2f + 3.f) * 60.f, 2.f);
        int closing = 0;
        while (Panel() && closing < 200) {
            Step();
            ++closing;
        }
        // 0.2 s are 12 frames and 1.3 s are 78, counted from the frame in which the bar filled up.
        EXPECT_NEAR(closing, c.afterFull * 60.f, 2.f);
        // The empty payload carries no callback, so the count must stay where it was in that case.
        if (c.para.has_value()) ++expectedFinishes;
        EXPECT_EQ(finishes, expectedFinishes);
        if (c.para.has_value()) {
            EXPECT_TRUE(closedAtFinish);
        } else {
            EXPECT_TRUE(panel->Pieces(true).empty() && panel->Pieces(false).empty());
        }
    }
}

} // namespace
} // namespace Halvek::Testing
