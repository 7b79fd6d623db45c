#include "UiTestSupport.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/testing/ReferenceScreenshot.h"
#include "engine/ui/Mask.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplate.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Engine;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb PixelOf(SDL_Surface* s, int x, int y)
{
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    Uint8 r, g, b, a;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b, &a);
    return {r, g, b};
}

class RenderScreenshot : public ::testing::Test {
protected:
    void SetUp() override { SpriteLibrary::Instance().SetContentRoot(HALVEK_TEST_DATA_DIR); }
    void TearDown() override { SpriteLibrary::Instance().Clear(); }
    // Draws the app's canvases into a fresh offscreen canvas of the given size.
    std::unique_ptr<Renderer> Draw(int w = Renderer::kCanvasWidth, int h = Renderer::kCanvasHeight)
    {
        auto r = Renderer::Offscreen(w, h);
        ui.clearColor = {10, 20, 30, 255};
        ui.DrawTo(*r);
        return r;
    }
    App app;
    UiSystem ui{app};
};

TEST_F(RenderScreenshot, SmallTemplateMatchesTheStoredPicture)
{
    if (!FontLibrary::Instance().HasFont()) GTEST_SKIP() << "no CJK font installed";
    auto t = UiTemplate::Load(HALVEK_TEST_DATA_DIR, "UI/ConfirmSample.json");
    ASSERT_NE(t, nullptr);
    t->Instantiate();
    auto picture = Draw(540, 960);
    ASSERT_NE(picture, nullptr);

    const std::filesystem::path reference = std::filesystem::path(HALVEK_TEST_DATA_DIR) / "ConfirmSample.png";
    // Font hinting and blending may move a few edge pixels; the picture itself must not change.
    EXPECT_EQ(Testing::CompareWithReference(*picture, reference), "");
}

TEST_F(RenderScreenshot, AMissingSpriteDrawsALabelledPlaceholderAndIsLogged)
{
    LogCapture log;
    GameObject* canvas = UiTest::MakeCanvas("Canvas");
    Image* image = UiTest::MakeImage("Icon", canvas, {540.f, 960.f}, {400.f, 200.f});
    image->SetSprite("Sprites/NoSuchIcon.png");
    auto r = Draw();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sprite not found in content: \"Sprites/NoSuchIcon.png\""));
    // Filled inside, rounded at the corner, background outside.
    const Rgb inside = PixelOf(r->Surface(), 400, 900);
    EXPECT_FALSE(inside.r == 10 && inside.g == 20 && inside.b == 30);
    EXPECT_FALSE(inside.r == 255 && inside.g == 255 && inside.b == 255);
    const Rgb corner = PixelOf(r->Surface(), 341, 861);
    EXPECT_EQ(corner.r, 10);
    const Rgb outside = PixelOf(r->Surface(), 300, 960);
    EXPECT_EQ(outside.b, 30);
    if (FontLibrary::Instance().HasFont()) {
        // The name is written across it in dark letters.
        int dark = 0;
        for (int x = 345; x < 735; ++x) {
            const Rgb p = PixelOf(r->Surface(), x, 960);
            if (p.r < 80 && p.g < 80 && p.b < 80) ++dark;
        }
        EXPECT_GT(dark, 5);
    }
}

TEST_F(RenderScreenshot, MasksClipDrawingAndCanvasesDrawInSortingOrder)
{
    GameObject* back = UiTest::MakeCanvas("Back", 0);
    GameObject* front = UiTest::MakeCanvas("Front", 1);
    UiTest::MakeImage("Blue", front, {200.f, 200.f}, {100.f, 100.f}, {0.f, 0.f, 1.f, 1.f});
    UiTest::MakeImage("Red", back, {200.f, 200.f}, {100.f, 100.f}, {1.f, 0.f, 0.f, 1.f});
    Image* view = UiTest::MakeImage("View", back, {600.f, 600.f}, {100.f, 100.f});
    view->GetGameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    UiTest::MakeImage("Wide", view->GetGameObject(), {50.f, 50.f}, {600.f, 40.f}, {0.f, 1.f, 0.f, 1.f});
    auto r = Draw();
    SDL_Surface* s = r->Surface();
    auto pixelAtCanvas = [&](float x, float y) {
        return PixelOf(s, static_cast<int>(x), Renderer::kCanvasHeight - 1 - static_cast<int>(y));
    };
    EXPECT_EQ(pixelAtCanvas(200.f, 200.f).b, 255); // the front canvas covers the back one
    EXPECT_EQ(pixelAtCanvas(200.f, 200.f).r, 0);
    EXPECT_EQ(pixelAtCanvas(600.f, 600.f).g, 255);
    EXPECT_EQ(pixelAtCanvas(700.f, 600.f).g, 20); // clipped off
    EXPECT_EQ(pixelAtCanvas(600.f, 640.f).r, 10); // the hidden mask graphic
}

