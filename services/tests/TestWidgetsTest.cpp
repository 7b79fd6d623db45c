// The developer's test widgets on small inline templates, headless: the scripture game's tuning button,
// the canvas button, the Z key that starts a graph, the event chooser and the spinner, each inert in a
// player's build.

#include "hub/tests/HubFixture.h"

#include "challenges/SpellDebugPara.h"
#include "challenges/SpellGamePara.h"
#include "challenges/SpellPanel.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/UiTemplate.h"
#include "events/graph/EventDataBase.h"
#include "events/graph/EventGraphLoader.h"
#include "events/graph/EventTree.h"
#include "events/graph/OccurEvePara.h"
#include "framework/ui/MessageReceiver.h"
#include "services/devtools/DevWidgetTemplates.h"
#include "services/devtools/TestBtn.h"
#include "services/devtools/TestEventTree.h"
#include "services/devtools/TestOccurEvent.h"
#include "services/devtools/TestRotate.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

// Builds widgets by hand at the scene's root and keeps a Ref to what it built, so that teardown
// can clear away whatever a test left when an assertion ended it early.
class TestWidgetsTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        // BuildButton names its widgets by type, so the templates have to be registered before the
        // first build.
        UI::RegisterDevWidgetTemplates();
    }
    void TearDown() override
    {
        for (const auto& o : built) Engine::GameObject::Destroy(o.Get());
        // A static raw pointer: the tree it names is held by a widget or a local shared_ptr, so it
        // must not be carried into the next test.
        Event::EventTree::currentEvent = nullptr;
        HubFixture::TearDown();
    }

    // A button of its own canvas over every panel, carrying `widget` (a template component with its
    // fields), at the scene's root as "/Dev".
    template <class T>
    T* BuildButton(const nlohmann::json& widget)
    {
        // The high sorting order puts the button above the game's panels, so the driver's click on
        // "/Dev" reaches it and not a panel beneath.
        const nlohmann::json tree = {{"name", "Dev"},
                                     {"rect", {{"sizeDelta", {240, 120}}, {"anchoredPosition", {0, 700}}}},
                                     {"components",
                                      {{{"type", "Canvas"}, {"overrideSorting", true}, {"sortingOrder", 30000}},
                                       {{"type", "Image"}},
                                       {{"type", "Button"}},
                                       widget}}};
        int errors = 0;
        Engine::GameObject* o = Engine::UiTemplate::Build(tree, nullptr, "test", &errors);
        EXPECT_EQ(errors, 0);
        if (o == nullptr) return nullptr;
        // Recorded before the component is looked up, so the object is cleared away even when the
        // lookup gives null and the test stops.
        built.push_back(o);
        return o->GetComponent<T>();
    }
    // The smallest graph with a connection: it begins at "s" and leads to "t". Each call parses a
    // new tree, so a case never meets one that an earlier case has already run.
    static std::shared_ptr<Event::EventTree> Graph()
    {
        std::vector<Engine::DataError> errors;
        auto tree = Event::EventGraphLoader::Parse(
            R"({"guid": "dev", "prime": "s", "nodes": [{"id": "s", "kind": "StatementNode"}, {"id": "t", "kind": "StatementNode"}],
                "connections": [{"from": "s", "to": "t"}]})",
            "dev.json", errors);
        EXPECT_TRUE(errors.empty());
        return tree;
    }
    // Picks the given keys out of everything sent on the channel, keeping the order of sending and
    // any repeats. Callers can therefore check sequence as well as presence, undisturbed by
    // unrelated messages.
    std::vector<std::string> Sent(std::initializer_list<const char*> keys) const
    {
        std::vector<std::string> out;
        for (const auto& k : channel.sent) {
            if (std::find_if(keys.begin(), keys.end(), [&](const char* key) { return k == key; }) != keys.end()) out.push_back(k);
        }
        return out;
    }

    // Refs and not raw pointers, because many tests destroy their objects themselves before
    // teardown goes through the list.
    std::vector<Engine::Ref<Engine::GameObject>> built;
};

