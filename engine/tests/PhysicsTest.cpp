/*
 * Builds small 2D scenes inside a real App, advances them by fixed steps and compares what the
 * physics reports with sums worked out by hand. A scene is made of objects with a size and a
 * position, then bodies and colliders; stepping the app moves them and delivers contact callbacks,
 * which a logging component turns into lines of text in one shared list. Comparing that whole list
 * checks the order and the number of callbacks together. Positions are in canvas units while
 * velocities and forces are in metres, at 100 units to the metre. Other tests ask point, ray and
 * area queries or read transforms and velocities directly.
 */
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The sums below take this as 0.02 s, so 50 steps make a second and 5 m/s moves a body 10 canvas
// units a step.
constexpr float kStep = App::kFixedDeltaTime;

// Writes every contact callback as "<own name> <kind> <other tag>".
class ContactLog : public ComponentOf<ContactLog>, public PhysicsListener {
public:
    // Borrowed, not owned. While null nothing is written but the hooks below still run, which is
    // how the bouncing ball run counts hits without a log.
    std::vector<std::string>* lines = nullptr;
    std::function<void(const Collision2D&)> onCollisionEnter;
    std::function<void(const Trigger2D&)> onTriggerEnter;
    // Off by default: a stay comes on every step of a contact and would swamp the exact list
    // comparisons.
    bool logStays = false;

    void OnCollisionEnter2D(const Collision2D& c) override
    {
        // The line is written before the hook runs, because a hook may destroy the objects in
        // contact.
        Say("CollisionEnter", c.tag);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay2D(const Collision2D& c) override
    {
        if (logStays) Say("CollisionStay", c.tag);
    }
    // The tag travels in the collision itself, so it can still be read when the other object no
    // longer exists and gameObject is null.
    void OnCollisionExit2D(const Collision2D& c) override { Say("CollisionExit", c.tag + (c.gameObject ? "" : " (gone)")); }
    void OnTriggerEnter2D(const Trigger2D& t) override
    {
        Say("TriggerEnter", t.tag);
        if (onTriggerEnter) onTriggerEnter(t);
    }
    void OnTriggerStay2D(const Trigger2D& t) override
    {
        if (logStays) Say("TriggerStay", t.tag);
    }
    void OnTriggerExit2D(const Trigger2D& t) override { Say("TriggerExit", t.tag + (t.gameObject ? "" : " (gone)")); }

private:
    void Say(const char* kind, const std::string& tag)
    {
        if (lines) lines->push_back(GetGameObject()->Name() + " " + kind + " " + tag);
    }
};

// The app is a member, so it exists before the test body creates its first object, and gtest
// builds a new fixture for each test, giving each one its own app and an empty log.
class Physics : public ::testing::Test {
protected:
    // Sets size and position before a collider is added. Box and circle colliders given no shape
    // of their own follow this size: a box 100 wide at x 300 is hit by a ray at x 250.
    GameObject* Make(const std::string& name, Vector2 position, Vector2 size, const std::string& tag = "Untagged")
    {
        GameObject* o = GameObject::Create(name);
        o->SetTag(tag);
        o->Transform()->SetSizeDelta(size);
        o->Transform()->SetPosition(position);
        return o;
    }
    // Gravity is off unless asked for, so that a test body moves by the velocity or force the test
    // gives it and nothing else.
    Rigidbody2D* Body(GameObject* o, RigidbodyType2D type = RigidbodyType2D::Dynamic, float gravityScale = 0.f)
    {
        auto* body = o->AddComponent<Rigidbody2D>();
        body->SetBodyType(type);
        body->SetGravityScale(gravityScale);
        return body;
    }
    // Logs of different objects write to the same list, which makes the order of callbacks between
    // objects visible too.
    ContactLog* Log(GameObject* o)
    {
        auto* log = o->AddComponent<ContactLog>();
        log->lines = &lines;
        return log;
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) app.Step(kStep);
    }

    App app;
    std::vector<std::string> lines;
};

// Two walls 800 units apart and a ball bouncing between them without loss; returns where it ends.
struct BallRun {
    // The ball's x in canvas units after each step, kept whole so that two runs can be compared
    // along the entire path and not just at the end.
    std::vector<float> xs;
    int wallHits = 0;
};

