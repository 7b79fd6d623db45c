// The log bridge upstream of the ferry in the default story: reached by taps from the title, crossed
// by holding the push buttons against the wind, and lost by pushing the walker off the log.

#include "LifeFixtures.h"

#include "arcade/FootlogPanel.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Rigidbody2D.h"

namespace Halvek::Testing::Lives {
namespace {

const std::string kBridge = kRoot + "FootlogPanel/";

class FootlogLife : public AstrologyLife {
protected:
    FootlogPanel* Bridge() { return UI().Get<FootlogPanel>(); }
    // From the first card of the ferry event: the log upstream chosen, and the bridge once its tip is over.
    void ToTheBridge()
    {
        ASSERT_EQ(Node(), "start");
        harness->StepSeconds(1.f);
        Choose(1);
        ASSERT_TRUE(harness->StepUntil([this] { return Bridge() != nullptr && !Covered() && Shown(kBridge + "Left"); }, 300,
                                       "the log bridge"));
        EXPECT_EQ(Node(), "log");
        ASSERT_TRUE(harness->StepUntil([this] { return !Bridge()->IsTipShowing(); }, 300, "the tip"));
    }
    // Holds the button that brings the walker back over the log, from where it will be a moment from
    // now, a tenth of a second at a time, until the game ends.
    void Cross()
    {
        bool shot = false;
        for (int i = 0; i < 400 && Bridge() != nullptr && !Bridge()->IsOver(); ++i) {
            const PersonInFootlog* walker = Bridge()->Walker();
            const float x = walker->Rect()->AnchoredPosition().x;
            const float ahead = x + walker->Body()->Velocity().x * 100.f * 0.35f;
            if (ahead > 12.f) ASSERT_TRUE(driver->Hold(kBridge + "Left", 0.1f)) << driver->LastFailure();
            else if (ahead < -12.f) ASSERT_TRUE(driver->Hold(kBridge + "Right", 0.1f)) << driver->LastFailure();
            else harness->StepSeconds(0.1f);
            if (!shot && walker->Rect()->AnchoredPosition().y > -200.f) {
                shot = true;
                driver->Screenshot(Artifact("footlog-crossing.png"));
            }
        }
    }
    // Holds the left button until the walker has left the log.
    void PushOff()
    {
        for (int i = 0; i < 100 && Bridge() != nullptr && !Bridge()->Walker()->IsOver(); ++i)
            ASSERT_TRUE(driver->Hold(kBridge + "Left", 0.2f)) << driver->LastFailure();
        ASSERT_TRUE(Bridge() != nullptr && Bridge()->Log()->IsOver()) << "the walker fell off the log";
        harness->StepSeconds(0.6f);
        driver->Screenshot(Artifact("footlog-falling.png"));
    }
    void BackOn(const std::string& node)
    {
        ASSERT_TRUE(harness->StepUntil([this, node] { return Bridge() == nullptr && !Covered() && Node() == node; }, 600,
                                       "the journey on " + node));
    }
};

} // namespace

TEST_F(FootlogLife, TheLogUpstreamOfTheFerryIsCrossedByHoldingThePushButtonsAndLostByFallingOff)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;

    ResumeInside("evt-0_0-main-b");
    if (HasFatalFailure()) return;
    ToTheBridge();
    if (HasFatalFailure()) return;
    Cross();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Bridge()->Finish()->IsOver()) << "the walker reached the far end";
    BackOn("across");
    if (HasFatalFailure()) return;

    ResumeInside("evt-0_0-main-b");
    if (HasFatalFailure()) return;
    ToTheBridge();
    if (HasFatalFailure()) return;
    PushOff();
    if (HasFatalFailure()) return;
    BackOn("fell");
}

} // namespace Halvek::Testing::Lives
