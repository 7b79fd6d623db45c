#pragma once

#include "challenges/FightPara.h"
#include "data/config/ConfigEnums.h"
#include "data/logic/BabelEffectLogic.h"
#include "data/logic/LogicEnums.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/RunStateParas.h"
#include "engine/core/Math.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Halvek::Fight {

// The rules of a fight, apart from how it looks. `FightField` is the fight screen's rule half (sides,
// waves, rounds, the end and its rewards, the helpers items and skills call); `HitCharacter` is one
// fighter's rule half (targets, volleys, strikes, damage). Everything that shows or takes time goes
// through the views: the fight screen draws figures and plays their moves; the headless presenter only
// keeps time, so tests and benchmarks run the very same rules.

class FightField;
class HitCharacter;

enum class FightState { Waiting = 0, Atk = 1, Hurt = 2 };

// From a full action bar (State false) or the start button (State true) to FightField::TriggerAtk.
struct AtkPara {
    bool State = false;
    HitCharacter* CurHitCharacter = nullptr;
    std::function<void()> FinishAc;

    AtkPara& SetState(bool state)
    {
        State = state;
        return *this;
    }
    AtkPara& SetCurHitCharacter(HitCharacter* c)
    {
        CurHitCharacter = c;
        return *this;
    }
    AtkPara& SetFinishAction(std::function<void()> ac)
    {
        FinishAc = std::move(ac);
        return *this;
    }
};

// A guard partner's share of a hit, shown on its figure ("FightPanelHurtAni").
struct HurtPara {
    HitCharacter* AtkCharacter = nullptr;
    Logic::CharacterLogic* HurtCharacter = nullptr;
    float Damage = 0;
    bool IsCrit = false;

    HurtPara& SetAtkCharacter(HitCharacter* c)
    {
        AtkCharacter = c;
        return *this;
    }
    HurtPara& SetHurtCharacter(Logic::CharacterLogic* c)
    {
        HurtCharacter = c;
        return *this;
    }
    HurtPara& SetDamage(float d)
    {
        Damage = d;
        return *this;
    }
    HurtPara& SetCritState(bool crit)
    {
        IsCrit = crit;
        return *this;
    }
};

// How one figure looks and moves. Every callback is called once, later, never inside the call that
// was given it; a destroyed figure calls none.
class HitCharacterView {
public:
    virtual ~HitCharacterView() = default;
    // Anchored position in its side's parent, and the body's scale rate (mirrored for an enemy).
    virtual void SetPosition(Engine::Vector2 pos) = 0;
    virtual void RefreshExtraRate(float rate) = 0;
    // A linear move by dx over `seconds` (the appearing move).
    virtual void MoveBy(float dx, float seconds, std::function<void()> done) = 0;
    // "Walk" looping to `pos` over 0.3 s, then "Attack" once: onEvent for each of its events (by name),
    // onComplete when it has played.
    virtual void AtkAni(Engine::Vector2 pos, std::function<void(const std::string&)> onEvent,
                        std::function<void()> onComplete) = 0;
    // Back to `home` over 0.5 s (out-circular); done on arrival.
    virtual void MoveBack(Engine::Vector2 home, std::function<void()> done) = 0;
    // Knock-back away from `from` and the hurt number (`curHurtValue` of the figure).
    virtual void HurtAni(Engine::Vector2 from, Engine::Vector2 home, float shownDamage, bool isCrit) = 0;
    // "Die" once, bars hidden, behind its siblings; playDie false keeps the body as it is.
    virtual void Fall(bool playDie) = 0;
    virtual void Idle() = 0;
    virtual void RefreshHpInfo(int hp, int hpLimit, int defence) = 0;
    virtual void RefreshBar(float fill) = 0;
    virtual void ShowSkillInfo(const std::string& info) = 0;
    // Shows the character's own look again (after a borrowed one).
    virtual void RecoverSkeleton() = 0;
};

// The field's side of the looks: figures, waits in scaled time and the result tip.
class FightPresenter {
public:
    virtual ~FightPresenter() = default;
    // A figure for `fighter` on its side (template, side, body rate, the character's look, name and
    // bars): done with its view, or with null when nothing arrived.
    virtual void CreateFigure(HitCharacter& fighter, std::function<void(HitCharacterView*)> done) = 0;
    virtual void DestroyFigure(HitCharacter& fighter) = 0;
    virtual void Wait(float seconds, std::function<void()> done) = 0;
    // The result tip appears (frame, text, fade, scale), the game speed goes back to 1, the music stops
    // and the result sound plays; done when the tip has appeared and can be tapped.
    virtual void ShowResult(FightEndState state, std::function<void()> done) = 0;
};

