#pragma once

#include "engine/core/Component.h"

namespace Engine {

// The root of a drawn UI tree. A canvas with no canvas above it, or one that overrides sorting, is drawn
// as a batch of its own, ordered by its sorting order (lower first, so higher orders lie on top and
// catch the pointer first); a nested canvas without override is drawn with the canvas above it.
class Canvas final : public ComponentOf<Canvas> {
public:
    bool OverrideSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool value) { overrideSorting = value; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }

    // The nearest enabled canvas above this one, or null.
    Canvas* ParentCanvas() const;
    bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
    // Whether this canvas is drawn as a batch of its own.
    bool SortsOnItsOwn() const { return overrideSorting || IsRootCanvas(); }
    // The order its batch sorts by: its own when it sorts on its own, else its parent's.
    int EffectiveSortingOrder() const;
    Canvas* RootCanvas();

    std::string TypeName() const override { return "Canvas"; }

    bool overrideSorting = false;
    int sortingOrder = 0;
};

} // namespace Engine
