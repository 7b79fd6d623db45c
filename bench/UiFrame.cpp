// One frame of a busy screen on the software renderer: 500 widgets (400 images, a quarter of them
// buttons, and 100 texts) drawn offscreen and a tap dispatched through the event system.

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiDrawPass.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Engine;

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
    for (auto _ : state) {
        screen.ui.DrawTo(*screen.renderer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UiDrawFrame)->Unit(benchmark::kMillisecond);

void BM_UiDispatchTap(benchmark::State& state)
{
    Screen screen;
    screen.ui.SetRenderer(nullptr);
    for (auto _ : state) {
        screen.ui.Events().PointerDown({30.f, 40.f});
        screen.ui.Events().PointerUp({30.f, 40.f});
        screen.ui.Events().Process();
    }
    state.counters["clicks"] = screen.clicks;
}
BENCHMARK(BM_UiDispatchTap)->Unit(benchmark::kMillisecond);

void BM_UiWholeFrame(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) {
        screen.ui.Events().PointerDown({30.f, 40.f});
        screen.ui.Events().PointerUp({30.f, 40.f});
        screen.app.Step(1.f / 60.f);
    }
}
BENCHMARK(BM_UiWholeFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
