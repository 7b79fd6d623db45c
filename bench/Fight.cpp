// A whole fight without a screen: five partners against three waves of five enemies, stepped in frames of
// 1/60 s on the headless presenter until the result shows. Items processed are attack rounds.

#include "challenges/FightRules.h"
#include "challenges/HeadlessFightPresenter.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/RandomSource.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using Halvek::Logic::FightAttrType;

// Builds a combatant for either side, since the enemies are made here too. The qualified
// CharacterLogic calls bypass virtual dispatch, so any PartnerLogic override of these setters does
// not run. Hp and HpLimit get the same value, so a fighter starts at full health.
std::shared_ptr<Halvek::Logic::PartnerLogic> Fighter(int id, int hp, int atk, int def, int speed)
{
    auto p = std::make_shared<Halvek::Logic::PartnerLogic>();
    p->SetId(id);
    p->CharacterLogic::SetName("f" + std::to_string(id));
    auto& c = static_cast<Halvek::Logic::CharacterLogic&>(*p);
    c.CharacterLogic::SetFightAttr(FightAttrType::HpLimit, hp, false, false);
    c.CharacterLogic::SetFightAttr(FightAttrType::Hp, hp, false, false);
    c.CharacterLogic::SetFightAttr(FightAttrType::Atk, atk, false, false);
    c.CharacterLogic::SetFightAttr(FightAttrType::Defence, def, false, false);
    c.CharacterLogic::SetFightAttr(FightAttrType::AtkSpeed, speed, false, false);
    c.CharacterLogic::SetFightAttr(FightAttrType::AtkAimCount, 2, false, false);
    c.CharacterLogic::SetFightAttr(FightAttrType::Crit, 10, false, false);
    c.CharacterLogic::SetFightAttr(FightAttrType::CritDamage, 150, false, false);
    p->ResetDefence();
    return p;
}

void FightRounds(benchmark::State& state)
{
    using namespace Halvek;
    Logic::GeneralInfo::SetInstance(std::make_shared<Logic::GeneralInfo>());
    // The rules alone: the win's save is ProfileSave's business.
    auto& hooks = Mgr::ProfileMgr::Hooks();
    hooks.IsInCreatePlayer = [] { return true; };
    // Seeded once, ahead of the loop, so later fights carry on the same random sequence instead of
    // replaying the first one.
    Mgr::GameRandom::SeedStandIns(20261228);
    std::int64_t rounds = 0;
    double fightSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto player = std::make_shared<Logic::PlayerLogic>();
        Logic::LogicContext::SetPlayer(player);
        FightPara para;
        for (int i = 0; i < 5; ++i) {
            player->partners.push_back(Fighter(100 + i, 400, 12, 4, 40));
            // The fight gets raw pointers while the player's partner list owns the objects, so the
            // player must live until the field is closed.
            para.leftCharacter.push_back(player->partners.back().get());
        }
        FightPara::Wave waves[3];
        for (int w = 0; w < 3; ++w) {
            // Ids are 200 to 204, 210 to 214 and 220 to 224 for the three waves, clear of the
            // partners' 100 to 104.
            for (int i = 0; i < 5; ++i) waves[w].push_back(Fighter(200 + 10 * w + i, 40, 6, 2, 30));
        }
        para.SetRight(waves[0]).SetSecondRoundEnemies(waves[1]).SetThirdRoundEnemies(waves[2]);
        // Declared before the field, which is built on it, so that it is destroyed after it.
        Fight::HeadlessFightPresenter presenter;
        Fight::FightField field(presenter);
        state.ResumeTiming();

        field.Open(std::move(para));
        constexpr float kFrame = 1.f / 60.f;
        bool attacking = false;
        // The cap is 108,000 frames, or 30 minutes of simulated time, so a fight that never
        // reaches a result cannot hang the benchmark.
        for (int frame = 0; frame < 60 * 60 * 30 && !field.Ended(); ++frame) {
            field.Update(kFrame);
            presenter.Advance(kFrame);
            // Counts a round only when the flag goes from false to true; an attack that keeps it
            // set for 40 frames adds one, not 40.
            if (field._isAtk && !attacking) ++rounds;
            attacking = field._isAtk;
        }
        // This is the presenter's simulated time, not the time the benchmark took.
        fightSeconds += presenter.Now();
        field.Close();

        state.PauseTiming();
        Logic::LogicContext::SetPlayer(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(rounds);
    state.counters["rounds_per_fight"] = benchmark::Counter(static_cast<double>(rounds) / state.iterations());
    state.counters["fight_seconds"] = benchmark::Counter(fightSeconds / state.iterations());
    // The hooks and the GeneralInfo instance are global, so they are cleared for whatever runs
    // next in the process.
    hooks.IsInCreatePlayer = nullptr;
    Logic::GeneralInfo::SetInstance(nullptr);
}
BENCHMARK(FightRounds)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
