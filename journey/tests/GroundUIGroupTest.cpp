/*
 * Drives a ground of three layers through a real template, message bus and frame clock, and checks
 * what it does over time. The fixture builds the object tree, binds the group to it and steps one
 * frame, after which the three layers exist. Tests then act on the group directly or by UI
 * message, step frames, and read back speeds, texture offsets, colours and pictures. Sprite loads
 * go to the fixture's own loader, which logs the requested addresses, so tests can tell when and
 * in what order pictures were asked for. Expected times are frame counts multiplied by the
 * harness's frame time, with about a frame of slack.
 */
#include "events/tests/PanelFixture.h"

#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"
#include "journey/Ground.h"
#include "journey/GroundUIGroup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Halvek;

namespace {

// The ground as the journey screen's template has it: three plain-material layers, no Ground component.
const char* kGround = R"({ "name": "Ground", "children": [
    { "name": "Back", "components": [ { "type": "Image", "sprite": "", "material": "none" } ] },
    { "name": "MiddleGround", "components": [ { "type": "Image", "sprite": "", "material": "none" } ] },
    { "name": "Front", "components": [ { "type": "Image", "sprite": "", "material": "none" } ] } ] })";

class GroundUIGroupTest : public Testing::PanelFixture {
protected:
    // The base fixture comes first because the steps here use its harness. The sprite source is
    // installed before the group exists, so a picture it asks for reaches Load.
    void SetUp() override
    {
        PanelFixture::SetUp();
        Mgr::ResMgr::Instance().SetSpriteSource([this](std::string address) { return Load(std::move(address)); });
        tree = Engine::UiTemplate::FromJson(nlohmann::json::parse(kGround), "Ground.json");
        ASSERT_NE(tree, nullptr);
        root = tree->Instantiate();
        group = std::make_unique<GroundUIGroup>();
        group->BindSceneObject(root);
        ASSERT_TRUE(group->BindingSucceeded());
        group->OnInit({});
        Step(); // the layers start
        // The template carries no Ground component, so pointers that are set here show that the
        // group supplied the layers itself. The order back, middle, front is what the indices 0, 1
        // and 2 mean in the tests.
        layers = {group->m_BackGround, group->m_MiddleGroundGround, group->m_FrontGround};
        for (Ground* g : layers) ASSERT_NE(g, nullptr);
    }
    void TearDown() override
    {
        // The group lets go of the scene objects before the root under them is destroyed. The
        // sprite source is replaced as well, because its lambda holds this fixture's address and
        // would outlive it.
        group->Release();
        group.reset();
        Engine::GameObject::DestroyImmediate(root);
        Mgr::ResMgr::Instance().SetSpriteSource({});
        PanelFixture::TearDown();
    }

    // Known pictures start with "Road_"; anything else fails to load.
    Engine::Task<std::shared_ptr<const Engine::Sprite>> Load(std::string address)
    {
        // The address is logged before the check, so a load that fails still counts as a request.
        // Taking it by value gives the coroutine its own copy.
        requests.push_back(address);
        if (address.rfind("Road_", 0) != 0) co_return nullptr;
        co_return std::make_shared<Engine::Sprite>(address, nullptr);
    }
    // Scrolling shows up as the main texture's offset on the layer's own material, not as movement
    // of the object.
    Engine::Vector2 Offset(const Ground* g) const { return g->m_material->GetTextureOffset("_MainTex"); }
    float Elapsed(int frames) const { return static_cast<float>(frames) * harness->Dt(); }

    std::unique_ptr<Engine::UiTemplate> tree;
    Engine::GameObject* root = nullptr;
    std::unique_ptr<GroundUIGroup> group;
    std::vector<Ground*> layers;
    std::vector<std::string> requests;
};

} // namespace

TEST_F(GroundUIGroupTest, EachLayerScrollsItsOwnMaterialAndStopsWhereItWas)
{
    // Every layer drew the shared plain material; each now owns an instance that its image draws.
    for (Ground* g : layers) {
        ASSERT_NE(g->m_material, nullptr);
        EXPECT_EQ(g->_imgGround->GetMaterial().get(), g->m_material.get());
        EXPECT_NE(g->m_material.get(), Engine::Material::OfEffect(Engine::MaterialEffect::None).get());
    }
    EXPECT_NE(layers[0]->m_material, layers[1]->m_material);

    group->SetGroundSpeed(1.5f);
    // The group's speed is scaled per layer: 1.5 gives 1.5 * 0.03 = 0.045 for the back and 1.5 *
    // 0.07 = 0.105 for the middle and front, so the back appears further away.
    EXPECT_FLOAT_EQ(layers[0]->Speed, 0.045f);
    EXPECT_FLOAT_EQ(layers[1]->Speed, 0.105f);
    EXPECT_FLOAT_EQ(layers[2]->Speed, 0.105f);
    Step(60);
    const float walked = Elapsed(60);
    EXPECT_NEAR(Offset(layers[0]).x, 0.045f * walked, 1e-4f);
    EXPECT_NEAR(Offset(layers[1]).x, 0.105f * walked, 1e-4f);
    EXPECT_FLOAT_EQ(Offset(layers[2]).y, 0.f);

    // The message must carry a float. An int under this key is refused, as the wrong payload test
    // shows.
    UI().SendUIMessage("GroundSetGroundSpeed", std::any(0.f));
    for (Ground* g : layers) EXPECT_EQ(g->Speed, 0.f);
    const Engine::Vector2 stopped = Offset(layers[1]);
    Step(30);
    // Exact equality is meant: a layer at speed 0 keeps its offset and does not jump back to the
    // start.
    EXPECT_EQ(Offset(layers[1]), stopped);

    group->SetGroundSpeed(1.5f);
    Step(30);
    // Scrolling resumes from the kept offset. Thirty frames are half a second, so about 0.0525 is
    // added to it.
    EXPECT_NEAR(Offset(layers[1]).x, stopped.x + 0.105f * Elapsed(30), 1e-4f);
}

