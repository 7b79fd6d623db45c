/*
 * Tests ProfileMgr, which keeps the life, the meta state and the wheel in the files Player,
 * GeneralInfo and RouletteInfo. A save first passes a gate, then encodes only records that differ
 * from what their files hold, and hands them over to be written while play goes on; loads and
 * Flush wait for pending writes. A SaveHold gathers the requests made during a step into one
 * batch. The tests watch this through the encode counter, the log and the files, and the kill test
 * runs this program again as a child and stops it in the middle of saving.
 */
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

// Reads the raw file, so two states can be compared byte for byte. A file that cannot be opened
// gives an empty result and no error.
std::vector<char> Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProfileMgrTest : public MetaStateTest {
protected:
    ProfileMgr& profile = ProfileMgr::Get();

    // The members are set to the opposite of what the upgrade steps write, so each step that ran
    // is visible in the loaded life. With withAtk the reward is already 7, which tells a step that
    // fills a missing entry from one that overwrites it.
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
        // The sub version in force during the save is the one the file carries, so it is lowered
        // for the write and put back to 4 for the read. The current player is cleared in between,
        // so the result can only come from the file.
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
    // The number is read from the stored file and not taken from the setting in memory.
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
    // The hooks read the two flags by reference, so the loop switches the gate by assigning to
    // them. Either condition alone must stop the full save and the two single ones.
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
    // The same call now writes all three files, which shows that the flags alone held it back
    // before.
    profile.Save();
    EXPECT_TRUE(Exists("Player") && Exists("GeneralInfo") && Exists("RouletteInfo"));
}

TEST_F(ProfileMgrTest, DeleteSaveRemovesOnlyTheLifeAndStartsAFreshOne)
{
    profile.Save();
    const auto general = Bytes(File("GeneralInfo"));
    const auto roulette = Bytes(File("RouletteInfo"));
    std::shared_ptr<PlayerLogic> fresh;
    // DeleteSave calls this hook to begin the next life, so the current player afterwards must be
    // the one created here, while the saved life is gone.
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
    // From sub version 1 every step runs: talent 48 grants the missing Atk of 1, the free refresh
    // is switched on, the play time is marked as added and the reborn count becomes 1.
    const auto from1 = UpgradeFrom(1, PlayerWithTalent48(false));
    ASSERT_NE(from1, nullptr);
    EXPECT_EQ(from1->talentBattleRewardFA.At(FightAttrType::Atk), 1);
    EXPECT_TRUE(from1->CanFreeRefreshSkill);
    EXPECT_TRUE(from1->curPlayTimeAdded);
    EXPECT_EQ(from1->willRebornByAdCount, 1);

    // An Atk reward that is already there is kept at 7 and not reset to 1.
    const auto kept = UpgradeFrom(1, PlayerWithTalent48(true));
    EXPECT_EQ(kept->talentBattleRewardFA.At(FightAttrType::Atk), 7);

    auto reborn = PlayerWithTalent48(false);
    reborn->willRebornByAd = true;
    // From sub version 3 only the last step runs, so the talent reward and the free refresh stay
    // as saved. A life waiting to be reborn by ad gets the count 2 where the first case got 1.
    const auto from3 = UpgradeFrom(3, reborn);
    EXPECT_FALSE(from3->talentBattleRewardFA.ContainsKey(FightAttrType::Atk));
    EXPECT_FALSE(from3->CanFreeRefreshSkill);
    EXPECT_TRUE(from3->curPlayTimeAdded);
    EXPECT_EQ(from3->willRebornByAdCount, 2);

    // A file of the current sub version passes through unchanged.
    const auto current = UpgradeFrom(4, PlayerWithTalent48(false));
    EXPECT_FALSE(current->curPlayTimeAdded);
    EXPECT_EQ(current->willRebornByAdCount, 0);
}

