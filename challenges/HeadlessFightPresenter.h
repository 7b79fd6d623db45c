#pragma once

#include "challenges/FightRules.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Fight {

// A figure that only keeps time and remembers what it was asked to show.
class HeadlessFigureView : public HitCharacterView {
public:
    HeadlessFigureView(class HeadlessFightPresenter& owner, std::uint64_t id) : owner_(owner), id_(id) {}

    void SetPosition(Engine::Vector2 p) override { position = p; }
    void RefreshExtraRate(float rate) override { extraRate = rate; }
    void MoveBy(float dx, float seconds, std::function<void()> done) override;
    void AtkAni(Engine::Vector2 pos, std::function<void(const std::string&)> onEvent, std::function<void()> onComplete) override;
    void MoveBack(Engine::Vector2 home, std::function<void()> done) override;
    void HurtAni(Engine::Vector2 from, Engine::Vector2 home, float shownDamage, bool isCrit) override;
    void Fall(bool playDie) override;
    void Idle() override { ++idles; }
    void RefreshHpInfo(int hp, int hpLimit, int defence) override;
    void RefreshBar(float fill) override { barFill = fill; }
    void ShowSkillInfo(const std::string& info) override { skillInfos.push_back(info); }
    void RecoverSkeleton() override { ++recovered; }

    std::uint64_t Id() const { return id_; }

    // What was shown last (and how often).
    Engine::Vector2 position{};
    float extraRate = 1;
    int hp = 0;
    int hpLimit = 0;
    int defence = 0;
    float barFill = 0;
    int falls = 0;
    int strikes = 0;
    int idles = 0;
    int recovered = 0;
    std::vector<float> hurtNumbers;
    std::vector<std::string> skillInfos;

private:
    HeadlessFightPresenter& owner_;
    std::uint64_t id_;
};

// The fight's looks without a screen: a clock with scheduled callbacks. Figures arrive on the next
// Advance; a move takes its seconds, a strike 0.3 s of walking and a 0.6 s "Attack" whose "attack" event
// comes 0.3 s in, the walk back 0.5 s, a wait its seconds and the result tip 0.2 s. Callbacks run in
// time order (ties in the order they were given) and never inside the call that gave them; a destroyed
// figure's callbacks are dropped.
class HeadlessFightPresenter : public FightPresenter {
public:
    void CreateFigure(HitCharacter& fighter, std::function<void(HitCharacterView*)> done) override;
    void DestroyFigure(HitCharacter& fighter) override;
    void Wait(float seconds, std::function<void()> done) override;
    void ShowResult(FightEndState state, std::function<void()> done) override;

    // Moves the clock on by dt seconds, running every callback that falls due on the way.
    void Advance(float dt);
    double Now() const { return now_; }
    bool Idle() const { return queue_.empty(); }

    // The figure shown for a fighter, or null.
    HeadlessFigureView* Figure(const HitCharacter& fighter) const;
    // The results shown, in order.
    const std::vector<FightEndState>& Results() const { return results_; }
    int FiguresMade() const { return made_; }

    // For the figures: a callback `seconds` from now, dropped when `owner` (a figure's id; 0 for none)
    // is destroyed first.
    void Schedule(float seconds, std::uint64_t owner, std::function<void()> fn);

private:
    struct Entry {
        double time;
        std::uint64_t seq;
        std::uint64_t owner;
        std::function<void()> fn;
    };

    double now_ = 0;
    std::uint64_t seq_ = 0;
    std::uint64_t nextId_ = 1;
    int made_ = 0;
    std::multimap<std::pair<double, std::uint64_t>, Entry> queue_;
    std::map<const HitCharacter*, std::unique_ptr<HeadlessFigureView>> figures_;
    std::vector<FightEndState> results_;
};

} // namespace Halvek::Fight
