#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/physics/PhysicsListener.h"

#include <string>

namespace Engine {
class RectTransform;
class Rigidbody2D;
} // namespace Engine

namespace Halvek {

// The walker on the log bridge: a 2D body set walking up the log at the start, pushed sideways by the
// held buttons and by gusts of wind that change at random, and stopped for good once it falls or the
// game ends, until the next game resets it. Forces and velocities are in the physics' units (metres).
class PersonInFootlog final : public Engine::ComponentOf<PersonInFootlog> {
public:
    static constexpr const char* kPlayerTag = "Player";
    static constexpr float kWindMinWait = 0.7f;
    static constexpr float kWindMaxWait = 1.2f;
    // A wind weaker than this either way is no wind.
    static constexpr float kWindDeadZone = 0.1f;
    static constexpr float kDropDura = 1.2f;
    static inline const Engine::Vector2 kStartPosition{0.f, -590.f};

    // --- the rules of one step, apart from the body
    // The sideways force of one physics step: the held buttons against each other, and the wind.
    static float PushForce(bool left, bool right, float pressForce, float extraForce);
    // Each axis of `velocity` held within [-limit, limit].
    static Engine::Vector2 ControlVelocity(Engine::Vector2 velocity, float limit);
    // The wind of a gust for a draw r in [0, 1]: below one half it pushes left.
    static float GustForce(float r, float cloudForce);
    // The wind after the tuning changes its size: it keeps its side (no wind counts as left).
    static float ResizedWind(float extraForce, float cloudForce);

    // Binds the body and the rectangle and resets the walker, once.
    void Init();
    void ResetPara();
    void StartGame();
    // Stops the walker where it stands: no more forces, no wind, no motion.
    void Stop();
    // The fall: stops, shrinks to nothing, then ends the game as lost.
    void DropAni();
    void ChangeForce(float moveSpeed, float pressForce, float cloudForce);
    std::string GetForceInfo() const;

    void SetLeftForce(bool held) { IsLeftForce = held; }
    void SetRightForce(bool held) { IsRightForce = held; }
    bool IsOver() const { return _isOver; }
    bool IsInited() const { return _inited; }
    bool CanMove() const { return _canMove; }
    float ExtraForce() const { return _extraForce; }
    float BasePressForce() const { return _basePressForce; }
    float BaseCloudForce() const { return _baseCloudForce; }
    float BaseMoveSpeed() const { return _baseMoveSpeed; }
    Engine::Rigidbody2D* Body() const { return rigidbody_; }
    Engine::RectTransform* Rect() const { return _curTrans; }

    bool AccelerationCtrl = false;
    float VelocityLimit = 200.f;
    bool IsLeftForce = false;
    bool IsRightForce = false;

    std::string TypeName() const override { return "PersonInFootlog"; }

protected:
    void FixedUpdate(float dt) override;

private:
    void AddRandForce();
    Engine::Task<> WindLoop(int generation);
    void CancelWind() { ++windGeneration_; }

    bool _isOver = false;
    float _extraForce = 0.f;
    Engine::Rigidbody2D* rigidbody_ = nullptr;
    bool _canMove = false;
    float _moveForce = 200.f;
    bool _inited = false;
    Engine::RectTransform* _curTrans = nullptr;
    float _basePressForce = 2.5f;
    float _baseCloudForce = 1.f;
    float _baseMoveSpeed = 1.f;
    // Stands for the cancellation source of the wind loop: a loop whose generation is stale ends quietly
    // after its wait.
    int windGeneration_ = 0;
};

// The log: its trigger is the walkable area, and a walker that leaves it falls, once per game.
class Footlog final : public Engine::ComponentOf<Footlog>, public Engine::PhysicsListener {
public:
    void OnTriggerExit2D(const Engine::Trigger2D& other) override;
    bool IsOver() const { return _isOver; }
    void SetOver(bool over) { _isOver = over; }
    std::string TypeName() const override { return "Footlog"; }

private:
    bool _isOver = false;
};

// The finish line at the far end of the log: the walker reaching it wins, once per game.
class FinishLine final : public Engine::ComponentOf<FinishLine>, public Engine::PhysicsListener {
public:
    void OnTriggerEnter2D(const Engine::Trigger2D& other) override;
    void OnCollisionEnter2D(const Engine::Collision2D& other) override;
    bool IsOver() const { return _isOver; }
    void SetOver(bool over) { _isOver = over; }
    std::string TypeName() const override { return "FinishLine"; }

private:
    void Reach(Engine::GameObject* walker);
    bool _isOver = false;
};

} // namespace Halvek