TEST_F(GroundUIGroupTest, AChangeOfGroundDarkensSwapsThePicturesAtItsDarkestAndEndsStill)
{
    group->SetGroundSpeed(1.5f);
    int frame = 0;
    int middleAt = -1, finishAt = -1;
    std::vector<Engine::Color> colorsAtMiddle;
    // The 99 is a value the check for 0 cannot accept, so a middle action that does not run fails
    // the test. The -1 marks do the same job for the two times.
    std::size_t requestsAtMiddle = 99;
    auto para = ChangeGroundPara()
                    .SetBack("Road_Back_0")
                    .SetMiddle("Road_Middle_0")
                    .SetFront("Road_Front_0")
                    .SetMiddleAction([&] {
                        middleAt = frame;
                        requestsAtMiddle = requests.size();
                        for (Engine::Image* i : {group->m_BackImage, group->m_MiddleGroundImage, group->m_FrontImage})
                            colorsAtMiddle.push_back(i->GetColor());
                    })
                    .SetFinishAction([&] { finishAt = frame; });
    UI().SendUIMessage("GroundChangeGround", std::any(para));
    bool checkedRun = false;
    // The two phases of 1.5 s take about 180 frames, and the limit of 200 leaves a little slack.
    // The callbacks run inside Step and read frame by reference, so they note the frame being
    // stepped.
    for (frame = 1; frame <= 200 && finishAt < 0; ++frame) {
        Step();
        if (frame == 45) {
            // Speeding up while it darkens, the middle ground backwards.
            EXPECT_GT(layers[0]->Speed, 0.f);
            EXPECT_FLOAT_EQ(layers[1]->Speed, -layers[0]->Speed);
            EXPECT_FLOAT_EQ(layers[2]->Speed, layers[0]->Speed);
            EXPECT_LT(group->m_BackImage->GetColor().r, 1.f);
        }
        // Counted from the observed middle, this falls about halfway through the brightening,
        // while the layers still run. The flag shows that the branch was really reached.
        if (middleAt > 0 && frame == middleAt + 45) {
            EXPECT_GT(layers[0]->Speed, 0.f);
            EXPECT_LT(layers[0]->Speed, 10.f);
            EXPECT_FLOAT_EQ(layers[1]->Speed, -layers[0]->Speed);
            checkedRun = true;
        }
    }
    EXPECT_TRUE(checkedRun);
    // Darkest after 1.5 s (within the frame that reaches it), with nothing requested yet.
    EXPECT_GE(Elapsed(middleAt) + 1e-4f, 1.5f);
    // The action runs on the first frame at or past 1.5 s, so it may come up to one frame late.
    // The 1e-4 absorbs float rounding.
    EXPECT_LE(Elapsed(middleAt), 1.5f + harness->Dt() + 1e-4f);
    // The middle action runs before the pictures are requested, so code in it still meets the old
    // ones.
    EXPECT_EQ(requestsAtMiddle, 0u);
    ASSERT_EQ(colorsAtMiddle.size(), 3u);
    for (const Engine::Color& c : colorsAtMiddle) EXPECT_EQ(c, Engine::Color::Black());
    EXPECT_EQ(requests, (std::vector<std::string>{"Road_Back_0", "Road_Middle_0", "Road_Front_0"}));
    // Brightening and slowing down take another 1.5 s; everything is still and white after.
    EXPECT_NEAR(Elapsed(finishAt - middleAt), 1.5f, harness->Dt() + 1e-4f);
    // The walking speed of 1.5 set before the change is not restored. Whoever wants the ground to
    // move again has to set the speed anew.
    for (Ground* g : layers) EXPECT_EQ(g->Speed, 0.f);
    EXPECT_EQ(group->m_BackImage->GetColor(), Engine::Color::White());
    EXPECT_EQ(group->m_MiddleGroundImage->SpriteName(), "Road_Middle_0");
    EXPECT_EQ(group->m_FrontImage->SpriteName(), "Road_Front_0");
}

