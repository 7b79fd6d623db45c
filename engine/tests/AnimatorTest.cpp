/*
 * Drives an animator from JSON clips, states, parameters and transitions, and checks its events,
 * its curves and how bad data is reported. The fixture steps the app in fixed frames and records
 * what it hears with the game time. Clip entries with a "message" go to one process-wide sender,
 * while named events go to handlers on the animator and to receiver components on its object.
 * Later tests move object properties through curves and load controllers and skeletons by name
 * from a UI template.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/AnimationSet.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Twenty frames make one second of real time; the app's time scale then decides how much game time
// that is.
constexpr float kFrame = 0.05f;

// "Idle" is listed first and is the state an animator starts in. "Roll" raises two messages and
// one named event and leaves by its exit time, while "FastRoll" plays the same clip at double
// speed and has no transition of its own.
const char* kDice = R"({
  "clips": [
    { "name": "Idle", "length": 1.0, "loop": true, "events": [ { "time": 0.0, "name": "Tick" } ] },
    { "name": "Roll", "length": 1.0,
      "events": [ { "time": 0.6, "message": "DicePanelAddExtraValueAni" },
                  { "time": 0.8, "name": "Landed", "parameter": "six" },
                  { "time": 1.0, "message": "DicePanelShowOverTip" } ] },
    { "name": "Walk", "length": 0.5, "loop": true }
  ],
  "states": [ { "name": "Idle" }, { "name": "Roll" }, { "name": "Walk" }, { "name": "FastRoll", "clip": "Roll", "speed": 2 } ],
  "parameters": [ { "name": "IsWalk", "type": "bool" }, { "name": "Go", "type": "trigger" } ],
  "transitions": [
    { "from": "Idle", "to": "Roll", "conditions": [ { "parameter": "Go" } ] },
    { "from": "Roll", "to": "Idle", "exitTime": true },
    { "from": "Any", "to": "Walk", "conditions": [ { "parameter": "IsWalk" } ] },
    { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "IsWalk", "value": false } ] }
  ]
})";

// An event heard, with the game time at which the frame heard it.
struct Heard {
    std::string what;
    float time;
};

// Hears events as a component on the animator's object. Name and parameter are joined by a colon,
// so an event without a parameter ends in one, as in "Tick:".
class Receiver : public ComponentOf<Receiver>, public AnimationEventReceiver {
public:
    // Borrowed from the test that sets it; while it is null, events are ignored.
    std::vector<std::string>* names = nullptr;
    void OnAnimationEvent(const AnimationEvent& e) override
    {
        if (names) names->push_back(e.name + ":" + e.parameter);
    }
};

class Animation : public ::testing::Test {
protected:
    void SetUp() override
    {
        dice = AnimationSet::Parse(nlohmann::json::parse(kDice), "Dice.json");
        ASSERT_TRUE(dice);
        // The sender is shared by all animators and captures this fixture, which is why TearDown
        // has to remove it before the fixture goes away.
        AnimationEvents::SetMessageSender([this](const std::string& key) { heard.push_back({key, Time::time()}); });
    }
    void TearDown() override { AnimationEvents::SetMessageSender(nullptr); }

    Animator* Make()
    {
        GameObject* o = GameObject::Create("Dice");
        auto* animator = o->AddComponent<Animator>();
        animator->SetController(dice);
        animator->SetEventHandler("Landed", [this](const AnimationEvent& e) {
            heard.push_back({"Landed " + e.parameter, Time::time()});
        });
        // "Idle" raises "Tick" on each pass. The empty handler gives it a receiver, so it is
        // neither logged as unheard nor added to the list.
        animator->SetEventHandler("Tick", [](const AnimationEvent&) {});
        return animator;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) app.Step(kFrame);
    }

    App app;
    std::shared_ptr<const AnimationSet> dice;
    std::vector<Heard> heard;
};

} // namespace

TEST_F(Animation, EventsFireAtTheirTimesAndATimeScaleOfTwoHalvesTheClip)
{
    struct Case {
        float appTimeScale;
        float animatorSpeed;
        const char* state;
        float expectedFactor; // real seconds per clip second
    };
    // The speed-up comes in turn from the app, the animator and the state; each factor of 2 should
    // halve the real time.
    const Case cases[] = {
        {1.f, 1.f, "Roll", 1.f}, {2.f, 1.f, "Roll", 0.5f}, {1.f, 2.f, "Roll", 0.5f}, {1.f, 1.f, "FastRoll", 0.5f}};
    for (const Case& c : cases) {
        heard.clear();
        app.SetTimeScale(c.appTimeScale);
        Animator* animator = Make();
        animator->Play(c.state);
        animator->SetSpeed(c.animatorSpeed);
        const float start = Time::time();
        // Two real seconds, twice what the slowest case needs. Where "Roll" goes back to "Idle",
        // the events there are swallowed, so the count stays at three.
        for (int i = 0; i < 40; ++i) app.Step(kFrame);
        // Stops the test here if an event is lost, since the loop below indexes all three.
        ASSERT_EQ(heard.size(), 3u) << c.state;
        const float clipTimes[] = {0.6f, 0.8f, 1.f};
        const char* names[] = {"DicePanelAddExtraValueAni", "Landed six", "DicePanelShowOverTip"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(heard[i].what, names[i]);
            // Heard in the first frame whose end reaches the event's time.
            const float due = clipTimes[i] * c.expectedFactor;
            // Recorded times are game time, so they are divided by the app's scale to get real
            // seconds. At scale 2 the event at 0.6 s is heard 0.6 game seconds after the start,
            // which is 0.3 real seconds and equals its due time.
            const float heardAfter = (heard[i].time - start) / c.appTimeScale;
            EXPECT_GE(heardAfter + 1e-4f, due) << c.state << " event " << i;
            EXPECT_LT(heardAfter, due + kFrame + 1e-4f) << c.state << " event " << i;
        }
        // Removes this animator before the next case, whose frames would otherwise update it too.
        GameObject::DestroyImmediate(animator->GetGameObject());
    }
}

TEST_F(Animation, DestroyingTheOwnerFromAnEventStopsEverything)
{
    Animator* animator = Make();
    GameObject* owner = animator->GetGameObject();
    // Takes the place of the "Landed" handler set by Make, so the entry reads "Landed" and not
    // "Landed six". The time is a filler that no check reads.
    animator->SetEventHandler("Landed", [&](const AnimationEvent&) {
        heard.push_back({"Landed", 0.f});
        GameObject::DestroyImmediate(owner);
    });
    animator->Play("Roll");
    Frames(40);
    // The message at 0.6 s and this handler at 0.8 s.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].what, "Landed"); // the message at 1.0 never went out
}

TEST_F(Animation, DestroyingTheOwnerBetweenFramesStopsItsClip)
{
    Animator* animator = Make();
    animator->Play("Roll");
    Frames(4); // 0.2 s in
    GameObject::Destroy(animator->GetGameObject());
    // Two more seconds would pass all three event times, the first of which is at 0.6 s, if the
    // clip were still running.
    Frames(40);
    EXPECT_TRUE(heard.empty());
}

TEST_F(Animation, TriggersAndBoolsPickTheClips)
{
    Animator* animator = Make();
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    // A trigger lasts until a transition uses it; a bool, as further down, holds its value until
    // it is set again.
    animator->SetTrigger("Go");
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Roll");
    EXPECT_FALSE(animator->GetBool("Go")); // used up
    Frames(20);                            // the roll ends and goes back by its exit time
    EXPECT_EQ(animator->CurrentState(), "Idle");

    // The transition starts from "Any", so it applies in "Idle" although no transition from "Idle"
    // names this parameter.
    animator->SetBool("IsWalk", true);
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Walk");
    Frames(5);
    EXPECT_EQ(animator->CurrentState(), "Walk"); // an any-state move does not restart its own target
    // The way back asks for the value false, so clearing the bool is enough and no trigger is
    // needed.
    animator->SetBool("IsWalk", false);
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(Animation, LoopingClipsFireTheirEventsOnEveryPass)
{
    Animator* animator = Make();
    std::vector<std::string> names;
    // The handler set by Make does not use the event up: the component hears "Tick" as well.
    animator->GetGameObject()->AddComponent<Receiver>()->names = &names;
    // A sixtieth frame would reach 3 s, where a fourth pass begins.
    Frames(59); // just under 3 s of a 1 s loop with an event at 0: passes starting at 0, 1 and 2 s
    EXPECT_EQ(names, (std::vector<std::string>{"Tick:", "Tick:", "Tick:"}));
}

TEST_F(Animation, SwitchingTheObjectOnStartsFromTheDefaultState)
{
    Animator* animator = Make();
    animator->Play("Walk");
    Frames(2);
    animator->GetGameObject()->SetActive(false);
    Frames(2);
    animator->GetGameObject()->SetActive(true);
    // Checked without stepping a frame, so the reset must happen during the activation itself.
    // "Walk" had run for 0.1 s before the object was switched off.
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.f);
}

TEST_F(Animation, AnEventNobodyHearsIsLoggedAndPlayGoesOn)
{
    LogCapture log;
    // Built without Make, so that nothing on the object handles "Landed".
    GameObject* o = GameObject::Create("Lonely");
    auto* animator = o->AddComponent<Animator>();
    animator->SetController(dice);
    animator->Play("Roll");
    Frames(30);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "animation event \"Landed\" of clip \"Roll\" on /Lonely has no receiver"));
    // Both messages went out through the shared sender, which needs no receiver on the object. The
    // second comes at 1.0 s, after the unheard event at 0.8 s, so that event did not stop the
    // clip.
    EXPECT_EQ(heard.size(), 2u);
    animator->Play("Nowhere");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no state \"Nowhere\""));
}

TEST(AnimationSetFile, BadEntriesAreLoggedWithFileAndFieldAndTheRestLoads)
{
    LogCapture log;
    // One mistake leads to another here: clip "A" is dropped for its zero length, which leaves
    // state "S" without a clip. Indexes in the messages count entries as they stand in the file,
    // so the nameless clip is still clips[2].
    auto set = AnimationSet::Parse(nlohmann::json::parse(R"({
      "clips": [ { "name": "A", "length": 0 },
                 { "name": "B", "length": 1, "events": [ { "time": 2, "name": "late" }, { "time": 0.5, "name": "ok" } ] },
                 { "length": 1 } ],
      "states": [ { "name": "S", "clip": "A" } ],
      "transitions": [ { "from": "B", "to": "Nowhere" } ]
    })"),
                                   "Bad.json");
    // Bad entries cost only themselves; the set is still returned. A file that cannot be read, as
    // at the end of this test, gives null.
    ASSERT_TRUE(set);
    EXPECT_TRUE(log.Contains("animation file Bad.json: clips[0].length: must be above 0"));
    EXPECT_TRUE(log.Contains("animation file Bad.json: clips[1].events[0].time: must lie within the clip"));
    EXPECT_TRUE(log.Contains("animation file Bad.json: clips[2].name: missing"));
    EXPECT_TRUE(log.Contains("animation file Bad.json: states[0].clip: no clip named \"A\""));
    EXPECT_TRUE(log.Contains("animation file Bad.json: transitions[0].to: no state named \"Nowhere\""));
    ASSERT_EQ(set->Clips().size(), 1u);
    // The event at 2 s lies outside the 1 s clip and is dropped, while the one at 0.5 s stays.
    EXPECT_EQ(set->Clips()[0].events.size(), 1u);
    EXPECT_EQ(set->DefaultState(), "B"); // no valid state listed: one per clip

    EXPECT_EQ(AnimationSet::LoadFile("/nonexistent/x.json"), nullptr);
    EXPECT_TRUE(log.Contains("animation file /nonexistent/x.json: cannot be read"));
}

namespace {

// Curve paths are relative to the animator's object, and an empty path means that object itself.
// Keys are [time, value] pairs. No states are listed, so each clip is its own state, and the path
// "Gone" matches nothing in the panel built by the test.
const char* kPanel = R"({
  "clips": [
    { "name": "Hidden", "length": 0.1, "curves": [ { "path": "", "property": "alpha", "keys": [[0, 0]] },
                                                   { "path": "Rim", "property": "active", "keys": [[0, 0]] } ] },
    { "name": "Show", "length": 0.5,
      "curves": [ { "path": "", "property": "alpha", "keys": [[0, 0], [0.5, 1]] },
                  { "path": "Rim", "property": "scaleX", "keys": [[0, 0.8], [0.5, 1]] },
                  { "path": "Rim", "property": "posY", "keys": [[0, -100], [0.5, 0]] },
                  { "path": "Rim/Plate", "property": "alpha", "keys": [[0, 0.5], [0.25, 1]] },
                  { "path": "Rim", "property": "active", "keys": [[0, 1]] } ] },
    { "name": "Hide", "length": 0.5,
      "curves": [ { "path": "Rim", "property": "active", "keys": [[0, 1], [0.25, 0]] },
                  { "path": "", "property": "alpha", "keys": [[0, 1], [0.5, 0]] },
                  { "path": "Gone", "property": "scale", "keys": [[0, 1]] } ] },
    { "name": "Pulse", "length": 1, "loop": true, "curves": [ { "path": "", "property": "scale", "keys": [[0, 0], [1, 2]] } ] },
    { "name": "Off", "length": 1, "curves": [ { "path": "", "property": "active", "keys": [[0, 1], [0.1, 0]] } ] }
  ],
  "defaultState": "Hidden",
  "parameters": [ { "name": "isShow", "type": "trigger" }, { "name": "isHide", "type": "trigger" } ],
  "transitions": [ { "from": "Any", "to": "Show", "conditions": [ { "parameter": "isShow" } ] },
                   { "from": "Any", "to": "Hide", "conditions": [ { "parameter": "isHide" } ] } ]
})";

} // namespace

TEST_F(Animation, CurvesMoveTheirPropertiesOverTimeInTheStatePlaying)
{
    LogCapture log;
    GameObject* panel = GameObject::Create("Panel");
    // The panel has a group to take its alpha; the plate has only an image, so its alpha curve has
    // to land on the image's color.
    auto* group = panel->AddComponent<CanvasGroup>();
    GameObject* rim = GameObject::Create("Rim", panel);
    auto* plate = GameObject::Create("Plate", rim)->AddComponent<Image>();
    auto* animator = panel->AddComponent<Animator>();
    // Set once the whole tree exists, because the starting state writes to the panel and to "Rim"
    // at once.
    animator->SetController(AnimationSet::Parse(nlohmann::json::parse(kPanel), "Panel.json"));
    // The default state applies its curves as it starts.
    EXPECT_EQ(group->Alpha(), 0.f);
    EXPECT_FALSE(rim->ActiveSelf());

    animator->SetTrigger("isShow");
    // One frame is 0.05 s of 0.5, a tenth of the way: alpha 0.1 and scaleX 0.8 + 0.2 * 0.1 = 0.82.
    // The y scale has no curve here and must stay at 1.
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Show");
    EXPECT_TRUE(rim->ActiveSelf());
    EXPECT_NEAR(group->Alpha(), 0.1f, 1e-4f);
    EXPECT_NEAR(rim->Transform()->LocalScale().x, 0.82f, 1e-4f);
    EXPECT_EQ(rim->Transform()->LocalScale().y, 1.f);
    // Five frames in all, 0.25 s: halfway, so alpha is 0.5 and posY is -100 + 50 = -50. The
    // plate's shorter curve has just reached its last key.
    Frames(4);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(rim->Transform()->AnchoredPosition().y, -50.f, 1e-3f);
    EXPECT_NEAR(plate->GetColor().a, 1.f, 1e-4f); // no group there: the graphic's own alpha
    Frames(10);                                   // held at the last keys
    EXPECT_EQ(group->Alpha(), 1.f);
    EXPECT_EQ(rim->Transform()->LocalScale().x, 1.f);
    EXPECT_EQ(rim->Transform()->AnchoredPosition().y, 0.f);

    // Switching a child off keeps the animator running; a missing path is reported once.
    animator->SetTrigger("isHide");
    // 0.2 s into "Hide", just before the key at 0.25 s that switches "Rim" off; two more frames
    // pass it.
    Frames(4);
    EXPECT_TRUE(rim->ActiveSelf());
    Frames(2);
    EXPECT_FALSE(rim->ActiveSelf());
    // 0.4 s in, alpha has fallen to 1 - 0.4 / 0.5 = 0.2. It still moves after "Rim" went off,
    // because the animator sits on the panel.
    Frames(2);
    EXPECT_NEAR(group->Alpha(), 0.2f, 1e-4f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no object at curve path \"Gone\""));

    // A looping clip wraps.
    animator->Play("Pulse");
    // 1.25 s of a 1 s loop is 0.25 s into the second pass, where the curve from 0 to 2 gives 0.5.
    // The property "scale" sets both axes.
    Frames(25);
    EXPECT_NEAR(panel->Transform()->LocalScale().x, 0.5f, 1e-3f);
    EXPECT_NEAR(panel->Transform()->LocalScale().y, 0.5f, 1e-3f);

    // Switching its own object off stops it like any disabled component.
    animator->Play("Off");
    // Frame three is at 0.15 s, past the key at 0.1 s that switches the panel off.
    Frames(3);
    EXPECT_FALSE(panel->ActiveSelf());
    // The object is inactive but not destroyed, so the animator can still be asked; its clock must
    // not move in the frames that follow.
    const float held = animator->StateTime();
    Frames(3);
    EXPECT_EQ(animator->StateTime(), held);
    GameObject::DestroyImmediate(panel);
}

TEST(AnimationSetFile, BadCurvesAreLoggedWithFileAndFieldAndLeftOut)
{
    LogCapture log;
    // Five of the six curves each break one rule, and only the last is kept. A single bad key
    // costs its whole curve: the second one starts with a valid pair and is still left out.
    auto set = AnimationSet::Parse(nlohmann::json::parse(R"({
      "clips": [ { "name": "A", "length": 1, "curves": [
        { "path": "", "property": "colorR", "keys": [[0, 1]] },
        { "property": "alpha", "keys": [[0, 1], [0.5]] },
        { "property": "alpha", "keys": [[0.5, 1], [0, 0]] },
        { "property": "posX" },
        { "path": 3, "property": "alpha", "keys": [[0, 1]] },
        { "path": "Rim", "property": "scaleY", "keys": [[0, 1], [1, 2]] } ] } ]
    })"),
                                   "Curves.json");
    ASSERT_TRUE(set);
    EXPECT_TRUE(log.Contains("animation file Curves.json: clips[0].curves[0].property: unknown property \"colorR\""));
    EXPECT_TRUE(log.Contains("animation file Curves.json: clips[0].curves[1].keys[1]: must be a [time, value] pair"));
    EXPECT_TRUE(log.Contains("animation file Curves.json: clips[0].curves[2].keys[1]: keys must be in time order"));
    EXPECT_TRUE(log.Contains("animation file Curves.json: clips[0].curves[3].keys: missing"));
    EXPECT_TRUE(log.Contains("animation file Curves.json: clips[0].curves[4].path: must be a string"));
    // The clip itself survives the loss of its curves.
    ASSERT_EQ(set->Clips().size(), 1u);
    ASSERT_EQ(set->Clips()[0].curves.size(), 1u);
    const AnimationCurve& kept = set->Clips()[0].curves[0];
    EXPECT_EQ(kept.path, "Rim");
    EXPECT_EQ(kept.property, CurveProperty::ScaleY);
    // Outside its keys a curve holds the nearest one: 1 before the first and 2 after the last.
    // Between them it is linear, so at 0.25 it gives 1 + 0.25 * (2 - 1) = 1.25.
    EXPECT_FLOAT_EQ(kept.Evaluate(-1.f), 1.f);
    EXPECT_FLOAT_EQ(kept.Evaluate(0.25f), 1.25f);
    EXPECT_FLOAT_EQ(kept.Evaluate(3.f), 2.f);
}

TEST(AnimationTemplate, TemplateAnimatorsAndFiguresLoadTheirFilesWhenTheyWake)
{
    App app;
    LogCapture log;
    // The files named in the template are looked up under this root. The library is shared by the
    // whole process, so the root is cleared again at the end for the tests that follow.
    SpriteLibrary::Instance().SetContentRoot(HALVEK_CONTENT_DIR);
    auto t = UiTemplate::FromJson(nlohmann::json::parse(R"({ "name": "Tip", "children": [
        { "name": "Rim", "components": [ { "type": "Animator", "controller": "AreaTip" } ] },
        { "name": "Lost", "components": [ { "type": "Animator", "controller": "NoSuchAnim" } ] },
        { "name": "Sneaky", "components": [ { "type": "Animator", "controller": "../Anim/AreaTip" } ] },
        { "name": "Body", "components": [ { "type": "SkeletonFigure", "skeleton": "Player_0" } ] },
        { "name": "Ghost", "components": [ { "type": "SkeletonFigure", "skeleton": "Player_404" } ] } ] })"),
                                  "UI/Tip.json");
    ASSERT_NE(t, nullptr);
    // The template counts no errors although two of its names have no file: the files are only
    // looked for when the components wake in Instantiate.
    EXPECT_EQ(t->ErrorCount(), 0);
    GameObject* tip = t->Instantiate();
    const Animator* rim = tip->Find("Rim")->GetComponent<Animator>();
    ASSERT_NE(rim->Controller(), nullptr);
    EXPECT_EQ(rim->CurrentState(), "Idle");
    // A failed load leaves the component in place without a controller, and the rest of the tree
    // is still built.
    EXPECT_EQ(tip->Find("Lost")->GetComponent<Animator>()->Controller(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchAnim.json: cannot be read"));
    // The path would lead to the same file that "Rim" loads, so the refusal concerns the form of
    // the name and not a missing file.
    EXPECT_EQ(tip->Find("Sneaky")->GetComponent<Animator>()->Controller(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "controller \"../Anim/AreaTip\" is not a plain name"));
    const SkeletonFigure* body = tip->Find("Body")->GetComponent<SkeletonFigure>();
    ASSERT_NE(body->SkeletonData(), nullptr);
    EXPECT_EQ(body->SkeletonName(), "Player_0");
    EXPECT_EQ(tip->Find("Ghost")->GetComponent<SkeletonFigure>()->SkeletonData(), nullptr);
    // Writing the live objects back must give the names from the template, not the loaded
    // contents. Children keep their order, so 0 is "Rim" and 3 is "Body".
    const nlohmann::json written = nlohmann::json::parse(UiTemplate::ToJson(*tip).dump());
    EXPECT_EQ(written["children"][0]["components"][0]["controller"], "AreaTip");
    EXPECT_EQ(written["children"][3]["components"][0]["skeleton"], "Player_0");
    GameObject::DestroyImmediate(tip);
    SpriteLibrary::Instance().SetContentRoot({});
}
