#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"

#include <memory>
#include <vector>

class b2Shape;
class b2Fixture;

namespace Engine {

struct PhysicsBody;
class Rigidbody2D;

// The shape placement a collider builds from: its object's scale on the canvas and its rectangle.
struct ColliderFrame {
    Vector2 scale{1.f, 1.f}; // signed: a mirrored object mirrors its shapes
    Rect rect;               // the object's own rectangle, pivot at the origin, canvas units
    bool operator==(const ColliderFrame&) const = default;
};

// Base of the 2D colliders. A collider is a shape of the Rigidbody2D on its own object, or, when the
// object has none, a static body of its own that follows the object. Shapes are placed relative to the
// object's pivot in canvas units and follow the object's scale; a collider scaled to nothing has no
// shape until it grows again.
class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    Collider2D& operator=(const Collider2D&) = delete;
    ~Collider2D() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    const PhysicsMaterial2D& Material() const { return material_; }
    void SetMaterial(PhysicsMaterial2D material);

    // The Rigidbody2D this collider is a shape of, or null.
    Rigidbody2D* AttachedRigidbody() const;
    // Whether a canvas point lies inside.
    bool OverlapPoint(Vector2 canvasPoint) const;

    // --- used by the physics world and the Rigidbody2D
    void Attach();
    void Detach();
    void Reattach();
    // Rebuilds the shapes when the object's scale or rectangle changed since they were built.
    void RefreshShapesIfMoved();
    bool IsAttached() const { return link_.body != nullptr; }
    void ForgetBody() { link_.Clear(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shapes in body space (metres), for the current frame.
    virtual void BuildShapes(const ColliderFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const = 0;
    // A setting changed: rebuild the shapes.
    void Rebuild();
    // Canvas-unit point in the object's frame to body space, with the frame's scale.
    Vector2 ToBody(const ColliderFrame& frame, Vector2 local) const;

private:
    struct Link {
        PhysicsBody* body = nullptr;
        bool ownBody = false;
        std::vector<b2Fixture*> fixtures;
        ColliderFrame frame;
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
        void Clear()
        {
            body = nullptr;
            ownBody = false;
            fixtures.clear();
            frame = {};
        }
    };
    ColliderFrame CurrentFrame() const;
    void BuildFixtures();
    void DestroyFixtures();

    bool isTrigger_ = false;
    Vector2 offset_;
    PhysicsMaterial2D material_;
    Link link_;
};

} // namespace Engine
