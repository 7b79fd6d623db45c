// Whole lives of the shipped game, played as a player would: only taps (and one key-less wait for a
// rewarded video) on the widgets the screen shows, read back through the same widgets, with the saves
// checked on the disk at each stage and a picture of each screen kept.
//
// Life one takes the riskiest answer of every choice: it dies in a fight, is revived by a rewarded video,
// dies again and ends with the summary. Back in the hub the wheel's guide opens the wheel, where a
// point is bought and the first treasure is put on; both count in the next life. Life two takes the first answer and walks the whole road: the
// chronicle, the summary of a won life and the canonization. Then a third life starts.
//
// The game's random source is seeded, like the fixed clock, so that every run plays the same lives.
// With HALVEK_TEST_WINDOW=1 the same test runs in a real window (see the CTest test that runs it under a
// virtual X display).

#include "FrontDoorFixture.h"

#include "data/config/TravelRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/Log.h"
#include "events/graph/EventTree.h"
#include "framework/ui/TransitionPanel.h"
#include "hub/LoadingPanel.h"
#include "journey/MainPanel.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace Halvek;
using namespace Halvek::Testing;

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 6;

const std::string kRoot = "/UIRoot/Root/";
const std::string kHubStart = kRoot + "BeginSecondPage/Rim/DownPartInfo/Options/BtnTalentEntry";
const std::string kTalent = kRoot + "TalentPanel/";
const std::string kJourney = kRoot + "MainPanel/";
const std::string kCard = kJourney + "InfoSView/Viewport/Content/InfoUI";
const std::string kRestart = kJourney + "InfoSView/Restart";
const std::string kReEvent = kJourney + "InfoSView/ReEvent";
const std::string kAreaTip = kRoot + "TipPanel/AreaTip";
const std::string kTip = kRoot + "TipPanel/Tip/Info";
const std::string kFight = kRoot + "FightPanel/";
const std::string kSummary = kRoot + "EndPartPanel/EndTip/";
const std::string kBuddha = kRoot + "BuddhaPanel/";
const std::string kChronicle = kRoot + "EndInfoPanel/";

// What a sound run may log as a warning or an error (each line starts so), as the README lists it.
const char* const kDocumentedComplaints[] = {
    "network clock: no time server answered",       // the tests' clock asks a closed port
    "服务器地址未配置，将使用本地广告配置的比例",   // no ads.host: the local ad weights
    "没有可去的新地界，改从本难度的全部地界中抽取", // a long life has walked every area of a difficulty
    "界面已经被打开",                               // a panel asked for while it is open
};
// Logged with an area's name first.
const char* const kDocumentedAreaComplaint = " 已经发生过，旅途继续"; // that area walked again

enum class Pick { First, Last };

class WholeLife : public FrontDoor {
protected:
    void SetUp() override
    {
        FrontDoor::SetUp();
        // A folder per suite (WholeLife: whole-life), since ctest runs the suites side by side.
        std::string folder;
        for (const char c : std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name())) {
            if (std::isupper(static_cast<unsigned char>(c)) && !folder.empty()) folder += '-';
            folder += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const char* window = std::getenv("HALVEK_TEST_WINDOW");
        if (window != nullptr && std::string(window) == "1") folder += "-window";
        artifacts_ = fs::current_path() / "artifacts" / folder;
        fs::remove_all(artifacts_);
        fs::create_directories(artifacts_);
    }

    bool Shown(const std::string& path) { return driver->CenterOf(path).has_value(); }
    bool Tap(const std::string& path) { return driver->Click(path); }
    std::string Read(const std::string& path) { return driver->ReadText(path).value_or(""); }
    bool WaitFor(const std::string& path, float seconds, const std::string& what)
    {
        return harness->StepUntil([&] { return Shown(path); }, static_cast<int>(seconds * 60.f), what);
    }
    void Picture(const std::string& name)
    {
        const fs::path file = artifacts_ / (std::to_string(++pictures_) + "-" + name + ".png");
        EXPECT_TRUE(driver->Screenshot(file)) << file;
    }

