#pragma once

#include "engine/physics/Collider2D.h"

namespace Engine {

// A rectangle. A size of zero (the default) covers the object's own rectangle; otherwise the box of
// `size` is centred on the pivot. Either way `offset` moves it.
class BoxCollider2D final : public ComponentOf<BoxCollider2D, Collider2D> {
public:
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size);

    std::string TypeName() const override { return "BoxCollider2D"; }

protected:
    void BuildShapes(const ColliderFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const override;

private:
    Vector2 size_;
};

} // namespace Engine
