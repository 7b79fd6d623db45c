/*
 * Checks that a pointer query sees the UI as it stands now, even when the same spot was asked
 * about before the UI changed. One test runs a table of changes: each row gets a new Screen, a
 * setup, a query, the change, and a second query at the same point. The first query matters as
 * much as the second, because it gives the event system a result it might keep. The other test
 * sends real presses and counts button clicks while things are switched off and on.
 */
#include "UiTestSupport.h"

#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Engine;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr Vector2 kSpot{300.f, 300.f};
constexpr Vector2 kRowSpot{700.f, 300.f}; // inside the masked view

// A screen the pointer has already been asked about, so that whatever it kept from that tap is what
// each change below has to overturn: Back under Panel's Front, a popup canvas below them both, and a
// masked view with one row.
struct Screen {
    // The initializers run in declaration order: events needs app, the widgets need their parents,
    // and later siblings lie on top, so Front wins over Back at kSpot.
    App app;
    EventSystem events{app};
    GameObject* canvas = UiTest::MakeCanvas("Canvas");
    Image* back = UiTest::MakeImage("Back", canvas, kSpot, {100.f, 100.f});
    // Centred at half its size, the box begins at the canvas's corner, so kSpot means the same
    // point inside Panel as on the canvas.
    GameObject* panel = UiTest::MakeBox("Panel", canvas, {540.f, 960.f}, {1080.f, 1920.f});
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    Image* front = UiTest::MakeImage("Front", panel, kSpot, {100.f, 100.f});
    // Order -1 sorts Popup under Canvas, though it was made later.
    GameObject* popup = UiTest::MakeCanvas("Popup", -1);
    Image* cover = UiTest::MakeImage("Cover", popup, kSpot, {100.f, 100.f});
    Image* view = UiTest::MakeImage("View", canvas, kRowSpot, {100.f, 100.f});
    // Centred at 50, 50 in a 100 by 100 view, the row fills it exactly and is hit in its place.
    Image* row = UiTest::MakeImage("Row", view->GetGameObject(), {50.f, 50.f}, {100.f, 100.f});

    Screen() { view->GetGameObject()->AddComponent<Mask>(); }

    // Asks what a tap would hit without pressing anything; the dash stands for no hit.
    std::string HitAt(Vector2 p) const
    {
        const GameObject* hit = events.TapAt(p).hit;
        return hit ? hit->Name() : "-";
    }
};

struct Change {
    const char* what;
    std::function<void(Screen&)> setup; // before the first tap
    std::function<void(Screen&)> change;
    Vector2 at;
    const char* before;
    const char* after;
};

