#pragma once

#include "engine/render/FontLibrary.h"
#include "engine/testing/HeadlessScreen.h"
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
        screen = std::make_unique<Engine::Testing::HeadlessScreen>(); // the default content pack
        harness = &screen->GetHarness();
        ui = &screen->Ui();
        driver = &screen->Driver();
        host = std::make_unique<Corvale::Framework::Runtime::FrameworkHost>(harness->GetApp(), harness->ContentDir(),
                                                                            harness->DataDir());
        host->BuildScene();
        ASSERT_TRUE(harness->StepUntil([] { return CoreHotFix::UI() != nullptr; }, 60, "the UI manager"));
        harness->StepFrames(2); // the mask template arrives
    }
    void TearDown() override
    {
        host.reset();
        screen.reset();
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

    // The screen as drawn now against its reference picture events/tests/data/screens/<name>.png.
    void ExpectMatchesReference(const std::string& name)
    {
        const std::string mismatch =
            screen->CompareWithReference(std::filesystem::path(HALVEK_TEST_DATA_DIR) / "screens" / (name + ".png"));
        EXPECT_TRUE(mismatch.empty()) << mismatch;
    }

    std::unique_ptr<Engine::Testing::HeadlessScreen> screen;
    Engine::Testing::Harness* harness = nullptr;
    Engine::UiSystem* ui = nullptr;
    Engine::Testing::UiDriver* driver = nullptr;
    std::unique_ptr<Corvale::Framework::Runtime::FrameworkHost> host;
};

} // namespace Halvek::Testing
