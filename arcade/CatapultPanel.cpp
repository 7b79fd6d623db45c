/*
 * Runs a pinball table with two flippers, a ball and a monster whose hit points fall with each
 * strike. Arrow keys call MovePlank directly, while the buttons and the rest of the table reach
 * the panel through string-keyed messages registered in OnInit. OnOpen resets the round and holds
 * the ball still through guide and countdown; MonsterHurt or a message later leads to
 * CatapultOver, which leaves the table. CatapultPlank runs its stroke on its own physics step and
 * kicks from its collision callback. Score and buff flags are static, so they outlive a single
 * opening.
 */
#include "arcade/CatapultPanel.h"

#include "arcade/CatapultArea.h"
#include "arcade/PlankPanel.h"
#include "data/logic/LogicContext.h"
#include "data/logic/UIChannel.h"
#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/GuidePara.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/MessageReceiver.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

constexpr float kPlankReset = 0.1f;
// Anchored position the buff tip returns to once it has faded out, 200 units below the kTipRise
// height of 600.
constexpr Engine::Vector2 kTipRest{0.f, 400.f};

// Registers the flipper during static initialisation; the comma expression drops the void result
// and leaves true to store.
const bool kRegistered = (CatapultPlank::RegisterTemplateComponent(), true);

} // namespace

// --- flipper -----------------------------------------------------------------------------------------

void CatapultPlank::RegisterTemplateComponent()
{
    static bool done = false;
    if (done) return;
    done = true;
    Engine::UiTemplate::RegisterComponent<CatapultPlank>("CatapultPlank", [](auto& f) {
        // IsLeft defaults to false and the panel does not set it, so the left flipper needs this
        // template field to turn in the mirrored direction.
        f.Field("IsLeft", &CatapultPlank::IsLeft);
        f.Field("AngularVel", &CatapultPlank::AngularVel);
    });
}

// Only records the request; Swing does the turning on later physics steps. _rotationValue is kept,
// so a press during the way back sends the flipper up again from where it is: at 12 degrees it has
// 18 left to climb.
void CatapultPlank::Move(bool isUp)
{
    isMove = true;
    _isMoveUp = isUp;
    HasExtraForce = isUp;
}

void CatapultPlank::Turn(float degrees, float dt)
{
    // A flipper with a moving body turns by the physics within the step, so that its face meets the ball
    // at its own speed; one without a body is turned by hand.
    auto* body = GetGameObject()->GetComponent<Engine::Rigidbody2D>();
    if (body != nullptr && body->BodyType() == Engine::RigidbodyType2D::Kinematic && dt > 0.f) {
        // Converts the angle of this step back to a speed: 0.4 degrees in 0.02 s gives 20 degrees
        // a second.
        body->SetAngularVelocity(degrees / dt);
        return;
    }
    Engine::RectTransform* t = Transform();
    if (t == nullptr) return;
    t->SetLocalRotation(t->LocalRotation() + degrees);
}

// A kinematic body keeps its angular velocity until it is changed, so Swing calls this at both
// ends of the stroke; otherwise the flipper would go on turning. Without a body there is nothing
// to stop, because Turn then moves the object once per call.
void CatapultPlank::Hold()
{
    if (auto* body = GetGameObject()->GetComponent<Engine::Rigidbody2D>()) body->SetAngularVelocity(0.f);
}

// Tracks the stroke in _rotationValue, which counts the degrees asked for and is not read back
// from the transform. It runs upwards for both flippers; IsLeft only picks the sign passed to
// Turn. At the default 20 degrees a second, 30 degrees take about 1.5 s each way.
void CatapultPlank::Swing(float dt)
{
    if (!isMove) return;
    if (_isMoveUp) {
        // The limit is tested before a step is added, so the value may pass 30 by less than one
        // step, such as 29.9 + 0.4 = 30.3. This step only stops the body and flips the direction;
        // the way back starts on the next one.
        if (_rotationValue >= kStroke) {
            _isMoveUp = false;
            Hold();
            return;
        }
        const float step = AngularVel * dt;
        _rotationValue += step;
        Turn(IsLeft ? step : -step, dt);
        return;
    }
    // Cleared on the first step of the way back, so a ball that lands on a falling flipper gets no
    // kick.
    HasExtraForce = false;
    if (_rotationValue <= 0.f) {
        Hold();
        isMove = false;
        _rotationValue = 0.f;
        return;
    }
    const float step = AngularVel * dt;
    _rotationValue -= step;
    Turn(IsLeft ? -step : step, dt);
}

