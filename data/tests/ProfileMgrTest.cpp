#include "MetaTestSupport.h"

#include "data/save/SaveSchemas.h"
#include "engine/io/AtomicFile.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/SaveContainer.h"
#include "framework/entry/CenterHotFixComponent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Halvek::Testing {
namespace {

using namespace Halvek::Logic;
using Mgr::ProfileMgr;

std::vector<char> Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProfileMgrTest : public MetaStateTest {
protected:
    ProfileMgr& profile = ProfileMgr::Get();

    std::shared_ptr<PlayerLogic> PlayerWithTalent48(bool withAtk)
    {
        auto p = std::make_shared<PlayerLogic>();
        auto t = std::make_shared<TalentLogic>();
        t->id = 48;
        p->talents.push_back(t);
        if (withAtk) p->talentBattleRewardFA.Set(FightAttrType::Atk, 7);
        p->CanFreeRefreshSkill = false;
        p->curPlayTimeAdded = false;
        p->willRebornByAd = false;
        p->willRebornByAdCount = 0;
        return p;
    }
    // Writes the player as a build of the given sub version would, then reads it at launch with sub 4.
    std::shared_ptr<PlayerLogic> UpgradeFrom(int sub, std::shared_ptr<PlayerLogic> p)
    {
        save.SaveFileSubVersion = sub;
        LogicContext::SetPlayer(p);
        profile.Save();
        LogicContext::SetPlayer(nullptr);
        save.SaveFileSubVersion = 4;
        profile.LoadAllPlayerLogic();
        return profile.PlayerSave();
    }
};

TEST_F(ProfileMgrTest, SaveWritesTheThreeFilesAndLoadReadsThemBack)
{
    player->_name = "行者";
    info().totalPlayTime = 3;
    wheel().SetSoulScore(12);
    profile.Save();
    ASSERT_TRUE(Exists("Player") && Exists("GeneralInfo") && Exists("RouletteInfo"));
    EXPECT_EQ(save.GetBinarySaveSubVersion("GeneralInfo"), 4);

    profile.LoadAllPlayerLogic();
    ASSERT_NE(profile.PlayerSave(), nullptr);
    EXPECT_EQ(profile.PlayerSave()->_name, "行者");
    const auto g = profile.LoadGeneralInfo();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->totalPlayTime, 3);
    const auto r = profile.LoadRouletteInfo();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->SoulScore(), 12.f);
}

TEST_F(ProfileMgrTest, NothingIsWrittenWhileALifeIsCreatedOrTheTutorialRuns)
{
    bool creating = true;
    bool guide = false;
    ProfileMgr::Hooks().IsInCreatePlayer = [&] { return creating; };
    ProfileMgr::Hooks().IsInGuide = [&] { return guide; };
    for (auto [c, g] : {std::pair{true, false}, std::pair{false, true}}) {
        creating = c;
        guide = g;
        EXPECT_FALSE(profile.JudgeCanSave());
        profile.Save();
        profile.SaveGeneralInfo();
        profile.SaveRouletteInfo();
        EXPECT_FALSE(Exists("Player") || Exists("GeneralInfo") || Exists("RouletteInfo"));
    }
    creating = guide = false;
    profile.Save();
    EXPECT_TRUE(Exists("Player") && Exists("GeneralInfo") && Exists("RouletteInfo"));
}

