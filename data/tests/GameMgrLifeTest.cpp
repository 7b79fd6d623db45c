/*
 * Drives GameMgr through starting a life and through gaining or losing application focus, with
 * every outside service replaced by one recording fake. Each test sets the fake's fields, calls
 * the manager, lets time pass where a handler waits, and then reads the recorded forms and
 * counters. The fake installs itself in static slots, and the player, the saved player and the
 * meta record are process-wide too, so the destructors must empty them between tests. Focus
 * handlers are tasks: some finish inside the call, while the offline ones need the app to be
 * stepped.
 */
#include "data/logic/CombatScreens.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/PlatformServices.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/core/App.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Halvek;
using Mgr::GameMgr;
using UI::ConfirmPara;

namespace {

// The game manager's surroundings: the UI channel (forms), the platform (clock, network, preferences,
// quitting), the dice challenge, and ProfileMgr's gates. Saves are counted at the life-creation gate,
// which ProfileMgr asks once per Save and which refuses, so nothing is written.
class FakeGameServices : public Logic::UIChannel, public Mgr::PlatformServices, public Logic::CombatScreens {
public:
    // The payload stays type-erased, so a reader must any_cast to exactly the type that was
    // passed; another type throws std::bad_any_cast.
    struct Form {
        std::string name;
        std::any para;
    };
    std::vector<Form> forms;
    int saves = 0;
    int refreshes = 0;
    int diceBackgrounds = 0;
    int quits = 0;
    bool internet = true;
    // The network comes back with the refresh.
    bool refreshRestores = false;
    int hour = 20;
    bool inGuide = false;
    // 1 switches the evening window on for the handler, 0 switches it off.
    int limitPass = 0;

    FakeGameServices()
    {
        Logic::UIChannel::Install(this);
        Mgr::PlatformServices::Install(this);
        Logic::CombatScreens::Install(this);
        Mgr::ProfileMgr::Hooks().IsInCreatePlayer = [this] {
            ++saves;
            return true;
        };
        Mgr::ProfileMgr::Hooks().IsInGuide = [this] { return inGuide; };
    }
    ~FakeGameServices() override
    {
        // The hooks capture this object. Left installed, they would be called on a destroyed fake
        // by the next test that saves.
        Mgr::ProfileMgr::Hooks() = {};
        Logic::CombatScreens::Install(nullptr);
        Mgr::PlatformServices::Install(nullptr);
        Logic::UIChannel::Install(nullptr);
    }

    void OpenForm(const std::string& formClass, std::any para) override { forms.push_back({formClass, std::move(para)}); }
    bool HasInternet() const override { return internet; }
    void RefreshTime() override
    {
        ++refreshes;
        // A refresh can bring the network back but never cuts it.
        internet = internet || refreshRestores;
    }
    int GetCurrentHour() const override { return hour; }
    int GetPreferenceInt(const std::string& key, int defaultValue) const override
    {
        return key == "AntiAddictionLimitPass" ? limitPass : defaultValue;
    }
    void DiceOnBackground() override { ++diceBackgrounds; }
    void Quit() override { ++quits; }

    std::vector<std::string> Confirms() const
    {
        std::vector<std::string> texts;
        for (const auto& f : forms) {
            if (f.name == "ConfirmPanel") {
                texts.push_back(std::any_cast<const ConfirmPara&>(f.para).Desc);
            }
        }
        return texts;
    }
};

class GameMgrLife : public ::testing::Test {
protected:
    // A destructor body runs before the members are destroyed, so the fake services are still
    // installed while the global player and records are let go.
    ~GameMgrLife() override
    {
        Logic::LogicContext::SetPlayer(nullptr);
        Mgr::ProfileMgr::Get().playerSave = nullptr;
        Logic::GeneralInfo::SetInstance(nullptr);
    }

    void Seconds(float s)
    {
        // Time moves in tenths of a second rather than in one jump, so waiting tasks get many
        // steps in which to resume; 1.5 seconds is about fifteen steps.
        for (float t = 0; t < s; t += 0.1f) {
            app.Step(0.1f);
        }
    }

