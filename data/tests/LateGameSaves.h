/*
 * Builds three in-memory records by writing straight into their fields, without configuration
 * tables or game rules in between, so a record can hold whatever mix of states a test wants.
 * LateGamePlayer leans on two helpers, one for items and one for characters, which derive their
 * values from an id or a seed; the other two builders fill their records in plain loops. Each call
 * returns a fresh object graph, so a caller may change what it gets. Ids, numbers and strings
 * follow from loop counters, which lets a test work out the value it should read back.
 */
#pragma once

// The three saves of a late-game life, for the save tests and the benchmarks: a player some hundreds of
// events into a journey (a full team, a bag of every item kind, gods, a ride, the event history), the meta
// state of a long-played profile and a well-filled wheel. Deterministic: the same records on every run.

#include "data/logic/BabelEffectLogic.h"
#include "data/logic/BabelItemLogic.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/GodLogic.h"
#include "data/logic/HitDraItemLogic.h"
#include "data/logic/ItemLogic.h"
#include "data/logic/NpcLogic.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/SkillLogic.h"
#include "data/logic/TalentLogic.h"
#include "data/logic/WorkshopLogic.h"

#include <memory>
#include <string>

namespace Halvek::Bench {

namespace LateGameDetail {

// T must be default-constructible and have the six fields written here. The count runs from 1 to 4
// and _usedCount from 0 to 2, both taken from the id: id 7 gives a count of 4 and a used count of
// 1. The item type is passed separately from T, so the two need not correspond.
template <class T>
std::shared_ptr<T> Item(int id, Config::ItemType type)
{
    auto item = std::make_shared<T>();
    item->id = id;
    item->name = "物品" + std::to_string(id);
    item->description = "一件在取经路上拾得的物品，说明文字略长一些。";
    item->itemType = type;
    item->count = 1 + id % 4;
    item->_usedCount = id % 3;
    return item;
}

// The seed shifts the values so that characters can be told apart: seed 3 gives a first attribute
// of 43, a first fight attribute of 53, extra values of 3, a body rate of 1.3 and 303 hit points.
// The casts rely on both enums numbering their values from 0 without gaps.
inline void FillCharacter(Logic::CharacterLogic& c, int seed)
{
    for (int a = 0; a < 5; ++a) c._attrs.Set(static_cast<Logic::AttrType>(a), 40 + a + seed);
    for (int f = 0; f < 11; ++f) c._fightAttrs.Set(static_cast<Logic::FightAttrType>(f), 50 + f + seed);
    // The extras cover the first four fight attributes and wrap at 7: seed 10 gives 3, seed 20
    // gives 6.
    for (int f = 0; f < 4; ++f) c._extraFightAttrs.Set(static_cast<Logic::FightAttrType>(f), seed % 7);
    c.BodyRate = 1.f + static_cast<float>(seed % 5) * 0.1f;
    c.CurFightHp = 300 + seed;
}

} // namespace LateGameDetail

inline std::shared_ptr<Logic::PlayerLogic> LateGamePlayer()
{
    using namespace Halvek::Logic;
    using LateGameDetail::Item;
    auto p = std::make_shared<PlayerLogic>();
    p->_name = "取经人";
    LateGameDetail::FillCharacter(*p, 0);
    for (int i = 0; i < 6; ++i) {
        auto partner = std::make_shared<PartnerLogic>();
        partner->_name = "徒弟" + std::to_string(i);
        partner->OriName = partner->_name;
        partner->desc = "一位随行的徒弟，性情各异。";
        partner->_lv = 20 + i;
        // Seeds 1 to 6 keep the partners apart from the player, who has seed 0.
        LateGameDetail::FillCharacter(*partner, i + 1);
        // Partner 0 gets four zeros, partner 5 gets 0, 5, 10 and 15.
        for (int e = 0; e < 4; ++e) partner->emotions.Set(static_cast<EmotionType>(e), e * i);
        for (int s = 0; s < 3; ++s) {
            auto skill = std::make_shared<SkillLogic>();
            // Ten ids are set aside per partner, so skill ids do not collide: partner 2 has 20, 21
            // and 22.
            skill->_id = i * 10 + s;
            skill->Name = "技能" + std::to_string(s);
            skill->_effectId = {1, 2, 3};
            partner->_extraSkills.push_back(skill);
        }
        partner->UnlockedStory = {1, 2, 3, 4};
        p->partners.push_back(partner);
    }
    // This field and the next refer to partners already in the list, not to new objects, so one
    // partner can be reached by two paths.
    p->_curEvePartner = {p->partners[0]};
    p->CurHelpGod = p->partners[1];
    for (int i = 0; i < 2; ++i) {
        auto god = std::make_shared<GodLogic>();
        god->_name = "神仙" + std::to_string(i);
        god->appearRound = i + 2;
        LateGameDetail::FillCharacter(*god, 10 + i);
        p->calledGod.push_back(god);
    }
    auto ride = std::make_shared<RideLogic>();
    ride->_name = "白马";
    LateGameDetail::FillCharacter(*ride, 20);
    p->reinedCharacters.push_back(ride);
    // The first called god is shared with calledGod in the same way, while the ride is held by
    // this list alone.
    p->reinedCharacters.push_back(p->calledGod[0]);
    // A bag of every kind, as it looks after a long journey.
    for (int i = 0; i < 60; ++i) {
        // Sixty items over eight classes give the first four classes 8 items and the other four 7.
        // Seven of the classes share the type RestDrop, so the type alone does not tell a reader
        // which class an item has.
        switch (i % 8) {
        case 0: p->items.push_back(Item<FoodLogic>(i, Config::ItemType::Food)); break;
        case 1: p->items.push_back(Item<DropItemLogic>(i, Config::ItemType::RestDrop)); break;
        case 2: p->items.push_back(Item<PrayItemLogic>(i, Config::ItemType::RestDrop)); break;
        case 3: p->items.push_back(Item<EquipLogic>(i, Config::ItemType::RestDrop)); break;
        case 4: p->items.push_back(Item<FormulaItemLogic>(i, Config::ItemType::RestDrop)); break;
        case 5: p->items.push_back(Item<BlueprintLogic>(i, Config::ItemType::RestDrop)); break;
        case 6: p->items.push_back(Item<SutraLogic>(i, Config::ItemType::RestDrop)); break;
        default: p->items.push_back(Item<MedicinalMatLogic>(i, Config::ItemType::RestDrop)); break;
        }
    }
    auto hit = Item<HitDraItemLogic>(70, Config::ItemType::RestDrop);
    // Sized but not filled: the two entries keep their default state.
    hit->_effectLogics.resize(2);
    p->items.push_back(hit);
    p->items.push_back(Item<WorkshopLogic>(71, Config::ItemType::RestDrop));
    // The bag must be filled first. Index 0 is a FoodLogic and index 3 an EquipLogic, and both
    // stay in the bag as well.
    p->_curEveItem = {p->items[0], p->items[3]};
    for (int i = 0; i < 10; ++i) {
        auto babel = Item<BabelItemLogic>(100 + i, Config::ItemType::RestDrop);
        babel->_price = 30 + i;
        for (int e = 0; e < 2; ++e) {
            auto effect = std::make_shared<BabelEffectLogic>();
            effect->_valueX = static_cast<float>(e);
            effect->_killEnemyParas.resize(2);
            effect->_fightAttr.Set(FightAttrType::Atk, 5 + e);
            babel->_effectLogics.push_back(effect);
        }
        p->BabelItemLogics.push_back(babel);
    }
    for (int i = 0; i < 20; ++i) {
        auto npc = std::make_shared<NpcLogic>();
        npc->id = 500 + i;
        npc->name = "路人" + std::to_string(i);
        p->npcs.push_back(npc);
    }
    for (int i = 0; i < 300; ++i) {
        p->occuredEvent.push_back("3f2a9c1e-event-" + std::to_string(i));
        p->TraveledEvents.push_back("3f2a9c1e-travel-" + std::to_string(i));
    }
    // Steps by 3 from 0 to 237, so each finished guid also occurs among the 300 in occuredEvent.
    for (int i = 0; i < 80; ++i) p->_finishedEveGuid.push_back("3f2a9c1e-event-" + std::to_string(i * 3));
    for (int i = 0; i < 40; ++i) p->OverChoice.push_back("choice-" + std::to_string(i));
    for (int i = 0; i < 200; ++i) {
        auto step = std::make_shared<Event::EventNodeRecordPara>();
        step->paraGuid = "node-" + std::to_string(i);
        step->OptionIndex = i % 3;
        step->DiceResult = {i % 6, i % 7};
        // The two optional parts come at different rates, so steps with neither, one or both
        // occur: step 5 has the info record, step 9 the extra text, step 45 both.
        if (i % 5 == 0) step->InfoConditionPareRecord = std::make_shared<UI::InfoConditionPara>();
        if (i % 9 == 0) step->ExtralInfo = "extra-" + std::to_string(i);
        p->curEventNodeOptions.push_back(step);
    }
    for (int i = 0; i < 8; ++i) {
        auto t = std::make_shared<TalentLogic>();
        t->id = i;
        t->name = "天赋" + std::to_string(i);
        t->description = "天赋的说明";
        p->talents.push_back(t);
    }
    for (int i = 0; i < 30; ++i) p->defeatEnemy.push_back(1000 + i);
    for (int i = 0; i < 12; ++i) p->r_GetExtraAttrList.Set(i, {static_cast<AttrType>(i % 5), i, i * 2});
    for (int i = 0; i < 6; ++i) p->r_AllPartnerAddFAttrs.Set(i, {{Config::MonsterType::God, FightAttrType::Atk, i}});
    return p;
}

inline std::shared_ptr<Logic::GeneralInfo> LateGameGeneralInfo()
{
    using namespace Halvek::Logic;
    auto g = std::make_shared<GeneralInfo>();
    for (int i = 0; i < 10; ++i) g->unlockedProfessionsList.push_back(i);
    for (int i = 0; i < 120; ++i) {
        auto a = std::make_shared<AchieveLogic>();
        a->id = i;
        a->hasReached = i % 2 == 0;
        // Multiples of 4 are also even, so a claimed reward belongs to a reached achievement: 0 is
        // claimed, 2 is reached but unclaimed, 1 is neither.
        a->hasGetReward = i % 4 == 0;
        g->achieves.push_back(a);
    }
    for (int t = 0; t < 19; ++t) g->achieveProcessDic.Set(static_cast<Config::AchieveActionType>(t), t * 3);
    for (int i = 0; i < 40; ++i) g->unlockedTalentList.push_back(i);
    g->manualItemDic.Set(UI::ManualItemType::Title, {1, 2, 3, 4, 5});
    // The parentheses matter: this is sixty copies of 7, while braces would give the two entries
    // 60 and 7.
    g->manualItemDic.Set(UI::ManualItemType::Partner, std::vector<int>(60, 7));
    for (int i = 0; i < 30; ++i) g->getManualRewardList.push_back(i);
    // Four guide values come three times each, so the list holds duplicates.
    for (int i = 0; i < 12; ++i) g->finishGuides.push_back(static_cast<UI::GuideType>(i % 4));
    for (int i = 0; i < 50; ++i) g->defeatAimCharacterId.push_back(2000 + i);
    for (int i = 0; i < 60; ++i) g->r_FinishAimEvents.push_back("3f2a9c1e-aim-" + std::to_string(i));
    for (int i = 0; i < 5; ++i) g->r_GetMaxAttrs.Set(static_cast<AttrType>(i), 90 + i);
    for (int i = 0; i < 11; ++i) g->r_GetMaxFightAttrs.Set(static_cast<FightAttrType>(i), 400 + i);
    for (int i = 0; i < 40; ++i) g->FirstEveIndexDic.Set(i, i % 5);
    g->totalPlayTime = 360000;
    g->totalFinishGameCount = 42;
    return g;
}

inline std::shared_ptr<Logic::RouletteInfo> LateGameRouletteInfo()
{
    using namespace Halvek::Logic;
    auto r = std::make_shared<RouletteInfo>();
    r->_soulScore = 12345.f;
    for (int a = 0; a < 5; ++a) r->_soulAttr.Set(static_cast<AttrType>(a), a * 3);
    for (int i = 0; i < 12; ++i) r->unlockWheelSlotsList.push_back(i);
    for (int i = 0; i < 60; ++i) {
        auto e = std::make_shared<RouletteEquip>();
        e->id = i;
        e->name = "法宝" + std::to_string(i);
        e->description = "一件转盘上的法宝。";
        e->_equipLv = Other::LimitValue(i % 5, 5);
        // The two flags run on separate cycles and mix freely: 0 has both, 2 is unlocked alone, 7
        // is equipped alone and 1 has neither.
        e->isUnlocked = i % 2 == 0;
        e->isEquiped = i % 7 == 0;
        r->equipList.push_back(e);
    }
    // The first twenty names are those of the npcs in LateGamePlayer.
    for (int i = 0; i < 40; ++i) r->MetNpcNames.push_back("路人" + std::to_string(i));
    return r;
}

} // namespace Halvek::Bench
