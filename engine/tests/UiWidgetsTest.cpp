/*
 * Plays pointer, wheel and key input against real widgets, and draws images and text offscreen to
 * look at the pixels. Input goes into the fixture's EventSystem and is checked after stepping the
 * App, so a test's timing is counted in frames of fixed length instead of real time. The drawing
 * tests skip the frames and hand the world straight to UiDrawPass, then read colours or measure
 * the extent of the ink.
 */
#include "UiTestSupport.h"

#include "engine/input/EventSystem.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDrawPass.h"
#include "engine/ui/UiTemplate.h"
#include "engine/ui/VertexEffect.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// A fixed step makes the motion repeatable: 120 frames are always two seconds of movement.
constexpr float kDt = 1.f / 60.f;

class UiWidgets : public ::testing::Test {
protected:
    void SetUp() override { canvas = UiTest::MakeCanvas("Canvas"); }
    void Frames(int n = 1)
    {
        for (int i = 0; i < n; ++i) app.Step(kDt);
    }
    // Press and release both go in before the single step, so one frame sees the whole tap.
    void Tap(Vector2 p)
    {
        events.PointerDown(p);
        events.PointerUp(p);
        Frames();
    }
    // A vertical scroll view 400 x 400 centred at (540, 960) over content 1000 high.
    ScrollRect* MakeScroll()
    {
        GameObject* view = UiTest::MakeImage("View", canvas, {540.f, 960.f}, {400.f, 400.f})->GetGameObject();
        auto* scroll = view->AddComponent<ScrollRect>();
        GameObject* content = GameObject::Create("Content", view);
        // Anchored and pivoted at the view's top edge, the content has anchoredPosition.y = 0 when
        // the list is at its top. The value grows as the content moves up, to 1000 - 400 = 600 at
        // the bottom.
        content->Transform()->anchorMin = {0.f, 1.f};
        content->Transform()->anchorMax = {1.f, 1.f};
        content->Transform()->pivot = {0.5f, 1.f};
        content->Transform()->sizeDelta = {0.f, 1000.f};
        scroll->content = content->Transform();
        scroll->horizontal = false;
        return scroll;
    }
    // Presses, moves in equal parts with a frame for each, and releases at the end point. The
    // number of steps sets the speed: 120 units in 3 steps is 40 a frame, or 2400 a second.
    void Drag(Vector2 from, Vector2 by, int steps)
    {
        events.PointerDown(from);
        Frames();
        for (int i = 1; i <= steps; ++i) {
            // Both counts become floats first, as integer division would give 0 until the last
            // step and turn the drag into one jump.
            events.PointerMove(from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            Frames();
        }
        events.PointerUp(from + by);
        Frames();
    }

    App app;
    // Takes the app, so it has to be declared after it.
    EventSystem events{app};
    GameObject* canvas = nullptr;
};

TEST_F(UiWidgets, AnOverPulledListSpringsBackAndAFlungListGlides)
{
    ScrollRect* scroll = MakeScroll();
    RectTransform* content = scroll->Content();
    Frames();

    // Pulled down past its top: the content follows less than the finger, then returns.
    Drag({540.f, 960.f}, {0.f, -200.f}, 4);
    // Below 0 shows that the list may be pulled past its top, and above -200 that it lags behind
    // the finger.
    EXPECT_LT(content->anchoredPosition.y, 0.f);
    EXPECT_GT(content->anchoredPosition.y, -200.f);
    Frames(120);
    EXPECT_NEAR(content->anchoredPosition.y, 0.f, 0.5f);

    // A quick upward drag keeps moving after release and slows down.
    Drag({540.f, 960.f}, {0.f, 120.f}, 3);
    // Read one frame after the release, so further movement comes from the list's own speed and
    // not from the pointer.
    const float released = content->anchoredPosition.y;
    Frames(5);
    const float later = content->anchoredPosition.y;
    EXPECT_GT(later, released);
    Frames(600);
    // Ten seconds later the speed has to be exactly zero rather than merely small, so a list that
    // keeps creeping fails here.
    EXPECT_EQ(scroll->Velocity(), (Vector2{0.f, 0.f}));
    EXPECT_LE(content->anchoredPosition.y, 600.f + 0.5f); // never beyond the bottom once settled
    // The normalized position runs the other way from the offset: 1 at the top, 0 when y reaches
    // 600.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.f - content->anchoredPosition.y / 600.f, 1e-3f);
}

TEST_F(UiWidgets, TheWheelScrollsAClampedListWithinItsBounds)
{
    ScrollRect* scroll = MakeScroll();
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Frames();
    events.Scroll({540.f, 960.f}, {0.f, -2.f}); // wheel turned down: the content moves up
    Frames();
    // Two notches move 80, so a notch is worth 40. Five notches back would lead to 80 - 200 =
    // -120, and clamping stops that at 0.
    EXPECT_FLOAT_EQ(scroll->Content()->anchoredPosition.y, 80.f);
    events.Scroll({540.f, 960.f}, {0.f, 5.f});
    Frames();
    EXPECT_FLOAT_EQ(scroll->Content()->anchoredPosition.y, 0.f);
    scroll->SetVerticalNormalizedPosition(0.f);
    // Setting the position moves the content at once, with no frame in between.
    EXPECT_FLOAT_EQ(scroll->Content()->anchoredPosition.y, 600.f);
}

TEST_F(UiWidgets, DropdownOpensAListAboveEverythingAndPicksOrCloses)
{
    // The template starts inactive and hangs from the bottom edge of the choice, by its anchors at
    // y = 0 and its pivot at y = 1. The item's text has raycastTarget off, so that a tap on the
    // words isn't caught by the text in front of the Toggle.
    const auto j = nlohmann::json::parse(R"({
      "name": "Choice", "rect": { "sizeDelta": [300, 80] },
      "components": [ { "type": "Image" },
                      { "type": "Dropdown", "options": ["东", "南", "西"], "captionText": "Label", "template": "Template", "itemText": "Template/Item/Text" } ],
      "children": [
        { "name": "Label", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }, "components": [ { "type": "Text" } ] },
        { "name": "Template", "active": false,
          "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1], "sizeDelta": [0, 300] },
          "components": [ { "type": "Image" } ],
          "children": [
            { "name": "Item", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 80] },
              "components": [ { "type": "Image" }, { "type": "Toggle" } ],
              "children": [ { "name": "Text", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                              "components": [ { "type": "Text", "raycastTarget": false } ] } ] } ] } ]
    })");
    GameObject* choice = UiTemplate::Build(j, canvas, "inline");
    auto* dropdown = choice->GetComponent<Dropdown>();
    std::vector<int> picked;
    // Collects every notification instead of the latest value, so comparing with a list of one
    // also proves that a pick is reported once.
    dropdown->OnValueChanged().AddListener([&](int v) { picked.push_back(v); });
    Frames();
    EXPECT_EQ(choice->Find("Label")->GetComponent<Text>()->GetText(), "东");

    // The choice sits at the canvas centre: (540, 960), 80 high; rows hang below it, 80 each.
    Tap({540.f, 960.f});
    ASSERT_TRUE(dropdown->IsExpanded());
    // The choice's bottom edge is 960 - 40 = 920. Two rows down and half a row more gives 720, in
    // the middle of the row from 760 to 680, which is option index 2.
    Tap({540.f, 920.f - 2.f * 80.f - 40.f}); // the middle of the third row
    EXPECT_EQ(picked, (std::vector<int>{2}));
    EXPECT_EQ(choice->Find("Label")->GetComponent<Text>()->GetText(), "西");
    // A further frame passes before the list object is expected to be gone.
    Frames();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(choice->Find("Dropdown List"), nullptr);

    Tap({540.f, 960.f});
    // Outside both the choice and its list: the tap must close the list without reporting a value.
    Tap({100.f, 1800.f}); // elsewhere
    Frames();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(picked, (std::vector<int>{2}));
}

