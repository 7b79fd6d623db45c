#pragma once

#include "challenges/FightRules.h"
#include "challenges/FightScreenPresenter.h"
#include "framework/ui/UIFormRoot.h"

#include <any>
#include <functional>
#include <memory>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RichLabel;
} // namespace Engine

namespace Halvek {

// What the bag is opened for.
enum class BagUseScope { Default = 0, InBattle = 1 };

// The fight screen: our side on the left against up to three enemy waves on the right. The rules run
// in its `Fight::FightField`; the screen hooks the buttons and the message keys, keeps the fight speed
// (1.5 or 2, saved with the general info, and always back to 1 when the fight ends or the screen
// closes), shows the result tip and, last of all its closing, tells the journey screen to go on.
class FightPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr int kClickSound = 13;
    static constexpr int kFightMusic = 6;
    static constexpr float kMusicFade = 0.5f;
    static constexpr float kNormalScale = 1.5f;
    static constexpr float kFastScale = 2.f;
    static constexpr const char* kEquipTip = "武器？什么武器？";
    static constexpr const char* kContinueKey = "MainPanelContinueEvent";

    // The fight speed.
    inline static float CurTimeScale = kNormalScale;
    // One wish-power item per action: raised when a fight opens and again whenever an attack is over,
    // cleared by the bag's item detail when it uses an item, and down outside fights.
    inline static bool CanUseBabelItem = false;

    FightPanel();
    ~FightPanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate() override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    // The fight speed s: the label ("x1" at 1.5, else "x2") and the game's time scale.
    void SetGameSpeed(float s);
    // The label text for a fight speed.
    static const char* SpeedLabel(float s);

    Fight::FightField& Field() { return *field_; }
    FightScreenPresenter& Presenter() { return *presenter_; }
    // Open with a fight bag (a wrong bag closes the screen at once).
    bool HasFight() const { return hasFight_; }

private:
    // --- message keys
    void OnFightOver(const std::any& payload);
    void OnRoundOver(const std::any& payload);
    void OnCheckFightIsOver(const std::any& payload);
    void OnShowChoosePanel(const std::any& payload);
    void OnSetCloseAction(const std::any& payload);
    void OnRecoverBaseSkeleton(const std::any& payload);
    void OnShowSkillInfo(const std::any& payload);
    void OnPartnerSkillTakeEffect(const std::any& payload);
    void OnRefreshCharacterHpInfo(const std::any& payload);
    void OnHurtAni(const std::any& payload);

    // --- buttons
    void OnStartClick();
    void OnJumpFightClick();
    void OnElixirClick();
    void OnEquipClick();
    void OnTimeScaleClick();
    void OnEndTipClick();

    // False (and a warning naming the key) while no fight runs.
    bool Running(const char* key) const;
    void CloseSelf();

    Engine::Button* m_StartButton = nullptr;
    Engine::Image* m_ChoosePanelImage = nullptr;
    Engine::RectTransform* m_Rim = nullptr;
    Engine::Image* m_HeadIcon = nullptr;
    Engine::Button* m_HeadButton = nullptr;
    Engine::Button* m_ElixirButton = nullptr;
    Engine::Button* m_EquipButton = nullptr;
    Engine::CanvasGroup* m_EndTipGroup = nullptr;
    Engine::Button* m_EndTipButton = nullptr;
    Engine::Image* m_EndTipRim = nullptr;
    Engine::RichLabel* m_EndTipInfo = nullptr;
    Engine::Button* m_JumpFightButton = nullptr;
    Engine::RectTransform* m_LeftCharacter = nullptr;
    Engine::Button* m_TimeScaleButton = nullptr;
    Engine::RichLabel* m_TimeScaleInfo = nullptr;

    std::unique_ptr<FightScreenPresenter> presenter_;
    std::unique_ptr<Fight::FightField> field_;
    bool hasFight_ = false;
    // Whether an attack was running at the last frame (its end gives the next action's item use).
    bool wasAttacking_ = false;
};

} // namespace Halvek