    // The saves as the next start of the game would read them.
    std::shared_ptr<Logic::PlayerLogic> SavedLife()
    {
        Mgr::ProfileMgr::Get().Flush();
        Mgr::ProfileMgr reader;
        reader.LoadAllPlayerLogic();
        return reader.PlayerSave();
    }
    std::shared_ptr<Logic::GeneralInfo> SavedMeta()
    {
        Mgr::ProfileMgr::Get().Flush();
        return Mgr::ProfileMgr().LoadGeneralInfo();
    }
    std::shared_ptr<Logic::RouletteInfo> SavedWheel()
    {
        Mgr::ProfileMgr::Get().Flush();
        return Mgr::ProfileMgr().LoadRouletteInfo();
    }
    float SavedSoul()
    {
        std::shared_ptr<Logic::RouletteInfo> wheel = SavedWheel();
        return wheel != nullptr ? wheel->SoulScore() : -1.f;
    }

    // The title, the begin page with its consent, and the hub.
    void ToHub()
    {
        ASSERT_TRUE(WaitFor("/TitleScene/HealthTip", 10.f, "the title"));
        harness->StepSeconds(1.f);
        Picture("title");
        ASSERT_TRUE(WaitFor(kPage + "Rim/BtnStart", 20.f, "the begin page"));
        harness->StepSeconds(1.f);
        // The hint under the start button asks for the consent until it is given.
        if (Shown(kStart + "/BtnInfo")) {
            ASSERT_TRUE(Tap(kToggle)) << driver->LastFailure();
        }
        Picture("begin-page");
        ASSERT_TRUE(Tap(kStart)) << driver->LastFailure();
        ASSERT_TRUE(WaitFor(kHubStart, 20.f, "the hub"));
        harness->StepSeconds(1.f);
        Picture("hub");
    }
    // Back in the hub after a life: it may ask once for a rating, which is declined.
    void BackInHub()
    {
        ASSERT_TRUE(WaitFor(kHubStart, 20.f, "the hub"));
        harness->StepSeconds(1.5f);
        if (Shown(kCancel)) {
            harness->StepSeconds(0.3f);
            ASSERT_TRUE(Tap(kCancel)) << driver->LastFailure();
            harness->StepSeconds(0.5f);
        }
        Picture("hub-again");
    }
    // From the hub: the role (an unlocked one), three talents, and the journey to its first card.
    void NewLife(const std::string& name, int role = 0)
    {
        ASSERT_TRUE(Tap(kHubStart)) << driver->LastFailure();
        ASSERT_TRUE(WaitFor(kTalent + "BottomPart/Start", 20.f, "the talent choice"));
        harness->StepSeconds(1.f);
        if (role != 0) {
            const char* const professions[] = {"ProDaMie", "ProBiaoShi", "ProZhanXingShi", "ProJGShuShi"};
            ASSERT_TRUE(Tap(kTalent + "UpPart/ProGroup/" + professions[role])) << driver->LastFailure();
            harness->StepSeconds(0.5f);
        }
        for (const char* card : {"Talent0", "Talent1", "Talent3"}) {
            ASSERT_TRUE(Tap(kTalent + "DownPart/Scroll View/Viewport/TalentContent/" + card)) << driver->LastFailure();
            harness->StepSeconds(0.5f);
        }
        Picture(name + "-talents");
        ASSERT_TRUE(Tap(kTalent + "BottomPart/Start")) << driver->LastFailure();
        ASSERT_TRUE(WaitFor(kAreaTip, 30.f, "the first area's tip"));
        harness->StepSeconds(1.5f);
        ASSERT_TRUE(Tap(kAreaTip)) << driver->LastFailure();
        ASSERT_TRUE(WaitFor(kCard + "/ClickTip", 30.f, "the first card"));
        harness->StepSeconds(0.5f);
        Picture(name + "-first-card");
        auto saved = SavedLife();
        ASSERT_NE(saved, nullptr) << "a new life is saved as it starts";
        EXPECT_EQ(saved->Id(), role);
        EXPECT_FALSE(saved->IsDead());
    }

