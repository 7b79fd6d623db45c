#pragma once

#include "data/logic/HitDraEffectLogic.h"
#include "engine/core/Math.h"

#include <array>
#include <functional>
#include <vector>

namespace Halvek {

enum class DragonAreaType { Head = 0, BrokenHead = 1, Jellyfish = 2 };

// The type's own name, as the head sprites are keyed ("Dragon_Head").
const char* DragonAreaName(DragonAreaType type);

// One hole of the board without its pictures: the head that is up in it, where the head stands, and
// the moves it makes. A head rises at once and begins to sink a second (plus the hold bonus) after it
// came up; a hit outside fever shakes it, counts once and sends it down, a hit in fever holds it up for
// the hold time and lets every further hit count again.
class DragonHole {
public:
    static constexpr float kDownY = -350.f;
    static constexpr float kUpY = -78.f;
    static constexpr float kMoveDura = 0.3f;
    static constexpr float kShowDura = 1.f;
    static constexpr float kShakeDura = 0.15f;

    // What the hole hands on when a hit on it is to count.
    using HitSender = std::function<void(DragonAreaType)>;

    void ShowMonster(DragonAreaType type, float extraDur);
    // The hit of a swing that landed here; false when no head is up or this head has already counted.
    bool HitMonster(bool isIntensify, float hd, const HitSender& send);
    void Update(float dt, const HitSender& send);
    void ResetPara();

    bool IsShowing() const { return isShowing_; }
    DragonAreaType CurType() const { return curType_; }
    bool IsClicked() const { return isClicked_; }
    bool IsHang() const { return isHang_; }
    float HangDuration() const { return hangDuration_; }
    bool HitTipShown() const { return hitTip_; }
    float IconY() const { return y_; }
    // Seconds the running shake has had, or a negative number when none runs.
    float ShakeTime() const { return shaking_ ? shakeTime_ : -1.f; }

    Engine::Vector2 position;
    float GetDistance(Engine::Vector2 pos) const;

private:
    // A linear move of the head's height that may wait before it begins; it starts from wherever the
    // head is then.
    struct Move {
        bool active = false;
        bool started = false;
        float delay = 0.f;
        float from = 0.f;
        float to = 0.f;
        float elapsed = 0.f;
        enum class Then { Nothing, ShowTip, Reset } then = Then::Nothing;
        bool hideTipAtStart = false;
    };
    void Descend(float delay, bool hideTipAtStart);
    void StopMoves();
    void StepMove(Move& move, float dt);
    void HideTip();

    bool isShowing_ = false;
    DragonAreaType curType_ = DragonAreaType::Head;
    bool isClicked_ = false;
    bool isHang_ = false;
    float hangDuration_ = 0.f;
    bool hitTip_ = false;
    float y_ = kDownY;
    Move rise_;
    Move fall_;
    bool shaking_ = false;
    float shakeTime_ = 0.f;
    bool sendAfterShake_ = false;
};

// One game of the dragon whack without its widgets, run on whatever clock calls Update: five holes,
// a dragon of 20 hit points, 5 morale, 25 seconds, the recharge that starts a 1.5 s fever at 5 head
// hits in a row, and the money a game played at a building earns. The panel hears what it must show
// through the hooks.
class HitDragonGame {
public:
    static constexpr int kHoleCount = 5;
    static constexpr int kMonsterHp = 20;
    static constexpr int kMorale = 5;
    static constexpr int kRechargeLimit = 5;
    static constexpr int kDuration = 25;
    static constexpr int kRedFrom = 5;
    static constexpr float kHitRange = 260.f;
    static constexpr float kHoldTime = 2.f;
    static constexpr float kFeverDura = 1.5f;
    static constexpr float kShowWaitMin = 0.3f;
    static constexpr float kShowWaitMax = 1.f;
    static constexpr float kItemEvery = 2.f;