TEST_F(ProfileMgrTest, WheelFilesBeforeSubVersion4OpenAllEightSlots)
{
    // The upgrade keeps the open slots in their order and appends the missing 3, 4, 5 and 7 behind
    // them.
    wheel().unlockWheelSlotsList = {0, 1, 2, 6};
    save.SaveFileSubVersion = 3;
    profile.SaveRouletteInfo();
    save.SaveFileSubVersion = 4;
    auto old = profile.LoadRouletteInfo();
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->unlockWheelSlotsList, (std::vector<int>{0, 1, 2, 6, 3, 4, 5, 7}));

    // The load returned a separate record, so the wheel in memory still has four slots. Saved with
    // sub version 4 they come back as four, without the step.
    profile.SaveRouletteInfo();
    auto current = profile.LoadRouletteInfo();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->unlockWheelSlotsList, (std::vector<int>{0, 1, 2, 6}));
}

// A file that is a sound container but not a meta record must not be replaced by a fresh record.
TEST_F(ProfileMgrTest, AnUnreadableSaveIsKeptAsideAndNeverOverwritten)
{
    // Builds a graph that the container accepts but that cannot be a meta record: it has the
    // wheel's class name, and a plain number where that class keeps a list.
    Engine::NrbfGraph graph;
    auto layout = graph.GameLayout("Halvek.Logic.RouletteInfo", {{"equipList", Engine::NrbfType::Int32()}});
    Engine::NrbfClass* root = graph.NewClass(layout);
    root->Set("equipList", Engine::NrbfValue::Int32(3));
    graph.SetRoot(Engine::NrbfValue::Object(root));
    ASSERT_TRUE(save.SaveGraph("GeneralInfo", graph).ok());
    const auto original = Bytes(File("GeneralInfo"));

    Engine::LogCapture log;
    // Without a record in memory a failed load could be followed by a fresh one taking the file's
    // place. The load must return null and move the file aside with its bytes intact.
    GeneralInfo::SetInstance(nullptr);
    EXPECT_EQ(profile.LoadGeneralInfo(), nullptr);
    EXPECT_FALSE(Exists("GeneralInfo"));
    ASSERT_TRUE(Exists("GeneralInfo.damaged"));
    EXPECT_EQ(Bytes(File("GeneralInfo.damaged")), original);

    // A new record is now saved under the usual name, and the copy kept aside must survive that
    // too.
    GeneralInfo::Instance().totalPlayTime = 1;
    profile.SaveGeneralInfo();
    EXPECT_TRUE(Exists("GeneralInfo"));
    EXPECT_EQ(Bytes(File("GeneralInfo.damaged")), original);
}

TEST_F(ProfileMgrTest, GarbageFilesLoadAsMissingWithoutACrash)
{
    for (const std::string& junk : {std::string(""), std::string("\x0f\x56\x30\x2c\x01", 5), std::string(64, '\xff')}) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the load looks at it.
        std::ofstream(File("RouletteInfo"), std::ios::binary) << junk;
        EXPECT_EQ(profile.LoadRouletteInfo(), nullptr);
        // Clears the way for the next content. Removing a file that is no longer there is no
        // error, so this holds whether or not the load left it in place.
        std::filesystem::remove(File("RouletteInfo"));
    }
}

TEST_F(ProfileMgrTest, CurSaveSymbolWrapsIntoZeroToTwo)
{
    // This is not a remainder: 7 gives 0, where 7 modulo 3 would give 1. A value above the range
    // goes to 0 and one below it to 2.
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
    // Cleared so that the life checked below has to come from the installed load.
    LogicContext::SetPlayer(nullptr);
    ProfileMgr::InstallAsEntryProfile();
    auto& loads = UI::CenterHotFixComponent::Profile();
    ASSERT_TRUE(loads.LoadAllPlayerLogic && loads.LoadGeneralInfo && loads.LoadRouletteInfo);
    loads.LoadAllPlayerLogic();
    loads.LoadGeneralInfo();
    loads.LoadRouletteInfo();
    EXPECT_NE(profile.PlayerSave(), nullptr);
    // The callbacks are shared by the whole program, so they are emptied again for the tests that
    // follow.
    loads = {};
}

} // namespace
} // namespace Halvek::Testing

#include "data/save/SaveInspector.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; the kill test copies the list for its child.
extern char** environ;

