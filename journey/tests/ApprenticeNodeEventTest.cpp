// The apprentice node of a small story: it opens the leaf game for its partner and goes on by the
// result the game leaves in EventMgr.curResult; a partner already in the party skips the game.

#include "journey/tests/NodeFormFixture.h"

#include "data/logic/PartnerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/EventMgr.h"

#include <any>
#include <memory>

namespace Halvek::Testing {
namespace {

constexpr int kLoach = 9;

class ApprenticeNodeEventTest : public NodeFormFixture {
protected:
    ApprenticeNodeEventTest() : NodeFormFixture("s-apprentice", "ApprenticePanel") {}
    void TearDown() override
    {
        Mgr::EventMgr::Instance().SetCurResult(Mgr::ActionResult::Success);
        NodeFormFixture::TearDown();
    }
};

} // namespace

TEST_F(ApprenticeNodeEventTest, TheGameIsOpenedForThePartnerAndItsResultPicksTheBranch)
{
    struct Case {
        Mgr::ActionResult result;
        const char* node;
    };
    for (const Case& c : {Case{Mgr::ActionResult::Success, "taken"}, Case{Mgr::ActionResult::Failed, "refused"}}) {
        SCOPED_TRACE(c.node);
        ASSERT_NE(OpenOnTheEvent(), nullptr);
        ASSERT_TRUE(ReachTheForm());
        EXPECT_EQ(Node(), "trial");
        const int* partner = std::any_cast<int>(&channel.paras.back());
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(*partner, kLoach);
        // The game writes its outcome, then continues without a payload.
        Mgr::EventMgr::Instance().SetCurResult(c.result);
        Logic::LogicContext::Send("MainPanelContinueEvent", std::any());
        EXPECT_EQ(Node(), c.node);
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
    }
}

TEST_F(ApprenticeNodeEventTest, APartnerAlreadyInThePartyGoesOnWithoutTheGame)
{
    auto loach = std::make_shared<Logic::PartnerLogic>();
    loach->Init(*Mgr::ConfigDataMgr::Instance().GetPartnerDataById(kLoach), true);
    Player().partners.push_back(loach);
    ASSERT_NE(OpenOnTheEvent(), nullptr);
    ASSERT_TRUE(TapNewestCard());
    // Which branch it takes is the last game's result; the game itself is not played again.
    ASSERT_TRUE(harness->StepUntil([this] { return Node() == "taken" || Node() == "refused"; }, 300, "the node passed"));
    EXPECT_EQ(FormOpens(), 0);
}

} // namespace Halvek::Testing
