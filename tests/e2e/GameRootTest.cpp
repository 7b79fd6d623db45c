// Starts the shipped game through its composition root inside the test process, headless on the default
// content pack and a temporary data folder: the same start-up as the executable, not a copy of it.

#include "app/GameRoot.h"
#include "data/logic/CombatScreens.h"
#include "data/logic/JourneyScreen.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/StandIn.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/PlatformServices.h"
#include "data/mgr/ProfileMgr.h"
#include "data/ui/ConfirmPara.h"
#include "engine/settings/Settings.h"
#include "engine/testing/HeadlessScreen.h"
#include "engine/tests/servers/TestServers.h"
#include "events/graph/EventGraphLoader.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/GuidePanel.h"
#include "events/ui/GuidePara.h"
#include "events/ui/GuideWheelScreens.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/FrameworkHost.h"
#include "framework/ui/UIComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Halvek;

namespace {

// The network clock asks a closed port on loopback only.
Engine::Settings LoopbackSettings()
{
    return Engine::Settings::FromJson(R"({"ntp": {"hosts": "127.0.0.1", "port": ")" +
                                      std::to_string(Engine::Testing::FreeUdpPort()) + R"("}})");
}

class GameRootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = std::make_unique<Engine::Testing::HeadlessScreen>(); // the default content pack
        harness = &screen->GetHarness();
        root = std::make_unique<GameRoot>(harness->GetApp(), harness->ContentDir(), harness->DataDir(), LoopbackSettings());
        ASSERT_TRUE(harness->StepUntil([this] { return root->SavesRead(); }, 600, "the game entry to read the saves"));
        ASSERT_NE(Corvale::Framework::Runtime::HotFix::CoreHotFix::UI(), nullptr);
    }
    void TearDown() override
    {
        root.reset();
        screen.reset();
    }

    std::vector<std::string> StandInWarnings() const
    {
        std::vector<std::string> found;
        for (const auto& line : harness->Log().Lines()) {
            if (line.text.find(Logic::StandIn::kWarningPrefix) != std::string::npos) found.push_back(line.text);
        }
        return found;
    }
    fs::path SaveFile(const char* name) const { return harness->DataDir() / "Save" / name; }
    // The save worker lands files off the frame, however slow the machine: each frame waits for what has
    // been handed over so far before looking.
    bool StepUntilSaved(std::initializer_list<const char*> names, const std::string& what)
    {
        return harness->StepUntil(
            [&] {
            Mgr::ProfileMgr::Get().Flush();
            for (const char* name : names) {
                if (!fs::exists(SaveFile(name))) return false;
            }
            return true;
            },
            120, what);
    }

    std::unique_ptr<Engine::Testing::HeadlessScreen> screen;
    Engine::Testing::Harness* harness = nullptr;
    std::unique_ptr<GameRoot> root;
};

} // namespace

TEST_F(GameRootTest, ACleanStartReachesNoStandInAndAReachedOneIsNamedOnce)
{
    harness->StepSeconds(3.f); // past the entry's load-over wait
    EXPECT_EQ(StandInWarnings(), std::vector<std::string>{});
    // A clean start complains of nothing: the pack carries the ad configuration of its market.
    for (const auto& line : harness->Log().Lines()) {
        EXPECT_EQ(line.level, Engine::LogLevel::Info) << line.text;
    }

    // The fight screens are installed: asked outside a fight they answer as closed, silently.
    EXPECT_FALSE(Logic::CombatScreens::Current().IsFightPanelOpen());
    EXPECT_EQ(Logic::CombatScreens::Current().FightEnemyCount(), 0);
    EXPECT_EQ(StandInWarnings(), std::vector<std::string>{});

    // Every seam is installed. One taken out again leaves its stand-in, which says so once per method.
    Logic::JourneyScreen::Install(nullptr);
    Logic::JourneyScreen::Current().OccurEvent(Config::EventTreeData{}, {});
    Logic::JourneyScreen::Current().OccurEvent(Config::EventTreeData{}, {});
    const auto warnings = StandInWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("JourneyScreen::OccurEvent"), std::string::npos) << warnings[0];
}

TEST_F(GameRootTest, AnEventStepOfTheRealStartUpWritesThePlayerFile)
{
    ASSERT_FALSE(fs::exists(SaveFile("Player")));
    Mgr::GameMgr::Instance().InitSave();
    ASSERT_NE(Logic::LogicContext::Player(), nullptr);

    std::vector<Engine::DataError> errors;
    auto tree = Event::EventGraphLoader::Load(harness->ContentDir() / "Events" / "evt-open-0.json", "evt-open-0.json", errors);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    Event::EventReplay::SetRevertEventOver(true);
    tree->StartGraph(nullptr, [](bool) {});
    ASSERT_NE(tree->currentNode, nullptr);

    // The journey screen's continue step: records the tap, moves the graph on and saves every file.
    Event::EventReplay::Instance().ContinueEvent(*tree, 0);
    EXPECT_TRUE(StepUntilSaved({"Player", "GeneralInfo", "RouletteInfo"}, "the three save files"));

    // Read back through the game's own loading, the step is there.
    Mgr::ProfileMgr::Get().LoadAllPlayerLogic();
    const auto saved = Mgr::ProfileMgr::Get().PlayerSave();
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->curEventNodeOptions.size(), 1u);
    EXPECT_EQ(saved->curEventNodeOptions[0]->OptionIndex, 0);
    EXPECT_EQ(StandInWarnings(), std::vector<std::string>{});
}

