/*
 * Tests particle emission, ageing, seeding, sorting, masking and template loading. The fixture
 * builds a system on a switched-off object, sets its fields and then switches it on, so the start
 * sees the final settings. Frames are stepped by a fixed amount, which makes particle counts
 * exact. Where appearance matters, the scene is drawn offscreen and single pixels are read, with
 * layouts chosen so that one pixel tells which layer is on top or whether a mask cut the square.
 */
#include "UiTestSupport.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplate.h"

#include <SDL.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Engine;

namespace {

// Twenty frames make one second, which is how the frame counts below turn into times.
constexpr float kFrame = 0.05f;
// Differs from the red, green, blue and white used in the scenes, so it can only mean that nothing
// was drawn.
const Color32 kBackground{10, 20, 30, 255};

// Canvas y grows upwards and surface rows grow downwards, hence the flip. canvasY starts at 1,
// since 0 would fall one row below the last. The pitch is in bytes, so the row is found on a byte
// pointer and then indexed as 32-bit pixels. Alpha is reported as 255 whatever the surface holds.
Color32 PixelAt(SDL_Surface* s, int x, int canvasY)
{
    const int y = Renderer::kCanvasHeight - canvasY;
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    Uint8 r, g, b, a;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b, &a);
    return {r, g, b, 255};
}

class Particles : public ::testing::Test {
protected:
    // A system on an object that is switched on only once `setup` has set its fields.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& setup, GameObject* parent = nullptr,
                         Vector2 center = {540.f, 960.f}, Vector2 size = {400.f, 400.f})
    {
        // Without a parent the system gets a canvas of its own, which the caller can reach as the
        // object's parent and destroy.
        if (!parent) parent = UiTest::MakeCanvas("Canvas");
        GameObject* o = UiTest::MakeBox("Particles", parent, center, size);
        // A component added to an active object would start at once with its defaults, and
        // settings such as playOnAwake and prewarm would come too late.
        o->SetActive(false);
        auto* ps = o->AddComponent<ParticleSystem>();
        setup(*ps);
        o->SetActive(true);
        return ps;
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) app.Step(kFrame);
    }
    std::unique_ptr<Renderer> Draw()
    {
        auto r = Renderer::Offscreen();
        ui.clearColor = kBackground;
        ui.DrawTo(*r);
        return r;
    }
    // One big motionless square of `color` centred on the object.
    static void OneSquare(ParticleSystem& ps, Color color)
    {
        // 1000 a second makes 50 due in the first frame, and the cap lets just one through. With
        // no speed and a 100 s life it stays put. A size of 400 reaches 200 to each side, so
        // around x = 540 it covers 340 to 740.
        ps.rate = 1000.f;
        ps.maxParticles = 1;
        ps.speed = 0.f;
        ps.size = 400.f;
        ps.lifetime = 100.f;
        ps.color = color;
    }

    // Declared before the UI system, which is constructed from it and must be destroyed first.
    App app;
    UiSystem ui{app};
};

// One set of emission settings, the number of frames to run, and the particle count and playing
// state expected afterwards.
struct EmissionCase {
    const char* name;
    float rate;
    float lifetime;
    int maxParticles;
    bool loop;
    int frames;
    int expected;
    bool playingAfter;
};

TEST_F(Particles, EmissionFollowsRateLifetimeAndCap)
{
    // Frames are 0.05 s, so 20 of them at 10 a second give 10 particles. A life of 0.97 s keeps
    // 9.7 alive on average, seen as 10, and avoids a death falling exactly on a frame edge.
    // Without looping, emission stops after 0.5 s with 5 made, and their 10 s life keeps them
    // there at the 2 s mark.
    const EmissionCase cases[] = {
        {"rate over one second", 10.f, 10.f, 200, true, 20, 10, true},
        {"steady state: rate times lifetime", 10.f, 0.97f, 200, true, 60, 10, true},
        {"capped by maxParticles", 100.f, 10.f, 30, true, 20, 30, true},
        {"no rate, nothing", 0.f, 10.f, 200, true, 20, 0, true},
        {"a cycle that does not loop ends after its duration", 10.f, 10.f, 200, false, 40, 5, false},
    };
    for (const EmissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.rate = c.rate;
            p.lifetime = c.lifetime;
            p.maxParticles = c.maxParticles;
            p.loop = c.loop;
            // Shared by all cases, but it ends emission only where looping is off: the first case
            // runs for twice this long and goes on emitting.
            p.duration = 0.5f;
        });
        EXPECT_TRUE(ps->IsPlaying());
        Run(c.frames);
        EXPECT_EQ(ps->ParticleCount(), c.expected);
        EXPECT_EQ(ps->IsPlaying(), c.playingAfter);
        // Destroys the canvas made for this case, so its system is not stepped along with the next
        // one.
        GameObject::DestroyImmediate(ps->GetGameObject()->Parent());
    }
}

