// The hub and the start of a life in the shipped game, by taps only: a new life from the hub, its save
// read back from the disk, its continuation after a restart, and two lives in one run.

#include "LifeFixtures.h"

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;

TEST_F(HubLife, ANewLifeChosenInTheHubIsSavedWithItsRoleAndTalentsAndContinuedAfterARestart)
{
    Start();
    ToHub();
    EXPECT_FALSE(BeginSecondPage::CanContinue());
    ASSERT_TRUE(driver->Click(kHubStart)) << driver->LastFailure();
    ASSERT_TRUE(StepUntilTalentPanel());

    // Role 0 and three talents: its own and two drawn ones.
    for (const char* card : {"Talent0", "Talent1", "Talent3"}) ASSERT_TRUE(TapCard(card)) << driver->LastFailure();
    const std::vector<int> ids = CardIds();
    std::vector<int> chosen = {ids[0], ids[1], ids[3]};
    std::sort(chosen.begin(), chosen.end());
    ASSERT_TRUE(driver->Click(kTalent + "BottomPart/Start")) << driver->LastFailure();
    ASSERT_TRUE(StepUntilJourney());

    // The journey shows the life; the save holds it.
    harness->StepFrames(2);
    EXPECT_EQ(UI().Get<BeginSecondPage>(), nullptr);
    auto saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Id(), 0);
    EXPECT_TRUE(saved->initOver);
    EXPECT_FALSE(saved->IsDead());
    EXPECT_EQ(TalentIdsOf(*saved), chosen);
    const int wish = saved->GetAttr(Logic::AttrType::Wish);
    EXPECT_EQ(driver->ReadText(kWishValue), std::to_string(wish));

    // The app starts again: the hub offers to continue, and the journey opens on the same life.
    Restart();
    ToHub();
    EXPECT_TRUE(BeginSecondPage::CanContinue());
    ASSERT_TRUE(driver->Click(kHubStart)) << driver->LastFailure();
    ASSERT_TRUE(StepUntilDialog(BeginSecondPage::kContinueAsk));
    Answer(kConfirm);
    ASSERT_TRUE(StepUntilJourney());
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(TalentIdsOf(*player), chosen);
    EXPECT_EQ(player->GetAttr(Logic::AttrType::Wish), wish);
    EXPECT_EQ(UI().Get<TalentPanel>(), nullptr);
    harness->StepFrames(2);
    EXPECT_EQ(driver->ReadText(kWishValue), std::to_string(wish));
}