// Uses an App of its own instead of the fixture's, so that repeated runs within one test all start
// from a new world.
BallRun RunBouncingBall(int steps)
{
    App app;
    BallRun run;
    // The walls are 40 wide, so their inner faces stand at x 160 and 920, the bounds the test
    // checks the ball's centre against.
    for (float x : {140.f, 940.f}) {
        GameObject* wall = GameObject::Create("Wall");
        wall->SetTag("Wall");
        wall->Transform()->SetSizeDelta({40.f, 1920.f});
        wall->Transform()->SetPosition({x, 960.f});
        wall->AddComponent<BoxCollider2D>()->SetMaterial({0.f, 1.f});
    }
    GameObject* ball = GameObject::Create("Ball");
    ball->Transform()->SetSizeDelta({60.f, 60.f});
    ball->Transform()->SetPosition({540.f, 960.f});
    auto* body = ball->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0.f);
    body->SetContinuous(true);
    ball->AddComponent<CircleCollider2D>()->SetMaterial({0.f, 1.f});
    auto* log = ball->AddComponent<ContactLog>();
    // CompareTag gives a bool, which adds 1 for a wall and 0 for anything else.
    log->onCollisionEnter = [&](const Collision2D& c) { run.wallHits += c.CompareTag("Wall"); };
    // 6 m/s is 12 canvas units a step. The small upward part makes the path slanted: over 12 s it
    // climbs 8.4 m, from y 960 to about 1800, still below the top of the walls at 1920.
    body->SetVelocity({6.f, 0.7f});
    for (int i = 0; i < steps; ++i) {
        app.Step(kStep);
        run.xs.push_back(ball->Transform()->Position().x);
    }
    return run;
}

} // namespace

// Plays the same scene four times in one process. State leaking from one run into the next, or an
// order that depends on memory addresses, could show up as a difference in the positions.
TEST(PhysicsDeterminism, BallBouncingBetweenTwoWallsEndsTheSameOnEveryRun)
{
    const BallRun first = RunBouncingBall(600);
    // 12 s at 6 m/s across 7.4 m of free space: about nine wall hits.
    EXPECT_GE(first.wallHits, 8);
    EXPECT_LE(first.wallHits, 10);
    // Checked on every step, as a ball that tunnelled through a wall and went on outside could
    // still show a plausible number of hits.
    for (float x : first.xs) {
        ASSERT_GT(x, 160.f);
        ASSERT_LT(x, 920.f);
    }
    for (int run = 0; run < 3; ++run) {
        const BallRun again = RunBouncingBall(600);
        EXPECT_EQ(again.wallHits, first.wallHits);
        EXPECT_EQ(again.xs, first.xs); // bit for bit
    }
}

TEST_F(Physics, TriggerEnterAndExitArriveInOrderAfterTheStep)
{
    // The zone spans y 450 to 550. The mover has a radius of 20 and falls from y 800 by 10 a step,
    // so it reaches the zone's edge when its centre is at 570, after 23 steps, and leaves at 430,
    // after 37. The 100 steps cover both, and the list shows that for one contact the zone hears
    // of it before the mover.
    GameObject* zone = Make("Zone", {540.f, 500.f}, {200.f, 100.f}, "Zone");
    zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    Log(zone);
    GameObject* mover = Make("Mover", {540.f, 800.f}, {40.f, 40.f}, "Player");
    Body(mover)->SetVelocity({0.f, -5.f}); // 10 canvas units per step
    mover->AddComponent<CircleCollider2D>();
    Log(mover);

    Steps(100);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Zone TriggerEnter Player", "Mover TriggerEnter Zone", "Zone TriggerExit Player",
                                        "Mover TriggerExit Zone"}));
}

