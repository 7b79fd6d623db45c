#pragma once

#include "data/logic/SkillLogic.h"
#include "engine/core/Task.h"
#include "framework/ui/UIGroupOf.h"
#include "framework/ui/UIRoot.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
} // namespace Engine

namespace Halvek::Logic {
class PartnerLogic;
class PlayerLogic;
} // namespace Halvek::Logic

namespace Halvek {

class PartnerInfo;

// One trained skill in the re-forge list (template "SkillOption"): its name; a tap picks it.
class SkillOption final : public Engine::ComponentOf<SkillOption, UI::UIRoot> {
public:
    static constexpr const char* kChosenSprite = "Button_SkillChosen";
    static constexpr const char* kUnChosenSprite = "Button_SkillUnChosen";

    void InitComponent() override;
    void Init(std::shared_ptr<Logic::SkillLogic> skill);
    void RefreshInfo();
    void ChooseSkill();
    void RefreshState(bool chosen);

    const std::shared_ptr<Logic::SkillLogic>& CurSkill() const { return curSkill_; }
    bool IsChosen() const { return chosen_; }
    std::string TypeName() const override { return "SkillOption"; }

private:
    Engine::Text* _txtInfo = nullptr;
    Engine::Button* _btnClick = nullptr;
    Engine::Image* _icon = nullptr;
    std::shared_ptr<Logic::SkillLogic> curSkill_;
    bool chosen_ = false;
};

// The re-forge popup of the partner detail: the apprentice's trained skills; the one picked is given
// up for a newly drawn skill. The first re-forge of a life is free, every later one costs a rewarded
// video. The apprentice and the skill are those of the confirm: an ad answering after the popup was
// opened again for someone else still re-forges the one it was watched for.
class RefreshSkillUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<PartnerInfo> {
public:
    static constexpr float kAniDura = 0.2f;
    static constexpr float kOptionWidth = 650.f;
    static constexpr float kFrameWidth = 817.f;
    static constexpr const char* kOptionTemplate = "SkillOption";
    static constexpr const char* kChooseSkillKey = "RefreshSkillChooseSkill";
    static constexpr const char* kChooseFirstTip = "请选择需要重造的技能";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData) override;

    // The list's and the frame's heights for n options.
    static float ListHeight(int n) { return 100.f * static_cast<float>(n) + 20.f; }
    static float FrameHeight(int n) { return 100.f * static_cast<float>(n) + 380.f; }
    // Gives up `skill` of `partner` for a newly drawn one and lets the detail redraw. False, and nothing
    // changed, when the partner has gone, no longer holds the skill, or the pool has nothing to offer.
    static bool Reforge(const std::weak_ptr<Logic::PartnerLogic>& partner, const std::shared_ptr<Logic::SkillLogic>& skill);

    const std::vector<SkillOption*>& Options() const { return options_; }
    SkillOption* CurChosenSkill() const { return curChosenSkill_; }

private:
    void OnChooseSkill(const std::any& payload);
    void OnConfirmClick();
    void ShowFrame(bool show);
    Engine::Task<> CreateOption(std::shared_ptr<Logic::SkillLogic> skill, int serial);

    Engine::ScrollRect* m_SkillSViewScrollRect = nullptr;
    Engine::RectTransform* m_SkillSViewRect = nullptr;
    Engine::RectTransform* m_RimRect = nullptr;
    Engine::Button* m_ConfirmButton = nullptr;
    Engine::RectTransform* m_TipRect = nullptr;
    Engine::Button* m_BkgButton = nullptr;
    std::vector<SkillOption*> options_;
    SkillOption* curChosenSkill_ = nullptr;
    std::weak_ptr<Logic::PartnerLogic> curPartner_;
    bool _canClick = false;
    int serial_ = 0;
};

} // namespace Halvek
