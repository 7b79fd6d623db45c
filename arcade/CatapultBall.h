#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsListener.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Rigidbody2D;
} // namespace Engine

namespace Halvek {

enum class CatBuffType { AddAtk = 0, AddSpeed = 1 };

// A buff's value and when it was last raised; the earliest time point stands for "never".
struct CatBuffRecord {
    float value = 0.f;
    std::chrono::system_clock::time_point stamp = std::chrono::system_clock::time_point::min();
};

// The ball of the pinball and of the paddle. The physics moves it; this adds how it is placed and
// launched, its hit points and their fill, the attack buff, the colour cycle, the spike wall and the
// nudge out of a flat bounce along a wall. Paddle mode (IsPlank) holds its speed between 5 and 8 while
// the paddle game runs (IsStartPlank).
class CatapultBall final : public Engine::ComponentOf<CatapultBall>, public Engine::PhysicsListener {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr const char* kTag = "CatapultBall";
    static constexpr const char* kWallTag = "Wall";
    static constexpr const char* kOverWallTag = "OverWall";
    static constexpr const char* kHpFill = "HpFill";
    static constexpr const char* kCatapultOver = "CatapultPanelCatapultOver";
    static constexpr const char* kPlankOver = "PlankPanelPlankOver";
    static constexpr const char* kHideBuffIcon = "CatapultPanelHideBuffIcon";
    static constexpr float kFullHp = 100.f;
    static constexpr float kHurt = 25.f;
    static constexpr float kPlankMinSpeed = 5.f;
    static constexpr float kPlankMaxSpeed = 8.f;
    static constexpr float kSlowWallSpeed = 0.15f;
    static constexpr float kWallNudge = 3.f;
    static constexpr float kSpikeMove = 0.4f;
    static constexpr float kFlashHalf = 0.2f;
    static constexpr auto kAtkBuffLife = std::chrono::seconds(5);

    // The attack buff runs out on this clock (the system clock unless a test sets one); null restores it.
    static void SetWallClock(WallClock clock);

    // --- pinball
    void Init();
    void StartMove();
    // --- paddle
    void ResetInPlankPanel();
    void StartInPlankPanel();

    void Hurt();
    void AddAtk(int tmpAddValue);
    void ChangeColor();
    int CurAtk() const { return curAtk; }
    float CurHp() const { return curHp; }
    int ColorIndex() const { return _colIndex; }
    bool IsLeft() const { return isLeft; }
    bool IsInHurtBySpike() const { return isInHurtBySpike; }
    const std::map<CatBuffType, CatBuffRecord>& BuffRecords();
    const std::vector<float>& SlowWallContacts() const { return VerticalSpeed; }

    // Sets the hit-point fill of `go`: only an object whose image is a filled image (the ball's fill
    // picture) takes it. A fill type of 1 fills upwards, 0 sideways; a flip starts it from the far end.
    static void SetHpFill(Engine::GameObject* go, float fillAmount, float fillType, float fillFlip);

    // The colour the cycle tints the ball at `index` (0 to 3).
    static const char* CycleColor(int index);

    // The rules of a contact, also driven directly by tests: `verticalSpeed` is the ball's vertical speed
    // as it touches a wall.
    void OnWallContact(float verticalSpeed);
    void OnOverWallContact();
    void OnOverWallLeft() { isInHurtBySpike = false; }

    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    void OnCollisionExit2D(const Engine::Collision2D& collision) override;

    bool IsPlank = false;
    bool IsStartPlank = false;

    std::string TypeName() const override { return "CatapultBall"; }

protected:
    void Update(float dt) override;

private:
    void TakeBody();
    void Flash();
    Engine::Image* Sprite() const;
    void ShowHp();
    static std::chrono::system_clock::time_point Now();

    Engine::Rigidbody2D* body_ = nullptr;
    int _colIndex = 0;
    float curHp = kFullHp;
    int curAtk = 0;
    std::map<CatBuffType, CatBuffRecord> buffRecords;
    bool isLeft = false;
    bool isInHurtBySpike = false;
    std::vector<float> VerticalSpeed;
};

} // namespace Halvek
