#pragma once

#include "arcade/SmallGameFrame.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/ui/UIFormRoot.h"

#include <functional>
#include <vector>

namespace Engine {
class Animator;
class CanvasGroup;
class Image;
class RectTransform;
class Rigidbody2D;
class Text;
} // namespace Engine

namespace Halvek {

class CatapultArea;
class CatapultBall;

// How far the paddle moves for a held pointer, and where it stops: the rules apart from the widgets.
struct PlankRules {
    static constexpr float kDeadZone = 40.f;
    static constexpr float kSpeedFactor = 7.f;
    static constexpr float kUnitsPerDis = 200.f;
    static constexpr float kEdge = 360.f;

    // The step `dis` the paddle at `plankX` takes towards a pointer at `pointerX` in a frame of `dt`.
    static float StepTowards(float plankX, float pointerX, float dt);
    // Where a step `dis` puts a paddle at `x`.
    static float MovedX(float x, float dis);
    // The paddle's height on a `screenWidth` x `screenHeight` screen, from its height in a 1920-high design.
    static float FittedY(float designY, int screenWidth, int screenHeight);
};

// The chain effect's state for a monster at `hp` of `fullHp`, and the band it belongs to: bands 0 to 3
// ("SuoLian00" to "SuoLian03"); -1 at full health. Band 0 plays at every call in it, the others only when
// the band changes.
struct ChainBand {
    static constexpr float kFillTween = 0.15f;
    static int Of(int hp, int fullHp);
    static const char* StateName(int band);
    // The monster's bar at `hp`: the fill tweened to it (living no longer than `lifetime`), and the chains'
    // state played when its band is the first or changed; `played` is the band last played.
    static void Show(int hp, int fullHp, Engine::Image* fill, Engine::Animator* chains, int& played, Engine::Object* lifetime);
};

// The paddle (template "PlankPanel"): a paddle slid by a held pointer, a ball held between speeds 5
// and 8, breakable barriers and the chained monster. Five strikes on the monster (10 hit points, 2 a
// strike) win; the spike wall or the end of 60 seconds loses. Opened by the catapult node, it goes back
// behind a transition and hands the journey 0 when won and 1 when lost.
class PlankPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr int kFullHp = 10;
    static constexpr int kStrike = 2;
    static constexpr float kGameSeconds = 60.f;
    static constexpr int kCountFrom = 3;
    static constexpr int kScreenWidth = 1080;
    static constexpr int kScreenHeight = 1920;
    static constexpr const char* kMonsterHurtKey = "PlankPanelMonsterHurt";
    static constexpr const char* kPlankOverKey = "PlankPanelPlankOver";

    ~PlankPanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;
    void OnUpdate() override;

    const SmallGameFrame& Frame() const { return frame_; }
    bool IsStart() const { return _isStart; }
    bool IsOver() const { return _isOver; }
    int MonsterHp() const { return _curHp; }
    float SecondsLeft() const { return _durationNeed; }
    float PlankX() const;
    const std::vector<CatapultArea*>& Areas() const { return _areas; }
    CatapultBall* Ball() const { return _ball; }
    int ChainBandPlayed() const { return curSuoLianAniIndex; }

    // The paddle follows a pointer at canvas point `pos` for a frame of `dt`.
    void Move(Engine::Vector2 pos, float dt);
    void ChangePlankPos(float dis);
    void MonsterHurt();
    void PlankOver(bool suc);
    // Counts the clock down by `dt`; at 0 the game is lost.
    void RefreshDuration(float dt);

private:
    void OnMonsterHurtMsg(const std::any& payload);
    void OnPlankOverMsg(const std::any& payload);

    void SetPlankPos();
    void InitArea();
    void ResetMovePara();
    void ResetAreaResist();
    void RefreshAllBarrierPos();
    void SetHpInfo();
    void ShowTip(std::function<void()> cb);
    void ShowClock();

    // --- bound children
    Engine::RectTransform* _plank = nullptr;
    Engine::Rigidbody2D* _plankBody = nullptr;
    CatapultBall* _ball = nullptr;
    Engine::CanvasGroup* _timerTip = nullptr;
    Engine::Text* _tipDuration = nullptr;
    Engine::Text* _time = nullptr;
    Engine::Text* _hpInfo = nullptr;
    Engine::Image* _hp = nullptr;
    Engine::Animator* _chainAni = nullptr;
    Engine::RectTransform* _areaPart = nullptr;

    // --- state
    SmallGameFrame frame_;
    bool _isOver = false;
    bool _isStart = false;
    float _durationNeed = 25.f;
    float dura = 5.f;
    float _orignPlankY = 0.f;
    bool _isMove = false;
    int _curHp = kFullHp;
    int curSuoLianAniIndex = -1;
    std::vector<CatapultArea*> _areas;
};

} // namespace Halvek
