#pragma once

#include "arcade/SmallGameFrame.h"
#include "engine/anim/FramePicture.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/physics/PhysicsListener.h"
#include "framework/ui/UIFormRoot.h"
#include "framework/ui/UIRoot.h"
#include "town/ApprenticeGame.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Rigidbody2D;
class SkeletonFigure;
class Text;
} // namespace Engine

namespace Halvek {

// The leaves and the figure answer only to each other (and to the walls of the play area): their physics
// layer touches no other, so that the journey screen's colliders below neither catch leaves nor stop
// the figure.
inline constexpr int kApprenticeLayer = 10;

// One falling leaf (template "Leaf"): golden (+1) or plain (-1). Its animator plays the fall of its icon,
// whose trigger collider, tagged "Leaf", is what the figure touches.
class LeafUI final : public Engine::ComponentOf<LeafUI, UI::UIRoot> {
public:
    static constexpr const char* kTemplate = "Leaf";
    static constexpr const char* kTag = "Leaf";
    static constexpr const char* kFallState = "Fall";
    static constexpr float kFadeIn = 0.2f;
    static constexpr float kHideDura = 0.3f;
    static constexpr float kPlainSize = 150.f;

    // Binds its children, places itself at (x, 735) and loads its picture; the fall starts once the
    // picture is there.
    void Init(bool isNormal, int x);
    // The figure touched the leaf: counted once, then it fades out and asks to be removed.
    void ClickLeaf();

    bool IsNormal() const { return _isNormalLeaf; }
    bool HasDone() const { return _hasDone; }
    // The icon's place in the leaf, which the fall moves.
    Engine::RectTransform* Icon() const;
    std::string TypeName() const override { return "LeafUI"; }

private:
    Engine::Task<> ShowLook(std::string sprite, bool isNormal);
    void HideLeaf(bool withEffect);

    bool _isNormalLeaf = false;
    Engine::Image* _imgIcon = nullptr;
    Engine::GameObject* _goldenFX = nullptr;
    Engine::GameObject* _gatherFX = nullptr;
    Engine::Animator* _curAnimator = nullptr;
    bool _hasDone = false;
    bool _isHide = false;
};

// One mark of progress under "ProIconPart": finished or not, by its sprite.
class ProcessLeaf final : public Engine::ComponentOf<ProcessLeaf, UI::UIRoot> {
public:
    static constexpr const char* kFinished = "Leaf_finish";
    static constexpr const char* kUnfinished = "Leaf_unFinish";

    void InitComponent() override;
    // Changes the sprite only when the state changes.
    void SetFinished(bool finished);
    bool IsFinished() const { return _isFinished; }
    std::string TypeName() const override { return "ProcessLeaf"; }

private:
    Engine::Image* _imgIcon = nullptr;
    bool _isFinished = false;
    bool _shown = false;
};

// The pilgrim's figure at the bottom of the leaf game: while the game takes input, a held pointer pulls
// it left or right at a fixed speed, and a leaf it touches is caught.
class ApprenticePlayer final : public Engine::ComponentOf<ApprenticePlayer, UI::UIRoot>, public Engine::PhysicsListener {
public:
    // Inside this distance from the pointer the figure stands still.
    static constexpr float kStopDistance = 20.f;
    // It starts no new run beyond these x; walls of the play area hold it.
    static constexpr float kBound = 290.f;
    static constexpr float kScale = 0.7f;
    static constexpr float kStartY = -485.f;

    void InitComponent() override;
    // The current role's skeleton "Player_" + id, idling; a drag in progress stops.
    void SetIcon();
    // At (0, -485), still and upright.
    void ResetPlace();
    void OnTriggerEnter2D(const Engine::Trigger2D& trigger) override;
    std::string TypeName() const override { return "ApprenticePlayer"; }

    // The velocity and facing for a figure at `x` pulled toward `targetX` with `speed`, from the current
    // ones: the rules of a step apart from the body.
    struct Pull {
        float velocityX;
        float scaleX;
    };
    static Pull PullToward(float x, float targetX, float speed, Pull current);

    // Input on or off; off also stops a drag in progress where the figure stands.
    void SetGaming(bool gaming);

    bool IsGaming = false;
    float _speed = 15.f;
    bool IsDragging() const { return _canMove; }

protected:
    void Update(float dt) override;
    void FixedUpdate(float dt) override;

private:
    void Move(Engine::Vector2 canvasPoint);
    void Play(const char* clip);

