#pragma once

#include "data/config/ConfigEnums.h"
#include "framework/ui/UIFormRoot.h"

#include <optional>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
} // namespace Engine

namespace Halvek {

// The hub between lives. From here the player starts a new life or continues the saved one, and opens
// the reincarnation wheel, the achievements and the collection. Its creation starts the tip and
// dialogue panels, the ads and the analytics; each opening grants the wheel treasures whose unlock
// conditions now hold, shows the red dots, offers once to rate the game, and after the first finished
// life opens the wheel's tutorial until it has been finished. It stays pooled while a life runs.
class BeginSecondPage final : public Varnholt::UIFormRoot {
public:
    static constexpr float kTransitionDura = 0.3f;
    static constexpr const char* kContinueAsk = "是否继续进度，若放弃将从头开始";
    static constexpr const char* kContinueConfirm = "确认";
    static constexpr const char* kContinueCancel = "放弃";
    // The soul score the wheel's tutorial needs to buy its first point.
    static constexpr float kGuideSoulScore = 25.f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate() override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    // For the wheel tutorial's highlight.
    Engine::RectTransform* MBtnRouletteEntryRect() const { return m_BtnRouletteEntryRect; }
    bool RouletteTipShown() const;
    bool AchieveTipShown() const;
    bool RouletteEntryShown() const;

    // Gives the wheel every treasure it lacks whose unlock condition now holds (of one condition only,
    // when given), with its tip, and saves what changed. Returns how many were given.
    static int GrantUnlockedSoulEquips(std::optional<Config::RUnlockConditionType> only = std::nullopt);
    // Whether the start entry would offer to continue the saved life.
    static bool CanContinue();

private:
    void OnRefreshRouletteTip(const std::any& payload);
    void OnRefreshAchieveTip(const std::any& payload);
    void OnShowOrHidePanel(const std::any& payload);
    void OnCheckAimTypeSoulEquipsUnlocked(const std::any& payload);

    void RefreshRouletteTip();
    void RefreshAchieveTip();
    void WheelEntryStep();
    void OnTalentEntryClick();
    void StartLife(bool isNew);

    Engine::Button* m_BtnRouletteEntryButton = nullptr;
    Engine::RectTransform* m_BtnRouletteEntryRect = nullptr;
    Engine::Image* m_RouletteTipImage = nullptr;
    Engine::Button* m_BtnTalentEntryButton = nullptr;
    Engine::Button* m_AchieveEntryButton = nullptr;
    Engine::Image* m_AchieveTipImage = nullptr;
    Engine::Button* m_ManualEntryButton = nullptr;
    Engine::Image* m_ManualTipImage = nullptr;
    Engine::CanvasGroup* m_BeginSecondPageCanvasGroup = nullptr;
    // Set from a start until the transition's middle, so that a second tap enters no second life.
    bool starting_ = false;
};

} // namespace Halvek
