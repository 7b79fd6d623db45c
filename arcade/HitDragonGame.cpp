/*
 * Plays the dragon-hitting game without drawing anything: holes raise and lower their targets on
 * timers, swings are matched to the nearest hole, and hits change health, morale, charge and
 * combo. A landed hit travels from the hole through Send, either straight into HitMonster or out
 * through a hook. Hitting heads builds up charge, and a full charge opens a fever in which targets
 * hang and can be struck again and again. Hooks report changes to the outside. ResetPara must come
 * before StartGame for a fresh round, as StartGame sets just the timers and the running flag.
 */
#include "arcade/HitDragonGame.h"

#include "data/mgr/RandomSource.h"

#include <algorithm>
#include <cmath>

namespace Halvek {

const char* DragonAreaName(DragonAreaType type)
{
    switch (type) {
    case DragonAreaType::Head: return "Head";
    case DragonAreaType::BrokenHead: return "BrokenHead";
    case DragonAreaType::Jellyfish: return "Jellyfish";
    }
    // Reached for a value outside the enumeration, which then passes as a plain head.
    return "Head";
}

// --- hole --------------------------------------------------------------------------------------------

void DragonHole::ShowMonster(DragonAreaType type, float extraDur)
{
    // A hole in use is left alone until its fall ends in ResetPara, which frees it.
    if (isShowing_) return;
    isShowing_ = true;
    curType_ = type;
    rise_ = Move{};
    rise_.active = true;
    rise_.to = kUpY;
    rise_.then = Move::Then::ShowTip;
    // Rise and fall are scheduled together. The fall's delay counts from now, so it includes the
    // time spent rising.
    Descend(extraDur + kShowDura, true);
}

void DragonHole::Descend(float delay, bool hideTipAtStart)
{
    fall_ = Move{};
    fall_.active = true;
    fall_.delay = delay;
    fall_.to = kDownY;
    fall_.then = Move::Then::Reset;
    fall_.hideTipAtStart = hideTipAtStart;
}

// Takes a hit in one of two ways. An ordinary hit marks the target clicked, which blocks further
// hits, and reports it after the shake. In fever the target hangs, each hit is reported at once,
// and more may follow; later hits do not lengthen the hang. A target still hanging when fever ends
// keeps the second behaviour.
bool DragonHole::HitMonster(bool isIntensify, float hd, const HitSender& send)
{
    if (!isShowing_ || isClicked_) return false;
    if (isIntensify) {
        if (!isHang_) {
            isHang_ = true;
            hangDuration_ = hd;
        }
    } else if (!isHang_) {
        isClicked_ = true;
    }
    if (curType_ != DragonAreaType::Jellyfish) hitTip_ = false;
    // This also cancels the scheduled fall, so the end of the shake or of the hang has to start a
    // new one, or the target would stay up.
    StopMoves();
    shaking_ = true;
    shakeTime_ = 0.f;
    sendAfterShake_ = !isHang_;
    if (isHang_ && send) send(curType_);
    return true;
}

void DragonHole::Update(float dt, const HitSender& send)
{
    if (shaking_) {
        shakeTime_ += dt;
        if (shakeTime_ >= kShakeDura) {
            shaking_ = false;
            if (sendAfterShake_) {
                sendAfterShake_ = false;
                if (send) send(curType_);
                // A new fall starts from wherever the target was struck, even halfway up, because
                // StepMove reads the height when the move begins.
                Descend(0.f, false);
            }
        }
    }
    if (isHang_) {
        hangDuration_ -= dt;
        if (hangDuration_ < 0.f) {
            hangDuration_ = 0.f;
            isHang_ = false;
            StopMoves();
            Descend(0.f, false);
        }
    }
    StepMove(rise_, dt);
    StepMove(fall_, dt);
}

void DragonHole::StepMove(Move& move, float dt)
{
    if (!move.active) return;
    if (move.delay > 0.f) {
        move.delay -= dt;
        if (move.delay > 0.f) return;
        // The part of the step left over after the delay goes into the move: a delay of 0.1 with a
        // step of 0.25 leaves 0.15, so timing does not depend on the frame rate.
        dt = -move.delay;
        move.delay = 0.f;
    }
    if (!move.started) {
        move.started = true;
        move.from = y_;
        if (move.hideTipAtStart) HideTip();
    }
    move.elapsed += dt;
    const float t = std::min(1.f, move.elapsed / kMoveDura);
    y_ = move.from + (move.to - move.from) * t;
    if (t < 1.f) return;
    move.active = false;
    switch (move.then) {
    // Jellyfish get no tip, since hitting them is a mistake.
    case Move::Then::ShowTip: hitTip_ = curType_ != DragonAreaType::Jellyfish; break;
    case Move::Then::Reset: ResetPara(); break;
    case Move::Then::Nothing: break;
    }
}

void DragonHole::StopMoves()
{
    rise_.active = false;
    fall_.active = false;
}

void DragonHole::HideTip()
{
    hitTip_ = false;
}

void DragonHole::ResetPara()
{
    isShowing_ = false;
    isClicked_ = false;
    StopMoves();
    shaking_ = false;
    sendAfterShake_ = false;
    y_ = kDownY;
    isHang_ = false;
    hangDuration_ = 0.f;
    hitTip_ = false;
}

float DragonHole::GetDistance(Engine::Vector2 pos) const
{
    // Measured to the hole's fixed position, not to the target's current height.
    return std::hypot(pos.x - position.x, pos.y - position.y);
}

// --- game --------------------------------------------------------------------------------------------

void HitDragonGame::ResetPara()
{
    getItemCount_ = 0;
    dragonMorale_ = kMorale;
    comboMoney_ = 0;
    finishRecCount_ = 0;
    rechargeValue_ = 0;
    comboCount_ = 0;
    settledCount_ = 0;
    isOver_ = false;
    monsterHp_ = kMonsterHp;
    isSuc_ = false;
    isIntensify_ = false;
    feverLeft_ = 0.f;
    duration_ = kDuration;
    running_ = false;
    // Holes and effects are cleared before the hooks run, so listeners that redraw from the game
    // read the fresh values. The false tells them not to animate.
    for (DragonHole& hole : holes_) hole.ResetPara();
    ClearHitDraEffect();
    if (hooks.onHp) hooks.onHp(false);
    if (hooks.onMorale) hooks.onMorale(false);
    if (hooks.onRecharge) hooks.onRecharge(false);
    if (hooks.onTime) hooks.onTime();
}

void HitDragonGame::StartGame()
{
    running_ = true;
    clockWait_ = 1.f;
    itemWait_ = kItemEvery;
    showWait_ = NextShowWait();
}

float HitDragonGame::NextShowWait()
{
    return Mgr::GameRandom::Engine().Range(kShowWaitMin, kShowWaitMax);
}

void HitDragonGame::Update(float dt)
{
    // Holes and fever advance ahead of the running test, so targets go on moving and a fever runs
    // out whatever that test says.
    const DragonHole::HitSender send = [this](DragonAreaType type) { Send(type); };
    for (DragonHole& hole : holes_) hole.Update(dt, send);
    if (isIntensify_) {
        feverLeft_ -= dt;
        if (feverLeft_ <= 0.f) {
            isIntensify_ = false;
            if (hooks.onFeverEnd) hooks.onFeverEnd();
        }
    }
    if (!IsRunning()) return;
    for (auto& effect : effects_) {
        if (effect._holdTimeType == Config::HoldTimeType::Duration) effect.CheckDuration(dt);
    }
    // An effect whose time is up no longer counts.
    std::erase_if(effects_, [](const Logic::HitDraEffectLogic& e) {
        return e._holdTimeType == Config::HoldTimeType::Duration && e._duration <= 0.f;
    });
    clockWait_ -= dt;
    // A long step is paid off in whole seconds: a wait of 1 and a step of 2.5 tick twice and leave
    // 0.5. Running out of time loses, and the condition stops further ticks once that happens.
    while (clockWait_ <= 0.f && IsRunning()) {
        --duration_;
        if (hooks.onTime) hooks.onTime();
        if (duration_ <= 0) OverGame(false);
        clockWait_ += 1.f;
    }
    if (!IsRunning()) return;
    showWait_ -= dt;
    // Each pass adds a fresh random wait, which must be above zero for the loop to end.
    while (showWait_ <= 0.f && IsRunning()) {
        RandShowMonster();
        showWait_ += NextShowWait();
    }
    itemWait_ -= dt;
    while (itemWait_ <= 0.f && IsRunning()) {
        if (hooks.onCreateItem) hooks.onCreateItem();
        itemWait_ += kItemEvery;
    }
}

void HitDragonGame::RandShowMonster()
{
    std::vector<int> free;
    for (int i = 0; i < kHoleCount; ++i) {
        if (!holes_[static_cast<std::size_t>(i)].IsShowing()) free.push_back(i);
    }
    if (free.empty()) return;
    Mgr::RandomSource& random = Mgr::GameRandom::Engine();
    // The upper bound has to be exclusive, as the draw is used directly as an index; likewise the
    // next draw must give 0 to 2 for the three types.
    const int hole = free[static_cast<std::size_t>(random.Range(0, static_cast<int>(free.size())))];
    const auto type = static_cast<DragonAreaType>(random.Range(0, 3));
    holes_[static_cast<std::size_t>(hole)].ShowMonster(type, GetEffectValueByType(Config::HitDraEffectType::HoldTime));
    if (hooks.onShowMonster) hooks.onShowMonster(hole);
}

// The nearest hole is chosen first, whether or not it shows anything, and a tie goes to the lower
// index. A distance equal to kHitRange is already a miss. A miss costs the charge and settles the
// combo; an empty or already clicked hole settles the combo but keeps the charge.
HitDragonGame::SwingResult HitDragonGame::CheckHit(Engine::Vector2 pos)
{
    std::size_t nearest = 0;
    float best = holes_[0].GetDistance(pos);
    for (std::size_t i = 1; i < holes_.size(); ++i) {
        const float d = holes_[i].GetDistance(pos);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    if (best >= kHitRange) {
        rechargeValue_ = 0;
        DealCombo();
        RefreshRechargeInfo(true);
        return SwingResult::Miss;
    }
    const DragonHole::HitSender send = [this](DragonAreaType type) { Send(type); };
    if (!holes_[nearest].HitMonster(isIntensify_, kHoldTime, send)) {
        DealCombo();
        return SwingResult::Empty;
    }
    return SwingResult::Hit;
}

void HitDragonGame::Send(DragonAreaType type)
{
    // With the hook set nothing is applied here; the hit takes effect when HitMonster is called
    // with the type.
    if (hooks.sendHit) {
        hooks.sendHit(type);
    } else {
        HitMonster(type);
    }
}

void HitDragonGame::HitMonster(DragonAreaType type)
{
    int damage = 0;
    // Rounded up, so a bonus of 1.2 counts as 2: a head then takes 3 health and a broken head 4. A
    // jellyfish leaves damage at 0 whatever the bonus.
    const int bonus = static_cast<int>(std::ceil(GetEffectValueByType(Config::HitDraEffectType::Damage)));
    switch (type) {
    case DragonAreaType::Head:
    case DragonAreaType::BrokenHead:
        if (!isIntensify_) {
            rechargeValue_ = std::min(rechargeValue_ + 1, kRechargeLimit);
            RefreshRechargeInfo(true);
        }
        ++comboCount_;
        damage = bonus + (type == DragonAreaType::Head ? 1 : 2);
        break;
    case DragonAreaType::Jellyfish:
        rechargeValue_ = 0;
        RefreshRechargeInfo(true);
        --dragonMorale_;
        if (hooks.onMorale) hooks.onMorale(true);
        DealCombo();
        if (hooks.onWarning) hooks.onWarning();
        break;
    }
    monsterHp_ = std::max(0, monsterHp_ - damage);
    if (hooks.onHp) hooks.onHp(true);
    JudgeOver();
}

void HitDragonGame::HitMonster(int value)
{
    monsterHp_ = std::max(0, monsterHp_ - value);
    if (hooks.onHp) hooks.onHp(true);
}

void HitDragonGame::AddRechargeValue(int value)
{
    // Charge stays at zero during fever, so one fever cannot start another.
    if (isIntensify_) return;
    rechargeValue_ = std::min(rechargeValue_ + value, kRechargeLimit);
    RefreshRechargeInfo(true);
}

void HitDragonGame::RefreshRechargeInfo(bool needAni)
{
    // The hook runs before the test, so listeners see the full charge before StartIntensify
    // empties it. Fever begins at 5, so kRechargeLimit must be at least that.
    if (hooks.onRecharge) hooks.onRecharge(needAni);
    if (rechargeValue_ > 4) StartIntensify();
}

void HitDragonGame::StartIntensify()
{
    isIntensify_ = true;
    rechargeValue_ = 0;
    feverLeft_ = kFeverDura;
    if (hooks.onFeverStart) hooks.onFeverStart();
}

void HitDragonGame::JudgeOver()
{
    // Health is tested first: if both health and morale are used up, the round is won.
    if (monsterHp_ <= 0) {
        OverGame(true);
    } else if (dragonMorale_ <= 0) {
        OverGame(false);
    }
}

bool HitDragonGame::OverGame(bool isSuc)
{
    if (isOver_) return false;
    // Settled before the hook, so a listener that asks for the reward gets the last hits too.
    // Later calls return false and leave the first result standing.
    DealCombo();
    isOver_ = true;
    isSuc_ = isSuc;
    if (hooks.onOver) hooks.onOver(isSuc);
    return true;
}

void HitDragonGame::DealCombo()
{
    // Each head hit is paid at most once: a settlement pays for the hits since the one before.
    if (rechargeCount_ > 0) comboMoney_ += rechargeReward_ * ((comboCount_ - settledCount_) / rechargeCount_);
    settledCount_ = comboCount_;
}

int HitDragonGame::GetReward(int baseReward, int getItemReward, int intensifyAtkReward) const
{
    // For example, a base of 10, combo money of 20, three items at 5 and two counted finishes at 4
    // give 10 + 20 + 15 + 8 = 53.
    return baseReward + comboMoney_ + getItemReward * getItemCount_ + intensifyAtkReward * finishRecCount_;
}

float HitDragonGame::GetEffectValueByType(Config::HitDraEffectType type) const
{
    // Effects of one kind add up, and with none the sum is 0, so callers can add it without a
    // check.
    float sum = 0.f;
    for (const auto& effect : effects_) sum += effect.GetValue(type);
    return sum;
}

} // namespace Halvek