    Engine::SkeletonFigure* _skeleton = nullptr;
    Engine::Image* _skeletonImage = nullptr;
    Engine::Rigidbody2D* _rigidbody = nullptr;
    Engine::RectTransform* _curTrans = nullptr;
    bool _canMove = false;
    Engine::Vector2 _mousePos;
    Engine::FramePicture frames_;
    int loadSerial_ = 0;
};

// The apprentice's trial (template "ApprenticePanel"), opened over the journey screen by an apprentice
// node with the partner's id: after a three-second countdown the player drags the figure under falling
// leaves for 17 seconds; seven golden leaves win, each plain one caught costs one. A lost round may be
// played again once, after a rewarded video. The outcome goes to the event graph through
// EventMgr.curResult (0 won, 1 lost); on a win the partner joins and is named before the event goes on.
class ApprenticePanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kFadeDura = 0.2f;
    static constexpr const char* kAddCatchGoldLeaf = "ApprenticePanelAddCatchGoldLeaf";
    static constexpr const char* kShowStarParticle = "ApprenticePanelShowStarParticle";
    static constexpr const char* kRemoveLeaf = "ApprenticePanelRemoveLeaf";
    static constexpr const char* kApprenticeOver = "ApprenticePanelApprenticeOver";
    static constexpr const char* kRefreshCatchCount = "ApprenticePanelRefreshCatchCount";
    static constexpr const char* kWonText = "收徒成功\n<size=36>(点击继续)</size>";
    static constexpr const char* kLostText = "收徒失败\n<size=36>(点击继续)</size>";
    static constexpr const char* kRetryAsk = "是否重新尝试与对方构建联系";

    ~ApprenticePanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    const ApprenticeGame& Game() const { return game_; }
    int PartnerId() const { return _curPartnerId; }
    // Input is taken: the countdown is over and the round is on.
    bool IsPlaying() const;
    const std::vector<Engine::Ref<Engine::GameObject>>& Leaves() const { return _leafs; }
    ApprenticePlayer* Figure() const { return m_PlayerApprenticePlayer; }
    const std::vector<ProcessLeaf*>& Marks() const { return _processLeaves; }

private:
    // --- bus keys
    void OnAddCatchGoldLeafMsg(const std::any& payload);
    void OnShowStarParticleMsg(const std::any& payload);
    void OnRemoveLeafMsg(const std::any& payload);
    void OnApprenticeOverMsg(const std::any& payload);
    void OnRefreshCatchCountMsg(const std::any& payload);

    void ResetPlay();
    void ResetResult();
    void FadeInAndCountDown();
    Engine::Task<> CountDown(int generation);
    Engine::Task<> AutoSpawnLeaves(int generation);
    Engine::Task<> SpawnLeaf(bool isNormal, int generation);
    Engine::Task<> AutoRefreshTime(int generation);
    void ChangeCount(int n);
    void RefreshCatchCount();
    void Over(bool suc);
    void OnRimClick();
    void AskRetry();
    void Retry(int generation);
    void FadeOutAndClose();
    void ClearLeaves();
    void SetTapEnabled(bool enabled);

    // --- bound children
    Engine::CanvasGroup* m_ApprenticePanelCanvasGroup = nullptr;
    Engine::Button* m_RimButton = nullptr;
    Engine::RectTransform* m_LeafPartRect = nullptr;
    Engine::RectTransform* m_StarRect = nullptr;
    Engine::ParticleSystem* m_PickupStarParticleSystem = nullptr;
    ApprenticePlayer* m_PlayerApprenticePlayer = nullptr;
    Engine::Text* m_CatchCountText = nullptr;
    Engine::Text* m_LeftTimeText = nullptr;
    Engine::Image* m_ProcessImage = nullptr;
    Engine::RectTransform* m_ProIconPartRect = nullptr;
    Engine::GameObject* m_OverTip = nullptr;
    Engine::CanvasGroup* m_OverTipCanvasGroup = nullptr;
    Engine::Text* m_OvertipInfoText = nullptr;
    Engine::GameObject* m_Tip = nullptr;
    Engine::CanvasGroup* m_TipCanvasGroup = nullptr;
    Engine::Text* m_TipDurationText = nullptr;

    // --- state
    ApprenticeGame game_;
    // Its generation stops the seconds and the leaves of a round that ended, was played again or closed.
    SmallGameFrame frame_;
    std::vector<Engine::Ref<Engine::GameObject>> _leafs;
    std::vector<ProcessLeaf*> _processLeaves;
    int _curPartnerId = 0;
    bool _tapEnabled = false;
    bool _closing = false;
    bool _isOpen = false;
};

} // namespace Halvek