    struct Seen {
        bool travel = false, choice = false, fight = false;
        bool fightAfterChoice = false;
    };
    // Plays on by taps until `done` holds: area tips, cards, choices (the first or the last answer),
    // fights (which play by themselves; their result tip is tapped), dice checks, the stand-ins.
    bool PlayUntil(const std::function<bool()>& done, Pick answer, Seen& seen, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 4.f); ++i) {
            if (done()) return true;
            harness->StepSeconds(0.25f);
            // What came in during the step is looked at before anything is tapped.
            if (done()) return true;
            if (!seen.travel && Shown(kJourney + "MonthBkg") && !Shown(kCard)) {
                seen.travel = true;
                Picture("travel");
            }
            if (Shown(kAreaTip)) {
                harness->StepSeconds(1.5f);
                Tap(kAreaTip);
                continue;
            }
            // The naming: the first stone offered, then its confirm. The level-up popup: tapped until it closes.
            if (Shown(kRoot + "GiveNamePanel")) {
                if (!Tap(kRoot + "GiveNamePanel/Bkg/InfoPart/Confirm"))
                    for (const char* stone : {"FirstStone", "SecondStone", "ThirdStone"})
                        if (Tap(kRoot + "GiveNamePanel/Bkg/InfoPart/RollNamePart/" + stone)) break;
                continue;
            }
            if (Shown(kRoot + "PartnerUpgradeInfo")) {
                Tap(kRoot + "PartnerUpgradeInfo/Bkg");
                continue;
            }
            // The bag, when a tap met its button, is closed again by its return button.
            if (Shown(kRoot + "BagPanel/Rim/Return")) {
                harness->StepSeconds(0.3f);
                Tap(kRoot + "BagPanel/Rim/Return");
                continue;
            }
            // The settings page, opened by a tap that met its button, is left again.
            if (Shown(kRoot + "SettingPanel/Rim/Return")) {
                harness->StepSeconds(0.3f);
                Tap(kRoot + "SettingPanel/Rim/Return");
                continue;
            }
            // The workshop is closed without refining: its challenge goes on by the failed branch.
            if (Shown(kRoot + "WorkshopPanel/Close")) {
                harness->StepSeconds(0.3f);
                Tap(kRoot + "WorkshopPanel/Close");
                continue;
            }
            if (Shown(kRoot + "WorkshopPanel")) continue;
            // The rest stop, should a tap meet its button on the road, is left the way it came.
            if (Shown(kRoot + "RestPanel/Go")) {
                Tap(kRoot + "RestPanel/Go");
                continue;
            }
            // A partner's detail, opened by a tap that met a figure, is closed again.
            if (Shown(kRoot + "PartnerInfo/Rim/Close")) {
                harness->StepSeconds(0.3f);
                Tap(kRoot + "PartnerInfo/Rim/Close");
                continue;
            }
            if (Shown(kFight + "EndTipPart")) {
                Tap(kFight + "EndTipPart");
                continue;
            }
            if (Shown(kFight + "Rim")) {
                if (!seen.fight) {
                    harness->StepSeconds(1.f);
                    Picture("fight");
                }
                seen.fightAfterChoice = seen.fightAfterChoice || seen.choice;
                seen.fight = true;
                continue;
            }
            if (Shown(kRoot + "DicePanel/Confirm")) {
                Tap(kRoot + "DicePanel/Confirm");
                continue;
            }
            if (Shown(kRoot + "DicePanel")) continue;
            // The scripture game runs out by itself; its end overlay is tapped.
            if (Shown(kRoot + "SpellPanel/OverTip")) {
                Tap(kRoot + "SpellPanel/OverTip");
                continue;
            }
            if (Shown(kRoot + "SpellPanel")) continue;
            // The word duel is left to the bottle, which wins it; its end is confirmed. The maze runs out
            // of time by itself.
            if (Shown(kRoot + "BottleSpacePanel")) {
                if (Shown(kConfirm)) Tap(kConfirm);
                continue;
            }
            if (Shown(kRoot + "PharmacyPanel")) continue;
            // Left alone, the walker on the log bridge drifts off with the wind, or now and then gets across.
            if (Shown(kRoot + "FootlogPanel")) continue;
            // The falling stones end by themselves, the figure left where it stands.
            if (Shown(kRoot + "StoneFallPanel")) continue;
            // The leaf game runs out with the figure left standing; its result is tapped and the retry
            // declined.
            if (Shown(kRoot + "ApprenticePanel/Rim/OverTip")) {
                if (Shown(kCancel)) {
                    Tap(kCancel);
                } else {
                    Tap(kRoot + "ApprenticePanel/Rim");
                }
                continue;
            }
            if (Shown(kRoot + "ApprenticePanel")) continue;
            // The dragon whack: its guide is read through, the clock runs out, and the end tip is tapped.
            if (Shown(kRoot + "GuidePanel/HitDragon/HitDragonContinue")) {
                Tap(kRoot + "GuidePanel/HitDragon/HitDragonContinue");
                continue;
            }
            if (Shown(kRoot + "HitDragonPanel/OverTip")) {
                Tap(kRoot + "HitDragonPanel/OverTip");
                continue;
            }
            if (Shown(kRoot + "HitDragonPanel")) continue;
            // The pot escape: flight is taken and its story text tapped; the pot boils by itself.
            if (Shown(kRoot + "EscapePanel")) {
                if (Shown(kRoot + "EscapePanel/Rim/ChooseItems/Escape")) Tap(kRoot + "EscapePanel/Rim/ChooseItems/Escape");
                if (Shown(kRoot + "EscapePanel/Rim/InfoRim/ClickTip")) Tap(kRoot + "EscapePanel/Rim/InfoRim");
                continue;
            }
            // The paddle ends by itself: the ball meets the spike wall, or the minute runs out.
            if (Shown(kRoot + "PlankPanel")) continue;
            // The interrogation: straight to the accusation of the first suspect.
            if (Shown(kRoot + "ReasoningPanel/LeavePart/Rim/ConfirmLeave")) {
                Tap(kRoot + "ReasoningPanel/LeavePart/Rim/ConfirmLeave");
                continue;
            }
            if (Shown(kRoot + "ReasoningPanel/RoomPart/Continue")) {
                Tap(kRoot + "ReasoningPanel/RoomPart/Continue");
                continue;
            }
            if (Shown(kCard + "/ClickTip")) {
                Tap(kCard);
                continue;
            }
            std::string option;
            for (int k = 0; k < 4; ++k) {
                const std::string path = kCard + "/ChoosePart/Option" + std::to_string(k);
                if (!Shown(path)) break;
                if (option.empty() || answer == Pick::Last) option = path;
            }
            if (!option.empty()) {
                if (!seen.choice) Picture("choice");
                seen.choice = true;
                Tap(option);
            }
        }
        return done();
    }

    // Fails on each warning or error logged so far (once per text) that the README does not list as what
    // a sound run may log. The UI driver's own lines are the test's probes of widgets not shown yet.
    void ExpectOnlyDocumentedComplaints(const std::string& when) const
    {
        std::set<std::string> seen;
        for (const Engine::LogLine& line : harness->Log().Lines()) {
            if (line.level == Engine::LogLevel::Info || line.text.rfind("UI driver: ", 0) == 0) continue;
            bool documented = false;
            for (const char* allowed : kDocumentedComplaints) documented = documented || line.text.rfind(allowed, 0) == 0;
            documented = documented || (line.level == Engine::LogLevel::Warning && line.text.ends_with(kDocumentedAreaComplaint));
            if (!documented && seen.insert(line.text).second)
                ADD_FAILURE() << when << " logged " << Engine::LogLevelName(line.level) << ": " << line.text;
        }
    }

    fs::path artifacts_;
    int pictures_ = 0;
};

} // namespace