TEST_F(TestWidgetsTest, TheSpellTuningButtonSetsWhatTheGameNeedsAndShows)
{
    Engine::Build::ScopedDeveloper build(true);
    // The first case leaves the fields out and so pins the widget's defaults, speed 20 and a need
    // of 15. The second sets both, and its need of 40.4 is shown without the fraction, as 40.
    const struct {
        nlohmann::json widget;
        float speed;
        const char* shown;
    } cases[] = {
        {{{"type", "SpellDebugPara"}}, 20.f, "15"},
        {{{"type", "SpellDebugPara"}, {"DurationNeed", 40.4}, {"Speed", 1}}, 1.f, "40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        SpellPanel* panel = OpenPanel<SpellPanel>(std::any(SpellGamePara()));
        ASSERT_NE(panel, nullptr);
        // The click changes a running game, so the first board has to be ready for taps before the
        // button is pressed.
        ASSERT_TRUE(harness->StepUntil([panel] { return panel->Game().Tappable(0); }, 600, "the first board"));
        auto* widget = BuildButton<SpellDebugPara>(c.widget);
        ASSERT_NE(widget, nullptr);
        // Initialised by hand, so the button is ready without waiting for a frame to start the
        // widget.
        widget->InitComponent();
        ASSERT_TRUE(driver->Click("/Dev"));
        EXPECT_FLOAT_EQ(panel->Game().ChangeSpeed(), c.speed);
        EXPECT_EQ(Text("SpellPanel/Rim/UpRim/TimeBkg/Time"), c.shown);
        // The next case builds another "/Dev", and the path must lead to that one.
        Engine::GameObject::Destroy(widget->GetGameObject());
        UI().Close<SpellPanel>();
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<SpellPanel>() == nullptr; }, 60, "the close"));
    }
}

TEST_F(TestWidgetsTest, TheCanvasButtonWithoutACameraOnlyLogsAndIsInertForAPlayer)
{
    // Only a developer's build with camera control switched on gets as far as missing the camera.
    // The other two rows turn off one condition each and expect silence.
    const struct {
        bool controlCamera;
        bool developer;
        bool logs;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.controlCamera << c.developer);
        // Lives to the end of the round, so building, starting and clicking all happen under the
        // same flavour.
        Engine::Build::ScopedDeveloper build(c.developer);
        auto* widget = BuildButton<UI::TestBtn>({{"type", "TestBtn"}, {"ControlCamera", c.controlCamera}});
        ASSERT_NE(widget, nullptr);
        Step(); // it hooks its button when it starts
        // Holds for the player's build too: what keeps the widget inert there is the tap doing
        // nothing, not a skipped initialisation.
        EXPECT_TRUE(widget->IsInited());
        // Opened after the start, so a line logged while the widget was set up cannot pass for an
        // answer to the click.
        Engine::LogCapture log;
        ASSERT_TRUE(driver->Click("/Dev"));
        EXPECT_EQ(log.Contains(Engine::LogLevel::Info, UI::TestBtn::kNoCamera), c.logs);
        Engine::GameObject::Destroy(widget->GetGameObject());
        Step();
    }
}

TEST_F(TestWidgetsTest, TheCanvasButtonLaysOutEveryCanvasAtOnce)
{
    Engine::Build::ScopedDeveloper build(true);
    auto* widget = BuildButton<UI::TestBtn>({{"type", "TestBtn"}});
    ASSERT_NE(widget, nullptr);
    Step();
    int errors = 0;
    // A column that stacks its children by their own heights. It starts with A alone, and the step
    // below lets it settle before B joins.
    Engine::GameObject* list = Engine::UiTemplate::Build(
        R"({"name": "List", "rect": {"sizeDelta": [200, 400]}, "components": [{"type": "Canvas"},
            {"type": "VerticalLayoutGroup", "childForceExpandHeight": false, "childControlHeight": false}],
            "children": [{"name": "A", "rect": {"sizeDelta": [200, 100]}}]})"_json,
        nullptr, "test", &errors);
    ASSERT_NE(list, nullptr);
    built.push_back(list);
    Step();
    // Added after the frame, so B still has the position it was created with, not the one the
    // column will give it.
    auto* b = Engine::GameObject::Create("B");
    b->SetParent(list);
    b->Transform()->SetSizeDelta({200, 100});
    const Engine::Vector2 before = b->Transform()->AnchoredPosition();
    // Called directly and not through the driver: no frame is stepped between the two readings, so
    // only the layout forced by the click can have moved B.
    widget->OnClick();
    EXPECT_NE(b->Transform()->AnchoredPosition(), before) << "placed under A without waiting for the frame";
}

