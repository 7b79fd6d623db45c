#pragma once

#include "engine/physics/Collision2D.h"

namespace Engine {

// Mix into a component to hear about the contacts of colliders on its own object:
//   class CatapultBall : public ComponentOf<CatapultBall>, public PhysicsListener { ... };
// Contacts are collected during a physics step and delivered after it, enter before stay, in the order
// they began; a callback may destroy or switch off bodies and colliders. Like the original engine,
// callbacks also reach components that are switched off.
class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;

    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(const Trigger2D&) {}
    virtual void OnTriggerStay2D(const Trigger2D&) {}
    virtual void OnTriggerExit2D(const Trigger2D&) {}
};

} // namespace Engine
