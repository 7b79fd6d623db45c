// One fixed-dt frame of a screen test, headless and in a real window (run it under
// engine/testing/run-on-virtual-display.sh, or on a desktop): what drawing and presenting in the window
// adds to a long scripted test, for a few cadences. The screen is a busy one: 300 images, a quarter of
// them buttons, and 60 texts.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/testing/HeadlessScreen.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace Engine;
using Engine::Testing::HeadlessScreen;
using Engine::Testing::ScreenMode;

void Fill(GameObject* root)
{
    root->Transform()->anchorMin = {0.f, 0.f};
    root->Transform()->anchorMax = {1.f, 1.f};
    root->Transform()->sizeDelta = {0.f, 0.f};
    root->AddComponent<Canvas>();
    for (int i = 0; i < 300; ++i) {
        GameObject* o = GameObject::Create("Image" + std::to_string(i), root);
        RectTransform* t = o->Transform();
        t->anchorMin = t->anchorMax = {0.f, 0.f};
        t->anchoredPosition = {30.f + static_cast<float>(i % 20) * 54.f, 40.f + static_cast<float>(i / 20) * 70.f};
        t->sizeDelta = {48.f, 60.f};
        o->AddComponent<Image>()->color = Color{static_cast<float>(i % 7) / 7.f, 0.5f, 0.6f, 1.f};
        if (i % 4 == 0) o->AddComponent<Button>();
    }
    for (int i = 0; i < 60; ++i) {
        GameObject* o = GameObject::Create("Text" + std::to_string(i), root);
        RectTransform* t = o->Transform();
        t->anchorMin = t->anchorMax = {0.f, 0.f};
        t->anchoredPosition = {140.f + static_cast<float>(i % 4) * 270.f, 1100.f + static_cast<float>(i / 4) * 50.f};
        t->sizeDelta = {260.f, 40.f};
        auto* text = o->AddComponent<Text>();
        text->text = "第" + std::to_string(i) + "回 取经路上";
        text->fontSize = 28;
    }
}

void BM_ScreenTestFrame(benchmark::State& state)
{
    const bool window = state.range(0) != 0;
    std::unique_ptr<HeadlessScreen> screen;
    try {
        screen = std::make_unique<HeadlessScreen>(Testing::HarnessOptions{}, window ? ScreenMode::Window : ScreenMode::Headless);
    } catch (const std::runtime_error& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (window) screen->SetPresentEvery(static_cast<int>(state.range(1)));
    GameObject* root = GameObject::Create("Canvas");
    Fill(root);
    screen->Driver().Step(2); // wakes everything and fills the glyph cache
    for (auto _ : state) screen->Driver().Step();
    state.SetLabel(window ? "window, presenting 1 frame in " + std::to_string(state.range(1)) : "headless");
    GameObject::Destroy(root);
    screen->Driver().Step();
}
BENCHMARK(BM_ScreenTestFrame)->Args({0, 1})->Args({1, 1})->Args({1, 4})->Args({1, 10})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
