// One life of the default story played in the real executable and killed with SIGKILL at twenty moments:
// on a card, walking a leg, in a fight, in a mini-game and in a town stop. After each kill the save files
// must read as the game reads them, and the next start must continue that very life on that very card.
//
// How a moment is made deterministic. A UI script cannot branch, and a life resumed after a kill is not
// the life the first script went on with, so every run's script is written just before it runs: a
// mirror of the shipped game (its composition root on a headless screen in this process, started as
// `halvek --script` starts it: the same seed, the same local settings, no renderer) starts on a copy of
// the executable's data folder and is played by taps from the title (the continue dialog of the hub
// when a life is saved), every frame and tap written down as script steps, as bench/LifeScript.cpp
// writes a whole life. The mirror stops at the moment drawn for the round; the script is its steps, then
// `screenshot MARKER` (on a card, then a tap on it) and `wait 86400s`. The executable plays the script
// on its own data folder; the test waits for the marker and then for the save worker (below), and kills
// the process. The game runs on during the long wait, so the kill lands a few frames after the marker:
// the tapped card's step is being saved, a walk walks on, a fight fights on, and a save handed over
// then may be cut. That is the point; the checks take what the files held at the kill, whatever it was.
//
// The moments: a seeded source draws, for each round, how long to play on (3 to 40 s of game time); the
// round stops at the first moment of one of the five kinds after that and after two more saved steps
// (a kill in a fight sends the player back in front of it: without them the rounds would fall into the
// same fight again and again), or earlier at a kind no round has had yet; the last rounds wait for the
// kinds still missing. The pilgrim steps into a town's shop (its inn when the shop is out of reach)
// while no round has been in a town stop. The rounds share one data folder: the life goes on from each
// restart, as a player's does.
//
// What "nothing lost" means here. Every step of play (a tap on a card, a choice, the end of a fight or a
// panel, an area reached) saves the three files once, as one batch: the main thread encodes them and
// the save worker writes each file whole (a temporary file renamed over the old one), in order. The
// player has seen a step acknowledged once its batch is on the disk; a kill before that keeps the step
// before it, by design. So the test waits, after the marker, until the "Player" file holds the last
// save the mirror made up to the marker, or one made after it (the worker writes in order, so anything
// not among the mirror's earlier saves is that save or a later one): the step in front of the player at
// the marker is acknowledged then, and the kill must not lose it. After the kill:
// - each save file gets the game's own verdict (`halvek-save check`): it loads;
// - a second mirror continues the life from a copy of the files (title, hub, continue) and its live life
//   (role, area, event, the replay log that places the current node, attributes, money, bag, party)
//   equals the record of the "Player" file at the kill. One exception, the game's rule: a kill inside a
//   fight, a scripture or paddle game or a dragon whack brings the player back to the card in front of
//   it, with the step into it taken back from the log. The newest card it shows is the current node's;
// - the executable then starts on the files with the mirror's steps of that continue and `expect`s the
//   newest card's text and every figure of the journey screen's attribute panel the mirror showed; it
//   ends its script and quits, no `.damaged` file and no cut temporary file is left, its log and the
//   killed run's hold no warning the README does not list, and the "Player" file it leaves holds the life
//   the mirror saved after the same steps.
//
// In the sanitizer build a run takes two to three minutes (each round boots the mirror twice and the
// executable twice). HALVEK_KILL_RESUME_EXE names another build of the executable to kill (a Release
// one); the mirror is always this build.

#include "LifeFixtures.h"

#include "bench/LifeScreens.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/PartnerLogic.h"
#include "data/mgr/RandomSource.h"
#include "data/save/SaveInspector.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiSystem.h"
#include "events/graph/EventReplay.h"
#include "events/nodes/FightNodes.h"
#include "events/nodes/MiniGameNodes.h"
#include "journey/BaseBuilding.h"
#include "journey/InfoUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Halvek;
using Engine::Testing::HeadlessScreen;