TEST_F(Particles, StopLetsLivingParticlesDieOutAndPauseWhileInactive)
{
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rate = 20.f;
        p.lifetime = 0.97f;
    });
    Run(20);
    const int alive = ps->ParticleCount();
    EXPECT_EQ(alive, 20);

    // An inactive layer neither emits nor ages its particles.
    ps->GetGameObject()->SetActive(false);
    // Two seconds, about twice the lifetime: had the particles aged while inactive, none of these
    // would be left.
    Run(40);
    ps->GetGameObject()->SetActive(true);
    EXPECT_EQ(ps->ParticleCount(), alive);

    // Emission ends here, but the living play out their time. After half a second some are gone,
    // and after a full second even the youngest has passed 0.97 s.
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    Run(10);
    EXPECT_GT(ps->ParticleCount(), 0);
    EXPECT_LT(ps->ParticleCount(), alive);
    Run(10);
    EXPECT_EQ(ps->ParticleCount(), 0);

    ps->Play();
    Run(1);
    // One frame at 20 a second makes exactly one particle.
    EXPECT_EQ(ps->ParticleCount(), 1);
    // Unlike stopping, clearing removes the particles at once and leaves the system playing.
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(Particles, PrewarmStartsFullAndPlayOnAwakeOffWaits)
{
    // No frame is run before the count, so the particles must all come from switching the object
    // on.
    ParticleSystem* warm = Make([](ParticleSystem& p) { p.prewarm = true; });
    EXPECT_NEAR(warm->ParticleCount(), 20, 1); // 10 a second for a 2 s life
    // The oldest have lived nearly the whole lifetime.
    const auto& all = warm->Particles();
    // Prewarming has to spread the ages as if the system had been running, not create everything
    // at age zero.
    EXPECT_GT(std::max_element(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.age < b.age; })->age, 1.8f);

    ParticleSystem* idle = Make([](ParticleSystem& p) { p.playOnAwake = false; });
    Run(10);
    EXPECT_FALSE(idle->IsPlaying());
    EXPECT_EQ(idle->ParticleCount(), 0);
}

TEST_F(Particles, TheSameSeedGivesTheSameParticlesInsideTheRect)
{
    auto still = [](int seed) {
        // The seed is captured by value because the returned setup outlives the call that made it.
        return [seed](ParticleSystem& p) {
            // Without speed the particles stay where they were born, so their positions can be
            // checked against the spawn area.
            p.speed = 0.f;
            p.rate = 100.f;
            p.seed = seed;
            p.sizeRandom = 0.5f;
        };
    };
    ParticleSystem* a = Make(still(7));
    ParticleSystem* b = Make(still(7));
    ParticleSystem* c = Make(still(8));
    Run(5);
    // 100 a second over five frames of 0.05 s is 25.
    ASSERT_EQ(a->ParticleCount(), 25);
    ASSERT_EQ(b->ParticleCount(), 25);
    bool differs = false;
    for (std::size_t i = 0; i < a->Particles().size(); ++i) {
        const auto& p = a->Particles()[i];
        EXPECT_EQ(p.position, b->Particles()[i].position);
        EXPECT_EQ(p.size, b->Particles()[i].size);
        // One differing position is enough to show that another seed gives another sequence.
        differs = differs || !(p.position == c->Particles()[i].position);
        // Positions are relative to the object's centre, so a box of 400 by 400 spans -200 to 200
        // on both axes.
        EXPECT_TRUE(p.position.x >= -200.f && p.position.x <= 200.f && p.position.y >= -200.f && p.position.y <= 200.f);
        // A sizeRandom of 0.5 takes off up to half of the size, giving 4 to 8.
        EXPECT_TRUE(p.size >= 4.f && p.size <= 8.f);
    }
    EXPECT_TRUE(differs);
}

