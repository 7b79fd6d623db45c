#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace Engine {

class ScrollRect;

// A long list in a ScrollRect that keeps only the rows in view: rows are copies of an item template
// (a child of the content, kept hidden), recycled as they scroll out and bound again to their new index.
// The list runs along the scroll rect's vertical axis, or its horizontal one when it only scrolls
// sideways. Rows have one size.
class RecyclingList final : public ComponentOf<RecyclingList> {
public:
    using Binder = std::function<void(GameObject* row, int index)>;

    void SetItemCount(int count);
    int ItemCount() const { return itemCount; }
    // Called whenever a row shows an index (new, recycled, or on Refresh).
    void SetBinder(Binder binder) { binder_ = std::move(binder); }
    // Binds every visible row again.
    void Refresh();
    // Scrolls so that the index sits at `alignment` of the view (0 the top or left, 0.5 the middle, 1 the bottom or right).
    void JumpTo(int index, float alignment = 0.f);
    // The row showing an index, null when it is out of view.
    GameObject* RowFor(int index) const;
    std::pair<int, int> VisibleRange() const { return {first_, last_}; } // last is exclusive
    std::size_t RowObjectCount() const { return rows_.size() + pool_.size(); }
    // Lays the rows out for the current scroll position; LateUpdate does it every frame.
    void UpdateRows();

    void RemapReferences(const CloneMap& map) override { itemTemplate = map.Map(itemTemplate); }
    std::string TypeName() const override { return "RecyclingList"; }

    Ref<GameObject> itemTemplate;
    float itemSize = 100.f;
    float spacing = 0.f;
    float paddingHead = 0.f;
    float paddingTail = 0.f;
    int itemCount = 0;

    RecyclingList() = default;
    // A copy starts without rows and without binder: they belong to the original.
    RecyclingList(const RecyclingList& other);

protected:
    void LateUpdate(float) override { UpdateRows(); }

private:
    ScrollRect* Scroll() const;
    bool Vertical() const;
    GameObject* TakeRow();
    void Place(GameObject* row, int index) const;

    Binder binder_;
    std::map<int, Ref<GameObject>> rows_;
    std::vector<Ref<GameObject>> pool_;
    int first_ = 0, last_ = 0;
};

} // namespace Engine
