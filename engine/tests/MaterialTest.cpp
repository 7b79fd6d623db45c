/*
 * Follows materials from JSON text through the asset pack and UI templates to the pixels they
 * produce. The parsing tests compare error messages, because file and pointer are what a content
 * author gets to see. The drawing tests share a fixture that renders the UI into an offscreen
 * renderer and reads single pixels back in canvas coordinates. Materials are passed around as
 * shared pointers, so a change to one shows in every image that holds it, and Instantiate is the
 * way to get a separate one.
 */
#include "UiTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplate.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using nlohmann::json;

namespace {

TEST(Material, AFileGivesItsEffectAndABadOneIsNamedWithFileAndPointer)
{
    struct Case {
        const char* text;
        bool loads;
        const char* error; // the whole message, when it does not load
    };
    const Case cases[] = {
        {R"({"effect": "grayscale"})", true, ""},
        {R"({"effect": "none"})", true, ""},
        {R"({"effect": "sepia"})", false, "Materials/Odd.json: /effect: unknown effect \"sepia\" (known: none, grayscale)"},
        {R"({"effect": 3})", false, "Materials/Odd.json: /effect: expected a string, found number"},
        {R"({})", false, "Materials/Odd.json: /effect: missing a string"},
        {R"(["grayscale"])", false, "Materials/Odd.json: expected an object"},
    };
    for (const Case& c : cases) {
        std::vector<DataError> errors;
        const auto material = Material::Parse("Odd", c.text, "Materials/Odd.json", errors);
        EXPECT_EQ(material != nullptr, c.loads) << c.text;
        if (c.loads) {
            EXPECT_TRUE(errors.empty()) << c.text;
            EXPECT_EQ(material->Name(), "Odd");
        } else {
            // Fatal, since errors[0] is read next; it also makes sure that one mistake is reported
            // once.
            ASSERT_EQ(errors.size(), 1u) << c.text;
            EXPECT_EQ(errors[0].ToString(), c.error);
        }
    }
    // Text that is not JSON has no pointer to report, so the location is a line position instead.
    // Only its start is compared, which leaves the rest of the parser's wording free.
    std::vector<DataError> errors;
    EXPECT_EQ(Material::Parse("Odd", R"({"effect": )", "Materials/Odd.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "Materials/Odd.json");
    EXPECT_EQ(errors[0].location.rfind("line 1", 0), 0u) << errors[0].ToString();
}

TEST(Material, TheContentPackServesGrayByAddressAndAMissingFileIsAnError)
{
    Assets assets(HALVEK_CONTENT_DIR);
    // Set before the first Load, as the next line asks for the Result at once, with no frame in
    // between.
    assets.SetTestMode(AssetTestMode::Immediate);
    const auto gray = assets.Load<Material>("Gray").Result();
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->Name(), "Gray");
    EXPECT_EQ(gray->Effect(), MaterialEffect::Grayscale);

    std::vector<DataError> errors;
    const std::filesystem::path missing = std::filesystem::path(HALVEK_TEST_DATA_DIR) / "Materials" / "Gone.json";
    // The error must carry the short name from the third argument, not the full path on this
    // machine.
    EXPECT_EQ(Material::LoadFile("Gone", missing, "Materials/Gone.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "Materials/Gone.json");
}

TEST(Material, ATemplateImageNamesItsMaterialByEffectAndInstancesKeepIt)
{
    App app;
    LogCapture log;
    const json j = {
        {"name", "Card"},
        {"children",
         json::array({
             {{"name", "Rim"}, {"components", json::array({{{"type", "Image"}, {"material", "grayscale"}}})}},
             {{"name", "Icon"}, {"components", json::array({{{"type", "Image"}, {"material", "sepia"}}})}},
         })},
    };
    auto t = UiTemplate::FromJson(j, "UI/Card.json");
    ASSERT_NE(t, nullptr);
    // A material name that is not known costs the image its material but not the template: it
    // still loads, with one error counted and the object named by its path in the tree.
    EXPECT_EQ(t->ErrorCount(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI/Card.json: /Card/Icon: Image.material has the wrong kind of value"));
    GameObject* card = t->Instantiate();
    const auto& rim = card->Find("Rim")->GetComponent<Image>()->GetMaterial();
    ASSERT_NE(rim, nullptr);
    EXPECT_EQ(rim->Effect(), MaterialEffect::Grayscale);
    EXPECT_EQ(card->Find("Icon")->GetComponent<Image>()->GetMaterial(), nullptr);
    // Goes through text and back, so the checks see what a saved file would hold. Rim is written
    // with its effect's name; Icon, whose material was refused, gets no key at all rather than a
    // null.
    const json written = json::parse(UiTemplate::ToJson(*card).dump());
    EXPECT_EQ(written["children"][0]["components"][0]["material"], "grayscale");
    EXPECT_FALSE(written["children"][1]["components"][0].contains("material"));
}

struct Rgb {
    int r, g, b;
};

// Holds the app and the UI that the drawing tests render. A test builds a canvas with images,
// calls Draw and looks at pixels with At.
class MaterialDrawing : public ::testing::Test {
protected:
    // An opaque picture of one colour.
    static std::shared_ptr<const Sprite> Plain(const std::string& name, Uint8 r, Uint8 g, Uint8 b)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
        // The sprite gets the surface pointer and nothing here frees it. The border of 4 on each
        // side leaves an 8 by 8 middle of the 16 by 16 picture, which gives the sliced case real
        // corners and edges to draw.
        return std::make_shared<const Sprite>(name, s, SpriteBorder{4.f, 4.f, 4.f, 4.f});
    }
    // Makes a new renderer on every call, so no texture made for an earlier drawing is left to
    // hide a change of material.
    std::unique_ptr<Renderer> Draw()
    {
        auto r = Renderer::Offscreen();
        // The three channels differ, so a probe that missed its image and hit the background would
        // fail the check for equal channels.
        ui.clearColor = {10, 20, 30, 255};
        ui.DrawTo(*r);
        return r;
    }
    // Reads one pixel. Canvas y grows upwards and surface rows grow downwards, so y = 0 is the
    // last row, kCanvasHeight - 1. This holds only for a renderer of full canvas height, and x and
    // y must lie on the canvas as nothing checks them.
    static Rgb At(const Renderer& r, float x, float y)
    {
        SDL_Surface* s = r.Surface();
        const int px = static_cast<int>(x), py = Renderer::kCanvasHeight - 1 - static_cast<int>(y);
        // The pitch counts bytes, so the row is found through a byte pointer and only then indexed
        // as 32-bit pixels.
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + py * s->pitch;
        Uint8 red, green, blue, alpha;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[px], s->format, &red, &green, &blue, &alpha);
        return {red, green, blue};
    }

    // Declared before ui, which takes a reference to it: members are built in this order and
    // destroyed in reverse.
    App app;
    UiSystem ui{app};
};

TEST_F(MaterialDrawing, AGrayscaleImageDrawsItsPictureAndColourGreyUntilCleared)
{
    GameObject* canvas = UiTest::MakeCanvas("Canvas");
    const auto orange = Plain("Orange", 255, 128, 0);
    const auto gray = Material::OfEffect(MaterialEffect::Grayscale);
    struct Case {
        const char* what;
        Image::Type type;
        bool sprite;
        Color color;
        Rgb plain;
    };
    // Takes the colour from 0..1 to 0..255 before it is greyed. The cast cuts the fraction off, so
    // 0.5 becomes 127.
    auto greyOf = [](Color c) {
        return static_cast<int>(
            GrayOf(static_cast<Uint8>(255 * c.r), static_cast<Uint8>(255 * c.g), static_cast<Uint8>(255 * c.b)));
    };
    // The last column is the picture times the colour for each channel, without the effect. For
    // the tinted one that is 255 * 1, 128 * 0.5 and 0 * 1, so {255, 64, 0}.
    const Case cases[] = {
        {"a simple picture", Image::Type::Simple, true, Color::White(), {255, 128, 0}},
        {"a sliced picture", Image::Type::Sliced, true, Color::White(), {255, 128, 0}},
        {"a filled picture", Image::Type::Filled, true, Color::White(), {255, 128, 0}},
        {"a tinted picture", Image::Type::Simple, true, {1.f, 0.5f, 1.f, 1.f}, {255, 64, 0}},
        {"a plain colour", Image::Type::Simple, false, {1.f, 0.f, 0.f, 1.f}, {255, 0, 0}},
    };
    std::vector<Image*> images;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The centres lie 200 apart and the images are 120 wide, so the first covers x 40..160 and
        // the next starts at 240. A probe at a centre can only hit its own image.
        Image* image = UiTest::MakeImage(c.what, canvas, {100.f + 200.f * static_cast<float>(i), 500.f}, {120.f, 120.f}, c.color);
        if (c.sprite) image->SetSprite(orange);
        image->SetType(c.type);
        image->SetMaterial(gray);
        images.push_back(image);
    }
    auto grey = Draw();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Rgb p = At(*grey, 100.f + 200.f * static_cast<float>(i), 500.f);
        EXPECT_EQ(p.r, p.g) << c.what;
        EXPECT_EQ(p.g, p.b) << c.what;
        // The grey picture times the grey colour.
        const int colour = greyOf(c.color);
        // Picture and colour are greyed separately and then multiplied, which is not the same as
        // greying the tinted result. Without a sprite the grey colour stands alone.
        const int expected = c.sprite ? GrayOf(255, 128, 0) * colour / 255 : colour;
        // The tolerance covers the rounding in greying, scaling and blending.
        EXPECT_NEAR(p.r, expected, 3) << c.what;
    }
    // The same images and the same sprite are drawn again. The colours coming back shows that the
    // effect never changed the picture itself.
    for (Image* image : images) image->SetMaterial(nullptr);
    auto plain = Draw();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Rgb p = At(*plain, 100.f + 200.f * static_cast<float>(i), 500.f);
        EXPECT_NEAR(p.r, c.plain.r, 2) << c.what;
        EXPECT_NEAR(p.g, c.plain.g, 2) << c.what;
        EXPECT_NEAR(p.b, c.plain.b, 2) << c.what;
    }
}

TEST_F(MaterialDrawing, OneRendererMakesTheGreyPictureOnceAndKeepsTheColouredOne)
{
    const auto orange = Plain("Orange", 255, 128, 0);
    const auto gray = Material::OfEffect(MaterialEffect::Grayscale);
    const auto none = Material::OfEffect(MaterialEffect::None);
    auto r = Renderer::Offscreen(64, 64);
    // Asked for before the grey one, so the last check can tell whether making the grey texture
    // replaced it.
    SDL_Texture* coloured = r->TextureOf(orange);
    SDL_Texture* grey = r->TextureOf(orange, gray.get());
    ASSERT_NE(grey, nullptr);
    EXPECT_NE(grey, coloured);
    // The same pointer means the grey version was kept and not made anew, which would otherwise
    // cost a conversion on every draw.
    EXPECT_EQ(r->TextureOf(orange, gray.get()), grey);
    // A material without an effect needs no texture of its own and shares the coloured one.
    EXPECT_EQ(r->TextureOf(orange, none.get()), coloured);
    EXPECT_EQ(r->TextureOf(orange), coloured);
}

} // namespace