TEST_F(Particles, SortingOrderPutsTheSystemBetweenCanvases)
{
    GameObject* under = UiTest::MakeCanvas("Party", 108);
    UiTest::MakeImage("Ground", under, {540.f, 960.f}, {1080.f, 1920.f}, {1.f, 0.f, 0.f, 1.f});
    GameObject* over = UiTest::MakeCanvas("Cards", 112);
    // Centred on 810 and 540 wide, the card covers the right half, from x = 540 to 1080.
    UiTest::MakeImage("Card", over, {810.f, 960.f}, {540.f, 1920.f}, {0.f, 0.f, 1.f, 1.f});
    GameObject* layer = UiTest::MakeCanvas("Weather", 0);
    Make([](ParticleSystem& p) { OneSquare(p, {0.f, 1.f, 0.f, 1.f}); }, layer, {540.f, 960.f}, {1.f, 1.f});
    // As the journey screen sorts its weather, while the layer is hidden.
    layer->SetActive(false);
    // The argument includes inactive objects; without it the hidden layer would return no systems
    // and the order would stay unset.
    for (ParticleSystem* ps : layer->GetComponentsInChildren<ParticleSystem>(true)) ps->SetSortingOrder(110);
    layer->SetActive(true);
    Run(1);

    const UiScene scene = UiScene::Collect(World::Current());
    std::vector<int> orders;
    for (const Canvas* c : scene.canvases) orders.push_back(c->EffectiveSortingOrder());
    // The layer's own canvas stays at 0, while the system sorts through a canvas of its own at
    // 110, between the party and the cards.
    EXPECT_EQ(orders, (std::vector<int>{0, 108, 110, 112}));

    auto r = Draw();
    // The square covers x 340 to 740 and the cards begin at 540: x = 500 lies in the square alone,
    // 600 in both, and 300 in neither.
    EXPECT_EQ(PixelAt(r->Surface(), 500, 960), (Color32{0, 255, 0, 255})); // over the party
    EXPECT_EQ(PixelAt(r->Surface(), 600, 960), (Color32{0, 0, 255, 255})); // under the cards
    EXPECT_EQ(PixelAt(r->Surface(), 300, 960), (Color32{255, 0, 0, 255})); // outside the particle
    // The pointer passes through particles.
    EXPECT_EQ(scene.RaycastTop({500.f, 960.f}).gameObject->Name(), "Ground");
}

// A system's sorting order and a mask's settings, with `clipped` saying whether that mask should
// apply.
struct MaskCase {
    const char* name;
    ParticleSystem::MaskInteraction interaction;
    int order;
    bool customRange;
    bool maskActive;
    bool clipped;
};

TEST_F(Particles, AMaskInRangeClipsToItsRect)
{
    using MI = ParticleSystem::MaskInteraction;
    // With the custom range on, the mask applies to orders above 106 and up to 111, so 111 is
    // clipped and 106 is not. With it off, those limits are ignored and even 120 is clipped.
    const MaskCase cases[] = {
        {"inside the range (back, front]", MI::VisibleInsideMask, 110, true, true, true},
        {"at the front order", MI::VisibleInsideMask, 111, true, true, true},
        {"at the back order: out of range", MI::VisibleInsideMask, 106, true, true, false},
        {"above the range", MI::VisibleInsideMask, 120, true, true, false},
        {"no custom range masks every order", MI::VisibleInsideMask, 120, false, true, true},
        {"an inactive mask", MI::VisibleInsideMask, 110, true, false, false},
        {"a system that ignores masks", MI::None, 110, true, true, false},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* canvas = UiTest::MakeCanvas("Canvas");
        GameObject* layer = UiTest::MakeBox("Layer", canvas, {540.f, 960.f}, {1080.f, 1920.f});
        // The left half of the screen.
        GameObject* maskObject = UiTest::MakeBox("Mask", layer, {270.f, 960.f}, {540.f, 1920.f});
        auto* mask = maskObject->AddComponent<SpriteMask>();
        ParticleSystem* ps = Make(
            [&](ParticleSystem& p) {
            OneSquare(p, Color::White());
            p.maskInteraction = c.interaction;
            },
            layer, {540.f, 960.f}, {1.f, 1.f});
        // As the journey screen sets a layer's mask.
        ps->SetSortingOrder(c.order);
        // Finds the same mask added above, searching from the layer and including inactive
        // objects.
        if (SpriteMask* m = layer->GetComponentInChildren<SpriteMask>(true)) {
            m->isCustomRangeActive = c.customRange;
            m->frontSortingOrder = 111;
            m->backSortingOrder = 106;
        }
        maskObject->SetActive(c.maskActive);
        // Checks the choice of mask by itself, before any drawing depends on it.
        EXPECT_EQ(ps->ActiveMask() == mask, c.clipped);
        Run(1);

        auto r = Draw();
        // x = 500 lies inside the mask, which ends at 540, so it is white in every case. x = 600
        // is in the square but outside the mask, and shows the background only when clipping
        // applies.
        EXPECT_EQ(PixelAt(r->Surface(), 500, 960), (Color32{255, 255, 255, 255}));
        EXPECT_EQ(PixelAt(r->Surface(), 600, 960), (c.clipped ? kBackground : Color32{255, 255, 255, 255}));
        // Takes the mask and the system with it, so neither can affect the next case.
        GameObject::DestroyImmediate(canvas);
    }
}

