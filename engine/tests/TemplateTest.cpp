/*
 * Builds UI objects from JSON templates and checks them in a running App. JSON goes through
 * UiTemplate::FromJson, FromText or Load into an inactive prototype, Instantiate clones that into
 * live objects, and ToJson writes objects back without the fields that have default values.
 * Problems are reported with file, object path and field: in the log, as an ErrorCount, as an
 * error string from FromText, or as a list from Check. The later tests use instances for real,
 * with pointer clicks and physics contacts, so that template values are proved by their effect and
 * not only by being read back.
 */
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace Engine;
using nlohmann::json;

namespace {

// If the file cannot be read, the text is empty and json::parse throws, which fails the test that
// asked for it.
json ReadJson(const std::string& relative)
{
    std::ifstream in(std::string(HALVEK_TEST_DATA_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

class Template : public ::testing::Test {
protected:
    App app;
};

TEST_F(Template, WritingALoadedTemplateGivesItsJsonBack)
{
    const json original = ReadJson("UI/ConfirmSample.json");
    auto t = UiTemplate::FromJson(original, "UI/ConfirmSample.json");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ErrorCount(), 0);
    // An instance is written out rather than the prototype, so the round trip covers cloning too.
    // The output is parsed again below because the writer keeps its own key order, which plain
    // json does not compare.
    GameObject* instance = t->Instantiate();
    // Fields at their defaults are left out, and a reference to the object itself reads ".".
    EXPECT_EQ(json::parse(UiTemplate::ToJson(*instance).dump()), original);
}

TEST_F(Template, InstancesAreIndependentDeepClonesWithReferencesInside)
{
    // The path "../Check" starts at the object that holds the Toggle: up from Switch to Panel,
    // then down to Check.
    const json j = {
        {"name", "Panel"},
        {"children",
         json::array({
             {{"name", "Check"}, {"components", json::array({{{"type", "Image"}}})}},
             {{"name", "Switch"},
              {"components", json::array({{{"type", "Image"}}, {{"type", "Toggle"}, {"graphic", "../Check"}, {"isOn", false}}})}},
         })},
    };
    auto t = UiTemplate::FromJson(j, "inline");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->Prototype()->ActiveSelf()); // the prototype itself is never shown
    GameObject* a = t->Instantiate();
    GameObject* b = t->Instantiate();
    auto* ta = a->Find("Switch")->GetComponent<Toggle>();
    auto* tb = b->Find("Switch")->GetComponent<Toggle>();
    EXPECT_TRUE(a->ActiveSelf());
    // Each Toggle must point at the Check of its own instance. A reference copied as it stands
    // would still lead to the prototype's Image.
    EXPECT_EQ(ta->graphic.Get(), a->Find("Check")->GetComponent<Image>());
    EXPECT_EQ(tb->graphic.Get(), b->Find("Check")->GetComponent<Image>());
    ta->SetIsOn(true);
    EXPECT_FALSE(tb->IsOn());
    // Changing an instance must not reach the prototype, or later instances would start out
    // switched on.
    EXPECT_FALSE(t->Prototype()->Find("Switch")->GetComponent<Toggle>()->IsOn());
}

TEST_F(Template, BadContentIsLoggedWithFileObjectAndFieldAndTheRestIsBuilt)
{
    LogCapture log;
    // The misspelt names and wrong values are deliberate, one for each kind of report checked
    // below.
    const json j = {
        {"name", "Panel"},
        {"children",
         json::array({
             {{"name", "A"}, {"components", json::array({{{"type", "Buton"}}, {{"type", "Image"}, {"fillAmount", "half"}}})}},
             {{"name", "B"},
              {"components", json::array({{{"type", "Slider"}, {"fillRect", "Nowhere/Fill"}, {"direction", "Sideways"}}})}},
             {{"name", "C"}, {"components", json::array({{{"type", "Text"}, {"fontSzie", 3}}})}},
         })},
    };
    auto t = UiTemplate::FromJson(j, "UI/Bad.json");
    ASSERT_NE(t, nullptr);
    // The unknown type, the wrong kind of value, the unknown direction and the path that leads
    // nowhere count as errors. The unknown field fontSzie is only a warning and is not counted.
    EXPECT_EQ(t->ErrorCount(), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI/Bad.json: /Panel/A: components has an unknown component type \"Buton\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI/Bad.json: /Panel/A: Image.fillAmount has the wrong kind of value"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI/Bad.json: /Panel/B: Slider.direction is not one of LeftToRight"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "UI/Bad.json: /Panel/B: Slider.fillRect names \"Nowhere/Fill\", which is not in the template"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UI/Bad.json: /Panel/C: Text.fontSzie is not a field of Text"));
    // One bad field does not cost the component: the Image is still there without the value it
    // could not read.
    EXPECT_NE(t->Prototype()->Find("A")->GetComponent<Image>(), nullptr);
}

TEST_F(Template, BindingByPathLogsTheMissingPath)
{
    auto t = UiTemplate::Load(HALVEK_TEST_DATA_DIR, "UI/ConfirmSample.json");
    ASSERT_NE(t, nullptr);
    GameObject* panel = t->Instantiate();
    // Created after loading, so the count below covers only what Bind logs.
    LogCapture log;
    EXPECT_NE(Bind<Button>(panel, "Rim/Options/Confirm"), nullptr);
    EXPECT_NE(Bind<RichLabel>(panel, "Rim/Desc"), nullptr);
    EXPECT_NE(Bind<CanvasGroup>(panel, "Rim"), nullptr);
    EXPECT_NE(Bind<Canvas>(panel, ""), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // Two different failures follow: no object at the path, then an object that is there but lacks
    // the component. The messages differ, so a caller can tell a wrong path from a wrong type.
    EXPECT_EQ(Bind<Button>(panel, "Rim/Options/Ok"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI binding: /ConfirmSample has no child \"Rim/Options/Ok\""));
    EXPECT_EQ(Bind<Button>(panel, "Rim/Desc"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI binding: /ConfirmSample/Rim/Desc has no Button"));
}

TEST_F(Template, LoadingRefusesPathsOutsideTheContentFolderAndBrokenFiles)
{
    LogCapture log;
    // One path climbs out of the folder and one is absolute; both are refused, as is a file that
    // does not exist.
    EXPECT_EQ(UiTemplate::Load(HALVEK_TEST_DATA_DIR, "../../CMakeLists.txt"), nullptr);
    EXPECT_EQ(UiTemplate::Load(HALVEK_TEST_DATA_DIR, "/etc/passwd"), nullptr);
    EXPECT_EQ(UiTemplate::Load(HALVEK_TEST_DATA_DIR, "UI/Missing.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI template not found: UI/Missing.json"));
}

TEST_F(Template, ATemplateNestedTooDeeplyIsRefusedWithoutRunningOutOfStack)
{
    // A child list 100000 levels deep: the depth-limited parse refuses it before any walk recurses.
    std::string text;
    // Each level opens an object and an array, so the text nests 200000 brackets deep. The second
    // loop closes them all, which makes the text valid JSON whose only fault is its depth.
    for (int i = 0; i < 100000; ++i) text += R"({"name":"n","children":[)";
    for (int i = 0; i < 100000; ++i) text += "]}";
    std::string error;
    EXPECT_EQ(UiTemplate::FromText(text, "UI/Deep.json", error), nullptr);
    EXPECT_NE(error.find("UI/Deep.json"), std::string::npos) << error;
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;

    std::string broken;
    // A plain syntax error comes back the same way, as a null template and a text that names the
    // file.
    EXPECT_EQ(UiTemplate::FromText("{oops", "UI/Broken.json", broken), nullptr);
    EXPECT_NE(broken.find("UI/Broken.json"), std::string::npos) << broken;
}

TEST_F(Template, AnInstanceTakesClicksThroughTheRealDispatch)
{
    EventSystem events(app);
    auto t = UiTemplate::Load(HALVEK_TEST_DATA_DIR, "UI/ConfirmSample.json");
    GameObject* panel = t->Instantiate();
    int confirms = 0, backs = 0;
    Bind<Button>(panel, "Rim/Options/Confirm")->OnClick().AddListener([&] { ++confirms; });
    Bind<Button>(panel, "Bkg")->OnClick().AddListener([&] { ++backs; });
    // The button's place on screen is read next, so the layout must be worked out first.
    LayoutRebuilder::RebuildAll(app.GetWorld());
    const RectTransform* confirm = panel->Find("Rim/Options/Confirm")->Transform();
    // Takes the middle of the button's own rectangle to world space, so the click hits it wherever
    // the layout has put it.
    const Vector2 at = confirm->LocalToWorld().Apply(confirm->LocalRect().Center());
    events.PointerDown(at);
    events.PointerUp(at);
    // This point is outside the dialog's buttons, so the click lands on the background.
    events.PointerDown({50.f, 50.f});
    events.PointerUp({50.f, 50.f});
    app.Step(1.f / 60.f);
    // Exactly one each: the click on the button must not pass through to the background behind it
    // as well.
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(backs, 1);
}

// Hears the triggers of its own object.
class TriggerLog : public ComponentOf<TriggerLog>, public PhysicsListener {
public:
    std::vector<std::string> tags;
    // Keeps the tag of the other collider, so a test can tell both that a contact happened and
    // with what.
    void OnTriggerEnter2D(const Trigger2D& t) override { tags.push_back(t.tag); }
};

TEST_F(Template, ATemplateBuiltTriggerMeetsATaggedCollider)
{
    const json item = json::parse(
        R"({"name": "Item", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [900, 500], "sizeDelta": [120, 120]},
        "components": [{"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0},
                       {"type": "BoxCollider2D", "isTrigger": true, "size": [80, 120]}]})");
    const json figure = json::parse(
        R"({"name": "Figure", "tag": "Player", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 500], "sizeDelta": [275, 360]},
        "components": [{"type": "BoxCollider2D", "size": [80, 360], "offset": [0, 10]}]})");
    auto itemTpl = UiTemplate::FromJson(item, "UI/Item.json");
    auto figureTpl = UiTemplate::FromJson(figure, "UI/Figure.json");
    ASSERT_EQ(itemTpl->ErrorCount() + figureTpl->ErrorCount(), 0);
    EXPECT_EQ(UiTemplate::ToJson(*figureTpl->Prototype())["tag"], "Player");
    // bodyType "Dynamic" is given in the template but missing here, because it is the default and
    // defaults are left out.
    EXPECT_EQ(UiTemplate::ToJson(*itemTpl->Prototype())["components"],
              (nlohmann::ordered_json::parse(R"([{"type": "Rigidbody2D", "gravityScale": 0.0},
        {"type": "BoxCollider2D", "isTrigger": true, "size": [80.0, 120.0]}])")));

    GameObject* a = itemTpl->Instantiate();
    GameObject* f = figureTpl->Instantiate();
    auto* log = a->AddComponent<TriggerLog>();
    ASSERT_NE(a->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_TRUE(a->GetComponent<BoxCollider2D>()->IsTrigger());
    EXPECT_EQ(f->Tag(), "Player");
    // Moved by code 6 units a frame: the 80-wide boxes meet once the centres are 80 apart, and the body
    // does not drift of its own accord.
    RectTransform* t = a->Transform();
    int metAt = -1;
    for (int i = 0; i < 120 && log->tags.empty(); ++i) {
        // From 900 at 6 units a step, step 87 is the first with the centres no more than 80 apart:
        // 900 - 522 = 378 against 300. The bounds below, 374 to 380, allow for exactly one step's
        // width.
        t->SetAnchoredPosition(t->AnchoredPosition() - Vector2{6.f, 0.f});
        app.Step(App::kFixedDeltaTime);
        if (!log->tags.empty()) metAt = static_cast<int>(t->AnchoredPosition().x);
    }
    EXPECT_EQ(log->tags, std::vector<std::string>{"Player"});
    EXPECT_GE(metAt, 300 + 74);
    EXPECT_LE(metAt, 300 + 80);
    // The body is dynamic, but with gravityScale 0 it must keep its height while code moves it
    // sideways.
    EXPECT_FLOAT_EQ(t->AnchoredPosition().y, 500.f);

    // A collider's bad setting is reported with its field.
    const json bad = json::parse(
        R"({"name": "Bad", "components": [{"type": "Rigidbody2D", "bodyType": "Floating"}, {"type": "BoxCollider2D", "size": 3}]})");
    // Check returns its findings as a list: one for the unknown bodyType, one for a size that is a
    // single number and not a pair.
    EXPECT_EQ(UiTemplate::Check(bad, "UI/Bad.json").size(), 2u);
}

// Hears the solid contacts of its own object.
class CollisionLog : public ComponentOf<CollisionLog>, public PhysicsListener {
public:
    std::vector<std::string> tags;
    // Called on the floor for the ball, so the tag stored is that of the object that hit it.
    void OnCollisionEnter2D(const Collision2D& c) override { tags.push_back(c.tag); }
};

TEST_F(Template, ATemplateBuiltBallFallsOntoAStaticBoxAndKeepsItsRadius)
{
    const json ball = json::parse(
        R"({"name": "Ball", "tag": "Stone", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 900], "sizeDelta": [80, 80]},
        "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 30}]})");
    const json floor = json::parse(
        R"({"name": "Floor", "tag": "Player", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 500], "sizeDelta": [200, 40]},
        "components": [{"type": "BoxCollider2D"}]})");
    auto ballTpl = UiTemplate::FromJson(ball, "UI/Ball.json");
    auto floorTpl = UiTemplate::FromJson(floor, "UI/Floor.json");
    ASSERT_EQ(ballTpl->ErrorCount() + floorTpl->ErrorCount(), 0);
    // The Rigidbody2D stands alone because none of its fields were set, while the radius is kept.
    EXPECT_EQ(UiTemplate::ToJson(*ballTpl->Prototype())["components"],
              (nlohmann::ordered_json::parse(R"([{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 30.0}])")));

    GameObject* b = ballTpl->Instantiate();
    GameObject* f = floorTpl->Instantiate();
    auto* log = f->AddComponent<CollisionLog>();
    for (int i = 0; i < 100; ++i) app.Step(App::kFixedDeltaTime);
    // A single entry means one landing: a ball that bounced clear and came down again would enter
    // a second time. The rest height below tells the shapes apart, as a radius of 30 gives 550 and
    // half the 80-unit rectangle would give 560, outside the tolerance of 4.
    EXPECT_EQ(log->tags, std::vector<std::string>{"Stone"});
    // The circle, not the 80-unit rectangle, comes to rest on the floor's top edge at 520.
    EXPECT_NEAR(b->Transform()->AnchoredPosition().y, 520.f + 30.f, 4.f);

    const json bad = json::parse(R"({"name": "Bad", "components": [{"type": "CircleCollider2D", "radius": "big"}]})");
    EXPECT_EQ(UiTemplate::Check(bad, "UI/Bad.json").size(), 1u);
}

TEST_F(Template, ATemplateBuiltBouncyCircleComesBackUpOffAFloor)
{
    // Without gravity or friction, and with full bounciness, the ball's speed should change in
    // nothing but direction, which makes the result easy to check.
    const json ball = json::parse(
        R"({"name": "Ball", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [500, 400], "sizeDelta": [60, 60]},
        "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                       {"type": "CircleCollider2D", "radius": 30, "friction": 0, "bounciness": 1}]})");
    const json floor = json::parse(
        R"({"name": "Floor", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [500, 100], "sizeDelta": [800, 40]},
        "components": [{"type": "BoxCollider2D"}]})");
    auto ballTpl = UiTemplate::FromJson(ball, "UI/Ball.json");
    auto floorTpl = UiTemplate::FromJson(floor, "UI/Floor.json");
    ASSERT_EQ(ballTpl->ErrorCount() + floorTpl->ErrorCount(), 0);
    // Only the collider is compared. Its friction 0 and bounciness 1 are written out, so neither
    // is taken for a default.
    EXPECT_EQ(
        UiTemplate::ToJson(*ballTpl->Prototype())["components"][1],
        nlohmann::ordered_json::parse(R"({"type": "CircleCollider2D", "radius": 30.0, "friction": 0.0, "bounciness": 1.0})"));

    GameObject* b = ballTpl->Instantiate();
    floorTpl->Instantiate();
    auto* body = b->GetComponent<Rigidbody2D>();
    body->SetVelocity({0.f, -4.f});
    // Larger than any height the ball reaches, so the first step replaces it.
    float lowest = 1e9f;
    for (int i = 0; i < 100; ++i) {
        app.Step(App::kFixedDeltaTime);
        // The floor's top is at 100 + 20 = 120, so a ball of radius 30 touches it with its centre
        // at 150. The limit of 160 leaves room because the height is only sampled once a step.
        lowest = std::min(lowest, b->Transform()->AnchoredPosition().y);
    }
    // It met the floor's top (120) and left it as fast as it came.
    EXPECT_LT(lowest, 160.f);
    // It went down at 4, so a positive speed above 3.9 means it turned round and lost almost
    // nothing.
    EXPECT_GT(body->Velocity().y, 3.9f);

    const json bad = json::parse(R"({"name": "Bad", "components": [{"type": "CircleCollider2D", "bounciness": "high"}]})");
    EXPECT_EQ(UiTemplate::Check(bad, "UI/Bad.json").size(), 1u);
}

} // namespace
