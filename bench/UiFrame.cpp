// One frame of a busy screen on the software renderer: 500 widgets (400 images, a quarter of them
// buttons, and 100 texts) drawn offscreen and a tap dispatched through the event system. Then a tap's
// hit test and dispatch on a tree shaped like the journey's screens (nested panels, a masked list, a
// popup canvas of its own, canvas groups), once with the tree unchanged between taps and once with a
// widget switched on or off before every tap, so that what the hit test collects is stale each time.

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiDrawPass.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Engine;

// Members are built in the order written, so the app and the renderer exist before the UiSystem
// that takes both, and they outlive it on the way down. The button listeners capture this to count
// clicks, so a Screen has to stay where it was built.
struct Screen {
    App app;
    std::unique_ptr<Renderer> renderer = Renderer::Offscreen();
    UiSystem ui{app, renderer.get()};
    int clicks = 0;

    Screen()
    {
        Log::SetStderrEnabled(false);
        GameObject* root = GameObject::Create("Canvas");
        root->Transform()->anchorMin = {0.f, 0.f};
        root->Transform()->anchorMax = {1.f, 1.f};
        root->Transform()->sizeDelta = {0.f, 0.f};
        root->AddComponent<Canvas>();
        // Twenty columns 54 apart and twenty rows 70 apart: image 23 is column 3, row 1, at {192,
        // 110}. Image 0 lands at {30, 40} and, as a multiple of four, carries a button, which is
        // why the benchmarks below tap exactly there.
        for (int i = 0; i < 400; ++i) {
            GameObject* o = GameObject::Create("Image" + std::to_string(i), root);
            RectTransform* t = o->Transform();
            t->anchorMin = t->anchorMax = {0.f, 0.f};
            t->anchoredPosition = {30.f + static_cast<float>(i % 20) * 54.f, 40.f + static_cast<float>(i / 20) * 70.f};
            t->sizeDelta = {48.f, 60.f};
            auto* image = o->AddComponent<Image>();
            image->color = Color{static_cast<float>(i % 7) / 7.f, 0.5f, 0.6f, 1.f};
            if (i % 4 == 0) o->AddComponent<Button>()->OnClick().AddListener([this] { ++clicks; });
        }
        // Four columns 270 apart, 25 rows 70 apart: text 5 is at {410, 150}. The texts lie across
        // the same area as the images, so they are taken out of raycasting and leave taps to the
        // images and buttons.
        for (int i = 0; i < 100; ++i) {
            GameObject* o = GameObject::Create("Text" + std::to_string(i), root);
            RectTransform* t = o->Transform();
            t->anchorMin = t->anchorMax = {0.f, 0.f};
            t->anchoredPosition = {140.f + static_cast<float>(i % 4) * 270.f, 80.f + static_cast<float>(i / 4) * 70.f};
            t->sizeDelta = {260.f, 60.f};
            auto* text = o->AddComponent<Text>();
            text->text = "第" + std::to_string(i) + "回 取经路上";
            text->fontSize = 28;
            text->raycastTarget = false;
        }
        app.Step(1.f / 60.f); // wakes everything and fills the glyph cache
    }
};