TEST_F(HubLife, AWholeHandWatchedForOneLifeEndsWithItAndTheNextLifeStartsAfresh)
{
    Start();
    ToHub();
    ASSERT_TRUE(driver->Click(kHubStart)) << driver->LastFailure();
    ASSERT_TRUE(StepUntilTalentPanel());

    // A redraw costs one of three; the whole hand by a rewarded video, counted as a watched ad.
    ASSERT_TRUE(driver->Click(kTalent + "DownPart/Options/RefreshTalent")) << driver->LastFailure();
    EXPECT_EQ(Mgr::GameMgr::Instance().Player()->RefreshTalentCount(), 2);
    ASSERT_TRUE(driver->Click(kTalent + "DownPart/Options/GetAllTalent")) << driver->LastFailure();
    ASSERT_TRUE(StepUntilDialog(TalentPanel::kAllTalentAdAsk));
    ASSERT_TRUE(driver->Click(kConfirm)) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return !root->Ads().Overlay().showing && TalentPanel::TalentIds.size() == 6; }, 900,
                                   "the video and its grant"));
    const int* watched = Logic::GeneralInfo::Instance().AdRecord.Find(Logic::AdType::ExtraTalent);
    ASSERT_NE(watched, nullptr);
    EXPECT_EQ(*watched, 1);
    harness->StepSeconds(0.5f);
    ASSERT_TRUE(driver->Click(kTalent + "BottomPart/Start")) << driver->LastFailure();
    ASSERT_TRUE(StepUntilJourney());
    EXPECT_EQ(Mgr::GameMgr::Instance().Player()->talents.size(), 6u);

    // The first event is played by taps; the pilgrim walks a leg to the next area, and the summary ends
    // the life: the hub again, the save gone.
    MainPanel* journey = UI().Get<MainPanel>();
    ASSERT_TRUE(PlayOn([journey] { return journey->IsTravel(); })) << "the first leg";
    // The first event brings the little novice, who walks beside the pilgrim.
    const Logic::PlayerLogic* walker = Mgr::GameMgr::Instance().Player();
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->JudgeHasAimPartner(70));
    harness->StepFrames(2);
    EXPECT_EQ(journey->Characters.size(), walker->partners.size());
    // Side events on the road and the partners' talk are played through as they come.
    ASSERT_TRUE(PlayOn([journey] { return !journey->IsTravel(); }, 90)) << "the next area";
    ASSERT_TRUE(harness->StepUntil([this] { return driver->CenterOf(kStoryTip).has_value(); }, 300, "the area's tip"));
    harness->StepSeconds(1.5f);
    ASSERT_TRUE(driver->Click(kStoryTip)) << driver->LastFailure();
    harness->StepSeconds(0.5f);
    Logic::UIChannel::Current().OpenForm("EndPartPanel", {});
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<EndPartPanel>() != nullptr; }, 30, "the summary"));
    harness->StepSeconds(0.3f);
    ASSERT_TRUE(driver->Click(kRoot + "EndPartPanel/EndTip/Confirm")) << driver->LastFailure();
    ASSERT_TRUE(StepUntilHub());
    EXPECT_EQ(SavedLife(), nullptr);
    EXPECT_FALSE(BeginSecondPage::CanContinue());
    // A life that ended lets the hub ask once for a store rating.
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<ConfirmPanel>() != nullptr; }, 120, "the rating question"));
    harness->StepSeconds(ConfirmPanel::kAniDura + 0.05f);
    Answer(kCancel);
    // Then the wheel's guide, once.
    WalkWheelGuide();
    if (HasFatalFailure()) return;
    LeaveWheel();
    if (HasFatalFailure()) return;

    // The next life: straight to the choice, three free redraws, the base limit, the extra card locked.
    ASSERT_TRUE(driver->Click(kHubStart)) << driver->LastFailure();
    ASSERT_TRUE(StepUntilTalentPanel());
    EXPECT_EQ(UI().Get<ConfirmPanel>(), nullptr);
    EXPECT_EQ(driver->ReadText(kTalent + "DownPart/Options/RefreshTalent/RefreshTalentInfo"),
              "刷新天赋 <color=#ffdba2>(3次)</color>");
    EXPECT_TRUE(UI().Get<TalentPanel>()->TalentUIs().back()->IsAdTalent());
    for (const char* card : {"Talent0", "Talent1", "Talent2", "Talent3"}) ASSERT_TRUE(TapCard(card)) << driver->LastFailure();
    EXPECT_EQ(TalentPanel::TalentIds.size(), 3u);
    EXPECT_EQ(driver->ReadText("/UIRoot/Root/TipPanel/Tip/Info"), TalentUI::kLimitTip);
}

namespace {

constexpr const char* kKillChildFolder = "HALVEK_JOURNEY_KILL_CHILD";

} // namespace

// Runs only as the child of the kill test: a life from the hub to its second card, then frames until it
// is killed.
TEST_F(JourneyLife, KillChildStopsInsideItsFirstEvent)
{
    const char* folder = std::getenv(kKillChildFolder);
    if (!folder) GTEST_SKIP() << "runs only as the child of the kill test";
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return Journey()->infos.size() >= 2; }, 300, "the second card"));
    harness->StepSeconds(1.f);
    Mgr::ProfileMgr::Get().Flush();
    std::ofstream(std::filesystem::path(folder) / "node") << Node() << "\n" << Journey()->infos.size() << "\n";
    std::ofstream(std::filesystem::path(folder) / "data") << harness->DataDir().string();
    for (;;) harness->StepFrames(1);
}

