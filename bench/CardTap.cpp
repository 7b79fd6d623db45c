// A tap on a card in the shipped game: the composition root started headless on the default content and
// a fresh data folder, a life begun from the hub by taps, and then every card the journey shows tapped as
// a player taps it (a card that asks for a tap, else its first answer). What is timed is the main
// thread's frame that handles the tap: the dispatch of the press and release, the step of the event
// graph from content/, the cards it makes and the saves it asks of the real save worker. The frames of
// the animations after it, and everything between two cards (the road, fights, dice, the area tips, the
// end of a life and the next one), play untimed.
//
// One iteration is one tap; the counters give the tap's frame in microseconds at the median, the 90th and
// 99th percentiles and the most, the taps timed, the taps the game took and ignored (the cards still
// moving in), the cards found covered and retried, and the lives played. The game's randoms are seeded
// and the clock is fixed, so every run taps the same cards.

#include "bench/BenchSupport.h"
#include "bench/LifeScreens.h"

#include "app/GameRoot.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "engine/testing/HeadlessScreen.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "events/graph/EventTree.h"
#include "hub/NetworkTime.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Halvek;
using Engine::Testing::HeadlessScreen;
using Engine::Testing::ScreenMode;

constexpr std::uint32_t kSeed = 6;
// A life plays some minutes of game time between its first card and its end; a wait five times that long
// for the next card means the script no longer knows the screen.
constexpr float kCardWaitSeconds = 3000.f;

const std::string kRoot = "/UIRoot/Root/";
const std::string kPage = kRoot + "BeginPage/";
const std::string kStart = kPage + "Rim/BtnStart";
const std::string kConsent = kPage + "Rim/Privicay/AgreePrivicay";
const std::string kCancel = kRoot + "ConfirmPanel/Rim/Options/Cancel";
const std::string kHubStart = kRoot + "BeginSecondPage/Rim/DownPartInfo/Options/BtnTalentEntry";
const std::string kTalent = kRoot + "TalentPanel/";
const std::string kJourney = kRoot + "MainPanel/";
const std::string kCards = kJourney + "InfoSView/Viewport/Content";
const std::string kGuideMask = kRoot + "GuidePanel/GuideMask";

// A UDP port on loopback that nothing listens on: the network clock asks it and gets no answer.
int ClosedUdpPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 9;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 9;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The shipped game on a headless screen, played by taps through the UI driver.
class ShippedGame {
    template <class Player>
    friend bool LifeScreens::AnswerBetweenCards(Player& player);

public:
    ShippedGame()
    {
        Engine::Log::SetStderrEnabled(false);
        Mgr::GameMgr::Instance().SetCheckeVersionOver(false);
        screen_ = std::make_unique<HeadlessScreen>(Engine::Testing::HarnessOptions{}, ScreenMode::Headless);
        // The frame is the game's logic; drawing belongs to the renderer's benchmarks.
        screen_->Ui().SetRenderer(nullptr);
        Engine::Testing::Harness& harness = screen_->GetHarness();
        const std::string settings =
            R"({"ntp": {"hosts": "127.0.0.1", "port": ")" + std::to_string(ClosedUdpPort()) + R"("}, "version": {"host": ""}})";
        root_ = std::make_unique<GameRoot>(harness.GetApp(), harness.ContentDir(), harness.DataDir(),
                                           Engine::Settings::FromJson(settings));
        Mgr::GameRandom::SeedStandIns(kSeed);
    }
    ~ShippedGame()
    {
        Mgr::ProfileMgr::Get().Flush();
        root_.reset();
        screen_.reset();
        NetworkTime::GetInstance().SetHasInternet(false);
        Mgr::GameMgr::Instance().SetCheckeVersionOver(false);
    }
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    // The title, the begin page with its consent, and the hub.
    bool ToHub()
    {
        if (!WaitFor(kStart, 30.f)) return false;
        Harness().StepSeconds(1.f);
        if (Shown(kStart + "/BtnInfo") && !Tap(kConsent)) return false;
        return Tap(kStart) && WaitFor(kHubStart, 20.f);
    }