TEST_F(GroundUIGroupTest, OnlyABackPictureHidesTheOtherLayersAndAFailedLoadKeepsALayer)
{
    struct Case {
        const char* back;
        bool backShown;
        const char* backSprite;
    };
    group->m_BackImage->SetSprite("");
    // The cases depend on their order: the second asks for a picture that fails to load and
    // expects the one that the first left in place.
    for (const Case c : {Case{"Road_Back_1", true, "Road_Back_1"}, Case{"Gone_Back", true, "Road_Back_1"}}) {
        // The change in the first round hides these two layers. Without switching them on again,
        // the second round would pass even if it hid nothing.
        group->m_MiddleGroundImage->GetGameObject()->SetActive(true);
        group->m_FrontImage->GetGameObject()->SetActive(true);
        bool finished = false;
        group->ChangeGround(ChangeGroundPara().SetBack(c.back).SetFinishAction([&] { finished = true; }));
        // The finish action is expected after a failed load too, otherwise a caller waiting for it
        // would hang.
        ASSERT_TRUE(harness->StepUntil([&] { return finished; }, 400, "the change of ground")) << c.back;
        EXPECT_EQ(group->m_BackImage->GetGameObject()->ActiveSelf(), c.backShown) << c.back;
        EXPECT_EQ(group->m_BackImage->SpriteName(), c.backSprite) << c.back;
        EXPECT_FALSE(group->m_MiddleGroundImage->GetGameObject()->ActiveSelf()) << c.back;
        EXPECT_FALSE(group->m_FrontImage->GetGameObject()->ActiveSelf()) << c.back;
    }
}

TEST_F(GroundUIGroupTest, AScaleIsReachedAfterItsTimeAndThenRunsItsExtraAction)
{
    int extraRuns = 0;
    float extraAt = -1.f;
    int frame = 0;
    // No time is given here, so the 0.7 s checked below is what a scale change takes by default.
    UI().SendUIMessage("GroundChangeScale", std::any(GroundScalePara().SetScale({1.2f, 1.4f, 1.f}).SetExtraAction([&] {
                           ++extraRuns;
                           extraAt = Elapsed(frame);
                       })));
    // The scale is due at about frame 42. The frames after it would expose an extra action that
    // ran twice.
    for (frame = 1; frame <= 60; ++frame) Step();
    EXPECT_EQ(extraRuns, 1);
    EXPECT_GE(extraAt + 1e-4f, 0.7f);
    EXPECT_LE(extraAt, 0.7f + harness->Dt() + 1e-4f);
    EXPECT_EQ(group->m_GroundRectTransform->LocalScale(), (Engine::Vector2{1.2f, 1.4f}));
}

TEST_F(GroundUIGroupTest, AWrongPayloadOnAnyKeyIsIgnoredWithAWarning)
{
    group->SetGroundSpeed(1.5f);
    for (const char* key : {"GroundChangeScale", "GroundSetGroundSpeed", "GroundChangeGround"}) {
        for (const std::any& payload : {std::any(std::string("Back_0")), std::any(7), std::any()}) {
            UI().SendUIMessage(key, payload);
        }
        // The text stops at the part the warnings share. It is looked up once the three payloads
        // are sent, so it proves a warning for the key, not one per payload.
        EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Warning, std::string(key) + ": the payload is no")) << key;
    }
    // Two seconds are enough for a wrongly started scale (0.7 s) or darkening (1.5 s) to become
    // visible.
    Step(120);
    EXPECT_FLOAT_EQ(layers[0]->Speed, 0.045f);
    EXPECT_FLOAT_EQ(layers[1]->Speed, 0.105f);
    EXPECT_EQ(group->m_GroundRectTransform->LocalScale(), (Engine::Vector2{1.f, 1.f}));
    EXPECT_EQ(group->m_BackImage->GetColor(), Engine::Color::White());
    EXPECT_TRUE(requests.empty());
}

TEST_F(GroundUIGroupTest, ATintRestartsFromWhereTheLastOneWasAndLeavesTheFrontAlone)
{
    const Engine::Color red{1.f, 0.f, 0.f, 1.f}, blue{0.f, 0.f, 1.f, 1.f};
    group->ChangeGroundCol(red);
    Step(15); // a quarter second of the half-second tween
    const Engine::Color halfway = group->m_BackImage->GetColor();
    // White to red takes green from 1 to 0, so 15 of 30 frames leave it at 0.5. The tolerance is
    // smaller than the 1/30 of a single frame.
    EXPECT_NEAR(halfway.g, 0.5f, 0.02f);
    group->ChangeGroundCol(blue);
    Step(30);
    // The red tween was killed: blue from where it stood, not red afterwards.
    for (Engine::Image* i : {group->m_BackImage, group->m_MiddleGroundImage}) EXPECT_EQ(i->GetColor(), blue);
    // Another half second would reveal a leftover tween still writing its colour.
    Step(30);
    EXPECT_EQ(group->m_BackImage->GetColor(), blue);
    EXPECT_EQ(group->m_FrontImage->GetColor(), Engine::Color::White());
}
