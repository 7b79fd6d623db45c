/*
 * Emits, moves and draws particles in the local frame of an object's rectangle. Enabling the
 * component registers it with the animation system; each advance then ages, removes and moves the
 * living particles before it emits new ones, and drawing only reads the result. Emission is
 * counted in fractions of a particle carried from step to step, so the rate holds at any frame
 * length. The sorting order is copied to a Canvas on the same object and checked again on each
 * advance.
 */
#include "engine/ui/ParticleSystem.h"

#include "engine/core/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr float kFadeShare = 0.3f;         // the last part of a life over which a particle fades out
constexpr float kPrewarmStep = 1.f / 30.f; // the step a prewarm runs the lifetime in
constexpr int kMaxPrewarmSteps = 3000;
constexpr double kWhole = 1e-6; // what rounding may keep an owed particle short of whole
constexpr float kDegrees = 3.14159265358979f / 180.f;

} // namespace

void ParticleSystem::Awake()
{
    SyncCanvas();
}

void ParticleSystem::OnEnable()
{
    SyncCanvas();
    AnimationSystem::Get().Add(this);
    if (playOnAwake) Play();
}

Canvas* ParticleSystem::SortingCanvas()
{
    GameObject* o = GetGameObject();
    if (!o) return nullptr;
    if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return o->AddComponent<Canvas>();
}

void ParticleSystem::SyncCanvas()
{
    if (Canvas* c = SortingCanvas()) {
        c->overrideSorting = true;
        c->sortingOrder = sortingOrder;
    }
}

void ParticleSystem::SetSortingOrder(int order)
{
    sortingOrder = order;
    SyncCanvas();
}

void ParticleSystem::Play()
{
    if (playing_) return;
    // Seeds only once: a Stop followed by Play goes on with the random sequence instead of
    // repeating it.
    if (!seeded_) {
        random_.SetSeed(static_cast<std::uint32_t>(seed));
        seeded_ = true;
    }
    playing_ = true;
    cycleTime_ = 0.0;
    pending_ = 0.0;
    // Runs one lifetime in equal steps that add up to it: 0.05 s is 1.5 steps, rounded up to 2 of
    // 0.025 s. `playing_` must be set already, since Simulate emits nothing without it. The steps
    // also use up cycle time, so a cycle that does not loop can end here.
    if (prewarm && particles_.empty() && lifetime > 0.f) {
        const int steps = std::clamp(static_cast<int>(std::ceil(lifetime / kPrewarmStep)), 1, kMaxPrewarmSteps);
        const float step = lifetime / static_cast<float>(steps);
        for (int i = 0; i < steps; ++i) Simulate(step);
    }
}

void ParticleSystem::Stop()
{
    playing_ = false;
}

void ParticleSystem::Clear()
{
    particles_.clear();
    pending_ = 0.0;
    random_.SetSeed(static_cast<std::uint32_t>(seed));
    seeded_ = true;
}

void ParticleSystem::AdvanceAnimation(float dt)
{
    // Fields may have been set directly since the last frame.
    if (const Canvas* c = GetGameObject()->GetComponent<Canvas>(); !c || !c->overrideSorting || c->sortingOrder != sortingOrder)
        SyncCanvas();
    if (dt > 0.f) Simulate(dt);
}

void ParticleSystem::Simulate(float dt)
{
    // New particles are added at the end of the step, so they first appear at age 0 where they
    // were emitted.
    for (Particle& p : particles_) p.age += dt;
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    for (Particle& p : particles_) {
        // Velocity changes before position, so the step already moves with the new speed.
        p.velocity.y += gravityY * dt;
        p.position += p.velocity * dt;
    }
    if (!playing_) return;

    double emitting = dt;
    // A cycle that does not loop emits only for what is left of it: at 4.9 of 5 seconds, a step of
    // 0.3 emits for 0.1.
    if (!loop) emitting = std::clamp(static_cast<double>(duration) - cycleTime_, 0.0, emitting);
    cycleTime_ += dt;
    if (loop && duration > 0.f) cycleTime_ = std::fmod(cycleTime_, static_cast<double>(duration));
    // At a rate of 10, steps of 0.016 s owe 0.16 each; the seventh brings the sum to 1.12, one
    // particle is emitted and 0.12 stays owed.
    pending_ += std::max(0.f, rate) * emitting;
    const double whole = std::floor(pending_ + kWhole);
    // The tolerance can count 0.9999995 as one whole particle, which would leave a debt just below
    // zero.
    pending_ = std::max(0.0, pending_ - whole);
    // Limited before the cast so that a huge count still fits an int. What exceeds the limit is
    // dropped, not owed, as it has already left `pending_`.
    Emit(static_cast<int>(std::min(whole, static_cast<double>(std::max(0, maxParticles)))));
    if (!loop && cycleTime_ >= duration) playing_ = false;
}