namespace Halvek::Testing {
namespace {

// Environment variable that turns the endless save test on; its value is the folder to save in.
constexpr const char* kKillChildFolder = "HALVEK_SAVE_KILL_CHILD";

// Counts writes by the log line that goes with each of them. The comparison adds 1 or 0, so a
// changed log text would show up as a count of 0.
std::size_t WritesLogged(const Engine::LogCapture& log)
{
    std::size_t n = 0;
    for (const auto& line : log.Lines()) n += line.text.find("存档长度:") != std::string::npos;
    return n;
}

TEST_F(ProfileMgrTest, SavesOfOneStepLandInOrderAndUnchangedRecordsAreNotWrittenAgain)
{
    Engine::LogCapture log;
    player->_name = "first";
    profile.Save();
    player->_name = "second"; // a second save of the same frame, while the first may still be written
    profile.Save();
    profile.LoadAllPlayerLogic(); // waits for both
    ASSERT_NE(profile.PlayerSave(), nullptr);
    EXPECT_EQ(profile.PlayerSave()->_name, "second");
    EXPECT_EQ(WritesLogged(log), 4u); // three files, then only the player again

    profile.Save();
    profile.SaveGeneralInfo();
    profile.SaveRouletteInfo();
    // Waits for the writer first; a needless write still on its way would otherwise be missed by
    // the count.
    profile.Flush();
    EXPECT_EQ(WritesLogged(log), 4u);

    // A delete handed over after a pending save of the life lands after it.
    player->_name = "third";
    profile.Save();
    // The file must be gone even though the save before it may still be pending. Run in the other
    // order, the write would bring the deleted life back.
    profile.DeleteSave();
    EXPECT_FALSE(Exists("Player"));
}

// A change anywhere in a record, deep inside a shared object too, is in the next save, and only the
// changed record is encoded; a save with nothing changed encodes nothing.
TEST_F(ProfileMgrTest, ASaveEncodesTheRecordsThatChangedAndNoOther)
{
    // The test keeps its own pointers to the partner, the treasure and the achievement, so that it
    // can later change them from outside without touching the record that holds them.
    auto partner = std::make_shared<PartnerLogic>();
    player->partners = {partner};
    auto equip = std::make_shared<RouletteEquip>(41);
    wheel().equipList = {equip};
    auto achieve = std::make_shared<AchieveLogic>();
    info().achieves = {achieve};
    // ProfileMgr is one object for the whole program, so encodes are counted from here and not
    // from 0.
    const std::uint64_t start = profile.Encodes();
    profile.Save();
    EXPECT_EQ(profile.Encodes(), start + 3);
    profile.Save();
    profile.SaveRouletteInfo();
    profile.SaveGeneralInfo();
    EXPECT_EQ(profile.Encodes(), start + 3) << "nothing changed";

    // Reads the life back from its file, so the checks below see what was stored and not what is
    // in memory.
    auto life = [this] {
        profile.LoadAllPlayerLogic();
        return profile.PlayerSave();
    };
    // apply makes one change in memory; stored loads the record and tells whether the change
    // arrived.
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<bool()> stored;
    };
    // The order matters, as the changes build on each other: the null follows the empty text, and
    // the copy replaces the shared partner after it was renamed. The text and sharing cases differ
    // only in null against empty, or in one object against two equal ones, which a comparison by
    // content would take for no change.
    const Change changes[] =
        {
            {"a member of the life", [&] { player->_name = "行者"; }, [&] { return life()->_name == "行者"; }},
            {"a member of an object in the life", [&] { partner->_name = "悟空"; },
             [&] { return life()->partners.at(0)->_name == "悟空"; }},
            {"an empty text in place of a null", [&] { player->desc = NetString(""); }, [&] { return !life()->desc.IsNull(); }},
            {"a null in place of an empty text", [&] { player->desc = NetString::Null(); },
             [&] {
        return life()->desc.IsNull();
             }},
            {"one object in two lists", [&] { player->_curEvePartner = {partner}; },
             [&] {
        const auto p = life();
        return p->_curEvePartner.at(0) == p->partners.at(0);
             }},
                 {"an equal copy in place of the shared object",
                  [&] { player->_curEvePartner = {std::make_shared<PartnerLogic>(*partner)}; },
                  [&] {
        const auto p = life();
        return p->_curEvePartner.at(0) != p->partners.at(0) && p->_curEvePartner.at(0)->_name == "悟空";
                  }},
        {"the wheel's score", [&] { wheel().SetSoulScore(9); }, [&] { return profile.LoadRouletteInfo()->SoulScore() == 9.f; }},
        {"a treasure of the wheel", [&] { equip->isEquiped = true; },
         [&] { return profile.LoadRouletteInfo()->EquipList().at(0)->isEquiped; }},
        {"the meta state", [&] { info().totalPlayTime = 5; }, [&] { return profile.LoadGeneralInfo()->totalPlayTime == 5; }},
        {"an achievement", [&] { achieve->hasReached = true; },
         [&] { return profile.LoadGeneralInfo()->Achieves().at(0)->hasReached; }},
        {"a key of a map", [&] { info().FirstEveIndexDic.Set(3, 1); },
         [&] { return profile.LoadGeneralInfo()->FirstEveIndexDic.ContainsKey(3); }},
        };
    for (const Change& change : changes) {
        const std::uint64_t before = profile.Encodes();
        change.apply();
        profile.Save();
        // Exactly one of the three records is encoded, although Save covers them all. The second
        // save must add nothing, even though stored has loaded the file in between.
        EXPECT_EQ(profile.Encodes(), before + 1) << change.what;
        EXPECT_TRUE(change.stored()) << change.what;
        profile.Save();
        EXPECT_EQ(profile.Encodes(), before + 1) << change.what << ", then nothing";
    }
}

// The saves of one step of play, asked for by several parts while it runs, encode each changed record
// once at the end of the step, and the records the step left alone not at all.
TEST_F(ProfileMgrTest, AStepEncodesEachRecordItChangedOnceAtItsEnd)
{
    // Sets the counter up and stores it, so that the steps below start with nothing left to save.
    info().achieveProcessDic.Set(Config::AchieveActionType::CharacterType_Dead, 0);
    profile.Save();
    // encodes is the number of records the step changes, which is also the number of encodes
    // expected for it.
    struct Step {
        const char* what;
        std::function<void()> play;
        std::uint64_t encodes;
    };
    const Step steps[] =
        {
            {"a card", [&] { player->AddChoice("left"); }, 1},
            {"a card that counts an achievement",
             [&] {
        player->AddChoice("right");
        info().AddAchieveCountByType(Config::AchieveActionType::CharacterType_Dead, 1);
             },
             2},
            {"a step that changed nothing", [] {}, 0},
            {"a wheel unlock and the life",
             [&] {
        wheel().UnlockWheelSlot(5);
        player->month += 1;
             },
             2},
               };
    for (const Step& step : steps) {
        const std::uint64_t before = profile.Encodes();
        {
            // The batch is made when this goes out of scope, so the counter may be read only after
            // the closing brace. The three requests below overlap, since Save covers the other two
            // files as well.
            const ProfileMgr::SaveHold hold;
            step.play();
            profile.SaveGeneralInfo();
            profile.SaveRouletteInfo();
            profile.Save();
        }
        EXPECT_EQ(profile.Encodes() - before, step.encodes) << step.what;
    }
    profile.LoadAllPlayerLogic();
    ASSERT_NE(profile.PlayerSave(), nullptr);
    EXPECT_TRUE(profile.PlayerSave()->JudgeChoiceIsOver("right"));
    EXPECT_EQ(profile.PlayerSave()->month, 1);
    // The slot was opened in the wheel's memory during the last step; here it is read back from
    // the file.
    EXPECT_TRUE(profile.LoadRouletteInfo()->IsWheelSlotUnlocked(5));
    EXPECT_EQ(profile.LoadGeneralInfo()->AchieveProcess(Config::AchieveActionType::CharacterType_Dead), 1);
}

// The memory of what a file holds goes with the file: one deleted, kept aside or left behind in another
// folder is written again by the next save of its unchanged record.
TEST_F(ProfileMgrTest, AFileThatWentAwayIsWrittenAgainByTheNextSaveOfItsUnchangedRecord)
{
    wheel().SetSoulScore(4);
    profile.Save();
    const std::pair<const char*, std::function<void()>> gone[] = {
        {"deleted", [&] { save.Delete(ProfileMgr::kRouletteInfoFile); }},
        {"kept aside", [&] { save.KeepDamaged(ProfileMgr::kRouletteInfoFile, "a test"); }},
        {"in another folder", [&] { save.Init(dir.Path() / "other"); }},
    };
    for (const auto& [what, away] : gone) {
        // A write still under way could put the file back after it was taken away, so pending work
        // is finished first.
        profile.Flush();
        away();
        ASSERT_FALSE(Exists("RouletteInfo")) << what;
        // The score has not changed since the last save. If the memory of the old file outlived
        // it, this save would be skipped and the file would stay missing.
        profile.Save();
        ASSERT_TRUE(Exists("RouletteInfo")) << what;
        EXPECT_EQ(profile.LoadRouletteInfo()->SoulScore(), 4.f) << what;
    }
}

TEST_F(ProfileMgrTest, SavesAskedForUnderAHoldAreOneBatchOfTheirFilesMadeWhenTheLastHoldGoes)
{
    // Every batch about to be encoded asks the gate once.
    int batches = 0;
    bool guide = false;
    ProfileMgr::Hooks().IsInGuide = [&] {
        ++batches;
        return guide;
    };
    {
        // Holds nest: leaving the inner scope must neither encode nor write, because this one is
        // still open.
        const ProfileMgr::SaveHold outer;
        {
            const ProfileMgr::SaveHold inner;
            profile.SaveGeneralInfo();
            profile.SaveRouletteInfo();
            // A second request for the same file, which must not lead to a second batch.
            profile.SaveGeneralInfo();
        }
        EXPECT_EQ(batches, 0) << "an inner hold leaves the saves to the outer one";
        EXPECT_FALSE(Exists("GeneralInfo") || Exists("RouletteInfo"));
        info().totalPlayTime = 9; // after the requests: what the step changed later goes with them
    }
    // Three requests made one batch, so the gate was asked once.
    EXPECT_EQ(batches, 1);
    EXPECT_TRUE(Exists("GeneralInfo") && Exists("RouletteInfo"));
    EXPECT_FALSE(Exists("Player")) << "only the files asked for";
    // Drops the record in memory, so that the 9 read below can only come from the file.
    GeneralInfo::SetInstance(nullptr);
    const auto stored = profile.LoadGeneralInfo();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->totalPlayTime, 9);