TEST_F(JourneyLife, AnAppKilledInsideAnEventResumesItOnTheSameCard)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / "halvek-journey-kill";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    ::setenv(kKillChildFolder, folder.c_str(), 1);
    const pid_t child = Engine::Testing::SpawnChild({self, "--gtest_filter=JourneyLife.KillChildStopsInsideItsFirstEvent"},
                                                    {-1, folder / "child.out"}, {-1, folder / "child.err"});
    ::unsetenv(kKillChildFolder);
    ASSERT_GT(child, 0);
    bool ready = false;
    for (int i = 0; i < 1800 && !ready; ++i) {
        ready = fs::exists(folder / "data");
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(ready) << "the child never reached its second card";
    std::ifstream nodeFile(folder / "node");
    std::string node;
    std::size_t cards = 0;
    nodeFile >> node >> cards;
    std::string dataDir;
    std::getline(std::ifstream(folder / "data"), dataDir);

    // The app starts again on the killed one's data: continue the life, and the event replays.
    Relaunch(dataDir);
    fs::remove_all(dataDir);
    MakeRoot("");
    ToHub();
    ASSERT_TRUE(driver->Click(kHubStart)) << driver->LastFailure();
    ASSERT_TRUE(StepUntilDialog(BeginSecondPage::kContinueAsk));
    Answer(kConfirm);
    ASSERT_TRUE(StepUntilJourney());
    ASSERT_TRUE(harness->StepUntil([this, cards] { return Journey()->infos.size() >= cards; }, 600, "the replayed cards"));
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<LoadingPanel>() == nullptr; }, 300, "the loading cover to go"));
    harness->StepSeconds(1.5f);
    EXPECT_EQ(Node(), node);
    EXPECT_TRUE(MainPanel::RevertEventOver());
    EXPECT_EQ(Journey()->infos.size(), cards);
    // The replayed card takes no tap; the newest does, and the story goes on from it.
    ASSERT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
    harness->StepSeconds(1.f);
    EXPECT_NE(Node(), node);
    fs::remove_all(folder);
}

// A fight node of the default story opens the real fight screen; the fight plays by itself, its result
// is written to the player before the graph goes on, and the node takes the branch of that result.
TEST_F(FightLife, AFightOfTheStoryPlaysOnItsScreenAndItsResultPicksTheBranch)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;

    // A pilgrim far too strong for the snake: the fight is won.
    Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    player->SetFightAttr(Logic::FightAttrType::Atk, 500, false, false);
    ResumeInside("evt-0_2-main");
    if (HasFatalFailure()) return;
    ASSERT_EQ(Node(), "start");
    EXPECT_EQ(PlayFight(Artifact("fight-won.png")), "战斗胜利");
    EXPECT_EQ(UI().Get<FightPanel>(), nullptr);
    EXPECT_EQ(Mgr::GameMgr::Instance().Player()->curFightEndState, FightEndState::Win);
    EXPECT_EQ(Node(), "win");
    EXPECT_EQ(Mgr::GameMgr::Instance().Player()->WinCount, 1);

    // Far too weak: the fight is lost, and the game speed is back to normal.
    player = Mgr::GameMgr::Instance().Player();
    player->SetFightAttr(Logic::FightAttrType::Atk, 0, false, false);
    player->SetFightAttr(Logic::FightAttrType::HpLimit, 1, false, false);
    ResumeInside("evt-0_2-main");
    if (HasFatalFailure()) return;
    EXPECT_EQ(PlayFight(Artifact("fight-lost.png")), "战斗失败");
    EXPECT_EQ(Mgr::GameMgr::Instance().Player()->curFightEndState, FightEndState::Lose);
    EXPECT_EQ(Node(), "lose");
    EXPECT_FLOAT_EQ(harness->GetApp().TimeScale(), 1.f);
}

// The fortune-teller at the city gate of the default story opens the astrology screen; the stars are
// cast and a card chosen by taps, and the card picks the branch. A life that quits on the screen finds
// it again when the event is replayed.
TEST_F(AstrologyLife, TheStarsAtTheGateAreReadOnTheirScreenAndTheChosenCardPicksTheBranch)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;

    ResumeInside("evt-0_0-main");
    if (HasFatalFailure()) return;
    ToTheStars();
    if (HasFatalFailure()) return;
    ReadTheStars(true, "met", "astrology-met");
    if (HasFatalFailure()) return;
    const int wish = Mgr::GameMgr::Instance().Player()->GetAttr(Logic::AttrType::Wish);
    ASSERT_TRUE(harness->StepUntil([this] { return driver->Click(kNewestCard) && Node() != "met"; }, 300, "the blessing"));
    EXPECT_EQ(Mgr::GameMgr::Instance().Player()->GetAttr(Logic::AttrType::Wish), wish + 1);

    // The app quits while the stars are open: the replay brings the screen back, and the other card
    // leads the other way.
    ResumeInside("evt-0_0-main");
    if (HasFatalFailure()) return;
    ToTheStars();
    if (HasFatalFailure()) return;
    ContinueAfterRestart();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(harness->StepUntil([this] { return Shown(kStars + "ChoosePart/DownRim/Start") && !Covered(); }, 600,
                                   "the astrology screen again"));
    EXPECT_EQ(Node(), "stars");
    ReadTheStars(false, "missed", "astrology-missed");
}

