/*
 * Runs one paddle game against a monster, from opening to the result it hands back. OnOpen resets
 * the state and starts a countdown; when that ends, the ball is released and _isStart is set,
 * after which OnUpdate runs the clock and slides the paddle towards a held pointer. Strikes arrive
 * as UI messages, and a win, a timeout or an ending sent by message goes through PlankOver, where
 * frame_ accepts just the first. OnInit has to come before OnOpen, because it supplies the paddle
 * height and the area list that OnOpen works with.
 */
#include "arcade/PlankPanel.h"

#include "arcade/CatapultArea.h"
#include "arcade/CatapultBall.h"
#include "arcade/CatapultPanel.h"
#include "data/logic/LogicContext.h"
#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Halvek {

namespace {
using Corvale::Framework::Runtime::HotFix::CoreHotFix;
} // namespace

// --- rules -------------------------------------------------------------------------------------------

float PlankRules::StepTowards(float plankX, float pointerX, float dt)
{
    // The step depends on dt but not on the distance, so without the dead zone the paddle would
    // shake around a still pointer. A paddle at 0 with the pointer at 100 gives d = -100 and, for
    // a dt of 0.02, a step of 0.14.
    const float d = plankX - pointerX;
    if (d >= -kDeadZone && d <= kDeadZone) return 0.f;
    const float dis = dt * kSpeedFactor;
    return d < -kDeadZone ? dis : -dis;
}

float PlankRules::MovedX(float x, float dis)
{
    // A step of 0.14 becomes 28 units, which is 1400 units a second. From x = 350 it would reach
    // 378, so the clamp stops it at 360.
    return std::clamp(x + dis * kUnitsPerDis, -kEdge, kEdge);
}

float PlankRules::FittedY(float designY, int screenWidth, int screenHeight)
{
    if (screenWidth <= 0) return designY;
    // Height of the screen once scaled to 1080 wide, in whole units. A 1080 x 2160 screen gives
    // 2160 and turns a designY of -800 into -900; 1080 x 1920 leaves it unchanged.
    const int fitted = screenHeight * 1080 / screenWidth;
    return designY / 1920.f * static_cast<float>(fitted);
}

int ChainBand::Of(int hp, int fullHp)
{
    // With 10 full hit points and strikes of 2, the ratios 0.8, 0.6, 0.4, 0.2 and 0 give bands 0,
    // 1, 1, 2 and 3. The tests run from high to low, so their order matters. A fullHp of 0 counts
    // as ratio 0, band 3.
    const float r = fullHp > 0 ? static_cast<float>(hp) / static_cast<float>(fullHp) : 0.f;
    if (r >= 1.f) return -1;
    if (r >= 0.66f) return 0;
    if (r >= 0.33f) return 1;
    if (r > 0.f) return 2;
    return 3;
}

const char* ChainBand::StateName(int band)
{
    switch (band) {
    case 0: return "SuoLian00";
    case 1: return "SuoLian01";
    case 2: return "SuoLian02";
    case 3: return "SuoLian03";
    default: return "";
    }
}

void ChainBand::Show(int hp, int fullHp, Engine::Image* fill, Engine::Animator* chains, int& played, Engine::Object* lifetime)
{
    if (fill) {
        // Two quick strikes would otherwise leave two tweens writing the same fill amount.
        Engine::Tween::Kill(fill);
        Engine::Tween::Create(fill)
            .To(&Engine::Image::FillAmount, &Engine::Image::SetFillAmount, static_cast<float>(hp) / fullHp, kFillTween)
            .BindTo(Engine::Ref<Engine::Object>(lifetime));
    }
    const int band = Of(hp, fullHp);
    // Full health plays nothing and leaves `played` alone, so a caller starting a new game has to
    // reset it itself.
    if (band < 0) return;
    // Dropping from 6 to 4 of 10 hit points stays in band 1, so the running state is not
    // restarted.
    if (band == 0 || band != played) {
        played = band;
        if (chains) chains->Play(StateName(band));
    }
}

// --- panel -------------------------------------------------------------------------------------------

PlankPanel::~PlankPanel() = default;