// The mover starts inside the zone, so three steps give one enter and two stays. A stay on the
// enter step would make a fourth line.
TEST_F(Physics, StayArrivesEveryStepWhileTouchingButNotOnTheEnterStep)
{
    GameObject* zone = Make("Zone", {540.f, 500.f}, {400.f, 400.f}, "Zone");
    zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    GameObject* mover = Make("Mover", {540.f, 500.f}, {40.f, 40.f}, "Player");
    Body(mover);
    mover->AddComponent<CircleCollider2D>();
    Log(mover)->logStays = true;

    Steps(3);
    EXPECT_EQ(lines, (std::vector<std::string>{"Mover TriggerEnter Zone", "Mover TriggerStay Zone", "Mover TriggerStay Zone"}));
}

// Destroys the other object from inside the callback that reports it, while a second contact of
// the same step is still to be delivered. Both enters must arrive before the exits, and the exits
// must cope with objects that are gone.
TEST_F(Physics, CollisionCallbackMayDestroyBothBodies)
{
    GameObject* floor = Make("Floor", {540.f, 100.f}, {1000.f, 40.f}, "Floor");
    floor->AddComponent<BoxCollider2D>();
    // Both stones start at the same height, with 1.6 m between their undersides and the floor's
    // top at y 120, so they land together after about 0.57 s, or 29 steps. Their centres are 60
    // apart with radii of 20, so they don't touch each other.
    GameObject* stone = Make("Stone", {540.f, 300.f}, {40.f, 40.f}, "Stone");
    Body(stone, RigidbodyType2D::Dynamic, 1.f);
    stone->AddComponent<CircleCollider2D>();
    GameObject* other = Make("Other", {600.f, 300.f}, {40.f, 40.f}, "Stone");
    Body(other, RigidbodyType2D::Dynamic, 1.f);
    other->AddComponent<CircleCollider2D>();
    auto* log = Log(floor);
    log->onCollisionEnter = [&](const Collision2D& c) {
        // DestroyImmediate takes the object away during the callback instead of leaving it until
        // later, which is the hard case here. The check is needed because gameObject can be null.
        if (c.gameObject) GameObject::DestroyImmediate(c.gameObject);
    };

    Steps(100);
    // The survivor hears the contacts end, by tag, with the destroyed side gone.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Floor CollisionEnter Stone", "Floor CollisionEnter Stone",
                                        "Floor CollisionExit Stone (gone)", "Floor CollisionExit Stone (gone)"}));
    // One root object left means that both stones are really out of the scene.
    EXPECT_EQ(floor->GetScene()->RootCount(), 1u);
}

// Switching off ends the contact with an exit, although nothing has moved, and switching on brings
// a new enter. Without the exit the zone would go on counting an inactive object as inside.
TEST_F(Physics, SwitchingAnObjectOffAndOnStartsItsContactsAfresh)
{
    GameObject* zone = Make("Zone", {540.f, 500.f}, {400.f, 400.f}, "Zone");
    zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    Log(zone);
    GameObject* ball = Make("Ball", {540.f, 500.f}, {40.f, 40.f}, "Ball");
    Body(ball);
    ball->AddComponent<CircleCollider2D>();

    Steps(2);
    ball->SetActive(false);
    Steps(2);
    ball->SetActive(true);
    Steps(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone TriggerEnter Ball", "Zone TriggerExit Ball", "Zone TriggerEnter Ball"}));
}

TEST_F(Physics, BodiesAndTransformsFollowEachOther)
{
    GameObject* ball = Make("Ball", {100.f, 1000.f}, {40.f, 40.f});
    auto* body = Body(ball, RigidbodyType2D::Dynamic, 1.f);
    ball->AddComponent<CircleCollider2D>();

    Steps(50); // one second of free fall, integrated step by step: g dt² n(n+1)/2 = 5.003 m
    // The formula holds when velocity is advanced before position: 9.81 x 0.0004 x 1275 = 5.003 m.
    // The other order would give n(n-1)/2, or 4.807 m, which is 20 canvas units off and far
    // outside the tolerance.
    EXPECT_NEAR(ball->Transform()->Position().y, 1000.f - 500.3f, 0.1f);
    EXPECT_NEAR(body->Velocity().y, -9.81f, 0.01f);
    EXPECT_FLOAT_EQ(ball->Transform()->Position().x, 100.f);

    // Code moving the object moves the body; the simulation goes on from there.
    ball->Transform()->SetPosition({700.f, 1500.f});
    // Moving the transform leaves the velocity alone, so the fall of the first second is cancelled
    // here. One more step of gravity then drops the ball by about 0.4 units, inside the tolerance
    // of 1.
    body->SetVelocity({0.f, 0.f});
    Steps(1);
    EXPECT_NEAR(ball->Transform()->Position().x, 700.f, 0.01f);
    EXPECT_NEAR(ball->Transform()->Position().y, 1500.f, 1.f);
}

TEST_F(Physics, GravityScaleAndBodyTypesDecideWhatFalls)
{
    struct Case {
        RigidbodyType2D type;
        float gravityScale;
        bool falls;
    };
    const Case cases[] = {{RigidbodyType2D::Dynamic, 1.f, true},
                          {RigidbodyType2D::Dynamic, 0.f, false},
                          {RigidbodyType2D::Kinematic, 1.f, false},
                          {RigidbodyType2D::Static, 1.f, false}};
    std::vector<GameObject*> objects;
    for (const Case& c : cases) {
        GameObject* o = Make("Body", {540.f, 1000.f}, {40.f, 40.f});
        Body(o, c.type, c.gravityScale);
        // All four bodies sit at the same spot. As triggers they don't push each other apart, so
        // gravity alone decides who moves.
        o->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
        objects.push_back(o);
    }
    Steps(10);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Ten steps of gravity make 0.216 m, so a falling body is near y 978 and the limit of 999
        // tells the two outcomes apart clearly. Objects were added in the order of the cases, so
        // one index serves both.
        EXPECT_EQ(objects[i]->Transform()->Position().y < 999.f, cases[i].falls) << "case " << i;
    }
}

