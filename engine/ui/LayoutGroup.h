#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextLayout.h"

#include <vector>

namespace Engine {

struct RectOffset {
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};

// Places the active children of its object (those not asking to be ignored) inside its rectangle less
// the padding, and reports the size that needs to layout groups and fitters above.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    float MinWidth() const override { return Input(0).min; }
    float PreferredWidth() const override { return Input(0).preferred; }
    float FlexibleWidth() const override { return Input(0).flexible; }
    float MinHeight() const override { return Input(1).min; }
    float PreferredHeight() const override { return Input(1).preferred; }
    float FlexibleHeight() const override { return Input(1).flexible; }

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

protected:
    struct AxisInput {
        float min = 0.f, preferred = 0.f, flexible = 0.f;
    };
    virtual AxisInput Input(int axis) const = 0;

    std::vector<RectTransform*> Children() const;
    float AlignmentOnAxis(int axis) const;
    // Where a block of `requiredSpaceWithoutPadding` starts along an axis, by the child alignment.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Anchors the child at the top-left and places it along one axis (keeping its size when size < 0).
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1.f);
};

// Children in a row (horizontal) or a column (vertical), with spacing; optionally sized by the group.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

    float spacing = 0.f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

protected:
    virtual bool IsVertical() const = 0;
    AxisInput Input(int axis) const override;
    void ChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
    void SetChildrenAlongAxis(int axis);
};

class HorizontalLayoutGroup final : public ComponentOf<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    std::string TypeName() const override { return "HorizontalLayoutGroup"; }

protected:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup final : public ComponentOf<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    std::string TypeName() const override { return "VerticalLayoutGroup"; }

protected:
    bool IsVertical() const override { return true; }
};

// Children in cells of one size, filled row by row from the upper left.
class GridLayoutGroup final : public ComponentOf<GridLayoutGroup, LayoutGroup> {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    void SetLayoutHorizontal() override { SetCells(0); }
    void SetLayoutVertical() override { SetCells(1); }
    std::string TypeName() const override { return "GridLayoutGroup"; }

    Vector2 cellSize{100.f, 100.f};
    Vector2 spacing{0.f, 0.f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

protected:
    AxisInput Input(int axis) const override;

private:
    int Columns(std::size_t count) const;
    void SetCells(int axis);
};

// Sizes its own rectangle to what its object's layout elements want (a text, a layout group).
class ContentSizeFitter final : public ComponentOf<ContentSizeFitter>, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    std::string TypeName() const override { return "ContentSizeFitter"; }

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

private:
    void Fit(int axis);
};

} // namespace Engine
