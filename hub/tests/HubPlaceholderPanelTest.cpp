/*
 * Checks when the hub offers to continue a saved life and what a tap on that button leads to. The
 * first test feeds saves in different states through ProfileMgr and compares the button with
 * CanContinue, so the two cannot drift apart. The second follows the tap through the covering
 * transition to the one form it should open.
 */
#include "FrontDoorFixture.h"

#include "data/logic/PlayerLogic.h"
#include "engine/core/GameObject.h"
#include "framework/ui/TransitionPanel.h"
#include "hub/HubPlaceholderPanel.h"

#include <gtest/gtest.h>

using namespace Halvek;
using Halvek::Testing::FrontDoorFixture;

namespace {

class HubPlaceholderPanelTest : public FrontDoorFixture {
protected:
    // Needs the panel to be open: the lookup is not checked for null.
    bool ContinueShown() { return UI().Get<HubPlaceholderPanel>()->SceneObject()->Find("Rim/BtnContinue")->ActiveSelf(); }
};

} // namespace

TEST_F(HubPlaceholderPanelTest, ContinueShowsOnlyForALoadedLifeThatGoesOn)
{
    // Each refused case fails for one reason. The dead save has initOver set, so only the death
    // can hide the button, and the unfinished one is alive, so only initOver can.
    struct Case {
        const char* what;
        bool saved, dead, initOver;
        bool shown;
    };
    for (const Case& c : {Case{"no save", false, false, false, false}, Case{"dead", true, true, true, false},
                          Case{"still being created", true, false, false, false}, Case{"a life under way", true, false, true, true}}) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<Logic::PlayerLogic> save;
        if (c.saved) {
            save = std::make_shared<Logic::PlayerLogic>();
            save->_isDead = c.dead;
            save->initOver = c.initOver;
        }
        Mgr::ProfileMgr::Get().playerSave = save;
        ASSERT_NE(OpenPanel<HubPlaceholderPanel>(), nullptr);
        EXPECT_EQ(ContinueShown(), c.shown);
        EXPECT_EQ(HubPlaceholderPanel::CanContinue(), c.shown);
        UI().Close<HubPlaceholderPanel>();
    }
}

// Two taps go in, yet the recorded list must equal a single "MainPanel", so entering twice would
// fail the comparison.
TEST_F(HubPlaceholderPanelTest, ContinueEntersTheSavedLifeBehindTheCoverOnce)
{
    auto save = std::make_shared<Logic::PlayerLogic>();
    save->initOver = true;
    Mgr::ProfileMgr::Get().playerSave = save;
    Mgr::GameMgr::Instance().SetPlayer(save);
    ASSERT_NE(OpenPanel<HubPlaceholderPanel>(), nullptr);

    ASSERT_TRUE(Tap("HubPlaceholderPanel/Rim/BtnContinue")) << driver->LastFailure();
    (void)Tap("HubPlaceholderPanel/Rim/BtnContinue"); // the cover may already be over it
    EXPECT_TRUE(channel.opened.empty()) << "nothing is entered before the screen is covered";
    ASSERT_TRUE(harness->StepUntil([this] { return !channel.opened.empty(); }, 90, "the life to be entered"));
    StepSeconds(1.f);
    // No event under way: straight to the journey screen.
    EXPECT_EQ(channel.opened, std::vector<std::string>{"MainPanel"});
    EXPECT_EQ(UI().Get<HubPlaceholderPanel>(), nullptr);
    EXPECT_EQ(UI().Get<TransitionPanel>(), nullptr);
}