// A dynamic body must keep its mass and go on being simulated when no enabled collider is left on
// it.
TEST_F(Physics, ABodyWhoseOnlyColliderIsSwitchedOffKeepsFalling)
{
    GameObject* o = Make("Stone", {540.f, 1000.f}, {40.f, 40.f});
    Body(o, RigidbodyType2D::Dynamic, 1.f);
    auto* circle = o->AddComponent<CircleCollider2D>();
    Steps(5);
    circle->SetEnabled(false);
    // Read after the switch-off and before the next steps, so the difference covers just the ten
    // steps without a collider.
    const float before = o->GetComponent<Rigidbody2D>()->Velocity().y;
    Steps(10);
    // Ten steps of gravity: 9.81 m/s^2 for 0.2 s.
    EXPECT_NEAR(o->GetComponent<Rigidbody2D>()->Velocity().y - before, -9.81f * 10 * kStep, 0.01f);
}

// The bodies stand 600 units apart and without gravity, so neither disturbs the other's velocity.
TEST_F(Physics, ForcesImpulsesAndMassFollowNewtonsLaw)
{
    GameObject* a = Make("A", {200.f, 1000.f}, {40.f, 40.f});
    auto* pushed = Body(a);
    a->AddComponent<BoxCollider2D>();
    pushed->SetMass(2.f);
    GameObject* b = Make("B", {800.f, 1000.f}, {40.f, 40.f});
    auto* kicked = Body(b);
    b->AddComponent<CircleCollider2D>();

    // 100 N on 2 kg for one step of 0.02 s gives 1 m/s.
    pushed->AddForce({100.f, 0.f}); // 50 m/s² for one step
    // An impulse changes the velocity by impulse over mass, whatever the step length. Getting 3
    // m/s from 3 therefore also checks that a new body has a mass of 1.
    kicked->AddForce({3.f, 0.f}, ForceMode2D::Impulse);
    Steps(1);
    EXPECT_NEAR(pushed->Velocity().x, 1.f, 1e-4f);
    EXPECT_NEAR(kicked->Velocity().x, 3.f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(pushed->Velocity().x, 1.f, 1e-4f); // a force lasts one step
}

TEST_F(Physics, IgnoredLayerPairsNeitherCollideNorTrigger)
{
    GameObject* zone = Make("Zone", {540.f, 500.f}, {400.f, 400.f}, "Zone");
    zone->SetLayer(8);
    zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    Log(zone);
    GameObject* ghost = Make("Ghost", {540.f, 500.f}, {40.f, 40.f}, "Ghost");
    ghost->SetLayer(9);
    Body(ghost);
    ghost->AddComponent<CircleCollider2D>();
    // Set as (8, 9) and asked as (9, 8) below: the order of the layers in a pair must not matter.
    Physics2D::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));

    Steps(3);
    EXPECT_TRUE(lines.empty());
    // Lifting the rule has to bring in a pair that already overlaps; neither object moves to cause
    // the contact.
    Physics2D::IgnoreLayerCollision(8, 9, false);
    Steps(2); // the pair is found at the end of one step and touches in the next
    EXPECT_EQ(lines, std::vector<std::string>{"Zone TriggerEnter Ghost"});
}

