/*
 * Plays the bottle duel through the hub's panels: figures are tapped by path, time is stepped
 * until a condition holds, and the screen is compared with stored references. The fixture listens
 * for the message that carries the duel's result and collects each payload, so a test can check
 * both what was reported and how often. One test follows taps, cooldowns and points during a duel,
 * the other ends duels both ways. Partners have to be added before the panel opens, because Open
 * waits for one figure per partner.
 */
#include "hub/tests/HubFixture.h"

#include "challenges/BottleSpacePanel.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/tests/TestSupport.h"
#include "framework/ui/MessageReceiver.h"
#include "framework/ui/TransitionPanel.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

const std::string kHpInfo = "BottleSpacePanel/HpBkg/HpProcess/HpInfo";
const std::string kInfo = "BottleSpacePanel/InfoRim/Info";

// The index is the partner's place in Player().partners, so FigurePath(1, "Name") is the label of
// the second partner added.
std::string FigurePath(int i, const std::string& child)
{
    return "BottleSpacePanel/PlayerPart/" + std::string(PersonInBot::kTemplate) + "_" + std::to_string(i) + "/" + child;
}

class BottleSpacePanelTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        UI().RegisterUIMessageReceiver("MainPanelContinueEvent", MessageReceiver::Of(this, "record", [this](const std::any& p) {
                                           // The pointer form of any_cast gives null for a payload
                                           // that is not an int instead of throwing. Such a
                                           // payload is kept as nullopt, so it shows up as a
                                           // mismatch in the results.
                                           const int* index = std::any_cast<int>(&p);
                                           results.push_back(index != nullptr ? std::optional<int>(*index) : std::nullopt);
                                       }));
    }

    void AddPartners(const std::vector<int>& ids)
    {
        for (int id : ids) {
            auto partner = std::make_shared<Logic::PartnerLogic>();
            // Each id must exist in the partner config, since the record found is dereferenced at
            // once.
            partner->Init(*Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id), false);
            Player().partners.push_back(partner);
        }
    }
    BottleSpacePanel* Panel() { return UI().Get<BottleSpacePanel>(); }
    bool Covered() { return UI().Get<TransitionPanel>() != nullptr; }
    // Reaches through the open panel, so it is valid only until the duel has closed it.
    const BottleDuel& Duel() { return Panel()->Duel(); }
    // Opens the duel and waits for every partner's figure.
    BottleSpacePanel* Open(std::size_t figures)
    {
        BottleSpacePanel* panel = OpenPanel<BottleSpacePanel>();
        if (panel == nullptr) return nullptr;
        // With no partners the expected count is 0 and there is no figure to wait for.
        if (!harness->StepUntil([&] { return panel->Persons().size() == figures; }, 60, "the figures")) return nullptr;
        return panel;
    }
    bool UntilFiring()
    {
        return harness->StepUntil([this] { return Duel().CanBottleShoot(); }, 600, "the monster to fire");
    }
    // Ends the duel through its confirm and waits for the journey to hear the result.
    bool Finish(const char* expected)
    {
        // A wrong text returns before the dialog is answered, so the failed check leaves it on
        // screen.
        if (DialogText() != expected) return false;
        if (!Answer(kConfirm)) return false;
        // Both conditions matter: the result must have arrived and the transition cover must be
        // gone before the panels behind it are checked.
        return harness->StepUntil([this] { return !results.empty() && !Covered(); }, 120, "the result");
    }

    ScopedRandom random;
    std::vector<std::optional<int>> results;
};

} // namespace

