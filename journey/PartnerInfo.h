#pragma once

#include "data/logic/LogicEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "framework/ui/UIFormRoot.h"
#include "framework/ui/UIGroupOf.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek::Config {
struct PartnerData;
}

namespace Halvek::Logic {
class CharacterLogic;
class PartnerLogic;
} // namespace Halvek::Logic

namespace Halvek {

class PartnerInfo;
class PartnerStory;
class RefreshSkillUIGroup;
class StoryDetailsUIGroup;

// One of the four switch buttons along the detail's edge: the head of the party member at its place,
// or nothing (not interactable) when the party is shorter. A tap shows that member and highlights it.
class ChoosePartnerInfo final : public Engine::ComponentOf<ChoosePartnerInfo> {
public:
    static constexpr const char* kChosenSprite = "Button_PartnerChosen";
    static constexpr const char* kUnChosenSprite = "Button_PartnerUnChosen";

    void InitComponent();
    void Refresh(Logic::CharacterLogic* logic);
    void SetBtnState(bool chosen);

    Logic::CharacterLogic* CurLogic() const { return _curLogic; }
    std::string TypeName() const override { return "ChoosePartnerInfo"; }

private:
    void OnClick();

    Logic::CharacterLogic* _curLogic = nullptr;
    Engine::Image* _imgIcon = nullptr;
    Engine::Button* _btnClick = nullptr;
    Engine::Image* _btnImg = nullptr;
};

// The ability popup: every trained skill of the partner shown, bold name and description, grown out of
// the ability area and shrunk back into it by a tap on its background.
class AbilityInfoUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<PartnerInfo> {
public:
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kMoveDura = 0.3f;
    static constexpr Engine::Vector2 kOpenPos{-170.f, 100.f};
    static constexpr Engine::Vector2 kClosedPos{0.f, -325.f};

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    const std::string& SkillInfo() const;

private:
    void OnBkgClick();

    Engine::RectTransform* m_AbilityInfoRimRect = nullptr;
    Engine::CanvasGroup* m_AbilityInfoCanvasGroup = nullptr;
    Engine::RectTransform* m_AbilityInfoRect = nullptr;
    Engine::Text* m_SkillInfoText = nullptr;
    Engine::Button* m_AbilityInfoBkgButton = nullptr;
    std::weak_ptr<Logic::PartnerLogic> curPartner_;
};

// The detail of one party member, an apprentice or the pilgrim: portrait, name, kind, level stage,
// description, trained abilities and six fight attributes, with switch buttons for the first four
// apprentices, the ability popup, the skill re-forge, the story page and the level-stage bubble.
// Opened with a `Logic::PartnerInfoPara`; anything else closes it again at once.
class PartnerInfo final : public Varnholt::UIFormRoot {
public:
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kBubbleDura = 0.2f;
    static constexpr float kIconSize = 900.f;
    static constexpr float kStandSize = 1024.f;
    static constexpr float kDefaultIconSize = 600.f;
    static constexpr float kStoryTop = 260.f;
    static constexpr float kStoryStep = 245.f;
    static constexpr const char* kStoryTemplate = "PartnerStory";
    static constexpr const char* kLvInfoPrefix = "LvInfo_";
    static constexpr const char* kPilgrimDesc = "平平无奇的行者";
    static constexpr const char* kNoStoryTip = "{0}只是个无名的小人物，没什么故事";
    static constexpr const char* kShowPartnerInfoKey = "PartnerInfoShowPartnerInfo";
    static constexpr const char* kChangePartnerKey = "PartnerInfoChangePartner";
    static constexpr const char* kRefreshSkillInfoKey = "PartnerInfoRefreshSkillInfo";
    static constexpr const char* kShowStoryDetailKey = "StoryDetailsShowDetail";
    static constexpr const char* kResetStoryPartKey = "PartnerInfoResetStoryPart";
    static constexpr const char* kChangeChosenKey = "FightPanelChangeChosen";

    PartnerInfo();
    ~PartnerInfo() override;

