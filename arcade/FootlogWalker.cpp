/*
 * Moves the walker and decides how a round ends. StartGame gives the body its climbing speed and
 * launches a wind loop, which picks a new gust after each random wait; every physics step then
 * adds up buttons and wind and caps the velocity. Leaving the log's trigger makes the walker drop
 * and report a loss, reaching the finish line reports a win, and both travel to the panel under
 * the same key. The _isOver flags and the wind generation carry the state between these parts, and
 * ResetPara must clear the walker's share before it can play again.
 */
#include "arcade/FootlogWalker.h"

#include "arcade/FootlogPanel.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace Halvek {

namespace {

// A desktop has no accelerometer: the tilt control reads it as lying flat.
Engine::Vector2 DeviceAcceleration()
{
    return {0.f, 0.f};
}

} // namespace

// --- rules -------------------------------------------------------------------------------------------

float PersonInFootlog::PushForce(bool left, bool right, float pressForce, float extraForce)
{
    // Left is negative x. With a press force of 2.5, right held and a wind of -1, the result is
    // 1.5; with both buttons held they cancel and the wind is left alone.
    float a = 0.f;
    if (left) a -= pressForce;
    if (right) a += pressForce;
    if (extraForce < -kWindDeadZone || extraForce > kWindDeadZone) a += extraForce;
    return a;
}

Engine::Vector2 PersonInFootlog::ControlVelocity(Engine::Vector2 velocity, float limit)
{
    // std::clamp needs a limit of zero or more, since its bounds must not cross. Axes are capped
    // separately: (250, 1) with a limit of 200 becomes (200, 1).
    return {std::clamp(velocity.x, -limit, limit), std::clamp(velocity.y, -limit, limit)};
}

float PersonInFootlog::GustForce(float r, float cloudForce)
{
    // A draw of exactly 0.5 pushes right.
    return r < 0.5f ? -cloudForce : cloudForce;
}

float PersonInFootlog::ResizedWind(float extraForce, float cloudForce)
{
    return extraForce > 0.f ? cloudForce : -cloudForce;
}

// --- walker ------------------------------------------------------------------------------------------

void PersonInFootlog::Init()
{
    // A second call returns here, so it can't throw a walker back to the start in the middle of a
    // round.
    if (_inited) return;
    rigidbody_ = GetGameObject()->GetComponent<Engine::Rigidbody2D>();
    _curTrans = Transform();
    ResetPara();
    _inited = true;
    AccelerationCtrl = false;
}

// Returns the walker to its start but keeps the base forces, so tuned values last across rounds.
// It also lifts _isOver, without which FixedUpdate and the wind loop do nothing.
void PersonInFootlog::ResetPara()
{
    _canMove = false;
    _isOver = false;
    _extraForce = 0.f;
    CancelWind();
    // A shrink still running from a fall would otherwise end the next game as lost.
    if (_curTrans) Engine::Tween::Kill(_curTrans);
    if (rigidbody_) rigidbody_->SetVelocity({0.f, 0.f});
    if (_curTrans) {
        _curTrans->SetLocalScale({1.f, 1.f});
        _curTrans->SetAnchoredPosition(kStartPosition);
    }
    IsLeftForce = false;
    IsRightForce = false;
}

// Safe to repeat as far as wind goes, since AddRandForce retires the earlier loop first. The
// upward speed is set here once; later steps add sideways force and cap it.
void PersonInFootlog::StartGame()
{
    _canMove = true;
    AddRandForce();
    if (!AccelerationCtrl && rigidbody_) rigidbody_->SetVelocity({0.f, _baseMoveSpeed});
}

void PersonInFootlog::Stop()
{
    _isOver = true;
    CancelWind();
    if (rigidbody_) rigidbody_->SetVelocity({0.f, 0.f});
}

void PersonInFootlog::DropAni()
{
    Stop();
    // With no rectangle to shrink, the loss is reported straight away so the round still ends.
    if (_curTrans == nullptr) {
        Logic::LogicContext::Send(FootlogPanel::kOver, false);
        return;
    }
    Engine::Tween::Create(_curTrans)
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{0.f, 0.f}, kDropDura)
        .SetEase(Engine::Ease::OutQuad)
        .OnComplete([] { Logic::LogicContext::Send(FootlogPanel::kOver, false); });
}