// No step runs in this test, so colliders must answer queries as soon as they are added or given
// new points.
TEST_F(Physics, QueriesFindCollidersOnTheCanvas)
{
    GameObject* box = Make("Box", {300.f, 300.f}, {100.f, 100.f});
    auto* boxCollider = box->AddComponent<BoxCollider2D>();
    GameObject* ring = Make("Ring", {700.f, 300.f}, {100.f, 100.f});
    ring->SetLayer(3);
    auto* circle = ring->AddComponent<CircleCollider2D>();
    GameObject* tri = Make("Tri", {300.f, 800.f}, {10.f, 10.f});
    auto* polygon = tri->AddComponent<PolygonCollider2D>();
    // An L shape: concave, split into triangles.
    polygon->SetPoints({{0.f, 0.f}, {200.f, 0.f}, {200.f, 50.f}, {50.f, 50.f}, {50.f, 200.f}, {0.f, 200.f}});
    GameObject* line = Make("Line", {540.f, 1500.f}, {10.f, 10.f});
    line->AddComponent<EdgeCollider2D>()->SetPoints({{-300.f, 0.f}, {300.f, 0.f}});

    EXPECT_EQ(Physics2D::OverlapPoint({320.f, 320.f}), boxCollider);
    EXPECT_EQ(Physics2D::OverlapPoint({700.f, 340.f}), circle);
    // The mask has a bit for each layer. With bit 3 cleared the ring is skipped, though the same
    // point found it just before.
    EXPECT_EQ(Physics2D::OverlapPoint({700.f, 340.f}, ~(1u << 3)), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({320.f, 820.f}), polygon);
    EXPECT_EQ(Physics2D::OverlapPoint({450.f, 950.f}), nullptr); // inside the L's notch
    EXPECT_TRUE(boxCollider->OverlapPoint({349.f, 251.f}));

    // The ray runs right along y 300 and meets the box's left side at x 250. The ring further on
    // is hit by the same ray, so this also checks that the nearest hit is the one returned.
    RaycastHit2D hit = Physics2D::Raycast({0.f, 300.f}, {1.f, 0.f}, 2000.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, boxCollider);
    EXPECT_NEAR(hit.point.x, 250.f, 0.01f);
    EXPECT_NEAR(hit.distance, 250.f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
    RaycastHit2D down = Physics2D::Raycast({540.f, 1900.f}, {0.f, -1.f}, 1000.f);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down.point.y, 1500.f, 0.01f);
    // The same ray cut to 200 units stops 50 short of the box.
    EXPECT_FALSE(Physics2D::Raycast({0.f, 300.f}, {1.f, 0.f}, 200.f));

    // The circle reaches from x 340 to 660, just over the box's right side at 350 and the ring's
    // left edge at 650. The box query below lies in the gap between them and finds nothing.
    auto found = Physics2D::OverlapCircleAll({500.f, 300.f}, 160.f);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(Physics2D::OverlapBox({500.f, 300.f}, {100.f, 100.f}, 0.f), nullptr);
}

