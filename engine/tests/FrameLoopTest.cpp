/*
 * Steps an App by hand and compares a shared list of strings with the exact sequence expected from
 * one frame. Hooks, components, a task, a tween and a destroy listener append to the same list, so
 * their relative order shows which phase ran them. A second test destroys an object from inside
 * another object's destroyed notice and checks who is told and who stays.
 */
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Components are created by type and take no argument here, so they reach the test's local list
// through this pointer. It must be set before the first Step.
std::vector<std::string>* g_order = nullptr;

class Recorder : public ComponentOf<Recorder> {
protected:
    void Update(float) override { g_order->push_back("component Update"); }
    void FixedUpdate(float) override { g_order->push_back("component FixedUpdate"); }
    void LateUpdate(float) override { g_order->push_back("component LateUpdate"); }
};

class Destroyable : public ComponentOf<Destroyable> {
protected:
    void OnDestroy() override { g_order->push_back("component OnDestroy"); }
};

} // namespace

TEST(FrameLoop, OneFrameRunsItsPhasesInTheFixedOrder)
{
    App app;
    std::vector<std::string> order;
    g_order = &order;
    const char* names[] = {"Input",  "Clocks",     "Fixed",   "Queue", "Update",    "Tasks",
                           "Tweens", "LateUpdate", "Destroy", "Draw",  "EndOfFrame"};
    // The cast needs the phases to be numbered from 0 in the order of the names, with one name for
    // each phase.
    for (int p = 0; p < kFramePhaseCount; ++p) {
        app.AddHook(static_cast<FramePhase>(p),
                    [&order, name = names[p]](float) { order.push_back(std::string("hook ") + name); });
    }
    GameObject* object = GameObject::Create("Object");
    object->AddComponent<Recorder>();
    GameObject* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<Destroyable>();
    doomed->AddDestroyedListener([&](GameObject&) { order.push_back("destroyed notice"); });

    app.Step(0.02f); // starts everything
    // The closure stays in a named local because a coroutine lambda reads its captures from the
    // closure object, which must outlive the suspended task.
    auto body = [&]() -> Task<> {
        co_await NextFrame();
        order.push_back("task continuation");
        co_await EndOfFrame();
        order.push_back("end-of-frame continuation");
    };
    Task<> task = body();
    float value = 0.f;
    Tween::Create().To([&] { return value; },
                       [&](float v) {
        value = v;
        order.push_back("tween");
    },
                       1.f, 1.f);
    // This only marks the object. Its OnDestroy and its notice come in the Destroy phase of the
    // next Step, after LateUpdate.
    GameObject::Destroy(doomed);
    // Drops what the starting frame logged, so the comparison covers one frame only.
    order.clear();

    app.Step(0.02f);
    // The app's own systems hook in before anything a test adds, so each phase's engine work comes first.
    EXPECT_EQ(
        order,
        (std::vector<std::string>{"hook Input", "hook Clocks", "component FixedUpdate", "hook Fixed", "hook Queue", "hook Update",
                                  "component Update", "task continuation", "hook Tasks", "tween", "hook Tweens",
                                  "component LateUpdate", "hook LateUpdate", "component OnDestroy", "destroyed notice",
                                  "hook Destroy", "hook Draw", "end-of-frame continuation", "hook EndOfFrame"}));
    // Both awaits resumed within one Step: the first after Update, the second after Draw.
    EXPECT_TRUE(task.IsDone());
    // The list is a local, so the pointer must not outlive the test.
    g_order = nullptr;
}

TEST(FrameLoop, ChildrenDestroyedFromInsideADestroyedNoticeGoInTheSameFlush)
{
    App app;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* a = GameObject::Create("A", parent);
    GameObject* b = GameObject::Create("B", parent);
    GameObject* c = GameObject::Create("C", parent);
    std::vector<std::string> heard;
    int idA = 0;
    // The listener needs its own id, which is known only after registration. It captures the
    // variable by reference and reads it later, during Step.
    idA = a->AddDestroyedListener([&](GameObject& o) {
        heard.push_back(o.Name());
        o.RemoveDestroyedListener(idA);
        GameObject::Destroy(&o); // already going: nothing more happens
        GameObject::Destroy(b);  // its sibling follows in the same flush
    });
    b->AddDestroyedListener([&](GameObject& o) { heard.push_back(o.Name()); });
    // Only A is marked before the Step. B is marked while A's notice runs, and C never is.
    GameObject::Destroy(a);
    app.Step(0.02f);
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(parent->ChildCount(), 1u);
    EXPECT_EQ(parent->Child(0), c);
}