namespace {

const std::string kDuel = kRoot + "BottleSpacePanel/";

class BottleLife : public AstrologyLife {
protected:
    // From the first card of the event at the ferry: its cards tapped on to the bottle's challenge,
    // taken, and the word duel it opens.
    void ToTheDuel()
    {
        ASSERT_EQ(Node(), "start");
        // The horse that joins is named on its stand-in first.
        ASSERT_TRUE(PlayOn([this] { return Node() == "jar"; }, 60)) << Node();
        harness->StepSeconds(1.f);
        Choose(0);
        ASSERT_TRUE(
            harness->StepUntil([this] { return UI().Get<BottleSpacePanel>() != nullptr && !Covered(); }, 300, "the word duel"));
        BottleSpacePanel* panel = UI().Get<BottleSpacePanel>();
        ASSERT_TRUE(harness->StepUntil([panel] { return !panel->Persons().empty(); }, 120, "the partners' figures"));
    }
    // Plays the duel by taps: each partner attacks whenever it may. Once it ends, the confirm is
    // answered and the journey goes on by the result; the node it reached.
    std::string PlayTheDuel(const std::string& shot)
    {
        BottleSpacePanel* panel = UI().Get<BottleSpacePanel>();
        EXPECT_NE(panel, nullptr);
        if (panel == nullptr) return {};
        bool shotTaken = false;
        EXPECT_TRUE(harness->StepUntil(
            [&] {
            if (UI().Get<ConfirmPanel>() != nullptr) return true;
            const auto& figures = panel->Duel().Figures();
            for (std::size_t i = 0; i < figures.size(); ++i) {
                const auto& f = figures[i];
                if (f.IsNormal() && f.canShoot && !f.isCd)
                    driver->Click(kDuel + "PlayerPart/PersonInBot_" + std::to_string(i) + "/Atk");
            }
            if (!shotTaken && !panel->Duel().MonsterWords().empty() && !panel->Duel().PartnerWords().empty()) {
                shotTaken = driver->Screenshot(Artifact(shot));
            }
            return false;
            },
            60 * 180, "the end of the duel"));
        EXPECT_TRUE(shotTaken);
        const bool won = panel->Duel().Result() == 0;
        harness->StepSeconds(0.5f);
        EXPECT_EQ(driver->ReadText(kConfirmText).value_or(""), won ? BottleSpacePanel::kWonText : BottleSpacePanel::kLostText);
        Answer(kConfirm);
        const std::string node = won ? "broke" : "beaten";
        EXPECT_TRUE(harness->StepUntil([&] { return UI().Get<BottleSpacePanel>() == nullptr && !Covered() && Node() == node; },
                                       300, "the journey on " + node));
        return Node();
    }
};

const std::string kSpell = kRoot + "SpellPanel/";

class SpellLife : public FightLife {
protected:
    bool Shown(const std::string& path) { return driver->CenterOf(path).has_value(); }
    // From the first card of the tea stall: the talk, the frightened man, and the chant that opens the
    // scripture game.
    void ToTheChant()
    {
        ASSERT_EQ(Node(), "start");
        ASSERT_TRUE(harness->StepUntil(
            [this] {
            if (Node() != "mad") driver->Click(kNewestCard);
            return Node() == "mad";
            },
            300, "the frightened man"));
        const std::string option = "InfoSView/Viewport/Content/InfoUI/ChoosePart/Option0";
        ASSERT_TRUE(harness->StepUntil(
            [this, &option] {
            Engine::GameObject* o = Journey()->SceneObject()->Find(option);
            const UI::OptionInfo* info = o != nullptr ? o->GetComponent<UI::OptionInfo>() : nullptr;
            return info != nullptr && info->CanClick() && driver->Click(kRoot + "MainPanel/" + option);
            },
            300, "the chant"));
        ASSERT_TRUE(harness->StepUntil(
            [this] {
            const SpellPanel* panel = UI().Get<SpellPanel>();
            return panel != nullptr && panel->Game().IsPlaying() && panel->Game().Tappable(0);
            },
            600, "the scripture game"));
    }
    // Plays the game by taps: mixed volleys keep the bar down until the time is out (calm), or no taps
    // let it fill (lost). The overlay is tapped; back on the journey, the node has gone on to `node`.
    void Chant(bool calm, const std::string& node, const std::string& shot)
    {
        bool pictured = false;
        ASSERT_TRUE(harness->StepUntil(
            [&] {
            const SpellPanel* panel = UI().Get<SpellPanel>();
            if (panel == nullptr) return false;
            const SpellRules::SpellGame& game = panel->Game();
            if (game.HasEnded()) return true;
            if (!calm || !game.Tappable(0)) return false;
            std::vector<int> a, b;
            for (int i = 0; i < game.Shown(); ++i) (game.BubblePara(i).Id == game.BubblePara(0).Id ? a : b).push_back(i);
            if (a.size() < 2 || b.size() < 2) return false;
            static const char* const laces[] = {"Lace_0/Spell_0", "Lace_0/Spell_1", "Lace_1/Spell_2", "Lace_1/Spell_3",
                                                "Lace_2/Spell_4", "Lace_2/Spell_5", "Lace_3/Spell_6", "Lace_3/Spell_7"};
            for (int i : {a[0], b[0], a[1], b[1]}) driver->Click(kSpell + "Rim/DownRim/" + laces[i]);
            if (!pictured) driver->Screenshot(Artifact(shot + "-volley.png"));
            pictured = true;
            return false;
            },
            3000, "the end of the game"));
        EXPECT_EQ(UI().Get<SpellPanel>()->Game().EndState(),
                  calm ? Event::SpellEndState::UnderControl : Event::SpellEndState::LoseControl);
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<SpellPanel>()->Game().CanFinish(); }, 300, "the overlay"));
        driver->Screenshot(Artifact(shot + "-end.png"));
        ASSERT_TRUE(driver->Click(kSpell + "OverTip")) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this, node] { return UI().Get<SpellPanel>() == nullptr && Node() == node; }, 300,
                                       "the journey on " + node));
    }
};