TEST_F(ProfileMgrTest, DeleteSaveRemovesOnlyTheLifeAndStartsAFreshOne)
{
    profile.Save();
    const auto general = Bytes(File("GeneralInfo"));
    const auto roulette = Bytes(File("RouletteInfo"));
    std::shared_ptr<PlayerLogic> fresh;
    ProfileMgr::Hooks().InitSave = [&] {
        fresh = std::make_shared<PlayerLogic>();
        LogicContext::SetPlayer(fresh);
    };
    profile.DeleteSave();
    EXPECT_FALSE(Exists("Player"));
    EXPECT_EQ(Bytes(File("GeneralInfo")), general);
    EXPECT_EQ(Bytes(File("RouletteInfo")), roulette);
    EXPECT_EQ(profile.PlayerSave(), nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(LogicContext::Player(), fresh.get());
}

TEST_F(ProfileMgrTest, PlayerUpgradeStepsRunInOrderFromTheFilesSubVersion)
{
    const auto from1 = UpgradeFrom(1, PlayerWithTalent48(false));
    ASSERT_NE(from1, nullptr);
    EXPECT_EQ(from1->talentBattleRewardFA.At(FightAttrType::Atk), 1);
    EXPECT_TRUE(from1->CanFreeRefreshSkill);
    EXPECT_TRUE(from1->curPlayTimeAdded);
    EXPECT_EQ(from1->willRebornByAdCount, 1);

    const auto kept = UpgradeFrom(1, PlayerWithTalent48(true));
    EXPECT_EQ(kept->talentBattleRewardFA.At(FightAttrType::Atk), 7);

    auto reborn = PlayerWithTalent48(false);
    reborn->willRebornByAd = true;
    const auto from3 = UpgradeFrom(3, reborn);
    EXPECT_FALSE(from3->talentBattleRewardFA.ContainsKey(FightAttrType::Atk));
    EXPECT_FALSE(from3->CanFreeRefreshSkill);
    EXPECT_TRUE(from3->curPlayTimeAdded);
    EXPECT_EQ(from3->willRebornByAdCount, 2);

    const auto current = UpgradeFrom(4, PlayerWithTalent48(false));
    EXPECT_FALSE(current->curPlayTimeAdded);
    EXPECT_EQ(current->willRebornByAdCount, 0);
}

TEST_F(ProfileMgrTest, WheelFilesBeforeSubVersion4OpenAllEightSlots)
{
    wheel().unlockWheelSlotsList = {0, 1, 2, 6};
    save.SaveFileSubVersion = 3;
    profile.SaveRouletteInfo();
    save.SaveFileSubVersion = 4;
    auto old = profile.LoadRouletteInfo();
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->unlockWheelSlotsList, (std::vector<int>{0, 1, 2, 6, 3, 4, 5, 7}));

    profile.SaveRouletteInfo();
    auto current = profile.LoadRouletteInfo();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->unlockWheelSlotsList, (std::vector<int>{0, 1, 2, 6}));
}

// A file that is a sound container but not a meta record must not be replaced by a fresh record.
TEST_F(ProfileMgrTest, AnUnreadableSaveIsKeptAsideAndNeverOverwritten)
{
    Engine::NrbfGraph graph;
    auto layout = graph.GameLayout("Halvek.Logic.RouletteInfo", {{"equipList", Engine::NrbfType::Int32()}});
    Engine::NrbfClass* root = graph.NewClass(layout);
    root->Set("equipList", Engine::NrbfValue::Int32(3));
    graph.SetRoot(Engine::NrbfValue::Object(root));
    ASSERT_TRUE(save.SaveGraph("GeneralInfo", graph).Ok());
    const auto original = Bytes(File("GeneralInfo"));

    Engine::LogCapture log;
    GeneralInfo::SetInstance(nullptr);
    EXPECT_EQ(profile.LoadGeneralInfo(), nullptr);
    EXPECT_FALSE(Exists("GeneralInfo"));
    ASSERT_TRUE(Exists("GeneralInfo.damaged"));
    EXPECT_EQ(Bytes(File("GeneralInfo.damaged")), original);

    GeneralInfo::Instance().totalPlayTime = 1;
    profile.SaveGeneralInfo();
    EXPECT_TRUE(Exists("GeneralInfo"));
    EXPECT_EQ(Bytes(File("GeneralInfo.damaged")), original);
}

TEST_F(ProfileMgrTest, GarbageFilesLoadAsMissingWithoutACrash)
{
    for (const std::string& junk : {std::string(""), std::string("\x0f\x56\x30\x2c\x01", 5), std::string(64, '\xff')}) {
        std::ofstream(File("RouletteInfo"), std::ios::binary) << junk;
        EXPECT_EQ(profile.LoadRouletteInfo(), nullptr);
        std::filesystem::remove(File("RouletteInfo"));
    }
}

TEST_F(ProfileMgrTest, CurSaveSymbolWrapsIntoZeroToTwo)
{
    for (auto [in, out] : {std::pair{-1, 2}, std::pair{3, 0}, std::pair{1, 1}, std::pair{7, 0}}) {
        profile.SetCurSaveSymbol(in);
        EXPECT_EQ(profile.CurSaveSymbol(), out) << in;
    }
}

} // namespace
} // namespace Halvek::Testing

namespace Halvek::Testing {
namespace {

TEST_F(ProfileMgrTest, TheEntryProfileRunsTheThreeLoads)
{
    LogicContext::SetPlayer(std::make_shared<PlayerLogic>());
    profile.Save();
    LogicContext::SetPlayer(nullptr);
    ProfileMgr::InstallAsEntryProfile();
    auto& loads = UI::CenterHotFixComponent::Profile();
    ASSERT_TRUE(loads.LoadAllPlayerLogic && loads.LoadGeneralInfo && loads.LoadRouletteInfo);
    loads.LoadAllPlayerLogic();
    loads.LoadGeneralInfo();
    loads.LoadRouletteInfo();
    EXPECT_NE(profile.PlayerSave(), nullptr);
    loads = {};
}

} // namespace
} // namespace Halvek::Testing