    // Plays on by untimed taps until a card takes a tap, then taps it with its frame timed: the
    // microseconds of that frame, or nothing when no card came.
    std::optional<double> NextCardTap()
    {
        for (int i = 0; i < static_cast<int>(kCardWaitSeconds * 4.f); ++i) {
            if (const Engine::GameObject* card = NewestCard()) {
                Harness().StepSeconds(0.1f);
                // The frames between two taps take the bench a fraction of the wall time they take a
                // player; the save worker gets the time it would have had, so that the tap's frame does
                // not wait for a queue only the bench filled.
                Mgr::ProfileMgr::Get().Flush();
                const Event::EventTree* tree = Event::EventTree::currentEvent;
                const Event::ETNode* node = tree != nullptr ? tree->currentNode : nullptr;
                if (const std::optional<double> micros = Halvek::Bench::TimedTap(*screen_, *card)) {
                    // A tap while the cards still move in is taken and ignored, as a player's early tap is.
                    if (Event::EventTree::currentEvent != tree || (tree != nullptr && tree->currentNode != node)) return micros;
                    ++ignoredTaps_;
                } else {
                    // Covered for now (the list still scrolling it into view): the game plays on.
                    ++coveredCards_;
                }
            }
            Harness().StepSeconds(0.25f);
            PlayBetweenCards();
        }
        // Why: the run's warnings and errors, the driver's failed taps among them, once each.
        std::set<std::string> told;
        for (const Engine::LogLine& line : Harness().Log().Lines())
            if (line.level != Engine::LogLevel::Info && told.insert(line.text).second)
                std::fprintf(stderr, "%s\n", line.text.c_str());
        return std::nullopt;
    }

    int Lives() const { return lives_; }
    int CoveredCards() const { return coveredCards_; }
    int IgnoredTaps() const { return ignoredTaps_; }

private:
    Engine::Testing::Harness& Harness() { return screen_->GetHarness(); }
    Engine::Testing::UiDriver& Driver() { return screen_->Driver(); }
    bool Shown(const std::string& path) { return Driver().CenterOf(path).has_value(); }
    bool Tap(const std::string& path) { return Driver().Click(path); }
    void Seconds(float seconds) { Harness().StepSeconds(seconds); }
    bool WaitFor(const std::string& path, float seconds)
    {
        return Harness().StepUntil([&] { return Shown(path); }, static_cast<int>(seconds * 60.f), path);
    }

    // What a player taps on the newest card, when it asks for something: the card itself when it shows its
    // tap hint, else its first answer. (Older cards keep their answers on show but take no more taps.)
    const Engine::GameObject* NewestCard()
    {
        const Engine::GameObject* list = Harness().GetApp().GetWorld().FindActive(kCards);
        // The list shows the newest card first.
        for (std::size_t i = 0; list != nullptr && i < list->ChildCount(); ++i) {
            const Engine::GameObject* card = list->Child(i);
            if (card == nullptr || card->Name() != "InfoUI" || !card->ActiveInHierarchy()) continue;
            if (const Engine::GameObject* tip = card->Find("ClickTip"); tip != nullptr && tip->ActiveInHierarchy()) return card;
            if (const Engine::GameObject* answer = card->Find("ChoosePart/Option0");
                answer != nullptr && answer->ActiveInHierarchy())
                return answer;
            return nullptr;
        }
        return nullptr;
    }

    // From the hub: the first role, three talents, and the journey to its first area.
    void NewLife()
    {
        if (!Tap(kHubStart) || !WaitFor(kTalent + "BottomPart/Start", 20.f)) return;
        Harness().StepSeconds(1.f);
        for (const char* card : {"Talent0", "Talent1", "Talent3"}) {
            Tap(kTalent + "DownPart/Scroll View/Viewport/TalentContent/" + card);
            Harness().StepSeconds(0.5f);
        }
        if (Tap(kTalent + "BottomPart/Start")) ++lives_;
    }