// The radius starts at 50, so a point 45 above the centre is inside. At scale 2 it is 100 and a
// point 90 above is inside. Scale zero comes in between, to show that a collapsed shape holds no
// point, not even its centre, and that it recovers afterwards.
TEST_F(Physics, ScaledObjectsScaleTheirShapes)
{
    GameObject* ball = Make("Ball", {540.f, 960.f}, {100.f, 100.f});
    auto* circle = ball->AddComponent<CircleCollider2D>();
    EXPECT_TRUE(circle->OverlapPoint({540.f, 1005.f}));
    ball->Transform()->SetLocalScale({0.f, 0.f});
    Steps(1);
    EXPECT_FALSE(circle->OverlapPoint({540.f, 960.f}));
    ball->Transform()->SetLocalScale({2.f, 2.f});
    Steps(1);
    EXPECT_TRUE(circle->OverlapPoint({540.f, 1050.f}));
}

TEST_F(Physics, ARigidbodyAddedAfterItsColliderTakesItOver)
{
    GameObject* ball = Make("Ball", {540.f, 960.f}, {40.f, 40.f});
    auto* circle = ball->AddComponent<CircleCollider2D>();
    EXPECT_EQ(circle->AttachedRigidbody(), nullptr);
    auto* body = Body(ball, RigidbodyType2D::Dynamic, 1.f);
    EXPECT_EQ(circle->AttachedRigidbody(), body);
    Steps(5);
    EXPECT_LT(ball->Transform()->Position().y, 960.f);

    // Destroy takes effect by the end of the next step, hence the step before the check. The
    // collider must outlive its body and still be found where the ball has fallen to.
    GameObject::Destroy(body);
    Steps(1);
    EXPECT_EQ(circle->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(circle->OverlapPoint(ball->Transform()->Position()));
}

TEST_F(Physics, FrozenAxesAndRotationStayPut)
{
    GameObject* o = Make("Walker", {540.f, 960.f}, {40.f, 40.f});
    auto* body = Body(o, RigidbodyType2D::Dynamic, 1.f);
    o->AddComponent<BoxCollider2D>();
    // The flags combine with a bitwise or. X stays free: 2 m/s for ten steps is 0.4 m, which takes
    // the object from 540 to 580, while gravity and the torque impulse must have no effect.
    body->SetConstraints(kFreezePositionY | kFreezeRotation);
    body->SetVelocity({2.f, 0.f});
    body->AddTorque(10.f, ForceMode2D::Impulse);
    Steps(10);
    EXPECT_NEAR(o->Transform()->Position().y, 960.f, 0.01f);
    EXPECT_NEAR(o->Transform()->Position().x, 580.f, 0.1f);
    EXPECT_FLOAT_EQ(o->Transform()->LocalRotation(), 0.f);
}

TEST_F(Physics, SpinningBodiesTurnTheirObjects)
{
    GameObject* o = Make("Stone", {540.f, 960.f}, {40.f, 40.f});
    auto* body = Body(o);
    o->AddComponent<CircleCollider2D>();
    body->SetAngularVelocity(90.f);
    Steps(50);
    // 90 degrees a second for one second. The factor comes to 0.999 and the expected angle to
    // 89.91; the tolerance of 3 degrees leaves room for a small loss of spin.
    EXPECT_NEAR(o->Transform()->LocalRotation(), 90.f * std::pow(1.f - kStep * 0.05f, 1.f), 3.f);
}

TEST(PhysicsTeardown, KeptObjectsMadeBeforeThePhysicsGoWithTheAppSafely)
{
    // The UI lives on kept objects made before the first collider brings the physics: at teardown the
    // collider and the body go first, while the physics no longer answers lookups, and the physics must
    // not reach them afterwards (ASan sees a use after free otherwise).
    App app;
    GameObject* kept = GameObject::Create("Kept");
    GameObject::DontDestroyOnLoad(kept);
    kept->Transform()->SetSizeDelta({40.f, 40.f});
    kept->AddComponent<Rigidbody2D>()->SetGravityScale(0.f);
    kept->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    GameObject* still = GameObject::Create("Still");
    GameObject::DontDestroyOnLoad(still);
    // A second kept object with a collider and no body, so that teardown meets both kinds of
    // ownership.
    still->AddComponent<BoxCollider2D>();
    app.Step(kStep);
    // Shows that the physics really exists by now. The actual test is the App's destructor at the
    // closing brace, which has to take everything down without touching freed memory.
    EXPECT_NE(PhysicsWorld::Find(), nullptr);
}
