#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>

namespace Engine {
class Graphic;
class Image;
class Material;
} // namespace Engine

namespace Halvek {

// Tweens a graphic's colour from what it is now to `to` (a tween on the graphic, dying with it).
Engine::Tween TweenColor(Engine::Graphic* graphic, Engine::Color to, float duration, Engine::EaseFunction ease);

// One ground layer: scrolls its image's picture sideways by `Speed` texture widths per second of scaled
// time. When it starts it takes its own instance of the image's material (and puts it back on the image),
// so that layers never share an offset.
class Ground final : public Engine::ComponentOf<Ground> {
public:
    Ground() = default;
    // A copy starts unbound: it takes its own material when it starts.
    Ground(const Ground& other) : Engine::ComponentOf<Ground>(other), Speed(other.Speed) {}

    // Kills a running colour tween and tweens the image to `col` over 0.5 s.
    void ChangeColorAni(Engine::Color col);

    std::string TypeName() const override { return "Ground"; }

    std::shared_ptr<Engine::Material> m_material;
    float Speed = 0.f;
    float dura = 0.f;
    Engine::Tween _changeColAni;
    Engine::Image* _imgGround = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
};

} // namespace Halvek