const std::string kMaze = kRoot + "PharmacyPanel/";

class PharmacyLife : public AstrologyLife {
protected:
    // From the first card of the event at the city gate: the old man's coins taken, the apothecary's
    // plea answered, and the maze it opens with its board laid.
    void ToTheMaze()
    {
        ASSERT_EQ(Node(), "start");
        ASSERT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
        Choose(0);
        ASSERT_TRUE(harness->StepUntil(
            [this] {
            if (Node() == "coin2") driver->Click(kNewestCard);
            return Node() == "shop";
            },
            300, "the apothecary"));
        harness->StepSeconds(1.f);
        Choose(1);
        ASSERT_TRUE(harness->StepUntil(
            [this] {
            const PharmacyPanel* panel = UI().Get<PharmacyPanel>();
            return panel != nullptr && panel->IsInitArea() && Shown(kMaze + "DownPart/Up") && !Covered();
            },
            300, "the pharmacy maze"));
    }
    // Drags the herbs of the way out onto the board, one cell at a time, waiting for each move.
    void WalkOut()
    {
        const PharmacyPanel* panel = UI().Get<PharmacyPanel>();
        ASSERT_NE(panel, nullptr);
        const PharmacyMaze& maze = panel->Game().Maze();
        std::vector<MoveDirection> path;
        // The corridors form a tree: the way out is the one that does not run back into a dead end.
        std::function<bool(MazePos, MazePos)> search = [&](MazePos at, MazePos from) {
            if (at == maze.End()) return true;
            for (MoveDirection d : {MoveDirection::Up, MoveDirection::Left, MoveDirection::Right, MoveDirection::Down}) {
                const MazePos next = PharmacyMaze::Next(at, d);
                if (!maze.CanMove(at, d) || next == from) continue;
                path.push_back(d);
                if (search(next, at)) return true;
                path.pop_back();
            }
            return false;
        };
        ASSERT_TRUE(search(maze.Start(), MazePos{-1, -1}));
        const std::string board = kMaze + "DragArea";
        for (std::size_t i = 0; i < path.size(); ++i) {
            const std::string herb = kMaze + "DownPart/" + DirectionKey(path[i]);
            const auto from = driver->CenterOf(herb);
            const auto to = driver->CenterOf(kMaze + "UpPart/Area");
            ASSERT_TRUE(from && to);
            ASSERT_TRUE(driver->Drag(herb, *to - *from)) << driver->LastFailure();
            ASSERT_TRUE(harness->StepUntil(
                [this] {
                const PharmacyPanel* p = UI().Get<PharmacyPanel>();
                return p == nullptr || !p->Game().IsMoving();
                },
                60, "the move"));
            if (i == 1) driver->Screenshot(Artifact("pharmacy-walking.png"));
        }
    }
    // Back on the journey, the node has gone on to `node`.
    void BackOn(const std::string& node)
    {
        ASSERT_TRUE(
            harness->StepUntil([this, node] { return UI().Get<PharmacyPanel>() == nullptr && !Covered() && Node() == node; }, 300,
                               "the journey on " + node));
    }
};

} // namespace

