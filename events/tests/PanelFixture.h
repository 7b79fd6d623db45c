#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/testing/Harness.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/FrameworkHost.h"
#include "framework/ui/UIComponent.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <filesystem>
#include <memory>
#include <string>

namespace Halvek::Testing {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;
using Corvale::Framework::Runtime::HotFix::UI::UIComponent;

// Boots the framework headless on the default content pack with the UI drawn offscreen, so that panels
// open from their real templates and taps go through the real pointer dispatch (UiDriver).
class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::AudioSystem::SetUseNullDevice(true);
        Engine::Testing::HarnessOptions options;
        options.contentDir = HALVEK_CONTENT_DIR;
        harness = std::make_unique<Engine::Testing::Harness>(options);
        Engine::SpriteLibrary::Instance().SetContentRoot(options.contentDir);
        ui = std::make_unique<Engine::UiSystem>(harness->GetApp());
        driver = std::make_unique<Engine::Testing::UiDriver>(harness->GetApp(), *ui, harness->Dt());
        host = std::make_unique<Corvale::Framework::Runtime::FrameworkHost>(harness->GetApp(), options.contentDir,
                                                                           harness->DataDir());
        host->BuildScene();
        ASSERT_TRUE(harness->StepUntil([] { return CoreHotFix::UI() != nullptr; }, 60, "the UI manager"));
        harness->StepFrames(2); // the mask template arrives
    }
    void TearDown() override
    {
        host.reset();
        driver.reset();
        ui.reset();
        harness.reset();
        Engine::SpriteLibrary::Instance().Clear();
    }

    UIComponent& UI() { return *CoreHotFix::UI(); }
    void Step(int frames = 1) { harness->StepFrames(frames); }
    void StepSeconds(float seconds) { harness->StepSeconds(seconds); }
    // Opens a panel (mode Cover) and steps until its template has arrived and it is open.
    template <class T>
    T* OpenPanel(const std::any& userData = {})
    {
        UI().Open<T>(OpenMode::Cover, userData);
        harness->StepUntil([this] { return UI().Get<T>() != nullptr; }, 30, "the panel to open");
        return UI().Get<T>();
    }
    // A tap on the widget at `path` (below the UI root's open-panel parent, e.g. "ConfirmPanel/Rim/Options/Confirm").
    bool Tap(const std::string& path) { return driver->Click("/UIRoot/Root/" + path); }
    bool HasFont() const { return Engine::FontLibrary::Instance().HasFont(); }

    // Draws the screen and compares it with the stored picture events/tests/data/screens/<name>.png (kept
    // as the reference of how the panel looks). HALVEK_WRITE_REFERENCE=1 writes the pictures anew. Font
    // hinting may move a few edge pixels; the picture itself must not change.
    void ExpectMatchesReference(const std::string& name)
    {
        auto picture = Engine::Renderer::Offscreen();
        ASSERT_NE(picture, nullptr);
        ui->DrawTo(*picture);
        const std::filesystem::path reference = std::filesystem::path(HALVEK_TEST_DATA_DIR) / "screens" / (name + ".png");
        if (std::getenv("HALVEK_WRITE_REFERENCE")) {
            std::filesystem::create_directories(reference.parent_path());
            ASSERT_TRUE(picture->SavePng(reference));
        }
        SDL_Surface* loaded = IMG_Load(reference.string().c_str());
        ASSERT_NE(loaded, nullptr) << "missing " << reference << " (run once with HALVEK_WRITE_REFERENCE=1)";
        SDL_Surface* stored = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        SDL_Surface* now = SDL_ConvertSurfaceFormat(picture->Surface(), SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_EQ(stored->w, now->w);
        ASSERT_EQ(stored->h, now->h);
        long differing = 0;
        double total = 0.0;
        for (int y = 0; y < now->h; ++y) {
            const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(now->pixels) + y * now->pitch);
            const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(stored->pixels) + y * stored->pitch);
            for (int x = 0; x < now->w; ++x) {
                int d = 0;
                for (int shift = 0; shift <= 16; shift += 8)
                    d = std::max(d, std::abs(static_cast<int>((a[x] >> shift) & 0xFF) - static_cast<int>((b[x] >> shift) & 0xFF)));
                total += d;
                if (d > 48) ++differing;
            }
        }
        const double pixels = static_cast<double>(now->w) * now->h;
        SDL_FreeSurface(stored);
        SDL_FreeSurface(now);
        EXPECT_LT(static_cast<double>(differing) / pixels, 0.005) << name;
        EXPECT_LT(total / pixels, 2.0) << name;
    }

    std::unique_ptr<Engine::Testing::Harness> harness;
    std::unique_ptr<Engine::UiSystem> ui;
    std::unique_ptr<Engine::Testing::UiDriver> driver;
    std::unique_ptr<Corvale::Framework::Runtime::FrameworkHost> host;
};

} // namespace Halvek::Testing