    // Declaration order matters: the manager is built after the fake is installed and destroyed
    // before it is uninstalled, and the app outlives both.
    Engine::App app;
    FakeGameServices services;
    GameMgr mgr;
};

} // namespace

TEST_F(GameMgrLife, InitSaveKeepsALiveSavedPlayerAndReplacesADeadOne)
{
    mgr.InitSave();
    ASSERT_NE(mgr.Player(), nullptr);
    EXPECT_EQ(mgr.Player(), Logic::LogicContext::Player());

    // This is a reference to the profile's slot, not a copy. The inequality after the death
    // therefore also shows that the fresh player is not written back into the slot.
    auto& saved = Mgr::ProfileMgr::Get().playerSave;
    saved = std::make_shared<Logic::PlayerLogic>();
    mgr.InitSave();
    EXPECT_EQ(mgr.PlayerPtr(), saved);

    saved->TriggerDead();
    ASSERT_TRUE(saved->IsDead());
    mgr.InitSave();
    ASSERT_NE(mgr.Player(), nullptr);
    EXPECT_NE(mgr.PlayerPtr(), saved);
    EXPECT_FALSE(mgr.Player()->IsDead());
}

TEST_F(GameMgrLife, InitRoutesToTalentsMainOrLoadingPanel)
{
    // Emptied first, so that the instance found after Init(true) can only come from that call.
    Logic::GeneralInfo::SetInstance(nullptr);
    mgr.InitSave();
    mgr.Init(true);
    EXPECT_TRUE(Logic::GeneralInfo::HasInstance()) << "entering a life loads the cross-life record";
    mgr.Init(false);
    ASSERT_EQ(services.forms.size(), 2u);
    EXPECT_EQ(services.forms[0].name, "TalentPanel");
    EXPECT_EQ(services.forms[1].name, "MainPanel");

    // An event in progress: the loading panel opens first and opens the main panel from its on-open action.
    mgr.Player()->curEventGuid = "guid-1";
    services.forms.clear();
    mgr.Init(false);
    ASSERT_EQ(services.forms.size(), 1u);
    EXPECT_EQ(services.forms[0].name, "LoadingPanel");
    const auto& para = std::any_cast<const Mgr::LoadingPara&>(services.forms[0].para);
    EXPECT_EQ(para.Info, "加载中...");
    EXPECT_FLOAT_EQ(para.Duration, 0.6f);
    EXPECT_FALSE(para.CallBack) << "nothing runs after the loading panel has faded out";
    ASSERT_TRUE(para.OnOpen);
    EXPECT_EQ(services.forms.size(), 1u) << "the main panel waits for the loading panel's fade-in";
    const std::function<void()> onOpen = para.OnOpen; // the bag lives in the list the opening grows
    onOpen();
    ASSERT_EQ(services.forms.size(), 2u);
    EXPECT_EQ(services.forms[1].name, "MainPanel");
}

TEST_F(GameMgrLife, MinorsPlayOnlyInTheEveningHour)
{
    services.limitPass = 1;
    struct Case {
        int hour;
        bool refused;
    };
    // Hours 19 and 21 are the two neighbours of the single allowed hour, so a bound that is off by
    // one fails here.
    for (const Case c : {Case{19, true}, Case{20, false}, Case{21, true}}) {
        services.forms.clear();
        services.hour = c.hour;
        // With network there is nothing to wait for, so the task is already done without stepping
        // the app.
        auto task = mgr.OnApplicationFocus(true);
        EXPECT_TRUE(task.IsDone());
        ASSERT_EQ(services.Confirms().size(), c.refused ? 1u : 0u) << c.hour;
        if (c.refused) {
            const auto& para = std::any_cast<const ConfirmPara&>(services.forms[0].para);
            EXPECT_EQ(para.Desc, "非常抱歉，未成年当前时间段无法游玩！");
            EXPECT_TRUE(para.IsSingleConfirm);
            EXPECT_EQ(services.quits, 0);
            para.ConfirmAc();
            EXPECT_EQ(services.quits, 1);
            // Both actions of this window quit, so the count goes from 1 to 2.
            para.ReturnAc();
            EXPECT_EQ(services.quits, 2) << "the background does not dismiss it";
            services.quits = 0;
        }
    }
    // One save for each focus gain, whether the player was refused or not.
    EXPECT_EQ(services.saves, 3);

    // Not a minor: no window at all.
    services.limitPass = 0;
    services.forms.clear();
    // At 3 o'clock a minor would be refused, so an empty list shows that the preference alone
    // switches the check off.
    services.hour = 3;
    mgr.OnApplicationFocus(true).Forget();
    EXPECT_TRUE(services.forms.empty());
}

