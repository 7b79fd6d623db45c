/*
 * Launches the ball, corrects its motion and keeps its hit points and attack buff. Each mode has a
 * reset that takes the body and restores the hit points, and a start that sets the ball moving;
 * the reset has to come first. Collisions are sorted by tag: plain walls feed a count of slow
 * contacts, while the spike wall stops the ball and flashes it, and the damage follows when the
 * flash ends. Update holds the paddle ball's speed in range and lets the attack buff expire.
 * Game-over and icon changes leave as LogicContext messages.
 */
#include "arcade/CatapultBall.h"

#include "arcade/CatapultPanel.h"
#include "data/logic/LogicContext.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Halvek {

namespace {

// A function-local static is built on first use, so the slot is ready even for a call made during
// static initialisation.
CatapultBall::WallClock& ClockSlot()
{
    static CatapultBall::WallClock clock;
    return clock;
}

constexpr Engine::Color kFlashRed{1.f, 0.f, 0.f, 1.f};
constexpr Engine::Vector2 kPinballStart{70.f, 580.f};
constexpr Engine::Vector2 kSpikeDrop{0.f, -800.f};

const bool kRegistered = (Engine::UiTemplate::RegisterComponent<CatapultBall>(
                              "CatapultBall", [](auto& f) { f.Field("IsPlank", &CatapultBall::IsPlank); }),
                          true);

} // namespace

void CatapultBall::SetWallClock(WallClock clock)
{
    ClockSlot() = std::move(clock);
}

std::chrono::system_clock::time_point CatapultBall::Now()
{
    const WallClock& clock = ClockSlot();
    return clock ? clock() : std::chrono::system_clock::now();
}

const char* CatapultBall::CycleColor(int index)
{
    switch (index) {
    case 1: return "#FF5300";
    case 2: return "#C800FF";
    case 3: return "#00FF81";
    // Index 0 lands here, as does any value outside 1 to 3.
    default: return "#00BEFF";
    }
}

void CatapultBall::TakeBody()
{
    body_ = GetGameObject() != nullptr ? GetGameObject()->GetComponent<Engine::Rigidbody2D>() : nullptr;
}

Engine::Image* CatapultBall::Sprite() const
{
    return GetGameObject() != nullptr ? GetGameObject()->GetComponent<Engine::Image>() : nullptr;
}

void CatapultBall::ShowHp()
{
    Engine::GameObject* fill = GetGameObject() != nullptr ? GetGameObject()->Find(kHpFill) : nullptr;
    SetHpFill(fill, curHp / kFullHp, 0.f, 0.f);
}

void CatapultBall::Init()
{
    TakeBody();
    isLeft = Mgr::GameRandom::Engine().Range(0, 2) == 0;
    curHp = kFullHp;
    if (body_) body_->SetVelocity({});
    if (Engine::RectTransform* t = Transform()) t->SetLocalPosition(kPinballStart);
    ShowHp();
    // Leaving paddle mode also switches off the speed limit in Update, which needs both paddle
    // flags.
    IsPlank = false;
}

void CatapultBall::StartMove()
{
    // A set isLeft pushes towards positive x here, whereas StartInPlankPanel uses negative x for
    // it. The body must already have been taken by Init.
    if (body_) body_->AddForce({isLeft ? 100.f : -100.f, -10.f});
}

void CatapultBall::ResetInPlankPanel()
{
    IsPlank = true;
    TakeBody();
    isLeft = Mgr::GameRandom::Engine().Range(0, 2) == 0;
    curHp = kFullHp;
    if (body_) body_->SetVelocity({});
    if (Engine::RectTransform* t = Transform()) t->SetLocalPosition({});
    ShowHp();
    // Keeps the speed limit off while the ball waits at the origin; StartInPlankPanel turns it on.
    IsStartPlank = false;
}

void CatapultBall::StartInPlankPanel()
{
    // The launch speed is sqrt(9 + 25), about 5.8, so it already lies within the 5 to 8 that
    // Update enforces.
    if (body_) body_->SetVelocity({isLeft ? -3.f : 3.f, 5.f});
    IsStartPlank = true;
}

