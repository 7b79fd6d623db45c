#pragma once

#include "framework/ui/UIRoot.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek::Config {
struct TalentData;
}

namespace Halvek {

// One card of the talent hand: the talent's name and effect on the rim of its quality, a badge when it
// belongs to the chosen role and an ad badge while it is the locked extra card. A tap chooses or
// unchooses the talent within the panel's limit (the chosen ids live in TalentPanel::TalentIds); a tap
// on the locked extra card offers a rewarded video that unlocks it. The panel makes the cards from its
// template, fills them and destroys them.
class TalentUI final : public Engine::ComponentOf<TalentUI, UI::UIRoot> {
public:
    static constexpr float kChooseFadeDura = 0.3f;
    static constexpr const char* kLimitTip = "选择天赋数量已达上限！";
    static constexpr const char* kAdAsk = "是否观看广告获得额外强力天赋";
    // The role badge's picture; {0} is the role shown.
    static constexpr const char* kRoleIconFormat = "icon_RoleProIcon_{0}";

    // Keeps both flags, unchooses the card, binds its children and hooks its click area.
    void Init(bool isAdTalent, bool unlocked);
    void RefreshInfo(const Config::TalentData& data);
    void ChangeChooseState();
    // Fades the chosen mark in or out; the card takes no tap until the fade is over, then cb runs.
    void ShowOrHideChoosedIcon(bool isShow, std::function<void()> cb = {});
    // The rim picture of a quality. Every quality has one, so that a reused card never keeps the rim of
    // the talent it showed before.
    static std::string GetTalentRimPathByQua(int qua);
    void DestroySelf() override;

    int Id() const { return id; }
    Engine::Button* BtnClickArea() const { return btnClickArea; }
    bool IsChoosed() const { return isChoosed; }
    bool IsAdTalent() const { return isAdTalent; }
    void SetIsAdTalent(bool value) { isAdTalent = value; }
    bool Unlocked() const { return unlocked; }
    void SetUnlocked(bool value) { unlocked = value; }
    // The rim and role badge pictures asked for last (they arrive on a later frame).
    const std::string& RimPath() const { return rimPath_; }
    const std::string& RoleIconPath() const { return roleIconPath_; }
    // The text shown.
    std::string Info() const;

    std::string TypeName() const override { return "TalentUI"; }

private:
    void OnClick();

    int id = 0;
    Engine::Button* btnClickArea = nullptr;
    Engine::Image* imgChoosedIcon = nullptr;
    bool isChoosed = false;
    Engine::RectTransform* _roleTip = nullptr;
    Engine::Image* _imgRoleTip = nullptr;
    Engine::Image* _imgAd = nullptr;
    Engine::Text* _txtInfo = nullptr;
    bool isAdTalent = false;
    bool unlocked = true;
    std::string rimPath_;
    std::string roleIconPath_;
};

// One of the four profession buttons: it shows its role as chosen or not, and in the locked look (the
// template's grey material) until the role is unlocked. Its tap asks the panel to show the role.
class ProfessionUI final : public Engine::ComponentOf<ProfessionUI, UI::UIRoot> {
public:
    void Init(int proId);
    void RefreshUnlockedState();
    void SetChoosed(bool state);

    int CurProId() const { return curProId; }
    bool IsChoosed() const;
    // Whether the button shows its role unlocked (no locked material on it).
    bool LooksUnlocked() const;

    std::string TypeName() const override { return "ProfessionUI"; }

private:
    int curProId = 0;
    Engine::Image* imgChoosed = nullptr;
};

} // namespace Halvek
