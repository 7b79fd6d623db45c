#pragma once

#include "TestSupport.h"

#include "data/logic/CombatScreens.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/ResMgr.h"
#include "framework/save/SaveComponent.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Halvek::Testing {

// Records what the run state sends to the UI and answers as a configurable fight screen. The meta state
// is the real one (a fresh GeneralInfo and RouletteInfo per test, saved into a temporary folder).
class FakeServices : public Logic::UIChannel, public Logic::CombatScreens {
public:
    // The payload keeps its exact type, so a reader must any_cast to the type the sender stored.
    struct Message {
        std::string key;
        std::any payload;
    };

    std::vector<Message> sent;
    std::vector<Message> forms;
    std::vector<std::string> closed;
    std::vector<std::pair<Config::BabelEffectType, std::shared_ptr<Logic::BabelEffectLogic>>> babelEffects;
    std::vector<std::pair<int, float>> paused;
    bool fightPanelOpen = false;
    int enemyCount = 0;

    void Send(const std::string& key, std::any payload) override { sent.push_back({key, std::move(payload)}); }
    void OpenForm(const std::string& formClass, std::any para) override { forms.push_back({formClass, std::move(para)}); }
    void CloseForm(const std::string& formClass) override { closed.push_back(formClass); }
    bool IsFightPanelOpen() const override { return fightPanelOpen; }
    int FightEnemyCount() const override { return enemyCount; }
    // No target is reported whatever enemyCount says, so logic that asks for enemies finds none.
    std::vector<Logic::CharacterLogic*> FightAimEnemies(Logic::CharacterLogic*) const override { return {}; }
    void SetCurChoosePartnerFightAttr(Logic::FightAttrType, float) override {}
    void PauseRandCountEnemyAction(int count, float pauseTime) override { paused.emplace_back(count, pauseTime); }
    void FightTakeEffectByType(Config::BabelEffectType, int, float) override {}
    void SetBabelItemEffect(Config::BabelEffectType type, std::shared_ptr<Logic::BabelEffectLogic> effect) override
    {
        babelEffects.emplace_back(type, std::move(effect));
    }
    void DiceOnBackground() override {}

    std::vector<std::string> Tips() const
    {
        std::vector<std::string> texts;
        for (const auto& m : sent) {
            // The type test comes first because any_cast to a value throws bad_any_cast on another
            // type. The match is exact: a tip sent as a const char* would be left out.
            if (m.key == "TipPanelShowTip" && m.payload.type() == typeid(std::string)) {
                texts.push_back(std::any_cast<std::string>(m.payload));
            }
        }
        return texts;
    }
    // Looks at sent alone; opened forms are recorded in forms and do not count here.
    int Count(const std::string& key) const
    {
        int n = 0;
        for (const auto& m : sent) {
            n += m.key == key ? 1 : 0;
        }
        return n;
    }
};

// A folder of its own under the system temp folder, removed with the object.
class MetaTempDir {
public:
    MetaTempDir()
    {
        std::random_device rd;
        // Two random draws make a clash between test processes running side by side unlikely.
        path_ = std::filesystem::temp_directory_path() / ("halvek-meta-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~MetaTempDir()
    {
        // The error_code overload reports a failed removal without throwing. That matters in a
        // destructor, where an escaping exception would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A life under test: scripted randoms, fake UI and fight screen, its own configuration assets, a current
// player, and a fresh meta state whose saves go to a temporary folder.
class RunStateTest : public ::testing::Test {
protected:
    // config is built from res, which is declared above it and therefore already exists.
    RunStateTest() : config(res)
    {
        Mgr::ConfigDataMgr::SetInstance(&config);
        Logic::UIChannel::Install(&services);
        Logic::CombatScreens::Install(&services);
        // The component gets its folder before ProfileMgr can reach it, so saves made through it
        // land in this test's folder.
        save.Init(dir.Path());
        Mgr::ProfileMgr::Get().SetSaveComponent(&save);
        Mgr::ProfileMgr::Hooks() = {};
        Logic::GeneralInfo::SetInstance(std::make_shared<Logic::GeneralInfo>());
        Logic::RouletteInfo::SetInstance(std::make_shared<Logic::RouletteInfo>());
        player = std::make_shared<Logic::PlayerLogic>();
        Logic::LogicContext::SetPlayer(player);
    }
    ~RunStateTest() override
    {
        // Runs while the members still exist. Without it the next test would find globals pointing
        // at destroyed objects. The player state and playerSave are reset as well, since a test
        // may have changed them.
        Logic::LogicContext::SetPlayer(nullptr);
        Logic::GeneralInfo::SetInstance(nullptr);
        Logic::RouletteInfo::SetInstance(nullptr);
        Mgr::ProfileMgr::Hooks() = {};
        Mgr::ProfileMgr::Get().SetSaveComponent(nullptr);
        Mgr::ProfileMgr::Get().playerSave = nullptr;
        Mgr::GameMgr::Instance().ChangePlayerState(Mgr::PlayerState::Normal);
        Logic::CombatScreens::Install(nullptr);
        Logic::UIChannel::Install(nullptr);
        Mgr::ConfigDataMgr::SetInstance(nullptr);
    }

    // The fight screen is open (GameMgr's player state).
    static void SetInFight(bool inFight)
    {
        Mgr::GameMgr::Instance().ChangePlayerState(inFight ? Mgr::PlayerState::Fight : Mgr::PlayerState::Normal);
    }
    Logic::GeneralInfo& info() { return Logic::GeneralInfo::Instance(); }
    Logic::RouletteInfo& wheel() { return Logic::RouletteInfo::Instance(); }

    // Returns void because the ASSERT macros leave with a bare return; a failure ends this helper,
    // not the calling test. The streamed text is evaluated on failure alone, so front() is not
    // called on an empty list.
    void Asset(const std::string& kind, const std::string& json)
    {
        std::vector<Engine::DataError> errors;
        ASSERT_TRUE(res.IndexConfigAsset(kind, json, &errors)) << kind;
        ASSERT_TRUE(errors.empty()) << kind << ": " << errors.front().location << " " << errors.front().message;
    }

    // EXPECT is used because the function returns a value. With no record the caller still gets a
    // non-null partner, one that skipped Init, and the test goes on to report its other failures.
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

    // Members are destroyed from the bottom up: config goes before the res it was built from, and
    // save before dir removes the folder.
    ScopedRandom random;
    FakeServices services;
    MetaTempDir dir;
    Corvale::Framework::Runtime::SaveComponent save;
    Mgr::ResMgr res;
    Mgr::ConfigDataMgr config;
    std::shared_ptr<Logic::PlayerLogic> player;
};

} // namespace Halvek::Testing