namespace {

// Every run, the executable's and the mirror's, starts every random draw from this seed.
constexpr std::uint32_t kRunSeed = 6;
// The seed of the moments.
constexpr std::uint32_t kMomentSeed = 55;
constexpr int kRounds = 20;

const std::string kRoot = "/UIRoot/Root/";
const std::string kPage = kRoot + "BeginPage/";
const std::string kStart = kPage + "Rim/BtnStart";
const std::string kConsent = kPage + "Rim/Privicay/AgreePrivicay";
const std::string kHubStart = kRoot + "BeginSecondPage/Rim/DownPartInfo/Options/BtnTalentEntry";
const std::string kTalent = kRoot + "TalentPanel/";
const std::string kConfirm = kRoot + "ConfirmPanel/Rim/Options/Confirm";
const std::string kJourney = kRoot + "MainPanel";
const std::string kCards = kJourney + "/InfoSView/Viewport/Content";
const std::string kNewestText = kCards + "/InfoUI/Info";
const std::string kAttributes = kJourney + "/AttributePanel";

enum class Moment { None, Card, Walk, Fight, MiniGame, Town };
constexpr std::array<Moment, 5> kKinds = {Moment::Card, Moment::Walk, Moment::Fight, Moment::MiniGame, Moment::Town};

const char* NameOf(Moment m)
{
    switch (m) {
    case Moment::Card: return "on a card";
    case Moment::Walk: return "walking a leg";
    case Moment::Fight: return "in a fight";
    case Moment::MiniGame: return "in a mini-game";
    case Moment::Town: return "in a town stop";
    case Moment::None: break;
    }
    return "between screens";
}

const char* const kMiniGames[] = {"PharmacyPanel", "FootlogPanel", "StoneFallPanel", "HitDragonPanel",
                                  "PlankPanel",    "EscapePanel",  "ApprenticePanel"};
// Town stops the pilgrim walks into, with the button that leaves each.
const char* const kTownStops[] = {"ShopPanel", "InnPanel"};
// Screens that stand over the journey's cards: while one shows, the player is not "on a card".
const char* const kOverCards[] = {"TipPanel/AreaTip", "GiveNamePanel",    "PartnerUpgradeInfo", "DicePanel",    "SpellPanel",
                                  "ReasoningPanel",   "BottleSpacePanel", "AstrologyPanel",     "ConfirmPanel", "GuidePanel",
                                  "EndInfoPanel",     "BuddhaPanel",      "EndPartPanel",       "LoadingPanel", "BagPanel",
                                  "SettingPanel",     "WorkshopPanel",    "RestPanel",          "PartnerInfo",  "FolkHousePanel",
                                  "BabelTreePanel",   "DealPanel"};

std::vector<std::uint8_t> ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The life a "Player" record holds, in the terms a restart must keep, one fact a line; of the replay log
// only the first `steps` entries.
std::string LifeOf(const Logic::PlayerLogic& p, std::size_t steps = std::string::npos)
{
    std::ostringstream out;
    out << "role " << p._id << "\narea " << p.CurContinentId << "/" << p.TerrainId << "\nevent " << p.curEventGuid
        << "\nreplay log";
    for (std::size_t i = 0; i < p.curEventNodeOptions.size() && i < steps; ++i) {
        const auto& e = p.curEventNodeOptions[i];
        if (e)
            out << " [" << e->OptionIndex << " " << e->CurExtraInfo << (e->DiceNodeResult ? " ok" : "") << " "
                << std::get<0>(e->DiceResult) << "," << std::get<1>(e->DiceResult) << "]";
    }
    out << "\nattributes";
    for (const auto& a : p._attrs) out << " " << static_cast<int>(a.key) << "=" << a.value;
    out << "\nmoney";
    for (const auto& c : p.Consumables) out << " " << static_cast<int>(c.key) << "=" << c.value;
    out << "\nbag";
    for (const auto& item : p.items) {
        if (item) out << " " << item->id << "x" << item->count;
    }
    out << "\nparty";
    for (const auto& partner : p.partners) {
        if (partner) out << " " << partner->_id;
    }
    out << "\n";
    return out.str();
}

// A fight, a spell or a dragon whack the game was left in is not entered again by a restart: the player
// is back on the card in front of it and takes the step into it once more, so the steps since that card
// leave the log (the tap, then what nodes decided by themselves after it). How many entries stay.
std::size_t StepsBeforeTheLastTap(const Logic::PlayerLogic& p)
{
    std::size_t n = p.curEventNodeOptions.size();
    auto selfDecided = [&](std::size_t i) {
        const auto& e = p.curEventNodeOptions[i - 1];
        return e &&
            (e->CurExtraInfo == Event::EventReplay::kAutoMark || e->CurExtraInfo == Event::EventReplay::kCheckPerStepMark);
    };
    while (n > 0 && selfDecided(n)) --n;
    return n > 0 ? n - 1 : 0;
}
bool EnteredAgainFromItsCard(const Event::ETNode* node)
{
    return (dynamic_cast<const Event::FightNode*>(node) != nullptr &&
            dynamic_cast<const Event::MulFightNode*>(node) == nullptr) ||
        dynamic_cast<const Event::SpellNode*>(node) != nullptr || dynamic_cast<const Event::CatapultNode*>(node) != nullptr ||
        dynamic_cast<const Event::HitDragonNode*>(node) != nullptr;
}

// The card in front of such a node (through the nodes that act and go on by themselves).
bool InFrontOfAPanelEnteredAgain(const Event::ETNode* card)
{
    std::vector<const Event::ETNode*> open{card};
    for (int depth = 0; depth < 4 && !open.empty(); ++depth) {
        std::vector<const Event::ETNode*> next;
        for (const Event::ETNode* node : open) {
            for (const Event::ETConnection* c : node->outConnections()) {
                if (c == nullptr || c->targetNode == nullptr) continue;
                if (EnteredAgainFromItsCard(c->targetNode)) return true;
                next.push_back(c->targetNode);
            }
        }
        open = std::move(next);
    }
    return false;
}

std::shared_ptr<Logic::PlayerLogic> DecodeLife(const std::vector<std::uint8_t>& bytes)
{
    auto verdict = Save::JudgeLoad<Logic::PlayerLogic>(bytes, Corvale::Framework::Runtime::SaveComponent::kDefaultSignature,
                                                       Corvale::Framework::Runtime::SaveComponent::kDefaultMainVersion);
    return verdict.record;
}
std::shared_ptr<Logic::PlayerLogic> ReadLife(const fs::path& file)
{
    return DecodeLife(ReadBytes(file));
}

// The warnings and errors of a log that the README does not list for a sound run.
// cutWrites: the temporary save files a kill left behind, which the next start clears and says so.
std::vector<std::string> UnlistedProblems(const fs::path& log, int cutWrites = 0)
{
    const std::string cleared = "已清除" + std::to_string(cutWrites) + "个中断写入的临时存档文件";
    std::vector<std::string> found;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::size_t at = line.find(" [warning] ");
        if (at == std::string::npos) at = line.find(" [error] ");
        if (at == std::string::npos) continue;
        const std::string text = line.substr(line.find("] ", at) + 2);
        const bool listed = text.rfind("network clock: no time server answered (", 0) == 0 ||
            text == "服务器地址未配置，将使用本地广告配置的比例" || text == "没有可去的新地界，改从本难度的全部地界中抽取" ||
            (text.find("的主线事件") != std::string::npos && text.find("已经发生过，旅途继续") != std::string::npos) ||
            text == "界面已经被打开" || (cutWrites > 0 && text == cleared);
        if (!listed) found.push_back(text);
    }
    return found;
}