void CatapultBall::Update(float)
{
    if (IsPlank && IsStartPlank && body_ != nullptr) {
        const Engine::Vector2 v = body_->Velocity();
        const float speed = std::sqrt(v.x * v.x + v.y * v.y);
        // A ball at rest is left alone, which avoids dividing by zero. Otherwise only the length
        // changes and the direction stays: (6, 8) has speed 10 and becomes (4.8, 6.4).
        if (speed > 0.f && (speed > kPlankMaxSpeed || speed < kPlankMinSpeed)) {
            const float to = speed > kPlankMaxSpeed ? kPlankMaxSpeed : kPlankMinSpeed;
            body_->SetVelocity({v.x / speed * to, v.y / speed * to});
        }
    }
    BuffRecords();
    CatBuffRecord& atk = buffRecords[CatBuffType::AddAtk];
    // The "never" stamp is tested first, since subtracting the earliest time point from now would
    // overflow. Expiry drops the whole accumulated attack at once, and resetting the record keeps
    // the hide message from being sent again on the next update.
    if (atk.stamp != std::chrono::system_clock::time_point::min() && Now() - atk.stamp >= kAtkBuffLife) {
        curAtk = 0;
        atk = CatBuffRecord{};
        Logic::LogicContext::Send(kHideBuffIcon, CatBuffType::AddAtk);
    }
}

const std::map<CatBuffType, CatBuffRecord>& CatapultBall::BuffRecords()
{
    if (buffRecords.size() < 2) {
        // emplace leaves an existing entry as it is, so filling in a missing buff can't wipe a
        // running one.
        buffRecords.emplace(CatBuffType::AddAtk, CatBuffRecord{});
        buffRecords.emplace(CatBuffType::AddSpeed, CatBuffRecord{});
    }
    return buffRecords;
}

void CatapultBall::AddAtk(int tmpAddValue)
{
    curAtk += tmpAddValue;
    BuffRecords();
    // Attack adds up and each pickup restarts the 5 s for the whole sum: two pickups of 2 leave a
    // value of 4 that expires 5 s after the second.
    buffRecords[CatBuffType::AddAtk] = CatBuffRecord{static_cast<float>(curAtk), Now()};
}

void CatapultBall::Hurt()
{
    curHp -= kHurt;
    ShowHp();
    // From full, the hits leave 75, 50, 25 and 0, so the fourth one ends the game.
    if (curHp <= 0.f) Logic::LogicContext::Send(kCatapultOver, false);
}

void CatapultBall::ChangeColor()
{
    ++_colIndex;
    // Wraps the index after 3, keeping it within the four colours of CycleColor.
    if (_colIndex >= 4) _colIndex = 0;
    Mgr::GameMgr::SetColorByHtmlStr(Sprite(), CycleColor(_colIndex));
}

void CatapultBall::SetHpFill(Engine::GameObject* go, float fillAmount, float fillType, float fillFlip)
{
    if (go == nullptr) return;
    auto* image = go->GetComponent<Engine::Image>();
    if (image == nullptr || image->GetType() != Engine::Image::Type::Filled) return;
    // Anything from 0.5 up counts as upwards, and any non-zero flip counts as set. ShowHp passes
    // zero for both, so the hit points fill from the left.
    const bool upwards = std::clamp(fillType, 0.f, 1.f) >= 0.5f;
    const bool flip = fillFlip != 0.f;
    image->fillMethod = upwards ? Engine::Image::FillMethod::Vertical : Engine::Image::FillMethod::Horizontal;
    if (upwards) image->fillOrigin = flip ? Engine::Image::FillOrigin::Top : Engine::Image::FillOrigin::Bottom;
    else image->fillOrigin = flip ? Engine::Image::FillOrigin::Right : Engine::Image::FillOrigin::Left;
    image->SetFillAmount(std::clamp(fillAmount, 0.f, 1.f));
}

