#pragma once

#include "framework/ui/UIFormRoot.h"
#include "journey/GiveNameStones.h"

#include <functional>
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

namespace Halvek {

namespace Logic {
class PartnerLogic;
}

// The naming of a partner who joined (template "GiveNamePanel", opened with a `Logic::GiveNamePara`):
// portrait, name and kind, then three name stones, each the life's grade prefix and one candidate base
// name. The form's own "Show" timeline drives it: it sends "GiveNamePanelShowStonePart" (the stones are
// drawn and shown), then "GiveNamePanelChangeAni" (they are shuffled). A tapped stone announces its name
// and the confirm button appears; closing gives the partner that name with its naming bonus, applies the
// wheel treasures' partner bonuses and then runs the caller's action.
class GiveNamePanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kBkgAlpha = 0.8f;
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kIconSize = 750.f;
    static constexpr float kShowStoneWait = 0.4f;
    static constexpr float kInfoDelay = 0.5f;
    static constexpr const char* kShow = "Show";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;
    void OnUpdate() override;

    const std::vector<UI::NameStone*>& NameStones() const { return _nameStones; }
    UI::MoveStoneAni* StoneRow() const { return m_RollNamePartMoveStoneAni; }
    const std::shared_ptr<Logic::PartnerLogic>& CurPartner() const { return curPartner; }
    // The opening timeline still plays (the stones are yet to be shown or shuffled).
    bool IsShowing() const;
    // The full name chosen at this opening; empty before a choice.
    const std::string& ChosenName() const { return _curChosenName; }

private:
    void OnShowStonePartMsg(const std::any&);
    void OnChangeAniMsg(const std::any&);
    void OnChooseNameMsg(const std::any& payload);
    Engine::Task<> ShowStonePart(int serial);
    void ChooseName(UI::NameStone* stone);
    void OnConfirmClick();
    // The naming itself, its tips and the treasures' bonuses; what closing does for a partner.
    void GiveName();
    void ApplyTreasureBonuses(Logic::PartnerLogic& partner);

    Engine::Animator* m_GiveNamePanelAnimator = nullptr;
    Engine::Image* m_BkgImage = nullptr;
    Engine::Image* m_IconImage = nullptr;
    Engine::RectTransform* m_IconRect = nullptr;
    Engine::Text* m_TypeInfoText = nullptr;
    Engine::Text* m_NameInfoText = nullptr;
    UI::NameStone* m_FirstStoneNameStone = nullptr;
    UI::NameStone* m_SecondStoneNameStone = nullptr;
    UI::NameStone* m_ThirdStoneNameStone = nullptr;
    UI::MoveStoneAni* m_RollNamePartMoveStoneAni = nullptr;
    Engine::CanvasGroup* m_RollInfoRimCanvasGroup = nullptr;
    Engine::Text* m_RollInfoText = nullptr;
    Engine::Button* m_ConfirmButton = nullptr;

    std::shared_ptr<Logic::PartnerLogic> curPartner;
    std::function<void()> _extraAc;
    std::vector<UI::NameStone*> _nameStones;
    std::string _curChosenName;
    std::string _curOriName;
    // Set by a choice at this opening: a naming closed without one keeps the partner's name.
    bool _hasChosen = false;
    // Counts openings, so a stone draw still waiting from an earlier opening does nothing.
    int _openSerial = 0;
    bool _open = false;
};

} // namespace Halvek
