/*
 * Runs one turn-based fight: speed bars fill in real time, and the first full bar freezes both
 * sides while its owner strikes. Control goes from Update through StepSide and TriggerAtk to the
 * fighter's SetVelocity, then to AtkAni, whose view callbacks lead to AtkEvent and MoveBack, and
 * RoundOver at last resumes the bars or ends the fight. Open must come first, since it places the
 * figures and the first wave, and Close pays the winnings and drops what Open built. The pause
 * flags, _isAtk, ended_ and changingWave_ decide which of these steps may act. Presenter callbacks
 * can arrive late, so they check a serial number for the fight and an alive flag for the figure
 * before touching either.
 */
#include "challenges/FightRules.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/ui/TipParas.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

namespace Halvek::Fight {

using Config::SpecialFightAttr;
using Logic::CharacterLogic;
using Logic::FightAttrType;
using Logic::LimitConPara;
using Logic::PartnerLogic;
using Logic::PlayerLogic;

namespace {

// The fight now open, or null. Open sets it, while Close and the destructor clear it, but just
// when it still points at themselves, so an old field cannot wipe the entry of a newer one.
FightField* g_current = nullptr;

// Gives null for a null pointer and for the player. This asks what class the character is, not
// whose side it is on: enemies can be PartnerLogic too, so code that means our side tests
// isPartner instead.
PartnerLogic* AsPartner(CharacterLogic* c)
{
    return dynamic_cast<PartnerLogic*>(c);
}

LimitConPara Condition(Config::LimitConditionType type, bool checkCondition, bool checkEffect)
{
    LimitConPara para;
    para.ConditionType = type;
    para.CheckCondition = checkCondition;
    para.CheckEffect = checkEffect;
    return para;
}

// Does nothing while there is no GeneralInfo instance, so callers need no check of their own.
void CountProgress(Config::RUnlockConditionType type, int x, Config::MonsterType w, int q)
{
    if (!Logic::GeneralInfo::HasInstance()) {
        return;
    }
    Logic::GeneralInfo::Instance().AddREquipConditionProcess(type, x, 0, Logic::AttrType::None, FightAttrType::None, w,
                                                             Config::ItemType::RestDrop, WeatherType::Normal, q, "");
}

// An unknown id gives an empty name, so the tip text still builds.
std::string TreasureName(int id)
{
    const auto* record = Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(id);
    return record != nullptr ? record->Name : std::string();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// One fighter

HitCharacter::HitCharacter(FightField& field, Logic::CharacterLogic* character, bool partner)
    : curCharacter(character), isPartner(partner), field_(field)
{
}

HitCharacter::~HitCharacter()
{
    *alive_ = false;
}

// After this, callbacks wrapped by Guard do nothing and the view is no longer reached. The object
// itself lives on in the field's retired_ list, because this may run while one of its own methods
// is still on the call stack.
void HitCharacter::Retire()
{
    *alive_ = false;
    view = nullptr;
}

// The lambda holds its own share of the alive flag, so it can be asked even after the figure is
// destroyed; fn, which usually captures this, runs just while the flag is true.
std::function<void()> HitCharacter::Guard(std::function<void()> fn)
{
    return [alive = alive_, fn = std::move(fn)]() {
        if (*alive) {
            fn();
        }
    };
}

// Compares addresses without reading c, so it may be asked about a figure that has already left
// the field. aimCharacters points at the field's own list, so removals show at once.
bool HitCharacter::IsAim(const HitCharacter* c) const
{
    if (c == nullptr || aimCharacters == nullptr) {
        return false;
    }
    return std::any_of(aimCharacters->begin(), aimCharacters->end(), [c](const auto& f) { return f.get() == c; });
}

bool HitCharacter::IsAlive() const
{
    return curCharacter != nullptr && !curCharacter->IsDead();
}

// HasDisarm on one of our figures keeps the enemy bars from moving in Update until that figure
// makes its first strike. NearDeath is set here and never cleared, so a character without the
// attribute keeps the value it had.
void HitCharacter::InitSpecialEffect(Logic::CharacterLogic* c)
{
    if (c == nullptr) {
        return;
    }
    HasDisarm = AsPartner(c) != nullptr && c->JudgeHasSpecialAttr(SpecialFightAttr::Disarm);
    if (c->JudgeHasSpecialAttr(SpecialFightAttr::NearDeath)) {
        c->NearDeath = true;
    }
}

// Reads the attributes once into atkSpeed and fill, so changes to AtkSpeed must be made before the
// figure is created to count. A speed of 50 gives 0.5; as Update doubles the time step, an empty
// bar fills in one scaled second. A speed of 0 or less keeps the random 0.3 to 0.31, and an
// OriAtkProcess of 25 starts the bar at a quarter.
void HitCharacter::InitBar()
{
    atkSpeed = Mgr::GameRandom::Engine().Range(0.3f, 0.31f);
    if (curCharacter == nullptr) {
        return;
    }
    const float b = curCharacter->JudgeHasSpecialAttr(SpecialFightAttr::AtkToDef)
        ? 1.f
        : static_cast<float>(curCharacter->GetFightAttr(FightAttrType::AtkSpeed)) / 100.f;
    if (b > 0) {
        atkSpeed = b;
    }
    fill = std::clamp(static_cast<float>(curCharacter->GetFightAttr(FightAttrType::OriAtkProcess)) / 100.f, 0.f, 1.f);
    if (view != nullptr) {
        view->RefreshBar(fill);
    }
}

// Called on arrival at the fighting place: prePos becomes the home that MoveBack returns to after
// a strike.
void HitCharacter::SetPrePos()
{
    _curAtkIndex = 0;
    _atkIndexes.clear();
    prePos = pos;
}

// Returns an attack once the bar is full. The bar is not emptied here but by the finish action,
// which TriggerAtk calls at its end; if TriggerAtk turns the attack down, the bar stays full and
// asks again on a later step. With attackDir the bar fills at once, whatever dt is.
std::optional<AtkPara> HitCharacter::RefreshSpeedBar(float dt, bool attackDir)
{
    if (!IsAlive() || pauseActionLeftTime > 0) {
        return std::nullopt;
    }
    fill = std::clamp(fill + atkSpeed * dt, 0.f, 1.f);
    if (attackDir) {
        fill = 1;
    }
    if (view != nullptr) {
        view->RefreshBar(fill);
    }
    if (fill < 1) {
        return std::nullopt;
    }
    AtkPara para;
    para.SetState(false).SetCurHitCharacter(this).SetFinishAction(Guard([this]() { ResetSpeedBar(); }));
    return para;
}

void HitCharacter::ResetSpeedBar()
{
    fill = 0;
    if (view != nullptr) {
        view->RefreshBar(0);
    }
}

void HitCharacter::SetAddForceState(bool state, bool atk)
{
    if (state && atk) {
        SetVelocity();
    }
}

// Gives places in the aim list, not characters: those still standing and not yet marked in
// _atkIndexes for this round.
std::vector<int> HitCharacter::GetEnemiesIndex() const
{
    std::vector<int> result;
    if (aimCharacters == nullptr) {
        return result;
    }
    for (std::size_t i = 0; i < aimCharacters->size(); ++i) {
        const int index = static_cast<int>(i);
        if ((*aimCharacters)[i]->IsAlive() && std::find(_atkIndexes.begin(), _atkIndexes.end(), index) == _atkIndexes.end()) {
            result.push_back(index);
        }
    }
    return result;
}

// Makes one strike. It draws a living, unmarked aim, spends one of CurAtkCount and starts the
// animation; when there is no valid aim or no strike left, AtkNextEnemy decides how the round goes
// on.
void HitCharacter::SetVelocity()
{
    const int count = aimCharacters != nullptr ? static_cast<int>(aimCharacters->size()) : 0;
    if (_curAtkIndex >= count) {
        // Nobody to strike at: the round ends here rather than hanging.
        ResetAtkIndex();
        field_.RoundOver();
        return;
    }
    const auto candidates = GetEnemiesIndex();
    // With no candidates the index falls back to 0, which exists because the count was checked
    // above; a fallen figure there is caught by the next test.
    _curAtkIndex = candidates.empty() ? 0 : Mgr::GameMgr::GetRandData(candidates);
    HitCharacter* aim = (*aimCharacters)[static_cast<std::size_t>(_curAtkIndex)].get();
    if (!aim->IsAlive() || curCharacter == nullptr || curCharacter->CurAtkCount <= 0) {
        AtkNextEnemy();
        return;
    }
    // The first real strike ends the hold that disarm puts on the enemy side.
    HasDisarm = false;
    curCharacter->CurAtkCount -= 1;
    AtkAni(aim);
}

// Runs after a strike, or when one could not be made. While strikes and unmarked living aims
// remain it marks one and calls SetVelocity again. Otherwise it clears the marks, restores the
// strike count and uses up one AtkRound: with AtkRound 2 the first pass leaves 1 and strikes anew,
// the second leaves 0 and ends the round.
void HitCharacter::AtkNextEnemy()
{
    const int count = aimCharacters != nullptr ? static_cast<int>(aimCharacters->size()) : 0;
    while (curCharacter != nullptr) {
        const auto candidates = GetEnemiesIndex();
        const int r = candidates.empty() ? 0 : Mgr::GameMgr::GetRandData(candidates);
        if (candidates.empty() || curCharacter->CurAtkCount <= 0 || r >= count) {
            break;
        }
        if (std::find(_atkIndexes.begin(), _atkIndexes.end(), r) == _atkIndexes.end()) {
            _atkIndexes.push_back(r);
        }
        _curAtkIndex = r;
        if ((*aimCharacters)[static_cast<std::size_t>(r)]->IsAlive()) {
            SetVelocity();
            return;
        }
    }
    // Comes before the AtkRound test, so a further round starts without marks and after
    // ResetAtkCount.
    ResetAtkIndex();
    if (curCharacter != nullptr) {
        curCharacter->AtkRound -= 1;
        if (curCharacter->AtkRound > 0) {
            SetVelocity();
            return;
        }
    }
    if (view != nullptr) {
        view->Idle();
    }
    _curAimCharacter = nullptr;
    // Last: the end of the round may take this figure off the field.
    field_.RoundOver();
}

// Walks to 150 short of the aim on the striker's own side: for an enemy standing at x 175 our
// figure stops at 25, and for ours at -175 an enemy stops at -25. Without a view there is no
// attack event, so the figure goes straight back without doing damage.
void HitCharacter::AtkAni(HitCharacter* aim)
{
    _curAimCharacter = aim;
    if (auto* p = AsPartner(curCharacter)) {
        p->SkillTakeEffect(Condition(Config::LimitConditionType::PerRound, false, true));
    }
    Engine::Vector2 to = aim->pos;
    to.x += isPartner ? -150.f : 150.f;
    if (view == nullptr) {
        MoveBack();
        return;
    }
    // The view reports twice: named events during the animation, where the damage happens, and the
    // end of it, which sends the figure home. Both check the alive flag, since the figure may be
    // retired in between.
    view->AtkAni(
        to,
        [alive = alive_, this](const std::string& name) {
        if (*alive) {
            AtkEvent(name);
        }
        },
        Guard([this]() { MoveBack(); }));
}

// The round continues from the arrival callback, not from here, so the next strike starts from the
// home place.
void HitCharacter::MoveBack()
{
    auto arrived = Guard([this]() {
        if (!IsAlive()) {
            // Fallen during its own round (an item from the bag): the round still ends.
            if (view != nullptr && curCharacter != nullptr && curCharacter->Id() != 9) {
                view->Fall(true);
            }
            ResetAtkIndex();
            _curAimCharacter = nullptr;
            field_.RoundOver();
            return;
        }
        AtkNextEnemy();
    });
    if (view == nullptr) {
        field_.Presenter().Wait(0, std::move(arrived));
        return;
    }
    view->MoveBack(prePos, std::move(arrived));
}

// Does the damage at the moment the animation reports "attack"; other event names are ignored. The
// damage is worked out here, Hurt reduces and applies it, then kills and skill conditions are
// handled.
void HitCharacter::AtkEvent(const std::string& eventName)
{
    HitCharacter* aim = _curAimCharacter;
    // IsAim must be asked before aim is read: the wave may have been cleared since the animation
    // began, leaving _curAimCharacter pointing at a figure that is gone.
    if (eventName != "attack" || curCharacter == nullptr || !IsAim(aim) || aim->curCharacter == nullptr) {
        return;
    }
    CharacterLogic* target = aim->curCharacter;
    ChangeFightState(FightState::Atk);
    int damage = curCharacter->GetFightAttr(FightAttrType::Atk);
    bool isCrit = false;
    const int crit = curCharacter->GetFightAttr(FightAttrType::Crit);
    // With Crit 20, a roll below 20 out of 100 is critical. CritDamage is a percentage and rounds
    // up: 150 on an attack of 7 gives 10.5, so 11.
    if (crit > 0 && Mgr::GameRandom::Engine().Range(0.f, 100.f) < static_cast<float>(crit)) {
        damage = static_cast<int>(std::ceil(curCharacter->GetFightAttr(FightAttrType::CritDamage) / 100.0 * damage));
        isCrit = true;
    }
    auto* attackerPartner = AsPartner(curCharacter);
    if (auto* tp = AsPartner(target); tp != nullptr && attackerPartner != nullptr &&
        (tp->MonsterType() == Config::MonsterType::Primary || tp->MonsterType() == Config::MonsterType::High)) {
        // Added after the critical factor, so this bonus is not multiplied.
        damage += attackerPartner->GetLimitMonsTypeDamage();
    }
    // Hurt comes first because it writes curHurtValue, the number HurtAni shows.
    aim->Hurt(damage, this);
    aim->HurtAni(this, isCrit);
    if (curCharacter->JudgeHasSpecialAttr(SpecialFightAttr::GetDef) && curCharacter->GetDefValue > 0) {
        // The shield gained is a percentage of the damage before the target's DefRate is taken
        // off, rounded up: GetDefValue 30 on damage 11 gives 4.
        curCharacter->curDefence += static_cast<int>(std::ceil(curCharacter->GetDefValue * damage / 100.0));
        RefreshCurHpInfo();
    }
    if (target->IsDead() && isPartner) {
        if (attackerPartner != nullptr) {
            attackerPartner->AddKillCount(1);
        }
        if (auto* player = Logic::LogicContext::Player()) {
            player->AddTeamKill(1);
        }
    }
    field_.PartnerSkillTakeEffect(Condition(Config::LimitConditionType::OnlyPartner, true, true));
    if (attackerPartner != nullptr && isPartner) {
        attackerPartner->CheckSkillCondition();
    }
    if (auto* tp = AsPartner(target); tp != nullptr && aim->isPartner) {
        tp->CheckSkillCondition();
    }
}

// Takes DefRate off, shares the blow with a guard, tells the skills, lets an immunity charge
// absorb it and applies what is left. The attacker may be null, as with item damage; then no last
// attacker is noted.
void HitCharacter::Hurt(int value, HitCharacter* attacker)
{
    if (curCharacter == nullptr) {
        return;
    }
    const int defRate = curCharacter->GetFightAttr(FightAttrType::DefRate);
    // Rounds up in the attacker's favour: 11 damage against a DefRate of 25 is 8.25, so 9. A rate
    // of 100 or more leaves nothing, and the blow ends here without waking skills or guards.
    int real = static_cast<int>(std::ceil((1.0 - defRate / 100.0) * value));
    if (real <= 0) {
        return;
    }
    if (isPartner) {
        if (auto* player = Logic::LogicContext::Player()) {
            // The first living partner with Guard, other than the one struck, takes half.
            // Whole-number division drops the odd point: of 9, guard and target lose 4 each. A
            // surviving guard gains 3 shield, and the break keeps a second guard from halving the
            // blow again.
            for (const auto& p : player->partners) {
                if (p->JudgeHasSpecialAttr(SpecialFightAttr::Guard) && !p->IsDead() && p.get() != curCharacter) {
                    real /= 2;
                    p->HurtInFight(real);
                    if (!p->IsDead()) {
                        p->curDefence += 3;
                    }
                    HurtPara share;
                    share.SetAtkCharacter(attacker).SetHurtCharacter(p.get()).SetDamage(static_cast<float>(real));
                    // The guard's loss is already applied above, so this just shows it and counts
                    // a death. A guard without a figure on the field is not found and nothing is
                    // shown.
                    field_.HurtAni(share);
                    break;
                }
            }
        }
    }
    curHurtValue = static_cast<float>(real);
    if (auto* p = AsPartner(curCharacter); p != nullptr && attacker != nullptr) {
        p->SetLastAtkCharacter(attacker->curCharacter);
    }
    ChangeFightState(FightState::Hurt);
    if (dynamic_cast<PlayerLogic*>(curCharacter) != nullptr || isPartner) {
        auto& effects = FightField::BabelItemEffects();
        // For our side, a charge left in the shared effects cancels the blow before HP is touched:
        // a ValueX of 2 stops two blows and the third goes through.
        const auto it = effects.find(Config::BabelEffectType::ImmuneEnemyAttack);
        if (it != effects.end() && it->second && it->second->ValueX() > 0) {
            it->second->SetValueX(it->second->ValueX() - 1);
            Logic::LogicContext::ShowTip("免疫一次敌方攻击！");
            return;
        }
    }
    curCharacter->HurtInFight(real);
    RefreshCurHpInfo();
    DeadCheck();
}

// The state goes back to Waiting at the end, so the equality test matters while skills run: a
// skill that leads back to the same state of this figure does not set itself off again. Hurt wakes
// the TurnDamage skills, Atk the Atk skills.
void HitCharacter::ChangeFightState(FightState state)
{
    if (state == _curFightState) {
        return;
    }
    _curFightState = state;
    if (state == FightState::Waiting) {
        return;
    }
    if (auto* p = AsPartner(curCharacter)) {
        if (state == FightState::Hurt) {
            p->SkillTakeEffect(Condition(Config::LimitConditionType::TurnDamage, false, false));
        } else {
            p->SkillTakeEffect(Condition(Config::LimitConditionType::Atk, false, true));
        }
    }
    _curFightState = FightState::Waiting;
}

// Marks the fall and counts a beaten enemy, but does not end the fight. That is judged by
// RoundOver or CheckFightIsOver.
void HitCharacter::DeadCheck()
{
    if (curCharacter == nullptr || !curCharacter->IsDead() || deathCounted) {
        return;
    }
    // A fallen figure counts once, however often it is hit afterwards.
    deathCounted = true;
    fill = 0;
    if (view != nullptr) {
        view->Fall(true);
    }
    if (!isPartner && Logic::GeneralInfo::HasInstance()) {
        Logic::GeneralInfo::Instance().AddAchieveCountByType(Config::AchieveActionType::CharacterType_Defeat, 1);
        const auto* p = AsPartner(curCharacter);
        CountProgress(Config::RUnlockConditionType::KillAimTypeEnemy, 1,
                      p != nullptr ? p->MonsterType() : Config::MonsterType::None, curCharacter->Id());
    }
}

// Ends a round's bookkeeping: the marked aims are forgotten and the character's strikes reset.
// ResetFirstAtkIndex is the variant for the start of a fight or wave; it uses the first count and
// leaves the marks alone.
void HitCharacter::ResetAtkIndex()
{
    _curAtkIndex = 0;
    _atkIndexes.clear();
    if (curCharacter != nullptr) {
        curCharacter->ResetAtkCount();
    }
}

void HitCharacter::ResetFirstAtkIndex()
{
    if (curCharacter != nullptr) {
        curCharacter->ResetFirstAtkCount();
    }
}

void HitCharacter::ResetAtkRound()
{
    if (curCharacter != nullptr) {
        curCharacter->ResetAtkRound();
    }
}

// Without an attacker the figure's own place stands in as the source of the blow. The number shown
// is curHurtValue, so it must be set beforehand.
void HitCharacter::HurtAni(HitCharacter* attacker, bool isCrit)
{
    if (view != nullptr) {
        view->HurtAni(attacker != nullptr ? attacker->pos : pos, prePos, curHurtValue, isCrit);
    }
}

// For damage already applied elsewhere, such as a guard's share: it sets the number to show itself
// and checks for death, which the other overload leaves to Hurt.
void HitCharacter::HurtAni(HitCharacter* attacker, float dmg, bool isCrit)
{
    curHurtValue = dmg;
    HurtAni(attacker, isCrit);
    DeadCheck();
}

void HitCharacter::RefreshCurHpInfo()
{
    if (curCharacter != nullptr) {
        RefreshHpInfo(curCharacter->CurFightHp, curCharacter->GetFightAttr(FightAttrType::HpLimit));
    }
}

// HP and its limit come from the caller, but the shield is read from the character at this moment.
void HitCharacter::RefreshHpInfo(int hp, int hpLimit)
{
    if (view != nullptr && curCharacter != nullptr) {
        view->RefreshHpInfo(hp, hpLimit, curCharacter->curDefence);
    }
}

void HitCharacter::ShowSkillInfo(const std::string& info)
{
    if (view != nullptr) {
        view->ShowSkillInfo(info);
    }
}

// Acts once: _isBaseAni starts false for a non-player character with the ActPartner attribute and
// stays true after the first call.
void HitCharacter::RecoverSkeleton()
{
    if (_isBaseAni) {
        return;
    }
    _isBaseAni = true;
    if (view != nullptr) {
        view->RecoverSkeleton();
    }
}

// ---------------------------------------------------------------------------------------------------------
// The field

FightField::FightField(FightPresenter& presenter) : presenter_(presenter) {}

// Figures are retired so callbacks still held by the presenter do nothing. The field's own
// callbacks stop as well, because the serial they watch goes away with it.
FightField::~FightField()
{
    if (g_current == this) {
        g_current = nullptr;
    }
    for (auto& f : curLeft) f->Retire();
    for (auto& f : curRight) f->Retire();
}

FightField* FightField::Current()
{
    return g_current;
}

// One map for the whole process, not one per field. Open empties it and Close does not, so effects
// added during a fight stay until the next one opens.
std::map<Config::BabelEffectType, std::shared_ptr<Logic::BabelEffectLogic>>& FightField::BabelItemEffects()
{
    static std::map<Config::BabelEffectType, std::shared_ptr<Logic::BabelEffectLogic>> effects;
    return effects;
}

// False when the field is gone, since the token has expired, and when its fight has changed, since
// Open makes a new serial and Close raises the current one. Callbacks must ask this before using
// their captured field pointer.
bool FightField::Valid(const std::weak_ptr<int>& token, int serial)
{
    const auto t = token.lock();
    return t && *t == serial;
}

std::function<void()> FightField::Guard(std::function<void()> fn)
{
    return [token = std::weak_ptr<int>(serial_), serial = *serial_, fn = std::move(fn)]() {
        if (Valid(token, serial)) {
            fn();
        }
    };
}

// Takes a figure off the field without freeing it. The call often comes from deep inside that
// figure's own round, by way of RoundOver, so the object is kept until PurgeRetired.
// curAtkCharacter is cleared so StartHit cannot pick a figure that has left.
void FightField::Retire(const std::shared_ptr<HitCharacter>& fig)
{
    if (curAtkCharacter == fig.get()) {
        curAtkCharacter = nullptr;
    }
    presenter_.DestroyFigure(*fig);
    fig->Retire();
    retired_.push_back(fig);
}

// Must not run while a retired figure's method is on the call stack; this is why Update calls it
// before it steps anyone.
void FightField::PurgeRetired()
{
    retired_.clear();
}

// Returns shared pointers, so the figures stay valid even if the side changes while the caller
// works through them.
std::vector<std::shared_ptr<HitCharacter>> FightField::Living(const Side& side) const
{
    std::vector<std::shared_ptr<HitCharacter>> living;
    for (const auto& f : side) {
        if (f->IsAlive()) living.push_back(f);
    }
    return living;
}

HitCharacter* FightField::FindFigure(const Logic::CharacterLogic* c, bool oursOnly) const
{
    if (c == nullptr) {
        return nullptr;
    }
    for (const auto& f : curLeft) {
        if (f->curCharacter == c) return f.get();
    }
    if (!oursOnly) {
        for (const auto& f : curRight) {
            if (f->curCharacter == c) return f.get();
        }
    }
    return nullptr;
}

// Clears whatever the last fight left, then prepares the new one. Attribute changes come before
// RefreshCharacter because the bars read speed and starting fill when figures are created.
void FightField::Open(FightPara para)
{
    PurgeRetired();
    ClearHitCharacter(false, true);
    // A new serial object makes the callbacks of the former fight fail their check.
    serial_ = std::make_shared<int>(*serial_ + 1);
    g_current = this;
    open_ = true;
    ended_ = false;
    changingWave_ = false;
    fightEndState = FightEndState::Draw;
    CountProgress(Config::RUnlockConditionType::Fight, 1, Config::MonsterType::None, 0);

    curLeft.clear();
    curRight.clear();
    enemyWaveCharacters.clear();
    enemyWaveCharactersHelp.clear();
    made_.clear();
    round = 0;
    // Upper limit on waves, used in FightOver.
    playerFightRound = 3;
    para_ = std::move(para);
    enemyWaveCharactersHelp = {para_->rightCharacters, para_->SecondEnemies, para_->ThirdEnemies};

    auto* player = Logic::LogicContext::Player();
    if (player != nullptr) {
        player->RecoverDefence();
        player->ResetExtraFightAttr();
    }
    AddAllWaveEnemies();
    BabelItemEffects().clear();
    ResetSpeedFill();
    curAtkCharacter = nullptr;
    Mgr::GameMgr::Instance().ChangePlayerState(Mgr::PlayerState::Fight);
    PartnerSkillTakeEffect();
    fightEndAction = para_->endAction;
    RandPartnerAddFAttrs();

    // Walks a copy, because shadows are appended to the original list during the loop. This also
    // keeps a shadow from getting a shadow of its own. made_ owns the shadows; the list holds
    // plain pointers.
    const auto members = para_->leftCharacter;
    for (auto* member : members) {
        if (member != nullptr && member->JudgeHasSpecialAttr(SpecialFightAttr::Shadow)) {
            if (auto shadow = CreateShadow(member->Id())) {
                para_->leftCharacter.push_back(shadow.get());
            }
        }
    }

    if (enemyWaveCharacters.empty()) {
        // Nobody to fight: the fight is won at once.
        Engine::Log::Warning("A fight opened without enemies in any wave; it ends as won.");
        // With no waves kept, FightOver finds no next one and goes straight to the result.
        FightOver(FightEndState::Win);
        return;
    }
    std::vector<CharacterLogic*> enemies;
    for (const auto& e : enemyWaveCharacters.front()) enemies.push_back(e.get());
    RefreshCharacter(para_->leftCharacter, enemies);
    if (player != nullptr) {
        player->BabelHelpTakeEffect();
    }
}

// Closes gaps between waves: if the first is unset and the second has enemies, the second becomes
// wave 0. Later code can count on kept waves not being empty.
void FightField::AddAllWaveEnemies()
{
    enemyWaveCharacters.clear();
    for (const auto& wave : enemyWaveCharactersHelp) {
        if (wave && !wave->empty()) {
            enemyWaveCharacters.push_back(*wave);
        }
    }
    if (enemyWaveCharacters.empty()) {
        return;
    }
    // One random enemy of the first kept wave gets the player's speed change; later waves are not
    // touched. It must happen before the figures exist, since InitBar reads the speed once.
    const auto enemy = Mgr::GameMgr::GetRandData(enemyWaveCharacters.front());
    auto* player = Logic::LogicContext::Player();
    if (enemy && player != nullptr) {
        const int value = std::get<1>(player->r_DecRandEnemiesSpeed);
        if (value != 0) {
            enemy->SetFightAttr(FightAttrType::AtkSpeed, value, true, false);
            UI::BaseTipPara tip;
            tip.SetInfo(Logic::FormatText("蒙汗药生效，减慢{0}攻击速度{1}点", {enemy->Name(), std::abs(value)}));
            Logic::LogicContext::Send("TipPanelShowTip", tip);
        }
    }
    CountProgress(Config::RUnlockConditionType::AimTypePartnerFight, 1, Config::MonsterType::None, 0);
}

// Deals each of the player's treasures to one random member. The kind in the treasure's first
// entry picks the group: None draws from everybody, another kind from partners of that kind, and
// with no match the treasure is passed over. Without a partner in the team nothing is dealt.
void FightField::RandPartnerAddFAttrs()
{
    auto* player = Logic::LogicContext::Player();
    if (player == nullptr || !para_) {
        return;
    }
    const auto& members = para_->leftCharacter;
    for (auto* m : members) {
        if (m != nullptr) m->CharacterLogic::r_RandPartnerAddFAttrs.Clear();
    }
    const bool hasPartner =
        std::any_of(members.begin(), members.end(), [](CharacterLogic* m) { return AsPartner(m) != nullptr; });
    for (const auto& entry : player->r_RandPartnerAddFAttrs) {
        if (!hasPartner || entry.value.empty() || members.empty()) {
            continue;
        }
        CharacterLogic* target = nullptr;
        const auto kind = std::get<0>(entry.value.front());
        if (kind == Config::MonsterType::None) {
            target = Mgr::GameMgr::GetRandData(members);
        } else {
            std::vector<CharacterLogic*> sameKind;
            for (auto* m : members) {
                if (auto* p = AsPartner(m); p != nullptr && p->MonsterType() == kind) sameKind.push_back(m);
            }
            if (sameKind.empty()) {
                continue;
            }
            target = Mgr::GameMgr::GetRandData(sameKind);
        }
        if (target == nullptr) {
            continue;
        }
        // The chosen member gets this treasure's gains only, not every treasure of the player.
        std::vector<Logic::PartnerFightBonus> gains;
        for (const auto& element : entry.value) {
            if (std::get<1>(element) == FightAttrType::HpLimit) {
                // HpLimit entries are left out, so a treasure with nothing else sets no gains on
                // the chosen member.
                continue;
            }
            gains.push_back(element);
            Logic::LogicContext::ShowTip(
                Logic::FormatText("{0}生效：{1}{2}增加{3}点",
                                  {TreasureName(entry.key), target->Name(),
                                   PlayerLogic::GetFightAttrTypeName(std::get<1>(element)), std::get<2>(element)}));
        }
        if (!gains.empty()) {
            target->CharacterLogic::r_RandPartnerAddFAttrs.Set(entry.key, gains);
        }
    }
}

void FightField::Update(float scaledDt)
{
    if (!open_) {
        return;
    }
    PurgeRetired();
    if (ended_) {
        return;
    }
    // Pause times run down just while the enemy side is moving, so a strike's animation does not
    // use up an enemy's pause. They use plain scaled time, not the doubled step below.
    if (!rightIsPause) {
        for (const auto* side : {&curLeft, &curRight}) {
            for (const auto& f : *side) {
                if (f->pauseActionLeftTime > 0) f->pauseActionLeftTime -= scaledDt;
            }
        }
    }
    const float dt = 2.f * scaledDt;
    if (!LeftIsPause) {
        StepSide(true, dt);
    }
    const bool disarmed = std::any_of(curLeft.begin(), curLeft.end(), [](const auto& f) { return f->HasDisarm; });
    // Asked again because our side's step may have begun an attack, which pauses the enemies, or
    // ended the fight.
    if (open_ && !ended_ && !rightIsPause && !disarmed) {
        StepSide(false, dt);
    }
}

// The first figure with a full bar attacks and the rest of the side gets no step this time, so
// list order decides ties. The side is copied because the attack can change the list.
void FightField::StepSide(bool isLeft, float dt)
{
    const Side side = isLeft ? curLeft : curRight;
    for (const auto& f : side) {
        if (auto para = f->RefreshSpeedBar(dt, false)) {
            if (isLeft) {
                curAtkCharacter = f.get();
            }
            TriggerAtk(std::move(*para));
            return;
        }
    }
}

// Ours pass through twice. The bar sends State false, which for our figures leads to StartHit and
// back here with State true, and then the strike starts. An enemy strikes on the first pass.
// _isAtk is set just before the strike, so the second pass is not refused, while a further attack
// is until the round ends.
void FightField::TriggerAtk(AtkPara para)
{
    if (_isAtk || ended_) {
        return;
    }
    ChangePauseState(true, true);
    if (!JudgeCharacterAlive(true) || !JudgeCharacterAlive(false)) {
        return;
    }
    if (para.State || para.CurHitCharacter == nullptr || !para.CurHitCharacter->isPartner) {
        _isAtk = true;
        const Side& others = para.State ? curRight : curLeft;
        // A copy: the strike can end the round at once and change the side while this loop still
        // runs.
        const Side attackers = para.State ? curLeft : curRight;
        for (const auto& f : others) f->SetAddForceState(false, false);
        bool started = false;
        for (const auto& f : attackers) {
            if (f.get() == para.CurHitCharacter && f->IsAlive()) {
                started = true;
                f->SetAddForceState(true, true);
                break;
            }
        }
        if (!started) {
            // Nobody of that side may attack: the round is over before it began.
            ResetSpeedFill();
        }
    } else {
        StartHit();
    }
    // Empties the bar of the figure that asked. The action is guarded, so nothing happens if that
    // figure was retired during its strike.
    if (para.FinishAc) {
        para.FinishAc();
    }
}

void FightField::StartHit()
{
    if (JudgeCharacterAlive(true)) {
        TriggerAtk(AtkPara().SetState(true).SetCurHitCharacter(curAtkCharacter));
        return;
    }
    for (const auto& f : curLeft) {
        if (!f->IsAlive() && f->curCharacter != nullptr) {
            if (dynamic_cast<PlayerLogic*>(f->curCharacter) != nullptr) {
                Logic::LogicContext::ShowTip("你再被碰一下就要碎了，换其他人来吧");
            } else {
                Logic::LogicContext::ShowTip(f->curCharacter->Name() + "再被碰一下就要碎了，换其他人来吧");
            }
            return;
        }
    }
}

// Reached when a fighter has finished. If our side still stands it goes to EndCheck; if not, the
// next usable partner is brought in first and the outcome is judged afterwards.
void FightField::RoundOver()
{
    if (!open_ || ended_) {
        return;
    }
    if (changingWave_) {
        // The next wave resumes the fight once it has appeared.
        _isAtk = false;
        return;
    }
    if (JudgeCharacterAlive(true)) {
        EndCheck(true);
        return;
    }
    AutoChangePlayerPart([token = std::weak_ptr<int>(serial_), serial = *serial_, this](bool ourAlive) {
        if (Valid(token, serial)) {
            EndCheck(ourAlive);
        }
    });
}

// With both sides standing the bars run again and the skills are checked. One side standing
// decides the fight, none makes it a draw.
void FightField::EndCheck(bool ourAlive)
{
    if (!open_ || ended_) {
        return;
    }
    const bool enemyAlive = JudgeCharacterAlive(false);
    if (ourAlive && enemyAlive) {
        _isAtk = false;
        ChangePauseState(false, false);
        PartnerSkillTakeEffect(Condition(Config::LimitConditionType::OnlyPartner, true, true));
    } else if (ourAlive || enemyAlive) {
        FightOver(ourAlive ? FightEndState::Win : FightEndState::Lose);
    } else {
        FightOver(FightEndState::Draw);
    }
}

// Judges the fight outside a round. Unlike EndCheck it leaves the pauses and _isAtk as they are
// when both sides still stand, so it does not disturb a strike under way.
void FightField::CheckFightIsOver()
{
    if (!open_ || ended_ || changingWave_) {
        return;
    }
    auto judge = [this](bool ourAlive) {
        const bool enemyAlive = JudgeCharacterAlive(false);
        if (ourAlive && enemyAlive) {
            return;
        }
        if (ourAlive || enemyAlive) {
            FightOver(ourAlive ? FightEndState::Win : FightEndState::Lose);
        } else {
            FightOver(FightEndState::Draw);
        }
    };
    if (JudgeCharacterAlive(true)) {
        judge(true);
        return;
    }
    AutoChangePlayerPart([token = std::weak_ptr<int>(serial_), serial = *serial_, this, judge](bool ourAlive) {
        if (Valid(token, serial) && !ended_) {
            judge(ourAlive);
        }
    });
}

// Ends a wave or the whole fight. round goes up first and then serves as the index of the next
// wave: with two waves, the first win gives 1, which exists, and the second gives 2, which does
// not, so the fight ends.
void FightField::FightOver(FightEndState state)
{
    if (!open_ || ended_) {
        return;
    }
    round += 1;
    fightEndState = state;
    if (state == FightEndState::Win && round < playerFightRound && round < static_cast<int>(enemyWaveCharacters.size()) &&
        !enemyWaveCharacters[static_cast<std::size_t>(round)].empty()) {
        ClearHitCharacter(false, false);
        ResetSpeedBar();
        // Set before the new figures are made, because the fighter whose blow won the wave still
        // calls RoundOver on its way out; the flag keeps that call from judging an enemy side that
        // is still empty.
        changingWave_ = true;
        std::vector<CharacterLogic*> enemies;
        for (const auto& e : enemyWaveCharacters[static_cast<std::size_t>(round)]) enemies.push_back(e.get());
        RefreshCharacterHelp(false, enemies, [this]() {
            RefreshCharacterScale();
            if (curRight.empty()) {
                // No figure of the wave arrived: it counts as beaten.
                changingWave_ = false;
                FightOver(FightEndState::Win);
                return;
            }
            AppearCharacter(false, [this]() {
                changingWave_ = false;
                ResetAimHitCharacter(true);
                ResetSpeedFill();
                for (const auto& f : curRight) f->ResetFirstAtkIndex();
            });
        });
        return;
    }
    // From here on further results, attacks and rounds are refused until the next Open.
    ended_ = true;
    ChangePauseState(true, true);
    auto* player = Logic::LogicContext::Player();
    if (player != nullptr) {
        player->curFightEndState = state;
    }
    if (state == FightEndState::Win) {
        WinRewards();
        // Saved after the rewards so that they are part of the stored profile.
        Mgr::ProfileMgr::Get().Save();
    }
    presenter_.ShowResult(state, Guard([this, state]() {
                              if (fightEndAction) {
                                  // Runs a copy, because the action may call Close, which clears
                                  // fightEndAction while it would still be running.
                                  auto action = fightEndAction;
                                  action(state);
                              }
                          }));
}

void FightField::WinRewards()
{
    auto* player = Logic::LogicContext::Player();
    if (player == nullptr) {
        return;
    }
    player->WinCount += 1;
    for (const auto& e : player->talentBattleReward) {
        player->SetAttr(e.key, e.value, true);
    }
    for (const auto& e : player->TalentBattleRewardFA()) {
        player->SetFightAttr(e.key, e.value, true, false);
    }
    player->r_FightWinCount += 1;
    for (auto& e : player->r_AddIncByFightWinCounts) {
        // The three values are copies, so they are written back below. A gain comes when the
        // countdown drops under 0: with countdown and period 2 it goes 1, 0, -1, pays on the third
        // win and starts again at 2, which means every period + 1 wins.
        auto [countdown, gain, period] = e.value;
        countdown -= 1;
        if (countdown < 0) {
            player->SetFightAttr(FightAttrType::Atk, gain, true, false);
            Logic::LogicContext::ShowTip(Logic::FormatText("{0}：生效，增加{1}点{2}", {TreasureName(e.key), gain, "攻击力"}));
            countdown = period;
        }
        e.value = std::make_tuple(countdown, gain, period);
    }
}

// Tears the fight down and, after a win, pays distance and records the beaten enemies. A second
// call does nothing.
void FightField::Close()
{
    if (!open_) {
        return;
    }
    auto* player = Logic::LogicContext::Player();
    if (player != nullptr) {
        for (const auto& p : player->partners) p->CharacterLogic::r_RandPartnerAddFAttrs.Clear();
    }
    // Figures go before made_ is cleared below, as they hold plain pointers to the shadows and
    // clones it owns.
    ClearHitCharacter(false, true);
    fightEndAction = nullptr;
    Mgr::GameMgr::Instance().ChangePlayerState(Mgr::PlayerState::Normal);
    if (player != nullptr) {
        player->ClearGod();
        player->RecoverFullHp();
        player->ResetExtraFightAttr();
    }
    if (fightEndState == FightEndState::Win && player != nullptr) {
        const int n = player->GetFinishedEveCount();
        // Grows by a tenth of 1200 for each finished eve: none gives 1200, five give 1800.
        const int d = static_cast<int>(std::ceil((n * 0.1 + 1) * 1200));
        const auto partners = player->partners;
        for (const auto& p : partners) {
            p->AddFollowDistance(d);
            p->SetFightDistance(d);
        }
        if (Logic::GeneralInfo::HasInstance()) {
            auto& info = Logic::GeneralInfo::Instance();
            for (const auto& wave : enemyWaveCharacters) {
                for (const auto& e : wave) {
                    const int id = e->Id();
                    const auto& seen = info.defeatAimCharacterId;
                    if (std::find(seen.begin(), seen.end(), id) == seen.end()) {
                        CountProgress(Config::RUnlockConditionType::DefeatAimEnemy, 0, Config::MonsterType::None, id);
                        info.CheckAimTypeAchieve(Config::AchieveActionType::CharacterType_DefeatAimEnemy);
                    }
                    auto& defeated = player->DefeatEnemy();
                    // Ids are kept without duplicates, so two enemies with the same id add one
                    // entry.
                    if (std::find(defeated.begin(), defeated.end(), id) == defeated.end()) {
                        defeated.push_back(id);
                    }
                }
            }
        }
    }
    para_.reset();
    made_.clear();
    open_ = false;
    changingWave_ = false;
    *serial_ += 1;
    if (g_current == this) {
        g_current = nullptr;
    }
}

// Leaves the bars' fill alone: it lifts both pauses and allows the next attack. ResetSpeedBar is
// the one that empties the bars.
void FightField::ResetSpeedFill()
{
    ChangePauseState(false, false);
    _isAtk = false;
}

void FightField::ResetSpeedBar()
{
    for (const auto& f : curLeft) f->ResetSpeedBar();
    for (const auto& f : curRight) f->ResetSpeedBar();
}

void FightField::ChangePauseState(bool left, bool right)
{
    LeftIsPause = left;
    rightIsPause = right;
}

// An empty side counts as not alive, so before figures are placed this is false.
bool FightField::JudgeCharacterAlive(bool isLeft) const
{
    const Side& side = isLeft ? curLeft : curRight;
    return std::any_of(side.begin(), side.end(), [](const auto& f) { return f->IsAlive(); });
}

void FightField::ResetAtkIndex(bool isFirst)
{
    for (const auto* side : {&curLeft, &curRight}) {
        for (const auto& f : *side) {
            if (isFirst) {
                f->ResetFirstAtkIndex();
            } else {
                f->ResetAtkIndex();
            }
            f->ResetAtkRound();
        }
    }
}

// --- the screen's message keys

void FightField::RecoverBaseSkeleton(Logic::CharacterLogic* c)
{
    if (auto* f = FindFigure(c, true)) {
        f->RecoverSkeleton();
    }
}

void FightField::ShowSkillInfo(const Logic::SkillInfoPara& para)
{
    for (const auto& f : curLeft) {
        if (f->curCharacter != nullptr && f->curCharacter->Id() == para.PartnerId) {
            f->ShowSkillInfo(para.Info);
            return;
        }
    }
}

// any_cast matches the exact stored type and not a base class, so a PartnerLogic pointer needs a
// branch of its own. An empty or unknown payload falls to the version without arguments.
void FightField::PartnerSkillTakeEffect(const std::any& payload)
{
    if (const auto* para = std::any_cast<LimitConPara>(&payload)) {
        PartnerSkillTakeEffect(*para);
    } else if (const auto* c = std::any_cast<CharacterLogic*>(&payload)) {
        PartnerSkillTakeEffect(*c);
    } else if (const auto* p = std::any_cast<PartnerLogic*>(&payload)) {
        PartnerSkillTakeEffect(static_cast<CharacterLogic*>(*p));
    } else {
        PartnerSkillTakeEffect();
    }
}

void FightField::PartnerSkillTakeEffect()
{
    if (auto* player = Logic::LogicContext::Player()) player->PartnerSkillTakeEffect();
}

void FightField::PartnerSkillTakeEffect(Logic::CharacterLogic* c)
{
    if (auto* player = Logic::LogicContext::Player()) player->PartnerSkillTakeEffect(c);
}

void FightField::PartnerSkillTakeEffect(const Logic::LimitConPara& para)
{
    if (auto* player = Logic::LogicContext::Player()) player->PartnerSkillTakeEffect(para);
}

void FightField::RefreshCharacterHpInfo(Logic::CharacterLogic* c)
{
    if (auto* f = FindFigure(c, false)) {
        f->RefreshCurHpInfo();
    }
}

// Looks on both sides; a character without a figure is ignored.
void FightField::HurtAni(const HurtPara& para)
{
    if (auto* f = FindFigure(para.HurtCharacter, false)) {
        f->HurtAni(para.AtkCharacter, para.Damage, para.IsCrit);
    }
}

// --- placing

// Starting places by the size of a side (our side mirrors x). Sides of more than five keep the
// five-figure layout for their first five and stand the rest in further columns behind it, 230 apart,
// three to a column at heights 240, 0 and -240.
std::optional<Engine::Vector2> FightField::PositionFor(int count, int index, bool isLeft)
{
    static const Engine::Vector2 table[5][5] = {
        {{775, 0}},
        {{675, 165}, {675, -165}},
        {{675, 165}, {675, -165}, {905, 0}},
        {{675, 165}, {675, -165}, {905, 240}, {905, 0}},
        {{675, 165}, {675, -165}, {905, 240}, {905, 0}, {905, -240}},
    };
    if (count <= 0 || index < 0 || index >= count) {
        return std::nullopt;
    }
    Engine::Vector2 p;
    if (count <= 5) {
        p = table[count - 1][index];
    } else if (index < 5) {
        p = table[4][index];
    } else {
        static const float heights[3] = {240, 0, -240};
        const int j = index - 5;
        // Index 7 gives j 2, so x is 1135 at height -240; index 8 gives j 3 and opens the next
        // column at x 1365, height 240.
        p = Engine::Vector2(905.f + 230.f * static_cast<float>(1 + j / 3), heights[j % 3]);
    }
    if (isLeft) {
        p.x = -p.x;
    }
    return p;
}

float FightField::BodyScale(float bodyRate)
{
    // The curve has a pole near 0.059 and no value at 0 or below.
    const double b = bodyRate >= 0.1f ? bodyRate : 0.1f;
    // A body rate of 1 has a logarithm of 0 and gives 1 / 2.4, about 0.42; the lower bound of 0.1
    // gives about 0.23.
    return static_cast<float>(b / (0.85 * std::log(b) + 2.4));
}

// The figure joins its side when the presenter delivers the view, not before. Without a view or a
// character it is dropped, but done still runs so that the chain of figures goes on. sideGain is
// true for a team placed by CreateMany and false for a fighter brought in by AutoChangePlayerPart.
void FightField::CreateOne(bool isLeft, Logic::CharacterLogic* c, bool sideGain, std::function<void()> done)
{
    auto fig = std::make_shared<HitCharacter>(*this, c, isLeft);
    const auto token = std::weak_ptr<int>(serial_);
    const int serial = *serial_;
    presenter_.CreateFigure(*fig, [this, token, serial, fig, isLeft, c, sideGain, done](HitCharacterView* view) {
        if (!Valid(token, serial)) {
            // The presenter is reached through this field, so it may be used just while the token
            // shows that the field still exists.
            if (view != nullptr && token.lock()) presenter_.DestroyFigure(*fig);
            return;
        }
        if (view != nullptr && c != nullptr) {
            fig->SetView(view);
            if (isLeft && sideGain && c->JudgeHasSpecialAttr(SpecialFightAttr::AtkToDef)) {
                // Added before RefreshCurHpInfo below, so the first display already shows the
                // shield.
                c->curDefence += c->GetFightAttr(FightAttrType::Atk);
            }
            fig->InitSpecialEffect(c);
            fig->_isBaseAni = dynamic_cast<PlayerLogic*>(c) != nullptr || !c->JudgeHasSpecialAttr(SpecialFightAttr::ActPartner);
            fig->bodyRate = c->BodyRate;
            fig->RefreshCurHpInfo();
            fig->InitBar();
            (isLeft ? curLeft : curRight).push_back(fig);
        }
        if (done) done();
    });
}

// Creates the figures one after another, each from the callback of the one before, so the side
// keeps the order of the list even if views arrive late.
void FightField::CreateMany(bool isLeft, std::vector<Logic::CharacterLogic*> characters, std::size_t index,
                            std::function<void()> done)
{
    if (index >= characters.size()) {
        if (done) done();
        return;
    }
    // Read out before the list is moved into the callback.
    auto* c = characters[index];
    CreateOne(isLeft, c, true, [this, isLeft, characters = std::move(characters), index, done]() mutable {
        CreateMany(isLeft, std::move(characters), index + 1, std::move(done));
    });
}

// Places are given after the last figure, because the layout depends on how many really arrived.
void FightField::RefreshCharacterHelp(bool isLeft, std::vector<Logic::CharacterLogic*> characters, std::function<void()> done)
{
    CreateMany(isLeft, std::move(characters), 0, [this, isLeft, done]() {
        RefreshCharacterPos(isLeft);
        if (done) done();
    });
}

// Brings in our side, then the enemies, then lets them appear. The half-second wait equals the
// length of the entrance; after it the strike counts are reset and the bars released.
void FightField::RefreshCharacter(std::vector<Logic::CharacterLogic*> ours, std::vector<Logic::CharacterLogic*> enemies)
{
    // A lone player is brought in by the next-fighter step, which lets its figures appear itself.
    const bool oursByStep = ours.empty() || (ours.size() == 1 && dynamic_cast<PlayerLogic*>(ours.front()) != nullptr);
    auto finish = [this, oursByStep]() {
        RefreshCharacterScale();
        if (!oursByStep) {
            AppearCharacter(true, nullptr);
        }
        AppearCharacter(false, nullptr);
        ResetAimHitCharacter(true);
        ResetAimHitCharacter(false);
        presenter_.Wait(0.5f, Guard([this]() {
                            ResetAtkIndex(true);
                            ChangePauseState(false, false);
                        }));
    };
    auto enemySide = [this, enemies = std::move(enemies), finish]() {
        if (enemies.empty()) {
            finish();
        } else {
            RefreshCharacterHelp(false, enemies, finish);
        }
    };
    if (!oursByStep) {
        RefreshCharacterHelp(true, std::move(ours), enemySide);
    } else {
        // The fighter's arrival is not waited for; the enemy side is started right after this
        // call.
        AutoChangePlayerPart([](bool) {});
        enemySide();
    }
}

void FightField::RefreshCharacterPos(bool isLeft)
{
    const Side& side = isLeft ? curLeft : curRight;
    const int count = static_cast<int>(side.size());
    for (int i = 0; i < count; ++i) {
        if (const auto p = PositionFor(count, i, isLeft)) {
            auto& f = side[static_cast<std::size_t>(i)];
            f->pos = *p;
            if (f->View() != nullptr) f->View()->SetPosition(*p);
        }
    }
}

void FightField::RefreshCharacterScale()
{
    for (const auto* side : {&curLeft, &curRight}) {
        for (const auto& f : *side) {
            f->bodyRate = BodyScale(f->curCharacter != nullptr ? f->curCharacter->BodyRate : 1.f);
            if (f->View() != nullptr) f->View()->RefreshExtraRate(f->bodyRate);
        }
    }
}

// PositionFor gives the starting places outside; this moves the side 500 towards the middle, so
// 675 becomes 175. pos holds the destination at once while the view takes half a second. The
// callback runs for each figure that arrives, not once per side, and not at all for an empty side.
void FightField::AppearCharacter(bool isLeft, std::function<void()> callback)
{
    const Side& side = isLeft ? curLeft : curRight;
    const float dx = isLeft ? 500.f : -500.f;
    for (const auto& f : side) {
        f->pos.x += dx;
        HitCharacter* fig = f.get();
        // Guarded twice: the outer check covers the fight, the inner one this figure, which may be
        // replaced during its entrance.
        auto arrived = Guard(fig->Guard([this, fig, isLeft, callback]() {
            fig->SetPrePos();
            fig->aimCharacters = isLeft ? &curRight : &curLeft;
            if (callback) callback();
        }));
        if (f->View() != nullptr) {
            f->View()->MoveBy(dx, 0.5f, std::move(arrived));
        } else {
            presenter_.Wait(0.5f, std::move(arrived));
        }
    }
}

void FightField::ResetAimHitCharacter(bool isLeft)
{
    for (const auto& f : isLeft ? curLeft : curRight) {
        f->aimCharacters = isLeft ? &curRight : &curLeft;
    }
}

// Replaces our side with the next usable fighter and reports whether there was one. If none is
// left, done gets false and the old figures stay. The places are set afresh from the table, so the
// entrance starts from the same point each time.
void FightField::AutoChangePlayerPart(std::function<void(bool)> done)
{
    auto* player = Logic::LogicContext::Player();
    CharacterLogic* fighter = player != nullptr ? player->GetNextUsefulPartner() : nullptr;
    if (fighter == nullptr) {
        if (done) done(false);
        return;
    }
    ClearHitCharacter(true, false);
    const bool isPlayer = fighter == player;
    auto placed = [this, player, isPlayer, done]() {
        // Created as player, first clone, second clone; moving the front one to the end puts the
        // player in the third place, behind the two.
        if (isPlayer && curLeft.size() > 1) {
            // The player stands behind its clones.
            auto front = curLeft.front();
            curLeft.erase(curLeft.begin());
            curLeft.push_back(front);
        }
        RefreshCharacterPos(true);
        RefreshCharacterScale();
        ResetSpeedBar();
        AppearCharacter(true, nullptr);
        ResetAimHitCharacter(true);
        ResetAimHitCharacter(false);
        if (isPlayer && !player->partners.empty()) {
            // Slightly longer than the half-second entrance, so the first figure has arrived
            // before its turn.
            presenter_.Wait(0.6f, Guard([this, done]() {
                                if (!curLeft.empty()) {
                                    auto& first = curLeft.front();
                                    // The returned attack is dropped on purpose of the bar alone:
                                    // it is now full, so the next step of our side that Update
                                    // makes starts the attack.
                                    first->RefreshSpeedBar(0, true);
                                    if (first->curCharacter != nullptr) first->curCharacter->ResetAtkCount();
                                }
                                if (done) done(true);
                            }));
            return;
        }
        if (done) done(true);
    };
    CreateOne(true, fighter, false, [this, player, isPlayer, placed]() {
        if (!isPlayer || !player->CheckHasCopySelfTalent()) {
            placed();
            return;
        }
        auto first = CreateClone();
        // The figure gets a plain pointer; made_ keeps the clone alive until Close or the next
        // Open.
        CreateOne(true, first.get(), false, [this, placed]() {
            auto second = CreateClone();
            CreateOne(true, second.get(), false, placed);
        });
    });
}

// isAll clears both sides and overrides isLeft; otherwise just the side named by isLeft goes.
void FightField::ClearHitCharacter(bool isLeft, bool isAll)
{
    if (isLeft || isAll) {
        for (const auto& f : curLeft) Retire(f);
        curLeft.clear();
    }
    if (!isLeft || isAll) {
        for (auto it = curRight.rbegin(); it != curRight.rend(); ++it) Retire(*it);
        curRight.clear();
    }
}

// --- what items, skills and other panels reach

void FightField::TakeEffectByType(Config::BabelEffectType type, int valueX, float valueY)
{
    // Items act on standing enemies only: a fallen one is neither hit nor counted again.
    const auto living = Living(curRight);
    if (living.empty()) {
        return;
    }
    // valueX is the number of targets: with 3 standing and valueX 2, two are drawn at random; with
    // 2 or fewer standing, all are hit.
    const auto targets =
        static_cast<int>(living.size()) <= valueX ? living : Mgr::GameMgr::GetRandDatasList(valueX, living, false);
    for (const auto& t : targets) {
        CharacterLogic* c = t->curCharacter;
        switch (type) {
        // Goes through Hurt, so DefRate and the TurnDamage skills apply, with no attacker to note.
        case Config::BabelEffectType::HurtRandEnemy: t->Hurt(static_cast<int>(valueY), nullptr); break;
        // valueY is the share of the shield that is lost, and fractions are cut off: 0.5 of a
        // shield of 9 leaves 4.
        case Config::BabelEffectType::BreakEnemyShield:
            // The shield of this fight breaks; the lasting Defence stays.
            c->curDefence = static_cast<int>((1 - valueY) * static_cast<float>(c->curDefence));
            t->RefreshCurHpInfo();
            break;
        // Takes HP directly, past DefRate and shield. A character with NearDeath is left at 1 HP
        // once and loses the flag.
        case Config::BabelEffectType::ReduceRandEnemyHp:
            c->CurFightHp -= static_cast<int>(valueY);
            if (c->CurFightHp <= 0) {
                if (c->NearDeath) {
                    c->NearDeath = false;
                    c->CurFightHp = 1;
                } else {
                    c->Dead();
                }
            }
            t->RefreshCurHpInfo();
            t->DeadCheck();
            break;
        default: break;
        }
    }
}

// Paused figures gain no bar and start no attack until Update has counted the time down. A count
// of 0 or less does nothing.
void FightField::PauseRandCountEnemyAction(int count, float pauseTime)
{
    const auto living = Living(curRight);
    const int n = std::min(count, static_cast<int>(living.size()));
    if (n <= 0) {
        return;
    }
    for (const auto& f : Mgr::GameMgr::GetRandDatasList(n, living, false)) {
        f->SetPauseActionLeftTime(pauseTime);
    }
}

void FightField::SetCurChoosePartnerFightAttr(Logic::FightAttrType attrType, float addValue)
{
    const auto living = Living(curLeft);
    if (living.empty()) {
        return;
    }
    const auto fig = Mgr::GameMgr::GetRandData(living);
    // A fight-only gain: HP heals the current fight HP (capped), Defence adds to the current shield.
    fig->curCharacter->SetExtraFightAttr(attrType, static_cast<int>(addValue), true);
    fig->RefreshCurHpInfo();
}

// Counts over the waves as given to Open and returns at least 1, also when there are none.
int FightField::GetEnemyCount() const
{
    int count = 0;
    for (const auto& wave : enemyWaveCharactersHelp) {
        if (wave) count += static_cast<int>(wave->size());
    }
    return std::max(count, 1);
}

// Gives the opposing side as seen from c. A character that is neither a player nor one of the
// player's partners, null included, is taken for an enemy and gets the player and partners; clones
// are players and get the wave.
std::vector<Logic::CharacterLogic*> FightField::GetAimEmemies(Logic::CharacterLogic* c) const
{
    std::vector<CharacterLogic*> result;
    auto* player = Logic::LogicContext::Player();
    const bool isPlayer = dynamic_cast<PlayerLogic*>(c) != nullptr;
    bool isOurPartner = false;
    if (player != nullptr && c != nullptr) {
        isOurPartner = std::any_of(player->partners.begin(), player->partners.end(), [c](const auto& p) { return p.get() == c; });
    }
    if (!isPlayer && !isOurPartner) {
        if (player != nullptr) {
            result.push_back(player);
            for (const auto& p : player->partners) result.push_back(p.get());
        }
        return result;
    }
    // The wave on screen, counted among the kept waves.
    if (enemyWaveCharacters.empty()) {
        return result;
    }
    // round matches the wave on screen during a fight. After the final win it equals the number of
    // waves, so the first wave is used to stay in range.
    const std::size_t index =
        round < static_cast<int>(enemyWaveCharacters.size()) && round >= 0 ? static_cast<std::size_t>(round) : 0;
    for (const auto& e : enemyWaveCharacters[index]) result.push_back(e.get());
    return result;
}

// Builds a separate partner from the record of the same id. If its AtkSpeed reads 0, InitBar gives
// it the random basic speed. Returns null when no record exists, and Open then adds nothing.
std::shared_ptr<Logic::CharacterLogic> FightField::CreateShadow(int id)
{
    const auto* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id);
    if (record == nullptr) {
        Engine::Log::Warning("No partner record " + std::to_string(id) + " for a shadow; it stays away.");
        return nullptr;
    }
    auto shadow = std::make_shared<PartnerLogic>();
    shadow->Init(*record, true);
    shadow->SetFightAttr(FightAttrType::AtkAimCount, 0, false, false);
    shadow->SetFightAttr(FightAttrType::AtkSpeed, 0, false, false);
    shadow->ResetDefence();
    made_.push_back(shadow);
    return shadow;
}

// Copies the player with HP cut to 60 percent, rounded up: a limit of 101 gives 61. The other
// fight values are taken as the player's GetFightAttr reports them now, so later changes to the
// player do not reach the clone through them.
std::shared_ptr<Logic::CharacterLogic> FightField::CreateClone()
{
    auto* player = Logic::LogicContext::Player();
    if (player == nullptr) {
        return nullptr;
    }
    auto clone = std::make_shared<PlayerLogic>(*player);
    auto& base = static_cast<CharacterLogic&>(*clone);
    clone->SetId(player->Id());
    const int limit = static_cast<int>(std::ceil(0.6 * player->GetFightAttr(FightAttrType::HpLimit)));
    // The qualified call runs the base class version directly, bypassing PlayerLogic's own if it
    // has one.
    base.CharacterLogic::SetFightAttr(FightAttrType::HpLimit, limit, false, false);
    base.CharacterLogic::SetFightAttr(FightAttrType::Hp, limit, false, false);
    clone->CurFightHp = clone->GetFightAttr(FightAttrType::Hp);
    clone->CharacterLogic::SetName(Logic::FormatText("{0}(分身)", {player->Name()}));
    clone->BodyRate = player->BodyRate;
    for (const auto type : {FightAttrType::Atk, FightAttrType::Defence, FightAttrType::AtkAimCount, FightAttrType::AtkSpeed,
                            FightAttrType::Crit, FightAttrType::CritDamage}) {
        base.CharacterLogic::SetFightAttr(type, player->GetFightAttr(type), false, false);
    }
    made_.push_back(clone);
    return clone;
}

} // namespace Halvek::Fight