TEST_F(Particles, TemplateFieldsLoad)
{
    // The values are picked to be recognisable one by one, so a key that is skipped or stored in
    // the wrong field fails its own check.
    const auto j = nlohmann::json::parse(R"({
      "name": "Snow", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Mask", "components": [ { "type": "SpriteMask", "isCustomRangeActive": true, "frontSortingOrder": 11, "backSortingOrder": 6 } ] },
        { "name": "Flakes", "components": [ { "type": "ParticleSystem", "sprite": "Sprites/Flake.png", "color": "#FF000080",
            "rate": 25, "lifetime": 3.5, "speed": 40, "angle": -60, "spread": 30, "size": 12, "sizeRandom": 0.25,
            "gravityY": -9, "maxParticles": 50, "loop": false, "duration": 7, "playOnAwake": false, "prewarm": true,
            "seed": 42, "sortingOrder": 107, "maskInteraction": "VisibleInsideMask" } ] }
      ] })");
    auto t = UiTemplate::FromJson(j, "UI/Snow.json");
    ASSERT_NE(t, nullptr);
    GameObject* root = t->Instantiate();
    const auto* ps = root->Find("Flakes")->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->sprite, "Sprites/Flake.png");
    // The colour is written as RRGGBBAA: the final 80 is 128, an alpha of 128/255.
    EXPECT_EQ(ps->color, (Color{1.f, 0.f, 0.f, 128.f / 255.f}));
    EXPECT_EQ(ps->rate, 25.f);
    EXPECT_EQ(ps->lifetime, 3.5f);
    EXPECT_EQ(ps->speed, 40.f);
    EXPECT_EQ(ps->angle, -60.f);
    EXPECT_EQ(ps->spread, 30.f);
    EXPECT_EQ(ps->size, 12.f);
    EXPECT_EQ(ps->sizeRandom, 0.25f);
    EXPECT_EQ(ps->gravityY, -9.f);
    EXPECT_EQ(ps->maxParticles, 50);
    EXPECT_FALSE(ps->loop);
    EXPECT_EQ(ps->duration, 7.f);
    EXPECT_FALSE(ps->playOnAwake);
    // Prewarm is on as well, but it does not start a system that has playOnAwake off.
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->prewarm);
    EXPECT_EQ(ps->seed, 42);
    EXPECT_EQ(ps->SortingOrder(), 107);
    EXPECT_EQ(ps->maskInteraction, ParticleSystem::MaskInteraction::VisibleInsideMask);
    // The template gave this object no Canvas. Its sorting order brings one along, set to override
    // the parent's order.
    const auto* canvas = ps->GetGameObject()->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, 107);
    const auto* mask = root->Find("Mask")->GetComponent<SpriteMask>();
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->isCustomRangeActive);
    EXPECT_EQ(mask->frontSortingOrder, 11);
    EXPECT_EQ(mask->backSortingOrder, 6);

    // Must exist before the load, since the error is logged while the template is parsed.
    LogCapture log;
    const auto bad = UiTemplate::FromJson(
        nlohmann::json::parse(
            R"({ "name": "Bad", "components": [ { "type": "ParticleSystem", "maskInteraction": "Outside" } ] })"),
        "UI/Bad.json");
    // The message has to lead to the mistake: file, object path, field, and the values that are
    // allowed.
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "UI/Bad.json: /Bad: ParticleSystem.maskInteraction is not one of None, VisibleInsideMask"));
}

} // namespace