TEST_F(TestWidgetsTest, TheZKeyStartsTheGraphSetOnItAndShowsItsCard)
{
    // The first row has all that is needed; each of the others takes away one thing: the graph,
    // the right key or the developer's build.
    const struct {
        bool graph;
        bool developer;
        Engine::KeyCode key;
        bool starts;
    } cases[] = {
        {true, true, Engine::KeyCode::Z, true},
        {false, true, Engine::KeyCode::Z, false},
        {true, true, Engine::KeyCode::X, false},
        {true, false, Engine::KeyCode::Z, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.graph << c.developer << static_cast<int>(c.key));
        Engine::Build::ScopedDeveloper build(c.developer);
        channel.sent.clear();
        // Cleared so that a tree started by the previous case cannot be mistaken for one started
        // by this key press.
        Event::EventTree::currentEvent = nullptr;
        Engine::GameObject* o = Engine::GameObject::Create("Keys");
        built.push_back(o);
        auto* widget = o->AddComponent<UI::TestEventTree>();
        if (c.graph) widget->CurEventTree = Graph();
        Event::EventTree* seenByCard = nullptr;
        // The handler writes to a local of this round by reference, so it has to be removed before
        // the round ends.
        UI().RegisterUIMessageReceiver("MainPanelCreateByInfo", MessageReceiver::Of(this, "card", [&](const std::any& p) {
                                           if (auto* t = std::any_cast<Event::EventTree*>(&p)) seenByCard = *t;
                                       }));
        // The widget gets a frame to start in before the key goes down.
        Step();
        driver->Press(c.key);
        Step(3);
        const std::vector<std::string> shown{"MainPanelClearMulInfos", "MainPanelCreateByInfo"};
        // The order counts: the old cards are cleared before the new one is created. Where nothing
        // may start, neither message is allowed.
        EXPECT_EQ(Sent({"MainPanelClearMulInfos", "MainPanelCreateByInfo"}), c.starts ? shown : std::vector<std::string>{});
        if (c.starts) {
            // The current event, the card's payload and the controller's graph must all be the
            // very tree set on the widget, not a copy of it.
            EXPECT_EQ(Event::EventTree::currentEvent, widget->CurEventTree.get());
            EXPECT_EQ(seenByCard, widget->CurEventTree.get());
            EXPECT_EQ(widget->Controller().graph, widget->CurEventTree);
        }
        // The receiver is named by its owner and key; the empty callback is only there to complete
        // the argument.
        UI().RemoveUIMessageReceiver("MainPanelCreateByInfo", MessageReceiver::Of(this, "card", [](const std::any&) {}));
        // A started graph is stopped while the widget still holds it. The case without a graph has
        // nothing to stop.
        if (widget->CurEventTree) widget->CurEventTree->Stop(true);
        Engine::GameObject::Destroy(o);
        Step();
    }
}

// Two libraries laid out to cover each way a note can drop out: repeated within a library (g1 and
// g3), repeated across libraries (g4 and g5), and empty (g2).
std::shared_ptr<const Event::EventDataBase> DataBase()
{
    std::vector<Engine::DataError> errors;
    auto db = Event::EventDataBase::Parse(R"({"libraries": [
        {"key": "a", "Name": "甲", "EventAssets": [
          {"Guid": "g1", "Asset": "Events/g1.json", "Note": "长安"},
          {"Guid": "g2", "Asset": "Events/g2.json", "Note": ""},
          {"Guid": "g3", "Asset": "Events/g3.json", "Note": "长安"},
          {"Guid": "g4", "Asset": "Events/g4.json", "Note": "流沙河"}]},
        {"key": "b", "Name": "乙", "EventAssets": [
          {"Guid": "g5", "Asset": "Events/g5.json", "Note": "流沙河"},
          {"Guid": "g6", "Asset": "Events/g6.json", "Note": "火焰山"}]}]})",
                                          "db.json", errors);
    EXPECT_TRUE(errors.empty());
    return db;
}

TEST_F(TestWidgetsTest, TheEventChooserListsEachNoteOnceWithItsFirstGraphAndFindsTheChosenOne)
{
    Engine::Build::ScopedDeveloper build(true);
    auto* widget = BuildButton<UI::TestOccurEvent>({{"type", "TestOccurEvent"}});
    ASSERT_NE(widget, nullptr);
    auto* dropdown = widget->GetGameObject()->AddComponent<Engine::Dropdown>();
    // An option from before, which the listing must replace and not add to: three options are
    // expected below, not four.
    dropdown->AddOptions({"旧的"});
    widget->AimEve = dropdown;
    widget->CurEventDataBase = DataBase();
    // The argument chooses the normal mode, in which the widget fills its lists and the dropdown
    // from the database.
    widget->Init(true);
    // In reading order g1 is new, g2 has no note, g3 repeats g1, g4 is new, g5 repeats g4 and g6
    // is new, which leaves three.
    EXPECT_EQ(widget->Notes, (std::vector<std::string>{"长安", "流沙河", "火焰山"}));
    // Runs parallel to the notes: the same index gives a note and the asset of the first graph
    // that carries it.
    EXPECT_EQ(widget->_eventTrees, (std::vector<std::string>{"Events/g1.json", "Events/g4.json", "Events/g6.json"}));
    ASSERT_EQ(dropdown->options.size(), 3u);
    EXPECT_EQ(dropdown->options[1].text, "流沙河");

    // The answer is an index into the notes, or -1 for a note that is not listed. The empty note
    // gives -1 as well, though g2 in the database has one.
    const struct {
        const char* note;
        int at;
    } lookups[] = {{"长安", 0}, {"火焰山", 2}, {"高老庄", -1}, {"", -1}};
    for (const auto& l : lookups) EXPECT_EQ(widget->OccurEvent(l.note), l.at) << l.note;

    // A tap only looks the note up: nothing is started.
    dropdown->SetValueWithoutNotify(1);
    channel.sent.clear();
    widget->OnClick();
    EXPECT_TRUE(Sent({"MainPanelOccurEvent"}).empty());
}