// Adds the kick to the incoming velocity instead of replacing it. The up vector is (0, 1) turned
// by the flipper's world rotation: at 0 degrees the kick is (0, 5), at 30 degrees about (-2.5,
// 4.33). Without a transform the angle counts as 0.
Engine::Vector2 CatapultPlank::KickedVelocity(Engine::Vector2 velocity) const
{
    const float degrees = Transform() != nullptr ? Transform()->WorldRotation() : 0.f;
    const float radians = degrees * std::numbers::pi_v<float> / 180.f;
    const Engine::Vector2 up{-std::sin(radians), std::cos(radians)};
    return velocity + up * kKick;
}

// Acts on the moment of contact only, so a ball already resting on the flipper when the stroke
// starts is not kicked by this callback until it touches anew.
void CatapultPlank::OnCollisionEnter2D(const Engine::Collision2D& collision)
{
    if (!HasExtraForce || !collision.CompareTag(CatapultBall::kTag) || collision.rigidbody == nullptr) return;
    collision.rigidbody->SetVelocity(KickedVelocity(collision.rigidbody->Velocity()));
}

// --- panel -------------------------------------------------------------------------------------------

CatapultPanel::~CatapultPanel() = default;

// Each path must match the template's hierarchy. The flipper and ball paths are bound twice, once
// per component, so the transform or body and the script belong to the same object.
void CatapultPanel::InstallField()
{
    _hp = BindField<Engine::Image>("HpPart/HpBkg/Hp");
    _hpInfo = BindField<Engine::Text>("HpPart/HpBkg/HpInfo");
    _leftPlankRect = BindField<Engine::RectTransform>("Bottom/PlankPart/LeftPlank");
    _rightPlankRect = BindField<Engine::RectTransform>("Bottom/PlankPart/RightPlank");
    _leftPlank = BindField<CatapultPlank>("Bottom/PlankPart/LeftPlank");
    _rightPlank = BindField<CatapultPlank>("Bottom/PlankPart/RightPlank");
    _atkInfo = BindField<Engine::Text>("Part1/AreaPart/CatapultArea/Canvas/AtkInfo");
    _areaPart = BindField<Engine::RectTransform>("Part1/AreaPart");
    _ball = BindField<CatapultBall>("Ball");
    _ballBody = BindField<Engine::Rigidbody2D>("Ball");
    BindChild("Bkg");
    _atkIcon = BindChild("HpPart/BuffIcon/AtkStrengthIcon");
    _speedIcon = BindChild("HpPart/BuffIcon/Accelerate");
    _buffTip = BindField<Engine::CanvasGroup>("BuffTip");
    _buffTipInfo = BindField<Engine::Text>("BuffTip/BuffTipInfo");
    _timerTip = BindField<Engine::CanvasGroup>("TimerTip");
    _tipDuration = BindField<Engine::Text>("TimerTip/TipDuration");
    _chainAni = BindField<Engine::Animator>("Part1/AreaPart/CatapultArea (6)/StonesAreAttackedByPurpleChains_FX");
    _windFx = BindChild("Ball/PinballWindWrappingEffect_FX");
    BindChild("HpPart/BuffIcon");
    BindChild("Bottom/BlockBoard");
    _leftBtn = BindField<Engine::Button>("Bottom/LeftBtn");
    _rightBtn = BindField<Engine::Button>("Bottom/RightBtn");
}

void CatapultPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // The rest angles are read here, before a stroke can change them; ResetPlank turns the
    // flippers back to these values.
    if (_leftPlankRect) _preLeftRotation = _leftPlankRect->LocalRotation();
    if (_rightPlankRect) _preRightRotation = _rightPlankRect->LocalRotation();
    Listen(kGetBuffKey, [this](const std::any& p) {
        // A payload of another type yields null from any_cast and the message is ignored.
        if (const auto* type = std::any_cast<CatBuffType>(&p)) GetBuff(*type);
    });
    Listen(kHideBuffIconKey, [this](const std::any& p) {
        if (const auto* type = std::any_cast<CatBuffType>(&p)) HideBuffIcon(*type);
    });
    Listen(kMovePlankKey, [this](const std::any&) {
        MovePlank(true);
        MovePlank(false);
    });
    Listen(kMonsterHurtKey, [this](const std::any&) { MonsterHurt(); });
    Listen(kRefreshAtkInfoKey, [this](const std::any&) { RefreshAtkInfo(); });
    Listen(kSetCatapultScoreKey, [this](const std::any& p) {
        if (const int* score = std::any_cast<int>(&p)) SetCatapultScore(*score);
    });
    Listen(kCatapultOverKey, [this](const std::any& p) {
        if (isOver) return;
        // A missing payload, or one that is not a bool, counts as a loss.
        const bool* suc = std::any_cast<bool>(&p);
        CatapultOver(suc != nullptr && *suc);
    });
    Listen(kMoveLeftPlankKey, [this](const std::any&) { MovePlank(true); });
    Listen(kMoveRightPlankKey, [this](const std::any&) { MovePlank(false); });
    // The buttons send the same messages other senders can use, so a click ends in MovePlank
    // through the receivers above.
    if (_leftBtn) _leftBtn->OnClick().AddListener([] { Logic::LogicContext::Send(kMoveLeftPlankKey); });
    if (_rightBtn) _rightBtn->OnClick().AddListener([] { Logic::LogicContext::Send(kMoveRightPlankKey); });
    _catapultAreas.clear();
    if (_areaPart) {
        for (Engine::GameObject* child : _areaPart->GetGameObject()->Children()) {
            if (auto* area = child->GetComponent<CatapultArea>()) _catapultAreas.push_back(area);
        }
    }
    // Must follow the loop that collects the areas, since it also resizes what is in
    // _catapultAreas.
    FitToScreen();
    SetActive(_atkIcon, false);
    SetActive(_speedIcon, false);
    SetActive(_windFx, false);
    if (_buffTip) _buffTip->SetAlpha(0.f);
}

void CatapultPanel::Listen(const char* key, std::function<void(const std::any&)> callback)
{
    RegisterUIMessageReceiver(
        key, Corvale::Framework::Runtime::HotFix::UI::MessageReceiver::Of(this, key, std::move(callback), LifeToken()));
}

// Scales positions from a 540 by 960 half-screen layout to half the target screen. With 1080 by
// 1920 the factors cancel, so x = 270 gives 270 / 540 * 1080 / 2 = 270; other constants would move
// the flippers in proportion.
void CatapultPanel::FitToScreen()
{
    for (Engine::RectTransform* plank : {_leftPlankRect, _rightPlankRect}) {
        if (plank == nullptr) continue;
        const Engine::Vector2 p = plank->AnchoredPosition();
        plank->SetAnchoredPosition({p.x / 540.f * kScreenWidth / 2.f, p.y / 960.f * kScreenHeight / 2.f});
    }
    for (CatapultArea* area : _catapultAreas) area->FitToScreen(kScreenWidth, kScreenHeight);
}

void CatapultPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    IsBegin = true;
    HasAddSpeedBuff = false;
    // Without a readable game type the opening stops here, before the hit points, score and ball
    // are reset.
    if (!frame_.ReadGameType(userData)) return;
    frame_.Reset();
    _curHp = kFullHp;
    // Reset before SetHpInfo, which passes this index on to ChainBand::Show.
    curSuoLianAniIndex = -1;
    SetHpInfo();
    isOver = false;
    CatapultScore = 0;
    RefreshAtkInfo();
    if (_ball) _ball->Init();
    if (_ballBody) {
        // The scale has to be saved before it is zeroed, because the countdown's end puts this
        // value back to let the ball drop.
        preBallGravityScale = _ballBody->GravityScale();
        _ballBody->SetGravityScale(0.f);
    }
    if (_timerTip) {
        _timerTip->SetAlpha(1.f);
        SetActive(_timerTip->GetGameObject(), true);
    }
    // Set before the guide starts, so MovePlank refuses strokes during the guide as well as the
    // countdown.
    dura = static_cast<float>(kCountFrom);
    SetText(_tipDuration, kCountFrom);
    // Taken after Reset so that it names this opening. Both callbacks compare it before acting,
    // and one left over from an earlier opening does nothing.
    const int generation = frame_.Generation();
    SmallGameFrame::StartAfterGuide(UI::GuideType::Catapult, [this, generation] {
        if (!frame_.Running(generation)) return;
        ShowTip([this, generation] {
            if (!frame_.Running(generation)) return;
            if (_ballBody) _ballBody->SetGravityScale(preBallGravityScale);
            if (_ball) _ball->StartMove();
        });
    });
}

void CatapultPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    SetActive(_atkIcon, false);
    SetActive(_speedIcon, false);
    // A closed table neither plays nor ends its game; the next opening starts a new one.
    frame_.End(false);
    SmallGameFrame::CountPlayed();
}

void CatapultPanel::OnUpdate()
{
    UIFormRoot::OnUpdate();
    const Engine::EventSystem* input = Engine::EventSystem::Current();
    if (input == nullptr) return;
    // Reacts to the key going down, so one press asks for one stroke.
    if (input->GetKeyDown(Engine::KeyCode::Left)) MovePlank(true);
    if (input->GetKeyDown(Engine::KeyCode::Right)) MovePlank(false);
}

void CatapultPanel::MovePlank(bool isLeft)
{
    // dura changes only in OnOpen and on countdown ticks, so the flippers stay locked until a tick
    // brings it to 0.
    if (dura > 0.f) return;
    CatapultPlank* plank = isLeft ? _leftPlank : _rightPlank;
    if (plank) plank->Move(true);
}

// Eases both flippers to their saved angles in kPlankReset seconds. The previous tween is killed
// first so that two do not drive the same rotation.
void CatapultPanel::ResetPlank()
{
    if (_leftPlankRect) {
        _leftTween.Kill();
        _leftTween = Engine::Tween::Create(_leftPlankRect)
                         .To(&Engine::RectTransform::LocalRotation, &Engine::RectTransform::SetLocalRotation, _preLeftRotation,
                             kPlankReset)
                         .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    }
    if (_rightPlankRect) {
        _rightTween.Kill();
        _rightTween = Engine::Tween::Create(_rightPlankRect)
                          .To(&Engine::RectTransform::LocalRotation, &Engine::RectTransform::SetLocalRotation, _preRightRotation,
                              kPlankReset)
                          .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    }
}

void CatapultPanel::ResetCatapultPara()
{
    CatapultScore = 0;
}

void CatapultPanel::SetHpInfo()
{
    SetText(_hpInfo, std::to_string(_curHp) + "/" + std::to_string(kFullHp));
    ChainBand::Show(_curHp, kFullHp, _hp, _chainAni, curSuoLianAniIndex, Lifetime());
}

void CatapultPanel::RefreshAtkInfo()
{
    SetText(_atkInfo, "攻击\n（" + std::to_string(CatapultScore) + "）");
}

// Stores and redraws together. Code that writes the static CatapultScore itself has to send
// kRefreshAtkInfoKey to update the label.
void CatapultPanel::SetCatapultScore(int score)
{
    CatapultScore = score;
    RefreshAtkInfo();
}

// Takes the ball's attack, at least 1, from the hit points and stops at 0: 20 with attack 3 leaves
// 17, with attack 0 leaves 19, and 2 with attack 5 leaves 0 and wins. Each strike also uses up the
// score.
void CatapultPanel::MonsterHurt()
{
    const int damage = std::max(1, _ball ? _ball->CurAtk() : 0);
    _curHp = std::max(0, _curHp - damage);
    SetHpInfo();
    CatapultScore = 0;
    RefreshAtkInfo();
    if (_curHp <= 0) CatapultOver(true);
}