TEST_F(BottleSpacePanelTest, PartnersTapAttackAndDefendUnderTheirCooldownAndTheBottleShowsItsPoints)
{
    AddPartners({1, 5});
    BottleSpacePanel* panel = Open(2);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Text(kHpInfo), "20/20");
    EXPECT_EQ(Text(kInfo), "妖怪冷笑一声。");
    EXPECT_EQ(Text(FigurePath(0, "Name")), Player().partners[0]->Name());
    EXPECT_EQ(Text(FigurePath(1, "Name")), Player().partners[1]->Name());
    // Waits just past the rim's fade, so the picture is not taken halfway through it.
    StepSeconds(BottleDuel::kRimFade + 0.05f);
    ExpectMatchesReference("BottleStage");
    // After the stage text, a partner speaks the stage's line and may not act meanwhile.
    ASSERT_TRUE(harness->StepUntil([this] { return Duel().Figures()[0].bubble.Value() >= 1.f; }, 300, "the partner's line"));
    EXPECT_EQ(Text(FigurePath(0, "ChatBubble/Info")), "先稳住心神");
    EXPECT_FALSE(Duel().Figures()[0].canShoot);
    Step(1);
    ExpectMatchesReference("BottleLines");

    ASSERT_TRUE(UntilFiring());
    ASSERT_TRUE(harness->StepUntil([this] { return Duel().Figures()[1].canShoot; }, 300, "the line to go"));
    ASSERT_TRUE(Tap(FigurePath(1, "Atk"))) << driver->LastFailure();
    EXPECT_EQ(Duel().PartnerWords().size(), 1u);
    // Attack and defence share one cooldown: right after the Atk tap, Def leaves the state at
    // Normal.
    ASSERT_TRUE(Tap(FigurePath(1, "Def")));
    EXPECT_EQ(Duel().Figures()[1].state, BottleDuel::State::Normal) << "still cooling down";
    // One shout that lands takes one point, from 20 to 19.
    ASSERT_TRUE(harness->StepUntil([this] { return Text(kHpInfo) == "19/20"; }, 60, "the shout to land"));

    // The monster's next word in flight, with a shout on its way up.
    ASSERT_TRUE(
        harness->StepUntil([this] { return Duel().Figures()[0].canShoot && !Duel().Figures()[0].isCd; }, 300, "a ready partner"));
    ASSERT_TRUE(harness->StepUntil(
        [this] {
        const auto& words = Duel().MonsterWords();
        return !words.empty() && words.back().moving && words.back().flown > 0.1f;
        },
        300, "a word in flight"));
    ASSERT_TRUE(Tap(FigurePath(0, "Def")));
    EXPECT_EQ(Duel().Figures()[0].state, BottleDuel::State::Def);
    ASSERT_TRUE(harness->StepUntil([this] { return Duel().Figures()[1].canShoot && !Duel().Figures()[1].isCd; }, 300,
                                   "a partner to shout"));
    // Waiting for the second partner's cooldown takes time in which the earlier word may have
    // landed, so a word in flight is looked for again.
    ASSERT_TRUE(harness->StepUntil(
        [this] {
        const auto& words = Duel().MonsterWords();
        return !words.empty() && words.back().moving && words.back().flown > 0.15f;
        },
        300, "a word in flight"));
    ASSERT_TRUE(Tap(FigurePath(1, "Atk")));
    StepSeconds(0.15f);
    ExpectMatchesReference("BottleDuel");
}

TEST_F(BottleSpacePanelTest, TheDuelEndsThroughAConfirmAndTheJourneyHearsWhoBroke)
{
    struct Case {
        std::vector<int> partners;
        bool breakBottle;
        const char* text;
        int result;
    };
    // The result names the side that broke: 0 for the bottle, 1 for the partners.
    const Case cases[] = {
        {{1}, true, "瓶子怪破大防", 0},
        {{1}, false, "徒弟们破大防", 1},
        {{}, false, "徒弟们破大防", 1}, // with nobody to fight, the partners lose once the stage text is read
    };
    for (const Case& c : cases) {
        // All cases run in one fixture and AddPartners appends, so results and partners of the
        // case before must be cleared.
        results.clear();
        Player().partners.clear();
        AddPartners(c.partners);
        ASSERT_NE(Open(c.partners.size()), nullptr);
        if (c.breakBottle) {
            // Each message takes one point, so 20 of them empty the bottle's 20. The other cases
            // send none and let the duel run until the partners lose.
            for (int i = 0; i < 20; ++i) Logic::LogicContext::Send("BottleSpaceBottleHurt");
            Step(1);
            EXPECT_EQ(Text(kHpInfo), "0/20");
        }
        // The limit is generous because a duel in which nobody taps has to run its whole course.
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<ConfirmPanel>() != nullptr; }, 60 * 60, "the end")) << c.text;
        ASSERT_TRUE(Finish(c.text)) << c.text;
        // The extra time would let a second report arrive; comparing the whole list then proves
        // there was exactly one.
        StepSeconds(0.5f);
        EXPECT_EQ(results, (std::vector<std::optional<int>>{c.result})) << c.text;
        EXPECT_EQ(Panel(), nullptr) << "closed behind the cover";
        EXPECT_TRUE(Opened("MainPanel"));
    }
}

} // namespace Halvek::Testing