TEST_F(GameMgrLife, OfflineFocusRetriesOnceThenShowsTheNetworkNotice)
{
    services.limitPass = 1;
    services.hour = 3;
    services.internet = false;
    auto task = mgr.OnApplicationFocus(true);
    // The save and the time refresh both happen inside the call, before the handler starts to
    // wait.
    EXPECT_EQ(services.saves, 1);
    EXPECT_EQ(services.refreshes, 1);
    Seconds(1.5f);
    // The wait is longer than 1.5 seconds and over by 2.5; no notice may appear before it ends.
    EXPECT_FALSE(task.IsDone());
    EXPECT_TRUE(services.forms.empty());
    Seconds(1.0f);
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(services.refreshes, 1);
    // Only the network notice: without network the minors' window is not checked.
    EXPECT_EQ(services.Confirms(), (std::vector<std::string>{"网络异常！"}));
    // Confirming the network notice leaves the game running, unlike the minors' notice, which
    // quits.
    std::any_cast<const ConfirmPara&>(services.forms[0].para).ConfirmAc();
    EXPECT_EQ(services.quits, 0);
}

TEST_F(GameMgrLife, TwoQuickFocusGainsRunIndependentHandlers)
{
    services.internet = false;
    auto first = mgr.OnApplicationFocus(true);
    Seconds(1.0f);
    // The first handler is still waiting after one second, so the two overlap. Each must save,
    // refresh and show its own notice.
    auto second = mgr.OnApplicationFocus(true);
    Seconds(3.0f);
    EXPECT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(services.saves, 2);
    EXPECT_EQ(services.refreshes, 2);
    EXPECT_EQ(services.Confirms(), (std::vector<std::string>{"网络异常！", "网络异常！"}));
}

TEST_F(GameMgrLife, OfflineDuringTheTutorialSavesAndRefreshesWithoutANotice)
{
    services.internet = false;
    services.inGuide = true;
    auto task = mgr.OnApplicationFocus(true);
    Seconds(2.5f);
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(services.saves, 1);
    EXPECT_EQ(services.refreshes, 1);
    EXPECT_TRUE(services.forms.empty());
}

TEST_F(GameMgrLife, NetworkBackAfterTheRefreshChecksTheWindow)
{
    services.internet = false;
    services.refreshRestores = true;
    services.limitPass = 1;
    // Outside the allowed hour, so the window notice proves that the network was asked again after
    // the refresh; the network notice must not appear as well.
    services.hour = 21;
    auto task = mgr.OnApplicationFocus(true);
    Seconds(2.5f);
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(services.Confirms(), (std::vector<std::string>{"非常抱歉，未成年当前时间段无法游玩！"}));
}

TEST_F(GameMgrLife, LosingFocusOnlyHandsTheDiceItsBackgroundAction)
{
    auto task = mgr.OnApplicationFocus(false);
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(services.diceBackgrounds, 1);
    // Saving belongs to gaining focus, not to losing it.
    EXPECT_EQ(services.saves, 0);
    EXPECT_TRUE(services.forms.empty());
}

TEST_F(GameMgrLife, StatesAndFlags)
{
    EXPECT_EQ(mgr.GetPlayerState(), Mgr::PlayerState::Normal);
    mgr.ChangePlayerState(Mgr::PlayerState::Fight);
    EXPECT_EQ(mgr.GetPlayerState(), Mgr::PlayerState::Fight);
    EXPECT_EQ(mgr.GetTimeState(), Mgr::TimeState::Normal);
    EXPECT_FALSE(mgr.CheckeVersionOver());
    mgr.SetCheckeVersionOver(true);
    EXPECT_TRUE(mgr.CheckeVersionOver());
    EXPECT_EQ(&GameMgr::Instance(), &GameMgr::Instance());
}