TEST(Material, TextureOffsetsRoundTripAndAnInstanceKeepsItsOwn)
{
    const auto shared = Material::OfEffect(MaterialEffect::Grayscale);
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vector2{});
    auto a = shared->Instantiate();
    // Taken before a gets any offset, so what is set on a below must not appear here.
    auto b = a->Instantiate();
    EXPECT_EQ(a->Name(), shared->Name());
    EXPECT_EQ(a->Effect(), MaterialEffect::Grayscale);
    a->SetTextureOffset("_MainTex", {0.25f, -1.5f});
    // A second set on the same name replaces the first; offsets do not add up.
    a->SetTextureOffset("_MainTex", {0.5f, 0.f});
    a->SetTextureOffset("_Mask", {2.f, 3.f});
    EXPECT_EQ(a->GetTextureOffset("_MainTex"), (Vector2{0.5f, 0.f}));
    EXPECT_EQ(a->GetTextureOffset("_Mask"), (Vector2{2.f, 3.f}));
    EXPECT_EQ(b->GetTextureOffset("_MainTex"), Vector2{});
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vector2{});
    // An instance starts with the offsets its source has at this moment, {0.5, 0}, and the change
    // to a on the next line must not reach it.
    auto c = a->Instantiate();
    a->SetTextureOffset("_MainTex", {0.75f, 0.f});
    EXPECT_EQ(c->GetTextureOffset("_MainTex"), (Vector2{0.5f, 0.f}));
}

