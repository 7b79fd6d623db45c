/*
 * Turns UI messages into motion, pictures and size of the road's layers. OnInit registers the
 * handlers; each one unpacks its std::any payload and hands it to the public method that does the
 * work, or logs a warning when the type does not fit. The pointers bound by InstallField are
 * tested for null before use, so a layer that was not found is skipped. SetGroundSpeed and
 * ChangeGround both write the layers' Speed, and the last writer wins.
 */
#include "journey/GroundUIGroup.h"

#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "journey/Ground.h"

namespace Halvek {

namespace {
constexpr float kBackSpeed = 0.03f;
constexpr float kNearSpeed = 0.07f;
constexpr float kChangeDura = 1.5f;
constexpr float kChangeTopSpeed = 10.f;
constexpr float kScaleDura = 0.7f;
} // namespace

// Reuses a Ground already on the child and adds one only where there is none, so binding again
// does not stack a second scroller on the layer. Null when the child is not found.
Ground* GroundUIGroup::BindGround(std::string_view path)
{
    Engine::GameObject* layer = BindChild(path);
    if (!layer) return nullptr;
    Ground* ground = layer->GetComponent<Ground>();
    return ground ? ground : layer->AddComponent<Ground>();
}

void GroundUIGroup::InstallField()
{
    m_BackImage = BindField<Engine::Image>("Back");
    m_MiddleGroundImage = BindField<Engine::Image>("MiddleGround");
    m_FrontImage = BindField<Engine::Image>("Front");
    m_BackGround = BindGround("Back");
    m_MiddleGroundGround = BindGround("MiddleGround");
    m_FrontGround = BindGround("Front");
    m_GroundRectTransform = BindField<Engine::RectTransform>("");
}

void GroundUIGroup::InitSubUIGroup(const std::any& userData)
{
    UIGroupBase::InitSubUIGroup(userData);
}

void GroundUIGroup::UpdateSubUIGroup()
{
    UIGroupBase::UpdateSubUIGroup();
}

void GroundUIGroup::OpenSubUIGroup(const std::any& userData)
{
    UIGroupBase::OpenSubUIGroup(userData);
}

void GroundUIGroup::DisposeSubUIGroup()
{
    UIGroupBase::DisposeSubUIGroup();
}

void GroundUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    RegisterUIMessageReceiver("GroundChangeScale", &GroundUIGroup::OnChangeScale);
    RegisterUIMessageReceiver("GroundSetGroundSpeed", &GroundUIGroup::OnSetGroundSpeed);
    RegisterUIMessageReceiver("GroundChangeGround", &GroundUIGroup::OnChangeGround);
}

void GroundUIGroup::OnChangeScale(const std::any& userData)
{
    // The pointer form of any_cast gives null on a wrong type instead of throwing, and it matches
    // the exact type only.
    if (const auto* para = std::any_cast<GroundScalePara>(&userData)) {
        ChangeScale(*para);
        return;
    }
    Engine::Log::Warning("GroundChangeScale: the payload is no GroundScalePara; ignored");
}

void GroundUIGroup::OnSetGroundSpeed(const std::any& userData)
{
    if (const auto* sp = std::any_cast<float>(&userData)) {
        SetGroundSpeed(*sp);
        return;
    }
    // std::any does not convert: a sender that passes 2.0 stores a double, which the float cast
    // above misses. An int matches neither cast and ends in the warning.
    if (const auto* sp = std::any_cast<double>(&userData)) {
        SetGroundSpeed(static_cast<float>(*sp));
        return;
    }
    Engine::Log::Warning("GroundSetGroundSpeed: the payload is no float; ignored");
}

void GroundUIGroup::OnChangeGround(const std::any& userData)
{
    if (const auto* para = std::any_cast<ChangeGroundPara>(&userData)) {
        ChangeGround(*para);
        return;
    }
    Engine::Log::Warning("GroundChangeGround: the payload is no ChangeGroundPara; ignored");
}

// The nearer layers move faster than the back one, which gives depth: sp = 2 scrolls the back at
// 0.06 and the other two at 0.14.
void GroundUIGroup::SetGroundSpeed(float sp)
{
    if (m_BackGround) m_BackGround->Speed = sp * kBackSpeed;
    if (m_MiddleGroundGround) m_MiddleGroundGround->Speed = sp * kNearSpeed;
    if (m_FrontGround) m_FrontGround->Speed = sp * kNearSpeed;
}

