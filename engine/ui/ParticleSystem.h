#pragma once

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Canvas;
class SpriteMask;

// A small 2D emitter drawn in the canvas. Particles appear at random points of the object's rectangle,
// fly at `speed` in the direction `angle` ± `spread`/2 (degrees, 0 = right, 90 = up), fall by `gravityY`
// per second squared, fade out over the last 30 % of their life and are drawn in the object's local
// frame as the sprite, or as a square of `size` in `color` when there is none.
//
// The system draws as a batch of its own at `sortingOrder`: it keeps a Canvas with override sorting on
// its object (taking one that is already there) in step with that order. It moves on scaled time in the
// frame's animation phase while its object is active, and never catches the pointer.
//
// Randomness comes from the system's own source, seeded from `seed` when it first emits and again after
// Clear, so the same settings and the same steps give the same particles.
class ParticleSystem final : public ComponentOf<ParticleSystem, Graphic>, public Animated {
public:
    enum class MaskInteraction { None, VisibleInsideMask };

    struct Particle {
        Vector2 position; // local frame
        Vector2 velocity;
        float age = 0.f;
        float lifetime = 0.f;
        float size = 0.f;
    };

    ParticleSystem() { raycastTarget = false; }

    // Starts an emission cycle (nothing when already emitting). With `prewarm` and no living particles it
    // starts as if it had been running for one lifetime.
    void Play();
    // Stops emitting; living particles finish their lives.
    void Stop();
    // Removes every particle and restarts the random sequence from the seed; emission goes on if it was on.
    void Clear();
    // Whether it is emitting (a cycle that does not loop ends by itself after `duration`).
    bool IsPlaying() const { return playing_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }

    void SetSortingOrder(int order);
    int SortingOrder() const { return sortingOrder; }

    // The sprite mask that clips this system now: with VisibleInsideMask, an active one on its parent or
    // on a sibling whose range takes its sorting order; else null.
    SpriteMask* ActiveMask() const;

    void AdvanceAnimation(float dt) override;
    void Draw(UiDrawContext& context) override;
    bool Raycast(Vector2) const override { return false; }

    std::string TypeName() const override { return "ParticleSystem"; }

    std::string sprite;
    float rate = 10.f;
    float lifetime = 2.f;
    float speed = 100.f;
    float angle = -90.f;
    float spread = 0.f;
    float size = 8.f;
    float sizeRandom = 0.f;
    float gravityY = 0.f;
    int maxParticles = 200;
    bool loop = true;
    float duration = 5.f;
    bool playOnAwake = true;
    bool prewarm = false;
    int seed = 1;
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // The canvas that carries the order, made when missing.
    Canvas* SortingCanvas();
    void SyncCanvas();
    void Simulate(float dt);
    void Emit(int count);
    std::shared_ptr<const Sprite> Picture() const;

    Random random_{1u};
    bool seeded_ = false;
    bool playing_ = false;
    double cycleTime_ = 0.0;
    double pending_ = 0.0; // particles owed to the emission rate, not yet whole
    std::vector<Particle> particles_;
    mutable std::shared_ptr<const Sprite> sprite_;
};

} // namespace Engine
