#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

class b2Body;

namespace Engine {

struct PhysicsBody;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// Bit flags.
enum RigidbodyConstraints2D : std::uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1,
    kFreezePositionY = 2,
    kFreezeRotation = 4,
    kFreezePosition = kFreezePositionX | kFreezePositionY,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A 2D physics body on its object. The colliders on the same object are its shapes. The body follows
// the object's RectTransform when code moves the object, and moves the object when the simulation moves
// the body. Switching the component or its object off takes the body out of the simulation (its
// contacts end). Settings may be changed at any time, before or after the body exists.
//
// Units as PhysicsWorld says: positions in canvas units, velocities and forces in metres and seconds.
// The mass is given (1 kg unless set), whatever the size of the shapes.
class Rigidbody2D final : public ComponentOf<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float Mass() const { return mass_; }
    void SetMass(float kilograms);
    // Linear and angular damping.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    std::uint32_t Constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t constraints);
    // Continuous collision detection against fast bodies tunnelling through thin walls.
    bool Continuous() const { return continuous_; }
    void SetContinuous(bool continuous);

    // --- motion (metres per second; degrees per second)
    Vector2 Velocity() const;
    void SetVelocity(Vector2 metresPerSecond);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // `canvasPoint` is a canvas position.
    void AddForceAtPosition(Vector2 force, Vector2 canvasPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // --- placement (canvas units; degrees)
    Vector2 Position() const;
    // Moves body and object at once, without sweeping through what lies between.
    void SetPosition(Vector2 canvasPosition);
    float Rotation() const;
    void SetRotation(float degrees);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    std::string TypeName() const override { return "Rigidbody2D"; }

    // --- used by the physics world and the colliders
    PhysicsBody* Body() const { return link_.body; }
    b2Body* B2Body() const;
    void RefreshMass();
    void DetachBody() { link_.body = nullptr; }
    // Holds the frozen axes at their values from before the step.
    void BeforeStep();
    void AfterStep();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Copies as empty: a clone gets a body of its own when it wakes.
    struct Link {
        PhysicsBody* body = nullptr;
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
    };
    void CreateBody();
    void ReleaseBody();
    void ApplySettings();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1.f;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    std::uint32_t constraints_ = kConstraintsNone;
    bool continuous_ = false;
    Vector2 velocity_; // kept while there is no body
    float angularVelocity_ = 0.f;
    Vector2 frozenPosition_; // metres, for the frozen axes
    Link link_;
};

} // namespace Engine