TEST(UiHitTest, ATapAfterEachKindOfChangeHitsWhatIsThereNow)
{
    const auto none = [](Screen&) {};
    const Change changes[] =
        {
            {"a widget added on top", none,
             [](Screen& s) {
        UiTest::MakeImage("Added", s.panel, kSpot, {10.f, 10.f});
             },
             kSpot, "Front", "Added"},
            {"a copy instantiated on top", none,
             [](Screen& s) { GameObject::Instantiate(*s.front->GetGameObject(), s.panel)->SetName("Copy"); }, kSpot, "Front",
             "Copy"},
            {"a widget destroyed at once", none, [](Screen& s) { GameObject::DestroyImmediate(s.front->GetGameObject()); }, kSpot,
             "Front", "Back"},
            {"a widget destroyed at the frame's end", none,
             [](Screen& s) {
        GameObject::Destroy(s.panel);
        // Destroy is deferred, so a frame has to run before the panel is gone.
        s.app.Step(kDt);
             },
             kSpot, "Front", "Back"},
                 {"a graphic removed from its widget", none,
                  [](Screen& s) {
        // This removes the Image component alone and leaves the Front object in place.
        GameObject::Destroy(s.front);
        s.app.Step(kDt);
                  },
                  kSpot, "Front", "Back"},
        {"a widget moved under another parent", none, [](Screen& s) { s.back->GetGameObject()->SetParent(s.panel); }, kSpot,
         "Front", "Back"},
        {"a widget moved among its siblings", none, [](Screen& s) { s.back->GetGameObject()->SetAsLastSibling(); }, kSpot,
         "Front", "Back"},
        {"a panel deactivated", none, [](Screen& s) { s.panel->SetActive(false); }, kSpot, "Front", "Back"},
        {"a panel activated", [](Screen& s) { s.panel->SetActive(false); }, [](Screen& s) { s.panel->SetActive(true); }, kSpot,
         "Back", "Front"},
        {"a graphic disabled", none, [](Screen& s) { s.front->SetEnabled(false); }, kSpot, "Front", "Back"},
        {"a graphic enabled", [](Screen& s) { s.front->SetEnabled(false); }, [](Screen& s) { s.front->SetEnabled(true); }, kSpot,
         "Back", "Front"},
        {"raycast target switched off", none, [](Screen& s) { s.front->raycastTarget = false; }, kSpot, "Front", "Back"},
        {"raycast target switched on", [](Screen& s) { s.front->raycastTarget = false; },
         [](Screen& s) { s.front->raycastTarget = true; }, kSpot, "Back", "Front"},
        {"a group stops blocking", none, [](Screen& s) { s.group->blocksRaycasts = false; }, kSpot, "Front", "Back"},
        {"a group inside ignores the one above",
         [](Screen& s) {
        // Panel's group lets taps through and Front's new group still follows it, so Back is hit
        // until Front's group ignores its parents.
        s.group->blocksRaycasts = false;
        s.front->GetGameObject()->AddComponent<CanvasGroup>();
         },
         [](Screen& s) { s.front->GetGameObject()->GetComponent<CanvasGroup>()->ignoreParentGroups = true; }, kSpot, "Back",
         "Front"},
        {"a group added that does not block", none,
         [](Screen& s) { s.front->GetGameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, kSpot, "Front",
         "Back"},
        {"a group disabled", [](Screen& s) { s.group->blocksRaycasts = false; }, [](Screen& s) { s.group->SetEnabled(false); },
         kSpot, "Back", "Front"},
        {"a canvas sorted above", none, [](Screen& s) { s.popup->GetComponent<Canvas>()->sortingOrder = 10; }, kSpot, "Front",
         "Cover"},
        {"a nested canvas starts sorting on its own",
         [](Screen& s) {
        // An order of 20 has no effect while overrideSorting is off; switching it on lifts Back
        // over Front.
        auto* nested = s.back->GetGameObject()->AddComponent<Canvas>();
        nested->overrideSorting = false;
        nested->sortingOrder = 20;
         },
         [](Screen& s) { s.back->GetGameObject()->GetComponent<Canvas>()->overrideSorting = true; }, kSpot, "Front", "Back"},
        {"a canvas added above", none,
         [](Screen&) {
        UiTest::MakeImage("OnNewCanvas", UiTest::MakeCanvas("NewCanvas", 30), kSpot, {10.f, 10.f});
         },
         kSpot, "Front", "OnNewCanvas"},
        {"a widget moved away", none,
         [](Screen& s) {
        s.front->Transform()->anchoredPosition = {900.f, 900.f};
         },
         kSpot, "Front", "Back"},
        {"a widget moved under the pointer",
         none,
         [](Screen& s) {
        s.front->Transform()->anchoredPosition = {900.f, 1500.f};
         },
         {900.f, 1500.f},
         "-",
         "Front"},
        {"a row moved out of its view", none,
         [](Screen& s) {
        // View covers x 650 to 750 on the canvas. A local x of 150 puts Row at 750 to 850, so at
        // 700 only View is left.
        s.row->Transform()->anchoredPosition = {150.f, 50.f};
         },
         kRowSpot, "Row", "View"},
        {"a mask moved away from the row it clips", none,
         [](Screen& s) {
        // The row stays where it is on the canvas: the clip must follow the mask.
        s.view->Transform()->anchoredPosition = {kRowSpot.x + 200.f, kRowSpot.y};
        // View's left edge goes from 650 to 850, so -150 keeps Row's centre at 700. The mask now
        // lets through only 850 to 950, and the tap at 700 finds neither.
        s.row->Transform()->anchoredPosition = {-150.f, 50.f};
         },
         kRowSpot, "Row", "-"},
        {"a masked view moved, its row along",
         none,
         [](Screen& s) {
        // View now covers 740 to 840. The tap at 790 lies outside the old clip, which ended at
        // 750, so a clip kept from the first query would miss Row.
        s.view->Transform()->anchoredPosition = {kRowSpot.x + 90.f, kRowSpot.y};
         },
         {kRowSpot.x + 90.f, kRowSpot.y},
         "-",
         "Row"},
        };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A new Screen for each row keeps one change from leaking into the next.
        Screen s;
        c.setup(s);
        EXPECT_EQ(s.HitAt(c.at), c.before);
        c.change(s);
        EXPECT_EQ(s.HitAt(c.at), c.after);
    }
}

TEST(UiHitTest, RealTapsClickAButtonAfterItsTreeChangedBetweenThem)
{
    Screen s;
    int clicks = 0;
    s.front->GetGameObject()->AddComponent<Button>()->OnClick().AddListener([&] { ++clicks; });
    const auto tap = [&] {
        s.events.PointerDown(kSpot);
        s.events.PointerUp(kSpot);
        s.app.Step(kDt);
    };
    // True restores the state a new Screen starts in, and false must stop the click; for the popup
    // that means order 10, which puts Cover over the button.
    const std::function<void(bool)> toggles[] = {
        [&](bool on) { s.panel->SetActive(on); },
        [&](bool on) { s.front->raycastTarget = on; },
        [&](bool on) { s.group->blocksRaycasts = on; },
        [&](bool on) { s.group->interactable = on; },
        [&](bool on) { s.front->GetGameObject()->GetComponent<Button>()->interactable = on; },
        [&](bool on) { s.popup->GetComponent<Canvas>()->sortingOrder = on ? -1 : 10; },
    };
    // One Screen serves the whole loop, so each toggle must be back on before the next begins. The
    // count is 1 after the first tap, stays 1 while off, reaches 2 when on again, and is then
    // reset.
    for (std::size_t i = 0; i < std::size(toggles); ++i) {
        SCOPED_TRACE(i);
        tap();
        EXPECT_EQ(clicks, 1);
        toggles[i](false);
        tap();
        EXPECT_EQ(clicks, 1);
        toggles[i](true);
        tap();
        EXPECT_EQ(clicks, 2);
        clicks = 0;
    }
}

} // namespace