TEST_F(RenderScreenshot, CharacterColoursRecolourSingleCharactersOfTheirTextOnly)
{
    if (!FontLibrary::Instance().HasFont()) GTEST_SKIP() << "no CJK font installed";
    GameObject* canvas = UiTest::MakeCanvas("Canvas");
    GameObject* box = UiTest::MakeBox("Story", canvas, {540.f, 960.f}, {600.f, 400.f});
    auto* label = box->AddComponent<RichLabel>();
    label->fontSize = 80;
    label->text = "一 二\n三";
    label->color = {1.f, 1.f, 1.f, 0.f}; // the text itself is invisible
    // Spaces and line breaks count as characters without being placed.
    const TextLayoutResult& layout = label->Layout();
    EXPECT_EQ(layout.characterCount, 5);
    ASSERT_EQ(layout.items.size(), 3u);
    EXPECT_EQ(layout.items[0].character, 0);
    EXPECT_EQ(layout.items[1].character, 2);
    EXPECT_EQ(layout.items[2].character, 4);

    label->SetCharacterColor(0, {1.f, 0.f, 0.f, 1.f});
    label->SetCharacterColor(2, {0.f, 1.f, 0.f, 0.5f});
    struct Count {
        int red = 0, green = 0, lit = 0;
    };
    auto countIn = [](SDL_Surface* s, const LaidItem& item) {
        Count n;
        const int left = 240 + static_cast<int>(item.x), top = 1920 - 1160 + static_cast<int>(item.y);
        for (int y = top; y < top + static_cast<int>(item.height); ++y) {
            for (int x = left; x < left + static_cast<int>(item.width); ++x) {
                const Rgb p = PixelOf(s, x, y);
                if (p.r > 128 && p.g < 60) ++n.red;
                if (p.g > 70 && p.r < 60) ++n.green;
                if (p.r > 60 || p.g > 60 || p.b > 60) ++n.lit;
            }
        }
        return n;
    };
    auto r = Draw();
    const Count first = countIn(r->Surface(), layout.items[0]);
    const Count second = countIn(r->Surface(), layout.items[1]);
    const Count third = countIn(r->Surface(), layout.items[2]);
    EXPECT_GT(first.red, 20);
    EXPECT_EQ(first.green, 0);
    EXPECT_GT(second.green, 20);
    EXPECT_EQ(second.red, 0);
    EXPECT_EQ(third.lit, 0); // no colour of its own: drawn in the text's, invisible

    // New text: the colours given for the old one are gone.
    label->SetText("一 二\n四");
    EXPECT_FALSE(label->CharacterColor(0).has_value());
    auto again = Draw();
    EXPECT_EQ(countIn(again->Surface(), label->Layout().items[0]).lit, 0);
}

