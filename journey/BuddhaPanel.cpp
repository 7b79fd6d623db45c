/*
 * Steps through a list of entries, with curIndex as the position and showing_ as the gate for taps
 * and messages. OnOpen copies the list, fades the panel in and calls ShowAni, which fills the view
 * and plays the entry's clip. A tap only advances curIndex and plays the hide clip; the
 * "BuddhaPanelShowAni" message then calls ShowAni again, and an index past the end closes the
 * form.
 */
#include "journey/BuddhaPanel.h"

#include "data/config/CharacterRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

// The portrait a canonized character is shown with: a partner's record icon, "PlayerIcon_<role>" for
// the pilgrim, none for anyone else.
std::string PortraitOf(const Logic::CharacterLogic* c)
{
    // An empty name, also the result for a partner without a record, makes RefreshInfo skip the
    // picture.
    if (c == nullptr) return {};
    if (dynamic_cast<const Logic::PlayerLogic*>(c) != nullptr) return "PlayerIcon_" + std::to_string(c->Id());
    if (dynamic_cast<const Logic::PartnerLogic*>(c) != nullptr) {
        const Config::PartnerData* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(c->Id());
        return record != nullptr ? record->Icon : std::string();
    }
    return {};
}

} // namespace

void BuddhaPanel::InstallField()
{
    if (Engine::GameObject* root = SceneObject()) {
        _canvasGroup = OwnCanvasGroup();
        _animator = root->GetComponent<Engine::Animator>();
    }
    // Without an animator no clip plays, so no clip event can enable the button or ask for the
    // next entry.
    if (_animator == nullptr) Engine::Log::Error("BuddhaPanel: the template has no Animator on its root");
    _imgIcon = BindField<Engine::Image>("Icon");
    _iconRect = BindField<Engine::RectTransform>("Icon");
    _txtDesc = BindField<Engine::Text>("DescRim/Desc");
    _btnBkg = BindField<Engine::Button>("Bkg");
    _txtClickTip = BindField<Engine::Text>("ClickTipInfo");
}

void BuddhaPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    RegisterUIMessageReceiver("BuddhaPanelEnableBtn", &BuddhaPanel::OnEnableBtnMsg);
    RegisterUIMessageReceiver("BuddhaPanelDisableBtn", &BuddhaPanel::OnDisableBtnMsg);
    RegisterUIMessageReceiver("BuddhaPanelShowAni", &BuddhaPanel::OnShowAniMsg);
    if (_btnBkg != nullptr) _btnBkg->OnClick().AddListener([this] { OnBkgClick(); });
}

void BuddhaPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // The pointer form of any_cast gives null for a missing or differently typed argument instead
    // of throwing. An empty list is accepted here and closes later, in ShowAni.
    const auto* list = std::any_cast<std::vector<BuddhaPara>>(&userData);
    if (list == nullptr) {
        Engine::Log::Error("BuddhaPanel: opened without a list of canonization entries; it closes");
        showing_ = false;
        if (auto* ui = CoreHotFix::UI()) ui->Close<BuddhaPanel>();
        return;
    }
    // The button stays off through the fade and the clip, until the enabling message arrives.
    DisableBtn();
    if (_canvasGroup != nullptr) _canvasGroup->SetAlpha(0.f);
    paras = *list;
    curIndex = 0;
    showing_ = true;
    UI::FadeGroup(_canvasGroup, 1.f, kFadeDura, Lifetime(), [this] {
        // The form may have begun to close during the fade, so the flag is checked again.
        if (showing_) ShowAni();
    });
}

void BuddhaPanel::ShowAni()
{
    // With two entries, indexes 0 and 1 are shown and 2 falls through to the close; an empty list
    // closes at index 0.
    if (curIndex >= 0 && curIndex < static_cast<int>(paras.size())) {
        const BuddhaPara& para = paras[static_cast<std::size_t>(curIndex)];
        RefreshInfo(para);
        if (_animator != nullptr) _animator->Play(para.IsBuddha ? kShowBuddha : kShowLesser);
        return;
    }
    CloseSelf();
}

void BuddhaPanel::RefreshInfo(const BuddhaPara& para)
{
    SetText(_txtDesc, para.Desc);
    const std::string portrait = PortraitOf(para.CurLogic.get());
    if (portrait.empty() || _imgIcon == nullptr) return;
    Engine::RectTransform* rect = _iconRect;
    Mgr::ResMgr::Instance()
        .SetSpriteHelp(
            _imgIcon, portrait,
            [rect] {
        // The icon gets the same square size whatever the loaded sprite measures.
        if (rect != nullptr) rect->SetSizeDelta({kIconSize, kIconSize});
            })
        .Forget();
}

void BuddhaPanel::EnableBtn()
{
    ChangeBtnState(true);
}

void BuddhaPanel::DisableBtn()
{
    ChangeBtnState(false);
}

void BuddhaPanel::ChangeBtnState(bool state)
{
    if (_btnBkg != nullptr) _btnBkg->SetInteractable(state);
}

void BuddhaPanel::OnEnableBtnMsg(const std::any&)
{
    if (showing_) EnableBtn();
}

void BuddhaPanel::OnDisableBtnMsg(const std::any&)
{
    // Unlike the other two messages, this one is obeyed even when no list is showing.
    DisableBtn();
}

void BuddhaPanel::OnShowAniMsg(const std::any&)
{
    if (showing_) ShowAni();
}

void BuddhaPanel::OnBkgClick()
{
    if (!showing_) return;
    // The index moves on before the hide clip plays, so the ShowAni that follows finds the next
    // entry. Disabling the button at once keeps a second tap from skipping one.
    ++curIndex;
    DisableBtn();
    if (_animator != nullptr) _animator->Play(kHide);
}

void BuddhaPanel::CloseSelf()
{
    // Cleared before the close is requested, so messages arriving while the form goes away neither
    // show an entry nor enable the button.
    showing_ = false;
    auto* ui = CoreHotFix::UI();
    if (ui == nullptr) return;
    ui->Close<BuddhaPanel>({}, [](BuddhaPanel*) {
        // The flag is raised before the save, and both wait for the close callback.
        if (Logic::GeneralInfo::HasInstance()) Logic::GeneralInfo::Instance().canShowJump2TapTip = true;
        Mgr::ProfileMgr::Get().SaveGeneralInfo();
    });
}

} // namespace Halvek
