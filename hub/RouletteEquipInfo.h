#pragma once

#include "data/logic/RunStateParas.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "framework/ui/UIFormRoot.h"
#include "hub/SoulEquipUI.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek::Config {
struct RouletteEquipData;
}

namespace Halvek {

// The detail popup of one wheel treasure, or of a plain soul amount (bag `Logic::ShowSoulEquipInfoPara`):
// name, quality and kind, level stars, the description with the values of the current level and the
// unlock condition, and two buttons: unlock or upgrade for soul score, and put on or take off the wheel.
//
// Putting on and taking off happen here, in the wheel record (first free open slot by position, saved),
// whether or not a wheel screen is built; the treasure tab, when it lives, is told by
// "RouletteFBWheelPanelTakeOnEquip" and only refreshes its slots, saying "装备成功！" when the slot's
// icon appears. Without a living tab the detail says it itself, so the player hears it exactly once.
class RouletteEquipInfo final : public Varnholt::UIFormRoot {
public:
    static constexpr int kLvLimit = 5;
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kUseButtonX = -165.5f;
    static constexpr float kUpgradeButtonX = 165.5f;
    // The stars and quality rims are the treasure cards' own.
    static constexpr const char* kStarYellow = SoulEquipUI::kStarYellow;
    static constexpr const char* kStarGrey = SoulEquipUI::kStarGrey;
    static constexpr const char* kSoulRim = "Assets/Arts/UI/UI_tongtianTree/tongtianTree4/window/window_characterFrame.png";
    static constexpr const char* kSoulIcon = "button_soul";
    static constexpr const char* kGrayMaterial = "Gray";
    static constexpr const char* kTakeOnKey = "RouletteFBWheelPanelTakeOnEquip";
    static constexpr const char* kRefreshEquipsKey = "RouletteFBWheelPanelRefreshEquips";

    // Soul score asked for unlocking a treasure of quality q, and for each of its upgrades.
    static int UnlockPrice(int quality) { return 25 * quality + 50; }
    static int UpgradePrice(int quality) { return 5 * quality + 30; }

    // The treasure tab says that it lives: it holds one of these from its OnInit until it is released
    // (an emplaced std::optional, reset in its OnRelease). While one is held the tab announces a
    // put-on, and the detail does not.
    class TreasureTabPresence {
    public:
        TreasureTabPresence() { ++liveTreasureTabs_; }
        ~TreasureTabPresence() { --liveTreasureTabs_; }
        TreasureTabPresence(const TreasureTabPresence&) = delete;
        TreasureTabPresence& operator=(const TreasureTabPresence&) = delete;
    };
    static int LiveTreasureTabs() { return liveTreasureTabs_; }

    RouletteEquipInfo();
    ~RouletteEquipInfo() override;

    void InstallField() override;
    void InitSubUIGroup(const std::any& userData) override;
    void UpdateSubUIGroup() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;
    void OnRelease() override;

    void RefreshInfo();
    void RefreshLv();
    // The unlock-or-upgrade button on an owned treasure.
    void Upgrade();
    // Fades out, then closes.
    void HideAni();
    void ShowAni();
    void UseEquip() {}

    Engine::Button* UseButton() const { return m_UseButton; }
    Engine::Button* MBkgButton() const { return m_BkgButton; }
    const std::shared_ptr<Logic::RouletteEquip>& CurEquip() const { return curEquip; }
    const std::vector<Engine::Image*>& EquipLvs() const { return equipLvs; }

private:
    void OnUseBtnClick();
    void OnUpgradeBtnClick();
    void OnBkgBtnClick();
    void Unlock();
    void RefreshTreasure();
    void RefreshSoulScore();
    void PlaceOptions(bool showUse, bool showUpgrade);
    void ShowIconLook(bool owned);
    Engine::Task<> ShowStars(int level);
    void CloseSelf();
    // The shown treasure's record; null (logged) when the configuration lacks it.
    const Config::RouletteEquipData* Record() const;
    int Quality() const;

    Engine::CanvasGroup* m_RouletteEquipInfoCanvasGroup = nullptr;
    Engine::Text* m_EquipNameText = nullptr;
    Engine::Text* m_EquipTypeText = nullptr;
    Engine::Text* m_EquipUseTypeText = nullptr;
    Engine::Text* m_EquipDescInfoText = nullptr;
    Engine::Button* m_UpgradeButton = nullptr;
    Engine::Button* m_UseButton = nullptr;
    Engine::RectTransform* m_LvPartRect = nullptr;
    Engine::Button* m_CloseButton = nullptr;
    Engine::Image* m_EquipIconImage = nullptr;
    Engine::Text* m_UnlockConditionText = nullptr;
    Engine::RectTransform* m_UnlockConditionRect = nullptr;
    Engine::Text* m_UseInfoText = nullptr;
    Engine::Button* m_BkgButton = nullptr;
    Engine::RectTransform* m_LvStartsRect = nullptr;
    Engine::Image* m_ItemRimImage = nullptr;
    Engine::Image* m_SoulIconImage = nullptr;
    Engine::RectTransform* m_EquipMaskRect = nullptr;
    Engine::Text* m_EquipDesTitleText = nullptr;
    Engine::Text* m_SoulCountInfoText = nullptr;
    Engine::Text* m_UpgradeInfoText = nullptr;
    std::shared_ptr<Logic::RouletteEquip> curEquip;
    bool toTakeOn = false;
    std::vector<Engine::Image*> equipLvs;
    Logic::ShowSoulEquipInfoPara curSouleEquipInfoPara;

    // Lives for one opening: the fades, icon loads and star loads of an earlier opening die with it and
    // never touch what a later one shows.
    std::unique_ptr<Engine::Object> opening_;
    // Set once the fade-out has begun, for this opening.
    bool hiding_ = false;

    static inline int liveTreasureTabs_ = 0;
};

} // namespace Halvek