void PersonInFootlog::ChangeForce(float moveSpeed, float pressForce, float cloudForce)
{
    _baseCloudForce = cloudForce;
    _baseMoveSpeed = moveSpeed;
    _basePressForce = pressForce;
    // Resizes the gust already blowing, which would otherwise keep its old strength until the next
    // draw. The velocity line below likewise swaps the climbing speed at once and keeps the
    // sideways motion.
    _extraForce = ResizedWind(_extraForce, cloudForce);
    if (rigidbody_) rigidbody_->SetVelocity({rigidbody_->Velocity().x, moveSpeed});
}

std::string PersonInFootlog::GetForceInfo() const
{
    return Logic::FormatText("移动速度：{0}\n风力：{1}\n按键的力：{2}", {_baseMoveSpeed, _extraForce, _basePressForce});
}

void PersonInFootlog::AddRandForce()
{
    // Bumping the generation makes an older loop stale; the new loop is then given the current
    // number, so two never blow together.
    CancelWind();
    WindLoop(windGeneration_).BindTo(Engine::Ref<Engine::Object>(GetGameObject())).Forget();
}

Engine::Task<> PersonInFootlog::WindLoop(int generation)
{
    while (!_isOver && generation == windGeneration_) {
        // The wait comes before the draw, so a round opens calm for 0.7 to 1.2 s. A gust then
        // holds until the next one replaces it.
        co_await Engine::Delay(Mgr::GameRandom::Engine().Range(kWindMinWait, kWindMaxWait));
        // Stop or ResetPara may have run during the wait; without this second test a dead round
        // would still get a gust and a cloud.
        if (generation != windGeneration_) co_return;
        const float r = Mgr::GameRandom::Engine().Range(0.f, 1.f);
        _extraForce = GustForce(r, _baseCloudForce);
        // A gust pushing right comes as a cloud from the left, and the other way round.
        Logic::LogicContext::Send(FootlogPanel::kCreateCloudTip, _extraForce > 0.f);
    }
}

void PersonInFootlog::FixedUpdate(float)
{
    if (_isOver || rigidbody_ == nullptr) return;
    if (AccelerationCtrl) {
        const Engine::Vector2 tilt = DeviceAcceleration();
        rigidbody_->AddForce({tilt.x * _moveForce, tilt.y * _moveForce});
    }
    rigidbody_->AddForce({PushForce(IsLeftForce, IsRightForce, _basePressForce, _extraForce), 0.f});
    rigidbody_->SetVelocity(ControlVelocity(rigidbody_->Velocity(), VelocityLimit));
}

// --- log and finish line -----------------------------------------------------------------------------

void Footlog::OnTriggerExit2D(const Engine::Trigger2D& other)
{
    if (_isOver || !other.CompareTag(PersonInFootlog::kPlayerTag) || other.gameObject == nullptr) return;
    PersonInFootlog* walker = other.gameObject->GetComponent<PersonInFootlog>();
    // A walker already stopped does not move off the log; it only leaves the simulation as the panel
    // closes, which is no fall.
    if (walker == nullptr || walker->IsOver()) return;
    // Set before the drop starts, so another exit event in the same round cannot start a second
    // shrink.
    _isOver = true;
    walker->DropAni();
}

void FinishLine::OnTriggerEnter2D(const Engine::Trigger2D& other)
{
    if (other.CompareTag(PersonInFootlog::kPlayerTag)) Reach(other.gameObject);
}

void FinishLine::OnCollisionEnter2D(const Engine::Collision2D& other)
{
    if (other.CompareTag(PersonInFootlog::kPlayerTag)) Reach(other.gameObject);
}

// Trigger and collision events both lead here, and the flag lets just the first count. A walker
// already stopped, by a fall for instance, cannot win by touching the line.
void FinishLine::Reach(Engine::GameObject* walkerObject)
{
    if (_isOver || walkerObject == nullptr) return;
    const PersonInFootlog* walker = walkerObject->GetComponent<PersonInFootlog>();
    if (walker != nullptr && walker->IsOver()) return;
    _isOver = true;
    Logic::LogicContext::Send(FootlogPanel::kOver, true);
}

} // namespace Halvek
