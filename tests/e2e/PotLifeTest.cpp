// The old man in the sandstorm of the default story leads the pilgrim into the tiger demon's cave, where
// the pot escape plays its steps by taps: the choice, the story text, the race in the pot. Quick
// presses get the pilgrim out and the road goes on; a pilgrim who does not struggle is cooked.

#include "LifeFixtures.h"

#include "arcade/EscapePanel.h"
#include "engine/ui/CanvasGroup.h"

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;

namespace {

const std::string kPot = kRoot + "EscapePanel/Rim/";

class PotLife : public AstrologyLife {
protected:
    EscapePanel* Pot() { return UI().Get<EscapePanel>(); }
    float ChoiceAlpha()
    {
        Engine::GameObject* group = Pot() != nullptr ? Pot()->SceneObject()->Find("Rim/ChooseItems") : nullptr;
        return group != nullptr ? group->GetComponent<Engine::CanvasGroup>()->Alpha() : -1.f;
    }
    // From the first card of the old man's event: his cave taken, the pot escape's choice shown.
    void ToTheChoice()
    {
        ASSERT_EQ(Node(), "start");
        ASSERT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
        Choose(1);
        ASSERT_TRUE(harness->StepUntil(
            [this] {
            if (Node() == "cave") driver->Click(kNewestCard);
            return Pot() != nullptr && ChoiceAlpha() == 1.f;
            },
            600, "the pot escape's choice"));
        EXPECT_EQ(Node(), "plea");
    }
    // The choice `button` ("Escape" or "Help") tapped and the story text after it tapped on.
    void ChooseAndRead(const std::string& button, const std::string& told)
    {
        ASSERT_TRUE(driver->Click(kPot + "ChooseItems/" + button)) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return Shown(kPot + "InfoRim/ClickTip"); }, 300, "the story text"));
        EXPECT_EQ(Node(), told);
        driver->Screenshot(Artifact("pot-story-" + told + ".png"));
        ASSERT_TRUE(driver->Click(kPot + "InfoRim")) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return Shown(kPot + "Struggle"); }, 600, "the race in the pot"));
        EXPECT_EQ(Node(), "boil");
    }
    // Presses the struggle button every `frames` frames (never when 0) until the pot's node goes on.
    void Race(int frames, const std::string& shot)
    {
        int n = 0;
        ASSERT_TRUE(harness->StepUntil(
            [&] {
            if (Node() != "boil") return true;
            ++n;
            if (frames > 0 && n % frames == 0) driver->Click(kPot + "Struggle");
            if (n == 120) driver->Screenshot(Artifact(shot));
            return false;
            },
            60 * 20, "the race's end"));
        ASSERT_TRUE(harness->StepUntil([this] { return Pot() == nullptr; }, 300, "the pot escape to close"));
    }
};

} // namespace

TEST_F(PotLife, TheTigerDemonsPotIsEscapedByQuickPressesAndBoilsThePilgrimWhoDoesNotStruggle)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;

    // A won race: a call for help, then quick presses; the road goes on.
    ResumeInside("evt-0_6-main-b");
    if (HasFatalFailure()) return;
    ToTheChoice();
    if (HasFatalFailure()) return;
    driver->Screenshot(Artifact("pot-choice.png"));
    ChooseAndRead("Help", "call");
    if (HasFatalFailure()) return;
    Race(5, "pot-race-won.png");
    if (HasFatalFailure()) return;
    EXPECT_EQ(Node(), "out");
    ASSERT_TRUE(PlayOn([this] { return Event::EventTree::currentEvent == nullptr; }));
    EXPECT_FALSE(Mgr::GameMgr::Instance().Player()->IsDead());

    // A lost race: flight, then no press at all; the water boils and the pilgrim dies in the pot.
    ResumeInside("evt-0_6-main-b");
    if (HasFatalFailure()) return;
    ToTheChoice();
    if (HasFatalFailure()) return;
    ChooseAndRead("Escape", "run");
    if (HasFatalFailure()) return;
    Race(0, "pot-race-lost.png");
    if (HasFatalFailure()) return;
    EXPECT_EQ(Node(), "cooked");
    ASSERT_TRUE(harness->StepUntil([this] { return driver->Click(kNewestCard) && Node() != "cooked"; }, 300, "the last card"));
    ASSERT_TRUE(harness->StepUntil([] { return Mgr::GameMgr::Instance().Player()->IsDead(); }, 600, "the death"));
    auto saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->IsDead());
}
