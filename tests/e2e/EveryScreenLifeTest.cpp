// Seeded lives of the shipped game, played by taps only, that between them open every screen the game
// registers and run every node kind its event graphs know. A recorder watches without steering: each
// frame it looks at which panels the UI manager holds open (and which it has opened at all), and the
// event tree tells it each node it enters. At the end a table says where each screen and node kind was
// reached, and the test fails naming any that never was, but for the short list below of what nothing
// opens. The first sight of each screen is kept as a picture in artifacts/every-screen/ of the build tree.
//
// Life one takes the riskiest answers, or, where a card shows every answer of its node, the one whose
// road leads to the most kinds of node not run yet; on the way it visits the town's stops, the character
// sheet, a partner, the missions, the settings with every page they lead to (the mail list from a
// loopback service) and the rest stop with its bag, an item and the furnace, and it is revived by a video
// when it dies. The hub then shows its achievements and collection, and its guide walks the wheel. Life
// two takes the first answers, life three the middle or curious ones, life four the first ones again,
// life five the last or curious ones. The cards of what the story holds on one branch only are answered by
// name wherever a life meets them (the apothecary, the log bridge, the sandal maker, the old man of the
// sand, ...), and from the second life on each takes its own seed once its opening event is over, for the
// events its areas draw. The first pilgrim in the tiger demon's pot boils; later ones struggle out. Each
// life is summed up at its end, won or lost. Life six quits the game inside its first event, continues
// after the restart and opens the developer panel's screens.
//
// With HALVEK_TEST_WINDOW=1 the same test runs in a real window (see the CTest test that runs it under a
// virtual X display).

#include "LifeFixtures.h"

#include "town/tests/BabelSteps.h"
#include "town/tests/FolkSteps.h"
#include "town/tests/FurnaceSteps.h"
#include "town/tests/ShopSteps.h"

#include "app/GamePanels.h"
#include "data/logic/BaseItemLogic.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/BuildFlavor.h"
#include "events/nodes/NodeFactory.h"
#include "journey/BaseBuilding.h"
#include "services/DebugPanelNew.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <typeindex>

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 6;
// Seeds a life's random source takes once its opening event is over, chosen by what they bring on the
// road: life two the palace theft, life three the city gate (for the sandal maker), life four the ferry
// and later the city gate again (for the apothecary), life five the wolves and the pagoda. An area's main
// event keeps the variant the first area of the life drew, so the second and third variants come only
// with the draws that start a life with them.
constexpr std::uint32_t kPalaceTheftSeed = 42;
constexpr std::uint32_t kCityGateSeed = 13;
constexpr std::uint32_t kFerrySeed = 9;
constexpr std::uint32_t kWolvesSeed = 33;
constexpr std::uint32_t kDeveloperLifeSeed = 1;

// Screens that nothing in the game opens, by the design of the screens themselves: they are built and
// registered so that the messages sent to them have a receiver, and they work when opened by class.
const std::map<std::string, std::string> kNotReachable = {
    {"RoulettePanel", "the earlier wheel screen; the current wheel replaced it and no screen opens it"},
    {"AchieveRewardInfo", "an achievement reward popup no screen opens; the achievements panel pays in place"},
    {"SoulRewardInfo", "a soul reward popup no screen opens; the achievements panel only closes it"},
    {"DeliveryPanel", "the delivery stop has no building and no flow that opens it"},
};

// Answers every life gives where it meets their card ("event/node"), unless its own say otherwise: the
// roads to what the story holds on one branch only (the apothecary's maze, the sandal maker, the log
// bridge, the pagoda's plank, the post house's argument, the party clearing the fire, the old man of the
// sand and his cave).
const std::map<std::string, int> kRareAnswers = {
    {"城门送别/shop", 1}, {"城门送别/gate", 2}, {"渭水渡口/start", 1}, {"扫塔/sweep", 0},
    {"驿馆倒换/ask", 1},  {"三昧真火/ask", 1},  {"岭上歇马/elder", 1}, {"沙中老者/ask", 1},
};

const std::string kJourney = kRoot + "MainPanel/";
const std::string kCard = kJourney + "InfoSView/Viewport/Content/InfoUI";
const std::string kRestart = kJourney + "InfoSView/Restart";
const std::string kReEvent = kJourney + "InfoSView/ReEvent";
const std::string kRestStop = kJourney + "RestStop";
const std::string kSummary = kRoot + "EndPartPanel/EndTip/";
const std::string kBuddha = kRoot + "BuddhaPanel/";
const std::string kChronicle = kRoot + "EndInfoPanel/";
const std::string kTipText = kRoot + "TipPanel/Tip/Info";
const std::string kSetting = kRoot + "SettingPanel/";
const std::string kService = kSetting + "Rim/ServiceTitle/Content/";
const std::string kRest = kRoot + "RestPanel/";
const std::string kHubEntries = kRoot + "BeginSecondPage/Rim/DownPartInfo/";
const std::string kDebug = kRoot + "DebugPanelNew/";

enum class Pick { First, Middle, Last };

// What was reached, where and how, and the first picture of each screen.
class Recorder {
public:
    Recorder()
    {
        ForEachGamePanel([this]<class Panel>(const char* name) {
            screens_.push_back({name, typeid(Panel), [] { return CoreHotFix::UI()->Get<Panel>() != nullptr; }, {}, 0});
        });
        for (const std::string& kind : Event::NodeKindNames()) nodes_[kind];
        watch_ = Event::EventTree::OnNodeEntered.Subscribe([this](Event::ETNode& node) {
            std::string& how = nodes_[node.KindName()];
            if (!how.empty()) return;
            const Event::EventTree* tree = Event::EventTree::currentEvent;
            how =
                life_ + ": node \"" + node.id + "\" of " + (tree != nullptr ? "\"" + tree->name + "\"" : std::string("an event"));
        });
    }

    void SetPictures(fs::path folder) { pictures_ = std::move(folder); }
    void SetLife(std::string life) { life_ = std::move(life); }
    void SetHow(std::string how) { how_ = std::move(how); }

