/*
 * Runs the cards of the talent hand and the profession buttons beside it. Init binds a card's
 * children, RefreshInfo then fills them, and a tap either toggles the choice or, on a locked extra
 * card, first goes through a dialog and a rewarded video. The choice is held twice, as the card's
 * own flag and as its id in the panel's shared list, and ChangeChooseState moves both together. A
 * profession button decides nothing itself: its tap sends the role id as a message.
 */
#include "hub/TalentUI.h"

#include "hub/TalentPanel.h"

#include "data/config/MetaRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ResMgr.h"
#include "data/ui/ConfirmPara.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/PanelFades.h"
#include "services/ADMgr.h"

#include <algorithm>

namespace Halvek {

namespace {

// Added to the panel's limit at each tap, so a changed count takes effect at once; without a
// player it adds nothing.
int ExtraTalentCount()
{
    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    return player != nullptr ? player->extraTalentCount : 0;
}

} // namespace

void TalentUI::Init(bool isAdTalentValue, bool unlockedValue)
{
    isAdTalent = isAdTalentValue;
    unlocked = unlockedValue;
    // Clears the card's flag alone. TalentPanel::TalentIds is not touched here, so the caller has
    // to keep the list in step.
    isChoosed = false;
    Engine::GameObject* root = GetGameObject();
    btnClickArea = Engine::Bind<Engine::Button>(root, "ClickArea");
    imgChoosedIcon = Engine::Bind<Engine::Image>(root, "ChoosedIcon");
    _roleTip = Engine::Bind<Engine::RectTransform>(root, "RoleTip");
    _imgRoleTip = Engine::Bind<Engine::Image>(root, "RoleTip");
    _imgAd = Engine::Bind<Engine::Image>(root, "AdIcon");
    _txtInfo = Engine::Bind<Engine::Text>(root, "Info");
    if (imgChoosedIcon != nullptr) {
        // A fade still running would go on writing the alpha over the transparent colour set next.
        Engine::Tween::Kill(imgChoosedIcon);
        imgChoosedIcon->SetColor(Engine::Color{1.f, 1.f, 1.f, 0.f});
    }
    if (btnClickArea != nullptr) {
        // ShowOrHideChoosedIcon disables the button for the length of its fade, and a fade cut
        // short cannot be relied on to enable it again.
        btnClickArea->SetInteractable(true);
        // A second Init on the same card would otherwise leave two listeners, and one tap would
        // choose and unchoose at once.
        btnClickArea->OnClick().RemoveAllListeners();
        btnClickArea->OnClick().AddListener([this] { OnClick(); });
    }
}

void TalentUI::RefreshInfo(const Config::TalentData& data)
{
    // The data overrides the flag passed to Init, so from here on the talent itself decides
    // whether a tap needs the unlock.
    isAdTalent = data.IsAdLimit;
    if (_imgAd != nullptr) _imgAd->GetGameObject()->SetActive(data.IsAdLimit);
    if (_txtInfo != nullptr) _txtInfo->SetText(Logic::FormatText("<{0}>\n{1}", {data.Name, data.EffectDes}));
    id = data.Id;

    rimPath_ = GetTalentRimPathByQua(static_cast<int>(data.ItemQuality));
    if (Engine::Image* own = GetGameObject()->GetComponent<Engine::Image>(); own != nullptr && !rimPath_.empty())
        Mgr::ResMgr::Instance().SetSpriteHelp(own, rimPath_).Forget();

    if (_roleTip != nullptr) _roleTip->GetGameObject()->SetActive(data.IsRoleLimit);
    // Cleared first so that a reused card going from a role talent to a common one doesn't report
    // the old badge.
    roleIconPath_.clear();
    if (data.IsRoleLimit && _imgRoleTip != nullptr) {
        // The badge follows the role selected at this moment, not the talent's data: with role 2
        // it is "icon_RoleProIcon_2". CurChoosedProId must therefore be set before the card is
        // filled.
        roleIconPath_ = Logic::FormatText(kRoleIconFormat, {TalentPanel::CurChoosedProId});
        Engine::Image* icon = _imgRoleTip;
        // The native size comes from the picture, so it is applied in the callback, once the
        // picture has arrived.
        Mgr::ResMgr::Instance().SetSpriteHelp(icon, roleIconPath_, [icon] { icon->SetNativeSize(); }).Forget();
    }
}

std::string TalentUI::GetTalentRimPathByQua(int qua)
{
    switch (qua) {
    case 1: return "button_talentBlue";
    case 2: return "button_talentPurple";
    case 3: return "button_talentOrange";
    case 4: return "button_talentRed";
    default: return "button_talentGrey";
    }
}

void TalentUI::OnClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    if (!isAdTalent || unlocked) {
        ChangeChooseState();
        return;
    }
    // The card can be destroyed while the dialog or the video is up, so the reference is tested
    // before the callback touches this.
    const Engine::Ref<Engine::GameObject> card(GetGameObject());
    ConfirmPanel::Show(UI::ConfirmPara().SetDesc(kAdAsk).SetConfirmAction([this, card] {
        Mgr::ADMgr::WatchRewardedAd({Logic::AdType::ExtraTalent}, [this, card] {
            if (card.Get() == nullptr) return;
            // Unlocking doesn't choose the talent; the message leaves the next step to its
            // listener.
            unlocked = true;
            Logic::LogicContext::Send("TalentPanelUnlockCurAdTalent");
        });
    }));
}

