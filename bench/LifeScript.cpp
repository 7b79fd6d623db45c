// Writes the UI script of one whole life of the shipped game, for bench/windowed-life.sh: the game is
// started headless as `halvek --script` starts it (the same seed, the same local settings, no renderer)
// and played by taps from the title, as bench/CardTap.cpp plays it (a card that asks for a tap, else its
// first answer; what comes between cards answered as a player answers it), until the life has ended and
// the hub is back. Every frame it steps and every tap it makes is written down as a step, so that the
// game playing the script walks the same life frame for frame.
//
//   build/release-check/bench_LifeScript OUT.txt
//
// The script only holds while the content and the game's rules are those it was written from: after a
// change to either, write it again.

#include "app/GameRoot.h"
#include "bench/LifeScreens.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "engine/testing/HeadlessScreen.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "hub/NetworkTime.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Halvek;
using Engine::Testing::HeadlessScreen;
using Engine::Testing::ScreenMode;

// The seed the script is played with (`halvek --seed`), and the local settings it is played with
// (`halvek --settings`): the network clock asks a loopback port nothing answers, and no version server
// is asked, so that no answer from outside changes the life.
constexpr std::uint32_t kSeed = 6;
constexpr const char* kSettings = R"({"ntp": {"hosts": "127.0.0.1", "port": "9"}, "version": {"host": ""}})";
// A life plays some minutes of game time; a card that does not come in five times that long means the
// writer no longer knows the screen.
constexpr int kMaxLifeFrames = 3000 * 60;

const std::string kRoot = "/UIRoot/Root/";
const std::string kPage = kRoot + "BeginPage/";
const std::string kStart = kPage + "Rim/BtnStart";
const std::string kConsent = kPage + "Rim/Privicay/AgreePrivicay";
const std::string kHubStart = kRoot + "BeginSecondPage/Rim/DownPartInfo/Options/BtnTalentEntry";
const std::string kTalent = kRoot + "TalentPanel/";
const std::string kJourney = kRoot + "MainPanel/";
const std::string kCards = kJourney + "InfoSView/Viewport/Content";

// The shipped game on a headless screen, played by taps, every step written down.
class LifeWriter {
    template <class Player>
    friend bool LifeScreens::AnswerBetweenCards(Player& player);

public:
    LifeWriter()
    {
        Engine::Log::SetStderrEnabled(false);
        Mgr::GameMgr::Instance().SetCheckeVersionOver(false);
        screen_ = std::make_unique<HeadlessScreen>(Engine::Testing::HarnessOptions{}, ScreenMode::Headless);
        screen_->Ui().SetRenderer(nullptr);
        Engine::Testing::Harness& harness = screen_->GetHarness();
        Mgr::GameRandom::SeedRun(kSeed);
        root_ = std::make_unique<GameRoot>(harness.GetApp(), harness.ContentDir(), harness.DataDir(),
                                           Engine::Settings::FromJson(kSettings), /*headless=*/true);
    }
    ~LifeWriter()
    {
        Mgr::ProfileMgr::Get().Flush();
        root_.reset();
        screen_.reset();
        NetworkTime::GetInstance().SetHasInternet(false);
    }
    LifeWriter(const LifeWriter&) = delete;
    LifeWriter& operator=(const LifeWriter&) = delete;

    // Plays the life; false, with the reason on stderr, when the screen was not one the writer knows.
    bool Play()
    {
        if (!WaitFor(kStart, 30.f, /*written=*/true)) return Fail("the begin page did not open");
        Seconds(1.f);
        if (Shown(kStart + "/BtnInfo") && !Tap(kConsent)) return Fail("the consent could not be given");
        if (!Tap(kStart) || !WaitFor(kHubStart, 20.f, /*written=*/true)) return Fail("the hub did not open");
        Seconds(1.5f);
        if (!Tap(kHubStart) || !WaitFor(kTalent + "BottomPart/Start", 20.f, /*written=*/true))
            return Fail("the talents did not open");
        Seconds(1.f);
        for (const char* card : {"Talent0", "Talent1", "Talent3"}) {
            Tap(kTalent + "DownPart/Scroll View/Viewport/TalentContent/" + card);
            Seconds(0.5f);
        }
        if (!Tap(kTalent + "BottomPart/Start")) return Fail("the life did not start");
        Note("the journey");
        for (int frames = 0; frames < kMaxLifeFrames; frames += 15) {
            if (const std::string card = NewestCard(); !card.empty()) {
                Seconds(0.1f);
                Tap(card);
            }
            Frames(15);
            if (Shown(kHubStart)) {
                Note("back in the hub");
                Seconds(2.f);
                Flush();
                return true;
            }
            PlayBetweenCards();
        }
        return Fail("the life did not end");
    }