void PlankPanel::InstallField()
{
    _plank = BindField<Engine::RectTransform>("Plank");
    _plankBody = BindField<Engine::Rigidbody2D>("Plank");
    _ball = BindField<CatapultBall>("Ball");
    _timerTip = BindField<Engine::CanvasGroup>("TimerTip");
    _tipDuration = BindField<Engine::Text>("TimerTip/TipDuration");
    _time = BindField<Engine::Text>("TimeBkg/Time");
    _hpInfo = BindField<Engine::Text>("HpPart/HpBkg/HpInfo");
    _hp = BindField<Engine::Image>("HpPart/HpBkg/Hp");
    _chainAni = BindField<Engine::Animator>("Part2/AreaPart/CatapultArea (6)/StonesAreAttackedByPurpleChains_FX");
    _areaPart = BindField<Engine::RectTransform>("Part2/AreaPart");
}

void PlankPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // Stores the fitted height that ResetMovePara puts the paddle back to at each opening.
    SetPlankPos();
    InitArea();
    RegisterUIMessageReceiver(kMonsterHurtKey, &PlankPanel::OnMonsterHurtMsg);
    RegisterUIMessageReceiver(kPlankOverKey, &PlankPanel::OnPlankOverMsg);
}

void PlankPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // The pinball's begin flag would keep the barriers and the monster deaf to the ball for the whole
    // game: the paddle starts with the areas listening.
    CatapultPanel::IsBegin = false;
    // Raises the generation, so it has to come before Generation() is read for the countdown
    // below.
    frame_.Reset();
    ResetMovePara();
    if (_ball) _ball->ResetInPlankPanel();
    // The previous game's countdown left this group faded to 0 and switched off; both are undone
    // here.
    if (_timerTip) {
        _timerTip->SetAlpha(1.f);
        SetActive(_timerTip->GetGameObject(), true);
    }
    dura = static_cast<float>(kCountFrom);
    SetText(_tipDuration, kCountFrom);
    _isOver = false;
    _isStart = false;
    _isMove = false;
    _curHp = kFullHp;
    // -1 is the band of full health: no chain state counts as played until the first strike.
    curSuoLianAniIndex = -1;
    SetHpInfo();
    _durationNeed = kGameSeconds;
    ShowClock();
    ResetAreaResist();
    RefreshAllBarrierPos();
    const int generation = frame_.Generation();
    ShowTip([this, generation] {
        // The countdown can finish after its game: closing the panel marks the game over, and
        // reopening it changes the generation. Either way the old callback must not release the
        // ball.
        if (!frame_.Running(generation)) return;
        if (_ball) _ball->StartInPlankPanel();
        _isStart = true;
    });
}

// Closing sends no result; that is left to PlankOver. If PlankOver has already ended the game,
// End(false) is refused and the recorded outcome stays.
void PlankPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    // A closed panel neither runs its clock nor ends its game; the next opening starts a new one.
    frame_.End(false);
    _isOver = true;
    if (_ball) _ball->IsStartPlank = false;
    // Counts won, lost and abandoned games alike.
    SmallGameFrame::CountPlayed();
}

void PlankPanel::OnUpdate()
{
    UIFormRoot::OnUpdate();
    if (!_isStart || _isOver) return;
    const float dt = Engine::Time::deltaTime();
    RefreshDuration(dt);
    // RefreshDuration may just have ended the game, and the paddle must not move after that.
    if (_isOver) return;
    const Engine::EventSystem* input = Engine::EventSystem::Current();
    if (input == nullptr) return;
    // The press and release frames only switch the flag; the paddle moves in the frames between
    // them.
    if (input->PointerDownThisFrame()) {
        _isMove = true;
    } else if (input->PointerUpThisFrame()) {
        _isMove = false;
    } else if (_isMove) {
        Move(input->PointerPosition(), dt);
    }
}

float PlankPanel::PlankX() const
{
    return _plank ? _plank->AnchoredPosition().x : 0.f;
}

void PlankPanel::SetPlankPos()
{
    if (_plank == nullptr) return;
    _orignPlankY = PlankRules::FittedY(_plank->AnchoredPosition().y, kScreenWidth, kScreenHeight);
    _plank->SetAnchoredPosition({0.f, _orignPlankY});
}

