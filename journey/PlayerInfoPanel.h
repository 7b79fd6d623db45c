#pragma once

#include "data/logic/LogicEnums.h"
#include "framework/ui/UIFormRoot.h"
#include "framework/ui/UIGroupOf.h"

#include <array>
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

namespace Halvek::Logic {
class GeneralInfo;
class PartnerLogic;
class PlayerLogic;
class TalentLogic;
} // namespace Halvek::Logic

namespace Halvek {

class BaseItemInfoUI;
class BasePartnerSlotUI;
class BaseSoulEquipUI;
class BaseTalentInfoUI;
class PlayerInfoPanel;

// The talent popup of the character sheet: every talent of the life with its effect. It grows out of
// the talent part and shrinks back into it when its background is tapped.
class SkillInfoPartUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<PlayerInfoPanel> {
public:
    static constexpr float kAniDura = 0.3f;
    static constexpr float kOpenY = 350.f;
    static constexpr float kClosedX = 330.f;
    static constexpr float kClosedY = 120.f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // The popup's text for these talents: per talent of quality 0 to 4 its name in the quality's colour
    // and its effect, without the last line break; nothing when there is none to list.
    static std::string TalentInfoText(const std::vector<std::shared_ptr<Logic::TalentLogic>>& talents);
    // The popup format of a quality 0 to 4; empty above.
    static std::string QualityFormat(int quality);

    const std::string& TalentInfo() const;

private:
    void RefreshInfo();
    void OnBkgClick();
    void MoveRim(float scale, float x, float y, std::function<void()> finish);

    Engine::Button* m_BkgButton = nullptr;
    Engine::Text* m_TalentInfoText = nullptr;
    Engine::RectTransform* m_RimRect = nullptr;
    bool closing_ = false;
};

// The character sheet of the current life, opened from the journey screen: head icon, name, role and
// worn title; six fight attributes; the talents, with the popup that explains them; the partners, each
// opening the partner detail; the wheel treasures applied to this life, each opening the treasure
// detail. While it is shown the leg stands still: the pause starts when the sheet has faded in and ends
// when it closes outside an event (an event keeps travel as it left it). Talents and treasures are read
// once, when the sheet is made in a life; the attributes, the partners and the title at every opening.
class PlayerInfoPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kOpenScale = 0.3f;
    static constexpr const char* kNoTitle = "【暂无称号】";
    static constexpr const char* kNotChosen = "【暂未选择】";
    static constexpr std::array<Logic::FightAttrType, 6> kShownAttrs = {
        Logic::FightAttrType::Hp,       Logic::FightAttrType::Atk,  Logic::FightAttrType::Defence,
        Logic::FightAttrType::AtkSpeed, Logic::FightAttrType::Crit, Logic::FightAttrType::CritDamage};

    PlayerInfoPanel();
    ~PlayerInfoPanel() override;

    void InstallField() override;
    void InitSubUIGroup(const std::any& userData) override;
    void UpdateSubUIGroup() override;
    void OpenSubUIGroup(const std::any& userData) override;
    void DisposeSubUIGroup() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    // The worn title's text: none collected, none worn (or an unknown one), else the title's name.
    static std::string TitleText(const Logic::PlayerLogic& player, Logic::GeneralInfo& general);

    const std::vector<BaseItemInfoUI*>& CreatedAtts() const { return createdAtts; }
    const std::vector<BasePartnerSlotUI*>& CreatedPartners() const { return createdPartners; }
    const std::vector<BaseTalentInfoUI*>& CreatedTalents() const { return createdTalents_; }
    const std::vector<BaseSoulEquipUI*>& CreatedEquips() const { return createdEquips_; }
    SkillInfoPartUIGroup* SkillInfoPart() const { return m_SkillInfoPartUIGroup; }

private:
    void OnReturnClick();
    void OnTalentPartClick();
    void RefreshPartners();
    void CreatePartnerSlot(const std::shared_ptr<Logic::PartnerLogic>& partner);
    void ShowAni();
    template <class Row>
    Row* CreateRow(Engine::RectTransform* rowTemplate, Engine::RectTransform* content, int serial);

    Engine::RectTransform* m_MainRimRect = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
    Engine::Image* m_HeadIconImage = nullptr;
    Engine::Text* m_NameInfoText = nullptr;
    Engine::Text* m_PlayerDescInfoText = nullptr;
    Engine::Text* m_PlayerTitleInfoText = nullptr;
    Engine::RectTransform* m_BaseAttrsContentRect = nullptr;
    Engine::RectTransform* m_BaseAttrItemInfoUIBaseItemInfoUI = nullptr;
    Engine::RectTransform* m_BaseTalentsContentRect = nullptr;
    Engine::RectTransform* m_BaseTalentItemInfoUIBaseTalentInfoUI = nullptr;
    Engine::Button* m_TalentPartClickAreaButton = nullptr;
    Engine::RectTransform* m_PartnerContentRect = nullptr;
    Engine::RectTransform* m_PartnerItemSlotBasePartnerSlotUI = nullptr;
    Engine::RectTransform* m_RouletteEquipContentRect = nullptr;
    Engine::RectTransform* m_RouletteEquipSlotBaseSoulEquipUI = nullptr;
    SkillInfoPartUIGroup* m_SkillInfoPartUIGroup = nullptr;
    Engine::CanvasGroup* m_PlayerInfoPanelCanvasGroup = nullptr;

    std::vector<BaseItemInfoUI*> createdAtts;
    std::vector<BasePartnerSlotUI*> createdPartners;
    std::vector<BaseTalentInfoUI*> createdTalents_;
    std::vector<BaseSoulEquipUI*> createdEquips_;
    // Partner slots come and go over a life; each is named by the order it was made in.
    int partnerSerial_ = 0;
};

} // namespace Halvek
