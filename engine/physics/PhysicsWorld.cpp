/*
 * Owns the Box2D world and keeps it, the objects' transforms and the contact callbacks in step.
 * Each Step pushes transforms moved by code into bodies, lets Box2D solve, writes the results back
 * and only then delivers events. Box2D's contact callbacks just count fixture contacts in pairs_
 * and queue copies in events_, because game code may destroy bodies, which Box2D forbids during
 * its step. The synced position and rotation of a body tell a move by code from the solver's own.
 * Queries take and return canvas units and run in metres.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/anim/AppService.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The physics worlds alive on the main thread.
std::vector<PhysicsWorld*>& LiveWorlds()
{
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

constexpr float kDegreesPerRadian = 180.f / b2_pi;
// Code moving an object by less than this is float noise from the last write-back, not a move.
constexpr float kPositionTolerance = 0.001f; // canvas units
constexpr float kRotationTolerance = 0.001f; // degrees
// Callbacks that keep ending contacts (by switching things off) are cut off after this many rounds.
constexpr int kMaxDeliveryRounds = 16;

Collider2D* ColliderOf(b2Fixture* fixture)
{
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

std::uint32_t LayerBit(int layer)
{
    // Zero also serves as the mark for an out-of-range layer, and the check keeps a negative
    // number out of the shift.
    return layer >= 0 && layer < PhysicsWorld::kLayerCount ? (1u << layer) : 0u;
}

bool InMask(const Collider2D* collider, std::uint32_t mask)
{
    return (LayerBit(collider->GetGameObject()->Layer()) & mask) != 0;
}

} // namespace

// Forwards Box2D's contact reports. EndContact also arrives outside a step, when a touching
// fixture or body is destroyed; its event then waits in events_ for the next delivery.
class PhysicsWorld::Listener final : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override { world_.OnBeginContact(contact); }
    void EndContact(b2Contact* contact) override { world_.OnEndContact(contact); }

private:
    PhysicsWorld& world_;
};

// Decides by the objects' layers alone, in place of Box2D's own category bits. A fixture without a
// collider passes against everything.
class PhysicsWorld::Filter final : public b2ContactFilter {
public:
    explicit Filter(PhysicsWorld& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        const Collider2D* ca = ColliderOf(a);
        const Collider2D* cb = ColliderOf(b);
        if (!ca || !cb) return true;
        return world_.LayersCollide(ca->GetGameObject()->Layer(), cb->GetGameObject()->Layer());
    }

private:
    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld()
    : listener_(std::make_unique<Listener>(*this)), filter_(std::make_unique<Filter>(*this)),
      world_(std::make_unique<b2World>(b2Vec2{0.f, -9.81f}))
{
    layerMasks_.fill(~0u);
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
    LiveWorlds().push_back(this);
    app_ = App::Current();
    if (app_) hookId_ = app_->AddHook(FramePhase::Fixed, [this](float dt) { Step(dt); });
}

PhysicsWorld::~PhysicsWorld()
{
    // The app is going away or the world is; either way no component may reach into Box2D afterwards.
    if (app_ && App::Current() == app_) app_->RemoveHook(hookId_);
    std::erase(LiveWorlds(), this);
    // Empties each link first, so that a collider outliving the world finds no body in its later
    // Detach and returns at once.
    for (Collider2D* c : colliders_) c->ForgetBody();
    for (Rigidbody2D* r : rigidbodies_) r->DetachBody();
    world_->SetContactListener(nullptr);
    world_.reset();
}

PhysicsWorld& PhysicsWorld::Get()
{
    return AppService<PhysicsWorld>::Get();
}

PhysicsWorld* PhysicsWorld::Find()
{
    return AppService<PhysicsWorld>::Find();
}

Vector2 PhysicsWorld::Gravity() const
{
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vector2 g)
{
    world_->SetGravity({g.x, g.y});
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (LayerBit(layerA) == 0 || LayerBit(layerB) == 0) {
        Log::Error("physics layer out of range: " + std::to_string(layerA) + ", " + std::to_string(layerB));
        return;
    }
    if (ignore) {
        // Both masks change, since LayersCollide reads only the first layer's. Ignoring 2 and 5
        // clears bit 5 in mask 2 and bit 2 in mask 5.
        layerMasks_[layerA] &= ~LayerBit(layerB);
        layerMasks_[layerB] &= ~LayerBit(layerA);
    } else {
        layerMasks_[layerA] |= LayerBit(layerB);
        layerMasks_[layerB] |= LayerBit(layerA);
    }
    // Contacts already made between those layers are filtered again.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        // Only marks the contacts; Box2D asks the Filter again in its next step, so exits come
        // then, not here.
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    return !LayersCollide(layerA, layerB);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const
{
    if (LayerBit(layerA) == 0 || LayerBit(layerB) == 0) return true;
    return (layerMasks_[layerA] & LayerBit(layerB)) != 0;
}

PhysicsBody* PhysicsWorld::CreateBody(GameObject* object, Rigidbody2D* rigidbody, const b2BodyDef& def)
{
    auto owned = std::make_unique<PhysicsBody>();
    PhysicsBody* body = owned.get();
    b2BodyDef withData = def;
    withData.userData.pointer = reinterpret_cast<uintptr_t>(body);
    body->body = world_->CreateBody(&withData);
    body->object = object;
    body->rigidbody = rigidbody;
    // Starting from the definition's own placement keeps the next SyncTransformsToBodies from
    // taking an unmoved object for a teleport.
    body->syncedPosition = ToCanvas(def.position);
    body->syncedRotation = def.angle * kDegreesPerRadian;
    bodies_.push_back(std::move(owned));
    return body;
}

void PhysicsWorld::DestroyBody(PhysicsBody* body)
{
    if (!body) return;
    // First, while the PhysicsBody still exists, as this ends the body's contacts and runs
    // OnEndContact. The caller's pointer is dead after the erase.
    world_->DestroyBody(body->body);
    std::erase_if(bodies_, [body](const auto& b) { return b.get() == body; });
}

void PhysicsWorld::RegisterCollider(Collider2D* collider)
{
    colliders_.push_back(collider);
}

void PhysicsWorld::UnregisterCollider(Collider2D* collider)
{
    std::erase(colliders_, collider);
}

void PhysicsWorld::RegisterRigidbody(Rigidbody2D* rigidbody)
{
    rigidbodies_.push_back(rigidbody);
}

void PhysicsWorld::UnregisterRigidbody(Rigidbody2D* rigidbody)
{
    std::erase(rigidbodies_, rigidbody);
}

void PhysicsWorld::ForgetEverywhere(Collider2D* collider)
{
    // Goes through all live worlds because the collider may be listed in one that is not the
    // current one; erasing from the others does nothing.
    for (PhysicsWorld* world : LiveWorlds()) world->UnregisterCollider(collider);
}

void PhysicsWorld::ForgetEverywhere(Rigidbody2D* rigidbody)
{
    for (PhysicsWorld* world : LiveWorlds()) world->UnregisterRigidbody(rigidbody);
}

// --- stepping

void PhysicsWorld::Step(float dt)
{
    SyncTransformsToBodies();
    for (Rigidbody2D* r : rigidbodies_) r->BeforeStep();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    // Raised between solving and QueueStays: contacts begun in this step carry the old count, and
    // that is how QueueStays knows them.
    ++stepCount_;
    for (Rigidbody2D* r : rigidbodies_) r->AfterStep();
    SyncBodiesToTransforms();
    QueueStays();
    // Last, when Box2D is unlocked and the transforms are written back, so callbacks see this
    // step's results and may change bodies.
    DeliverEvents();
}

void PhysicsWorld::SyncTransformsToBodies()
{
    // A copy: rebuilding a collider's shapes may not change the list, but stay on the safe side.
    const std::vector<Collider2D*> colliders = colliders_;
    for (Collider2D* c : colliders) c->RefreshShapesIfMoved();
    for (const auto& owned : bodies_) {
        PhysicsBody& pb = *owned;
        if (!pb.body->IsEnabled()) continue;
        const RectTransform* t = pb.object->Transform();
        const Vector2 position = t->Position();
        const float rotation = t->WorldRotation();
        // Compared with what was last synced, not with the body. From 100, a reading of 100.0005
        // is left alone, while 100.5 moves the body there.
        if (std::fabs(position.x - pb.syncedPosition.x) <= kPositionTolerance &&
            std::fabs(position.y - pb.syncedPosition.y) <= kPositionTolerance &&
            std::fabs(rotation - pb.syncedRotation) <= kRotationTolerance) {
            continue;
        }
        pb.body->SetTransform(ToMetres(position), rotation / kDegreesPerRadian);
        // SetTransform does not wake a sleeping body, which would then hang at its new place.
        pb.body->SetAwake(true);
        pb.syncedPosition = position;
        pb.syncedRotation = rotation;
    }
}

void PhysicsWorld::SyncBodiesToTransforms()
{
    for (const auto& owned : bodies_) {
        PhysicsBody& pb = *owned;
        // Only an awake, non-static body of a Rigidbody2D drives its object. A collider's own
        // static body follows its object through SyncTransformsToBodies, never the other way.
        if (!pb.rigidbody || pb.body->GetType() == b2_staticBody || !pb.body->IsEnabled() || !pb.body->IsAwake()) continue;
        RectTransform* t = pb.object->Transform();
        const Vector2 position = ToCanvas(pb.body->GetPosition());
        const float rotation = pb.body->GetAngle() * kDegreesPerRadian;
        t->SetPosition(position);
        // Turns the local angle by what the world angle lacks, which leaves the parents' share
        // out. Local 10 under a parent at 30 reads 40; for a body at 50 this gives 10 + 50 - 40 =
        // 20.
        t->SetLocalRotation(t->LocalRotation() + rotation - t->WorldRotation());
        // What the transform reads back, so that only a real move by code teleports the body.
        pb.syncedPosition = t->Position();
        pb.syncedRotation = t->WorldRotation();
    }
}

// --- contacts

void PhysicsWorld::OnBeginContact(b2Contact* contact)
{
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    // One record per collider pair, whichever fixture of theirs touched first.
    bool swapped = ca->InstanceId() > cb->InstanceId();
    // Ordered by InstanceId so that the same two colliders always give the same key; from here on
    // ca and cb follow this order, not Box2D's.
    if (swapped) std::swap(ca, cb);
    PairState& pair = pairs_[{ca->InstanceId(), cb->InstanceId()}];
    // Only the first touching fixture pair raises Enter. Two pieces of one collider on a floor
    // count 0 to 1 with an event, then 1 to 2 without; on leaving, 2 to 1 is silent and 1 to 0
    // raises Exit.
    if (pair.fixtureContacts++ > 0) return;

    // Held for the pair's whole life: when SetIsTrigger rebuilds the fixtures, the Exit still
    // reaches the same kind of callback as the Enter.
    pair.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    pair.enteredAtStep = stepCount_;
    // A handle and a copy of the tag: the collider may be gone by the time the Exit is delivered,
    // when the tag is still needed.
    pair.a = {Ref<Collider2D>(ca), ca->GetGameObject()->Tag()};
    pair.b = {Ref<Collider2D>(cb), cb->GetGameObject()->Tag()};
    pair.points.clear();
    pair.normal = {};
    if (!pair.trigger) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        const int count = contact->GetManifold()->pointCount;
        for (int i = 0; i < count; ++i) pair.points.push_back(ToCanvas(manifold.points[i]));
        // Box2D's normal runs from its fixture A to B; with the sign turned on a swap, pair.normal
        // always runs from pair.a to pair.b.
        pair.normal = {manifold.normal.x, manifold.normal.y};
        if (swapped) pair.normal = -pair.normal;
    }

    ContactEvent event{EventKind::Enter, pair.trigger, pair.a, pair.b, {}, {}, pair.points, pair.normal};
    const b2Body* bodyA = swapped ? contact->GetFixtureB()->GetBody() : contact->GetFixtureA()->GetBody();
    const b2Body* bodyB = swapped ? contact->GetFixtureA()->GetBody() : contact->GetFixtureB()->GetBody();
    // Taken now because solving the contact changes the velocities; after the step the approach
    // speed would be lost.
    event.velocityA = {bodyA->GetLinearVelocity().x, bodyA->GetLinearVelocity().y};
    event.velocityB = {bodyB->GetLinearVelocity().x, bodyB->GetLinearVelocity().y};
    events_.push_back(std::move(event));
}

void PhysicsWorld::OnEndContact(b2Contact* contact)
{
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    if (ca->InstanceId() > cb->InstanceId()) std::swap(ca, cb);
    auto it = pairs_.find({ca->InstanceId(), cb->InstanceId()});
    if (it == pairs_.end()) return;
    if (--it->second.fixtureContacts > 0) return;
    const PairState& pair = it->second;
    ContactEvent event{EventKind::Exit, pair.trigger, pair.a, pair.b, {}, {}, {}, pair.normal};
    const b2Body* bodyA = contact->GetFixtureA()->GetBody();
    const b2Body* bodyB = contact->GetFixtureB()->GetBody();
    if (ColliderOf(contact->GetFixtureA()) != ca) std::swap(bodyA, bodyB);
    event.velocityA = {bodyA->GetLinearVelocity().x, bodyA->GetLinearVelocity().y};
    event.velocityB = {bodyB->GetLinearVelocity().x, bodyB->GetLinearVelocity().y};
    events_.push_back(std::move(event));
    // Last, since pair refers into this entry. The next touch of these two starts a fresh record
    // and a new Enter.
    pairs_.erase(it);
}

void PhysicsWorld::QueueStays()
{
    for (const auto& [key, pair] : pairs_) {
        // The count is already raised: a contact begun at count 7 is met here at 8 and skipped; in
        // the next step, at 9, it gets its first Stay.
        if (pair.enteredAtStep == stepCount_ - 1) continue; // entered during this step
        ContactEvent event{EventKind::Stay, pair.trigger, pair.a, pair.b, {}, {}, pair.points, pair.normal};
        if (Collider2D* a = pair.a.collider.Get()) {
            if (Rigidbody2D* r = a->AttachedRigidbody()) event.velocityA = r->Velocity();
        }
        if (Collider2D* b = pair.b.collider.Get()) {
            if (Rigidbody2D* r = b->AttachedRigidbody()) event.velocityB = r->Velocity();
        }
        events_.push_back(std::move(event));
    }
}

void PhysicsWorld::DeliverEvents()
{
    for (int round = 0; round < kMaxDeliveryRounds && !events_.empty(); ++round) {
        // Taken out of the member, because callbacks that switch off or destroy colliders push new
        // exits into events_ while this loop runs; those go out in the next round.
        auto events = std::move(events_);
        events_.clear();
        for (const ContactEvent& event : events) {
            Deliver(event, true);
            Deliver(event, false);
        }
    }
    if (!events_.empty()) {
        Log::Error("contact callbacks kept ending contacts; " + std::to_string(events_.size()) +
                   " contact events wait for the next step");
    }
}

void PhysicsWorld::Deliver(const ContactEvent& event, bool toA)
{
    const SideInfo& self = toA ? event.a : event.b;
    const SideInfo& other = toA ? event.b : event.a;
    Collider2D* own = self.collider.Get();
    // The receiving side must still exist, while the other may be gone: its pointers are then null
    // and the stored tag speaks for it.
    if (!own) return;
    GameObject* object = own->GetGameObject();
    if (!object || object->IsDestroyPending()) return;
    Collider2D* otherShown = other.collider.Get();
    GameObject* otherObject = otherShown ? otherShown->GetGameObject() : nullptr;

    // Components may come and go inside the callbacks: hold handles and look each one up again.
    std::vector<Ref<Component>> receivers;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* c = object->ComponentAt(i);
        if (dynamic_cast<PhysicsListener*>(c)) receivers.emplace_back(c);
    }
    if (receivers.empty()) return;

    if (event.trigger) {
        Trigger2D trigger{otherShown, own, otherObject, other.tag};
        for (const Ref<Component>& ref : receivers) {
            Component* c = ref.Get();
            // An earlier callback may have destroyed this component or the receiving collider, so
            // both handles are resolved again before each call.
            if (!c || !self.collider.Get() || c->GetGameObject() != object) continue;
            auto* listener = dynamic_cast<PhysicsListener*>(c);
            switch (event.kind) {
            case EventKind::Enter: listener->OnTriggerEnter2D(trigger); break;
            case EventKind::Stay: listener->OnTriggerStay2D(trigger); break;
            case EventKind::Exit: listener->OnTriggerExit2D(trigger); break;
            }
        }
        return;
    }

    Collision2D collision;
    collision.collider = otherShown;
    collision.otherCollider = own;
    collision.gameObject = otherObject;
    collision.rigidbody = otherShown ? otherShown->AttachedRigidbody() : nullptr;
    collision.tag = other.tag;
    // Own velocity minus the other's, per side. With A at 5 and B at -2 along x, A is told 7 and B
    // -7.
    collision.relativeVelocity = toA ? event.velocityA - event.velocityB : event.velocityB - event.velocityA;
    // event.normal runs from a to b, but each receiver wants it pointing at itself, so side a gets
    // it turned round.
    const Vector2 normal = toA ? -event.normal : event.normal;
    for (const Vector2& p : event.points) collision.contacts.push_back({p, normal});
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        if (!c || !self.collider.Get() || c->GetGameObject() != object) continue;
        auto* listener = dynamic_cast<PhysicsListener*>(c);
        switch (event.kind) {
        case EventKind::Enter: listener->OnCollisionEnter2D(collision); break;
        case EventKind::Stay: listener->OnCollisionStay2D(collision); break;
        case EventKind::Exit: listener->OnCollisionExit2D(collision); break;
        }
    }
}

// --- queries

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask)
{
    RaycastHit2D hit;
    const float length = direction.Magnitude();
    // A zero direction has no length to divide by, and Box2D asserts on a ray of no length.
    if (length <= 0.f || distance <= 0.f) return hit;
    // The direction need not be of unit length: (3, 4) with distance 10 has length 5, so the end
    // lies (6, 8) from the origin, 10 away.
    const Vector2 end = origin + direction * (distance / length);

    class Callback final : public b2RayCastCallback {
    public:
        std::uint32_t mask = 0;
        b2Fixture* fixture = nullptr;
        b2Vec2 point{}, normal{};
        float fraction = 1.f;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override
        {
            const Collider2D* c = ColliderOf(f);
            if (!c || !InMask(c, mask)) return -1.f; // ignore and go on
            fixture = f;
            point = p;
            normal = n;
            fraction = fr;
            // Box2D shortens the ray to this fraction, so a later report can only be nearer and
            // the last one stored is the closest hit. Triggers count as hits too, since sensors
            // are not filtered out.
            return fr; // keep only nearer hits
        }
    } callback;
    callback.mask = layerMask;
    world_->RayCast(&callback, ToMetres(origin), ToMetres(end));
    if (!callback.fixture) return hit;
    hit.collider = ColliderOf(callback.fixture);
    hit.point = ToCanvas(callback.point);
    hit.normal = {callback.normal.x, callback.normal.y};
    hit.fraction = callback.fraction;
    hit.distance = distance * callback.fraction;
    return hit;
}

namespace {

// Colliders whose fixtures overlap `shape` placed at `xf`, in broad-phase order, each once.
std::vector<Collider2D*> Overlapping(b2World& world, const b2Shape& shape, const b2Transform& xf, std::uint32_t mask)
{
    class Callback final : public b2QueryCallback {
    public:
        const b2Shape* shape = nullptr;
        b2Transform xf;
        std::uint32_t mask = 0;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override
        {
            Collider2D* c = ColliderOf(f);
            if (!c || !InMask(c, mask) || std::find(found.begin(), found.end(), c) != found.end()) return true;
            const b2Body* body = f->GetBody();
            if (!body->IsEnabled()) return true;
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                // The query only yields fixtures whose broad-phase boxes meet; this is the exact
                // test.
                if (b2TestOverlap(shape, 0, f->GetShape(), child, xf, body->GetTransform())) {
                    found.push_back(c);
                    break;
                }
            }
            return true;
        }
    } callback;
    callback.shape = &shape;
    callback.xf = xf;
    callback.mask = mask;
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    world.QueryAABB(&callback, box);
    return callback.found;
}

} // namespace

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, std::uint32_t layerMask)
{
    class Callback final : public b2QueryCallback {
    public:
        b2Vec2 p{};
        std::uint32_t mask = 0;
        Collider2D* found = nullptr;
        bool ReportFixture(b2Fixture* f) override
        {
            Collider2D* c = ColliderOf(f);
            // TestPoint decides on the exact point. Edges have no inside, so it is false for them
            // and an EdgeCollider2D is never found here.
            if (c && InMask(c, mask) && f->GetBody()->IsEnabled() && f->TestPoint(p)) {
                found = c;
                return false;
            }
            return true;
        }
    } callback;
    callback.p = ToMetres(point);
    callback.mask = layerMask;
    b2AABB box;
    box.lowerBound = callback.p - b2Vec2{0.0001f, 0.0001f};
    box.upperBound = callback.p + b2Vec2{0.0001f, 0.0001f};
    world_->QueryAABB(&callback, box);
    return callback.found;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 center, float radius, std::uint32_t layerMask)
{
    b2CircleShape circle;
    circle.m_radius = std::max(radius / kUnitsPerMeter, b2_linearSlop);
    b2Transform xf;
    xf.Set(ToMetres(center), 0.f);
    return Overlapping(*world_, circle, xf, layerMask);
}

std::vector<Collider2D*> PhysicsWorld::OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees, std::uint32_t layerMask)
{
    b2PolygonShape box;
    // SetAsBox takes half sizes. Negative sizes count by their magnitude, and flat ones are
    // widened to the slop because a polygon needs area.
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f / kUnitsPerMeter, b2_linearSlop),
                 std::max(std::fabs(size.y) * 0.5f / kUnitsPerMeter, b2_linearSlop));
    b2Transform xf;
    xf.Set(ToMetres(center), angleDegrees / kDegreesPerRadian);
    return Overlapping(*world_, box, xf, layerMask);
}

} // namespace Engine
