#pragma once

#include "TestSupport.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ResMgr.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

// Records what the run state sends out and answers as a configurable fight screen and meta state.
class FakeServices : public Logic::LogicServices {
public:
    struct Message {
        std::string key;
        std::any payload;
    };
    struct Condition {
        Config::RUnlockConditionType type;
        int valueX;
        Logic::AttrType attr;
    };

    std::vector<Message> sent;
    std::vector<Message> forms;
    std::vector<Condition> conditions;
    std::vector<std::pair<Config::AchieveActionType, int>> achieves;
    std::vector<std::pair<Logic::AttrType, int>> soul;
    std::vector<std::pair<Config::BabelEffectType, std::shared_ptr<Logic::BabelEffectLogic>>> babelEffects;
    std::vector<std::pair<int, float>> paused;
    int unlockChecks = 0;
    bool inFight = false;

    void Send(const std::string& key, std::any payload) override { sent.push_back({key, std::move(payload)}); }
    void OpenForm(const std::string& formClass, std::any para) override
    {
        forms.push_back({formClass, std::move(para)});
    }
    void AddREquipConditionProcess(Config::RUnlockConditionType type, int valueX, int, Logic::AttrType attr,
                                   Logic::FightAttrType, Config::MonsterType, Config::ItemType, WeatherType, int,
                                   const std::string&) override
    {
        conditions.push_back({type, valueX, attr});
    }
    void AddAchieveCountByType(Config::AchieveActionType type, int count) override { achieves.emplace_back(type, count); }
    void UnlockNewCharacter() override { ++unlockChecks; }
    std::vector<std::pair<Logic::AttrType, int>> SoulAttr() const override { return soul; }
    bool IsPlayerStateFight() const override { return inFight; }
    void PauseRandCountEnemyAction(int count, float pauseTime) override { paused.emplace_back(count, pauseTime); }
    void SetBabelItemEffect(Config::BabelEffectType type, std::shared_ptr<Logic::BabelEffectLogic> effect) override
    {
        babelEffects.emplace_back(type, std::move(effect));
    }

    std::vector<std::string> Tips() const
    {
        std::vector<std::string> texts;
        for (const auto& m : sent) {
            if (m.key == "TipPanelShowTip" && m.payload.type() == typeid(std::string)) {
                texts.push_back(std::any_cast<std::string>(m.payload));
            }
        }
        return texts;
    }
    int Count(const std::string& key) const
    {
        int n = 0;
        for (const auto& m : sent) {
            n += m.key == key ? 1 : 0;
        }
        return n;
    }
};

// A life under test: scripted randoms, fake services, its own configuration assets and a current player.
class RunStateTest : public ::testing::Test {
protected:
    RunStateTest() : config(res)
    {
        Mgr::ConfigDataMgr::SetInstance(&config);
        Logic::LogicContext::InstallServices(&services);
        player = std::make_shared<Logic::PlayerLogic>();
        Logic::LogicContext::SetPlayer(player);
    }
    ~RunStateTest() override
    {
        Logic::LogicContext::SetPlayer(nullptr);
        Logic::LogicContext::InstallServices(nullptr);
        Mgr::ConfigDataMgr::SetInstance(nullptr);
    }

    void Asset(const std::string& kind, const std::string& json)
    {
        std::vector<Config::ContentError> errors;
        ASSERT_TRUE(res.IndexConfigAsset(kind, json, &errors)) << kind;
        ASSERT_TRUE(errors.empty()) << kind << ": " << errors.front().pointer << " " << errors.front().message;
    }

    std::shared_ptr<Logic::PartnerLogic> Partner(int id, bool hasSkill = false)
    {
        const auto* record = config.GetPartnerDataById(id);
        EXPECT_NE(record, nullptr) << "partner " << id;
        auto p = std::make_shared<Logic::PartnerLogic>();
        if (record != nullptr) {
            p->Init(*record, hasSkill);
        }
        return p;
    }

    ScopedRandom random;
    FakeServices services;
    Mgr::ResMgr res;
    Mgr::ConfigDataMgr config;
    std::shared_ptr<Logic::PlayerLogic> player;
};

} // namespace Halvek::Testing
