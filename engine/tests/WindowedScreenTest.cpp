#include "UiTestSupport.h"

#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessScreen.h"
#include "engine/testing/ReferenceScreenshot.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplate.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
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

// The window shows the frame the offscreen screenshots draw, whichever renderer the machine's window got
// (SDL's software renderer where there is no graphics device): a small template, with its picture and
// its text, read back from the window and held against its stored screenshot.
TEST(WindowedScreen, TheWindowShowsTheFrameItsScreenshotShows)
{
    if (!HeadlessScreen::WindowRequested())
        GTEST_SKIP() << "set HALVEK_TEST_WINDOW=1 on a display (ctest runs it on a virtual display of its own)";
    if (!FontLibrary::Instance().HasFont()) GTEST_SKIP() << "no CJK font installed";
    Testing::HarnessOptions options;
    options.contentDir = HALVEK_TEST_DATA_DIR;
    HeadlessScreen screen(options);
    ASSERT_TRUE(screen.Windowed());
    auto sample = UiTemplate::Load(HALVEK_TEST_DATA_DIR, "UI/ConfirmSample.json");
    ASSERT_NE(sample, nullptr);
    sample->Instantiate();
    screen.Driver().Step();
    screen.Ui().clearColor = {10, 20, 30, 255};
    Renderer& window = *screen.WindowRenderer();
    screen.Ui().DrawTo(window);

    int width = 0, height = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(window.Sdl(), &width, &height), 0) << SDL_GetError();
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> shown(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(SDL_RenderReadPixels(window.Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, shown->pixels, shown->pitch), 0)
        << SDL_GetError();
    const std::string reference = std::string(HALVEK_TEST_DATA_DIR) + "/ConfirmSample.png";
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load(reference.c_str()), SDL_FreeSurface);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> stored(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    ASSERT_EQ(shown->w, stored->w);
    ASSERT_EQ(shown->h, stored->h);

    // As the stored screenshots are compared: a few edge pixels of the text may differ, the picture may not.
    const Testing::ScreenshotTolerance tolerance;
    long differing = 0;
    for (int y = 0; y < stored->h; ++y) {
        const auto* a =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(shown->pixels) + y * shown->pitch);
        const auto* b =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(stored->pixels) + y * stored->pitch);
        for (int x = 0; x < stored->w; ++x) {
            int most = 0;
            for (int shift : {0, 8, 16})
                most =
                    std::max(most, std::abs(static_cast<int>((a[x] >> shift) & 0xFF) - static_cast<int>((b[x] >> shift) & 0xFF)));
            if (most > tolerance.channelDifference) ++differing;
        }
    }
    EXPECT_LE(static_cast<double>(differing) / (static_cast<double>(stored->w) * stored->h), tolerance.differingShare)
        << differing << " pixels differ";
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