    // The gate is asked when the batch is made: a tutorial that starts inside the step keeps it unwritten.
    {
        const ProfileMgr::SaveHold hold;
        profile.Save();
        // Set after the request and before the hold ends. The gate is asked once more, which makes
        // 2, and this time it refuses, so the life stays unwritten.
        guide = true;
    }
    EXPECT_EQ(batches, 2);
    EXPECT_FALSE(Exists("Player"));
}

TEST_F(ProfileMgrTest, TravelledDistanceIsStoredWithTheStepsNextSave)
{
    info().achieveProcessDic.Set(Config::AchieveActionType::CharacterType_TravelDis, 0);
    // 50 steps of 3 make 150. Distance changes nearly every frame, so this counter does not ask
    // for a save of its own.
    for (int frame = 0; frame < 50; ++frame) info().AddAchieveCountByType(Config::AchieveActionType::CharacterType_TravelDis, 3);
    EXPECT_FALSE(Exists("GeneralInfo"));
    // Another counter still saves at once.
    info().AddAchieveCountByType(Config::AchieveActionType::CharacterType_Dead, 1);
    EXPECT_TRUE(Exists("GeneralInfo"));
    // These 4 come after the save caused by the other counter and have to wait for the one below:
    // 150 + 4 = 154.
    info().AddAchieveCountByType(Config::AchieveActionType::CharacterType_TravelDis, 4);
    profile.Save();
    GeneralInfo::SetInstance(nullptr);
    const auto stored = profile.LoadGeneralInfo();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->achieveProcessDic.At(Config::AchieveActionType::CharacterType_TravelDis), 154);
}