void PlankPanel::InitArea()
{
    _areas.clear();
    if (_areaPart == nullptr) return;
    for (Engine::GameObject* child : _areaPart->GetGameObject()->Children()) {
        // Looks at direct children only. The list holds plain pointers, so it relies on these
        // children staying alive while the panel uses it.
        if (auto* area = child->GetComponent<CatapultArea>()) _areas.push_back(area);
    }
    ResetAreaResist();
}

void PlankPanel::ResetMovePara()
{
    _isMove = false;
    // Clears any speed left on the body, which could carry the paddle off the centre set next.
    if (_plankBody) _plankBody->SetVelocity({});
    if (_plank) _plank->SetAnchoredPosition({0.f, _orignPlankY});
}

void PlankPanel::ResetAreaResist()
{
    for (CatapultArea* area : _areas) {
        if (area->CurAreaType == CatapultAreaType::Resist) area->ResetColliderState();
    }
}

void PlankPanel::RefreshAllBarrierPos()
{
    for (CatapultArea* area : _areas) area->RefreshPos();
}

void PlankPanel::SetHpInfo()
{
    SetText(_hpInfo, std::to_string(_curHp) + "/" + std::to_string(kFullHp));
    ChainBand::Show(_curHp, kFullHp, _hp, _chainAni, curSuoLianAniIndex, Lifetime());
}

void PlankPanel::ShowTip(std::function<void()> cb)
{
    // `cb` runs after the count has reached 0 and the tip has faded, or straight after the count
    // if there is no tip.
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

void PlankPanel::ShowClock()
{
    SetText(_time, Engine::FormatNumber(_durationNeed, "0"));
}

void PlankPanel::RefreshDuration(float dt)
{
    _durationNeed -= dt;
    if (_durationNeed <= 0.f) {
        // Written directly because _durationNeed may already be below 0 here.
        SetText(_time, "0");
        PlankOver(false);
        return;
    }
    ShowClock();
}

void PlankPanel::Move(Engine::Vector2 pos, float dt)
{
    if (_plank == nullptr) return;
    Engine::GameObject* parent = _plank->GetGameObject()->Parent();
    if (parent == nullptr || parent->Transform() == nullptr) return;
    // Brings the pointer into the parent's space, the one LocalPosition is measured in, so that
    // the two x values can be compared.
    const Engine::Vector2 local = parent->Transform()->CanvasToLocal(pos);
    const float dis = PlankRules::StepTowards(_plank->LocalPosition().x, local.x, dt);
    if (dis != 0.f) ChangePlankPos(dis);
}

void PlankPanel::ChangePlankPos(float dis)
{
    if (_plank == nullptr) return;
    const Engine::Vector2 p = _plank->AnchoredPosition();
    _plank->SetAnchoredPosition({PlankRules::MovedX(p.x, dis), p.y});
}

void PlankPanel::MonsterHurt()
{
    // Stops at 0, so the text and the bar never get a negative value. From 10, the fifth strike
    // reaches 0 and wins.
    _curHp = std::max(0, _curHp - kStrike);
    SetHpInfo();
    if (_curHp <= 0) PlankOver(true);
}

void PlankPanel::PlankOver(bool suc)
{
    // If the last strike and the timeout both ask for an end, the second is dropped here, so one
    // transition opens and one result is sent.
    if (_isOver || !frame_.End(suc)) return;
    _isOver = true;
    if (_ball) _ball->IsStartPlank = false;
    // The panel closes while the screen is covered, and the result follows as the transition
    // closes. `suc` is captured by value because both actions run after this method has returned.
    SmallGameFrame::LeaveThroughTransition(
        [] {
        if (auto* ui = CoreHotFix::UI()) ui->Close<PlankPanel>();
        },
        [suc] { SmallGameFrame::SendResult(suc); });
}

void PlankPanel::OnMonsterHurtMsg(const std::any&)
{
    MonsterHurt();
}

void PlankPanel::OnPlankOverMsg(const std::any& payload)
{
    // A payload that is not a bool counts as a loss.
    const bool* suc = std::any_cast<bool>(&payload);
    PlankOver(suc != nullptr && *suc);
}

} // namespace Halvek
