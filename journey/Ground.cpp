/*
 * Scrolls the ground image sideways by moving its texture offset each frame, and fades its color
 * on request. Start prepares the material that Update needs; until then Update does nothing.
 */
#include "journey/Ground.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace Halvek {

namespace {
constexpr float kColorAniDura = 0.5f;
const char* const kMainTex = "_MainTex";
} // namespace

Engine::Tween TweenColor(Engine::Graphic* graphic, Engine::Color to, float duration, Engine::EaseFunction ease)
{
    // The start color is read once, at the call, so the graphic must not be null.
    const Engine::Color from = graphic->GetColor();
    Engine::Tween tween = Engine::Tween::Create(graphic);
    tween
        .FromTo([graphic, from, to](const float& t) { graphic->SetColor(Engine::Detail::TweenLerp(from, to, t)); }, 0.f, 1.f,
                duration)
        .SetEase(ease);
    return tween;
}

void Ground::Awake()
{
    _imgGround = GetGameObject()->GetComponent<Engine::Image>();
}

void Ground::Start()
{
    if (!_imgGround) _imgGround = GetGameObject()->GetComponent<Engine::Image>();
    dura = 0.f;
    if (_imgGround && _imgGround->GetMaterial()) {
        // The image gets its own copy, so scrolling does not shift other users of the same
        // material.
        m_material = _imgGround->GetMaterial()->Instantiate();
        _imgGround->SetMaterial(m_material);
    }
}

void Ground::Update(float dt)
{
    if (!m_material) return;
    dura += dt * Speed;
    m_material->SetTextureOffset(kMainTex, {dura, 0.f});
}

void Ground::ChangeColorAni(Engine::Color col)
{
    // Stops the running fade so that two tweens never write the color together; the new one starts
    // from the color reached.
    _changeColAni.Kill();
    if (!_imgGround) return;
    _changeColAni = TweenColor(_imgGround, col, kColorAniDura, Engine::Ease::Linear);
}

} // namespace Halvek
