#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/testing/Harness.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/FrameworkHost.h"
#include "framework/ui/UIComponent.h"

#include <gtest/gtest.h>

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

    std::unique_ptr<Engine::Testing::Harness> harness;
    std::unique_ptr<Engine::UiSystem> ui;
    std::unique_ptr<Engine::Testing::UiDriver> driver;
    std::unique_ptr<Corvale::Framework::Runtime::FrameworkHost> host;
};

} // namespace Halvek::Testing