TEST_F(WholeLife, ALifeLostInAFightIsRevivedThenSummedUpAndAWonLifeIsCanonizedBeforeTheNextStarts)
{
    Start();
    Mgr::GameRandom::SeedStandIns(kSeed);
    ToHub();
    if (HasFatalFailure()) return;
    EXPECT_EQ(SavedLife(), nullptr);
    ExpectOnlyDocumentedComplaints("a clean start");
    EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Info, "Current AdConfig.Name is :ATSDK_AndroidForeign"));

    // --- life one: the riskiest answers --------------------------------------------------------------
    NewLife("life1");
    if (HasFatalFailure()) return;
    Seen first;
    auto dead = [this] { return Shown(kRestart); };
    ASSERT_TRUE(PlayUntil(dead, Pick::Last, first, 600.f)) << "the first life never ended";
    EXPECT_TRUE(first.travel);
    EXPECT_TRUE(first.choice);
    EXPECT_TRUE(first.fightAfterChoice) << "the life ends in a fight that a choice led to";
    harness->StepSeconds(1.f);
    Picture("life1-death");
    auto saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->IsDead());
    EXPECT_EQ(saved->willRebornByAdCount, 2);

    // A rewarded video brings the pilgrim back to the start of the leg; the event starts again.
    ASSERT_TRUE(Shown(kReEvent));
    ASSERT_TRUE(Tap(kReEvent)) << driver->LastFailure();
    ASSERT_TRUE(WaitFor(kConfirm, 5.f, "the revival question"));
    harness->StepSeconds(0.3f);
    EXPECT_EQ(Read(kConfirmText), "是否看广告起死回生，回到过去");
    ASSERT_TRUE(Tap(kConfirm)) << driver->LastFailure();
    ASSERT_TRUE(
        harness->StepUntil([this] { return Read(kTip).rfind("你缓缓睁眼", 0) == 0; }, 60 * 60, "the video and the revival"));
    EXPECT_FALSE(Shown(kRestart));
    // The old cards fade first; then the latest event starts again from its first card.
    harness->StepSeconds(0.5f);
    ASSERT_TRUE(WaitFor(kCard + "/ClickTip", 20.f, "the event again"));
    Picture("life1-revived");
    saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(saved->IsDead());
    EXPECT_EQ(saved->willRebornByAdCount, 1);

    // The same answers end the life again; this time the summary.
    Seen again;
    ASSERT_TRUE(PlayUntil(dead, Pick::Last, again, 600.f)) << "the revived life never ended";
    harness->StepSeconds(1.f);
    ASSERT_TRUE(Tap(kRestart)) << driver->LastFailure();
    ASSERT_TRUE(WaitFor(kSummary + "Confirm", 10.f, "the summary"));
    harness->StepSeconds(1.5f);
    Picture("life1-summary");
    EXPECT_EQ(Read(kSummary + "TitleRim/Title"), "旅途结束");
    const std::string story = Read(kSummary + "Scroll View/Viewport/Content/EndDesc");
    EXPECT_EQ(story.rfind("你从东土大唐出发", 0), 0u) << story;
    EXPECT_NE(story.find("葬身在"), std::string::npos) << story;
    saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->IsDead());
    auto meta = SavedMeta();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->totalFinishGameCount, 1);
    ASSERT_TRUE(Tap(kSummary + "Confirm")) << driver->LastFailure();
    BackInHub();
    if (HasFatalFailure()) return;
    EXPECT_EQ(SavedLife(), nullptr) << "the ended life's save is gone";

    // --- the wheel between lives ---------------------------------------------------------------------
    // Its guide opens it, buys a point of Wish and puts the first treasure on the wheel.
    WalkWheelGuide([this](const std::string& name) { Picture(name); });
    if (HasFatalFailure()) return;
    auto wheel = SavedWheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->GetSoulAttrByType(Logic::AttrType::Wish), 1);
    ASSERT_NE(wheel->EquipOnSlot(0), nullptr) << "the guide's treasure is on the first slot";
    EXPECT_EQ(wheel->EquipOnSlot(0)->id, 17);
    // Then a point of Luck, when the soul score pays for it (5 × 1 + 15).
    const std::string kWheel = kRoot + "RouletteWheelPanel/";
    harness->StepSeconds(0.5f);
    ASSERT_TRUE(Tap(kWheel + "BottomPart/TogJP")) << driver->LastFailure();
    harness->StepSeconds(0.5f);
    const float soulForLuck = wheel->SoulScore();
    ASSERT_TRUE(Tap(kWheel + "RouletteJPWheelPanel/Rim/AttrItems/DownAttr/Background")) << driver->LastFailure();
    ASSERT_TRUE(WaitFor(kConfirm, 5.f, "the purchase question"));
    harness->StepSeconds(0.5f);
    EXPECT_EQ(Read(kConfirmText), "是否确认消耗20精魄获得1点缘");
    Picture("wheel-purchase");
    ASSERT_TRUE(Tap(kConfirm)) << driver->LastFailure();
    harness->StepSeconds(0.5f);
    if (soulForLuck < 20.f) {
        // After the guide's own tips, which the tip panel shows one at a time.
        EXPECT_TRUE(harness->StepUntil([&] { return Read(kTip) == "精魄不足"; }, 60 * 10, "the refusal tip"));
    }
    wheel = SavedWheel();
    ASSERT_NE(wheel, nullptr);
    const int luckPoints = soulForLuck >= 20.f ? 1 : 0;
    EXPECT_EQ(wheel->GetSoulAttrByType(Logic::AttrType::Luck), luckPoints) << "soul before: " << soulForLuck;
    Picture("wheel-soul-tab");
    ASSERT_TRUE(Tap(kWheel + "BottomPart/TogFB")) << driver->LastFailure();
    harness->StepSeconds(1.f);
    Picture("wheel-treasure-tab");
    LeaveWheel();
    if (HasFatalFailure()) return;
    const float soulBefore = SavedSoul();

    // --- life two: the first answers walk the whole road ---------------------------------------------
    NewLife("life2");
    if (HasFatalFailure()) return;
    // The wheel's points and treasure count in the new life, and its attribute bar shows them.
    saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->curLifeRouletteEquips, std::vector<int>{17});
    const int* treasureWish = saved->r_AttrInf.Find(Logic::AttrType::Wish);
    ASSERT_NE(treasureWish, nullptr);
    EXPECT_EQ(*treasureWish, 2) << "the first treasure's Wish at level 1";
    EXPECT_EQ(Read(kJourney + "AttributePanel/PietyInfo/Value"), std::to_string(saved->GetAttr(Logic::AttrType::Wish)));
    Seen second;
    auto chronicle = [this] { return Shown(kChronicle + "Bkg"); };
    ASSERT_TRUE(PlayUntil(chronicle, Pick::First, second, 3000.f)) << "the second life never reached the end";
    harness->StepSeconds(0.5f);
    ASSERT_TRUE(Tap(kChronicle + "Bkg")) << driver->LastFailure();
    harness->StepSeconds(0.6f);
    Picture("life2-chronicle-title");
    // The story is written in character by character; its frame takes a tap once it is done.
    harness->StepSeconds(2.f);
    Picture("life2-chronicle-story");
    const std::string summaryConfirm = kSummary + "Confirm";
    ASSERT_TRUE(harness->StepUntil(
        [&] {
        if (!Shown(summaryConfirm)) Tap(kChronicle + "InfoBkg");
        return Shown(summaryConfirm);
        },
        60 * 30, "the summary of the won life"));
    harness->StepSeconds(1.f);
    EXPECT_EQ(Read(kSummary + "TitleRim/Title"), "圆满完成");
    EXPECT_NE(Read(kSummary + "Scroll View/Viewport/Content/EndDesc").find("成功抵达灵山"), std::string::npos);

    // The canonization: one title per tap, the pilgrim first.
    ASSERT_TRUE(WaitFor(kBuddha + "Bkg", 10.f, "the canonization"));
    int titles = 0;
    ASSERT_TRUE(harness->StepUntil(
        [&] {
        if (!Shown(kBuddha + "Bkg")) return true;
        const std::string desc = Read(kBuddha + "DescRim/Desc");
        if (desc.empty()) return false;
        if (titles == 0) {
            harness->StepSeconds(1.f);
            Picture("life2-canonization");
            EXPECT_NE(desc.find("被封为"), std::string::npos) << desc;
        }
        if (Tap(kBuddha + "Bkg")) {
            ++titles;
            harness->StepSeconds(0.1f);
        }
        return false;
        },
        60 * 60, "the canonization to end"));
    EXPECT_GE(titles, 1);
    harness->StepSeconds(1.f);
    Picture("life2-summary");
    EXPECT_GT(SavedSoul(), soulBefore) << "the titles' soul is paid";
    ASSERT_TRUE(Tap(summaryConfirm)) << driver->LastFailure();
    BackInHub();
    if (HasFatalFailure()) return;
    EXPECT_EQ(SavedLife(), nullptr);
    meta = SavedMeta();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->totalFinishGameCount, 2);
    EXPECT_EQ(meta->totalWinTime, 1);

    // --- a third life starts afresh ------------------------------------------------------------------
    NewLife("life3");
    if (HasFatalFailure()) return;
    saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->willRebornByAdCount, 2);
    ExpectOnlyDocumentedComplaints("three lives");
}

