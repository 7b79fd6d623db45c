/*
 * Shows a long list with only the rows that are in view. UpdateRows sizes the scrolled content for
 * all items, turns the scroll position into a range of indices, puts rows that left the range into
 * a pool and takes rows for the indices that entered it. `rows_` maps an index to its live row and
 * `pool_` holds the inactive ones; a row moves between the two and is bound again on its return.
 * The ScrollRect on the same object supplies content and view.
 */
#include "engine/ui/RecyclingList.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Copies the settings only. Rows and pool belong to the source's content, and the binder is not
// taken over either, so a copy needs its own.
RecyclingList::RecyclingList(const RecyclingList& other)
    : ComponentOf(other), itemTemplate(other.itemTemplate), itemSize(other.itemSize), spacing(other.spacing),
      paddingHead(other.paddingHead), paddingTail(other.paddingTail), itemCount(other.itemCount)
{
}

ScrollRect* RecyclingList::Scroll() const
{
    return GetGameObject() ? GetGameObject()->GetComponent<ScrollRect>() : nullptr;
}

bool RecyclingList::Vertical() const
{
    const ScrollRect* s = Scroll();
    // A list without a ScrollRect, or with one that scrolls both ways, counts as vertical.
    return !s || s->vertical || !s->horizontal;
}

void RecyclingList::SetItemCount(int count)
{
    itemCount = std::max(0, count);
    // Even rows that stay in view go through the pool, so UpdateRows binds every visible index
    // afresh when the data behind it has changed.
    for (auto& [index, row] : rows_) {
        if (GameObject* o = row.Get()) {
            o->SetActive(false);
            pool_.push_back(row);
        }
    }
    rows_.clear();
    UpdateRows();
}

void RecyclingList::Refresh()
{
    for (auto& [index, row] : rows_) {
        if (GameObject* o = row.Get(); o && binder_) binder_(o, index);
    }
}

GameObject* RecyclingList::RowFor(int index) const
{
    auto it = rows_.find(index);
    return it == rows_.end() ? nullptr : it->second.Get();
}

GameObject* RecyclingList::TakeRow()
{
    // Rows destroyed while in the pool are dropped on the way. A reused row still shows its former
    // item, so the caller has to place and bind it.
    while (!pool_.empty()) {
        Ref<GameObject> r = pool_.back();
        pool_.pop_back();
        if (GameObject* o = r.Get()) {
            o->SetActive(true);
            return o;
        }
    }
    GameObject* original = itemTemplate.Get();
    ScrollRect* s = Scroll();
    if (!original || !s || !s->Content()) return nullptr;
    GameObject* row = GameObject::Instantiate(*original, s->Content()->GetGameObject());
    // The template is kept inactive, so its copy has to be switched on.
    row->SetActive(true);
    return row;
}

void RecyclingList::Place(GameObject* row, int index) const
{
    RectTransform* t = row->Transform();
    // With a head padding of 10, items of 40 and spacing 5, index 3 starts at 10 + 3 * 45 = 145.
    // Anchor and pivot sit on the head edge, so this offset is the position itself, negative
    // downwards.
    const float offset = paddingHead + static_cast<float>(index) * (itemSize + spacing);
    if (Vertical()) {
        t->anchorMin.y = t->anchorMax.y = 1.f;
        t->pivot.y = 1.f;
        t->sizeDelta.y = itemSize;
        t->anchoredPosition.y = -offset;
    } else {
        t->anchorMin.x = t->anchorMax.x = 0.f;
        t->pivot.x = 0.f;
        t->sizeDelta.x = itemSize;
        t->anchoredPosition.x = offset;
    }
}

void RecyclingList::UpdateRows()
{
    ScrollRect* s = Scroll();
    if (!s || !s->Content()) return;
    if (GameObject* t = itemTemplate.Get(); t && t->ActiveSelf()) t->SetActive(false);
    const bool vertical = Vertical();
    const int axis = vertical ? 1 : 0;
    const float step = itemSize + spacing;
    const float total = itemCount > 0
        ? paddingHead + static_cast<float>(itemCount) * itemSize + static_cast<float>(itemCount - 1) * spacing + paddingTail
        : paddingHead + paddingTail;
    // Must come before the bounds are read, as the range below is derived from the content's new
    // size.
    s->Content()->SetSizeWithCurrentAnchors(axis, total);

    const Rect c = s->ContentBounds();
    const Rect v = s->ViewBounds();
    // How far the view has moved into the content from its head (the top, or the left).
    const float scrolled = vertical ? c.YMax() - v.YMax() : v.x - c.x;
    const float viewSize = vertical ? v.height : v.width;
    int first = 0, last = 0;
    if (itemCount > 0 && step > 0.f) {
        // `last` is exclusive. With a step of 45, no head padding, a scroll of 100 and a view of
        // 200, first is 2 and last is 6 + 1 = 7, so rows 2 to 6 exist.
        first = std::clamp(static_cast<int>(std::floor((scrolled - paddingHead) / step)), 0, itemCount - 1);
        last = std::clamp(static_cast<int>(std::floor((scrolled + viewSize - paddingHead) / step)) + 1, first, itemCount);
    }
    // Rows are released before new ones are taken, so a row scrolled out at one end can serve at
    // the other in the same call.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (it->first < first || it->first >= last || !it->second) {
            if (GameObject* o = it->second.Get()) {
                o->SetActive(false);
                pool_.push_back(it->second);
            }
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i < last; ++i) {
        if (rows_.count(i)) {
            // A kept row is placed again, as sizes or spacing may have changed, but not bound
            // again; Refresh does that.
            Place(rows_[i].Get(), i);
            continue;
        }
        GameObject* row = TakeRow();
        // Without a template no row can be made; the index stays out of `rows_`, so the next
        // update tries again.
        if (!row) break;
        rows_[i] = row;
        Place(row, i);
        if (binder_) binder_(row, i);
    }
    first_ = first;
    last_ = last;
}

void RecyclingList::JumpTo(int index, float alignment)
{
    ScrollRect* s = Scroll();
    if (!s || !s->Content() || itemCount <= 0) return;
    index = std::clamp(index, 0, itemCount - 1);
    UpdateRows(); // sizes the content
    const Rect c = s->ContentBounds();
    const Rect v = s->ViewBounds();
    const bool vertical = Vertical();
    const float viewSize = vertical ? v.height : v.width;
    const float contentSize = vertical ? c.height : c.width;
    const float head = paddingHead + static_cast<float>(index) * (itemSize + spacing);
    // Alignment 0 puts the item at the head of the view and 1 at its tail. An item of 40 starting
    // at 450, centred in a view of 200, gives 450 - 80 = 370. The clamp that follows keeps the
    // view inside the content.
    float target = head - (viewSize - itemSize) * alignment;
    target = std::clamp(target, 0.f, std::max(0.f, contentSize - viewSize));
    const float scrolled = vertical ? c.YMax() - v.YMax() : v.x - c.x;
    RectTransform* content = s->Content();
    // Moves by the difference to the present scroll. Scrolling on means content going up on the
    // vertical axis but left on the horizontal one, hence the opposite signs.
    if (vertical) content->anchoredPosition.y += target - scrolled;
    else content->anchoredPosition.x -= target - scrolled;
    s->StopMovement();
    // The content has moved, so the rows for the new range are fetched at once.
    UpdateRows();
}

} // namespace Engine