// A UI script's TEXT as one quoted string; nullopt for a text a script line cannot hold.
std::optional<std::string> Quoted(const std::string& text)
{
    if (text.find_first_of("\r\n") != std::string::npos) return std::nullopt;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string PathStep(const std::string& path)
{
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

// The shipped game in this process, started as `halvek --script` starts it on a copy of a data folder,
// played by taps; every frame it steps and every tap it makes is written down as a script step, so that
// the executable playing the script on the same files walks the same frames.
class Mirror {
    template <class Player>
    friend bool LifeScreens::AnswerBetweenCards(Player& player);

public:
    Mirror(const fs::path& data, const std::string& settings)
    {
        Engine::Log::SetStderrEnabled(false);
        Mgr::GameMgr::Instance().SetCheckeVersionOver(false);
        screen_ = std::make_unique<HeadlessScreen>(Engine::Testing::HarnessOptions{}, Engine::Testing::ScreenMode::Headless);
        screen_->Ui().SetRenderer(nullptr);
        if (fs::exists(data))
            fs::copy(data, Harness().DataDir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        Mgr::GameRandom::SeedRun(kRunSeed);
        root_ = std::make_unique<GameRoot>(Harness().GetApp(), Harness().ContentDir(), Harness().DataDir(),
                                           Engine::Settings::FromJson(settings), /*headless=*/true);
        NoteSave();
    }
    ~Mirror()
    {
        Mgr::ProfileMgr::Get().Flush();
        root_.reset();
        screen_.reset();
        NetworkTime::GetInstance().SetHasInternet(false);
        Mgr::GameMgr::Instance().SetCheckeVersionOver(false);
        Engine::Log::SetStderrEnabled(true);
    }
    Mirror(const Mirror&) = delete;
    Mirror& operator=(const Mirror&) = delete;

    // From the title to the journey: the saved life continued, or a new one begun. Empty when it got
    // there, else what went wrong with the warnings and errors logged.
    std::string ToJourney()
    {
        std::string why = Enter();
        if (why.empty()) return why;
        Driver().Screenshot(fs::path(::testing::TempDir()) / "kill-resume-mirror.png");
        for (const Engine::LogLine& line : Harness().Log().Lines())
            if (line.level != Engine::LogLevel::Info) why += "\n  " + line.text;
        return why;
    }
    std::string Enter()
    {
        if (!WaitFor(kStart, 30.f)) return "the begin page did not open";
        Seconds(1.f);
        // The consent is kept in the preferences after the first start; a tap on it then would take it back.
        const Engine::GameObject* consent = Harness().GetApp().GetWorld().FindActive(kConsent);
        const Engine::Toggle* agreed = consent != nullptr ? consent->GetComponent<Engine::Toggle>() : nullptr;
        if (agreed != nullptr && !agreed->IsOn() && !Tap(kConsent)) return "the consent could not be given";
        if (!Tap(kStart) || !WaitFor(kHubStart, 20.f)) return "the hub did not open";
        Seconds(1.5f);
        if (!Tap(kHubStart)) return "the hub's start could not be tapped";
        const std::string talents = kTalent + "BottomPart/Start";
        if (!Harness().StepUntil([this, &talents] { return Shown(kConfirm) || Shown(talents); }, 20 * 60, "the life to open"))
            return "neither the continue dialog nor the talents opened";
        if (Shown(kConfirm)) {
            if (!WaitFor(kConfirm, 20.f)) return "the continue dialog went";
            Seconds(ConfirmPanel::kAniDura + 0.05f);
            if (!Tap(kConfirm)) return "the life could not be continued";
        } else {
            if (!WaitFor(talents, 20.f)) return "the talents went";
            Seconds(1.f);
            for (const char* card : {"Talent0", "Talent1", "Talent3"}) {
                Tap(kTalent + "DownPart/Scroll View/Viewport/TalentContent/" + card);
                Seconds(0.5f);
            }
            if (!Tap(talents)) return "the life did not start";
        }
        if (!WaitFor(kJourney, 30.f)) return "the journey did not open";
        // Until the loading cover has gone and the journey shows something to do or walks.
        for (int frames = 0; frames < 60 * 60; frames += 15) {
            if (UI().Get<LoadingPanel>() == nullptr && UI().Get<TransitionPanel>() == nullptr && Classify() != Moment::None) {
                Seconds(0.5f);
                return {};
            }
            Frames(15);
            if (Shown(kRoot + "TipPanel/AreaTip")) return {};
        }
        return "the journey never settled";
    }

    // Plays on until `stop` takes the moment in front of the player (checked every quarter second of
    // game time). False when the life went on for `maxSeconds` without one.
    bool PlayOn(const std::function<bool(Moment, int frames)>& stop, bool enterTown, int maxSeconds)
    {
        const long begin = frames_;
        for (long played = 0; played < maxSeconds * 60L; played = frames_ - begin) {
            const Moment now = Classify();
            if (now != Moment::None && stop(now, static_cast<int>(played))) {
                moment_ = now;
                return true;
            }
            if (const std::string card = NewestCard(); !card.empty()) {
                Seconds(0.1f);
                Tap(card);
            }
            Frames(15);
            if (UI().Get<MainPanel>() == nullptr && Shown(kHubStart)) {
                // The life ended: the next begins from the hub.
                Seconds(1.5f);
                Tap(kHubStart);
                continue;
            }
            if (enterTown && EnterTownStop()) continue;
            if (LeaveTownStop()) continue;
            LifeScreens::AnswerBetweenCards(*this);
        }
        Driver().Screenshot(fs::path(::testing::TempDir()) / "kill-resume-mirror.png");
        return false;
    }

    Moment Classify()
    {
        if (UI().Get<TransitionPanel>() != nullptr || UI().Get<LoadingPanel>() != nullptr) return Moment::None;
        if (Shown(kRoot + "FightPanel")) return Moment::Fight;
        for (const char* game : kMiniGames)
            if (Shown(kRoot + game)) return Moment::MiniGame;
        for (const char* stop : kTownStops)
            if (Shown(kRoot + stop + "/Rim/Return")) return Moment::Town;
        MainPanel* journey = UI().Get<MainPanel>();
        if (journey == nullptr) return Moment::None;
        for (const char* over : kOverCards)
            if (Shown(kRoot + over)) return Moment::None;
        if (journey->IsTravel() && !journey->IsPauseTravel()) return Moment::Walk;
        if (!NewestCard().empty()) return Moment::Card;
        return Moment::None;
    }

    // Plays frames, written as a wait, until `done` holds; false after `seconds`.
    bool Await(const std::function<bool()>& done, float seconds)
    {
        for (int frames = 0; !done(); ++frames) {
            if (frames >= static_cast<int>(seconds * 60)) return false;
            Frames(1);
        }
        return true;
    }

    // The steps written so far, as a UI script.
    std::string Script()
    {
        Flush();
        std::string out;
        for (const std::string& line : lines_) out += line + '\n';
        return out;
    }
    void Add(const std::string& line)
    {
        Flush();
        lines_.push_back(line);
    }
    Moment Stopped() const { return moment_; }
    // The bytes of every "Player" file this run has written, oldest first (the copied one first).
    const std::vector<std::vector<std::uint8_t>>& PlayerSaves()
    {
        NoteSave();
        return saves_;
    }

    Logic::PlayerLogic* Life() { return Mgr::GameMgr::Instance().Player(); }
    Engine::Testing::Harness& Harness() { return screen_->GetHarness(); }
    Engine::Testing::UiDriver& Driver() { return screen_->Driver(); }
    Corvale::Framework::Runtime::HotFix::UI::UIComponent& UI() { return *Corvale::Framework::Runtime::HotFix::CoreHotFix::UI(); }
    bool Shown(const std::string& path) { return Driver().CenterOf(path).has_value(); }

    // The path of what a player taps on the newest card when it asks for something: the card when it
    // shows its tap hint, else its first answer; empty when it asks for nothing.
    std::string NewestCard()
    {
        const Engine::GameObject* list = Harness().GetApp().GetWorld().FindActive(kCards);
        for (std::size_t i = 0; list != nullptr && i < list->ChildCount(); ++i) {
            const Engine::GameObject* card = list->Child(i);
            if (card == nullptr || card->Name() != "InfoUI" || !card->ActiveInHierarchy()) continue;
            std::string path;
            const Engine::GameObject* target = nullptr;
            if (const Engine::GameObject* tip = card->Find("ClickTip"); tip != nullptr && tip->ActiveInHierarchy()) {
                path = kCards + "/InfoUI";
                target = card;
            } else if (const Engine::GameObject* answer = card->Find("ChoosePart/Option0");
                       answer != nullptr && answer->ActiveInHierarchy()) {
                path = kCards + "/InfoUI/ChoosePart/Option0";
                target = answer;
            }
            return target != nullptr && Harness().GetApp().GetWorld().FindActive(path) == target ? path : std::string();
        }
        return {};
    }
    // The newest card of the journey (the first the card path finds), or null.
    InfoUI* NewestInfo()
    {
        Engine::GameObject* card = Harness().GetApp().GetWorld().FindActive(kCards + "/InfoUI");
        return card != nullptr ? card->GetComponent<InfoUI>() : nullptr;
    }

    // `expect` steps for what the journey screen shows of the life: the newest card's text and each
    // figure of the attribute panel.
    std::vector<std::string> Expectations()
    {
        std::vector<std::string> steps;
        auto expect = [&](const Engine::GameObject* o) {
            if (o == nullptr || !o->ActiveInHierarchy()) return;
            const std::string path = o->Path();
            if (Harness().GetApp().GetWorld().FindActive(path) != o) return;
            const std::optional<std::string> text = Driver().ReadText(path);
            if (!text || text->empty()) return;
            if (const std::optional<std::string> quoted = Quoted(*text))
                steps.push_back("expect " + PathStep(path) + " " + *quoted);
        };
        expect(Harness().GetApp().GetWorld().FindActive(kNewestText));
        if (const Engine::GameObject* panel = Harness().GetApp().GetWorld().FindActive(kAttributes)) {
            std::vector<const Engine::GameObject*> open{panel};
            while (!open.empty()) {
                const Engine::GameObject* o = open.back();
                open.pop_back();
                if (o->Name() == "Value") expect(o);
                for (std::size_t i = 0; i < o->ChildCount(); ++i) open.push_back(o->Child(i));
            }
        }
        return steps;
    }

private:
    void NoteSave()
    {
        if (Mgr::ProfileMgr::Get().Encodes() == encodes_ && !saves_.empty()) return;
        encodes_ = Mgr::ProfileMgr::Get().Encodes();
        Mgr::ProfileMgr::Get().Flush();
        std::vector<std::uint8_t> bytes = ReadBytes(Harness().DataDir() / "Save" / Mgr::ProfileMgr::kPlayerFile);
        if (saves_.empty() || saves_.back() != bytes) saves_.push_back(std::move(bytes));
    }

    // Into a town's shop (its inn when the shop cannot be tapped), once per area.
    bool EnterTownStop()
    {
        MainPanel* journey = UI().Get<MainPanel>();
        Logic::PlayerLogic* life = Life();
        if (journey == nullptr || life == nullptr || Classify() == Moment::None) return false;
        const int area = life->CurContinentId * 1000 + life->TerrainId;
        if (area == townArea_) return false;
        Engine::GameObject* buildings = journey->SceneObject()->Find("EveAreaPart/BuildingArea");
        if (buildings == nullptr || buildings->Children().empty()) return false;
        Engine::GameObject* set = buildings->Children().front();
        if (set->GetComponent<CityBuilding>() == nullptr) return false;
        for (const char* name : {"Shop", "Inn"}) {
            Engine::GameObject* building = set->Find(name);
            if (building != nullptr && Harness().GetApp().GetWorld().FindActive(building->Path()) == building &&
                Tap(building->Path())) {
                townArea_ = area;
                return true;
            }
        }
        return false;
    }
    bool LeaveTownStop()
    {
        for (const char* stop : kTownStops) {
            if (!Shown(kRoot + stop + "/Rim/Return")) continue;
            Seconds(0.5f);
            Tap(kRoot + stop + "/Rim/Return");
            return true;
        }
        return false;
    }

    void Flush()
    {
        if (pending_ > 0) lines_.push_back("wait " + std::to_string(pending_));
        pending_ = 0;
    }
    void Frames(int n)
    {
        Harness().StepFrames(n);
        pending_ += n;
        frames_ += n;
        NoteSave();
    }
    // As the script's `wait Ts` counts them.
    void Seconds(float seconds) { Frames(std::max(1, static_cast<int>(std::ceil(seconds / Harness().Dt() - 1e-4)))); }
    bool Tap(const std::string& path)
    {
        // A tap the driver refuses (covered, not there) steps no frame and is not written.
        if (!Driver().Click(path)) return false;
        Flush();
        lines_.push_back("click " + PathStep(path));
        ++frames_;
        NoteSave();
        return true;
    }
    // Written as a `wait-for`: the start takes wall time (the network clock, the sound card), so the
    // frame a screen comes in on may differ between two runs.
    bool WaitFor(const std::string& path, float seconds)
    {
        const int limit = static_cast<int>(seconds / Harness().Dt());
        int waited = 0;
        while (!Shown(path) && waited < limit) {
            Harness().StepFrames(1);
            ++waited;
        }
        frames_ += waited;
        Flush();
        lines_.push_back("wait-for " + PathStep(path) + " " + std::to_string(static_cast<int>(seconds)) + "s");
        NoteSave();
        return Shown(path);
    }

    std::unique_ptr<HeadlessScreen> screen_;
    std::unique_ptr<GameRoot> root_;
    std::vector<std::string> lines_;
    int pending_ = 0;
    long frames_ = 0;
    Moment moment_ = Moment::None;
    int townArea_ = -1;
    std::uint64_t encodes_ = 0;
    std::vector<std::vector<std::uint8_t>> saves_;
};

class KillResume : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("halvek-kill-resume-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        data = dir / "data";
        // The network clock asks a closed port on loopback, and no version server is asked: nothing from
        // outside changes a run.
        settingsJson = R"({"ntp": {"hosts": "127.0.0.1", "port": ")" + std::to_string(Engine::Testing::FreeUdpPort()) +
            R"("}, "version": {"host": ""}})";
        settings = dir / "settings.json";
        std::ofstream(settings, std::ios::binary) << settingsJson;
    }
    void TearDown() override
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            Reap();
        }
        if (!HasFailure()) fs::remove_all(dir);
        else std::fprintf(stderr, "kill-resume: the runs are kept in %s\n", dir.c_str());
    }

    fs::path Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    pid_t Launch(const fs::path& script, const std::string& name)
    {
        errFile = dir / (name + ".err");
        pid =
            Engine::Testing::SpawnChild({HALVEK_EXE, "--headless", "--script", script.string(), "--seed",
                                         std::to_string(kRunSeed), "--data-dir", data.string(), "--settings", settings.string()},
                                        {-1, dir / (name + ".out")}, {-1, errFile});
        return pid;
    }
    // The exit code of the child, once it has ended; -1 when it was killed.
    int Reap()
    {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // True while the child runs; `code` takes its exit code once it ended.
    bool Running(int& code)
    {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == 0) return true;
        pid = -1;
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    std::string Errors() const
    {
        const std::vector<std::uint8_t> bytes = ReadBytes(errFile);
        return std::string(bytes.begin(), bytes.end());
    }
    // Waits, while the child runs, until `ready` holds; the child's stderr when it ended first.
    std::string WaitWhileRunning(const std::function<bool()>& ready, const std::string& what)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        while (!ready()) {
            int code = 0;
            if (!Running(code)) return "the game ended (code " + std::to_string(code) + ") before " + what + ":\n" + Errors();
            if (std::chrono::steady_clock::now() > deadline) return "no " + what + " within ten minutes";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return {};
    }
    std::vector<std::string> SaveFolderLeftovers() const
    {
        std::vector<std::string> left;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(data / "Save", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".damaged") != std::string::npos || Engine::AtomicFile::IsTemporaryName(name)) left.push_back(name);
        }
        return left;
    }

    fs::path dir;
    fs::path data;
    fs::path settings;
    fs::path errFile;
    std::string settingsJson;
    pid_t pid = -1;
};

} // namespace

