// Branches of the default story that steer it by themselves or by a dialogue: the monkey's joy cutting in
// once he is named, the queen's evening talk played as a dialogue with its portraits, the fire cave broken
// through by the party on the process panel, and the fox child's path talked through by its choice before
// the stone monkey spirit's fight. Each is played by taps from the event's first card to its end.

#include "LifeFixtures.h"

#include "data/logic/PartnerLogic.h"
#include "data/mgr/ConfigDataMgr.h"

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;

namespace {

class StoryLife : public AstrologyLife {
protected:
    // A life of role 0 in the hub's saves, on the first card of its opening.
    void NewLife()
    {
        Start();
        ToHub();
        ToFirstCard();
    }
    // Taps the newest card until the running event stands on `node`.
    bool TapUntil(const std::string& node, int seconds = 30)
    {
        return harness->StepUntil(
            [&] {
            if (Node() == node) return true;
            if (!TapNamingOrUpgrade()) driver->Click(kNewestCard);
            return false;
            },
            60 * seconds, "the node " + node);
    }
    // Fails on any warning or error logged since the mark.
    void ExpectNothingAmissSince(std::size_t mark)
    {
        const auto& lines = harness->Log().Lines();
        for (std::size_t i = mark; i < lines.size(); ++i) {
            if (lines[i].level == Engine::LogLevel::Info || lines[i].text.rfind("UI driver: ", 0) == 0) continue;
            ADD_FAILURE() << Engine::LogLevelName(lines[i].level) << ": " << lines[i].text;
        }
    }
};

} // namespace

TEST_F(StoryLife, TheMonkeyNamedAtTheStoneCasketTurnsTheNextStepToHisCard)
{
    NewLife();
    if (HasFatalFailure()) return;
    ResumeInside("evt-0_1-main");
    if (HasFatalFailure()) return;
    const std::size_t mark = harness->Log().Lines().size();
    // A fresh pilgrim is rested enough to open the casket; the monkey joins and is named.
    ASSERT_TRUE(TapUntil("glad")) << "the card that waits for the monkey";
    EXPECT_TRUE(Mgr::GameMgr::Instance().Player()->JudgeHasAimPartner(1));
    driver->Screenshot(Artifact("story-monkey-glad.png"));
    ASSERT_TRUE(TapUntil("follow"));
    ASSERT_TRUE(PlayOn([] { return Event::EventTree::currentEvent == nullptr; }));
    ExpectNothingAmissSince(mark);
}

TEST_F(StoryLife, TheQueensEveningTalkPlaysAsADialogueAndTheEventGoesOnAfterIt)
{
    NewLife();
    if (HasFatalFailure()) return;
    ResumeInside("evt-0_17-main");
    if (HasFatalFailure()) return;
    const std::size_t mark = harness->Log().Lines().size();
    ASSERT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
    Choose(1);
    ASSERT_TRUE(harness->StepUntil([this] { return Node() == "night" && Shown(kRoot + "DialogPanel/DialoguePresenter/Box"); },
                                   300, "the evening talk"));
    harness->StepSeconds(1.f);
    driver->Screenshot(Artifact("story-queen-talk.png"));
    // The lines run by themselves; the end of the dialogue continues the event.
    ASSERT_TRUE(harness->StepUntil([this] { return Node() == "dawn"; }, 60 * 60, "the morning after the talk"));
    ASSERT_TRUE(PlayOn([] { return Event::EventTree::currentEvent == nullptr; }));
    ExpectNothingAmissSince(mark);
}

TEST_F(StoryLife, APartyBreaksThroughTheFireCaveOnTheProcessPanel)
{
    NewLife();
    if (HasFatalFailure()) return;
    // The novice of the opening is in the party, so the fire cave offers to send the partners ahead.
    auto novice = std::make_shared<Logic::PartnerLogic>();
    novice->Init(*Mgr::ConfigDataMgr::Instance().GetPartnerDataById(70), false);
    Mgr::GameMgr::Instance().Player()->partners.push_back(novice);
    ResumeInside("evt-0_13-main");
    if (HasFatalFailure()) return;
    const std::size_t mark = harness->Log().Lines().size();
    ASSERT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
    Choose(1);
    ASSERT_TRUE(harness->StepUntil([this] { return Shown(kRoot + "ProcessPanel"); }, 300, "the process panel"));
    EXPECT_EQ(Node(), "brawl");
    harness->StepSeconds(2.f);
    driver->Screenshot(Artifact("story-fire-process.png"));
    ASSERT_TRUE(
        harness->StepUntil([this] { return Node() == "cleared" || Node() == "scorched"; }, 60 * 20, "the outcome of the fight"));
    EXPECT_FALSE(Shown(kRoot + "ProcessPanel"));
    ASSERT_TRUE(PlayOn([] { return Event::EventTree::currentEvent == nullptr; }));
    EXPECT_FALSE(Mgr::GameMgr::Instance().Player()->IsDead());
    ExpectNothingAmissSince(mark);
}

TEST_F(StoryLife, TheFoxChildsPathIsTalkedThroughByItsChoiceAndEndsInTheStoneMonkeysFight)
{
    NewLife();
    if (HasFatalFailure()) return;
    ResumeInside("evt-0_1-side");
    if (HasFatalFailure()) return;
    const std::size_t mark = harness->Log().Lines().size();
    ASSERT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
    Choose(1);
    const std::string together = kRoot + "DialogPanel/DialoguePresenter/Box/Rim/Options/Option0";
    ASSERT_TRUE(harness->StepUntil([&] { return Node() == "fox" && Shown(together); }, 60 * 60, "the fox child's question"));
    harness->StepSeconds(0.5f);
    driver->Screenshot(Artifact("story-fox-choice.png"));
    ASSERT_TRUE(driver->Click(together)) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return Node() == "temple" && Shown(kNewestCard + "/ClickTip"); }, 60 * 60,
                                   "the card after the talk"));
    const std::string result = PlayFight(Artifact("story-stone-monkey.png"));
    EXPECT_FALSE(result.empty()) << "the fight's result tip";
    EXPECT_TRUE(Node() == "chased" || Node() == "robbed") << Node();
    ASSERT_TRUE(PlayOn([] { return Event::EventTree::currentEvent == nullptr; }));
    ExpectNothingAmissSince(mark);
}