void ParticleSystem::Emit(int count)
{
    // `maxParticles` may have been lowered below the living count; the room is then negative and
    // nothing is emitted, but no particle is removed.
    const int room = std::max(0, maxParticles) - ParticleCount();
    count = std::min(count, room);
    if (count <= 0 || lifetime <= 0.f) return;
    const Rect area = Transform() ? Transform()->LocalRect() : Rect{};
    for (int i = 0; i < count; ++i) {
        Particle p;
        // The random draws run in a fixed order: x, y, direction, size. Changing it changes the
        // picture a given seed produces.
        p.position = {area.x + random_.Value() * area.width, area.y + random_.Value() * area.height};
        // The spread lies half to each side: angle 90 with spread 30 gives 75 to 105 degrees.
        const float direction = (angle + random_.Range(-0.5f, 0.5f) * spread) * kDegrees;
        p.velocity = Vector2{std::cos(direction), std::sin(direction)} * speed;
        p.lifetime = lifetime;
        // Randomness only shrinks: size 8 with `sizeRandom` 0.5 gives 4 to 8.
        p.size = std::max(0.f, size * (1.f - std::clamp(sizeRandom, 0.f, 1.f) * random_.Value()));
        particles_.push_back(p);
    }
}

SpriteMask* ParticleSystem::ActiveMask() const
{
    if (maskInteraction != MaskInteraction::VisibleInsideMask) return nullptr;
    const GameObject* o = GetGameObject();
    if (!o) return nullptr;
    auto masking = [this](const GameObject* holder) -> SpriteMask* {
        for (SpriteMask* m : holder->GetComponents<SpriteMask>()) {
            if (m->IsActiveAndEnabled() && m->MasksSortingOrder(sortingOrder)) return m;
        }
        return nullptr;
    };
    const GameObject* parent = o->Parent();
    if (!parent) return masking(o);
    if (SpriteMask* m = masking(parent)) return m;
    // The parent's own masks take precedence. The children searched here include this object, so a
    // mask beside the system counts too.
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        if (SpriteMask* m = masking(parent->Child(i))) return m;
    }
    return nullptr;
}

std::shared_ptr<const Sprite> ParticleSystem::Picture() const
{
    if (sprite.empty()) return nullptr;
    // The sprite is kept until the name changes, which spares a library lookup on each draw.
    if (!sprite_ || sprite_->Name() != sprite) sprite_ = SpriteLibrary::Instance().Get(sprite);
    return sprite_;
}

void ParticleSystem::Draw(UiDrawContext& context)
{
    const RectTransform* t = Transform();
    if (!t || particles_.empty()) return;
    const Color color = DrawColor(context.groupAlpha);
    if (color.a <= 0.f) return;
    const std::shared_ptr<const Sprite> picture = Picture();
    // A picture missing from content is logged by the library and drawn as the plain square.
    SDL_Texture* texture = picture && !picture->Missing() ? context.renderer.TextureOf(picture, material.get()) : nullptr;
    // Fetched once, so that the clip pushed here and the pop after the loop go by the same answer
    // and stay paired.
    const SpriteMask* mask = ActiveMask();
    if (mask) {
        const RectTransform* area = mask->Transform();
        context.renderer.PushClip(area ? area->WorldBounds() : Rect{});
    }
    const Matrix2D m = t->LocalToWorld();
    for (const Particle& p : particles_) {
        const float life = p.lifetime > 0.f ? p.age / p.lifetime : 1.f;
        // Full alpha up to 70 % of the life, then linear to zero: at 85 % it is 0.15 / 0.3 = 0.5.
        const float fade = life <= 1.f - kFadeShare ? 1.f : std::clamp((1.f - life) / kFadeShare, 0.f, 1.f);
        const Color c{color.r, color.g, color.b, color.a * fade};
        const Rect r{p.position.x - p.size * 0.5f, p.position.y - p.size * 0.5f, p.size, p.size};
        UiDraw::Quad(context, texture, m, r, {0.f, 0.f, 1.f, 1.f}, c);
    }
    if (mask) context.renderer.PopClip();
}

} // namespace Engine
