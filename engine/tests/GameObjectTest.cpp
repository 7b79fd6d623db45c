/*
 * Exercises objects, components, scenes, clocks, hooks and layout through a fresh App for each
 * test. Probe components log every lifecycle call to the fixture's list, and the tests compare
 * that list with an exact order after each Step. Creating, waking and disabling objects act at
 * once, while Start and ordinary destruction wait for a Step. The step lengths matter: 0.02 s is
 * enough for a fixed step, and the shorter ones are chosen to stay below it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/App.h"
#include "engine/core/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Engine;

namespace {

// While this is null, probes log nothing, so they can live outside a running test body.
std::vector<std::string>* g_calls = nullptr;

// Records its lifecycle calls as "<name>.<call>".
class Probe : public ComponentOf<Probe> {
public:
    // AddComponent passes its arguments on to this constructor, which is how each probe gets its
    // label.
    explicit Probe(std::string label = "p") : label(std::move(label)) {}
    std::string label;
    // A handle rather than a pointer, so it reads null once the object is gone and can be remapped
    // in a clone.
    Ref<GameObject> target;
    // Runs after "Update" is logged, so whatever it triggers appears behind that entry.
    std::function<void()> onUpdate;

    // Cloning calls this on the copy. A target inside the cloned tree becomes its counterpart
    // there; a target outside comes back unchanged.
    void RemapReferences(const CloneMap& map) override { target = map.Map(target); }

protected:
    void Say(const char* what)
    {
        if (g_calls) g_calls->push_back(label + "." + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update(float) override
    {
        Say("Update");
        if (onUpdate) onUpdate();
    }
    void FixedUpdate(float) override { Say("FixedUpdate"); }
    void LateUpdate(float) override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

// Members are destroyed in reverse order, so the app goes before the list. TearDown has cleared
// the pointer by then, and lifecycle calls made while the app shuts down are not logged.
class Objects : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
    App app;
};

} // namespace

TEST_F(Objects, LifecycleRunsInEngineOrderAcrossOneFrame)
{
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Probe>("a");
    GameObject* b = GameObject::Create("B", a);
    b->AddComponent<Probe>("b");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    calls.clear();
    // Start waited for this first Step and runs for both objects before their first FixedUpdate.
    app.Step(0.02f);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                        "a.LateUpdate", "b.LateUpdate"}));

    calls.clear();
    GameObject::Destroy(a);
    EXPECT_NE(a->Find("B"), nullptr) << "destruction waits for the end of the frame";
    // With 0.01 s no fixed step falls due, so FixedUpdate is missing from the list. The doomed
    // objects still get a full last frame; then the whole tree is disabled, parent first, before
    // the first OnDestroy.
    app.Step(0.01f);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "b.OnDisable",
                                        "a.OnDestroy", "b.OnDestroy"}));
}

TEST_F(Objects, RefsReadNullOnceTheirObjectIsDestroyed)
{
    GameObject* a = GameObject::Create("A");
    Probe* probe = a->AddComponent<Probe>();
    Ref<GameObject> objectRef(a);
    Ref<Probe> probeRef(probe);
    // A handle to the base type is made from the derived one and must go null along with it.
    Ref<Component> baseRef = probeRef;
    GameObject::Destroy(a);
    // The object is only marked so far and stays reachable until the Step.
    EXPECT_TRUE(objectRef);
    app.Step(0.016f);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(baseRef);
    // A new object may reuse the slot; the old handle must still read as null.
    GameObject* fresh = GameObject::Create("Fresh");
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(Ref<GameObject>(fresh).Get(), fresh);
}

TEST_F(Objects, ActivationWakesLazilyAndPropagatesToActiveChildrenOnly)
{
    GameObject* root = GameObject::Create("Root");
    // The root is switched off before anything is added, so the probes below it are created
    // without Awake or OnEnable.
    root->SetActive(false);
    GameObject* child = GameObject::Create("Child", root);
    child->AddComponent<Probe>("child");
    GameObject* hidden = GameObject::Create("Hidden", root);
    // Its own flag is off as well, so switching the root on later still leaves it asleep.
    hidden->SetActive(false);
    hidden->AddComponent<Probe>("hidden");
    EXPECT_TRUE(calls.empty()) << "nothing wakes under an inactive parent";

    root->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    EXPECT_FALSE(hidden->ActiveInHierarchy());

    calls.clear();
    root->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"child.OnDisable"}));
    // Switching off a parent leaves the child's own flag alone. Only the state combined with its
    // parents changes, which is why the child can return with the root.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
}

TEST_F(Objects, FindWalksChildPathsAndTheWorldFindsActiveObjects)
{
    GameObject* rim = GameObject::Create("Rim");
    GameObject* options = GameObject::Create("Options", rim);
    GameObject* confirm = GameObject::Create("Confirm", options);
    // The path starts below the object it is called on, so "Rim" is not part of it.
    EXPECT_EQ(rim->Find("Options/Confirm"), confirm);
    EXPECT_EQ(rim->Find("Options/Missing"), nullptr);
    EXPECT_EQ(confirm->Path(), "/Rim/Options/Confirm");
    EXPECT_EQ(app.GetWorld().FindActive("/Rim/Options/Confirm"), confirm);
    // Without a leading slash the path may begin at any depth, here one level under the root.
    EXPECT_EQ(app.GetWorld().FindActive("Options/Confirm"), confirm);
    EXPECT_EQ(app.GetWorld().FindActive("/Options"), nullptr) << "a leading slash anchors at a root";
    options->SetActive(false);
    EXPECT_EQ(rim->Find("Options/Confirm"), confirm) << "child paths include inactive objects";
    // Confirm's own flag is still set, but its parent is off, so the world search skips it.
    EXPECT_EQ(app.GetWorld().FindActive("Confirm"), nullptr);
}

TEST_F(Objects, InstantiateDeepClonesAndPointsInnerReferencesAtTheCopies)
{
    GameObject* original = GameObject::Create("Panel");
    original->Transform()->SetSizeDelta({300, 200});
    GameObject* title = GameObject::Create("Title", original);
    GameObject* outside = GameObject::Create("Outside");
    Probe* inner = original->AddComponent<Probe>("inner");
    // One reference points inside the tree to be cloned and the other outside it, to cover both
    // results of the remapping.
    inner->target = title;
    Probe* external = title->AddComponent<Probe>("external");
    external->target = outside;

    GameObject* copy = GameObject::Instantiate(*original);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->Name(), "Panel");
    EXPECT_EQ(copy->Transform()->SizeDelta(), (Vector2{300, 200}));
    GameObject* copiedTitle = copy->Find("Title");
    ASSERT_NE(copiedTitle, nullptr);
    EXPECT_NE(copiedTitle, title);
    EXPECT_EQ(copy->GetComponent<Probe>()->target.Get(), copiedTitle);
    EXPECT_EQ(copiedTitle->GetComponent<Probe>()->target.Get(), outside) << "references out of the tree stay";
    EXPECT_NE(copy->GetComponent<Probe>(), inner);
}

TEST_F(Objects, DestroyingFromInsideUpdateIsSafe)
{
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Probe* pa = a->AddComponent<Probe>("a");
    b->AddComponent<Probe>("b");
    // Uses up Start for both probes. The three steps of 0.005 s add up to 0.015 s, under one fixed
    // step, so FixedUpdate never shows in the lists.
    app.Step(0.005f);
    // Changes the set of objects while the update pass is walking it. The callback runs once,
    // because its own object is destroyed at the end of that frame.
    pa->onUpdate = [&] {
        GameObject::Destroy(a);
        GameObject::DestroyImmediate(b);
        GameObject::Create("Born")->AddComponent<Probe>("born");
    };
    calls.clear();
    app.Step(0.005f);
    // b died at once, before its Update; the newcomer wakes now and starts next frame.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a.Update", "b.OnDisable", "b.OnDestroy", "born.Awake", "born.OnEnable", "a.LateUpdate",
                                        "a.OnDisable", "a.OnDestroy"}));
    calls.clear();
    app.Step(0.005f);
    EXPECT_EQ(calls, (std::vector<std::string>{"born.Start", "born.Update", "born.LateUpdate"}));
}

TEST_F(Objects, SceneLoadsKeepOnlyObjectsMarkedToSurvive)
{
    GameObject* kept = GameObject::Create("Manager");
    GameObject::DontDestroyOnLoad(kept);
    // Held by handle, since the object itself will be gone when it is checked.
    Ref<GameObject> gone(GameObject::Create("Level"));
    int built = 0;
    // The builder is found by the name given to LoadScene. What it creates belongs to the new
    // scene, so the clearing of the old one does not touch it.
    app.GetWorld().RegisterSceneBuilder("Fight", [&](Scene& scene) {
        ++built;
        EXPECT_EQ(scene.Name(), "Fight");
        GameObject::Create("Arena");
    });
    app.GetWorld().LoadScene("Fight");
    app.Step(0.016f);
    EXPECT_FALSE(gone);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(app.GetWorld().FindActive("Manager"), kept);
    EXPECT_NE(app.GetWorld().FindActive("Arena"), nullptr);
}

TEST_F(Objects, FramePhasesRunInTheirFixedOrder)
{
    std::vector<std::string> order;
    const char* names[] = {"Input",  "Clocks",     "Fixed",   "Queue", "Update",    "Tasks",
                           "Tweens", "LateUpdate", "Destroy", "Draw",  "EndOfFrame"};
    for (int p = 0; p < kFramePhaseCount; ++p) {
        // The index is copied because the hooks run after the loop has ended. The names can be
        // captured by reference, as the array outlives the Steps.
        app.AddHook(static_cast<FramePhase>(p), [&, p](float) { order.push_back(names[p]); });
    }
    app.Step(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>(std::begin(names), std::end(names))));

    order.clear();
    app.Step(0.01f); // under one fixed step: no fixed phase this frame
    EXPECT_EQ(std::count(order.begin(), order.end(), "Fixed"), 0);
    // Running every fixed step owed for half a second would make a slow frame slower still, so the
    // count stops at the cap.
    app.Step(0.5f); // a stall runs at most the capped number of fixed steps
    EXPECT_EQ(std::count(order.begin(), order.end(), "Fixed"), App::kMaxFixedStepsPerFrame);
}

TEST_F(Objects, ClocksFollowTheTimeScale)
{
    app.SetTimeScale(2.f);
    app.Step(0.1f);
    // Scaled time is 0.1 * 2 = 0.2, while the unscaled delta stays 0.1.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.2f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    app.SetTimeScale(0.f);
    app.Step(0.1f);
    // At scale 0 the second Step adds nothing to scaled time, which stays at 0.2. Unscaled time
    // reaches 0.1 + 0.1 = 0.2, and the frame still counts.
    EXPECT_FLOAT_EQ(Time::time(), 0.2f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.2f);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(Objects, HooksMayRemoveThemselves)
{
    int runs = 0;
    int id = 0;
    // The hook removes itself while hooks are being run, and the second Step must not call it
    // again. The id is captured by reference because it is assigned only after the lambda is
    // built.
    id = app.AddHook(FramePhase::Update, [&](float) {
        ++runs;
        app.RemoveHook(id);
    });
    app.Step(0.016f);
    app.Step(0.016f);
    EXPECT_EQ(runs, 1);
}

TEST_F(Objects, PlacementFollowsAnchorsPivotsAndParents)
{
    GameObject* panel = GameObject::Create("Panel");
    RectTransform* p = panel->Transform();
    // Stretched over the whole canvas, 100 units in from each side.
    p->SetAnchorMin({0, 0});
    p->SetAnchorMax({1, 1});
    // With stretched anchors the size delta is added to the parent's size: 1080 - 200 = 880 and
    // 1920 - 200 = 1720. The rect is relative to the centred pivot, so it starts at -440, -860.
    p->SetSizeDelta({-200, -200});
    EXPECT_EQ(p->LocalRect(), (Rect{-440, -860, 880, 1720}));
    EXPECT_EQ(p->Position(), (Vector2{540, 960}));

    GameObject* button = GameObject::Create("Button", panel);
    RectTransform* b = button->Transform();
    // Anchored at the panel's top-right corner, pivot at its own top-right, 20 units in.
    b->SetAnchorMin({1, 1});
    b->SetAnchorMax({1, 1});
    b->SetPivot({1, 1});
    b->SetSizeDelta({200, 80});
    b->SetAnchoredPosition({-20, -20});
    // The panel covers 100 to 980 across and 100 to 1820 up. Its top-right corner less 20 on both
    // axes is (960, 1800), and that is where the button's pivot sits.
    EXPECT_EQ(b->Position(), (Vector2{960, 1800}));
    Vector2 corners[4];
    b->GetWorldCorners(corners);
    // Corner 0 is the bottom left, (960 - 200, 1800 - 80), and corner 2 is the top right, which
    // here is the pivot.
    EXPECT_EQ(corners[0], (Vector2{760, 1720}));
    EXPECT_EQ(corners[2], (Vector2{960, 1800}));

    // Scaling works about the panel's pivot at (540, 960). The button's offset of (420, 840)
    // halves to (210, 420), which puts it at (750, 1380).
    p->SetLocalScale({0.5f, 0.5f});
    EXPECT_EQ(b->Position(), (Vector2{750, 1380}));
    // Setting a world position works back to the anchored one. The panel's centre lies (440, 860)
    // below and left of the anchor in the panel's own units, hence (-440, -860); the scale does
    // not enter into it.
    b->SetPosition({540, 960});
    EXPECT_EQ(b->Position(), (Vector2{540, 960}));
    EXPECT_EQ(b->AnchoredPosition(), (Vector2{-440, -860}));
}

TEST_F(Objects, WorkPostedFromAnotherThreadRunsInTheQueuePhase)
{
    std::vector<std::string> order;
    app.AddHook(FramePhase::Fixed, [&](float) { order.push_back("fixed"); });
    app.AddHook(FramePhase::Update, [&](float) { order.push_back("update"); });
    std::thread worker([&] { app.MainQueue().Post([&] { order.push_back("posted"); }); });
    // The join makes sure the post came before the Step and that the list is never used by two
    // threads at once. The empty list shows that posting did not run the work on the worker.
    worker.join();
    EXPECT_TRUE(order.empty());
    app.Step(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "posted", "update"}));
}
