/*
 * Finds the canvases above a canvas by climbing its parent objects, which settles its sorting
 * order and root.
 */
#include "engine/ui/Canvas.h"

namespace Engine {

Canvas* Canvas::ParentCanvas() const
{
    const GameObject* o = GetGameObject();
    for (o = o ? o->Parent() : nullptr; o; o = o->Parent()) {
        for (Canvas* c : o->GetComponents<Canvas>()) {
            if (c->Enabled()) return c;
        }
    }
    return nullptr;
}

int Canvas::EffectiveSortingOrder() const
{
    if (SortsOnItsOwn()) return sortingOrder;
    // A canvas that does not sort on its own has a parent canvas, so this is never null.
    return ParentCanvas()->EffectiveSortingOrder();
}

Canvas* Canvas::RootCanvas()
{
    Canvas* c = this;
    while (Canvas* p = c->ParentCanvas()) c = p;
    return c;
}

} // namespace Engine
