/*
 * Drives one Box2D body from a component's settings. The settings live in the component and are
 * pushed to the body whenever there is one, so setters also work before it exists. Velocities are
 * read from the live body and fall back to saved copies without one. Waking or enabling creates
 * the body and takes over the object's colliders; destruction saves the motion and hands the
 * colliders back. BeforeStep and AfterStep must bracket each simulation step for frozen axes to
 * hold.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

namespace Engine {

namespace {

// Box2D works in radians, this class in degrees: multiply on the way out, divide on the way in. 90
// degrees per second goes in as about 1.571.
constexpr float kDegreesPerRadian = 180.f / b2_pi;

b2BodyType ToB2(RigidbodyType2D type)
{
    switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    }
    // Reached only by a value outside the enum, which is treated as dynamic.
    return b2_dynamicBody;
}

b2Vec2 ToVec(Vector2 v)
{
    return {v.x, v.y};
}
Vector2 FromVec(b2Vec2 v)
{
    return {v.x, v.y};
}

} // namespace

// Velocities come from the accessors, not the fields, because the source's fields may be stale
// while its body moves. The body link is not copied, so the clone starts without a body but with
// the source's current motion.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : ComponentOf<Rigidbody2D>(other), bodyType_(other.bodyType_), gravityScale_(other.gravityScale_), mass_(other.mass_),
      drag_(other.drag_), angularDrag_(other.angularDrag_), constraints_(other.constraints_), continuous_(other.continuous_),
      velocity_(other.Velocity()), angularVelocity_(other.AngularVelocity())
{
}

Rigidbody2D::~Rigidbody2D()
{
    // Does nothing if OnDestroy has already released the body.
    ReleaseBody();
}

b2Body* Rigidbody2D::B2Body() const
{
    return link_.body ? link_.body->body : nullptr;
}

void Rigidbody2D::Awake()
{
    CreateBody();
}

void Rigidbody2D::OnEnable()
{
    // Covers a body released or detached since Awake. Bodies are created disabled, so the next
    // line is needed in either case.
    if (!link_.body) CreateBody();
    if (b2Body* body = B2Body()) body->SetEnabled(true);
}

void Rigidbody2D::OnDisable()
{
    // Disabling a body ends its contacts; the exits are delivered after the next step.
    if (b2Body* body = B2Body()) body->SetEnabled(false);
}

void Rigidbody2D::OnDestroy()
{
    ReleaseBody();
}

void Rigidbody2D::CreateBody()
{
    // Lets Awake and OnEnable both call this without making a second body.
    if (link_.body || !GetGameObject()) return;
    PhysicsWorld& world = PhysicsWorld::Get();
    RectTransform* t = Transform();
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position = PhysicsWorld::ToMetres(t->Position());
    def.angle = t->WorldRotation() / kDegreesPerRadian;
    // Motion set before the body existed, or saved by ReleaseBody, carries over into the new one.
    def.linearVelocity = ToVec(velocity_);
    def.angularVelocity = angularVelocity_ / kDegreesPerRadian;
    def.enabled = false; // OnEnable turns it on
    link_.body = world.CreateBody(GetGameObject(), this, def);
    world.RegisterRigidbody(this);
    ApplySettings();
    // Colliders that woke first made static bodies of their own; they become this body's shapes.
    for (Collider2D* collider : GetGameObject()->GetComponents<Collider2D>()) {
        if (collider->IsAttached()) collider->Reattach();
    }
    // ApplySettings ran before the colliders moved over, so mass and inertia are worked out again
    // with their shapes in place.
    RefreshMass();
}

void Rigidbody2D::ReleaseBody()
{
    if (!link_.body) return;
    PhysicsWorld* world = PhysicsWorld::Find();
    // Without a world to ask, the component only leaves the lists and drops its pointer; the
    // PhysicsBody belongs to the world and is not destroyed here.
    if (!world) {
        PhysicsWorld::ForgetEverywhere(this);
        link_.body = nullptr;
        return;
    }
    // Must come before the link is cleared, as the accessors read the live body through it. A
    // later CreateBody starts from these values.
    velocity_ = Velocity();
    angularVelocity_ = AngularVelocity();
    PhysicsBody* body = link_.body;
    // The colliders leave this body first; those still running fall back to static bodies of their own.
    std::vector<Collider2D*> attached;
    if (GameObject* object = GetGameObject()) {
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            auto* collider = dynamic_cast<Collider2D*>(object->ComponentAt(i));
            if (collider && collider->IsAttached() && collider->AttachedRigidbody() == this) {
                collider->Detach();
                attached.push_back(collider);
            }
        }
    }
    // Cleared before the colliders attach again, so that they no longer find a body here.
    link_.body = nullptr;
    world->UnregisterRigidbody(this);
    world->DestroyBody(body);
    for (Collider2D* collider : attached) {
        if (collider->IsActiveAndEnabled()) collider->Attach();
    }
}

void Rigidbody2D::ApplySettings()
{
    b2Body* body = B2Body();
    if (!body) return;
    body->SetType(ToB2(bodyType_));
    body->SetGravityScale(gravityScale_);
    body->SetLinearDamping(drag_);
    body->SetAngularDamping(angularDrag_);
    body->SetFixedRotation((constraints_ & kFreezeRotation) != 0);
    body->SetBullet(continuous_);
    // Comes last because changing the type or the fixed rotation can make Box2D recompute the mass
    // from the shapes, overwriting the given one.
    RefreshMass();
}

void Rigidbody2D::RefreshMass()
{
    b2Body* body = B2Body();
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Recomputes mass and inertia from the shapes present now, as the base for the scaling below.
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    if (data.mass > 0.f && mass_ > 0.f) {
        // Inertia scales with mass, so the shapes' mass distribution is kept. Shapes weighing 4 kg
        // with inertia 2 and a given mass of 1 kg yield a scale of 0.25 and an inertia of 0.5.
        const float scale = mass_ / data.mass;
        data.mass = mass_;
        data.I *= scale;
        body->SetMassData(&data);
    } else if (mass_ > 0.f) {
        // Box2D leaves a body without shapes massless, so that gravity no longer pulls it; a body whose
        // colliders are all switched off keeps its given mass and keeps falling.
        data.mass = mass_;
        body->SetMassData(&data);
    }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type)
{
    bodyType_ = type;
    // Applies everything again, since a new type makes Box2D recompute the mass, and a body turned
    // dynamic needs its given mass.
    ApplySettings();
}

void Rigidbody2D::SetGravityScale(float scale)
{
    gravityScale_ = scale;
    if (b2Body* body = B2Body()) {
        body->SetGravityScale(scale);
        // Box2D does not integrate sleeping bodies, so a resting one would ignore the new scale
        // until something else woke it.
        body->SetAwake(true);
    }
}

void Rigidbody2D::SetMass(float kilograms)
{
    // Keeps the stored mass above zero, which RefreshMass needs in order to apply it: 0 or -5
    // becomes 0.0001.
    mass_ = kilograms > 0.f ? kilograms : 0.0001f;
    RefreshMass();
}

void Rigidbody2D::SetDrag(float drag)
{
    drag_ = drag;
    if (b2Body* body = B2Body()) body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    angularDrag_ = drag;
    if (b2Body* body = B2Body()) body->SetAngularDamping(drag);
}

void Rigidbody2D::SetConstraints(std::uint32_t constraints)
{
    constraints_ = constraints;
    if (b2Body* body = B2Body()) {
        body->SetFixedRotation((constraints & kFreezeRotation) != 0);
        if (constraints & kFreezeRotation) body->SetAngularVelocity(0.f);
    }
}

void Rigidbody2D::SetContinuous(bool continuous)
{
    continuous_ = continuous;
    if (b2Body* body = B2Body()) body->SetBullet(continuous);
}

Vector2 Rigidbody2D::Velocity() const
{
    if (b2Body* body = B2Body()) return FromVec(body->GetLinearVelocity());
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 metresPerSecond)
{
    // This copy answers only while there is no body. It goes stale as the simulation runs, and
    // ReleaseBody refreshes it.
    velocity_ = metresPerSecond;
    if (b2Body* body = B2Body()) body->SetLinearVelocity(ToVec(metresPerSecond));
}

float Rigidbody2D::AngularVelocity() const
{
    if (b2Body* body = B2Body()) return body->GetAngularVelocity() * kDegreesPerRadian;
    return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    angularVelocity_ = degreesPerSecond;
    if (b2Body* body = B2Body()) body->SetAngularVelocity(degreesPerSecond / kDegreesPerRadian);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode)
{
    b2Body* body = B2Body();
    // A force given without a body is dropped, not kept for later.
    if (!body) return;
    if (mode == ForceMode2D::Impulse) {
        // An impulse changes the velocity at once: 6 on a 2 kg body adds 3 m/s. A force of 6 needs
        // a full second of simulation to add as much. The final argument wakes a sleeping body.
        body->ApplyLinearImpulseToCenter(ToVec(force), true);
    } else {
        body->ApplyForceToCenter(ToVec(force), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 canvasPoint, ForceMode2D mode)
{
    b2Body* body = B2Body();
    if (!body) return;
    // Only the point is converted, so canvas (250, 100) becomes (2.5, 1) metres; the force is
    // already in physics units. Off the centre of mass it also turns the body.
    const b2Vec2 point = PhysicsWorld::ToMetres(canvasPoint);
    if (mode == ForceMode2D::Impulse) {
        body->ApplyLinearImpulse(ToVec(force), point, true);
    } else {
        body->ApplyForce(ToVec(force), point, true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode)
{
    b2Body* body = B2Body();
    if (!body) return;
    if (mode == ForceMode2D::Impulse) {
        body->ApplyAngularImpulse(torque, true);
    } else {
        body->ApplyTorque(torque, true);
    }
}

Vector2 Rigidbody2D::Position() const
{
    if (b2Body* body = B2Body()) return PhysicsWorld::ToCanvas(body->GetPosition());
    return Transform() ? Transform()->Position() : Vector2{};
}

void Rigidbody2D::SetPosition(Vector2 canvasPosition)
{
    if (RectTransform* t = Transform()) t->SetPosition(canvasPosition);
    if (b2Body* body = B2Body()) {
        body->SetTransform(PhysicsWorld::ToMetres(canvasPosition), body->GetAngle());
        // Object and body now agree, so the record of the last synchronised position must say the
        // same.
        link_.body->syncedPosition = canvasPosition;
    }
}

float Rigidbody2D::Rotation() const
{
    if (b2Body* body = B2Body()) return body->GetAngle() * kDegreesPerRadian;
    return Transform() ? Transform()->WorldRotation() : 0.f;
}

void Rigidbody2D::SetRotation(float degrees)
{
    // Only the local rotation can be set, so the missing world angle is added to it. With a parent
    // at 30 and local 10, the world angle is 40; asking for 90 gives local 10 + 90 - 40 = 60.
    if (RectTransform* t = Transform()) t->SetLocalRotation(t->LocalRotation() + degrees - t->WorldRotation());
    if (b2Body* body = B2Body()) {
        body->SetTransform(body->GetPosition(), degrees / kDegreesPerRadian);
        link_.body->syncedRotation = degrees;
    }
}

bool Rigidbody2D::IsAwake() const
{
    b2Body* body = B2Body();
    return body && body->IsAwake();
}

void Rigidbody2D::WakeUp()
{
    if (b2Body* body = B2Body()) body->SetAwake(true);
}

// Box2D also clears the velocities and pending forces of a body put to sleep, so waking it does
// not resume its motion.
void Rigidbody2D::Sleep()
{
    if (b2Body* body = B2Body()) body->SetAwake(false);
}

void Rigidbody2D::BeforeStep()
{
    // Recorded whatever the constraints are, in metres, so AfterStep can write it back without
    // conversion.
    if (b2Body* body = B2Body()) frozenPosition_ = FromVec(body->GetPosition());
}

void Rigidbody2D::AfterStep()
{
    b2Body* body = B2Body();
    // The mask holds both axis bits, so freezing either one passes.
    if (!body || (constraints_ & kFreezePosition) == 0) return;
    b2Vec2 p = body->GetPosition();
    b2Vec2 v = body->GetLinearVelocity();
    // With X frozen at 2, a step ending at (2.3, 5.1) with velocity (1, -4) is corrected to (2,
    // 5.1) and (0, -4). Clearing the velocity keeps the frozen axis from building up speed.
    if (constraints_ & kFreezePositionX) {
        p.x = frozenPosition_.x;
        v.x = 0.f;
    }
    if (constraints_ & kFreezePositionY) {
        p.y = frozenPosition_.y;
        v.y = 0.f;
    }
    body->SetTransform(p, body->GetAngle());
    body->SetLinearVelocity(v);
}

} // namespace Engine