// The bottle at the ferry of the default story opens the word duel; the partners fight it by taps and
// the result picks the branch. A life that quits in the duel finds it again when the event is replayed.
TEST_F(BottleLife, TheBottleAtTheFerryIsFoughtOnItsScreenAndTheResultPicksTheBranch)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;

    ResumeInside("evt-0_0-main-b");
    if (HasFatalFailure()) return;
    ToTheDuel();
    if (HasFatalFailure()) return;
    const std::string first = PlayTheDuel("bottle-duel.png");
    EXPECT_TRUE(first == "broke" || first == "beaten") << first;

    ResumeInside("evt-0_0-main-b");
    if (HasFatalFailure()) return;
    ToTheDuel();
    if (HasFatalFailure()) return;
    ContinueAfterRestart();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(
        harness->StepUntil([this] { return UI().Get<BottleSpacePanel>() != nullptr && !Covered(); }, 600, "the word duel again"));
    EXPECT_EQ(Node(), "duel");
    PlayTheDuel("bottle-duel-again.png");
}

// The frightened man at the tea stall of the default story opens the scripture game; it is played by
// taps to either end, and the end state picks the branch.
TEST_F(SpellLife, TheChantAtTheTeaStallIsPlayedOnItsScreenAndTheEndStatePicksTheBranch)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;

    for (const bool calm : {true, false}) {
        SCOPED_TRACE(calm);
        ResumeInside("evt-0_0-side");
        if (HasFatalFailure()) return;
        ToTheChant();
        if (HasFatalFailure()) return;
        Chant(calm, calm ? "calm" : "lost", calm ? "spell-calm" : "spell-lost");
        if (HasFatalFailure()) return;
    }
}

// The apothecary by the city gate of the default story opens the pharmacy maze; herbs dragged with the
// pointer walk the marker out and the graph goes on to the cure, and a maze left alone runs out of time
// and goes on to the other branch.
TEST_F(PharmacyLife, TheMazeAtTheGateIsWalkedOutByDragsAndATimeOutTakesTheOtherBranch)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;

    ResumeInside("evt-0_0-main");
    if (HasFatalFailure()) return;
    ToTheMaze();
    if (HasFatalFailure()) return;
    WalkOut();
    if (HasFatalFailure()) return;
    BackOn("cured");
    if (HasFatalFailure()) return;
    const int money = Mgr::GameMgr::Instance().Player()->GetConsumable(Logic::ConsumablesType::Money);
    ASSERT_TRUE(harness->StepUntil([this] { return driver->Click(kNewestCard) && Node() != "cured"; }, 300, "the fee"));
    ASSERT_TRUE(harness->StepUntil([this] { return Node() != "fee"; }, 300, "the fee paid"));
    EXPECT_EQ(Mgr::GameMgr::Instance().Player()->GetConsumable(Logic::ConsumablesType::Money), money + 10);

    ResumeInside("evt-0_0-main");
    if (HasFatalFailure()) return;
    ToTheMaze();
    if (HasFatalFailure()) return;
    harness->StepSeconds(29.f);
    EXPECT_NE(UI().Get<PharmacyPanel>(), nullptr) << "still in time";
    BackOn("lost");
}