namespace {

const std::string kPot = kRoot + "EscapePanel/Rim/";

// A life of a role other than the first that gives up its novice at the fork, then meets the temple whose
// keeper puts the pilgrim into the pot: the pot escape's race starts, also when the game starts again on
// that step, is won by quick presses, and the road goes on after it.
class PotRoad : public WholeLife {
protected:
    MainPanel* Journey() { return CoreHotFix::UI() ? UI().Get<MainPanel>() : nullptr; }
    bool Walking() { return Event::EventTree::currentEvent == nullptr && Journey() != nullptr && Journey()->IsTravel(); }
    std::string Node()
    {
        const Event::EventTree* tree = Event::EventTree::currentEvent;
        return tree != nullptr && tree->currentNode != nullptr ? tree->currentNode->id : std::string();
    }
    // What the road's branch does once the pilgrim reaches it, with its event at `index`.
    void Branch(int index)
    {
        const Config::TravelEveData* branch = Mgr::ConfigDataMgr::Instance().GetTravelEveData(1);
        ASSERT_NE(branch, nullptr);
        ASSERT_EQ(branch->TravelItemType, Config::TravelItemType::Branch);
        branch->TakeEffect({}, index);
    }
    // Taps the cards that take a tap, and nothing else, until `done` holds.
    bool TapCardsUntil(const std::function<bool()>& done, float seconds)
    {
        return harness->StepUntil(
            [&] {
            if (done()) return true;
            if (Shown(kCard + "/ClickTip")) Tap(kCard);
            return false;
            },
            static_cast<int>(seconds * 60.f), "the cards to lead on");
    }
};

} // namespace

