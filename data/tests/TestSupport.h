#pragma once

#include "data/config/RunStateBridge.h"
#include "data/logic/CombatScreens.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Halvek::Testing {

// Hands out queued values; an empty queue answers the minimum.
class ScriptedRandom : public Mgr::RandomSource {
public:
    std::deque<int> ints;
    std::deque<float> floats;
    std::vector<std::pair<int, int>> intCalls;
    std::vector<std::pair<float, float>> floatCalls;

    int Range(int minInclusive, int maxExclusive) override
    {
        intCalls.emplace_back(minInclusive, maxExclusive);
        if (ints.empty()) {
            return minInclusive;
        }
        const int value = ints.front();
        ints.pop_front();
        return value;
    }
    float Range(float minInclusive, float maxInclusive) override
    {
        floatCalls.emplace_back(minInclusive, maxInclusive);
        if (floats.empty()) {
            return minInclusive;
        }
        const float value = floats.front();
        floats.pop_front();
        return value;
    }
};

// Installs scripted sources for the engine and shared random for one test.
class ScopedRandom {
public:
    ScopedRandom()
    {
        Mgr::GameRandom::SetEngine(&engine);
        Mgr::GameRandom::SetShared(&shared);
    }
    ~ScopedRandom()
    {
        Mgr::GameRandom::SetEngine(nullptr);
        Mgr::GameRandom::SetShared(nullptr);
    }
    ScriptedRandom engine;
    ScriptedRandom shared;
};

// A character as the fake run state sees it; records only ever hold its address.
struct FakeCharacter {
    int id = 0;
    Config::MonsterType type = Config::MonsterType::Primary;
    bool isPartner = true;
    bool isPlayer = false;
    bool dead = false;
    int hp = 0;
    std::map<Logic::FightAttrType, int> fight;
    std::map<Logic::FightAttrType, int> extra;
    std::map<Logic::AttrType, int> attrs;
    int killCount = 0;
    float distance = 0;
};

// A run state with a player, a party and optionally an open fight (the fight screen's statics), over
// FakeCharacter.
class FakeBridge : public Config::RunStateBridge, public Logic::CombatScreens {
public:
    FakeBridge()
    {
        Config::RunStateBridge::Install(this);
        Logic::CombatScreens::Install(this);
    }
    ~FakeBridge() override
    {
        Config::RunStateBridge::Install(nullptr);
        Logic::CombatScreens::Install(nullptr);
    }

    static Logic::CharacterLogic* C(FakeCharacter& f) { return reinterpret_cast<Logic::CharacterLogic*>(&f); }
    static FakeCharacter& F(const Logic::CharacterLogic& c)
    {
        return *reinterpret_cast<FakeCharacter*>(const_cast<Logic::CharacterLogic*>(&c));
    }
    static FakeCharacter& F(const Logic::PartnerLogic& p)
    {
        return *reinterpret_cast<FakeCharacter*>(const_cast<Logic::PartnerLogic*>(&p));
    }

    FakeCharacter player = MakePlayer();

    static FakeCharacter MakePlayer()
    {
        FakeCharacter p;
        p.type = Config::MonsterType::None;
        p.isPartner = false;
        p.isPlayer = true;
        return p;
    }
    std::vector<FakeCharacter*> party;
    bool hasPlayer = true;
    bool fightOpen = false;
    int enemyCount = 0;
    int finishedEveCount = 0;
    std::vector<std::string> traveled;

    int GetFightAttr(const Logic::CharacterLogic& c, Logic::FightAttrType type) const override
    {
        const auto& f = F(c).fight;
        const auto it = f.find(type);
        return it != f.end() ? it->second : 0;
    }
    int GetFightAttrLimit(const Logic::CharacterLogic& c, Logic::FightAttrType type) const override
    {
        return type == Logic::FightAttrType::Hp ? GetFightAttr(c, Logic::FightAttrType::HpLimit) : 0;
    }
    int CurFightHp(const Logic::CharacterLogic& c) const override { return F(c).hp; }
    int GetAttr(const Logic::CharacterLogic& c, Logic::AttrType type) const override
    {
        const auto it = F(c).attrs.find(type);
        return it != F(c).attrs.end() ? it->second : 0;
    }
    void SetAttr(Logic::CharacterLogic& c, Logic::AttrType type, int value, bool isAdd) override
    {
        auto& v = F(c).attrs[type];
        v = isAdd ? v + value : value;
    }
    void SetFightAttr(Logic::CharacterLogic& c, Logic::FightAttrType type, int value, bool isAdd, bool) override
    {
        auto& v = F(c).fight[type];
        v = isAdd ? v + value : value;
    }
    void SetExtraFightAttr(Logic::CharacterLogic& c, Logic::FightAttrType type, int value, bool isAdd) override
    {
        auto& v = F(c).extra[type];
        v = isAdd ? v + value : value;
    }
    Logic::PartnerLogic* AsPartner(Logic::CharacterLogic* c) const override
    {
        return c != nullptr && F(*c).isPartner ? reinterpret_cast<Logic::PartnerLogic*>(c) : nullptr;
    }
    Logic::PlayerLogic* AsPlayer(Logic::CharacterLogic* c) const override
    {
        return c != nullptr && F(*c).isPlayer ? reinterpret_cast<Logic::PlayerLogic*>(c) : nullptr;
    }
    int PartnerId(const Logic::PartnerLogic& p) const override { return F(p).id; }
    Config::MonsterType PartnerMonsterType(const Logic::PartnerLogic& p) const override { return F(p).type; }
    bool PartnerIsDead(const Logic::PartnerLogic& p) const override { return F(p).dead; }
    int KillCount(const Logic::PartnerLogic& p) const override { return F(p).killCount; }
    int TeamKill(const Logic::PartnerLogic& p) const override { return F(p).killCount; }
    float TotalDistance(const Logic::PartnerLogic& p) const override { return F(p).distance; }
    Logic::CharacterLogic* AsCharacter(const Logic::PartnerLogic* p) const override
    {
        return reinterpret_cast<Logic::CharacterLogic*>(const_cast<Logic::PartnerLogic*>(p));
    }
    Logic::PlayerLogic* Player() const override
    {
        return hasPlayer ? reinterpret_cast<Logic::PlayerLogic*>(const_cast<FakeCharacter*>(&player)) : nullptr;
    }
    Logic::CharacterLogic* PlayerAsCharacter() const override
    {
        return hasPlayer ? reinterpret_cast<Logic::CharacterLogic*>(const_cast<FakeCharacter*>(&player)) : nullptr;
    }
    std::vector<Logic::PartnerLogic*> Partners() const override
    {
        std::vector<Logic::PartnerLogic*> result;
        for (auto* f : party) {
            result.push_back(reinterpret_cast<Logic::PartnerLogic*>(f));
        }
        return result;
    }
    bool HasTraveledEvent(const std::string& guid) const override
    {
        return std::find(traveled.begin(), traveled.end(), guid) != traveled.end();
    }
    int GetFinishedEveCount() const override { return finishedEveCount; }
    bool IsFightPanelOpen() const override { return fightOpen; }
    int FightEnemyCount() const override { return enemyCount; }
};

} // namespace Halvek::Testing