void TalentUI::ChangeChooseState()
{
    std::vector<int>& ids = TalentPanel::TalentIds;
    const int limit = TalentPanel::CanGetTalentCountLimit + ExtraTalentCount();
    // Only choosing is limited. With a limit of 3 and one extra talent, a fifth card gets the tip
    // once four ids are listed, while a chosen card can still be unchosen.
    if (static_cast<int>(ids.size()) >= limit && !isChoosed) {
        Logic::LogicContext::ShowTip(kLimitTip);
        return;
    }
    // Flips isChoosed at once, before the fade runs, so the test below already sees the new state.
    ShowOrHideChoosedIcon(!isChoosed);
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (isChoosed) {
        // The search keeps an id from being listed twice, which would use up two places of the
        // limit.
        if (at == ids.end()) ids.push_back(id);
    } else if (at != ids.end()) {
        ids.erase(at);
    }
}

// Changes the flag and the mark but not the list of chosen ids; a caller that wants the talent
// given has to update TalentIds too.
void TalentUI::ShowOrHideChoosedIcon(bool isShow, std::function<void()> cb)
{
    isChoosed = isShow;
    if (btnClickArea != nullptr) btnClickArea->SetInteractable(false);
    // With no mark there is nothing to fade, so the button comes back and cb runs before this call
    // returns.
    if (imgChoosedIcon == nullptr) {
        if (btnClickArea != nullptr) btnClickArea->SetInteractable(true);
        if (cb) cb();
        return;
    }
    Engine::Tween::Kill(imgChoosedIcon);
    UI::FadeGraphic(imgChoosedIcon, isShow ? 1.f : 0.f, kChooseFadeDura, GetGameObject(), [this, cb = std::move(cb)] {
        if (btnClickArea != nullptr) btnClickArea->SetInteractable(true);
        if (cb) cb();
    }).SetEase(Engine::Ease::OutQuad);
}

std::string TalentUI::Info() const
{
    return _txtInfo != nullptr ? _txtInfo->GetText() : std::string();
}

void TalentUI::DestroySelf()
{
    if (isDestroy) return;
    // The fade's completion uses this card, so it is stopped before the card goes.
    if (imgChoosedIcon != nullptr) Engine::Tween::Kill(imgChoosedIcon);
    UI::UIRoot::DestroySelf();
}

// ---------------------------------------------------------------------------------------------------------

void ProfessionUI::Init(int proId)
{
    curProId = proId;
    imgChoosed = Engine::Bind<Engine::Image>(GetGameObject(), "Choosed");
    if (auto* button = GetGameObject()->GetComponent<Engine::Button>()) {
        button->OnClick().RemoveAllListeners();
        // The id is read from the member at the moment of the tap and travels as the message's
        // payload.
        button->OnClick().AddListener([this] { Logic::LogicContext::Send("TalentPanelRefreshCurRoleInfo", curProId); });
    }
    RefreshUnlockedState();
}

// Works one way: it takes the locked material off an unlocked role but never puts it back, so the
// button must start out with the template's material. curProId has to be set first.
void ProfessionUI::RefreshUnlockedState()
{
    const std::vector<int>& unlockedRoles = Logic::GeneralInfo::Instance().UnlockedProfessionsList();
    if (std::find(unlockedRoles.begin(), unlockedRoles.end(), curProId) == unlockedRoles.end()) return;
    if (auto* own = GetGameObject()->GetComponent<Engine::Image>()) own->SetMaterial(nullptr);
    if (auto* icon = Engine::Bind<Engine::Image>(GetGameObject(), "Icon")) icon->SetMaterial(nullptr);
}

void ProfessionUI::SetChoosed(bool state)
{
    if (imgChoosed != nullptr) imgChoosed->GetGameObject()->SetActive(state);
}

bool ProfessionUI::IsChoosed() const
{
    return imgChoosed != nullptr && imgChoosed->GetGameObject()->ActiveSelf();
}

bool ProfessionUI::LooksUnlocked() const
{
    const auto* own = GetGameObject()->GetComponent<Engine::Image>();
    // Judges by the button's own image, not by its icon.
    return own != nullptr && own->GetMaterial() == nullptr;
}

} // namespace Halvek
