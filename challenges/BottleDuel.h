#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Halvek {

// The rules of the word duel, apart from the widgets and run on whatever clock calls Update: the
// partners (5 points each, attack and defend under a 2 s cooldown) against a bottle of 20 points that
// fires words at them. Every 4 points of damage begin a new stage: a stage text, partner lines, and a
// changed next volley. Words from the two sides that touch in flight both stop and hide.
//
// Positions are in the words areas' space, where the monster's words start at `kMouth` and the partner
// figures stand `kPartOffset` away from their own area. The panel shows what the duel holds each frame.
class BottleDuel {
public:
    static constexpr int kHpLimit = 20;
    static constexpr int kPointLimit = 5;
    static constexpr int kDamagePerStage = 4;
    static constexpr float kCooldown = 2.f;
    static constexpr float kShieldTime = 1.f;
    static constexpr float kFireEvery = 1.5f;
    static constexpr float kFlight = 0.5f;
    static constexpr float kWordGap = 0.5f;
    static constexpr float kRimFade = 0.3f;
    static constexpr float kRimHold = 2.f;
    static constexpr float kLinesHold = 2.f;
    static constexpr float kBubbleFade = 0.3f;
    static constexpr float kBubbleHold = 1.5f;
    static constexpr float kHideFade = 0.2f;
    static constexpr float kShake = 0.3f;
    static constexpr float kFigureFadeIn = 0.2f;
    static constexpr float kWordHeight = 80.f;
    static constexpr const char* kShout = "乌拉乌拉";
    static constexpr Engine::Vector2 kMouth{0.f, 485.f};
    static constexpr Engine::Vector2 kPartOffset{0.f, -950.f};

    enum class State { Normal = 0, Atk = 1, Def = 2 };

    // A linear fade of an alpha over a duration.
    struct Fade {
        float from = 0.f;
        float to = 0.f;
        float elapsed = 0.f;
        float duration = 0.f;
        float Value() const;
        void Start(float target, float seconds);
        void Advance(float dt) { elapsed += dt; }
    };

    struct Figure {
        std::string name;
        Engine::Vector2 prePos; // in the figures' own area
        int points = kPointLimit;
        float operateCd = kCooldown;
        bool isCd = false;
        State state = State::Normal;
        float defDuration = 0.f;
        bool canShoot = true;
        float shieldAlpha = 0.f;
        std::string bubbleText;
        Fade bubble;
        Fade body;
        float shakeLeft = 0.f; // seconds of shaking left
        bool IsNormal() const { return points > 0; }
        float CdFill() const { return operateCd / kCooldown; }
    };

    struct Word {
        int id = 0;
        std::string text;
        bool fromMonster = false;
        Engine::Vector2 start;
        Engine::Vector2 aim;
        Engine::Vector2 pos;
        Engine::Vector2 lastPos; // where the word was a frame ago
        float angleDeg = 0.f;
        float flown = 0.f;
        bool moving = true;
        bool collider = true;
        Fade alpha;
        bool hiding = false;
        int target = -1; // the figure a monster word flies at
        Engine::Vector2 Size() const;
    };

    // Where the texts come from: a monster word, the stage text and the partner line of a stage (empty
    // outside 0..3).
    struct Texts {
        std::function<std::string()> attack;
        std::function<std::string(int)> stageInfo;
        std::function<std::string(int)> stageTip;
    };

    explicit BottleDuel(Texts texts, Engine::Vector2 bottlePos = {0.f, 560.f});

    // A new duel: one figure per partner (placed left to right), a full bottle, stage 0, the stage text.
    void Start(const std::vector<std::string>& partners);
    void Update(float dt);

    // The figure's attack or defence; false when not allowed (no points, its line showing, cooling
    // down, or already in that state).
    bool Operate(int figure, State state);

    // --- the panel's bus keys
    void ShowInfoRim();
    void ShowPartnerInfo(int count);
    void ShootWords();
    void BottleHurt();
    void BottleOver(bool won);
    // A shout from the figure at `figure` towards the bottle (its attack, once allowed).
    void ShootToBottle(int figure);
    // Takes the word `id` out at once, from the monster's words else from the partners'.
    void RemoveWords(int id);

    const std::vector<Figure>& Figures() const { return persons_; }
    const std::vector<Word>& MonsterWords() const { return words_; }
    const std::vector<Word>& PartnerWords() const { return bottleWords_; }
    const std::vector<int>& Chosen() const { return chosen_; }
    int CurHp() const { return curHp_; }
    int HpLimit() const { return hpLimit_; }
    int Stage() const { return curStage_; }
    bool HasStageEffect() const { return hasStageEffect_; }
    bool CanBottleShoot() const { return canBottleShoot_; }
    bool IsOver() const { return isOver_; }
    // 0 when the bottle broke, 1 when the partners did; none while the duel goes on.
    std::optional<int> Result() const { return result_; }
    const std::string& RimText() const { return rimText_; }
    float RimAlpha() const { return rim_.Value(); }
    float BottleShakeLeft() const { return bottleShake_; }
    Engine::Vector2 BottlePos() const { return bottlePos_; }
    // How many firing loops run; a new loop ends the old one first.
    int FiringLoops() const;
    float Now() const { return now_; }

    // Called once when the duel ends, with whether the bottle broke.
    std::function<void(bool won)> onOver;

    // Two boxes of `size`, centred at `a` and `b` and turned by their angles, overlap.
    static bool BoxesTouch(Engine::Vector2 a, Engine::Vector2 sizeA, float degA, Engine::Vector2 b, Engine::Vector2 sizeB,
                           float degB);

private:
    enum Group { kNone = 0, kRim = 1, kFire = 2, kBubble = 100 };
    struct Timer {
        float at = 0.f;
        int group = kNone;
        long serial = 0;
        std::function<void()> fn;
    };

    void After(float seconds, int group, std::function<void()> fn);
    void Cancel(int group);
    void StartFiring();
    void Fire(std::vector<int> targets, int passes);
    void FireOne(std::vector<int> targets, int passes, std::size_t at, int generation);
    void Hurt(int figure);
    void ShowBubble(int figure, const std::string& text);
    void Hide(Word& word);
    void MoveWords(std::vector<Word>& words, float dt);
    void Contacts();
    void RemoveHidden(std::vector<Word>& words);
    Word MakeWord(std::string text, bool fromMonster, Engine::Vector2 start, Engine::Vector2 aim);

    Texts texts_;
    std::vector<Figure> persons_;
    int curStage_ = 0;
    bool hasStageEffect_ = true;
    bool isOver_ = false;
    std::vector<int> chosen_;
    std::vector<Word> bottleWords_;
    std::vector<Word> words_;
    Engine::Vector2 bottlePos_;
    int hpLimit_ = kHpLimit;
    int curHp_ = kHpLimit;
    bool canBottleShoot_ = false;
    std::optional<int> result_;
    std::string rimText_;
    Fade rim_;
    float bottleShake_ = 0.f;

    float now_ = 0.f;
    long serial_ = 0;
    int nextWord_ = 1;
    int generation_ = 0; // figures rebuilt: volleys of earlier figures stop
    std::vector<Timer> timers_;
};

} // namespace Halvek