    struct Hooks {
        // A hole's hit that is to count; unset, it counts at once (HitMonster).
        DragonHole::HitSender sendHit;
        std::function<void(int hole)> onShowMonster;
        std::function<void(bool needAni)> onHp;
        std::function<void(bool needAni)> onMorale;
        std::function<void(bool needAni)> onRecharge;
        std::function<void()> onFeverStart;
        std::function<void()> onFeverEnd;
        std::function<void()> onWarning;
        std::function<void()> onTime;
        std::function<void()> onCreateItem;
        std::function<void(bool isSuc)> onOver;
    };
    Hooks hooks;

    // The money rules of the configuration (RechargeReward per RechargeCount head hits).
    void SetComboReward(int rechargeReward, int rechargeCount)
    {
        rechargeReward_ = rechargeReward;
        rechargeCount_ = rechargeCount;
    }

    // A new game at the opening: counters, the dragon, the clock, empty holes; nothing runs yet.
    void ResetPara();
    // The play begins: the clock, the item loop, the head loop and the effect loop.
    void StartGame();
    // A closed panel's game stops where it is.
    void Stop() { running_ = false; }
    void Update(float dt);

    enum class SwingResult { Miss, Empty, Hit };
    // The strike of a swing at `pos` (the hammer's place in the tap area's space).
    SwingResult CheckHit(Engine::Vector2 pos);
    // A hit that counts, by the type of what was hit; it still lowers the dragon after the end.
    void HitMonster(DragonAreaType type);
    // For the template's controls: damage without an end check, and recharge outside fever.
    void HitMonster(int value);
    void AddRechargeValue(int value);
    bool IsRechargeLimit() const { return rechargeValue_ > 4; }
    void PickItem() { ++getItemCount_; }
    // The first end wins; gives whether this one did.
    bool OverGame(bool isSuc);
    // Pays the head hits since the last settlement, in whole combos.
    void DealCombo();
    // What a won building game pays.
    int GetReward(int baseReward, int getItemReward, int intensifyAtkReward) const;

    float GetEffectValueByType(Config::HitDraEffectType type) const;
    void AddHitDraEffect(const Logic::HitDraEffectLogic& logic) { effects_.push_back(logic); }
    void ClearHitDraEffect() { effects_.clear(); }

    std::array<DragonHole, kHoleCount>& Holes() { return holes_; }
    const std::array<DragonHole, kHoleCount>& Holes() const { return holes_; }
    int MonsterHp() const { return monsterHp_; }
    int Morale() const { return dragonMorale_; }
    int Recharge() const { return rechargeValue_; }
    int ComboCount() const { return comboCount_; }
    int ComboMoney() const { return comboMoney_; }
    int ItemCount() const { return getItemCount_; }
    int Duration() const { return duration_; }
    bool IsIntensify() const { return isIntensify_; }
    bool IsOver() const { return isOver_; }
    bool IsSuc() const { return isSuc_; }
    bool IsRunning() const { return running_ && !isOver_; }

private:
    void RandShowMonster();
    void RefreshRechargeInfo(bool needAni);
    void StartIntensify();
    void JudgeOver();
    void Send(DragonAreaType type);
    float NextShowWait();

    std::array<DragonHole, kHoleCount> holes_{};
    int monsterHp_ = kMonsterHp;
    bool isOver_ = false;
    bool isSuc_ = false;
    bool running_ = false;
    bool isIntensify_ = false;
    float feverLeft_ = 0.f;
    int duration_ = kDuration;
    float clockWait_ = 1.f;
    float showWait_ = 0.f;
    float itemWait_ = kItemEvery;
    int dragonMorale_ = kMorale;
    int rechargeValue_ = 0;
    int comboCount_ = 0;
    int settledCount_ = 0;
    int comboMoney_ = 0;
    int finishRecCount_ = 0;
    int getItemCount_ = 0;
    int rechargeReward_ = 5;
    int rechargeCount_ = 10;
    std::vector<Logic::HitDraEffectLogic> effects_;
};

} // namespace Halvek