    std::string Script() const
    {
        std::ostringstream out;
        out << "# One whole life of the default content, from the title to the hub after it, played by taps.\n"
            << "# Written by bench_LifeScript (bench/LifeScript.cpp); play it with --seed " << kSeed
            << " and --settings holding\n# " << kSettings << "\n";
        for (const std::string& line : lines_) out << line << '\n';
        return out.str();
    }

    int Taps() const { return taps_; }
    long FramesWritten() const { return frames_; }

private:
    Engine::Testing::Harness& Harness() { return screen_->GetHarness(); }
    Engine::Testing::UiDriver& Driver() { return screen_->Driver(); }
    bool Shown(const std::string& path) { return Driver().CenterOf(path).has_value(); }

    bool Fail(const std::string& why)
    {
        std::fprintf(stderr, "bench_LifeScript: %s after %ld frames\n", why.c_str(), frames_);
        std::set<std::string> told;
        for (const Engine::LogLine& line : Harness().Log().Lines())
            if (line.level != Engine::LogLevel::Info && told.insert(line.text).second)
                std::fprintf(stderr, "%s\n", line.text.c_str());
        return false;
    }

    // Frames stepped since the last written step, written as one wait.
    void Flush()
    {
        if (pending_ > 0) lines_.push_back("wait " + std::to_string(pending_));
        pending_ = 0;
    }
    void Note(const std::string& what)
    {
        Flush();
        lines_.push_back("# " + what);
    }
    void Frames(int n)
    {
        Harness().StepFrames(n);
        pending_ += n;
        frames_ += n;
    }
    // As the script's `wait Ts` counts them.
    void Seconds(float seconds) { Frames(std::max(1, static_cast<int>(std::ceil(seconds / Harness().Dt() - 1e-4)))); }

    bool Tap(const std::string& path)
    {
        // A tap the driver refuses (covered, not there) steps no frame and is not written.
        if (!Driver().Click(path)) return false;
        Flush();
        lines_.push_back("click " + Quoted(path));
        ++frames_;
        ++taps_;
        return true;
    }

    // Written as a `wait-for` where the game may take wall time (the start), else as the frames it took.
    bool WaitFor(const std::string& path, float seconds, bool written)
    {
        const int limit = static_cast<int>(seconds / Harness().Dt());
        int waited = 0;
        while (!Shown(path) && waited < limit) {
            Harness().StepFrames(1);
            ++waited;
        }
        frames_ += waited;
        if (written) {
            Flush();
            lines_.push_back("wait-for " + Quoted(path) + " " + std::to_string(static_cast<int>(seconds)) + "s");
        } else {
            pending_ += waited;
        }
        return Shown(path);
    }

    static std::string Quoted(const std::string& path) { return path.find(' ') == std::string::npos ? path : "\"" + path + "\""; }

    // The path of what a player taps on the newest card, when it asks for something: the card itself when
    // it shows its tap hint, else its first answer. The list shows the newest card first, which is the
    // first the path finds. Empty when the newest card asks for nothing.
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
            // The path must name this very widget when the script plays it.
            return target != nullptr && Harness().GetApp().GetWorld().FindActive(path) == target ? path : std::string();
        }
        return {};
    }

    // What comes between two cards, each answered as a player answers it.
    void PlayBetweenCards() { LifeScreens::AnswerBetweenCards(*this); }

    std::unique_ptr<HeadlessScreen> screen_;
    std::unique_ptr<GameRoot> root_;
    std::vector<std::string> lines_;
    int pending_ = 0;
    long frames_ = 0;
    int taps_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.txt\n", argv[0]);
        return 2;
    }
    std::string script;
    {
        LifeWriter writer;
        if (!writer.Play()) return 1;
        script = writer.Script();
        std::printf("%d taps, %ld frames (%.0f s of game time)\n", writer.Taps(), writer.FramesWritten(),
                    static_cast<double>(writer.FramesWritten()) / 60.0);
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << script;
    return out.good() ? 0 : 1;
}
