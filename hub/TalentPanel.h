#pragma once

#include "data/ui/FigureClips.h"
#include "framework/ui/UIFormRoot.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class RichLabel;
class SkeletonFigure;
class Text;
} // namespace Engine

namespace Halvek::Config {
struct TalentData;
}

namespace Halvek {

class ProfessionUI;
class TalentUI;

// Where every new life begins: the player picks one of the four professions and chooses talents from a
// hand of cards (the role's own talent, four drawn ones and an extra card a rewarded video unlocks). The
// hand can be redrawn, three times for free and then by ad; another ad gives the whole hand. Start fixes
// the role, gives the chosen talents to the new life, applies the wheel treasures on the wheel and the
// worn title, and hands over to the journey screen behind a transition. No save is written while the
// panel is open (IsInCreatePlayer); its closing after the start writes the new life.
class TalentPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr int kBaseTalentLimit = 3;
    // The choice limit once the whole hand was granted (the extra talent counted apart).
    static constexpr int kAllTalentLimit = 5;
    static constexpr int kDrawnTalentCount = 4;
    static constexpr float kFadeInDura = 0.2f;
    static constexpr const char* kRefreshInfoFormat = "刷新天赋 <color=#ffdba2>({0}次)</color>";
    static constexpr const char* kLockedTip = "未解锁{0}！";
    static constexpr const char* kRefreshAdAsk = "次数已用完，是否观看广告刷新一次？";
    static constexpr const char* kAllTalentAdAsk = "是否观看广告以获得所有天赋";
    static constexpr const char* kAllTalentTip = "已获得所有天赋！";
    static constexpr const char* kStartAsk = "还可以选择{0}个天赋，是否仍直接启程";
    // A role figure's skeleton is "Player_<role id>" (content/Anim), playing this clip.
    static constexpr const char* kFigureAnimation = UI::FigureClip::kIdle;
    // The cards' object names: the hand's "Talent0".. in hand order, then the extra card.
    static constexpr const char* kHandCardName = "Talent";
    static constexpr const char* kExtraCardName = "TalentAd";

    // Process-wide, as the cards read them.
    inline static std::vector<int> TalentIds;
    inline static int CurChoosedProId = -1;
    inline static int CanGetTalentCountLimit = kBaseTalentLimit;
    inline static bool IsInCreatePlayer = false;

    // Installs IsInCreatePlayer as the profile manager's save refusal.
    static void InstallSaveGate();
    // The process-wide values back to their start (a new game root, tests).
    static void ResetShared();

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate() override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    // The talents a Start would give: the chosen cards' ids in card order.
    std::vector<int> ChosenTalentIdsInCardOrder() const;
    const std::vector<TalentUI*>& TalentUIs() const { return talentUIs; }
    const std::vector<ProfessionUI*>& ProfessionUIList() const { return professionUIList; }
    const std::vector<int>& RoleLimitTalentIds() const { return roleLimitTalentIds; }
    int RefreshTalentByAdCount() const { return refreshTalentByAdCount; }
    const Config::TalentData* CurAdTalentData() const { return curAdTalentData; }
    // The figure's frame picture now ("Player_2_Idle_1_3"), empty without a figure.
    std::string FigureFrameSprite() const;

    // Grants the whole hand: the extra card unlocked and every card chosen; the tip unless noTip.
    void GetAllTalentHelp(bool noTip);

private:
    void OnRefreshCurRoleInfo(const std::any& payload);
    void OnRefreshProfessionIcon(const std::any& payload);
    void OnUnlockCurAdTalent(const std::any& payload);
    void OnGetAllTalentHelp(const std::any& payload);

    void RefreshCurRoleInfo(int id);
    void RefreshProfessionIcons();
    void RefreshTalentCountInfo(int count);
    void InitRoleLimitTalents();
    int DrawRoleTalent(int roleId, int currentId) const;
    void RedrawCurRoleTalent();
    void DrawHand();
    void CreateExtraCard();
    void NameCards();
    TalentUI* CreateCard();
    void ShowRoleFigure(int id);
    void ShowFigureFrame();

    void OnRefreshTalentBtnClick();
    void OnGetAllTalentBtnClick();
    void OnStartBtnClick();
    void OnReturnBtnClick();
    void GoOn();
    void HandOver();

    static bool IsRoleUnlocked(int id);
    static std::string RoleName(int id);

    Engine::Button* m_StartButton = nullptr;
    Engine::Button* m_RefreshTalentButton = nullptr;
    Engine::Text* m_RefreshTalentInfoText = nullptr;
    Engine::Button* m_GetAllTalentButton = nullptr;
    Engine::RectTransform* m_TalentUITalentUI = nullptr;
    Engine::RectTransform* m_TalentContentRect = nullptr;
    Engine::RectTransform* m_ProDaMieProfessionUI = nullptr;
    Engine::RectTransform* m_ProBiaoShiProfessionUI = nullptr;
    Engine::RectTransform* m_ProZhanXingShiProfessionUI = nullptr;
    Engine::RectTransform* m_ProJGShuShiProfessionUI = nullptr;
    Engine::Text* m_NameInfoText = nullptr;
    Engine::RichLabel* m_RoleDescInfoText = nullptr;
    Engine::Image* m_PlayerImage = nullptr;
    Engine::SkeletonFigure* m_PlayerSkeleton = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
    Engine::CanvasGroup* m_TalentPanelCanvasGroup = nullptr;

    std::vector<const Config::TalentData*> curTalentDatas;
    std::vector<TalentUI*> talentUIs;
    std::vector<int> roleLimitTalentIds;
    std::vector<ProfessionUI*> professionUIList;
    const Config::TalentData* curAdTalentData = nullptr;
    int refreshTalentByAdCount = 0;
    // Set from Start's going on until the hand-over, so that a second tap starts no second life.
    bool starting_ = false;
    std::string shownFrame_;
};

} // namespace Halvek