// The body of the child process of the kill test: saves the three files in batches, without end, in the
// folder named by the environment. Skipped in an ordinary run.
TEST_F(ProfileMgrTest, KillChildSavesWithoutEnd)
{
    const char* folder = std::getenv(kKillChildFolder);
    // Without the variable the test must not go on, as the loop below has no end.
    if (!folder) GTEST_SKIP() << "runs only as the child of the kill test";
    Engine::Log::SetStderrEnabled(false);
    save.Init(folder); // the start-up: removes what the previous child left half written
    // Makes the life's record large, so that its write takes longer and a kill is more likely to
    // fall into it.
    for (int i = 0; i < 2000; ++i) player->occuredEvent.push_back("event-" + std::to_string(i));
    // Each pass changes all three records; an unchanged one would be skipped and leave nothing to
    // interrupt.
    for (int i = 1;; ++i) {
        player->_name = "life " + std::to_string(i);
        info().totalPlayTime = i;
        wheel().SetSoulScore(static_cast<float>(i));
        profile.Save();
        if (i == 1) {
            // The mark may appear only when all three files have been written once, because the
            // parent kills at any time after it and then expects to find them.
            profile.Flush();
            (void)Engine::AtomicFile::Write(std::filesystem::path(save.DirPath()) / "ready", "1");
        }
        if (i % 3 == 0) profile.Flush(); // some batches queue behind others, some wait
    }
}