    // What comes between two cards, each answered as a player answers it; the end of a life leads back
    // to the hub and into the next life.
    void PlayBetweenCards()
    {
        if (LifeScreens::AnswerBetweenCards(*this)) return;
        if (Shown(kHubStart)) {
            // Back in the hub after a life: a rating asked once is declined, and the wheel's guide after
            // the first life is walked.
            Harness().StepSeconds(1.5f);
            if (Shown(kCancel)) {
                Tap(kCancel);
                Harness().StepSeconds(0.5f);
            }
            if (Shown(kGuideMask)) WalkWheelGuide();
            NewLife();
        }
    }

    // The wheel's guide, tapped through: the wheel button, the Wish item and the purchase it asks, the
    // item again, the treasure tab, the guide's copy of the first treasure card and its put-on button;
    // then back to the hub.
    void WalkWheelGuide()
    {
        const std::string wheel = kRoot + "RouletteWheelPanel/";
        const std::string wish = wheel + "RouletteJPWheelPanel/Rim/AttrItems/LeftAttr";
        auto step = [&](const std::string& path) {
            if (!Harness().StepUntil([&] { return Shown(path) && Shown(kGuideMask); }, 600, path)) return false;
            Harness().StepSeconds(0.6f);
            return Tap(path);
        };
        if (!step(kRoot + "BeginSecondPage/Rim/DownPartInfo/Options/BtnRouletteEntry") || !step(wish) ||
            !step(kRoot + "ConfirmPanel/Rim/Options/Confirm") || !step(wish) || !step(wheel + "BottomPart/TogFB"))
            return;
        std::string card;
        Harness().StepUntil(
            [&] {
            for (int id : {17, 1, 2, 3, 4, 5, 6})
                if (Shown(kRoot + "GuidePanel/SoulEquip" + std::to_string(id)))
                    card = kRoot + "GuidePanel/SoulEquip" + std::to_string(id);
            return !card.empty();
            },
            600, "the guide's treasure");
        if (card.empty() || !step(card) || !step(kRoot + "RouletteEquipInfo/ChooseOptions/Use")) return;
        Harness().StepUntil([&] { return !Shown(kGuideMask); }, 600, "the guide to end");
        Harness().StepSeconds(0.5f);
        Tap(wheel + "TitleBkg/Return");
        WaitFor(kHubStart, 5.f);
        Harness().StepSeconds(0.5f);
    }

    std::unique_ptr<HeadlessScreen> screen_;
    std::unique_ptr<GameRoot> root_;
    int lives_ = 0;
    int coveredCards_ = 0;
    int ignoredTaps_ = 0;
};

void BM_CardTap(benchmark::State& state)
{
    ShippedGame game;
    if (!game.ToHub()) {
        state.SkipWithError("the hub did not open");
        return;
    }
    std::vector<double> frames;
    for (auto _ : state) {
        const std::optional<double> micros = game.NextCardTap();
        if (!micros) {
            state.SkipWithError(("no card came to tap after " + std::to_string(frames.size()) + " taps").c_str());
            break;
        }
        frames.push_back(*micros);
        state.SetIterationTime(*micros / 1e6);
    }
    state.counters["p50 us"] = benchmark::Counter(Halvek::Bench::Percentile(frames, 0.5));
    state.counters["p90 us"] = benchmark::Counter(Halvek::Bench::Percentile(frames, 0.9));
    state.counters["p99 us"] = benchmark::Counter(Halvek::Bench::Percentile(frames, 0.99));
    state.counters["max us"] = benchmark::Counter(Halvek::Bench::Percentile(frames, 1.));
    state.counters["taps timed"] = benchmark::Counter(static_cast<double>(frames.size()));
    state.counters["covered"] = benchmark::Counter(static_cast<double>(game.CoveredCards()));
    state.counters["ignored"] = benchmark::Counter(static_cast<double>(game.IgnoredTaps()));
    state.counters["lives"] = benchmark::Counter(static_cast<double>(game.Lives()));
}
BENCHMARK(BM_CardTap)->Iterations(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
