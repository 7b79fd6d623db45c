#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// Surface properties of a collider. Two touching colliders use the geometric mean of their frictions
// and the larger of their bouncinesses.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.f;
};

// One point of a contact, on the canvas. The normal points away from the other collider, towards the
// object that receives the callback.
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
};

// A solid contact as the receiving object sees it. `collider`, `gameObject` and `rigidbody` are the other
// side's; on an exit they are null when the other side was destroyed or switched off, and `tag` still
// holds its tag from when the contact began.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr; // the receiving object's own collider
    GameObject* gameObject = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    std::string tag;
    // Velocity of the receiving body minus the other's when the contact began, metres per second.
    Vector2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;

    bool CompareTag(std::string_view t) const { return tag == t; }
};

// A trigger overlap as the receiving object sees it; the same null rules as Collision2D.
struct Trigger2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    GameObject* gameObject = nullptr;
    std::string tag;

    bool CompareTag(std::string_view t) const { return tag == t; }
};

// The closest hit of a ray; `collider` is null when nothing was hit. Point and distance are canvas units.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0.f;
    float fraction = 0.f;

    explicit operator bool() const { return collider != nullptr; }
};

} // namespace Engine