namespace {

const std::string kRoom = kRoot + "ReasoningPanel/";

class ReasoningLife : public AstrologyLife {
protected:
    ReasoningPanel* Room() { return UI().Get<ReasoningPanel>(); }
    // From the first card of the palace theft to the room with its suspects.
    void ToTheRoom()
    {
        ASSERT_EQ(Node(), "start");
        ASSERT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return Room() != nullptr && Room()->SuspectsReady() && !Covered(); }, 600,
                                       "the interrogation"));
        harness->StepSeconds(0.5f);
    }
    // Questions a suspect by a tap (the first figure that no other one covers) and reads on by taps.
    void Question(const std::string& shot)
    {
        bool tapped = false;
        for (const ReasonPerson* p : Room()->Persons()) {
            tapped = driver->Click(kRoom + "RoomPart/MoveArea/ReasonPerson" + std::to_string(p->NpcId()));
            if (tapped) break;
        }
        ASSERT_TRUE(tapped) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return !Room()->ChatBubbles().empty(); }, 120, "the first line"));
        ASSERT_TRUE(driver->Click(kRoom + "ChatPart/ChatNormalPart/ContinueChat")) << driver->LastFailure();
        EXPECT_TRUE(harness->StepUntil([this] { return Room()->ChatBubbles().size() >= 2u; }, 120, "the next line"));
        driver->Screenshot(Artifact(shot));
        ASSERT_TRUE(driver->Click(kRoom + "ChatPart/ChatNormalPart/OverChat")) << driver->LastFailure();
        harness->StepSeconds(0.5f);
    }
    // Accuses the suspect with id `npcId` through the drop-down; back on the journey at `node`.
    void Accuse(int npcId, const std::string& node)
    {
        ASSERT_TRUE(driver->Click(kRoom + "RoomPart/Continue")) << driver->LastFailure();
        harness->StepSeconds(0.5f);
        int entry = -1;
        for (std::size_t i = 0; i < Room()->Persons().size(); ++i) {
            if (Room()->Persons()[i]->NpcId() == npcId) entry = static_cast<int>(i);
        }
        ASSERT_GE(entry, 0);
        const Config::ReasoningNpcData* record = Mgr::ConfigDataMgr::Instance().GetReasoningNpcDataById(npcId);
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(driver->Click(kRoom + "LeavePart/Rim/ChoosePerson")) << driver->LastFailure();
        harness->StepSeconds(0.2f);
        ASSERT_TRUE(
            driver->Click(kRoom + "LeavePart/Rim/ChoosePerson/Dropdown List/Item " + std::to_string(entry) + ": " + record->Name))
            << driver->LastFailure();
        harness->StepSeconds(0.2f);
        ASSERT_TRUE(driver->Click(kRoom + "LeavePart/Rim/ConfirmLeave")) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this, node] { return Room() == nullptr && !Covered() && Node() == node; }, 300,
                                       "the journey on " + node));
        EXPECT_EQ(Mgr::GameMgr::Instance().Player()->chosenReasoningPerson, npcId);
    }
};

} // namespace

// The palace theft of the default story opens the interrogation; a suspect is questioned and the guard
// accused by taps, and the accusation picks the branch. A life that quits in the room finds it again
// when the event is replayed, and a wrong accusation lets the thief go.
TEST_F(ReasoningLife, ThePalaceTheftIsQuestionedInItsRoomAndTheAccusedPicksTheBranch)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;

    // The suspects' walks and talks are drawn: the same draws whatever the suites before it drew.
    Mgr::GameRandom::SeedStandIns(1);
    ResumeInside("evt-0_0-main-c");
    if (HasFatalFailure()) return;
    ToTheRoom();
    if (HasFatalFailure()) return;
    driver->Screenshot(Artifact("reasoning-room.png"));
    Question("reasoning-talk.png");
    if (HasFatalFailure()) return;
    const int money = Mgr::GameMgr::Instance().Player()->GetConsumable(Logic::ConsumablesType::Money);
    Accuse(3, "right");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(harness->StepUntil([this] { return driver->Click(kNewestCard) && Node() != "right"; }, 300, "the reward"));
    EXPECT_EQ(Mgr::GameMgr::Instance().Player()->GetConsumable(Logic::ConsumablesType::Money), money + 20);

    ResumeInside("evt-0_0-main-c");
    if (HasFatalFailure()) return;
    ToTheRoom();
    if (HasFatalFailure()) return;
    ContinueAfterRestart();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(
        harness->StepUntil([this] { return Room() != nullptr && Room()->SuspectsReady() && !Covered(); }, 600, "the room again"));
    EXPECT_EQ(Node(), "ask");
    Accuse(0, "wrong");
}
