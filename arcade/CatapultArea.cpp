/*
 * Turns contacts with the ball into game effects. Trigger and collision callbacks pass one shared
 * filter, then the area type decides whether a message goes out through LogicContext, the ball is
 * changed or the area itself breaks. Score, the speed buff flag and the begin flag are static
 * members of CatapultPanel, so every area reads the same state. Passing is the long effect: a
 * chain of tweens freezes the ball, hides it, moves it and releases it, while both ends go on
 * cooldown. Update counts that cooldown down and sways areas of type None.
 */
#include "arcade/CatapultArea.h"

#include "arcade/CatapultBall.h"
#include "arcade/CatapultPanel.h"
#include "data/logic/LogicContext.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"

#include <cmath>
#include <numbers>

namespace Halvek {

namespace {

constexpr float kPassMove = 0.2f;
constexpr float kPassFade = 0.5f;
constexpr int kScatter = 50;

// Runs the registration during static initialisation; the comma expression only gives the constant
// a value to hold.
const bool kRegistered = (CatapultArea::RegisterTemplateComponent(), true);

// The tween reads and writes alpha through a raw image pointer, so callers bind the result to the
// object that owns the image.
Engine::Tween AlphaTo(Engine::Image* image, float alpha, float duration)
{
    return Engine::Tween::Create(image).To([image] { return image->GetColor().a; }, [image](float a) { image->SetAlpha(a); },
                                           alpha, duration);
}

} // namespace

void CatapultArea::RegisterTemplateComponent()
{
    static bool done = false;
    // kRegistered already makes this call at start-up, so a later explicit call must return
    // without registering the type a second time.
    if (done) return;
    done = true;
    Engine::UiTemplate::RegisterComponent<CatapultArea>("CatapultArea", [](auto& f) {
        f.Enum("CurAreaType", &CatapultArea::CurAreaType,
               {{"AddScore", CatapultAreaType::AddScore},
                {"MultiplyScore", CatapultAreaType::MultiplyScore},
                {"Change", CatapultAreaType::Change},
                {"Atk", CatapultAreaType::Atk},
                {"SpeedUp", CatapultAreaType::SpeedUp},
                {"Pass", CatapultAreaType::Pass},
                {"Atked", CatapultAreaType::Atked},
                {"AddAtk", CatapultAreaType::AddAtk},
                {"Resist", CatapultAreaType::Resist},
                {"None", CatapultAreaType::None}});
        f.Field("Score", &CatapultArea::Score);
        f.Field("AimArea", &CatapultArea::AimArea);
        f.Field("AddAtkValue", &CatapultArea::AddAtkValue);
    });
}

void CatapultArea::Start()
{
    if (CurAreaType == CatapultAreaType::None) {
        // The sine in Update has a period of 2 / curFrequence seconds, so 0.5 gives a 4 s sway and
        // 0.3 about 6.7 s. Other types keep zero for both values.
        curAmplitude = Mgr::GameRandom::Engine().Range(1.f, 2.5f);
        curFrequence = Mgr::GameRandom::Engine().Range(0.3f, 0.5f);
    }
}

void CatapultArea::Update(float dt)
{
    if (!_isAvailable) {
        _cd -= dt;
        if (_cd <= 0.f) {
            _cd = 0.f;
            _isAvailable = true;
        }
    }
    if (CurAreaType == CatapultAreaType::None) {
        swayTime_ += dt;
        if (Engine::RectTransform* t = Transform()) {
            const Engine::Vector2 p = t->AnchoredPosition();
            // The sine is a step added to the current x, not an offset from a stored base;
            // curAmplitude is therefore the largest move in one update.
            t->SetAnchoredPosition({p.x + curAmplitude * std::sin(swayTime_ * std::numbers::pi_v<float> * curFrequence), p.y});
        }
    }
}

void CatapultArea::SetAvailableState(bool state)
{
    _isAvailable = state;
    // Closing the area starts the full 2 s wait that Update counts down; opening it clears
    // whatever was left.
    _cd = state ? 0.f : kCoolDown;
}

void CatapultArea::GotDamage()
{
    if (auto* collider = GetGameObject()->GetComponent<Engine::CircleCollider2D>()) collider->SetEnabled(false);
    auto* image = GetGameObject()->GetComponent<Engine::Image>();
    if (image == nullptr) return;
    // A tween still running on this image would write alpha against the new fade, so it goes
    // first.
    Engine::Tween::Kill(image);
    AlphaTo(image, 0.f, kBreakFade).BindTo(Engine::Ref<Engine::Object>(GetGameObject()));
}

void CatapultArea::ResetColliderState()
{
    if (auto* collider = GetGameObject()->GetComponent<Engine::CircleCollider2D>()) collider->SetEnabled(true);
    if (auto* image = GetGameObject()->GetComponent<Engine::Image>()) {
        // Stops a break fade that is still under way; otherwise it would go on lowering the alpha
        // set on the next line.
        Engine::Tween::Kill(image);
        image->SetAlpha(1.f);
    }
}

void CatapultArea::RefreshPos()
{
    if (CurAreaType != CatapultAreaType::Resist) return;
    Engine::RectTransform* t = Transform();
    if (t == nullptr) return;
    // The base is captured once and every scatter starts from it, so repeated calls don't let the
    // barrier drift. From x = 200 it lands between 150 and 250 each time.
    if (!hasDefaultPos_) {
        defaultPos = t->AnchoredPosition();
        hasDefaultPos_ = true;
    }
    const int dx = Mgr::GameRandom::Engine().Range(-kScatter, kScatter);
    const int dy = Mgr::GameRandom::Engine().Range(-kScatter, kScatter);
    t->SetAnchoredPosition({defaultPos.x + static_cast<float>(dx), defaultPos.y + static_cast<float>(dy)});
}

void CatapultArea::FitToScreen(int screenWidth, int screenHeight)
{
    Engine::RectTransform* t = Transform();
    if (t == nullptr || screenWidth <= 0) return;
    // Takes the current position as the design position, so a second call would scale a height
    // that has already been fitted.
    defaultPos = t->AnchoredPosition();
    hasDefaultPos_ = true;
    // Screen height in units of a 1080-wide design, in integer arithmetic. A 1080 x 2400 screen
    // gives 2400, so y = 480 becomes 480 / 960 * 2400 * 0.5 = 600; a fitted height of 1920 leaves
    // y unchanged.
    const int fitted = screenHeight * 1080 / screenWidth;
    t->SetAnchoredPosition({defaultPos.x, defaultPos.y / 960.f * static_cast<float>(fitted) * 0.5f});
}

bool CatapultArea::Ignores(Engine::GameObject* other) const
{
    // The null test must stay ahead of Tag(). Callers rely on this filter and use `other` without
    // checking it again.
    return CatapultPanel::IsBegin || !_isAvailable || other == nullptr || other->Tag() != CatapultBall::kTag;
}

void CatapultArea::OnBallEnter(Engine::GameObject* other)
{
    if (Ignores(other)) return;
    CatapultBall* ball = other->GetComponent<CatapultBall>();
    switch (CurAreaType) {
    case CatapultAreaType::AddScore:
        // The message carries the new total, not the gain, rounded up: a Score of 2.5 on a total
        // of 10 sends 13.
        Logic::LogicContext::Send(kSetScore,
                                  static_cast<int>(std::ceil(Score + static_cast<float>(CatapultPanel::CatapultScore))));
        break;
    case CatapultAreaType::MultiplyScore:
        // Also a rounded-up total: a Score of 1.5 on a total of 7 gives 10.5 and sends 11.
        Logic::LogicContext::Send(kSetScore,
                                  static_cast<int>(std::ceil(Score * static_cast<float>(CatapultPanel::CatapultScore))));
        break;
    case CatapultAreaType::Change:
        if (ball) ball->ChangeColor();
        break;
    case CatapultAreaType::Atk:
        if (ball) ball->Hurt();
        break;
    case CatapultAreaType::SpeedUp:
        // The shared flag keeps the 10% boost from compounding over several areas. CatapultBall
        // clears it when the ball touches the spike wall, after which a boost can be taken again.
        if (auto* body = other->GetComponent<Engine::Rigidbody2D>(); body != nullptr && !CatapultPanel::HasAddSpeedBuff) {
            CatapultPanel::HasAddSpeedBuff = true;
            body->SetVelocity(body->Velocity() * 1.1f);
            Logic::LogicContext::Send(kGetBuff, CatBuffType::AddSpeed);
        }
        break;
    case CatapultAreaType::Pass:
        if (ball && AimArea.Get() != nullptr) PassBall(*ball);
        break;
    case CatapultAreaType::Atked: Logic::LogicContext::Send(kMonsterHurt); break;
    case CatapultAreaType::AddAtk:
        if (ball) ball->AddAtk(AddAtkValue);
        Logic::LogicContext::Send(kGetBuff, CatBuffType::AddAtk);
        break;
    case CatapultAreaType::Resist:
    case CatapultAreaType::None: break;
    }
}

void CatapultArea::OnBallCollide(Engine::GameObject* other)
{
    if (Ignores(other)) return;
    if (CurAreaType == CatapultAreaType::Resist) {
        GotDamage();
    } else if (CurAreaType == CatapultAreaType::Atked) {
        const CatapultBall* ball = other->GetComponent<CatapultBall>();
        // Only a solid contact tells the two games apart; the trigger path sends kMonsterHurt in
        // either mode.
        Logic::LogicContext::Send(ball != nullptr && ball->IsPlank ? kPlankMonsterHurt : kMonsterHurt);
    }
}

// Carries the ball to AimArea in about 1.2 s: 0.2 s to this area's centre, 0.5 s shrinking and
// fading out, then 0.5 s growing and fading in at the target. Without a transform or a body
// nothing starts.
void CatapultArea::PassBall(CatapultBall& ball)
{
    Engine::GameObject* go = ball.GetGameObject();
    Engine::RectTransform* t = ball.Transform();
    auto* body = go->GetComponent<Engine::Rigidbody2D>();
    auto* collider = go->GetComponent<Engine::CircleCollider2D>();
    auto* image = go->GetComponent<Engine::Image>();
    if (t == nullptr || body == nullptr) return;
    // Motion is saved before it is zeroed, because the last step gives the ball back the same
    // velocity and gravity it came in with.
    const Engine::Vector2 velocity = body->Velocity();
    const float gravity = body->GravityScale();
    body->SetVelocity({});
    body->SetGravityScale(0.f);
    const Engine::Ref<Engine::Object> owner(go);
    const Engine::Ref<CatapultArea> self(this);
    const Engine::Ref<CatapultArea> aim = AimArea;
    Engine::Tween::Create(t)
        .To(&Engine::RectTransform::Position, &Engine::RectTransform::SetPosition, Transform()->Position(), kPassMove)
        .BindTo(owner)
        .OnComplete([t, body, collider, image, velocity, gravity, owner, self, aim] {
            // The collider stays off through the jump, so the hidden ball touches nothing until it
            // is released.
            if (collider) collider->SetEnabled(false);
            if (image) {
                AlphaTo(image, 0.f, kPassFade).BindTo(owner).OnComplete([image, owner, self, aim] {
                    // Both ends close about 0.7 s into the pass. The ball is released at 1.2 s,
                    // which leaves some 1.5 s of cooldown in which the target can't send it
                    // straight back.
                    if (CatapultArea* area = self.Get()) area->SetAvailableState(false);
                    if (CatapultArea* to = aim.Get()) to->SetAvailableState(false);
                    AlphaTo(image, 1.f, kPassFade).BindTo(owner);
                });
            }
            Engine::Tween::Create(t)
                .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, {0.f, 0.f}, kPassFade)
                .BindTo(owner)
                .OnComplete([t, body, collider, velocity, gravity, owner, aim] {
                    // The jump happens at zero scale, where it can't be seen. It copies a local
                    // position, so ball and target need the same parent space. If the target is
                    // gone, the ball grows back where it vanished.
                    if (CatapultArea* to = aim.Get()) {
                        if (Engine::RectTransform* at = to->Transform()) t->SetLocalPosition(at->LocalPosition());
                    }
                    Engine::Tween::Create(t)
                        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, {1.f, 1.f}, kPassFade)
                        .BindTo(owner)
                        .OnComplete([body, collider, velocity, gravity] {
                            body->SetVelocity(velocity);
                            body->SetGravityScale(gravity);
                            if (collider) collider->SetEnabled(true);
                        });
                });
        });
}

void CatapultArea::OnTriggerEnter2D(const Engine::Trigger2D& trigger)
{
    OnBallEnter(trigger.gameObject);
}

void CatapultArea::OnTriggerExit2D(const Engine::Trigger2D&)
{
    // Whatever leaves any area's trigger ends the begin phase; from then on Ignores lets contacts
    // through.
    CatapultPanel::IsBegin = false;
}

void CatapultArea::OnCollisionEnter2D(const Engine::Collision2D& collision)
{
    OnBallCollide(collision.gameObject);
}

} // namespace Halvek