TEST_F(PotRoad, ARoleOneLifeThatLosesItsNoviceAtTheForkGetsPastTheTemplesPotAfterARestart)
{
    Start();
    Mgr::GameRandom::SeedStandIns(kSeed);
    ToHub();
    if (HasFatalFailure()) return;
    Logic::GeneralInfo::Instance().UnlockedProfessionsList().push_back(1);
    NewLife("role1", 1);
    if (HasFatalFailure()) return;
    Seen seen;
    ASSERT_TRUE(PlayUntil([this] { return Walking(); }, Pick::First, seen, 600.f)) << "the first events never ended";

    // The fork: its third choice.
    Branch(0);
    if (HasFatalFailure()) return;
    const std::string third = kCard + "/ChoosePart/Option2";
    ASSERT_TRUE(TapCardsUntil([&] { return Shown(third); }, 60.f)) << "the fork's choices";
    harness->StepSeconds(1.f);
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    ASSERT_NE(player, nullptr);
    const bool noviceBefore = player->JudgeHasAimPartner(70);
    ASSERT_TRUE(Tap(third)) << driver->LastFailure();
    ASSERT_TRUE(PlayUntil([this] { return Walking(); }, Pick::First, seen, 120.f)) << "the fork never ended";
    EXPECT_TRUE(noviceBefore);
    EXPECT_FALSE(player->JudgeHasAimPartner(70)) << "the novice is lost at the fork";

    // The temple: its keeper's pot waits for its end from the pot escape's form.
    Branch(1);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PlayUntil([this] { return Shown(kPot + "Struggle"); }, Pick::First, seen, 120.f))
        << "the temple's pot never started its race; the graph stands on \"" << Node() << "\"";
    EXPECT_EQ(Node(), "cookEnd");
    harness->StepSeconds(0.5f);
    Picture("pot");

    // The game starts again on this step: the replay ends on the same card, and the pot comes back.
    Restart();
    ASSERT_TRUE(harness->StepUntil([this] { return Page() && Page()->IsReady(); }, 900, "the begin page to be ready"));
    if (!Toggle()->IsOn()) {
        ASSERT_TRUE(Tap(kToggle)) << driver->LastFailure();
    }
    ASSERT_TRUE(Tap(kStart)) << driver->LastFailure();
    ASSERT_TRUE(WaitFor(kHubStart, 20.f, "the hub"));
    harness->StepSeconds(1.f);
    ASSERT_TRUE(Tap(kHubStart)) << driver->LastFailure();
    ASSERT_TRUE(StepUntilDialog(BeginSecondPage::kContinueAsk));
    Answer(kConfirm);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(harness->StepUntil([this] { return Journey() != nullptr && !UI().Get<TransitionPanel>(); }, 600, "the journey"));
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<LoadingPanel>() == nullptr; }, 600, "the loading cover to go"));
    ASSERT_TRUE(WaitFor(kPot + "Struggle", 60.f, "the pot after the restart"));
    EXPECT_EQ(Node(), "cookEnd");
    harness->StepSeconds(0.5f);
    Picture("pot-after-restart");
    // Quick presses get the pilgrim out before the water boils.
    int frames = 0;
    ASSERT_TRUE(harness->StepUntil(
        [&] {
        if (Node() != "cookEnd") return true;
        if (++frames % 6 == 0) Tap(kPot + "Struggle");
        return false;
        },
        60 * 20, "the race"));
    Seen after;
    ASSERT_TRUE(PlayUntil([this] { return Walking(); }, Pick::First, after, 120.f))
        << "the temple never ended; the graph stands on \"" << Node() << "\"";
    auto saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(saved->IsDead());
    EXPECT_TRUE(saved->curEventGuid.empty());
    EXPECT_FALSE(Shown(kPot + "Struggle"));
}
