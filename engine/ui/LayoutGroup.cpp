/*
 * Works out what rows, columns and grids need and places their children, and fits a rectangle to
 * its own content. Axis 0 is width and 1 is height, each handled in a separate pass. Input adds up
 * what the children ask for through LayoutUtility, which reaches the Input of nested groups in
 * turn, and the placing methods then share out the rectangle's actual size and write it through
 * SetChildAlongAxis. Children and sizes are read afresh on each call, so the height pass sees the
 * widths the width pass has just written.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

float Axis(Vector2 v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vector2& v, int axis, float value)
{
    (axis == 0 ? v.x : v.y) = value;
}

// One enabled element that asks to be left out is enough, whatever its priority; a disabled one
// has no say.
bool Ignored(const RectTransform& t)
{
    const GameObject* o = t.GetGameObject();
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
        Component* c = o->ComponentAt(i);
        if (auto* e = dynamic_cast<const ILayoutElement*>(c); e && c->Enabled() && e->IgnoreLayout()) return true;
    }
    return false;
}

} // namespace

// The result keeps the order of the object's children, and that order is the order of placement.
std::vector<RectTransform*> LayoutGroup::Children() const
{
    std::vector<RectTransform*> out;
    const GameObject* o = GetGameObject();
    for (std::size_t i = 0; i < o->ChildCount(); ++i) {
        GameObject* c = o->Child(i);
        if (c->ActiveSelf() && !c->IsDestroyPending() && !Ignored(*c->Transform())) out.push_back(c->Transform());
    }
    return out;
}

// Reads the anchor's number as row * 3 + column and turns each part into 0, 0.5 or 1. A value of 5
// is column 2, row 1: 1 across and 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const
{
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Shares out the slack by the alignment. With a width of 200, 10 of padding on each side and a
// block of 100, the slack is 80, so centring starts it at 10 + 40 = 50. A block larger than the
// space gives a negative slack and, unless the alignment is 0, starts before the padding.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float available = Axis(Transform()->RectSize(), axis);
    return (axis == 0 ? padding.left : padding.top) + (available - required) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size)
{
    // Read before the anchors change: the size of a stretched child depends on them and would be
    // lost.
    const Vector2 current = child.RectSize();
    child.anchorMin = {0.f, 1.f};
    child.anchorMax = {0.f, 1.f};
    child.sizeDelta = current; // collapsed anchors: the size delta is the size
    if (size < 0.f) size = Axis(current, axis);
    SetAxis(child.sizeDelta, axis, size);
    // `pos` is the distance from the left or top edge to the child's near edge, while the anchored
    // position refers to the pivot and y grows upwards. On the vertical axis, pos 10, size 40 and
    // pivot 0.5 give -10 - 20 = -30.
    SetAxis(child.anchoredPosition, axis, axis == 0 ? pos + size * child.pivot.x : -pos - size * (1.f - child.pivot.y));
}

// --- horizontal and vertical

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const
{
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // A child the group does not size counts with its present size as both minimum and preferred,
    // so the shrinking between the two leaves its slot alone.
    if (!control) {
        min = preferred = Axis(child.RectSize(), axis);
        flexible = 0.f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the weight to at least 1 and keeps a larger one. It also applies to children the
    // group does not size: their slot grows, they don't.
    if (expand) flexible = std::max(flexible, 1.f);
}

LayoutGroup::AxisInput HorizontalOrVerticalLayoutGroup::Input(int axis) const
{
    const float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    AxisInput in{pad, pad, 0.f};
    // True on the axis the children are not stacked along: height for a row, width for a column.
    // There the largest child counts; along the stack the children add up.
    const bool across = IsVertical() != (axis == 1);
    const auto children = Children();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (across) {
            in.min = std::max(min + pad, in.min);
            in.preferred = std::max(preferred + pad, in.preferred);
            in.flexible = std::max(flexible, in.flexible);
        } else {
            in.min += min + spacing;
            in.preferred += preferred + spacing;
            in.flexible += flexible;
        }
    }
    // Each child brought one spacing, but there is one gap fewer than children. Three of 50 with
    // spacing 10 add up to 180, less 10 makes 170.
    if (!across && !children.empty()) {
        in.min -= spacing;
        in.preferred -= spacing;
    }
    in.preferred = std::max(in.min, in.preferred);
    return in;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis)
{
    const float size = Axis(Transform()->RectSize(), axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool across = IsVertical() != (axis == 1);
    const float inner = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
    const auto children = Children();
    if (across) {
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, min, preferred, flexible);
            const float required = std::clamp(inner, min, flexible > 0.f ? size : std::max(min, preferred));
            const float start = StartOffset(axis, required);
            // A child sized by the group fills the slot; another keeps its size and is aligned
            // within it. A child of 40 centred in a slot of 100 moves in by 30.
            if (control) SetChildAlongAxis(*child, axis, start, required);
            else SetChildAlongAxis(*child, axis, start + (required - Axis(child->RectSize(), axis)) * alignment);
        }
        return;
    }
    const AxisInput total = Input(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0.f;
    const float surplus = size - total.preferred;
    if (surplus > 0.f) {
        // With no flexible child the block moves as a whole by the alignment. StartOffset adds the
        // padding itself, so it is taken out of the total first. Otherwise the children take up
        // the surplus and the block starts at the padding.
        if (total.flexible == 0.f)
            pos = StartOffset(axis, total.preferred - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
        else flexibleMultiplier = surplus / total.flexible;
    }
    // How far the children get from minimum to preferred size. With totals of 100 and 200 and a
    // size of 150 it is 0.5, so a child of 20 to 60 gets 40. Below the total minimum it stays 0
    // and the children run past the rectangle.
    const float lerp =
        total.min != total.preferred ? std::clamp((size - total.min) / (total.preferred - total.min), 0.f, 1.f) : 0.f;
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        // The surplus is split by weight: 90 over weights 1 and 2 adds 30 and 60.
        const float childSize = min + (preferred - min) * lerp + flexible * flexibleMultiplier;
        if (control) SetChildAlongAxis(*child, axis, pos, childSize);
        else SetChildAlongAxis(*child, axis, pos + (childSize - Axis(child->RectSize(), axis)) * alignment);
        // Advances by the slot, not by the child's own size, so an unsized child still takes its
        // full share of the row.
        pos += childSize + spacing;
    }
}

// --- grid

int GridLayoutGroup::Columns(std::size_t count) const
{
    const int n = static_cast<int>(count);
    switch (constraint) {
    case Constraint::FixedColumnCount: return std::max(1, constraintCount);
    // Rounds up, so that the children fit in the given rows: 7 children in 3 rows need (7 + 2) / 3
    // = 3 columns.
    case Constraint::FixedRowCount: return std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
    case Constraint::Flexible: break;
    }
    const float width = Transform()->RectSize().x;
    // n cells have n - 1 gaps, hence the one spacing added to the width: 320 with cells of 100 and
    // spacing 10 gives 330 / 110 = 3. The small extra keeps an exact fit from rounding down to one
    // column fewer.
    return std::max(1,
                    static_cast<int>(std::floor((width - padding.Horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
}

LayoutGroup::AxisInput GridLayoutGroup::Input(int axis) const
{
    const std::size_t n = Children().size();
    if (axis == 0) {
        // A flexible grid does not look at its present width here but prefers a roughly square
        // shape, 4 columns for 10 children, and accepts a single column as its minimum.
        int columns = 1;
        if (constraint == Constraint::FixedColumnCount) columns = std::max(1, constraintCount);
        else if (constraint == Constraint::FixedRowCount) columns = Columns(n);
        else columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
        const float w = padding.Horizontal() + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
        const float minW = constraint == Constraint::Flexible ? padding.Horizontal() + cellSize.x : w;
        return {minW, w, 0.f};
    }
    // For a flexible grid this depends on the present width, so the height is right only once
    // widths are settled.
    const int columns = Columns(n);
    const int rows = constraint == Constraint::FixedRowCount
        ? std::max(1, constraintCount)
        : static_cast<int>((n + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
    const float h = padding.Vertical() + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    return {h, h, 0.f};
}

void GridLayoutGroup::SetCells(int axis)
{
    const auto children = Children();
    if (children.empty()) return;
    // Columns that would stay empty are not counted, so alignment applies to the occupied block:
    // two children in a five-column grid are centred as two cells.
    const int columns = std::min(Columns(children.size()), static_cast<int>(children.size()));
    const int rows =
        static_cast<int>((children.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
    const Vector2 required{columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    const float start = StartOffset(axis, Axis(required, axis));
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Index 5 in 3 columns lands in column 2, row 1.
        const int x = static_cast<int>(i) % columns;
        const int y = static_cast<int>(i) / columns;
        if (axis == 0) SetChildAlongAxis(*children[i], 0, start + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        else SetChildAlongAxis(*children[i], 1, start + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

// --- fitter

void ContentSizeFitter::Fit(int axis)
{
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    RectTransform* t = Transform();
    // Asks the elements on its own object, so a layout group beside the fitter answers with what
    // its children need.
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*t, axis) : LayoutUtility::GetPreferredSize(*t, axis);
    t->SetSizeWithCurrentAnchors(axis, size);
}

} // namespace Engine