TEST_F(MaterialDrawing, AScrolledPictureWrapsAroundTheImage)
{
    // Left half red, right half blue.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    const SDL_Rect right{8, 0, 8, 16};
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    const auto halves = std::make_shared<const Sprite>("Halves", s);
    GameObject* canvas = UiTest::MakeCanvas("Canvas");
    Image* image = UiTest::MakeImage("Road", canvas, {300.f, 300.f}, {200.f, 100.f}, Color::White());
    image->SetSprite(halves);
    // An instance of its own, as the offset is about to be changed. The image holds this same
    // object, so each new offset shows in the next Draw without another SetMaterial.
    auto material = Material::OfEffect(MaterialEffect::None)->Instantiate();
    image->SetMaterial(material);
    // The offset counts in picture widths and wraps, so whole numbers change nothing: 0.5, 1.5 and
    // -0.5 all start at the middle and swap the halves, while 2 looks like 0.
    struct Case {
        float offset;
        bool swapped;
    };
    // The image spans x 200..400; probes well inside each half.
    for (const Case c : {Case{0.f, false}, Case{0.5f, true}, Case{1.5f, true}, Case{-0.5f, true}, Case{2.f, false}}) {
        material->SetTextureOffset("_MainTex", {c.offset, 0.f});
        auto r = Draw();
        const Rgb left = At(*r, 250.f, 300.f), rightSide = At(*r, 350.f, 300.f);
        EXPECT_EQ(left.r > 200, !c.swapped) << c.offset;
        EXPECT_EQ(left.b > 200, c.swapped) << c.offset;
        EXPECT_EQ(rightSide.b > 200, !c.swapped) << c.offset;
        EXPECT_EQ(rightSide.r > 200, c.swapped) << c.offset;
    }
    // A quarter: the left three quarters show what was at 0.25..1 (red, then blue), the cut part on the right.
    material->SetTextureOffset("_MainTex", {0.25f, 0.f});
    auto r = Draw();
    // The probes sit at 0.05, 0.3, 0.7 and 0.95 of the width. Adding 0.25 gives 0.3 (red), 0.55
    // and 0.95 (blue), and 1.2, which wraps to 0.2 and is red again.
    EXPECT_GT(At(*r, 210.f, 300.f).r, 200);
    EXPECT_GT(At(*r, 260.f, 300.f).b, 200);
    EXPECT_GT(At(*r, 340.f, 300.f).b, 200);
    EXPECT_GT(At(*r, 390.f, 300.f).r, 200);
}

TEST(Material, ATemplateImageWithMaterialNoneHasAPlainMaterial)
{
    App app;
    auto t =
        UiTemplate::FromJson(json::parse(R"({"name": "Layer", "components": [{"type": "Image", "material": "none"}]})"), "layer");
    ASSERT_NE(t, nullptr);
    const Image* shown = t->Instantiate()->GetComponent<Image>();
    ASSERT_NE(shown, nullptr);
    // Writing "none" gives a real material without an effect, unlike a refused name, which leaves
    // the pointer null.
    ASSERT_NE(shown->GetMaterial(), nullptr);
    EXPECT_EQ(shown->GetMaterial()->Effect(), MaterialEffect::None);
}