// Takes v as it is, without the factors of SetGroundSpeed. It overwrites the walking speed, which
// is not kept: after a full change the layers stand at 0 until SetGroundSpeed is called again.
void GroundUIGroup::SetChangeSpeed(float v)
{
    if (m_BackGround) m_BackGround->Speed = v;
    if (m_MiddleGroundGround) m_MiddleGroundGround->Speed = -v;
    if (m_FrontGround) m_FrontGround->Speed = v;
}

void GroundUIGroup::FadeImages(Engine::Color col, float duration, bool easeIn)
{
    const Engine::Ref<Engine::Object> life(Lifetime());
    for (Engine::Image* image : {m_BackImage, m_MiddleGroundImage, m_FrontImage}) {
        if (!image) continue;
        TweenColor(image, col, duration, easeIn ? Engine::Ease::InQuart : Engine::Ease::Linear).BindTo(life);
    }
}

void GroundUIGroup::ChangeGround(const ChangeGroundPara& para)
{
    const Engine::Ref<Engine::Object> life(Lifetime());
    // The fade and the speed ramp share duration and ease, so the top speed falls together with
    // full black. InQuart starts slowly: halfway through the 1.5 s the speed is 10 × 0.5^4 =
    // 0.625.
    FadeImages(Engine::Color::Black(), kChangeDura, true);
    Engine::Tween::Create()
        .FromTo([this](const float& v) { SetChangeSpeed(v); }, 0.f, kChangeTopSpeed, kChangeDura)
        .SetEase(Engine::Ease::InQuart)
        .BindTo(life)
        .OnComplete([this, para] {
            // `para` is captured by copy, because this runs long after the caller's reference may
            // be gone.
            if (para.MiddleAction) para.MiddleAction();
            // The middle action may have released the ground with its panel.
            if (IsReleased()) return;
            // The loads are started but not waited for; the fade back to white begins in the same
            // step.
            ChangeGroundImg(para.Back, m_BackGround);
            ChangeGroundImg(para.Middle, m_MiddleGroundGround);
            ChangeGroundImg(para.Front, m_FrontGround);
            FadeImages(Engine::Color::White(), kChangeDura, false);
            const Engine::Ref<Engine::Object> stillAlive(Lifetime());
            Engine::Tween::Create()
                .FromTo([this](const float& v) { SetChangeSpeed(v); }, kChangeTopSpeed, 0.f, kChangeDura)
                .SetEase(Engine::Ease::Linear)
                .BindTo(stillAlive)
                .OnComplete([finish = para.FinishAction] {
                    if (finish) finish();
                });
        });
}

void GroundUIGroup::ChangeGroundImg(const std::string& str, Ground* ground)
{
    if (!ground || !ground->GetGameObject()) return;
    Engine::GameObject* layer = ground->GetGameObject();
    if (str.empty()) {
        layer->SetActive(false);
        return;
    }
    Engine::Image* image = layer->GetComponent<Engine::Image>();
    if (!image) return;
    // The load may outlast the layer, so the callback looks it up again through the Ref.
    // Activating it there also brings back a layer that an earlier empty key had hidden.
    const Engine::Ref<Engine::GameObject> shown(layer);
    Mgr::ResMgr::Instance()
        .SetSpriteHelp(
            image, str,
            [shown] {
        if (Engine::GameObject* o = shown.Get()) o->SetActive(true);
            })
        .Forget();
}

void GroundUIGroup::ChangeScale(const GroundScalePara& para)
{
    if (!m_GroundRectTransform) return;
    // Missing entries are filled in: an empty list gives 1 and 1, {1.2} gives 1.2 for both axes,
    // {1.2, 1.1, 1} gives 1.2 and 1.1.
    const float x = !para.AimScale.empty() ? para.AimScale[0] : 1.f;
    const float y = para.AimScale.size() > 1 ? para.AimScale[1] : x;
    Engine::Tween::Create(m_GroundRectTransform)
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{x, y}, kScaleDura)
        .SetEase(Engine::Ease::OutCirc)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .OnComplete([extra = para.ExtraAction] {
            if (extra) extra();
        });
}

void GroundUIGroup::ChangeGroundCol(Engine::Color col)
{
    if (m_MiddleGroundGround) m_MiddleGroundGround->ChangeColorAni(col);
    if (m_BackGround) m_BackGround->ChangeColorAni(col);
}

} // namespace Halvek