void CatapultPanel::CatapultOver(bool suc)
{
    // isOver is tested first, so a repeated end does not reach End again; a refusal from End also
    // leaves the panel as it is.
    if (isOver || !frame_.End(suc)) return;
    isOver = true;
    if (frame_.IsEveGame()) {
        // The callbacks capture at most the result by value and look the panel up by type, so they
        // hold no pointer to a panel that has been closed.
        SmallGameFrame::LeaveThroughTransition(
            [] {
            Logic::UIChannel::Current().OpenForm("MainPanel", {});
            if (auto* ui = CoreHotFix::UI()) ui->Close<CatapultPanel>();
            },
            [suc] { SmallGameFrame::SendResult(suc); });
    } else {
        SmallGameFrame::LeaveThroughTransition(
            [] {
            if (auto* ui = CoreHotFix::UI()) ui->Close<CatapultPanel>();
            },
            {});
    }
}

// Showing activates the object first and fades from 0; hiding fades from the current alpha and
// deactivates at the end. An icon without an Image is just switched on or off.
void CatapultPanel::FadeIcon(Engine::GameObject* icon, bool show)
{
    if (icon == nullptr) return;
    auto* image = icon->GetComponent<Engine::Image>();
    if (show) SetActive(icon, true);
    if (image == nullptr) {
        if (!show) SetActive(icon, false);
        return;
    }
    // Stops an earlier fade on this image, so that a quick hide and show do not pull the alpha
    // both ways.
    Engine::Tween::Kill(image);
    if (show) image->SetAlpha(0.f);
    Engine::Tween tween =
        Engine::Tween::Create(image)
            .To([image] { return image->GetColor().a; }, [image](float a) { image->SetAlpha(a); }, show ? 1.f : 0.f, kIconFade)
            .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    if (!show) tween.OnComplete([this, icon] { SetActive(icon, false); });
}

void CatapultPanel::GetBuff(CatBuffType type)
{
    if (type == CatBuffType::AddAtk) {
        FadeIcon(_atkIcon, true);
    } else {
        SetActive(_windFx, true);
        FadeIcon(_speedIcon, true);
    }
    SetText(_buffTipInfo, type == CatBuffType::AddSpeed ? "速度提升！" : "攻击力提升！");
    if (_buffTip == nullptr) return;
    Engine::RectTransform* tip = _buffTip->GetGameObject()->Transform();
    // A second buff may arrive while the tip is still up; both the fade and the rise are stopped
    // before new ones start from the current alpha and position.
    Engine::Tween::Kill(_buffTip);
    Engine::Tween::Kill(tip);
    // The steps run in sequence: 0.2 s in, 1 s held, 0.2 s out, about 1.4 s in all. The tip goes
    // back down only after it is invisible.
    Engine::Tween::Create(_buffTip)
        .To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, 1.f, kIconFade)
        .Interval(kTipHold)
        .To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, 0.f, kIconFade)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .OnComplete([tip] { tip->SetAnchoredPosition(kTipRest); });
    if (tip) {
        Engine::Tween::Create(tip)
            .To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition,
                Engine::Vector2{tip->AnchoredPosition().x, kTipRise}, kIconFade)
            .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    }
}

void CatapultPanel::HideBuffIcon(CatBuffType type)
{
    FadeIcon(type == CatBuffType::AddSpeed ? _speedIcon : _atkIcon, false);
}

// Each tick updates both the number shown and dura, the value that locks the flippers; cb is
// handed on as the step that releases the ball.
void CatapultPanel::ShowTip(std::function<void()> cb)
{
    frame_
        .Countdown(
            kCountFrom,
            [this](int n) {
        dura = static_cast<float>(n);
        SetText(_tipDuration, n);
            },
            SmallGameFrame::FadeTipOut(_timerTip, Lifetime()), std::move(cb))
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .Forget();
}

} // namespace Halvek