    // Looks once: at every panel open now (and pictures the new ones once they have had time to come
    // in), and at every panel the manager has opened since the last look.
    void Look(Engine::Testing::UiDriver& driver)
    {
        ++frame_;
        auto* ui = CoreHotFix::UI();
        if (ui == nullptr) return;
        for (Screen& screen : screens_) {
            const bool open = screen.isOpen();
            if (open && screen.how.empty()) Reach(screen, true);
            if (screen.pictureAt != 0 && (frame_ >= screen.pictureAt || !open)) {
                screen.pictureAt = 0;
                driver.Screenshot(pictures_ / (std::to_string(++pictureCount_) + "-" + screen.name + ".png"));
            }
        }
        for (const auto& handle : ui->UIFormsPool()) {
            if (handle->OpenSerial == 0) continue;
            for (Screen& screen : screens_)
                if (screen.type == handle->Type && screen.how.empty()) Reach(screen, false);
        }
    }

    bool NodeKindRun(const std::string& kind) const
    {
        const auto it = nodes_.find(kind);
        return it == nodes_.end() || !it->second.empty();
    }

    // The table, and a failure for each screen or kind never reached.
    void Report() const
    {
        std::ostringstream table;
        std::vector<std::string> missing;
        table << "\nscreen or node kind | reached in which life and how\n";
        table << "--- | ---\n";
        for (const Screen& screen : screens_) {
            std::string how = screen.how;
            if (how.empty()) {
                const auto why = kNotReachable.find(screen.name);
                if (why != kNotReachable.end()) {
                    how = "not reachable: " + why->second;
                } else {
                    how = "NEVER REACHED";
                    missing.push_back("screen " + screen.name);
                }
            }
            table << screen.name << " | " << how << "\n";
        }
        for (const auto& [kind, reached] : nodes_) {
            std::string how = reached;
            if (how.empty()) {
                how = "NEVER REACHED";
                missing.push_back("node kind " + kind);
            }
            table << kind << " | " << how << "\n";
        }
        std::cout << table.str() << std::flush;
        for (const std::string& name : missing) ADD_FAILURE() << name << " was never reached";
    }

private:
    struct Screen {
        std::string name;
        std::type_index type;
        std::function<bool()> isOpen;
        std::string how;
        long pictureAt = 0;
    };
    // A screen opened and closed again between two looks has no picture.
    void Reach(Screen& screen, bool open)
    {
        screen.how = life_ + ": " + how_;
        // Long enough for the fades in (at most half a second), short enough for quick screens.
        if (open) screen.pictureAt = frame_ + 36;
    }

    std::vector<Screen> screens_;
    std::map<std::string, std::string> nodes_;
    Engine::Subscription watch_;
    fs::path pictures_;
    std::string life_ = "the start";
    std::string how_ = "played out";
    long frame_ = 0;
    int pictureCount_ = 0;
};

class EveryScreenLife : public MailServiceLife {
protected:
    void SetUp() override
    {
        MailServiceLife::SetUp();
        // A developer build, so that the developer panel and its screens are there to be opened by taps;
        // it must hold before the recorder lists the panels and the game registers them.
        developer.emplace(true);
        seen = std::make_unique<Recorder>();
        std::string folder = "every-screen";
        const char* window = std::getenv("HALVEK_TEST_WINDOW");
        if (window != nullptr && std::string(window) == "1") folder += "-window";
        const fs::path pictures = fs::current_path() / "artifacts" / folder;
        fs::remove_all(pictures);
        fs::create_directories(pictures);
        seen->SetPictures(pictures);

        // The mail list needs an online service: a loopback https one with one mail waiting.
        const std::int64_t now = Now();
        StartMailService("halvek-every-screen",
                         nlohmann::json::array({{{"id", 7},
                                                 {"title", "welcome"},
                                                 {"content", "欢迎踏上西行之路。"},
                                                 {"createTime", now - 3600},
                                                 {"invalidTime", now + 7 * 24 * 3600},
                                                 {"version", "1.0.0"}}}));
    }
    // The table also after a life that stopped short, with what it reached.
    void TearDown() override
    {
        seen->Report();
        MailServiceLife::TearDown();
        seen.reset();
        developer.reset();
    }

    // --- stepping with the recorder looking at every frame
    void Step(float seconds)
    {
        const int frames = std::max(1, static_cast<int>(seconds / harness->Dt() + 0.5f));
        for (int i = 0; i < frames; ++i) {
            harness->StepFrames(1);
            seen->Look(*driver);
            SeedWhenDue();
        }
    }
    bool WaitUntil(const std::function<bool()>& done, float seconds, const std::string& what)
    {
        return harness->StepUntil(
            [&] {
            seen->Look(*driver);
            SeedWhenDue();
            return done();
            },
            static_cast<int>(seconds / harness->Dt()), what);
    }
    // A life's own seed takes over once its opening event is over, before the first area draws its
    // event: from there on its draws no longer hang on what the lives before it left in the profile.
    void SeedWhenDue()
    {
        if (!lifeSeed || Player() == nullptr) return;
        const std::string& event = Player()->curEventGuid;
        if (!event.empty()) {
            openingSeen = openingSeen || event.rfind("evt-open-", 0) == 0;
            return;
        }
        if (!openingSeen) return;
        Mgr::GameRandom::SeedStandIns(*lifeSeed);
        lifeSeed.reset();
    }
    bool Shown(const std::string& path) { return driver->CenterOf(path).has_value(); }
    bool Tap(const std::string& path) { return driver->Click(path); }
    std::string Read(const std::string& path) { return driver->ReadText(path).value_or(""); }
    bool WaitFor(const std::string& path, float seconds, const std::string& what)
    {
        return WaitUntil([&] { return Shown(path); }, seconds, what);
    }
    bool Covered() { return UI().Get<TransitionPanel>() != nullptr; }
    // Taps `opener`, waits for `shown`, lets it come in, taps `closer` and waits for `gone`.
    void Visit(const std::string& how, const std::string& opener, const std::string& shown, const std::string& closer,
               const std::function<bool()>& gone)
    {
        seen->SetHow(how);
        ASSERT_TRUE(Tap(opener)) << how << ": " << driver->LastFailure();
        ASSERT_TRUE(WaitFor(shown, 10.f, how));
        Step(0.6f);
        ASSERT_TRUE(Tap(closer)) << how << ": " << driver->LastFailure();
        ASSERT_TRUE(WaitUntil(gone, 10.f, how + " to close"));
        Step(0.3f);
    }
    Logic::PlayerLogic* Player() { return Mgr::GameMgr::Instance().Player(); }
    bool Walking()
    {
        const MainPanel* journey = Journey();
        return journey != nullptr && journey->IsTravel() && !journey->IsPauseTravel() && Player() != nullptr &&
            Player()->curEventGuid.empty() && !Covered() && !Shown(kStoryTip) && Shown(kRestStop);
    }
    // The town's building `name` on the journey screen, as a tap path, while a town is in sight.
    std::string Building(const std::string& name)
    {
        MainPanel* journey = Journey();
        Engine::GameObject* area = journey != nullptr ? journey->SceneObject()->Find("EveAreaPart/BuildingArea") : nullptr;
        if (area == nullptr || area->Children().empty()) return {};
        Engine::GameObject* set = area->Children().front();
        Engine::GameObject* building = set->GetComponent<CityBuilding>() != nullptr ? set->Find(name) : nullptr;
        return building != nullptr ? building->Path() : std::string();
    }