// The wheel guide reaches the hub's screens through the composition root. Opened by name with no hub
// shown, its first target is missing: it ends at once with its reason logged, and saving is allowed again.
TEST_F(GameRootTest, TheWheelGuideWithoutTheHubShownEndsCleanly)
{
    ASSERT_NE(UI::GuideWheelScreens::Current(), nullptr);
    Logic::UIChannel::Current().OpenForm("GuidePanel", UI::GuidePara().SetType(UI::GuideType::Roulette));
    harness->StepFrames(30);
    EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Error, "新手引导无法继续: 引导目标不存在"));
    EXPECT_EQ(Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()->Get<GuidePanel>(), nullptr);
    EXPECT_FALSE(GuidePanel::IsInGuide);
    EXPECT_TRUE(Mgr::ProfileMgr::Get().JudgeCanSave());
    EXPECT_EQ(StandInWarnings(), std::vector<std::string>{});
}

// The platform services of the shipped game: the framework's preference store and the engine's quit
// request, which ends the executable's frame loop.
TEST_F(GameRootTest, PreferencesAndQuittingAreTheRealOnes)
{
    auto& platform = Mgr::PlatformServices::Current();
    root->Framework().GetPreferences().SetInt("AntiAddictionLimitPass", 1);
    EXPECT_EQ(platform.GetPreferenceInt("AntiAddictionLimitPass", 0), 1);
    EXPECT_EQ(platform.GetPreferenceInt("NoSuchKey", 7), 7);
    const int hour = platform.GetCurrentHour();
    EXPECT_TRUE(hour >= 0 && hour <= 23) << hour;
    EXPECT_FALSE(root->QuitRequested());
    platform.Quit();
    EXPECT_TRUE(root->QuitRequested());
    EXPECT_EQ(StandInWarnings(), std::vector<std::string>{});
}

// Regaining the focus saves; before the entry has read the saves it does nothing: the meta records load
// on first use, and a save before the save service is up would cache fresh records and later write them
// over the player's files.
TEST_F(GameRootTest, FocusSavesOnlyOnceTheSavesHaveBeenRead)
{
    Logic::RouletteInfo::Instance().SetSoulScore(30);
    Mgr::ProfileMgr::Get().SaveRouletteInfo();
    ASSERT_TRUE(StepUntilSaved({"RouletteInfo"}, "the wheel file"));

    // A second start on the same data folder, with a focus change before its first frame.
    root.reset();
    root = std::make_unique<GameRoot>(harness->GetApp(), harness->ContentDir(), harness->DataDir(), LoopbackSettings());
    root->OnApplicationFocus(true);
    ASSERT_TRUE(harness->StepUntil([this] { return root->SavesRead(); }, 600, "the saves to be read"));
    EXPECT_FALSE(fs::exists(SaveFile("GeneralInfo")));

    root->OnApplicationFocus(true);
    EXPECT_TRUE(StepUntilSaved({"GeneralInfo"}, "the meta files"));
    EXPECT_FLOAT_EQ(Logic::RouletteInfo::Instance().SoulScore(), 30);
    EXPECT_FLOAT_EQ(Mgr::ProfileMgr::Get().LoadRouletteInfo()->SoulScore(), 30);
    EXPECT_EQ(StandInWarnings(), std::vector<std::string>{});
}

// The data layer names panels by class: a built one opens through the form manager with its bag and
// closes again; one this build lacks is logged once and nothing opens.
TEST_F(GameRootTest, PanelsNamedByTheDataLayerOpenThroughTheFormManager)
{
    auto& channel = Logic::UIChannel::Current();
    channel.OpenForm("ConfirmPanel", UI::ConfirmPara().SetDesc("网络异常！").SetIsSingleConfirm(true));
    auto* forms = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    ASSERT_TRUE(harness->StepUntil([&] { return forms->Get<ConfirmPanel>() != nullptr; }, 60, "the confirm panel"));
    channel.CloseForm("ConfirmPanel");
    EXPECT_TRUE(harness->StepUntil([&] { return forms->Get<ConfirmPanel>() == nullptr; }, 60, "the panel to close"));

    channel.OpenForm("NoSuchPanel", {});
    channel.OpenForm("NoSuchPanel", {});
    harness->StepFrames(2);
    int notices = 0;
    for (const auto& line : harness->Log().Lines()) {
        notices += line.level == Engine::LogLevel::Warning && line.text.find("NoSuchPanel") != std::string::npos;
    }
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(StandInWarnings(), std::vector<std::string>{});
}