    void InstallField() override;
    void InitSubUIGroup(const std::any& userData) override;
    void UpdateSubUIGroup() override;
    void OpenSubUIGroup(const std::any& userData) override;
    void DisposeSubUIGroup() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate() override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    // Puts a partner record's picture on `img`: its standing picture (1024 × 1024) when it has one, else
    // its icon at `aimSize`; then, with `showFade`, fades the image in. A picture that does not load
    // leaves the image as it was.
    static void SetIconHelp(Engine::Image* img, Engine::RectTransform* trans, const Config::PartnerData* data,
                            Engine::Vector2 aimSize, bool showFade);
    static void SetIconHelp(Engine::Image* img, Engine::RectTransform* trans, const Config::PartnerData* data, bool showFade);

    // The text of a crit rate and of a crit damage: clamped to 0…100 for the rate, as it is for the damage.
    static std::string CritText(int crit);
    static std::string CritDamageText(int critDamage);

    Logic::CharacterLogic* CurCharacter() const { return _curCharacter; }
    bool IsShowStory() const { return _isShowStory; }
    const std::vector<PartnerStory*>& PartnerStories() const { return _partnerStories; }
    RefreshSkillUIGroup* RefreshSkill() const { return m_RefreshSkillUIGroup; }
    AbilityInfoUIGroup* AbilityInfo() const { return m_AbilityInfoUIGroup; }
    StoryDetailsUIGroup* StoryDetails() const { return m_StoryDetailsUIGroup; }

private:
    void OnShowPartnerInfo(const std::any& payload);
    void OnChangePartner(const std::any& payload);
    void OnRefreshSkillInfo(const std::any& payload);
    void OnShowStoryDetail(const std::any& payload);
    void OnResetStoryPart(const std::any& payload);

    void OnConfirmChooseClick();
    void OnCloseClick();
    void OnAbilityRimClick();
    void OnReSkillEntryClick();
    void OnLvAskClick();
    void OnChangePageClick();

    void ShowCharacter(Logic::CharacterLogic* c);
    void Highlight(const ChoosePartnerInfo* chosen);
    void ShowLvDetail(bool show);
    void ResetLvDetail();
    void ResetStoryPart();
    void RefreshStory(const std::shared_ptr<Logic::PartnerLogic>& partner);
    Engine::Task<> CreateStory(int index, std::weak_ptr<Logic::PartnerLogic> partner, int serial);
    void FadeOutAndClose();
    // The shown apprentice as the party holds it; null for the pilgrim or one that left.
    std::shared_ptr<Logic::PartnerLogic> ShownPartner() const;

    StoryDetailsUIGroup* m_StoryDetailsUIGroup = nullptr;
    AbilityInfoUIGroup* m_AbilityInfoUIGroup = nullptr;
    RefreshSkillUIGroup* m_RefreshSkillUIGroup = nullptr;

    Engine::Text* m_PartnerNameText = nullptr;
    Engine::Image* m_IconImage = nullptr;
    Engine::RectTransform* m_IconRect = nullptr;
    Engine::Text* m_TypeNameText = nullptr;
    Engine::Text* m_LvInfoText = nullptr;
    Engine::Text* m_DescText = nullptr;
    Engine::Text* m_AbilityInfoText = nullptr;
    Engine::Button* m_AbilityRimButton = nullptr;
    Engine::Button* m_ReSkillEntryButton = nullptr;
    std::array<Engine::Text*, 6> m_AttrValueTexts{};
    Engine::Button* m_LvAskButton = nullptr;
    Engine::RectTransform* m_LvDetailRect = nullptr;
    Engine::RectTransform* m_PartnerInfoPageRect = nullptr;
    Engine::RectTransform* m_PartnerStoryPageRect = nullptr;
    Engine::Animator* m_PartnerStoryPageAnimator = nullptr;
    Engine::Button* m_ChangePageButton = nullptr;
    Engine::RectTransform* m_ChangePageRect = nullptr;
    Engine::RectTransform* m_StoryTipRect = nullptr;
    Engine::Button* m_ConfirmChooseButton = nullptr;
    Engine::Button* m_CloseButton = nullptr;
    Engine::CanvasGroup* m_PartnerInfoCanvasGroup = nullptr;
    Engine::RectTransform* m_AbilityInfoRect = nullptr;

    std::vector<ChoosePartnerInfo*> _choosePartnerInfos;
    Logic::CharacterLogic* _curCharacter = nullptr;
    std::vector<PartnerStory*> _partnerStories;
    bool _isShowStory = false;
    bool closing_ = false;
    int storySerial_ = 0;
};

} // namespace Halvek
