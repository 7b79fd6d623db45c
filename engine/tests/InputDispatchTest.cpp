/*
 * Feeds pointer, key and text events to an EventSystem and checks what reaches the UI components
 * under them. A test builds a small canvas, raises events and steps the app frame by frame through
 * the fixture; components answer through handler interfaces or listeners, and the tests compare
 * the recorded calls in order. Taps are aimed by layout arithmetic, so their coordinates follow
 * from the positions and sizes the objects were made with. Clicks, holds and drags can come from
 * the same press, and the expected sequences show which of them it turns into.
 */
#include "UiTestSupport.h"

#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr float kDt = 1.f / 60.f;

// Records the pointer events it receives.
class Recorder : public ComponentOf<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerHoldHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnPointerHold(PointerEventData&) override { events.push_back("hold"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
    std::vector<std::string> events;
};

class InputDispatch : public ::testing::Test {
protected:
    void SetUp() override { canvas = UiTest::MakeCanvas("Canvas"); }
    void Frame() { app.Step(kDt); }
    // Press and release come before the same frame step, so a click has to be recognised without a
    // frame in between.
    void Tap(Vector2 p)
    {
        events.PointerDown(p);
        events.PointerUp(p);
        Frame();
    }

    App app;
    EventSystem events{app};
    GameObject* canvas = nullptr;
};

TEST_F(InputDispatch, AStillPressClicksAndAMovedPressDrags)
{
    Image* box = UiTest::MakeImage("Box", canvas, {500.f, 500.f}, {200.f, 200.f});
    auto* rec = box->GetGameObject()->AddComponent<Recorder>();

    events.PointerDown({500.f, 500.f});
    events.PointerMove({505.f, 500.f}); // within the drag threshold
    events.PointerUp({505.f, 500.f});
    Frame();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up", "click"}));

    rec->events.clear();
    events.PointerDown({500.f, 500.f});
    Frame();
    // 30 units is past the threshold, so this first move gives both begin and drag. The release
    // later gives up before end, and no click.
    events.PointerMove({530.f, 500.f});
    Frame();
    events.PointerMove({560.f, 500.f});
    events.PointerUp({560.f, 500.f});
    Frame();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
}

TEST_F(InputDispatch, DraggingAButtonInsideAScrollListMovesTheListAndClicksNothing)
{
    GameObject* view = UiTest::MakeImage("View", canvas, {540.f, 960.f}, {400.f, 400.f})->GetGameObject();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create("Content", view);
    // Hung from the view's top edge by a top pivot, so an anchoredPosition.y of 0 shows the start
    // of the content and a positive one scrolls further down it.
    content->Transform()->anchorMin = {0.f, 1.f};
    content->Transform()->anchorMax = {1.f, 1.f};
    content->Transform()->pivot = {0.5f, 1.f};
    content->Transform()->sizeDelta = {0.f, 1000.f};
    scroll->content = content->Transform();
    scroll->horizontal = false;
    // Without inertia the content stops where the pointer leaves it, which makes the final
    // position exact.
    scroll->inertia = false;
    Image* row = UiTest::MakeImage("Row", content, {200.f, -50.f}, {400.f, 100.f});
    row->GetGameObject()->Transform()->anchorMin = row->GetGameObject()->Transform()->anchorMax = {0.f, 1.f};
    int clicks = 0;
    row->GetGameObject()->AddComponent<Button>()->OnClick().AddListener([&] { ++clicks; });

    // The centre of the row: the view's top left corner is (540 - 200, 960 + 200) = (340, 1160),
    // and the row's centre lies 200 to the right and 50 below, at (540, 1110).
    const Vector2 start{540.f, 1110.f};
    events.PointerDown(start);
    Frame();
    for (int i = 1; i <= 4; ++i) {
        events.PointerMove(start + Vector2{0.f, 25.f * i});
        Frame();
    }
    events.PointerUp(start + Vector2{0.f, 100.f});
    Frame();
    EXPECT_EQ(clicks, 0);
    // Four moves of 25 add up to 100, and the content follows by the full distance, with nothing
    // lost to the drag threshold.
    EXPECT_NEAR(content->Transform()->anchoredPosition.y, 100.f, 1e-3f);

    // The row moved up with the content, so its centre is now at y = 1210, and a still tap there
    // clicks as usual.
    Tap({540.f, 1110.f + 100.f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputDispatch, AStillPressHeldLongEnoughSendsOneHold)
{
    auto* rec = UiTest::MakeImage("Box", canvas, {500.f, 500.f}, {200.f, 200.f})->GetGameObject()->AddComponent<Recorder>();
    events.PointerDown({500.f, 500.f});
    for (int i = 0; i < 45; ++i) Frame(); // 0.75 s
    events.PointerUp({500.f, 500.f});
    Frame();
    // There is one hold in the 0.75 s, and the release still clicks: a hold does not use up the
    // press.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "hold", "up", "click"}));
}

TEST_F(InputDispatch, ButtonListenersCanBeRemovedEvenFromInsideAClick)
{
    Image* image = UiTest::MakeImage("Ok", canvas, {500.f, 500.f}, {200.f, 100.f});
    auto* button = image->GetGameObject()->AddComponent<Button>();
    std::vector<std::string> calls;
    int second = 0;
    // The ids are captured by reference because they are known only after AddListener returns; the
    // click that reads them comes later.
    const int first = button->OnClick().AddListener([&] {
        calls.push_back("first");
        button->OnClick().RemoveListener(first);
        button->OnClick().RemoveListener(second);
    });
    second = button->OnClick().AddListener([&] { calls.push_back("second"); });
    button->OnClick().AddListener([&] { calls.push_back("third"); });

    Tap({500.f, 500.f});
    Tap({500.f, 500.f});
    // On the first tap, first removes itself and second, whose turn has not come yet, and third
    // still runs. On the second tap only third is left.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
}

TEST_F(InputDispatch, ButtonsClickOnlyWhenInteractableAndTintByState)
{
    Image* image = UiTest::MakeImage("Ok", canvas, {500.f, 500.f}, {200.f, 100.f});
    auto* button = image->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    Frame();

    events.PointerDown({500.f, 500.f});
    Frame();
    EXPECT_EQ(image->Tint(), button->colors.pressedColor);
    events.PointerUp({500.f, 500.f});
    Frame();
    EXPECT_EQ(clicks, 1);

    // The group sits on the canvas, above the button, so it disables the button without touching
    // the button's own flag.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({500.f, 500.f});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->Tint(), button->colors.disabledColor);

    // Opening the group again leaves the button's own flag as the only thing that can block the
    // next tap.
    group->interactable = true;
    button->SetInteractable(false);
    Tap({500.f, 500.f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputDispatch, ToggleGroupKeepsExactlyOneOn)
{
    GameObject* groupObject = GameObject::Create("Group", canvas);
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        Image* img = UiTest::MakeImage("T" + std::to_string(i), canvas, {200.f + 200.f * i, 300.f}, {100.f, 100.f});
        auto* t = img->GetGameObject()->AddComponent<Toggle>();
        t->isOn = i == 0;
        t->SetGroup(group);
        toggles.push_back(t);
    }
    Frame();
    std::vector<std::string> changes;
    toggles[1]->OnValueChanged().AddListener([&](bool on) { changes.push_back(on ? "1 on" : "1 off"); });

    // Toggle i is centred at x = 200 + 200 * i, so 400 hits the second toggle and 600 the third.
    Tap({400.f, 300.f});
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    Tap({400.f, 300.f}); // the only one on stays on
    EXPECT_TRUE(toggles[1]->IsOn());
    Tap({600.f, 300.f});
    // The repeated tap on the same toggle changed nothing and called no listener; the off comes
    // from the tap on the third toggle.
    EXPECT_EQ(changes, (std::vector<std::string>{"1 on", "1 off"}));

    group->allowSwitchOff = true;
    Tap({600.f, 300.f});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(InputDispatch, SliderFollowsThePointerFromTheFirstMove)
{
    GameObject* s = UiTest::MakeImage("Slider", canvas, {540.f, 500.f}, {400.f, 40.f})->GetGameObject();
    GameObject* fill = GameObject::Create("Fill", s);
    auto* slider = s->AddComponent<Slider>();
    slider->minValue = 0.f;
    slider->maxValue = 10.f;
    slider->wholeNumbers = true;
    slider->fillRect = fill->Transform();
    std::vector<float> values;
    slider->OnValueChanged().AddListener([&](float v) { values.push_back(v); });
    Frame();

    // The slider is 400 wide and centred on 540, so it starts at 340. An offset of 103 gives 103 /
    // 400 * 10 = 2.575, rounded to 3, and an offset of 300 gives 7.5, rounded to 8.
    events.PointerDown({340.f + 100.f, 500.f});
    events.PointerMove({340.f + 103.f, 500.f}); // below the drag threshold, still a drag for a slider
    events.PointerMove({340.f + 300.f, 500.f});
    events.PointerUp({340.f + 300.f, 500.f});
    Frame();
    EXPECT_EQ(values, (std::vector<float>{3.f, 8.f}));
    EXPECT_FLOAT_EQ(fill->Transform()->anchorMax.x, 0.8f);
}

TEST_F(InputDispatch, RecyclingListBindsOnlyTheRowsInView)
{
    GameObject* view = UiTest::MakeImage("View", canvas, {540.f, 960.f}, {400.f, 450.f})->GetGameObject();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->inertia = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    GameObject* content = GameObject::Create("Content", view);
    content->Transform()->anchorMin = {0.f, 1.f};
    content->Transform()->anchorMax = {1.f, 1.f};
    content->Transform()->pivot = {0.5f, 1.f};
    content->Transform()->sizeDelta = {0.f, 0.f};
    scroll->content = content->Transform();
    GameObject* item = GameObject::Create("Item", content);
    item->Transform()->anchorMin = {0.f, 1.f};
    item->Transform()->anchorMax = {1.f, 1.f};
    item->Transform()->sizeDelta = {0.f, 100.f};
    // The binder calls SetText on the Text of each row without a null check, so the template must
    // carry one.
    item->AddComponent<Text>();
    auto* list = view->AddComponent<RecyclingList>();
    list->itemTemplate = item;
    list->itemSize = 100.f;
    list->spacing = 10.f;
    std::vector<int> bound;
    list->SetBinder([&](GameObject* row, int index) {
        bound.push_back(index);
        row->GetComponent<Text>()->SetText("row " + std::to_string(index));
    });
    list->SetItemCount(1000);
    Frame();

    // Rows repeat every 100 + 10 = 110 units. Row 4 starts at 440, just inside the 450 tall view,
    // so five rows are in view, 0 to 4.
    EXPECT_EQ(list->VisibleRange(), (std::pair<int, int>{0, 5}));
    EXPECT_EQ(content->Transform()->RectSize().y, 1000 * 100.f + 999 * 10.f);
    list->JumpTo(500);
    Frame();
    EXPECT_EQ(list->VisibleRange().first, 500);
    ASSERT_NE(list->RowFor(500), nullptr);
    EXPECT_EQ(list->RowFor(500)->GetComponent<Text>()->GetText(), "row 500");
    EXPECT_LE(list->RowObjectCount(), 6u); // rows are recycled, not made per index
    // Five rows are bound at the start and five after the jump; the rows in between are never
    // bound.
    EXPECT_EQ(bound.size(), 10u);
}

TEST_F(InputDispatch, TypedTextGoesToTheSelectedInputFieldWithinItsLimit)
{
    Image* image = UiTest::MakeImage("Name", canvas, {540.f, 500.f}, {400.f, 80.f});
    auto* label = UiTest::MakeBox("Label", image->GetGameObject(), {200.f, 40.f}, {400.f, 80.f})->AddComponent<Text>();
    auto* field = image->GetGameObject()->AddComponent<InputField>();
    field->textComponent = label;
    field->characterLimit = 4;
    std::string ended;
    field->OnEndEdit().AddListener([&](const std::string& t) { ended = t; });
    Frame();

    events.TypeText("不选不写");
    Frame();
    EXPECT_EQ(field->GetText(), ""); // nothing is selected yet

    Tap({540.f, 500.f});
    events.TypeText("悟空");
    // The limit of 4 counts characters, not bytes: two are already in, only two of these four fit,
    // and Backspace then removes the last, leaving three.
    events.TypeText("八戒沙僧");
    events.KeyDown(KeyCode::Backspace);
    Frame();
    EXPECT_EQ(field->GetText(), "悟空八");
    EXPECT_EQ(label->GetText(), "悟空八");
    events.KeyDown(KeyCode::Return);
    Frame();
    EXPECT_EQ(ended, "悟空八");
    EXPECT_EQ(events.CurrentSelectedGameObject(), nullptr);
}

} // namespace

TEST_F(InputDispatch, AnInputHoldTakesEveryEventAndLetsAPressUnderWayGoWithoutAClick)
{
    Image* box = UiTest::MakeImage("Box", canvas, {500.f, 500.f}, {200.f, 200.f});
    auto* rec = box->GetGameObject()->AddComponent<Recorder>();
    bool holding = false;
    std::vector<InputEvent::Type> offered;
    // The callback is offered an event first, and its result decides whether the event is kept
    // from the game. holding is captured by reference, so the test can switch the hold without
    // setting the callback again.
    events.SetInputHold([&](const InputEvent& e) {
        offered.push_back(e.type);
        return holding;
    });

    // Pressed before the cover came up, released while it is there: no click.
    events.PointerDown({500.f, 500.f});
    Frame();
    holding = true;
    // The box has seen the press, so it still gets its up, but no click. The polled pointer and
    // key state shows neither the release nor the key.
    events.PointerUp({500.f, 500.f});
    events.KeyDown(KeyCode::Space);
    Frame();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(events.PointerPressed());
    EXPECT_FALSE(events.PointerUpThisFrame());
    EXPECT_FALSE(events.GetKeyDown(KeyCode::Space));

    rec->events.clear();
    Tap({500.f, 500.f});
    EXPECT_TRUE(rec->events.empty());

    // Once it is gone the game has its input again.
    holding = false;
    Tap({500.f, 500.f});
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up", "click"}));
    // One press, then a release and a key, then two taps of two events each: 1 + 2 + 4 = 7.
    EXPECT_EQ(offered.size(), 7u) << "every event is offered, held or not";
}
