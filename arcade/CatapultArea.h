#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsListener.h"

#include <string>

namespace Engine {
class GameObject;
} // namespace Engine

namespace Halvek {

class CatapultBall;

enum class CatapultAreaType {
    AddScore = 0,
    MultiplyScore = 1,
    Change = 2,
    Atk = 3,
    SpeedUp = 4,
    Pass = 5,
    Atked = 6,
    AddAtk = 7,
    Resist = 8,
    None = 9,
};

// A typed area of the pinball table or the paddle field: what it does to the ball that touches it.
// Triggers score, recolour, hurt, speed up, pass on, strike the monster or raise the attack; solid areas
// break (the paddle's barriers) or are the monster. While the pinball's begin flag is set, and while an
// area cools down after a pass, the ball is ignored.
class CatapultArea final : public Engine::ComponentOf<CatapultArea>, public Engine::PhysicsListener {
public:
    static constexpr float kCoolDown = 2.f;
    static constexpr float kBreakFade = 0.2f;
    static constexpr const char* kSetScore = "CatapultPanelSetCatapultScore";
    static constexpr const char* kGetBuff = "CatapultPanelGetBuff";
    static constexpr const char* kMonsterHurt = "CatapultPanelMonsterHurt";
    static constexpr const char* kPlankMonsterHurt = "PlankPanelMonsterHurt";

    static void RegisterTemplateComponent();

    // --- template data
    CatapultAreaType CurAreaType = CatapultAreaType::None;
    float Score = 0.f;
    Engine::Ref<CatapultArea> AimArea;
    int AddAtkValue = 0;

    bool IsAvailable() const { return _isAvailable; }
    void SetAvailableState(bool state);
    // Breaks a barrier: its circle collider off and its picture faded out.
    void GotDamage();
    // Makes a barrier whole: collider on, picture opaque.
    void ResetColliderState();
    // A barrier moves to its design position plus up to 50 units each way.
    void RefreshPos();
    Engine::Vector2 DefaultPos() const { return defaultPos; }
    // Keeps the design position and refits the height from a 1920-high design to a `screenWidth` x
    // `screenHeight` screen.
    void FitToScreen(int screenWidth, int screenHeight);
    void SetDefaultPos(Engine::Vector2 pos) { defaultPos = pos; }
    float Amplitude() const { return curAmplitude; }
    float Frequence() const { return curFrequence; }

    // The rules of a contact with `other`, also driven directly by tests.
    void OnBallEnter(Engine::GameObject* other);
    void OnBallCollide(Engine::GameObject* other);

    void OnTriggerEnter2D(const Engine::Trigger2D& trigger) override;
    void OnTriggerExit2D(const Engine::Trigger2D& trigger) override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

    std::string TypeName() const override { return "CatapultArea"; }

protected:
    void Start() override;
    void Update(float dt) override;

private:
    bool Ignores(Engine::GameObject* other) const;
    void PassBall(CatapultBall& ball);

    float _cd = 0.f;
    bool _isAvailable = true;
    float curAmplitude = 0.f;
    float curFrequence = 0.f;
    Engine::Vector2 defaultPos;
    bool hasDefaultPos_ = false;
    float swayTime_ = 0.f;
};

} // namespace Halvek
