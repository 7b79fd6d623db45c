#pragma once

#include "arcade/CatapultBall.h"
#include "arcade/SmallGameFrame.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIFormRoot.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Rigidbody2D;
class Text;
} // namespace Engine

namespace Halvek {

class CatapultArea;

// A flipper of the pinball: one stroke up to 30 degrees at `AngularVel` degrees a second and straight
// back, turning its object on the physics step; on the way up it kicks the ball along its up direction.
class CatapultPlank final : public Engine::ComponentOf<CatapultPlank>, public Engine::PhysicsListener {
public:
    static constexpr float kStroke = 30.f;
    static constexpr float kKick = 5.f;

    static void RegisterTemplateComponent();

    // A stroke request: up (and kicking) when `isUp`, from wherever the flipper is.
    void Move(bool isUp);
    // One physics step of `dt` seconds of the stroke.
    void Swing(float dt);
    // The velocity a ball moving at `velocity` leaves a kicking flipper with.
    Engine::Vector2 KickedVelocity(Engine::Vector2 velocity) const;

    float RotationValue() const { return _rotationValue; }
    bool IsMoving() const { return isMove; }
    bool IsMovingUp() const { return _isMoveUp; }

    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

    std::string TypeName() const override { return "CatapultPlank"; }

    bool HasExtraForce = false;
    bool IsLeft = false;
    float AngularVel = 20.f;

protected:
    void FixedUpdate(float dt) override { Swing(dt); }

private:
    void Turn(float degrees, float dt);
    void Hold();

    bool _isMoveUp = false;
    bool isMove = false;
    float _rotationValue = 0.f;
};

// The pinball (template "CatapultPanel"), opened only by the developer: a ball dropped from the top, two
// flippers on the arrow keys and buttons, typed areas that score, recolour, hurt, speed up, pass on or
// raise the attack, and the chained monster with 20 hit points that each strike lowers by the ball's
// attack (at least 1). Won when the monster is down, lost when the ball has been hurt four times.
class CatapultPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr int kFullHp = 20;
    static constexpr int kCountFrom = 3;
    static constexpr float kIconFade = 0.2f;
    static constexpr float kTipRise = 600.f;
    static constexpr float kTipHold = 1.f;
    static constexpr int kScreenWidth = 1080;
    static constexpr int kScreenHeight = 1920;
    static constexpr const char* kGetBuffKey = "CatapultPanelGetBuff";
    static constexpr const char* kHideBuffIconKey = "CatapultPanelHideBuffIcon";
    static constexpr const char* kMovePlankKey = "CatapultPanelMovePlank";
    static constexpr const char* kMonsterHurtKey = "CatapultPanelMonsterHurt";
    static constexpr const char* kRefreshAtkInfoKey = "CatapultPanelRefreshAtkInfo";
    static constexpr const char* kSetCatapultScoreKey = "CatapultPanelSetCatapultScore";
    static constexpr const char* kCatapultOverKey = "CatapultPanelCatapultOver";
    static constexpr const char* kMoveLeftPlankKey = "CatapultPanelMoveLeftPlank";
    static constexpr const char* kMoveRightPlankKey = "CatapultPanelMoveRightPlank";

    // Shared by the table's areas and the paddle.
    static inline int CatapultScore = 0;
    static inline bool IsBegin = false;
    static inline bool HasAddSpeedBuff = false;

    ~CatapultPanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;
    void OnUpdate() override;

    const SmallGameFrame& Frame() const { return frame_; }
    bool IsOver() const { return isOver; }
    bool IsCounting() const { return dura > 0.f; }
    int MonsterHp() const { return _curHp; }
    int ChainBandPlayed() const { return curSuoLianAniIndex; }
    CatapultBall* Ball() const { return _ball; }
    const std::vector<CatapultArea*>& Areas() const { return _catapultAreas; }
    CatapultPlank* LeftPlank() const { return _leftPlank; }
    CatapultPlank* RightPlank() const { return _rightPlank; }

    void MovePlank(bool isLeft);
    void ResetPlank();
    void ResetCatapultPara();
    void MonsterHurt();
    void CatapultOver(bool suc);
    void SetCatapultScore(int score);
    void GetBuff(CatBuffType type);
    void HideBuffIcon(CatBuffType type);

private:
    void Listen(const char* key, std::function<void(const std::any&)> callback);
    void SetHpInfo();
    void RefreshAtkInfo();
    void ShowTip(std::function<void()> cb);
    void FitToScreen();
    void FadeIcon(Engine::GameObject* icon, bool show);

    // --- bound children
    Engine::Image* _hp = nullptr;
    Engine::Text* _hpInfo = nullptr;
    Engine::RectTransform* _leftPlankRect = nullptr;
    Engine::RectTransform* _rightPlankRect = nullptr;
    CatapultPlank* _leftPlank = nullptr;
    CatapultPlank* _rightPlank = nullptr;
    Engine::Text* _atkInfo = nullptr;
    Engine::RectTransform* _areaPart = nullptr;
    CatapultBall* _ball = nullptr;
    Engine::Rigidbody2D* _ballBody = nullptr;
    Engine::GameObject* _atkIcon = nullptr;
    Engine::GameObject* _speedIcon = nullptr;
    Engine::CanvasGroup* _buffTip = nullptr;
    Engine::Text* _buffTipInfo = nullptr;
    Engine::CanvasGroup* _timerTip = nullptr;
    Engine::Text* _tipDuration = nullptr;
    Engine::Animator* _chainAni = nullptr;
    Engine::GameObject* _windFx = nullptr;
    Engine::Button* _leftBtn = nullptr;
    Engine::Button* _rightBtn = nullptr;

    // --- state
    float _preLeftRotation = 0.f;
    float _preRightRotation = 0.f;
    Engine::Tween _leftTween;
    Engine::Tween _rightTween;
    int _curHp = kFullHp;
    std::vector<CatapultArea*> _catapultAreas;
    bool isOver = false;
    SmallGameFrame frame_;
    float dura = 3.f;
    float preBallGravityScale = 1.f;
    int curSuoLianAniIndex = -1;
};

} // namespace Halvek
