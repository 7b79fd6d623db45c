/*
 * Asks which object a pointer would hit at a canvas point, and changes one property at a time to
 * see the answer move. It covers canvas sorting, canvas groups, raycast targets, masks and sprite
 * transparency. The scene is collected again for each question, so a changed field counts at once
 * without stepping a frame.
 */
#include "UiTestSupport.h"

#include "engine/render/SpriteLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiScene.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Engine;

namespace {

class UiRaycast : public ::testing::Test {
protected:
    // Hits are ordered from the top down, so the first is what the pointer would reach. A dash
    // stands for no hit, which works because no object in these tests has that name.
    std::string TopAt(Vector2 p)
    {
        const auto hits = UiScene::Collect(app.GetWorld()).RaycastAll(p);
        return hits.empty() ? std::string("-") : hits.front().gameObject->Name();
    }
    App app;
};

TEST_F(UiRaycast, HigherSortingOrderWinsWhateverTheHierarchyOrder)
{
    GameObject* top = UiTest::MakeCanvas("Top", 10);
    GameObject* bottom = UiTest::MakeCanvas("Bottom", 0);
    UiTest::MakeImage("OnTop", top, {500.f, 500.f}, {100.f, 100.f});
    UiTest::MakeImage("Below", bottom, {500.f, 500.f}, {100.f, 100.f});
    UiTest::MakeImage("Later sibling below", bottom, {500.f, 500.f}, {100.f, 100.f});
    EXPECT_EQ(TopAt({500.f, 500.f}), "OnTop");

    // Dropping from 10 to -1 puts this canvas under the other one, which stays at 0, although it
    // was created first.
    top->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(TopAt({500.f, 500.f}), "Later sibling below"); // within a canvas, the later sibling is on top
    EXPECT_EQ(TopAt({900.f, 900.f}), "-");
}

TEST_F(UiRaycast, NestedCanvasSortsOnItsOwnOnlyWithOverride)
{
    GameObject* root = UiTest::MakeCanvas("Root", 5);
    GameObject* other = UiTest::MakeCanvas("Other", 6);
    GameObject* nested = UiTest::MakeCanvas("Nested", 0, root);
    // MakeCanvas turns overrideSorting on for a canvas with a parent, so it has to be switched off
    // to see the root's order of 5 take over. That loses to 6, and the nested canvas's own 0 isn't
    // used.
    nested->GetComponent<Canvas>()->overrideSorting = false;
    UiTest::MakeImage("InNested", nested, {300.f, 300.f}, {50.f, 50.f});
    UiTest::MakeImage("InOther", other, {300.f, 300.f}, {50.f, 50.f});
    EXPECT_EQ(TopAt({300.f, 300.f}), "InOther");
    EXPECT_EQ(nested->GetComponent<Canvas>()->EffectiveSortingOrder(), 5);

    nested->GetComponent<Canvas>()->overrideSorting = true;
    nested->GetComponent<Canvas>()->sortingOrder = 100;
    EXPECT_EQ(TopAt({300.f, 300.f}), "InNested");
}

TEST_F(UiRaycast, CanvasGroupsAndRaycastTargetsLetThePointerThrough)
{
    GameObject* canvas = UiTest::MakeCanvas("Canvas");
    UiTest::MakeImage("Back", canvas, {200.f, 200.f}, {100.f, 100.f});
    GameObject* panel = UiTest::MakeBox("Panel", canvas, {200.f, 200.f}, {100.f, 100.f});
    // Positions count from the panel's bottom left, which is (150, 150), so (50, 50) puts Front
    // exactly over Back at (200, 200). The panel has no graphic of its own and can't be the hit.
    UiTest::MakeImage("Front", panel, {50.f, 50.f}, {100.f, 100.f});
    auto* group = panel->AddComponent<CanvasGroup>();
    EXPECT_EQ(TopAt({200.f, 200.f}), "Front");

    group->blocksRaycasts = false;
    EXPECT_EQ(TopAt({200.f, 200.f}), "Back");

    // A group below that ignores its parents takes the pointer again.
    auto* inner = panel->Find("Front")->AddComponent<CanvasGroup>();
    inner->ignoreParentGroups = true;
    EXPECT_EQ(TopAt({200.f, 200.f}), "Front");

    // Both group settings go back to letting the pointer hit Front, so that only raycastTarget can
    // explain the next result.
    inner->ignoreParentGroups = false;
    group->blocksRaycasts = true;
    panel->Find("Front")->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(TopAt({200.f, 200.f}), "Back");

    // Alpha multiplies down the groups; interactivity is refused by any of them.
    group->alpha = 0.5f;
    inner->alpha = 0.5f;
    group->interactable = false;
    // 0.5 * 0.5 = 0.25, since the inner group heeds its parents again. Only the outer group
    // refuses interaction, and that is enough for the object below it.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(panel->Find("Front")), 0.25f);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(panel->Find("Front")));
}

TEST_F(UiRaycast, MaskClipsThePointerToItsRectangle)
{
    GameObject* canvas = UiTest::MakeCanvas("Canvas");
    Image* viewport = UiTest::MakeImage("Viewport", canvas, {500.f, 500.f}, {100.f, 100.f});
    viewport->GetGameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    // Wide covers x 300 to 700 and y 475 to 525, while the mask covers 450 to 550 both ways. So x
    // = 640 is on Wide but clipped, and y = 540 is in the mask but above Wide.
    UiTest::MakeImage("Wide", viewport->GetGameObject(), {50.f, 50.f}, {400.f, 50.f});
    EXPECT_EQ(TopAt({500.f, 500.f}), "Wide");
    EXPECT_EQ(TopAt({640.f, 500.f}), "-");        // part of Wide, outside the mask
    EXPECT_EQ(TopAt({500.f, 540.f}), "Viewport"); // the hidden mask graphic still catches the pointer
}

TEST_F(UiRaycast, AlphaThresholdIgnoresTransparentPixels)
{
    // A 2 x 1 picture: opaque on the left, alpha 0.5 on the right.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    // The picture is a single row, so indexing by pixel is enough and the pitch plays no part. The
    // top byte of each value is its alpha: 0x80 is 128 / 255, or about 0.502.
    auto* px = static_cast<Uint32*>(s->pixels);
    px[0] = 0xFFFFFFFFu;
    px[1] = 0x80FFFFFFu;
    SpriteLibrary::Instance().Add(std::make_shared<Sprite>("test/half", s));

    GameObject* canvas = UiTest::MakeCanvas("Canvas");
    Image* image = UiTest::MakeImage("Picture", canvas, {500.f, 500.f}, {200.f, 100.f});
    image->SetSprite("test/half");
    image->alphaHitTestMinimumThreshold = 0.6f;
    // The image spans x 400 to 600, stretching each pixel over 100 units, so 450 samples the
    // opaque one and 550 the half-transparent one.
    EXPECT_EQ(TopAt({450.f, 500.f}), "Picture");
    EXPECT_EQ(TopAt({550.f, 500.f}), "-");
    image->alphaHitTestMinimumThreshold = 0.5f; // at least the threshold hits
    EXPECT_EQ(TopAt({550.f, 500.f}), "Picture");
    // The library is a shared instance that outlives this fixture, so the test's sprite is taken
    // out again.
    SpriteLibrary::Instance().Clear();
}

} // namespace
