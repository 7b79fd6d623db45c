// 1,000 simulated travel steps of a life with a party of five: distance and partner experience, fatigue
// and wish changes with their side effects, a found item every tenth step, eaten at once. Reports the
// time per step.

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Halvek;

constexpr int StepsPerLife = 1000;

// The Ids in these three tables must match the numbers used in TravelSteps: partners 1 and 2,
// skills 1 to 3, food 5.
const char* PartnerJson = R"({"GradeNames":["悟"],"BaseItemList":[
    {"Id":1,"Name":"石","MonsterType":"Primary","FightAttr":{"HpLimit":60,"Atk":9},
     "StoryDatas":[{"Id":1,"Name":"旧梦","ConditionType":"Distance","Distance":50000}]},
    {"Id":2,"Name":"熊","MonsterType":"High","FightAttr":{"HpLimit":80,"Atk":12}}]})";
const char* SkillJson = R"({"BaseItemList":[
    {"Id":1,"SkillName":"疾行","TrainDatas":[{"$type":"ExpSkillData","Id":1,"ExpSkillType":"Travel","Value":10}]},
    {"Id":2,"SkillName":"拾遗","TrainDatas":[{"$type":"GetAttrSkillData","Id":1,"Distance":1000,"AttrType":"Luck","Value":1}]},
    {"Id":3,"SkillName":"群妖","TrainDatas":[{"$type":"MonsTypeSkillData","Id":1,"ExtraRateByType":true,"type":"Primary","FightAttrType":"Atk","Value":2}]}]})";
const char* FoodJson = R"({"BaseItemList":[{"ID":5,"Name":"香","Description":"恢复{0}点体",
    "Effects":[{"EffectType":"Attribute","AttrType":"Fatigue","Value":5}]}]})";

void TravelSteps(benchmark::State& state)
{
    Mgr::ResMgr res;
    res.IndexConfigAsset("PartnerConfig", PartnerJson);
    res.IndexConfigAsset("PrimarySkillConfig", SkillJson);
    res.IndexConfigAsset("FoodConfig", FoodJson);
    Mgr::ConfigDataMgr config(res);
    // The registered pointer refers to a local, so it has to be cleared before this function
    // returns.
    Mgr::ConfigDataMgr::SetInstance(&config);
    // Seeded once for the whole run and not per life, so later lives are not restarted from seed
    // 7.
    Mgr::GameRandom::SeedStandIns(7);

    for (auto _ : state) {
        state.PauseTiming();
        auto player = std::make_shared<Logic::PlayerLogic>();
        Logic::LogicContext::SetPlayer(player);
        player->Init();
        // The pool is far larger than a life uses: 1,000 steps ask for 1 each, and 100 meals offer
        // 5 each.
        player->SetAttr(Logic::AttrType::FatigueLimit, 100000, false);
        player->SetAttr(Logic::AttrType::Fatigue, 100000, false);
        for (int i = 0; i < 5; ++i) {
            auto partner = std::make_shared<Logic::PartnerLogic>();
            // i % 2 + 1 yields 1, 2, 1, 2, 1, so partner 1 joins three times and partner 2 twice.
            // The lookup result is dereferenced unchecked, so both Ids must exist in PartnerJson.
            partner->Init(*config.GetPartnerDataById(i % 2 + 1), false);
            for (int skill = 1; skill <= 3; ++skill) {
                partner->GetNewSkill(skill);
            }
            player->AddPartner(partner, nullptr, false);
        }
        state.ResumeTiming();

        for (int step = 0; step < StepsPerLife; ++step) {
            // Steps of 100 add up to 100,000 over a life, reaching the story's 50000 after 500
            // steps and the skill's 1000 after every 10.
            player->ChangeDistance(100);
            player->AddFollowDistance(100);
            player->SetAttr(Logic::AttrType::Fatigue, -1, true);
            player->SetAttr(Logic::AttrType::Wish, 1, true);
            // True for steps 0, 10, up to 990. Using the item in the step that grants it keeps
            // food from piling up over the life.
            if (step % 10 == 0) {
                player->GetItemByType(Config::ItemType::Food, 5, 1, false);
                player->UseItem(Config::ItemType::Food, 5, 1);
            }
            // Runs ten times per life, first at step 0, where the food branch runs too.
            if (step % 100 == 0) {
                player->PassMonth(1);
                player->ResetCurEveReward();
            }
        }
        // Reading an attribute through DoNotOptimize keeps a result of the loop observable to the
        // compiler.
        benchmark::DoNotOptimize(player->GetAttr(Logic::AttrType::Luck));
    }
    Logic::LogicContext::SetPlayer(nullptr);
    Mgr::ConfigDataMgr::SetInstance(nullptr);
    state.counters["per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * StepsPerLife,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TravelSteps)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