    // --- the screens a player opens by choice
    // The stops of the town in sight, by their buildings, each left by its own way out; a building the
    // cards cover now is tried again later. True when a stop was visited.
    bool VisitTown()
    {
        struct Stop {
            const char* building;
            const char* how;
            std::function<bool()> wait;
            std::function<bool()> leave;
        };
        const Stop stops[] =
            {
                {"Inn", "the town's inn", [this] { return WaitForInn(*harness); },
                 [this] { return LeaveInn(*harness, *driver); }},
                {"Shop", "the town's shop", [this] { return WaitForShop(*harness); },
                 [this] { return LeaveShop(*harness, *driver); }},
                {"FolkHouse", "the town's folk house", [this] { return WaitForFolkHouse(*harness); },
                 [this] { return LeaveFolkHouse(*harness, *driver); }},
                {"PickUpMat", "the town's trade stop", [this] { return WaitForDeal(*harness); },
                 [this] { return LeaveDeal(*harness, *driver); }},
                {"BabelTree", "the town's great tree", [this] { return WaitForBabel(*harness); },
                 [this] {
            return Tap(std::string(kBabel) + "Return") &&
                WaitUntil([this] { return OpenBabel() == nullptr && !Covered(); }, 5.f, "the babel shop to close");
                 }},
        };
        if (Covered() || Journey() == nullptr) return false;
        for (const Stop& stop : stops) {
            if (townVisited.count(stop.building) != 0) continue;
            const std::string building = Building(stop.building);
            if (building.empty() || !Tap(building)) continue;
            townVisited.insert(stop.building);
            seen->SetHow(stop.how);
            EXPECT_TRUE(stop.wait()) << stop.how;
            Step(0.6f);
            EXPECT_TRUE(stop.leave()) << stop.how;
            Step(0.5f);
            seen->SetHow("played out");
            return true;
        }
        return false;
    }
    // While walking, the head icon tapped: the character sheet and a partner in it, the missions, the settings and the pages
    // they lead to, and the rest stop with its bag, an item, and the furnace.
    void VisitTheRoad()
    {
        const std::string sheet = kRoot + "PlayerInfoPanel/MainRim/";
        seen->SetHow("the head icon's character sheet");
        ASSERT_TRUE(WaitFor(sheet + "Return", 5.f, "the sheet"));
        Step(0.6f);
        if (Player() != nullptr && !Player()->partners.empty()) {
            Visit("a partner's slot on the character sheet",
                  sheet + "DownPart/PartnerPart/Scroll View/Viewport/PartnerContent/PartnerItemSlot0",
                  kRoot + "PartnerInfo/Rim/Close", kRoot + "PartnerInfo/Rim/Close",
                  [this] { return UI().Get<PartnerInfo>() == nullptr; });
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(Tap(sheet + "Return")) << driver->LastFailure();
        ASSERT_TRUE(WaitUntil([this] { return UI().Get<PlayerInfoPanel>() == nullptr; }, 5.f, "the sheet to close"));

        seen->SetHow("the journey's settings button");
        ASSERT_TRUE(Tap(kJourney + "HeadIconPart/NameRim/Setting")) << driver->LastFailure();
        ASSERT_TRUE(WaitFor(kService + "Mail", 5.f, "the settings"));
        Step(0.6f);
        Visit("the settings' contact entry", kService + "Contanct", kRoot + "ContanctUSPanel/Rim/Return",
              kRoot + "ContanctUSPanel/Rim/Return", [this] { return UI().Get<ContanctUSPanel>() == nullptr; });
        if (HasFatalFailure()) return;
        Visit("the settings' bug report entry", kService + "Report", kRoot + "ReportBugPanel/Return",
              kRoot + "ReportBugPanel/Return", [this] { return UI().Get<ReportBugPanel>() == nullptr; });
        if (HasFatalFailure()) return;
        Visit("the settings' cross-promotion entry", kService + "GoodGameRec", kRoot + "GoodGameRec/Recommend/Close",
              kRoot + "GoodGameRec/Recommend/Close", [this] { return UI().Get<GoodGameRec>() == nullptr; });
        if (HasFatalFailure()) return;
        Visit("the settings' mail entry (a loopback service)", kService + "Mail", kRoot + "MailPanel/Rim/Return",
              kRoot + "MailPanel/Rim/Return", [this] { return UI().Get<MailPanel>() == nullptr; });
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Tap(kSetting + "Rim/Return")) << driver->LastFailure();
        ASSERT_TRUE(WaitUntil([this] { return UI().Get<SettingPanel>() == nullptr; }, 5.f, "the settings to close"));
        Step(0.5f);

        // An event of the road may have come up meanwhile: it is played out first.
        ASSERT_TRUE(PlayUntil([this] { return Walking(); }, answerNow, 120.f, false)) << "the road again";
        seen->SetHow("the journey's rest button");
        ASSERT_TRUE(Tap(kRestStop)) << driver->LastFailure();
        ASSERT_TRUE(WaitUntil([this] { return UI().Get<RestPanel>() != nullptr && !Covered(); }, 10.f, "the rest stop"));
        Step(1.f);
        // Prayers while the piety lasts bring the bag its units for the furnace.
        for (int prayer = 0; prayer < 3 && Player()->GetAttr(Logic::AttrType::Wish) > 0; ++prayer) {
            seen->SetHow("a prayer at the rest stop");
            ASSERT_TRUE(Tap(kRest + "River")) << driver->LastFailure();
            ASSERT_TRUE(WaitUntil([this] { return !UI().Get<RestPanel>()->IsPray(); }, 10.f, "the prayer's end"));
            ASSERT_TRUE(WaitFor(kRoot + "TipPanel/RewardTip/Confirm", 5.f, "the reward card"));
            Step(0.4f);
            ASSERT_TRUE(Tap(kRoot + "TipPanel/RewardTip/Confirm")) << driver->LastFailure();
            Step(0.5f);
        }
        std::vector<int> units; // one tap a unit, on the grid slot of its item
        int slot = 0;
        for (const auto& item : Player()->items) {
            if (item->ItemType() == Config::ItemType::Blueprint) continue;
            for (int unit = 0; unit < item->Count() && units.size() < 3; ++unit) units.push_back(slot);
            ++slot;
        }
        if (units.size() == 3) {
            seen->SetHow("the rest stop's furnace");
            ASSERT_TRUE(Tap(kRest + "Furnace")) << driver->LastFailure();
            ASSERT_TRUE(WaitForFurnace(*harness));
            Step(0.6f);
            ASSERT_TRUE(ChooseFurnaceUnits(*harness, *driver, units) && StartFurnace(*harness, *driver));
            Step(0.6f);
            ASSERT_TRUE(LeaveFurnace(*harness, *driver));
            ASSERT_TRUE(WaitFor(kRest + "Go", 5.f, "the rest stop after the furnace"));
        }
        // The bag, and the detail of its first item, used.
        seen->SetHow("the rest stop's bag");
        ASSERT_TRUE(Tap(kRest + "BagBkg/Bag")) << driver->LastFailure();
        ASSERT_TRUE(
            WaitUntil([this] { return UI().Get<BagPanel>() != nullptr && UI().Get<BagPanel>()->SlotsReady(); }, 5.f, "the bag"));
        Step(BagPanel::kSlideDura + 0.3f);
        if (!Player()->items.empty()) {
            seen->SetHow("an item in the rest stop's bag");
            ASSERT_TRUE(Tap(kRoot + "BagPanel/Rim/ItemSV/Viewport/SlotGroup/" + BagPanel::kSlotTemplate + "0"))
                << driver->LastFailure();
            ASSERT_TRUE(WaitUntil([this] { return UI().Get<ItemInfo>() != nullptr; }, 5.f, "the item detail"));
            Step(ItemInfo::kShowScaleDura + 0.3f);
            ASSERT_TRUE(Tap(kRoot + "ItemInfo/Use")) << driver->LastFailure();
        } else {
            ASSERT_TRUE(Tap(kRoot + "BagPanel/Rim/Return")) << driver->LastFailure();
        }
        ASSERT_TRUE(WaitUntil([this] { return UI().Get<BagPanel>() == nullptr && UI().Get<ItemInfo>() == nullptr; }, 5.f,
                              "the bag to close"));
        ASSERT_TRUE(WaitFor(kRest + "Go", 5.f, "the rest stop again"));
        Step(0.3f);
        ASSERT_TRUE(Tap(kRest + "Go")) << driver->LastFailure();
        ASSERT_TRUE(WaitUntil([this] { return UI().Get<RestPanel>() == nullptr && Journey() != nullptr && !Covered(); }, 10.f,
                              "the road"));
        seen->SetHow("played out");
    }
    // The operation area under the head icon folds out its mission button, which opens the missions.
    void VisitTheMissions()
    {
        const std::string area = kJourney + "HeadIconPart/OperationArea/";
        seen->SetHow("the journey's mission button");
        ASSERT_TRUE(Tap(area + "ClickTip")) << driver->LastFailure();
        ASSERT_TRUE(WaitFor(area + "Mission", 3.f, "the mission button"));
        Step(0.5f);
        Visit("the journey's mission button", area + "Mission", kRoot + "MissionPanel/Rim/Return",
              kRoot + "MissionPanel/Rim/Return", [this] { return UI().Get<MissionPanel>() == nullptr; });
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Tap(area + "ClickTip")) << driver->LastFailure();
        Step(0.5f);
        seen->SetHow("played out");
    }
    // The developer panel (F12 on the journey) opens the screens only it reaches.
    void VisitTheDeveloperScreens()
    {
        const std::string actions = kDebug + DebugPanelNew::kContent;
        // The list of actions is longer than its window: it is dragged until the button is in the middle.
        auto action = [&](const std::string& button) {
            if (!Shown(actions + button)) Tap(kDebug + "Debug");
            Step(0.1f);
            const std::string window = kDebug + "DebugInfo/Viewport";
            for (int drag = 0; drag < 8; ++drag) {
                const std::optional<Engine::Vector2> middle = driver->CenterOf(window);
                const std::optional<Engine::Vector2> at = driver->CenterOf(actions + button);
                ASSERT_TRUE(middle && at) << driver->LastFailure();
                const float by = middle->y - at->y;
                if (std::abs(by) < 100.f) break;
                driver->Drag(window, {0.f, std::clamp(by, -500.f, 500.f)}, 10);
                Step(0.8f);
            }
            ASSERT_TRUE(Tap(actions + button)) << driver->LastFailure();
        };
        auto fold = [&] {
            if (Shown(actions + "StageSum")) Tap(kDebug + "Debug");
            Step(0.1f);
        };
        seen->SetHow("F12 on the journey (developer panel)");
        driver->Press(Engine::KeyCode::F12);
        ASSERT_TRUE(WaitUntil([this] { return UI().Get<DebugPanelNew>() != nullptr; }, 2.f, "the developer panel"));
        Step(0.1f);

        seen->SetHow("the developer panel's stage summary");
        action("StageSum");
        if (HasFatalFailure()) return;
        fold();
        ASSERT_TRUE(WaitFor(kRoot + "StageSumPanel/Rim/Confirm", 5.f, "the stage summary"));
        Step(0.8f);
        ASSERT_TRUE(Tap(kRoot + "StageSumPanel/Rim/Confirm")) << driver->LastFailure();
        ASSERT_TRUE(WaitUntil([this] { return UI().Get<StageSumPanel>() == nullptr; }, 5.f, "the stage summary to close"));

        seen->SetHow("the developer panel's fight log");
        action("PrintPartnerAttr");
        if (HasFatalFailure()) return;
        fold();
        ASSERT_TRUE(WaitFor(kRoot + "LogPanel/Rim/Buttons/Close", 5.f, "the fight log"));
        Step(0.6f);
        ASSERT_TRUE(Tap(kRoot + "LogPanel/Rim/Buttons/Close")) << driver->LastFailure();
        ASSERT_TRUE(WaitUntil([this] { return UI().Get<LogPanel>() == nullptr; }, 5.f, "the fight log to close"));

        seen->SetHow("the developer panel's older travel screen");
        action("OldTravel");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WaitUntil([this] { return UI().Get<TravelPanel>() != nullptr && !Covered(); }, 10.f, "the travel screen"));
        fold();
        Step(0.6f);
        // The gate takes the tap once it has slid in.
        int frames = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
            if (UI().Get<TravelPanel>() != nullptr && !Covered() && ++frames % 30 == 0) Tap(kRoot + "TravelPanel/Gate");
            return UI().Get<TravelPanel>() == nullptr && Journey() != nullptr && !Covered();
            },
            20.f, "the journey again"));
        TakeTheAreaTip();

        seen->SetHow("the developer panel's pinball");
        action("StartCatapult");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WaitUntil([this] { return UI().Get<CatapultPanel>() != nullptr && !Covered(); }, 10.f, "the pinball"));
        Step(1.f);
        action("OverCatapult");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WaitUntil([this] { return UI().Get<CatapultPanel>() == nullptr && Journey() != nullptr && !Covered(); }, 30.f,
                              "the pinball's end"));
        TakeTheAreaTip();
        seen->SetHow("played out");
    }
    void TakeTheAreaTip()
    {
        Step(0.5f);
        if (!Shown(kStoryTip)) return;
        Step(1.5f);
        Tap(kStoryTip);
        Step(0.5f);
    }

    // --- lives
    // From the hub: three talents and the journey to its first card.
    void NewLife(const std::string& life, std::optional<std::uint32_t> seed = std::nullopt)
    {
        seen->SetLife(life);
        seen->SetHow("the hub's start of a life");
        ASSERT_TRUE(Tap(kHubStart)) << driver->LastFailure();
        ASSERT_TRUE(WaitFor(kTalent + "BottomPart/Start", 20.f, "the talent choice"));
        Step(1.f);
        for (const char* card : {"Talent0", "Talent1", "Talent3"}) {
            ASSERT_TRUE(Tap(kCards + card)) << driver->LastFailure();
            Step(0.5f);
        }
        lifeSeed = seed;
        openingSeen = false;
        ASSERT_TRUE(Tap(kTalent + "BottomPart/Start")) << driver->LastFailure();
        ASSERT_TRUE(WaitFor(kStoryTip, 30.f, "the first area's tip"));
        Step(1.5f);
        ASSERT_TRUE(Tap(kStoryTip)) << driver->LastFailure();
        ASSERT_TRUE(WaitFor(kCard + "/ClickTip", 30.f, "the first card"));
        Step(0.5f);
        seen->SetHow("played out");
    }
    // A life from the hub to its end and summary, taking the `answer`s (or the curious ones), and first
    // the answers `named` by "event/node".
    void PlayALife(const std::string& life, std::uint32_t seed, Pick answer, bool curiousToo,
                   std::map<std::string, int> named = {})
    {
        curious = curiousToo;
        answersAt = std::move(named);
        NewLife(life, seed);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(PlayToTheEnd(answer, false));
        SumUpTheLife();
    }
    bool Won() { return Shown(kChronicle + "Bkg"); }
    bool Dead() { return Shown(kRestart) && !Won(); }
    // Plays on to the end of the road or to a death the videos no longer revive; true once there.
    bool PlayToTheEnd(Pick answer, bool visits)
    {
        for (int revivals = 0;; ++revivals) {
            if (!PlayUntil([this] { return Won() || Dead(); }, answer, 1500.f, visits)) {
                ADD_FAILURE() << "the life never reached an end";
                return false;
            }
            // A won life shows the end of the road too, just before its chronicle comes in.
            Step(1.5f);
            if (Won() || revivals == 2) return true;
            Step(1.f);
            Revive();
            if (HasFatalFailure()) return false;
        }
    }
    void SumUpTheLife()
    {
        if (Won()) {
            SumUpAWonLife();
        } else {
            SumUpALostLife();
        }
    }
    void SumUpALostLife()
    {
        seen->SetHow("the end of a lost life");
        ASSERT_TRUE(Tap(kRestart)) << driver->LastFailure();
        ASSERT_TRUE(WaitFor(kSummary + "Confirm", 10.f, "the summary"));
        Step(1.5f);
        ASSERT_TRUE(Tap(kSummary + "Confirm")) << driver->LastFailure();
        BackInHub();
    }
    // The chronicle, the summary and the canonization, one title per tap.
    void SumUpAWonLife()
    {
        seen->SetHow("the end of a won life");
        Step(0.5f);
        ASSERT_TRUE(Tap(kChronicle + "Bkg")) << driver->LastFailure();
        Step(2.6f);
        ASSERT_TRUE(WaitUntil(
            [&] {
            if (!Shown(kSummary + "Confirm")) Tap(kChronicle + "InfoBkg");
            return Shown(kSummary + "Confirm");
            },
            30.f, "the summary of the won life"));
        ASSERT_TRUE(WaitFor(kBuddha + "Bkg", 10.f, "the canonization"));
        Step(1.f);
        ASSERT_TRUE(WaitUntil(
            [&] {
            if (!Shown(kBuddha + "Bkg")) return true;
            if (!Read(kBuddha + "DescRim/Desc").empty() && Tap(kBuddha + "Bkg")) harness->StepSeconds(0.1f);
            return false;
            },
            60.f, "the canonization to end"));
        Step(1.f);
        ASSERT_TRUE(Tap(kSummary + "Confirm")) << driver->LastFailure();
        BackInHub();
    }
    // A rewarded video brings the dead pilgrim back to the start of the leg.
    void Revive()
    {
        seen->SetHow("the revival by a rewarded video");
        ASSERT_TRUE(Tap(kReEvent)) << driver->LastFailure();
        ASSERT_TRUE(WaitFor(kConfirm, 5.f, "the revival question"));
        Step(0.3f);
        ASSERT_TRUE(Tap(kConfirm)) << driver->LastFailure();
        ASSERT_TRUE(WaitUntil([this] { return Read(kTipText).rfind("你缓缓睁眼", 0) == 0; }, 60.f, "the video and the revival"));
        seen->SetHow("played out");
    }
    // The game quits in the middle of an event and starts again; the life is continued from the hub.
    void ContinueAfterRestart()
    {
        seen->SetHow("the game started again in the middle of an event, the life continued");
        Restart();
        ASSERT_TRUE(WaitUntil([this] { return Page() && Page()->IsReady(); }, 15.f, "the begin page to be ready"));
        Step(0.5f);
        ASSERT_TRUE(Tap(kStart)) << driver->LastFailure();
        ASSERT_TRUE(WaitFor(kHubStart, 20.f, "the hub"));
        Step(1.f);
        ASSERT_TRUE(Tap(kHubStart)) << driver->LastFailure();
        ASSERT_TRUE(WaitUntil([this] { return Dialog() == BeginSecondPage::kContinueAsk; }, 2.f, "the question to continue"));
        Step(ConfirmPanel::kAniDura + 0.05f);
        ASSERT_TRUE(Tap(kConfirm)) << driver->LastFailure();
        ASSERT_TRUE(WaitUntil([this] { return Journey() != nullptr && UI().Get<LoadingPanel>() == nullptr && !Covered(); }, 10.f,
                              "the journey"));
        ASSERT_TRUE(WaitFor(kCard, 10.f, "the event's first card"));
        Step(1.f);
        seen->SetHow("played out");
    }
    void BackInHub()
    {
        ASSERT_TRUE(WaitFor(kHubStart, 20.f, "the hub"));
        Step(1.5f);
        // It may ask once for a rating, which is declined.
        if (Shown(kCancel)) {
            Step(0.3f);
            ASSERT_TRUE(Tap(kCancel)) << driver->LastFailure();
            Step(0.5f);
        }
    }

    // Plays every screen out by taps until `done` holds, taking the first or the last answer of each
    // choice; on the way it takes the town's stops and the road's screens once each, when first in reach.
    bool PlayUntil(const std::function<bool()>& done, Pick answer, float seconds, bool visits)
    {
        answerNow = answer;
        for (int i = 0; i < static_cast<int>(seconds * 4.f); ++i) {
            if (done()) return true;
            Step(0.25f);
            if (done()) return true;
            if (HasFatalFailure()) return false;
            if (Shown(kStoryTip)) {
                Step(1.5f);
                Tap(kStoryTip);
                continue;
            }
            if (visits && VisitTown()) continue;
            if (visits && !missionsVisited && Shown(kJourney + "HeadIconPart/OperationArea/ClickTip") && !Covered()) {
                missionsVisited = true;
                VisitTheMissions();
                continue;
            }
            // The head icon takes the tap once nothing covers it.
            if (visits && !roadVisited && Walking() && Tap(kJourney + "HeadIconPart/IconMask/HeadClickArea")) {
                roadVisited = true;
                VisitTheRoad();
                continue;
            }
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
            // Screens a stray tap may open are closed again the way they came.
            bool closed = false;
            for (const char* back : {"BagPanel/Rim/Return", "SettingPanel/Rim/Return", "PartnerInfo/Rim/Close", "RestPanel/Go",
                                     "PlayerInfoPanel/MainRim/Return", "MissionPanel/Rim/Return"}) {
                if (Shown(kRoot + back)) {
                    Step(0.3f);
                    Tap(kRoot + back);
                    closed = true;
                    break;
                }
            }
            if (closed) continue;
            // The workshop is closed without refining: its challenge goes on by the failed branch.
            if (Shown(kRoot + "WorkshopPanel/Close")) {
                Step(0.3f);
                Tap(kRoot + "WorkshopPanel/Close");
                continue;
            }
            if (Shown(kFight + "EndTipPart")) {
                Tap(kFight + "EndTipPart");
                continue;
            }
            if (Shown(kRoot + "DicePanel/Confirm")) {
                Tap(kRoot + "DicePanel/Confirm");
                continue;
            }
            if (Shown(kRoot + "SpellPanel/OverTip")) {
                Tap(kRoot + "SpellPanel/OverTip");
                continue;
            }
            if (Shown(kRoot + "BottleSpacePanel")) {
                if (Shown(kConfirm)) Tap(kConfirm);
                continue;
            }
            if (Shown(kRoot + "ApprenticePanel/Rim/OverTip")) {
                if (!Tap(kCancel)) Tap(kRoot + "ApprenticePanel/Rim");
                continue;
            }
            if (Shown(kRoot + "GuidePanel/HitDragon/HitDragonContinue")) {
                Tap(kRoot + "GuidePanel/HitDragon/HitDragonContinue");
                continue;
            }
            if (Shown(kRoot + "HitDragonPanel/OverTip")) {
                Tap(kRoot + "HitDragonPanel/OverTip");
                continue;
            }
            if (Shown(kRoot + "EscapePanel")) {
                if (Shown(kRoot + "EscapePanel/Rim/ChooseItems/Escape")) Tap(kRoot + "EscapePanel/Rim/ChooseItems/Escape");
                if (Shown(kRoot + "EscapePanel/Rim/InfoRim/ClickTip")) Tap(kRoot + "EscapePanel/Rim/InfoRim");
                // The first pilgrim in the pot is left to boil, for its death card; every later one presses the
                // struggle button as fast as a player can, until the race ends.
                const std::string struggle = kRoot + "EscapePanel/Rim/Struggle";
                if (Shown(struggle)) {
                    int frames = 0;
                    WaitUntil([&] { return (potBoiled && ++frames % 5 == 0 && !Tap(struggle)) || !Shown(struggle); }, 30.f,
                              "the race in the pot");
                    potBoiled = true;
                }
                continue;
            }
            // The stars are read and the first card of the reading is confirmed.
            if (Shown(kStars + "ResultPart/ConfirmStar")) {
                Tap(kStars + "ResultPart/ConfirmStar");
                continue;
            }
            if (Shown(kStars + "ChoosePart/CardArea/FstCard")) {
                Tap(kStars + "ChoosePart/CardArea/FstCard");
                Step(0.5f);
                Tap(kStars + "ChoosePart/DownRim/Confirm");
                continue;
            }
            if (Shown(kStars + "ChoosePart/DownRim/Start")) {
                Tap(kStars + "ChoosePart/DownRim/Start");
                continue;
            }
            if (Shown(kRoot + "ReasoningPanel/LeavePart/Rim/ConfirmLeave")) {
                Tap(kRoot + "ReasoningPanel/LeavePart/Rim/ConfirmLeave");
                continue;
            }
            if (Shown(kRoot + "ReasoningPanel/RoomPart/Continue")) {
                Tap(kRoot + "ReasoningPanel/RoomPart/Continue");
                continue;
            }
            // The fights, the dice, the games that end by themselves are left to run.
            bool running = false;
            for (const char* game : {"FightPanel", "DicePanel", "SpellPanel", "PharmacyPanel", "FootlogPanel", "StoneFallPanel",
                                     "ApprenticePanel", "HitDragonPanel", "PlankPanel", "WorkshopPanel", "AstrologyPanel"})
                running = running || Shown(kRoot + game);
            if (running) continue;
            // A dialogue: its answer as for a card's choice, else a tap that brings the next line.
            const std::string box = kRoot + "DialogPanel/DialoguePresenter/Box/Rim";
            const bool talking = Shown(box);
            if (talking && !Shown(box + "/Options/Option0")) {
                Tap(box);
                continue;
            }
            if (!talking && Shown(kCard + "/ClickTip")) {
                Tap(kCard);
                continue;
            }
            const std::string options = talking ? box + "/Options/Option" : kCard + "/ChoosePart/Option";
            int shown = 0;
            while (shown < 4 && Shown(options + std::to_string(shown))) ++shown;
            if (shown == 0) continue;
            int pick = answer == Pick::First ? 0 : answer == Pick::Last ? shown - 1 : std::min(1, shown - 1);
            // The curious answer while it takes the tap; an answer that keeps taking taps without the
            // story going on is given up for the usual one.
            std::optional<int> steered;
            if (!talking) {
                const std::string at = CardAt();
                if (const auto own = answersAt.find(at); own != answersAt.end()) {
                    steered = own->second;
                } else if (const auto rare = kRareAnswers.find(at); rare != kRareAnswers.end()) {
                    steered = rare->second;
                }
            }
            if (steered && *steered < shown) {
                pick = *steered;
            } else if (curious && !talking) {
                const int wanted = Curious(shown, pick);
                const std::string path = options + std::to_string(wanted);
                tapsOnOneAnswer = path == lastAnswer ? tapsOnOneAnswer + 1 : 0;
                lastAnswer = path;
                if (tapsOnOneAnswer < 8) pick = wanted;
            }
            // A choice once taken stays on its card, shown as chosen: the card itself is tapped then.
            if (!talking && !CanChoose(pick)) {
                Tap(kCard);
                continue;
            }
            Tap(options + std::to_string(pick));
        }
        // Where the life stands, for the failure: a picture and the event's node.
        driver->Screenshot(fs::current_path() / "artifacts" / "every-screen-stuck.png");
        const Event::EventTree* tree = Event::EventTree::currentEvent;
        std::cout << "the life stands on " << (tree != nullptr ? tree->name + " / " + Node() : std::string("no event")) << "\n";
        return done();
    }

    // A curious player's answer: the one whose road leads to the most kinds of node not run yet, else
    // `otherwise`. Only where the card shows every answer of its node, so that they stand in its order.
    int Curious(int shown, int otherwise)
    {
        const Event::EventTree* tree = Event::EventTree::currentEvent;
        const Event::ETNode* node = tree != nullptr ? tree->currentNode : nullptr;
        if (node == nullptr || node->OutCount() != shown) return otherwise;
        int best = otherwise;
        std::size_t most = 0;
        for (int i = 0; i < shown; ++i) {
            std::set<const Event::ETNode*> onTheWay;
            std::set<std::string> unrun;
            std::vector<const Event::ETNode*> next{node->outConnections()[static_cast<std::size_t>(i)]->targetNode};
            while (!next.empty()) {
                const Event::ETNode* at = next.back();
                next.pop_back();
                if (at == nullptr || !onTheWay.insert(at).second) continue;
                if (!seen->NodeKindRun(at->KindName())) unrun.insert(at->KindName());
                for (const Event::ETConnection* out : at->outConnections()) next.push_back(out->targetNode);
                next.push_back(at->JumpTarget());
            }
            if (unrun.size() > most) {
                most = unrun.size();
                best = i;
            }
        }
        return best;
    }

    // The event and node of the card in play, as "event/node".
    std::string CardAt()
    {
        const Event::EventTree* tree = Event::EventTree::currentEvent;
        return tree != nullptr && tree->currentNode != nullptr ? tree->name + "/" + tree->currentNode->id : std::string();
    }

    bool CanChoose(int option)
    {
        MainPanel* journey = Journey();
        Engine::GameObject* o = journey != nullptr && journey->SceneObject() != nullptr
            ? journey->SceneObject()->Find("InfoSView/Viewport/Content/InfoUI/ChoosePart/Option" + std::to_string(option))
            : nullptr;
        const UI::OptionInfo* info = o != nullptr ? o->GetComponent<UI::OptionInfo>() : nullptr;
        return info != nullptr && info->CanClick();
    }
    // Whether the lives take the curious answers (see Curious).
    bool curious = false;
    // Answers a life gives on the cards of its choosing, by "event/node", before any other rule.
    std::map<std::string, int> answersAt;
    bool potBoiled = false;
    std::optional<std::uint32_t> lifeSeed;
    bool openingSeen = false;
    // The answers the life is taking, for the screens that play on by themselves.
    Pick answerNow = Pick::First;
    std::string lastAnswer;
    int tapsOnOneAnswer = 0;
    std::optional<Engine::Build::ScopedDeveloper> developer;
    std::unique_ptr<Recorder> seen;
    std::set<std::string> townVisited;
    bool missionsVisited = false;
    bool roadVisited = false;
};

} // namespace

