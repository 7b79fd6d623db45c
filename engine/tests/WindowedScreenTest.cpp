#include "UiTestSupport.h"

#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/testing/HeadlessScreen.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;
using Engine::Testing::HeadlessScreen;
using Engine::Testing::ScreenMode;

namespace {

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A button whose centre is off the window's pixel grid (the window shows the canvas at half size), so a
// tap that went through the window lands a unit or two beside it; and a slider to drag.
TEST(WindowedScreen, TapsAndDragsArriveAsMouseInputThroughTheWindow)
{
    if (!HeadlessScreen::WindowRequested())
        GTEST_SKIP() << "set HALVEK_TEST_WINDOW=1 on a display (ctest runs it on a virtual display of its own)";
    // Twice: closing a window leaves SDL so that the next screen can open one again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("window " + std::to_string(round + 1));
        HeadlessScreen screen;
        ASSERT_TRUE(screen.Windowed());
        GameObject* canvas = UiTest::MakeCanvas("Canvas");
        const Vector2 center{301.f, 701.f};
        auto* button = UiTest::MakeImage("Ok", canvas, center, {240.f, 120.f})->GetGameObject()->AddComponent<Button>();
        int clicks = 0;
        button->OnClick().AddListener([&] { ++clicks; });
        GameObject* s = UiTest::MakeImage("Slider", canvas, {540.f, 1400.f}, {400.f, 40.f})->GetGameObject();
        auto* slider = s->AddComponent<Slider>();
        slider->minValue = 0.f;
        slider->maxValue = 10.f;
        slider->wholeNumbers = true;
        slider->fillRect = GameObject::Create("Fill", s)->Transform();
        screen.Driver().Step(3);

        ASSERT_TRUE(screen.Driver().Click("Canvas/Ok")) << screen.Driver().LastFailure();
        EXPECT_EQ(clicks, 1);
        const Vector2 landed = screen.Ui().Events().PointerPosition();
        EXPECT_FALSE(landed == center) << "the tap did not come through the window";
        EXPECT_LE(std::abs(landed.x - center.x), 2.f);
        EXPECT_LE(std::abs(landed.y - center.y), 2.f);

        ASSERT_TRUE(screen.Driver().Drag("Canvas/Slider", {150.f, 0.f}, 3)) << screen.Driver().LastFailure();
        EXPECT_FLOAT_EQ(slider->Value(), 9.f);
        EXPECT_FALSE(screen.Ui().Events().PointerPressed());
        screen.Driver().Step(2);
        EXPECT_EQ(clicks, 1);
        GameObject::Destroy(canvas);
        screen.Driver().Step();
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// A window that cannot be opened is a failure, said once, and leaves no video behind.
TEST(WindowedScreen, WithoutADisplayTheScreenFailsInsteadOfRunningHeadless)
{
    struct Case {
        const char* driver;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"dummy", "the video driver \"dummy\" shows no window"},
        {"x11", "no display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        ScopedEnv display("DISPLAY", nullptr);
        ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        LogCapture log;
        std::string what;
        try {
            HeadlessScreen screen({}, ScreenMode::Window);
        } catch (const std::runtime_error& e) {
            what = e.what();
        }
        EXPECT_NE(what.find("cannot open the test window: " + std::string(c.says)), std::string::npos) << what;
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot open the test window"));
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    }
}

} // namespace
