#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class App;
class Collider2D;
class GameObject;
class Rigidbody2D;

// One Box2D body and what it was last synchronised with. Owned by the physics world; made for every
// Rigidbody2D and for every collider whose object has no Rigidbody2D (a static body of its own).
struct PhysicsBody {
    b2Body* body = nullptr;
    GameObject* object = nullptr;
    Rigidbody2D* rigidbody = nullptr; // null for a collider's own static body
    Vector2 syncedPosition;           // canvas units
    float syncedRotation = 0.f;       // degrees
};

// The 2D physics of one world, on Box2D. It steps once per fixed step of the frame loop (after the
// components' FixedUpdate): it moves bodies whose objects were moved by code, steps the simulation,
// writes the moving bodies back to their RectTransforms, then delivers the contact callbacks.
//
// Units: 100 canvas units are 1 metre. Anything placed on the canvas (positions, collider sizes and
// offsets, query shapes, contact points) is in canvas units; dynamics (velocities, forces, impulses,
// gravity, mass) are in metres, seconds and kilograms, as the original engine's physics units.
class PhysicsWorld {
public:
    static constexpr const char* kServiceName = "PhysicsWorld";
    static constexpr float kUnitsPerMeter = 100.f;
    static constexpr int kLayerCount = 32;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics of the current world, made on first use; Find never makes one.
    static PhysicsWorld& Get();
    static PhysicsWorld* Find();

    // One step of `dt` seconds; the frame loop calls it with the fixed step.
    void Step(float dt);
    std::int64_t StepCount() const { return stepCount_; }

    Vector2 Gravity() const;
    void SetGravity(Vector2 metresPerSecondSquared);

    // The collision matrix: colliders on ignored layer pairs neither collide nor trigger.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // --- queries (canvas units; triggers included; `layerMask` bit n selects layer n)
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask = ~0u);
    Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = ~0u);
    std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, std::uint32_t layerMask = ~0u);
    std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees, std::uint32_t layerMask = ~0u);

    static b2Vec2 ToMetres(Vector2 canvas) { return {canvas.x / kUnitsPerMeter, canvas.y / kUnitsPerMeter}; }
    static Vector2 ToCanvas(b2Vec2 metres) { return {metres.x * kUnitsPerMeter, metres.y * kUnitsPerMeter}; }

    // --- bookkeeping used by the components
    b2World& B2World() { return *world_; }
    PhysicsBody* CreateBody(GameObject* object, Rigidbody2D* rigidbody, const b2BodyDef& def);
    void DestroyBody(PhysicsBody* body);
    void RegisterCollider(Collider2D* collider);
    void UnregisterCollider(Collider2D* collider);
    void RegisterRigidbody(Rigidbody2D* rigidbody);
    void UnregisterRigidbody(Rigidbody2D* rigidbody);
    // A collider or body that goes while its world tears down (Find no longer answers then) still
    // leaves the lists of the world it was registered with, which must not reach it afterwards.
    static void ForgetEverywhere(Collider2D* collider);
    static void ForgetEverywhere(Rigidbody2D* rigidbody);
    bool LayersCollide(int layerA, int layerB) const;
    // Called by Box2D's listener.
    void OnBeginContact(b2Contact* contact);
    void OnEndContact(b2Contact* contact);

private:
    enum class EventKind { Enter, Stay, Exit };
    struct SideInfo {
        Ref<Collider2D> collider;
        std::string tag;
    };
    struct ContactEvent {
        EventKind kind;
        bool trigger = false;
        SideInfo a, b;
        Vector2 velocityA, velocityB; // metres per second
        std::vector<Vector2> points;  // canvas
        Vector2 normal;               // from a to b
    };
    struct PairState {
        int fixtureContacts = 0;
        bool trigger = false;
        std::int64_t enteredAtStep = -1;
        SideInfo a, b;
        Vector2 normal;
        std::vector<Vector2> points;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    void SyncTransformsToBodies();
    void SyncBodiesToTransforms();
    void QueueStays();
    void DeliverEvents();
    void Deliver(const ContactEvent& event, bool toA);

    class Listener;
    class Filter;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<b2World> world_;
    App* app_ = nullptr;
    int hookId_ = 0;
    std::int64_t stepCount_ = 0;
    std::array<std::uint32_t, kLayerCount> layerMasks_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_; // creation order
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> rigidbodies_;
    std::map<PairKey, PairState> pairs_;
    std::vector<ContactEvent> events_;
};

} // namespace Engine
