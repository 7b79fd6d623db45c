// The dragon in the washerwoman's stream of the default story, played in the shipped game by taps: the
// first game reads its guide through, the heads are hit with the hammer until the dragon falls and the
// graph goes on to the reward; the next game hits only jellyfish and goes on to the flight.

#include "LifeFixtures.h"

#include "arcade/HitDragonPanel.h"
#include "engine/input/EventSystem.h"

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;

namespace {

const std::string kWhack = kRoot + "HitDragonPanel/";
const char* const kHoles[] = {"First", "Second", "Third", "Fourth", "Fiveth"};

class HitDragonLife : public AstrologyLife {
protected:
    HitDragonPanel* Whack() { return UI().Get<HitDragonPanel>(); }
    // From the first card of the washerwoman's event: her bread taken, the dragon faced, and its game.
    void ToTheDragon()
    {
        ASSERT_EQ(Node(), "start");
        ASSERT_TRUE(harness->StepUntil(
            [this] {
            if (Node() == "start" || Node() == "meal") driver->Click(kNewestCard);
            return Node() == "stream";
            },
            300, "the dragon in the stream"));
        harness->StepSeconds(1.f);
        Choose(0);
        ASSERT_TRUE(harness->StepUntil([this] { return Whack() != nullptr && !Covered(); }, 300, "the dragon whack"));
    }
    // The guide of the first game, read through by its button.
    void ReadTheGuide()
    {
        const std::string next = kRoot + "GuidePanel/HitDragon/HitDragonContinue";
        ASSERT_TRUE(harness->StepUntil([this, &next] { return Shown(next); }, 120, "the guide"));
        ASSERT_TRUE(harness->StepUntil(
            [this, &next] {
            if (!Shown(next)) return true;
            driver->Click(next);
            harness->StepSeconds(0.5f);
            return false;
            },
            600, "the guide read through"));
    }
    // Taps, on the board, whatever stands up in a hole and is of the kind asked for, until the game ends.
    void Play(bool heads, const std::string& shot)
    {
        HitDragonPanel* panel = Whack();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(harness->StepUntil([panel] { return panel->IsStarted(); }, 120, "the start"));
        int taps = 0;
        for (int frame = 0; frame < 60 * 40 && !panel->Game().IsOver(); ++frame) {
            bool tapped = false;
            for (int i = 0; i < HitDragonGame::kHoleCount && !tapped; ++i) {
                const DragonHole& hole = panel->Game().Holes()[static_cast<std::size_t>(i)];
                const bool wanted = (hole.CurType() != DragonAreaType::Jellyfish) == heads;
                if (!hole.IsShowing() || hole.IsClicked() || !wanted || hole.IconY() != DragonHole::kUpY) continue;
                const std::string icon = kWhack + "AreaPart/" + kHoles[i] + "/Mask/Icon";
                const auto at = driver->CenterOf(icon);
                const auto hits = Engine::EventSystem::Current()->RaycastAll(*at);
                if (hits.empty() || hits.front().gameObject != panel->SceneObject()->Find("AreaPart")) continue;
                tapped = driver->ClickThrough(icon, kWhack + "AreaPart");
            }
            if (!tapped) {
                harness->StepFrames(1);
                continue;
            }
            harness->StepSeconds(0.3f);
            if (++taps == 4) driver->Screenshot(Artifact(shot));
        }
        ASSERT_TRUE(panel->Game().IsOver());
        EXPECT_EQ(panel->Game().IsSuc(), heads);
        harness->StepSeconds(HitDragonPanel::kEndFade + HitDragonPanel::kEndButtonWait + 0.1f);
        EXPECT_EQ(driver->ReadText(kWhack + "OverTip/TipRim/EndInfo"), heads ? HitDragonPanel::kWon : HitDragonPanel::kLost);
        ASSERT_TRUE(driver->Click(kWhack + "OverTip")) << driver->LastFailure();
    }
    void BackOn(const std::string& node)
    {
        ASSERT_TRUE(harness->StepUntil([this, node] { return Whack() == nullptr && !Covered() && Node() == node; }, 300,
                                       "the journey on " + node));
    }
};

} // namespace

TEST_F(HitDragonLife, TheDragonInTheStreamIsBeatenByHammerTapsAndAGameOfJellyfishTakesTheOtherBranch)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;

    ResumeInside("evt-0_2-side");
    if (HasFatalFailure()) return;
    ToTheDragon();
    if (HasFatalFailure()) return;
    ReadTheGuide();
    if (HasFatalFailure()) return;
    Play(true, "hitdragon-heads.png");
    if (HasFatalFailure()) return;
    BackOn("beaten");
    if (HasFatalFailure()) return;
    const int money = Mgr::GameMgr::Instance().Player()->GetConsumable(Logic::ConsumablesType::Money);
    ASSERT_TRUE(harness->StepUntil([this] { return driver->Click(kNewestCard) && Node() != "beaten"; }, 300, "the coins"));
    ASSERT_TRUE(harness->StepUntil([this] { return Node() != "coins"; }, 300, "the coins paid"));
    EXPECT_EQ(Mgr::GameMgr::Instance().Player()->GetConsumable(Logic::ConsumablesType::Money), money + 10);

    // The guide is not shown again; five jellyfish hit lose the game.
    ResumeInside("evt-0_2-side");
    if (HasFatalFailure()) return;
    ToTheDragon();
    if (HasFatalFailure()) return;
    Play(false, "hitdragon-jellyfish.png");
    if (HasFatalFailure()) return;
    BackOn("fled");
}