TEST_F(KillResume, TwentyKillsOfTheRealGameEachResumeTheSameLifeOnTheSameCard)
{
    std::mt19937 moments(kMomentSeed);
    std::array<int, kKinds.size()> had{};
    auto uncovered = [&] {
        int n = 0;
        for (int h : had) n += h == 0;
        return n;
    };
    auto index = [](Moment m) { return static_cast<std::size_t>(m) - 1; };

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // --- the life played on to the moment
        const int playFor = (3 + static_cast<int>(moments() % 38)) * 60;
        std::string steps;
        std::string tapAfterMarker;
        std::vector<std::uint8_t> acknowledged;
        std::vector<std::vector<std::uint8_t>> earlier;
        Moment kind = Moment::None;
        {
            Mirror mirror(data, settingsJson);
            const std::string why = mirror.ToJourney();
            ASSERT_EQ(why, "");
            const int left = kRounds - round;
            // A kill inside a fight or a mini-game sends the player back in front of it: a round goes on
            // at least until two more steps are saved (into the panel, out of it), so that the moments
            // spread over the life instead of falling into the same fight again and again.
            const std::size_t resumedSaves = mirror.PlayerSaves().size();
            const bool found = mirror.PlayOn(
                [&](Moment now, int frames) {
                if (frames < 30) return false;
                if (had[index(now)] == 0) return true;
                return frames >= playFor && mirror.PlayerSaves().size() >= resumedSaves + 2 && left > uncovered();
                },
                /*enterTown=*/had[index(Moment::Town)] == 0, 600);
            ASSERT_TRUE(found) << "no moment a round could take in 600 s of the life";
            kind = mirror.Stopped();
            steps = mirror.Script();
            // On a card, the marker is followed by a tap on it: its step's save then races the kill.
            if (kind == Moment::Card && !mirror.NewestCard().empty())
                tapAfterMarker = "click " + PathStep(mirror.NewestCard()) + "\n";
            const auto& saves = mirror.PlayerSaves();
            ASSERT_FALSE(saves.empty());
            acknowledged = saves.back();
            earlier.assign(saves.begin(), saves.end() - 1);
        }
        ++had[index(kind)];
        std::fprintf(stderr, "kill-resume: round %d, %s\n", round, NameOf(kind));

        // --- the executable plays it and is killed a few frames after the marker
        const fs::path marker = dir / ("marker-" + std::to_string(round) + ".png");
        const fs::path script = Write("round-" + std::to_string(round) + ".txt",
                                      steps + "screenshot " + marker.string() + "\n" + tapAfterMarker + "wait 86400s\n");
        ASSERT_GT(Launch(script, "round-" + std::to_string(round)), 0);
        ASSERT_EQ(WaitWhileRunning([&] { return fs::exists(marker); }, "the marker"), "");
        const fs::path player = data / "Save" / Mgr::ProfileMgr::kPlayerFile;
        // The step in front of the player at the marker is acknowledged once its save is on the disk.
        ASSERT_EQ(WaitWhileRunning(
                      [&] {
            const std::vector<std::uint8_t> now = ReadBytes(player);
            return now == acknowledged || (!now.empty() && std::find(earlier.begin(), earlier.end(), now) == earlier.end());
                      },
                      "the marker's save on the disk"),
                  "");
        ::kill(pid, SIGKILL);
        EXPECT_EQ(Reap(), -1);
        int cutWrites = 0;
        for (const auto& entry : fs::directory_iterator(data / "Save"))
            if (Engine::AtomicFile::IsTemporaryName(entry.path().filename().string())) {
                ++cutWrites;
                std::fprintf(stderr, "kill-resume:   the kill cut the write of %s\n", entry.path().filename().c_str());
            }

        // --- the files at the kill, by the game's own verdict
        for (const char* file :
             {Mgr::ProfileMgr::kPlayerFile, Mgr::ProfileMgr::kGeneralInfoFile, Mgr::ProfileMgr::kRouletteInfoFile}) {
            const Engine::Testing::ChildRun check =
                Engine::Testing::RunChild({HALVEK_SAVE_EXE, "check", (data / "Save" / file).string()});
            EXPECT_EQ(check.exitCode, 0) << file << ": " << check.out << check.error;
        }
        const std::shared_ptr<Logic::PlayerLogic> atKill = ReadLife(player);
        ASSERT_NE(atKill, nullptr);
        std::string life = LifeOf(*atKill);
        std::fprintf(stderr, "kill-resume:   saved at the kill: area %d/%d, event %s, %zu steps\n", atKill->CurContinentId,
                     atKill->TerrainId, atKill->curEventGuid.c_str(), atKill->curEventNodeOptions.size());

        // --- the restart, in the mirror: the same life, the current node's card in front
        std::string resume;
        std::string resumedSave;
        {
            Mirror mirror(data, settingsJson);
            ASSERT_EQ(mirror.ToJourney(), "");
            ASSERT_NE(mirror.Life(), nullptr);
            // A kill inside a fight, a scripture or paddle game or a dragon whack sends the player back to
            // the card in front of it, with the step into it taken back from the log.
            const std::string takenBack = LifeOf(*atKill, StepsBeforeTheLastTap(*atKill));
            const Event::EventTree* tree = Event::EventTree::currentEvent;
            const std::string continued = LifeOf(*mirror.Life());
            const bool atAGame =
                tree != nullptr && (EnteredAgainFromItsCard(tree->currentNode) || InFrontOfAPanelEnteredAgain(tree->currentNode));
            EXPECT_TRUE(continued == life || (continued == takenBack && atAGame))
                << "the continued life is not the one saved at the kill:\n"
                << continued << "saved:\n"
                << life;
            // That card comes back 2.5 s after the replay's cards are dealt; the newest card is then the
            // current node's.
            mirror.Await([] { return false; }, 6.f);
            tree = Event::EventTree::currentEvent;
            if (takenBack != life && LifeOf(*mirror.Life()) == takenBack) {
                EXPECT_TRUE(tree != nullptr && InFrontOfAPanelEnteredAgain(tree->currentNode))
                    << "the restart took the last step back, but the player stands in front of no game";
            }
            if (tree != nullptr && tree->currentNode != nullptr && mirror.NewestInfo() != nullptr) {
                EXPECT_EQ(mirror.NewestInfo()->Node(), tree->currentNode)
                    << "the newest card is not the current node " << tree->currentNode->id;
            }
            for (const std::string& expect : mirror.Expectations()) mirror.Add(expect);
            mirror.Await([] { return false; }, 0.5f);
            resume = mirror.Script();
            const std::shared_ptr<Logic::PlayerLogic> saved = DecodeLife(mirror.PlayerSaves().back());
            ASSERT_NE(saved, nullptr);
            resumedSave = LifeOf(*saved);
        }
        EXPECT_NE(resume.find("expect "), std::string::npos) << "the journey screen showed nothing to compare";

        // --- the restart, in the executable: the same screen, nothing kept aside, and the life it saves
        // the one the mirror saved with the same steps
        ASSERT_GT(Launch(Write("resume-" + std::to_string(round) + ".txt", resume), "resume-" + std::to_string(round)), 0);
        EXPECT_EQ(Reap(), 0) << Errors();
        EXPECT_EQ(SaveFolderLeftovers(), std::vector<std::string>{});
        // The killed run's log is kept as log.prev.txt by the restart.
        EXPECT_EQ(UnlistedProblems(data / "log.prev.txt"), std::vector<std::string>{}) << "the killed run";
        EXPECT_EQ(UnlistedProblems(data / "log.txt", cutWrites), std::vector<std::string>{}) << "the restart";
        const std::shared_ptr<Logic::PlayerLogic> afterRestart = ReadLife(player);
        ASSERT_NE(afterRestart, nullptr);
        EXPECT_EQ(LifeOf(*afterRestart), resumedSave);
        if (HasFatalFailure() || HasFailure()) return;
    }
    for (Moment kind : kKinds) EXPECT_GT(had[index(kind)], 0) << "no kill " << NameOf(kind);
}