TEST_F(EveryScreenLife, SeededLivesOpenEveryScreenAndRunEveryNodeKind)
{
    StartOnline();
    Mgr::GameRandom::SeedStandIns(kSeed);
    seen->SetLife("the start");
    seen->SetHow("the title, the begin page and the hub");
    ASSERT_TRUE(WaitUntil([this] { return Page() && Page()->IsReady(); }, 15.f, "the begin page to be ready"));
    Step(1.f);
    if (!Toggle()->IsOn()) {
        ASSERT_TRUE(Tap(kToggle)) << driver->LastFailure();
    }
    ASSERT_TRUE(Tap(kStart)) << driver->LastFailure();
    ASSERT_TRUE(WaitFor(kHubStart, 20.f, "the hub"));
    Step(1.f);
    Visit("the hub's achievements entry", kHubEntries + "AchieveEntry", kRoot + "AchievePanel/TitleRim/Return",
          kRoot + "AchievePanel/TitleRim/Return", [this] { return UI().Get<AchievePanel>() == nullptr; });
    if (HasFatalFailure()) return;
    Visit("the hub's collection entry", kHubEntries + "ManualEntry", kRoot + "ManualPanel/TitleRim/Return",
          kRoot + "ManualPanel/TitleRim/Return", [this] { return UI().Get<ManualPanel>() == nullptr; });
    if (HasFatalFailure()) return;

    // --- life one: the riskiest answers, the town, the road's screens, a death, a revival, the summary
    // It has the fortune-teller at the city gate read the stars.
    curious = true;
    answersAt = {{"城门送别/gate", 0}};
    NewLife("life 1 (last or curious answers)");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PlayToTheEnd(Pick::Last, true));
    EXPECT_EQ(townVisited.size(), 5u) << "not every stop of the town came in reach";
    EXPECT_TRUE(roadVisited) << "the pilgrim never walked";
    SumUpTheLife();
    if (HasFatalFailure()) return;

    // --- the hub's guide walks the wheel and its treasure detail
    seen->SetLife("between lives 1 and 2");
    seen->SetHow("the hub's wheel guide");
    WalkWheelGuide([this](const std::string&) { seen->Look(*driver); });
    if (HasFatalFailure()) return;
    Step(0.5f);
    LeaveWheel();
    if (HasFatalFailure()) return;
    Step(0.5f);

    // --- life two: the first answers to the chronicle, the canonization and the summary of a won life
    // It meets the palace theft.
    PlayALife("life 2 (first answers)", kPalaceTheftSeed, Pick::First, false);
    if (HasFatalFailure()) return;

    // --- life three: the middle answers, to whichever end the road brings
    // It thanks the old man at the city gate and goes to the sandal maker's workshop.
    PlayALife("life 3 (middle or curious answers)", kCityGateSeed, Pick::Middle, true, {{"城门送别/ask", 1}});
    if (HasFatalFailure()) return;

    // --- life four: the first answers, over the ferry's log bridge and to the apothecary by the city gate
    PlayALife("life 4 (first answers)", kFerrySeed, Pick::First, false);
    if (HasFatalFailure()) return;

    // --- life five: the last or curious answers
    // It thanks the old man at the city gate; its road begins with the wolves and the pagoda.
    PlayALife("life 5 (last or curious answers)", kWolvesSeed, Pick::Last, true, {{"城门送别/ask", 1}});
    if (HasFatalFailure()) return;

    // --- life six: a restart inside its first event, then the developer panel's screens (with life five's
    // curious and named answers)
    NewLife("life 6 (developer panel, curious answers)", kDeveloperLifeSeed);
    if (HasFatalFailure()) return;
    ContinueAfterRestart();
    if (HasFatalFailure()) return;
    VisitTheDeveloperScreens();
}