// A process killed at random moments of batched saves leaves, each time, three files the game loads.
TEST_F(ProfileMgrTest, KillsDuringBatchedSavesLeaveOnlyLoadableFiles)
{
    const std::filesystem::path folder = dir.Path() / "kill";
    const std::filesystem::path saves = folder / "Save";
    // On Linux this link names the running program, so the child is this same test binary.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // A fixed seed repeats the same delays in every run; where in a write the kill falls still
    // depends on timing.
    std::mt19937 random(19);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kKillChildFolder) + "=" + folder.string());
    std::vector<char*> envp;
    // These are pointers into env, so env must not grow or change from here on. Both lists passed
    // to the child have to end with a null pointer.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=ProfileMgrTest.KillChildSavesWithoutEnd";
    std::vector<char*> argv{const_cast<char*>(self.c_str()), filter.data(), nullptr};

    int rounds = 0;
    for (int round = 0; round < 20; ++round) {
        // A mark left by the round before would let the kill come before the new child has even
        // started.
        std::filesystem::remove(saves / "ready");
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
        // Bounded: the child starts within the time or the test fails.
        bool ready = false;
        // 3000 waits of 5 ms give the child about 15 seconds.
        for (int wait = 0; wait < 3000 && !ready; ++wait) {
            ready = std::filesystem::exists(saves / "ready");
            if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
        // This signal cannot be caught, so the child gets no chance to finish or tidy up a write.
        // The delay before it is between 0 and 40 ms.
        kill(child, SIGKILL);
        int status = 0;
        // Collects the child before the result is judged, so that a failed start does not leave a
        // process behind.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(ready) << "the child did not start";
        // An exit without a signal would mean that the endless test was skipped or failed in the
        // child, and that the kill tested nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
        ++rounds;
        for (const char* name : {ProfileMgr::kPlayerFile, ProfileMgr::kGeneralInfoFile, ProfileMgr::kRouletteInfoFile}) {
            // The files are read directly and not through the game's loads, which would move a bad
            // file aside. The inspector gets the name because each file holds another kind of
            // record.
            const auto file = Engine::AtomicFile::Read(saves / name, Engine::SaveContainer::kMaxFileBytes);
            ASSERT_TRUE(file.ok()) << name << " round " << round << ": " << file.error().message;
            const auto verdict = Save::SaveInspector::Check(name, file.value());
            EXPECT_TRUE(verdict.ok) << name << " round " << round << ": " << verdict.error;
        }
    }
    EXPECT_EQ(rounds, 20);
    // The next start removes the temporary files the kills left.
    save.Init(folder);
    for (const auto& entry : std::filesystem::directory_iterator(saves)) {
        EXPECT_FALSE(Engine::AtomicFile::IsTemporaryName(entry.path().filename().string())) << entry.path();
        // Each child began with a start-up on what the last kill had left; none of those may have
        // set a file aside.
        EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();
    }
    profile.LoadAllPlayerLogic();
    ASSERT_NE(profile.PlayerSave(), nullptr);
    // rfind from position 0 tests for a prefix: the name must be one the child wrote, whatever
    // number it had reached.
    EXPECT_EQ(profile.PlayerSave()->_name.rfind("life ", 0), 0u);
}

} // namespace
} // namespace Halvek::Testing