TEST_F(UiWidgets, APressSelectsTheWidgetUnderItAndPressingElsewhereClearsIt)
{
    Image* image = UiTest::MakeImage("Ok", canvas, {300.f, 300.f}, {100.f, 100.f});
    image->GetGameObject()->AddComponent<Button>();
    UiTest::MakeImage("Plain", canvas, {700.f, 300.f}, {100.f, 100.f});
    Frames();
    // Press and release are kept in separate frames, to show that the selection comes with the
    // press and outlasts the release, while PointerDownThisFrame lasts one frame.
    events.PointerDown({300.f, 300.f});
    Frames();
    EXPECT_TRUE(events.PointerDownThisFrame());
    EXPECT_EQ(events.CurrentSelectedGameObject(), image->GetGameObject());
    events.PointerUp({300.f, 300.f});
    Frames();
    EXPECT_FALSE(events.PointerDownThisFrame());
    EXPECT_EQ(events.CurrentSelectedGameObject(), image->GetGameObject());
    // Plain has an image but no Button, so the tap hits something that can't be selected, and this
    // clears the selection.
    Tap({700.f, 300.f});
    EXPECT_EQ(events.CurrentSelectedGameObject(), nullptr);
}

TEST_F(UiWidgets, KeysAreSeenForOneFrameAndHeldUntilReleased)
{
    events.KeyDown(KeyCode::Escape);
    Frames();
    EXPECT_TRUE(events.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(events.GetKey(KeyCode::Escape));
    // No new key event comes in this frame: the key is still held, but it no longer counts as
    // newly pressed.
    Frames();
    EXPECT_FALSE(events.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(events.GetKey(KeyCode::Escape));
    events.KeyUp(KeyCode::Escape);
    Frames();
    EXPECT_TRUE(events.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(events.GetKey(KeyCode::Escape));
}

TEST_F(UiWidgets, FilledImagesAndGroupAlphaChangeWhatIsDrawn)
{
    auto r = Renderer::Offscreen();
    // Canvas y points up and surface rows run down, so the row is mirrored: y = 0 reads the last
    // row. Only red, green and blue are returned.
    auto at = [&](float x, float y) {
        const auto* row = static_cast<const Uint8*>(r->Surface()->pixels) +
            (Renderer::kCanvasHeight - 1 - static_cast<int>(y)) * r->Surface()->pitch;
        Uint8 cr, cg, cb, ca;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[static_cast<int>(x)], r->Surface()->format, &cr, &cg, &cb, &ca);
        return std::vector<int>{cr, cg, cb};
    };
    Image* bar = UiTest::MakeImage("Bar", canvas, {540.f, 500.f}, {400.f, 40.f});
    bar->type = Image::Type::Filled;
    // The bar runs from x = 340 to 740, and a quarter of 400 fills it up to 440. That puts 360 in
    // the filled part and 460 in the empty one.
    bar->fillAmount = 0.25f;
    Image* ring = UiTest::MakeImage("Ring", canvas, {540.f, 1000.f}, {200.f, 200.f});
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = Image::FillOrigin::Top;
    ring->fillAmount = 0.25f; // clockwise from the top: the upper-right quarter
    GameObject* faded = UiTest::MakeBox("Faded", canvas, {540.f, 1500.f}, {100.f, 100.f});
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    UiTest::MakeImage("Half", faded, {50.f, 50.f}, {100.f, 100.f});

    r->Clear({0, 0, 0, 255});
    UiDrawPass::Draw(*r, app.GetWorld());
    EXPECT_EQ(at(360.f, 500.f)[0], 255);
    EXPECT_EQ(at(460.f, 500.f)[0], 0);
    // The ring's centre is (540, 1000). The three points lie in its upper-right, upper-left and
    // lower-right quarters, and only the first may be painted.
    EXPECT_EQ(at(600.f, 1060.f)[0], 255);
    EXPECT_EQ(at(480.f, 1060.f)[0], 0);
    EXPECT_EQ(at(600.f, 940.f)[0], 0);
    // White at half alpha over black is 255 * 0.5 = 127.5; the tolerance of 2 allows for rounding
    // in the blend.
    EXPECT_NEAR(at(540.f, 1500.f)[0], 128, 2);
}

} // namespace

namespace {

// Paints the top vertices of every quad red, leaving the bottom ones as they are.
class TopRed final : public ComponentOf<TopRed>, public IVertexEffect {
public:
    void ModifyVertex(const Rect&, Vector2, int index, Color& color) const override
    {
        // Indices 0 and 1 are the top vertices of a quad. The alpha is carried over so that the
        // effect changes the hue without undoing any fading.
        if (index < 2) color = {1.f, 0.f, 0.f, color.a};
    }
};

// Measures the bright area within a window of surface pixels, where x1 and y1 are excluded. The
// width is returned and the height goes out through the last parameter. Both are the distance
// between the outermost ink pixels, so a stroke 10 pixels wide measures 9.
int InkWidthAndHeight(SDL_Surface* s, int x0, int y0, int x1, int y1, int& height)
{
    // The limits start inside out, so the first ink pixel found sets all four.
    int minX = x1, maxX = x0, minY = y1, maxY = y0;
    for (int y = y0; y < y1; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = x0; x < x1; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(row[x], s->format, &r, &g, &b);
            if (r > 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    height = maxY - minY;
    return maxX - minX;
}

TEST_F(UiWidgets, VertexEffectsOutlinesAndRotatedCharactersShowInTheDrawing)
{
    auto r = Renderer::Offscreen();
    Image* box = UiTest::MakeImage("Box", canvas, {300.f, 300.f}, {100.f, 100.f}, {0.f, 0.f, 1.f, 1.f});
    box->GetGameObject()->AddComponent<TopRed>();
    Image* framed = UiTest::MakeImage("Framed", canvas, {700.f, 300.f}, {100.f, 100.f}, {0.f, 0.f, 1.f, 1.f});
    auto* outline = framed->GetGameObject()->AddComponent<Outline>();
    outline->effectColor = {0.f, 1.f, 0.f, 1.f};
    outline->effectDistance = {5.f, 5.f};

    r->Clear({0, 0, 0, 255});
    UiDrawPass::Draw(*r, app.GetWorld());
    // Takes x in pixels and y in canvas units from the bottom, unlike InkWidthAndHeight, which is
    // given surface rows.
    auto pixel = [&](int x, int canvasY) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(r->Surface()->pixels) +
                                                          (Renderer::kCanvasHeight - 1 - canvasY) * r->Surface()->pitch);
        Uint8 cr, cg, cb;
        SDL_GetRGB(row[x], r->Surface()->format, &cr, &cg, &cb);
        return std::vector<int>{cr, cg, cb};
    };
    // The box spans y 250 to 350, and the colour blends between its red top and blue bottom. Five
    // units from either edge the nearer colour still makes up about 95 percent, around 242 of 255,
    // hence the limit of 200.
    EXPECT_GT(pixel(300, 345)[0], 200);                        // near the top: red
    EXPECT_GT(pixel(300, 255)[2], 200);                        // near the bottom: blue
    // The image ends at x = 750 and the outline reaches 5 further, so 752 is pure outline. The
    // middle staying blue shows that the outline is drawn behind the image and not over it.
    EXPECT_EQ(pixel(752, 300), (std::vector<int>{0, 255, 0})); // the outline shows beside the image
    EXPECT_EQ(pixel(700, 300), (std::vector<int>{0, 0, 255}));

    // Without a font there are no characters to measure, so the text part is left out.
    if (!FontLibrary::Instance().HasFont()) return;
    GameObject::DestroyImmediate(box->GetGameObject());
    GameObject::DestroyImmediate(framed->GetGameObject());
    auto* flat = UiTest::MakeBox("Flat", canvas, {300.f, 1000.f}, {200.f, 200.f})->AddComponent<RichLabel>();
    // This character is a single horizontal stroke, so its ink is far wider than high, and a
    // quarter turn is easy to tell from the proportions alone.
    flat->text = "一";
    flat->fontSize = 120;
    flat->alignment = TextAnchor::MiddleCenter;
    auto* turned = UiTest::MakeBox("Turned", canvas, {700.f, 1000.f}, {200.f, 200.f})->AddComponent<RichLabel>();
    turned->text = "<rotate=\"90\">一</rotate>";
    turned->fontSize = 120;
    turned->alignment = TextAnchor::MiddleCenter;
    r->Clear({0, 0, 0, 255});
    UiDrawPass::Draw(*r, app.GetWorld());
    int flatHeight = 0, turnedHeight = 0;
    // The windows match the two 200 x 200 labels. On a canvas 1920 high, a centre at y = 1000 is
    // surface row 919, about the middle of 820 to 1020.
    const int flatWidth = InkWidthAndHeight(r->Surface(), 200, 820, 400, 1020, flatHeight);
    const int turnedWidth = InkWidthAndHeight(r->Surface(), 600, 820, 800, 1020, turnedHeight);
    EXPECT_GT(flatWidth, 4 * flatHeight);     // a horizontal stroke
    EXPECT_GT(turnedHeight, 4 * turnedWidth); // turned upright
}

} // namespace
