#pragma once

#include <vector>

namespace Engine {

class RectTransform;
class World;

// A component that places its own rectangle or its children's (layout groups, size fitters). Widths are
// settled first for the whole tree, then heights, so that wrapped texts know their width.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Sizes as the layout elements of one object report them (the highest priority with an opinion wins).
namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis);
// Never below the minimum.
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
} // namespace LayoutUtility

// Runs the layout controllers of a tree, parents before children.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // Every canvas tree of the world; the frame does this before input and before drawing.
    static void RebuildAll(World& world);
};

} // namespace Engine
