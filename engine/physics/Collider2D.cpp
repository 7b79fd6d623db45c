/*
 * Keeps one collider's fixtures in Box2D in step with its settings and its object. Attach picks a
 * body, registers the collider with the world and builds fixtures from the subclass's BuildShapes;
 * Detach undoes this and empties link_, whose body pointer tells the other methods whether there
 * is anything to update. Trigger, offset and frame changes go through Rebuild, which replaces the
 * fixtures on the same body.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Engine {

namespace {

// The object's scale on the canvas, signs kept (rotation is the body's, not the shapes').
Vector2 LossyScale(const GameObject* object)
{
    Vector2 scale{1.f, 1.f};
    for (const GameObject* o = object; o; o = o->Parent()) scale = Vector2::Scale(scale, o->Transform()->LocalScale());
    return scale;
}

} // namespace

// The copy gets the settings and an empty link_: fixtures belong to one collider, and a shared
// link would make both destroy the same ones.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other), isTrigger_(other.isTrigger_), offset_(other.offset_), material_(other.material_)
{
}

Collider2D::~Collider2D()
{
    Detach();
}

void Collider2D::SetIsTrigger(bool trigger)
{
    isTrigger_ = trigger;
    Rebuild();
}

void Collider2D::SetOffset(Vector2 offset)
{
    offset_ = offset;
    Rebuild();
}

void Collider2D::SetMaterial(PhysicsMaterial2D material)
{
    material_ = material;
    // Written to the live fixtures instead of through Rebuild, which would end this collider's
    // contacts and queue exits.
    for (b2Fixture* f : link_.fixtures) {
        f->SetFriction(material.friction);
        f->SetRestitution(material.bounciness);
    }
}

Rigidbody2D* Collider2D::AttachedRigidbody() const
{
    return link_.body ? link_.body->rigidbody : nullptr;
}

bool Collider2D::OverlapPoint(Vector2 canvasPoint) const
{
    const b2Vec2 p = PhysicsWorld::ToMetres(canvasPoint);
    for (b2Fixture* f : link_.fixtures) {
        if (f->TestPoint(p)) return true;
    }
    return false;
}

void Collider2D::OnEnable()
{
    Attach();
}

void Collider2D::OnDisable()
{
    Detach();
}

void Collider2D::OnDestroy()
{
    Detach();
}

ColliderFrame Collider2D::CurrentFrame() const
{
    ColliderFrame frame;
    if (GameObject* object = GetGameObject()) {
        frame.scale = LossyScale(object);
        frame.rect = object->Transform()->LocalRect();
    }
    return frame;
}

Vector2 Collider2D::ToBody(const ColliderFrame& frame, Vector2 local) const
{
    return Vector2::Scale(local, frame.scale) / PhysicsWorld::kUnitsPerMeter;
}

void Collider2D::Attach()
{
    if (link_.body || !GetGameObject()) return;
    PhysicsWorld& world = PhysicsWorld::Get();
    Rigidbody2D* rigidbody = GetGameObject()->GetComponent<Rigidbody2D>();
    // A Rigidbody2D whose body is still null counts as none, so the collider takes a static body
    // of its own.
    if (rigidbody && rigidbody->Body()) {
        link_.body = rigidbody->Body();
        link_.ownBody = false;
    } else {
        RectTransform* t = Transform();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = PhysicsWorld::ToMetres(t->Position());
        def.angle = t->WorldRotation() * b2_pi / 180.f;
        link_.body = world.CreateBody(GetGameObject(), nullptr, def);
        link_.ownBody = true;
    }
    world.RegisterCollider(this);
    BuildFixtures();
}

void Collider2D::Detach()
{
    if (!link_.body) return;
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) {
        // No current world to call: leave the lists of the live ones and drop the pointers without
        // touching Box2D.
        PhysicsWorld::ForgetEverywhere(this);
        ForgetBody();
        return;
    }
    // Must come while link_.body is valid, since fixtures are destroyed through it and DestroyBody
    // frees the PhysicsBody.
    DestroyFixtures();
    if (link_.ownBody) {
        world->DestroyBody(link_.body);
    } else if (Rigidbody2D* rigidbody = link_.body->rigidbody) {
        rigidbody->RefreshMass();
    }
    world->UnregisterCollider(this);
    link_.Clear();
}

void Collider2D::Reattach()
{
    Detach();
    if (IsActiveAndEnabled()) Attach();
}

void Collider2D::Rebuild()
{
    if (!link_.body) return;
    DestroyFixtures();
    BuildFixtures();
}

void Collider2D::RefreshShapesIfMoved()
{
    if (link_.body && CurrentFrame() != link_.frame) Rebuild();
}

void Collider2D::BuildFixtures()
{
    // Kept even when BuildShapes adds nothing, so RefreshShapesIfMoved tries a collider scaled to
    // zero again only once its frame differs.
    link_.frame = CurrentFrame();
    std::vector<std::unique_ptr<b2Shape>> shapes;
    BuildShapes(link_.frame, shapes);
    for (const auto& shape : shapes) {
        b2FixtureDef def;
        def.shape = shape.get();
        def.friction = material_.friction;
        def.restitution = material_.bounciness;
        def.density = 1.f;
        def.isSensor = isTrigger_;
        // The way back from a fixture: contact callbacks and queries in the physics world read the
        // collider from here.
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        link_.fixtures.push_back(link_.body->body->CreateFixture(&def));
    }
    if (Rigidbody2D* rigidbody = link_.body->rigidbody) rigidbody->RefreshMass();
}

void Collider2D::DestroyFixtures()
{
    // Destroying a fixture ends its contacts; the physics world hears of it while this collider is whole.
    auto fixtures = std::move(link_.fixtures);
    link_.fixtures.clear();
    for (b2Fixture* f : fixtures) link_.body->body->DestroyFixture(f);
}

} // namespace Engine
