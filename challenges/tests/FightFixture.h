/*
 * Gives fight tests a ready player, a field moved by hand and short ways to build both sides.
 * Partners and waves are made from plain values and handed to the field in a fight bag; time then
 * passes when a test asks for frames, and a frame updates the field first and the presenter after
 * it. Figures and their characters are read back by index. The table of item effects is static and
 * outlives a test, so construction empties it.
 */
#pragma once

#include "challenges/FightRules.h"
#include "challenges/HeadlessFightPresenter.h"

#include "data/tests/LogicTestSupport.h"

#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Halvek::Testing {

// Plain fight values of a made-up fighter; unset ones stay 0.
struct Stats {
    int hp = 20;
    int atk = 1;
    int def = 0;
    int speed = 1;
    int aim = 1;
    int firstAim = 0;
    int crit = 0;
    int critDamage = 0;
    int defRate = 0;
    int ori = 0;
};

// A fight under test: a fresh life with a small partner configuration, the headless presenter and the
// field. Time moves in fixed frames of 0.02 s; both random sources are scripted (minimum unless queued).
class FightTest : public RunStateTest {
protected:
    static constexpr float kFrame = 0.02f;

    FightTest() : field(presenter)
    {
        // Fighter 30 has two targets and one more in its first round; the shadow case of the
        // volley test uses this id.
        Asset("PartnerConfig", R"({"BaseItemList":[
          {"Id":30,"Name":"影","MonsterType":"Person","FightAttr":{"HpLimit":10,"Atk":2,"AtkAimCount":2,"FirstRoundAim":1}},
          {"Id":31,"Name":"狼","MonsterType":"Primary","FightAttr":{"HpLimit":10,"Atk":1}}]})");
        Asset("TalentConfig", R"({"BaseItemList":[{"Id":8,"Name":"分身","EffectData":[{"EffectType":"CopySelf"}]}]})");
        player->SetName("行者");
        Set(*player, Stats{.hp = 40, .atk = 5, .speed = 50});
        Fight::FightField::BabelItemEffects().clear();
        info().achieveProcessDic.Set(Config::AchieveActionType::CharacterType_Defeat, 0);
    }
    // Runs before the members are destroyed, so the field closes while its presenter still exists.
    ~FightTest() override { field.Close(); }

    // The qualified call picks CharacterLogic's own setter, whatever the derived class is. The
    // defence is reset last, once the new Defence value is in place.
    static void Set(Logic::CharacterLogic& c, const Stats& s)
    {
        using F = Logic::FightAttrType;
        const std::pair<F, int> values[] = {{F::HpLimit, s.hp},
                                            {F::Hp, s.hp},
                                            {F::Atk, s.atk},
                                            {F::Defence, s.def},
                                            {F::AtkSpeed, s.speed},
                                            {F::AtkAimCount, s.aim},
                                            {F::FirstRoundAim, s.firstAim},
                                            {F::Crit, s.crit},
                                            {F::CritDamage, s.critDamage},
                                            {F::DefRate, s.defRate},
                                            {F::OriAtkProcess, s.ori}};
        for (const auto& [type, value] : values) c.CharacterLogic::SetFightAttr(type, value, false, false);
        c.ResetDefence();
    }
    std::shared_ptr<Logic::PartnerLogic> Made(const Stats& s, int id, const std::string& name)
    {
        auto p = std::make_shared<Logic::PartnerLogic>();
        p->SetId(id);
        p->CharacterLogic::SetName(name);
        Set(*p, s);
        return p;
    }
    // A partner of the party.
    std::shared_ptr<Logic::PartnerLogic> Ally(const Stats& s, int id = 100)
    {
        auto p = Made(s, id, "伙" + std::to_string(id));
        player->partners.push_back(p);
        return p;
    }
    // Ids count up from firstId: three entries from 200 become 200, 201 and 202, and the names
    // carry the same numbers.
    FightPara::Wave Wave(std::initializer_list<Stats> stats, int firstId = 200)
    {
        FightPara::Wave wave;
        int id = firstId;
        for (const auto& s : stats) {
            wave.push_back(Made(s, id, "敌" + std::to_string(id)));
            ++id;
        }
        return wave;
    }
    // Our side as the journey builds it: the partners, or the player alone.
    FightPara::Side Ours()
    {
        // Holds raw pointers, so partners must be added before this call and stay owned elsewhere
        // while the fight runs.
        FightPara::Side side;
        for (const auto& p : player->partners) side.push_back(p.get());
        if (side.empty()) side.push_back(player.get());
        return side;
    }

    void Frame()
    {
        field.Update(kFrame);
        presenter.Advance(kFrame);
    }
    void Run(float seconds)
    {
        for (float t = 0; t < seconds; t += kFrame) Frame();
    }
    // Frames until `done` holds; false when it did not within `seconds`.
    bool RunUntil(const std::function<bool()>& done, float seconds = 120)
    {
        // The condition is tested before a frame, so one that already holds costs no time; the
        // check after the loop sees the last frame.
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Opens and lets both sides appear and start running.
    void OpenPlaced(FightPara para)
    {
        field.Open(std::move(para));
        // About 30 frames of 0.02 s.
        Run(0.6f);
    }

    // Throws std::out_of_range while no figure stands at that index yet.
    Fight::HitCharacter& Left(std::size_t i) { return *field.curLeft.at(i); }
    Fight::HitCharacter& Right(std::size_t i) { return *field.curRight.at(i); }
    Fight::HeadlessFigureView& View(Fight::HitCharacter& f) { return *presenter.Figure(f); }
    int Defeats()
    {
        return info().achieveProcessDic.ContainsKey(Config::AchieveActionType::CharacterType_Defeat)
            ? info().achieveProcessDic.At(Config::AchieveActionType::CharacterType_Defeat)
            : 0;
    }

    // Must stay declared before the field, whose constructor takes it; destruction runs the other
    // way round.
    Fight::HeadlessFightPresenter presenter;
    Fight::FightField field;
};

} // namespace Halvek::Testing