// One fighter's rules. Owned by the field; the view is the presenter's.
class HitCharacter {
public:
    HitCharacter(FightField& field, Logic::CharacterLogic* character, bool partner);
    ~HitCharacter();
    HitCharacter(const HitCharacter&) = delete;
    HitCharacter& operator=(const HitCharacter&) = delete;

    Logic::CharacterLogic* CurCharacter() const { return curCharacter; }
    bool IsPartner() const { return isPartner; }
    HitCharacterView* View() const { return view; }
    void SetView(HitCharacterView* v) { view = v; }
    FightField& Field() const { return field_; }

    // --- set up
    // Disarm hold and near death from the character's special fight attributes.
    void InitSpecialEffect(Logic::CharacterLogic* c);
    // The action bar: drawn base speed, AtkSpeed or the fixed AtkToDef speed, starting fill.
    void InitBar();
    void SetPrePos();

    // --- the bar
    // Null when there is no character, it is dead or frozen; else the attack once the bar is full.
    std::optional<AtkPara> RefreshSpeedBar(float dt, bool attackDir);
    void ResetSpeedBar();
    float PauseActionLeftTime() const { return pauseActionLeftTime; }
    void SetPauseActionLeftTime(float t) { pauseActionLeftTime = t; }

    // --- an attack round
    void SetAddForceState(bool state, bool atk);
    void SetVelocity();
    void AtkNextEnemy();
    std::vector<int> GetEnemiesIndex() const;
    void AtkAni(HitCharacter* aim);
    void MoveBack();
    void AtkEvent(const std::string& eventName);
    void Hurt(int value, HitCharacter* attacker);
    void ChangeFightState(FightState state);
    void DeadCheck();
    void ResetAtkIndex();
    void ResetFirstAtkIndex();
    void ResetAtkRound();
    bool IsAlive() const;

    // --- display
    void HurtAni(HitCharacter* attacker, bool isCrit);
    void HurtAni(HitCharacter* attacker, float dmg, bool isCrit);
    void RefreshCurHpInfo();
    void RefreshHpInfo(int hp, int hpLimit);
    void ShowSkillInfo(const std::string& info);
    void RecoverSkeleton();

    // --- rule state
    Logic::CharacterLogic* curCharacter = nullptr;
    bool isPartner = false;
    // The other side's list.
    const std::vector<std::shared_ptr<HitCharacter>>* aimCharacters = nullptr;
    int _curAtkIndex = 0;
    std::vector<int> _atkIndexes;
    HitCharacter* _curAimCharacter = nullptr;
    FightState _curFightState = FightState::Waiting;
    bool HasDisarm = false;
    float pauseActionLeftTime = 0;
    float curHurtValue = 0;
    // The action bar: fill 0..1, fill per unit of dt.
    float fill = 0;
    float atkSpeed = 0;
    // Anchored positions: where it stands now (as the rules placed it) and home.
    Engine::Vector2 pos{};
    Engine::Vector2 prePos{};
    float bodyRate = 1;
    bool _isBaseAni = true;
    // Counted once when it falls.
    bool deathCounted = false;

private:
    friend class FightField;
    // Wraps a view callback so that it does nothing once this figure is gone.
    std::function<void()> Guard(std::function<void()> fn);
    bool IsAim(const HitCharacter* c) const;
    // The figure has left the field: its pending callbacks do nothing from now on.
    void Retire();

    FightField& field_;
    HitCharacterView* view = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The fight screen's rules: opened with a bag, stepped each frame, closed once.
class FightField {
public:
    using Side = std::vector<std::shared_ptr<HitCharacter>>;

    explicit FightField(FightPresenter& presenter);
    ~FightField();
    FightField(const FightField&) = delete;
    FightField& operator=(const FightField&) = delete;

    // The field of the open fight screen, or null.
    static FightField* Current();

    // The rule steps of opening: cleared figures, Draw, the fight counter, the waves, defences, effects,
    // skills, treasures, shadows, placing. With every wave empty the fight ends at once as a win.
    void Open(FightPara para);
    // One frame of `scaledDt` seconds: frozen figures thaw, our bars, then the enemies' (dt 2 × scaledDt).
    void Update(float scaledDt);
    // The rule steps of closing: partner maps emptied, figures destroyed, player state, HP and extras
    // recovered, and for a win the distances and the defeated enemies. The screen sends its message after.
    void Close();

    bool IsOpen() const { return open_; }
    bool Ended() const { return ended_; }
    FightEndState fightEndState = FightEndState::Draw;
    int round = 0;
    int playerFightRound = 3;
    // Runs with the result once the tip has appeared (the bag's end action).
    std::function<void(FightEndState)> fightEndAction;

    // --- rounds and the end
    void TriggerAtk(AtkPara para);
    void StartHit();
    void RoundOver();
    void CheckFightIsOver();
    void FightOver(FightEndState state);
    void ResetSpeedFill();
    void ResetSpeedBar();
    void ChangePauseState(bool left, bool right);
    bool JudgeCharacterAlive(bool isLeft) const;
    void ResetAtkIndex(bool isFirst);