void BM_UiDrawFrame(benchmark::State& state)
{
    Screen screen;
    // The app is not stepped inside the loop, so each pass draws the same unchanged tree and only
    // drawing is timed.
    for (auto _ : state) {
        screen.ui.DrawTo(*screen.renderer);
        // Forces pending writes out to memory, so the compiler cannot treat the drawing's stores
        // as dead and drop them.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UiDrawFrame)->Unit(benchmark::kMillisecond);

void BM_UiDispatchTap(benchmark::State& state)
{
    Screen screen;
    // Detaches the renderer the Screen was built with, so that this benchmark is about events
    // alone.
    screen.ui.SetRenderer(nullptr);
    for (auto _ : state) {
        screen.ui.Events().PointerDown({30.f, 40.f});
        screen.ui.Events().PointerUp({30.f, 40.f});
        screen.ui.Events().Process();
    }
    // A plain total, not an average: it grows with the number of iterations. Each run builds its
    // own Screen, so it counts from zero.
    state.counters["clicks"] = screen.clicks;
}
BENCHMARK(BM_UiDispatchTap)->Unit(benchmark::kMillisecond);

void BM_UiWholeFrame(benchmark::State& state)
{
    Screen screen;
    // Nothing calls Process or DrawTo here. The tap is handed over first and the app's own step
    // does the rest, with the renderer still attached, so input has to come before Step to belong
    // to that frame.
    for (auto _ : state) {
        screen.ui.Events().PointerDown({30.f, 40.f});
        screen.ui.Events().PointerUp({30.f, 40.f});
        screen.app.Step(1.f / 60.f);
    }
}
BENCHMARK(BM_UiWholeFrame)->Unit(benchmark::kMillisecond);

// With both anchors and the pivot at the lower left, `at` is the widget's lower left corner
// measured from its parent's. Nested positions therefore simply add up, which the sums in the tree
// below rely on.
GameObject* Widget(const std::string& name, GameObject* parent, Vector2 at, Vector2 size)
{
    GameObject* o = GameObject::Create(name, parent);
    RectTransform* t = o->Transform();
    t->anchorMin = t->anchorMax = {0.f, 0.f};
    t->pivot = {0.f, 0.f};
    t->anchoredPosition = at;
    t->sizeDelta = size;
    return o;
}

// About 700 objects up to eight deep: a top bar of buttons, a party strip, a masked list of 60 rows
// (frame, icon, caption, a button inside a nested holder), a hand of cards, and a popup canvas sorting on
// its own above it all, hidden by its group. The tapped button is in the list, near the bottom of the
// drawing order's search from the top.
struct JourneyTree {
    // The app comes before the UiSystem that uses it, and the null renderer keeps drawing out of
    // these timings. As in Screen, a listener captures this, so the tree must not be moved.
    App app;
    UiSystem ui{app, nullptr};
    GameObject* toggled = nullptr;
    Vector2 tap{};
    int clicks = 0;

    JourneyTree()
    {
        Log::SetStderrEnabled(false);
        GameObject* root = GameObject::Create("Canvas");
        root->Transform()->anchorMin = {0.f, 0.f};
        root->Transform()->anchorMax = {1.f, 1.f};
        root->Transform()->sizeDelta = {0.f, 0.f};
        root->AddComponent<Canvas>();
        GameObject* screen = Widget("Screen", root, {0.f, 0.f}, {1080.f, 1920.f});
        screen->AddComponent<Image>();
        GameObject* bar = Widget("Bar", screen, {0.f, 1800.f}, {1080.f, 120.f});
        bar->AddComponent<Image>();
        for (int i = 0; i < 12; ++i) {
            GameObject* b = Widget("Bar" + std::to_string(i), bar, {static_cast<float>(i) * 90.f, 10.f}, {80.f, 100.f});
            b->AddComponent<Image>();
            b->AddComponent<Button>();
            Widget("Label", b, {0.f, 0.f}, {80.f, 30.f})->AddComponent<Text>()->text = "Bar";
        }
        GameObject* party = Widget("Party", screen, {0.f, 1500.f}, {1080.f, 280.f});
        for (int i = 0; i < 5; ++i) {
            GameObject* slot = Widget("Member" + std::to_string(i), party, {static_cast<float>(i) * 216.f, 0.f}, {200.f, 280.f});
            slot->AddComponent<Image>();
            for (int j = 0; j < 8; ++j)
                Widget("Part" + std::to_string(j), slot, {10.f, static_cast<float>(j) * 30.f}, {180.f, 28.f})
                    ->AddComponent<Image>();
        }
        GameObject* view = Widget("List", screen, {0.f, 300.f}, {1080.f, 1180.f});
        view->AddComponent<Image>();
        view->AddComponent<Mask>();
        // 60 rows of 80 make the 4800 of height, and the shift of -2800 puts row 35 (35 * 80 =
        // 2800) at the list's lower edge. The 1180 high view then shows rows 35 to 48 whole and
        // part of row 49, so the tapped row 40 is inside the mask.
        GameObject* content = Widget("Content", view, {0.f, -2800.f}, {1080.f, 4800.f});
        for (int i = 0; i < 60; ++i) {
            GameObject* row = Widget("Row" + std::to_string(i), content, {0.f, static_cast<float>(i) * 80.f}, {1080.f, 76.f});
            row->AddComponent<Image>();
            Widget("Icon", row, {10.f, 8.f}, {60.f, 60.f})->AddComponent<Image>();
            Widget("Caption", row, {80.f, 8.f}, {600.f, 60.f})->AddComponent<Text>()->text = "第" + std::to_string(i) + "站";
            GameObject* holder = Widget("Holder", row, {800.f, 0.f}, {260.f, 76.f});
            GameObject* go = Widget("Go", holder, {0.f, 8.f}, {240.f, 60.f});
            go->AddComponent<Image>();
            // Only row 40 counts its clicks, so a tap that lands on another row's button shows up
            // as a missing click.
            if (i == 40) go->AddComponent<Button>()->OnClick().AddListener([this] { ++clicks; });
            else go->AddComponent<Button>();
            Widget("Label", go, {0.f, 0.f}, {240.f, 60.f})->AddComponent<Text>()->text = "Go";
        }
        // Walks by creation order: in a row, Icon is child 0, Caption 1 and Holder 2, and Go is
        // the holder's only child. A widget added before Holder would shift these indices.
        GameObject* target = content->Child(40)->Child(2)->Child(0);
        GameObject* hand = Widget("Hand", screen, {0.f, 0.f}, {1080.f, 280.f});
        for (int i = 0; i < 8; ++i) {
            GameObject* card = Widget("Card" + std::to_string(i), hand, {static_cast<float>(i) * 130.f, 0.f}, {125.f, 280.f});
            card->AddComponent<Image>();
            card->AddComponent<Button>();
            for (int j = 0; j < 10; ++j) {
                GameObject* face = Widget("Face" + std::to_string(j), card, {5.f, static_cast<float>(j) * 26.f}, {115.f, 24.f});
                // Every other face takes raycasts (0, 2, 4, 6, 8), so the hit test meets both
                // kinds.
                face->AddComponent<Image>()->raycastTarget = j % 2 == 0;
                Widget("Text", face, {0.f, 0.f}, {115.f, 24.f})->AddComponent<Text>()->text = "卡";
            }
        }
        GameObject* popup = Widget("Popup", root, {0.f, 0.f}, {1080.f, 1920.f});
        auto* popupCanvas = popup->AddComponent<Canvas>();
        popupCanvas->overrideSorting = true;
        popupCanvas->sortingOrder = 10;
        // The popup covers the whole screen and sorts above it, so its group has to let raycasts
        // through: with blocking left on, the popup's image or one of its options would stand
        // between the tap and row 40.
        auto* group = popup->AddComponent<CanvasGroup>();
        group->alpha = 0.f;
        group->blocksRaycasts = false;
        popup->AddComponent<Image>();
        for (int i = 0; i < 40; ++i) {
            GameObject* o =
                Widget("Option" + std::to_string(i), popup, {40.f, 200.f + static_cast<float>(i) * 40.f}, {1000.f, 36.f});
            o->AddComponent<Image>();
            o->AddComponent<Button>();
            Widget("Label", o, {0.f, 0.f}, {1000.f, 36.f})->AddComponent<Text>()->text = "选项";
        }
        // The badge sits in the corner of the top bar, far from the list, so switching it changes
        // the tree without changing what the tap should hit.
        toggled = Widget("Badge", bar, {0.f, 0.f}, {20.f, 20.f});
        toggled->AddComponent<Image>();
        app.Step(1.f / 60.f);
        // Read after the step above, so the bounds are those of a tree that has run a frame.
        // Measured from Screen's corner, Go starts at x 800 and y 300 - 2800 + 3200 + 8 = 708, and
        // with its size of 240 by 60 the tap falls on {920, 738}.
        const Rect r = target->Transform()->WorldBounds();
        tap = {r.x + r.width / 2.f, r.y + r.height / 2.f};
    }
};

void BM_TapHitTestRepeated(benchmark::State& state)
{
    JourneyTree tree;
    // TapAt only looks up the target and no click follows. DoNotOptimize keeps the unused result
    // from being optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(tree.ui.Events().TapAt(tree.tap).hit);
}
BENCHMARK(BM_TapHitTestRepeated)->Unit(benchmark::kMicrosecond);

void BM_TapHitTestCold(benchmark::State& state)
{
    JourneyTree tree;
    bool on = true;
    for (auto _ : state) {
        // Flipped before use: the badge starts active, so the first pass switches it off, the next
        // on, and each SetActive is a real change. Its cost is part of the measured time.
        on = !on;
        tree.toggled->SetActive(on);
        benchmark::DoNotOptimize(tree.ui.Events().TapAt(tree.tap).hit);
    }
}
BENCHMARK(BM_TapHitTestCold)->Unit(benchmark::kMicrosecond);

void TapDispatch(benchmark::State& state, bool changeTree)
{
    JourneyTree tree;
    bool on = true;
    for (auto _ : state) {
        if (changeTree) {
            on = !on;
            tree.toggled->SetActive(on);
        }
        tree.ui.Events().PointerDown(tree.tap);
        tree.ui.Events().PointerUp(tree.tap);
        tree.ui.Events().Process();
    }
    // The tree is fresh for each run, so a sound run has exactly one click per iteration: 1000
    // iterations need 1000 clicks. Any other count means the timing measured something else, and
    // the run is reported as an error.
    if (tree.clicks != static_cast<int>(state.iterations())) state.SkipWithError("the tap missed its button");
    state.counters["clicks"] = tree.clicks;
}

void BM_TapDispatchRepeated(benchmark::State& state)
{
    TapDispatch(state, false);
}
BENCHMARK(BM_TapDispatchRepeated)->Unit(benchmark::kMicrosecond);

void BM_TapDispatchCold(benchmark::State& state)
{
    TapDispatch(state, true);
}
BENCHMARK(BM_TapDispatchCold)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
