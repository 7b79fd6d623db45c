/*
 * Gives the catapult tests a ball or an area without a table, and a record of what they send.
 * SetUp hooks a receiver to the message keys, each receiver appends to messages, and tests read
 * the outcome through Count, Keys or the last entry. The ball's clock returns now, so a test lets
 * wall time pass by adding to it. The panel's flags and score are static and outlive a test, so
 * SetUp clears them before the test body runs. Derived fixtures must call this SetUp and TearDown.
 */
#pragma once

#include "hub/tests/HubFixture.h"

#include "arcade/CatapultArea.h"
#include "arcade/CatapultBall.h"
#include "arcade/CatapultPanel.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiTemplate.h"
#include "framework/ui/MessageReceiver.h"

#include <nlohmann/json.hpp>

#include <any>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

// The ball's and the areas' messages recorded in order, a wall clock the test moves, and a ball built
// as the templates build it: a body without gravity, a circle, a picture and its hit-point fill.
class CatapultFixture : public HubFixture {
protected:
    // A reader has to cast the payload to the exact type sent, such as bool for kCatapultOver,
    // CatBuffType for kHideBuffIcon or int for MainPanelContinueEvent. Casting to another type by
    // value throws.
    struct Message {
        std::string key;
        std::any payload;
    };

    void SetUp() override
    {
        HubFixture::SetUp();
        for (const char* key :
             {CatapultBall::kCatapultOver, CatapultBall::kPlankOver, CatapultBall::kHideBuffIcon, CatapultArea::kSetScore,
              CatapultArea::kGetBuff, CatapultArea::kMonsterHurt, CatapultArea::kPlankMonsterHurt, "MainPanelContinueEvent"}) {
            // The key is copied into a string and captured by value, so the receiver still has it
            // after the loop variable is gone.
            const std::string k = key;
            UI().RegisterUIMessageReceiver(
                k,
                Corvale::Framework::Runtime::HotFix::UI::MessageReceiver::Of(this, "record " + k, [this, k](const std::any& p) {
                    messages.push_back({k, p});
                }));
        }
        CatapultBall::SetWallClock([this] { return now; });
        CatapultPanel::IsBegin = false;
        CatapultPanel::HasAddSpeedBuff = false;
        CatapultPanel::CatapultScore = 0;
        // Played dereferences what Find returns, so the entry has to exist before a test asks for
        // it. Setting it to 0 also makes the count start afresh.
        Logic::GeneralInfo::Instance().achieveProcessDic.Set(Config::AchieveActionType::CharacterType_PlayMiniGame, 0);
    }
    void TearDown() override
    {
        // The clock's lambda captures this fixture. It is taken away before the fixture is
        // destroyed, or a later reading would go through a dangling pointer.
        CatapultBall::SetWallClock(nullptr);
        CatapultPanel::IsBegin = false;
        CatapultPanel::HasAddSpeedBuff = false;
        HubFixture::TearDown();
    }

    CatapultBall* MakeBall()
    {
        // HpFill has to be of the Filled type, because SetHpFill leaves other pictures alone.
        // Gravity is zero so that a velocity set by a test is not bent between steps.
        const auto ball = nlohmann::json::parse(R"({"name": "Ball", "tag": "CatapultBall", "rect": {"sizeDelta": [64, 64]},
            "components": [{"type": "Image"}, {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 32},
                           {"type": "CatapultBall"}],
            "children": [{"name": "HpFill", "components": [{"type": "Image", "imageType": "Filled"}]}]})");
        templates_.push_back(Engine::UiTemplate::FromJson(ball, "UI/TestBall.json"));
        return templates_.back()->Instantiate()->GetComponent<CatapultBall>();
    }
    CatapultArea* MakeArea(CatapultAreaType type)
    {
        const auto area = nlohmann::json::parse(R"({"name": "Area", "rect": {"sizeDelta": [96, 96]},
            "components": [{"type": "Image"}, {"type": "CircleCollider2D", "radius": 44}, {"type": "CatapultArea"}]})");
        templates_.push_back(Engine::UiTemplate::FromJson(area, "UI/TestArea.json"));
        CatapultArea* made = templates_.back()->Instantiate()->GetComponent<CatapultArea>();
        // The template carries no area type, so it is set on the instance once that exists.
        made->CurAreaType = type;
        return made;
    }
    int Played()
    {
        return *Logic::GeneralInfo::Instance().achieveProcessDic.Find(Config::AchieveActionType::CharacterType_PlayMiniGame);
    }
    // The keys sent so far, in order.
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        for (const Message& m : messages) keys.push_back(m.key);
        return keys;
    }
    // Counts since the start of the test or the last messages.clear(), and gives 0 for a key that
    // was not sent.
    long Count(const std::string& key) const
    {
        long n = 0;
        for (const Message& m : messages) n += m.key == key ? 1 : 0;
        return n;
    }

    std::vector<Message> messages;
    // A fixed start, 24 × 365 × 50 = 438,000 hours after the epoch, keeps the results independent
    // of the machine's date.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 50);

private:
    // Keeps the templates alive until the fixture itself is destroyed, which is after TearDown.
    std::vector<std::unique_ptr<Engine::UiTemplate>> templates_;
};

} // namespace Halvek::Testing