    // --- the screen's message keys
    void RecoverBaseSkeleton(Logic::CharacterLogic* c);
    void ShowSkillInfo(const Logic::SkillInfoPara& para);
    void PartnerSkillTakeEffect(const std::any& payload);
    void PartnerSkillTakeEffect();
    void PartnerSkillTakeEffect(Logic::CharacterLogic* c);
    void PartnerSkillTakeEffect(const Logic::LimitConPara& para);
    void RefreshCharacterHpInfo(Logic::CharacterLogic* c);
    void HurtAni(const HurtPara& para);

    // --- placing
    void RefreshCharacter(std::vector<Logic::CharacterLogic*> ours, std::vector<Logic::CharacterLogic*> enemies);
    void RefreshCharacterHelp(bool isLeft, std::vector<Logic::CharacterLogic*> characters, std::function<void()> done);
    void RefreshCharacterPos(bool isLeft);
    void RefreshCharacterScale();
    void AppearCharacter(bool isLeft, std::function<void()> callback);
    void ResetAimHitCharacter(bool isLeft);
    void AutoChangePlayerPart(std::function<void(bool)> done);
    void ClearHitCharacter(bool isLeft, bool isAll);
    // Starting place of figure `index` of a side of `count` (x negative for our side); nullopt leaves it.
    static std::optional<Engine::Vector2> PositionFor(int count, int index, bool isLeft);
    // The body's scale rate for a character's BodyRate.
    static float BodyScale(float bodyRate);

    // --- what items, skills and other panels reach
    void TakeEffectByType(Config::BabelEffectType type, int valueX, float valueY);
    void PauseRandCountEnemyAction(int count, float pauseTime);
    void SetCurChoosePartnerFightAttr(Logic::FightAttrType attrType, float addValue);
    int GetEnemyCount() const;
    std::vector<Logic::CharacterLogic*> GetAimEmemies(Logic::CharacterLogic* c) const;
    std::shared_ptr<Logic::CharacterLogic> CreateShadow(int id);
    // Two copies of the player for the copy-self talent.
    std::shared_ptr<Logic::CharacterLogic> CreateClone();

    // The tower-item effects active in this fight; emptied when a fight opens, kept after it closes.
    static std::map<Config::BabelEffectType, std::shared_ptr<Logic::BabelEffectLogic>>& BabelItemEffects();

    // --- state the screen and tests read
    Side curLeft;
    Side curRight;
    bool LeftIsPause = false;
    bool rightIsPause = false;
    bool _isAtk = false;
    HitCharacter* curAtkCharacter = nullptr;
    const FightPara* CurFightPara() const { return para_ ? &*para_ : nullptr; }
    const std::vector<FightPara::Wave>& EnemyWaveCharacters() const { return enemyWaveCharacters; }
    FightPresenter& Presenter() const { return presenter_; }

private:
    void AddAllWaveEnemies();
    void RandPartnerAddFAttrs();
    void WinRewards();
    void EndCheck(bool ourAlive);
    // Wraps a presenter callback so that it does nothing once the fight it belongs to is closed.
    std::function<void()> Guard(std::function<void()> fn);
    // Whether a callback made under `serial` may still run: the field exists and that fight is current.
    static bool Valid(const std::weak_ptr<int>& token, int serial);
    // One figure for `c` on a side (null view: no figure), then `done`.
    void CreateOne(bool isLeft, Logic::CharacterLogic* c, bool sideGain, std::function<void()> done);
    void CreateMany(bool isLeft, std::vector<Logic::CharacterLogic*> characters, std::size_t index, std::function<void()> done);
    void Retire(const std::shared_ptr<HitCharacter>& fig);
    void PurgeRetired();
    void StepSide(bool isLeft, float dt);
    HitCharacter* FindFigure(const Logic::CharacterLogic* c, bool oursOnly) const;
    std::vector<std::shared_ptr<HitCharacter>> Living(const Side& side) const;

    FightPresenter& presenter_;
    std::optional<FightPara> para_;
    std::vector<std::optional<FightPara::Wave>> enemyWaveCharactersHelp;
    std::vector<FightPara::Wave> enemyWaveCharacters;
    // Shadows and clones: characters the fight made and owns.
    std::vector<std::shared_ptr<Logic::CharacterLogic>> made_;
    // Figures taken off the field, kept until no call of theirs can be running.
    std::vector<std::shared_ptr<HitCharacter>> retired_;
    bool open_ = false;
    bool ended_ = false;
    // The next wave is being created: end checks wait for it.
    bool changingWave_ = false;
    // A new token per opening: callbacks of an earlier fight do nothing.
    std::shared_ptr<int> serial_ = std::make_shared<int>(0);
};

} // namespace Halvek::Fight