void CatapultBall::OnWallContact(float verticalSpeed)
{
    if (std::fabs(verticalSpeed) < kSlowWallSpeed) {
        VerticalSpeed.push_back(verticalSpeed);
    } else {
        VerticalSpeed.clear();
    }
    // The third slow contact in a row triggers the nudge; a fast one in between starts the count
    // again. Vertical speeds of 0.1, -0.05 and 0.02 add 3 to the ball's y velocity, which lifts it
    // out of a flat bounce.
    if (VerticalSpeed.size() > 2) {
        if (body_ == nullptr) TakeBody();
        if (body_ != nullptr) {
            const Engine::Vector2 v = body_->Velocity();
            body_->SetVelocity({v.x, v.y + kWallNudge});
        }
        VerticalSpeed.clear();
    }
}

void CatapultBall::OnOverWallContact()
{
    // The flag stays set until the collision exit reports that the ball has left, so one touch
    // costs one hit however often this is called meanwhile.
    if (!isInHurtBySpike) {
        isInHurtBySpike = true;
        if (body_ == nullptr) TakeBody();
        if (body_ != nullptr) {
            body_->SetVelocity({});
            body_->SetGravityScale(0.f);
        }
        Engine::RectTransform* t = Transform();
        // Only the pinball is carried to the drop point and relaunched; the paddle ball stays
        // where it stopped.
        if (!IsPlank && t != nullptr) {
            Engine::Tween::Kill(t);
            Engine::Tween::Create(t)
                .To(&Engine::RectTransform::LocalPosition, &Engine::RectTransform::SetLocalPosition, kSpikeDrop, kSpikeMove)
                .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
                .OnComplete([this] {
                    if (body_ != nullptr) body_->SetGravityScale(1.f);
                    // Off and on again, so that the physics sees every contact afresh.
                    GetGameObject()->SetActive(false);
                    GetGameObject()->SetActive(true);
                    const bool left = Mgr::GameRandom::Engine().Range(0, 2) == 1;
                    // The push comes last, once gravity is back and the object is active again.
                    if (body_ != nullptr) body_->AddForce({left ? -25.f : 25.f, 575.f});
                });
        }
        Flash();
        Logic::LogicContext::Send(kHideBuffIcon, CatBuffType::AddSpeed);
        // The stop above has taken the boosted speed away, so the shared flag is released and a
        // SpeedUp area can act again.
        CatapultPanel::HasAddSpeedBuff = false;
    }
    VerticalSpeed.clear();
}

void CatapultBall::Flash()
{
    Engine::Image* sprite = Sprite();
    // With no image there is no flash to wait for, so the damage and the paddle's end are applied
    // at once.
    if (sprite == nullptr) {
        Hurt();
        if (IsPlank) Logic::LogicContext::Send(kPlankOver, false);
        return;
    }
    Engine::Tween::Kill(sprite);
    // Read after the kill, so the blend starts from the colour now on screen. The flash ends on
    // white, not on this colour.
    const Engine::Color from = sprite->GetColor();
    auto blend = [sprite](Engine::Color a, Engine::Color b) {
        return [sprite, a, b](float t) {
            sprite->SetColor({a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t});
        };
    };
    Engine::Tween::Create(sprite)
        .FromTo(blend(from, kFlashRed), 0.f, 1.f, kFlashHalf)
        .SetEase(Engine::Ease::OutQuad)
        .FromTo(blend(kFlashRed, Engine::Color::White()), 0.f, 1.f, kFlashHalf)
        .SetEase(Engine::Ease::OutQuad)
        .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
        .OnComplete([this] {
            Hurt();
            // In paddle mode a single touch of the spikes ends the round, even with 75 hit points
            // left.
            if (IsPlank) Logic::LogicContext::Send(kPlankOver, false);
        });
}

void CatapultBall::OnCollisionEnter2D(const Engine::Collision2D& collision)
{
    if (collision.CompareTag(kOverWallTag)) {
        OnOverWallContact();
    } else if (collision.CompareTag(kWallTag)) {
        if (body_ == nullptr) TakeBody();
        // Without a body the speed counts as 0, which is recorded as a slow contact.
        OnWallContact(body_ != nullptr ? body_->Velocity().y : 0.f);
    }
}

void CatapultBall::OnCollisionExit2D(const Engine::Collision2D& collision)
{
    if (collision.CompareTag(kOverWallTag)) OnOverWallLeft();
}

} // namespace Halvek