TEST_F(TestWidgetsTest, TheEventChooserWithoutADatabaseListsNothing)
{
    // Neither a database nor a dropdown is set, so the listing has to cope with both being null.
    auto* widget = BuildButton<UI::TestOccurEvent>({{"type", "TestOccurEvent"}, {"isNormal", true}});
    ASSERT_NE(widget, nullptr);
    widget->Init(true);
    EXPECT_TRUE(widget->Notes.empty());
    EXPECT_EQ(widget->OccurEvent("长安"), -1);
}

TEST_F(TestWidgetsTest, OutsideTheNormalModeATapHasTheJourneyStartTheGraphSetOnIt)
{
    const struct {
        bool graph;
        bool developer;
        bool sends;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.graph << c.developer);
        Engine::Build::ScopedDeveloper build(c.developer);
        auto* widget = BuildButton<UI::TestOccurEvent>({{"type", "TestOccurEvent"}});
        ASSERT_NE(widget, nullptr);
        if (c.graph) widget->CurEventTree = Graph();
        // Outside the normal mode the tap passes on the graph set on the widget; notes and
        // dropdown play no part, and none are given here.
        widget->Init(false);
        std::shared_ptr<Event::EventTree> started;
        // Counted as well as captured, so that a tap sending the message twice would fail.
        int received = 0;
        UI().RegisterUIMessageReceiver("MainPanelOccurEvent", MessageReceiver::Of(this, "occur", [&](const std::any& p) {
                                           ++received;
                                           if (auto* para = std::any_cast<UI::OccurEvePara>(&p)) started = para->CurEvent;
                                       }));
        ASSERT_TRUE(driver->Click("/Dev"));
        EXPECT_EQ(received, c.sends ? 1 : 0);
        if (c.sends) {
            // Compares the pointers: the journey is handed the widget's own tree.
            EXPECT_EQ(started, widget->CurEventTree);
        }
        // The handler refers to locals of this round, so it goes before they do.
        UI().RemoveUIMessageReceiver("MainPanelOccurEvent", MessageReceiver::Of(this, "occur", [](const std::any&) {}));
        Engine::GameObject::Destroy(widget->GetGameObject());
        Step();
    }
}

TEST_F(TestWidgetsTest, TheSpinnerTurnsBySpeedTimesTheAxisFacingTheViewerEachFrame)
{
    // The turn per frame is the speed times the axis's z part: 2 * 3 gives 6, while an axis of (1,
    // 1, 0) gives 5 * 0, no turn at all. An empty optional leaves the widget's own value alone, so
    // the first row tests the defaults.
    const struct {
        std::optional<float> speed;
        std::optional<UI::TestRotate::Vector3> axis;
        bool developer;
        float perFrame;
    } cases[] = {
        {std::nullopt, std::nullopt, true, 1.f}, // the defaults
        {2.f, UI::TestRotate::Vector3{0.f, 0.f, 3.f}, true, 6.f},
        {5.f, UI::TestRotate::Vector3{1.f, 1.f, 0.f}, true, 0.f}, // turns the flat canvas cannot show
        {std::nullopt, std::nullopt, false, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed.value_or(-1) << " " << c.developer);
        Engine::Build::ScopedDeveloper build(c.developer);
        Engine::GameObject* o = Engine::GameObject::Create("Spinner");
        built.push_back(o);
        auto* widget = o->AddComponent<UI::TestRotate>();
        if (c.speed) widget->Speed = *c.speed;
        if (c.axis) widget->axis = *c.axis;
        Step(); // it starts
        // Read after the starting frame, so whatever the widget turns while starting is left out
        // of the measure.
        const float before = o->Transform()->LocalRotation();
        Step(4);
        // Four frames are measured together, so the second row must have turned by 24. A turn made
        // only once, or one that grew from frame to frame, would not fit.
        EXPECT_FLOAT_EQ(o->Transform()->LocalRotation() - before, 4 * c.perFrame);
        Engine::GameObject::Destroy(o);
    }
}

} // namespace
} // namespace Halvek::Testing
