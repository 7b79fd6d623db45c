/*
 * Checks where rectangles end up on the canvas, first from anchors, pivot, offset and size alone,
 * then through rotated and scaled parents, then after layout groups and fitters have run. The
 * expected numbers are worked out by hand from a y axis that points up, with corner 0 at the
 * bottom left, 1 at the top left and 2 at the top right. The placement tests read corners straight
 * after setting the fields, while the group tests must call LayoutRebuilder::RebuildAll first,
 * because they step no frames.
 */
#include "UiTestSupport.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/TextGraphic.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// One row of the placement table. The five vectors go straight into the child's RectTransform, and
// the expected rectangle is given as x, y, width and height with x, y at its bottom left.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedCanvasRect; // for a parent 400 x 200 placed at (100, 300)
};

// GoogleTest builds a new fixture for each test, so a test starts with its own App and leaves no
// objects for the next one to trip over.
class UiLayout : public ::testing::Test {
protected:
    App app;
};

TEST_F(UiLayout, AnchorsAndPivotsPlaceTheRectangleInItsParent)
{
    // Size is the parent's size times the anchor span, plus sizeDelta; the pivot then lands on the
    // anchor point plus anchoredPosition. For the insets row that gives 400 - 20 = 380 by 200 - 40
    // = 160 around the parent's centre (300, 400), so the bottom left is (110, 320). For the last
    // row the pivot is the top edge at 500 - 10 = 490, and 60 less gives 430.
    const PlacementCase cases[] = {
        {"centre anchors, centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.f, 0.f},
         {100.f, 50.f},
         {250.f, 375.f, 100.f, 50.f}},
        {"bottom-left anchor and pivot, offset",
         {0.f, 0.f},
         {0.f, 0.f},
         {0.f, 0.f},
         {10.f, 20.f},
         {30.f, 40.f},
         {110.f, 320.f, 30.f, 40.f}},
        {"top-right anchor, top-right pivot",
         {1.f, 1.f},
         {1.f, 1.f},
         {1.f, 1.f},
         {-5.f, -5.f},
         {50.f, 50.f},
         {445.f, 445.f, 50.f, 50.f}},
        {"stretched with insets", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-20.f, -40.f}, {110.f, 320.f, 380.f, 160.f}},
        {"stretched across, top pivot",
         {0.f, 1.f},
         {1.f, 1.f},
         {0.5f, 1.f},
         {0.f, -10.f},
         {0.f, 60.f},
         {100.f, 430.f, 400.f, 60.f}},
    };
    GameObject* parent = GameObject::Create("Parent");
    // With both anchors and the pivot at zero, anchoredPosition is the parent's bottom-left corner
    // itself, which keeps the expected rectangles easy to work out.
    parent->Transform()->anchorMin = parent->Transform()->anchorMax = {0.f, 0.f};
    parent->Transform()->pivot = {0.f, 0.f};
    parent->Transform()->anchoredPosition = {100.f, 300.f};
    parent->Transform()->sizeDelta = {400.f, 200.f};
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* child = GameObject::Create("Child", parent);
        RectTransform* t = child->Transform();
        t->anchorMin = c.anchorMin;
        t->anchorMax = c.anchorMax;
        t->pivot = c.pivot;
        t->anchoredPosition = c.anchoredPosition;
        t->sizeDelta = c.sizeDelta;
        Vector2 corners[4];
        t->GetWorldCorners(corners);
        // Two opposite corners are enough here, since nothing in this hierarchy is rotated.
        EXPECT_NEAR(corners[0].x, c.expectedCanvasRect.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, c.expectedCanvasRect.y, 1e-3f);
        EXPECT_NEAR(corners[2].x, c.expectedCanvasRect.XMax(), 1e-3f);
        EXPECT_NEAR(corners[2].y, c.expectedCanvasRect.YMax(), 1e-3f);
        // The child goes before the next case so that the parent never holds more than one.
        GameObject::DestroyImmediate(child);
    }
}

TEST_F(UiLayout, ScaleAndRotationTurnAboutThePivot)
{
    GameObject* o = UiTest::MakeBox("Box", nullptr, {500.f, 500.f}, {100.f, 50.f});
    o->Transform()->localRotation = 90.f;
    o->Transform()->localScale = {2.f, 1.f};
    Vector2 c[4];
    o->Transform()->GetWorldCorners(c);
    // Bottom-left (-50, -25) scaled to (-100, -25), turned a quarter counter-clockwise to (25, -100).
    EXPECT_NEAR(c[0].x, 525.f, 1e-3f);
    EXPECT_NEAR(c[0].y, 400.f, 1e-3f);
    // Undoing the turn takes the offset (10, 90) to (90, -10), and undoing the scale to (45, -10),
    // which is within 50 by 25. The second point, offset (90, 10), becomes (5, -90) and misses; it
    // would hit if rotation were ignored.
    EXPECT_TRUE(o->Transform()->ContainsCanvasPoint({510.f, 590.f}));
    EXPECT_FALSE(o->Transform()->ContainsCanvasPoint({590.f, 510.f}));
}