// A frame lets go of the textures and glyphs no longer drawn once they outgrow their budgets; drawn again,
// they are made again and the frame is the same picture.
TEST_F(RenderScreenshot, TexturesAndGlyphsLetGoDrawTheSameWhenTheyComeBack)
{
    if (!FontLibrary::Instance().HasFont()) GTEST_SKIP() << "no CJK font installed";
    GameObject* canvas = UiTest::MakeCanvas("Canvas");
    Image* picture = UiTest::MakeImage("Rim", canvas, {540.f, 1400.f}, {600.f, 300.f});
    picture->SetSprite("Sprites/ConfirmRim.png");
    Image* gray = UiTest::MakeImage("Gray", canvas, {540.f, 300.f}, {300.f, 150.f});
    gray->SetSprite("Sprites/ConfirmRim.png");
    gray->SetMaterial(std::make_shared<Material>("Gray", MaterialEffect::Grayscale));
    GameObject* box = UiTest::MakeBox("Story", canvas, {540.f, 800.f}, {900.f, 300.f});
    auto* label = box->AddComponent<RichLabel>();
    label->fontSize = 60;
    const std::string story = "取经之路\n<b>一二</b>三";
    label->text = story;
    const LaidItem first = label->Layout().items.front();

    auto r = Renderer::Offscreen();
    ASSERT_NE(r, nullptr);
    ui.clearColor = {10, 20, 30, 255};
    // One frame as the UI draws it into a window: drawn, then presented.
    auto frame = [&] {
        ui.DrawTo(*r);
        r->Present();
        const SDL_Surface* s = r->Surface();
        const auto* bytes = static_cast<const std::uint8_t*>(s->pixels);
        return std::vector<std::uint8_t>(bytes, bytes + static_cast<std::size_t>(s->pitch) * s->h);
    };
    const std::vector<std::uint8_t> shown = frame();
    const std::shared_ptr<const Sprite> rim = SpriteLibrary::Instance().Get("Sprites/ConfirmRim.png");
    EXPECT_TRUE(r->HasCachedTexture(*rim));
    EXPECT_TRUE(r->HasCachedGlyph(first.codepoint, first.style.size, first.style.bold));

    // Budgets smaller than anything: what the frame drew stays, the rest goes.
    r->SetCacheBudgets(1, 1);
    EXPECT_TRUE(frame() == shown);
    EXPECT_TRUE(r->HasCachedTexture(*rim));
    picture->GetGameObject()->SetActive(false);
    gray->GetGameObject()->SetActive(false);
    label->SetText("西天");
    const LaidItem other = label->Layout().items.front();
    frame();
    EXPECT_FALSE(r->HasCachedTexture(*rim));
    EXPECT_FALSE(r->HasCachedGlyph(first.codepoint, first.style.size, first.style.bold));
    EXPECT_TRUE(r->HasCachedGlyph(other.codepoint, other.style.size, other.style.bold));

    picture->GetGameObject()->SetActive(true);
    gray->GetGameObject()->SetActive(true);
    label->SetText(story);
    EXPECT_TRUE(frame() == shown);
    EXPECT_TRUE(frame() == shown);
}

TEST_F(RenderScreenshot, WindowCoordinatesAreYDown)
{
    auto r = Renderer::Offscreen(540, 960);
    EXPECT_EQ(r->CanvasToPixel({0.f, 0.f}), (Vector2{0.f, 960.f}));
    EXPECT_EQ(r->CanvasToPixel({1080.f, 1920.f}), (Vector2{540.f, 0.f}));
}

} // namespace

// A picture is written whole or reported as not written: on a full disk nothing is left under its name
// (no truncated PNG), and the log names the file and the reason.
TEST_F(RenderScreenshot, APictureTheDiskCannotTakeIsReportedAndLeavesNoFile)
{
    const auto shot = std::filesystem::temp_directory_path() / ("halvek-full-shot-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(shot);
    auto picture = Draw(64, 64);
    AtomicFile::SetWriteFault([&](const std::filesystem::path& target) { return target == shot ? ENOSPC : 0; });
    Log::SetStderrEnabled(false);
    LogCapture log;
    const bool written = picture->SavePng(shot);
    Log::SetStderrEnabled(true);
    AtomicFile::SetWriteFault({});
    EXPECT_FALSE(written);
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not write the screenshot " + shot.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No space left on device"));

    // With room, the same picture is a whole PNG.
    ASSERT_TRUE(picture->SavePng(shot));
    SDL_Surface* back = IMG_Load(shot.string().c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 64);
    EXPECT_EQ(back->h, 64);
    SDL_FreeSurface(back);
    std::filesystem::remove(shot);

    // Nor does a picture take the place of a FIFO or a device named as its file.
    ASSERT_EQ(::mkfifo(shot.c_str(), 0600), 0);
    Log::SetStderrEnabled(false);
    EXPECT_FALSE(picture->SavePng(shot));
    Log::SetStderrEnabled(true);
    EXPECT_TRUE(std::filesystem::is_fifo(shot));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a regular file"));
    std::filesystem::remove(shot);
}