TEST_F(UiLayout, ChildrenOfATurnedScaledParentTurnAndStretchWithIt)
{
    GameObject* parent = UiTest::MakeBox("Parent", nullptr, {500.f, 500.f}, {200.f, 100.f});
    parent->Transform()->localRotation = 90.f;
    parent->Transform()->localScale = {2.f, 1.f};
    GameObject* child = GameObject::Create("Child", parent);
    child->Transform()->anchorMin = {0.f, 0.f};
    child->Transform()->anchorMax = {1.f, 1.f};
    // Stretched over the 200 x 100 parent and 20 smaller both ways, the child is 180 x 80. It has
    // no turn or scale of its own, so whatever shows in its corners comes from the parent.
    child->Transform()->sizeDelta = {-20.f, -20.f};
    GameObject* corner = GameObject::Create("Corner", child);
    corner->Transform()->anchorMin = corner->Transform()->anchorMax = {1.f, 1.f};
    corner->Transform()->sizeDelta = {10.f, 10.f};
    Vector2 c[4];
    child->Transform()->GetWorldCorners(c);
    // (-90, -40) in the parent, scaled to (-180, -40), turned to (40, -180), then moved by the parent.
    EXPECT_NEAR(c[0].x, 540.f, 1e-3f);
    EXPECT_NEAR(c[0].y, 320.f, 1e-3f);
    // The child's top right (90, 40): scaled to (180, 40), turned to (-40, 180).
    const Vector2 at = corner->Transform()->Position();
    EXPECT_NEAR(at.x, 460.f, 1e-3f);
    EXPECT_NEAR(at.y, 680.f, 1e-3f);
    // The 10 x 10 corner box is drawn 10 wide and 20 high after the scale and the quarter turn.
    // Four units up is inside; ten units to the right is beyond its half width of 5.
    EXPECT_TRUE(corner->Transform()->ContainsCanvasPoint({460.f, 684.f}));
    EXPECT_FALSE(corner->Transform()->ContainsCanvasPoint({470.f, 680.f}));
}

TEST_F(UiLayout, VerticalGroupStacksChildrenAndFitterTakesTheirHeight)
{
    GameObject* canvas = UiTest::MakeCanvas("Canvas");
    GameObject* list = UiTest::MakeBox("List", canvas, {540.f, 1000.f}, {300.f, 10.f});
    // A pivot on the top edge pins the top at y = 1000, so the fitter's new height extends the
    // list downwards and the row positions below can be counted from 1000.
    list->Transform()->pivot = {0.5f, 1.f};
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the sums below show: 300 - 10 - 10 leaves 280 for
    // the rows, 5 is above the first and 15 below the last.
    group->padding = {10.f, 10.f, 5.f, 15.f};
    group->spacing = 4.f;
    group->childControlHeight = false;
    group->childControlWidth = true;
    group->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Widths of 50 are there to be overwritten by the group, whereas the heights must survive
    // because childControlHeight is off.
    for (float h : {20.f, 30.f, 40.f}) UiTest::MakeBox("Row", list, {}, {50.f, h});

    LayoutRebuilder::RebuildAll(app.GetWorld());

    EXPECT_FLOAT_EQ(list->Transform()->RectSize().y, 5.f + 20.f + 4.f + 30.f + 4.f + 40.f + 15.f);
    const auto rows = list->Children();
    EXPECT_FLOAT_EQ(rows[0]->Transform()->RectSize().x, 280.f); // controlled width: inner width
    Vector2 c[4];
    rows[1]->Transform()->GetWorldCorners(c);
    // The second row's top is 1000 - 5 - 20 - 4 = 971, and its left edge is the list's left edge
    // 390 plus 10 of padding.
    EXPECT_FLOAT_EQ(c[1].y, 1000.f - 5.f - 20.f - 4.f); // its top
    EXPECT_FLOAT_EQ(c[1].x, 540.f - 150.f + 10.f);
}

TEST_F(UiLayout, GridFillsRowsAndWrappedTextSizesItsFitter)
{
    GameObject* canvas = UiTest::MakeCanvas("Canvas");
    GameObject* grid = UiTest::MakeBox("Grid", canvas, {540.f, 960.f}, {330.f, 400.f});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100.f, 50.f};
    g->spacing = {10.f, 10.f};
    // The cells start at 1 x 1 and rely on cellSize for their real extent. Three columns take 3 *
    // 100 + 2 * 10 = 320 of the 330 available; a fourth would need 430.
    for (int i = 0; i < 5; ++i) UiTest::MakeBox("Cell", grid, {}, {1.f, 1.f});

    GameObject* label = UiTest::MakeBox("Label", canvas, {540.f, 500.f}, {200.f, 10.f});
    auto* text = label->AddComponent<Text>();
    // Twenty characters at size 20 need roughly twice the label's width of 200 when a character is
    // about as wide as the font size, so the text has to wrap.
    text->text = "一二三四五六七八九十一二三四五六七八九十";
    text->fontSize = 20;
    label->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

    LayoutRebuilder::RebuildAll(app.GetWorld());

    const auto cells = grid->Children();
    Vector2 first[4], fourth[4];
    cells[0]->Transform()->GetWorldCorners(first);
    cells[3]->Transform()->GetWorldCorners(fourth);
    EXPECT_FLOAT_EQ(first[1].x, 540.f - 165.f);      // three columns fit in 330
    EXPECT_FLOAT_EQ(fourth[1].y, first[1].y - 60.f); // the fourth starts the second row
    EXPECT_FLOAT_EQ(fourth[1].x, first[1].x);
    // The height is compared with the text's own answer for width 200 rather than with a fixed
    // number, so the check doesn't depend on the font's line height.
    EXPECT_FLOAT_EQ(label->Transform()->RectSize().y, text->PreferredHeightForWidth(200.f));
    EXPECT_GT(text->Layout().lineCount, 1);
}

} // namespace
