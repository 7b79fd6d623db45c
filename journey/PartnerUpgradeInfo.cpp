/*
 * Announces a partner's upgrade with text and a portrait, paced by two animator timelines. Opening
 * plays "Show" with the background button disabled, a message then enables it, a tap plays "Hide",
 * and a second message closes the popup. The _showing flag guards the whole sequence, so messages
 * and taps outside an opening have no effect. The portrait loader is static and needs only an
 * image, so other screens can use it too.
 */
#include "journey/PartnerUpgradeInfo.h"

#include "data/config/CharacterRecords.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/RunStateParas.h"
#include "data/mgr/ConfigDataMgr.h"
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
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

} // namespace

// Returns without touching the image when there is no image, record or picture name. A given size
// wins for either picture: 300 gives 300, while 0 gives 1024 for the stand picture and 600 for the
// icon.
void PartnerUpgradeInfo::SetIconHelp(Engine::Image* image, Engine::RectTransform* rect, int partnerId, float size,
                                     Engine::Object* owner)
{
    const Config::PartnerData* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(partnerId);
    if (image == nullptr || record == nullptr) return;
    const bool stand = !record->Stand.empty();
    const std::string picture = stand ? record->Stand : record->Icon;
    if (picture.empty()) return;
    const float side = size > 0.f ? size : (stand ? kStandSize : kIconSize);
    // Hides whatever the image showed before, until the new picture has arrived and can fade in.
    image->SetAlpha(0.f);
    // Recorded separately because an empty reference alone cannot tell "no owner was given" from
    // "the owner has been destroyed". Only the second case must stop the callback; with no owner,
    // the caller has to keep image and rect alive until the load ends.
    const bool owned = owner != nullptr;
    Engine::Ref<Engine::Object> life(owner);
    Mgr::ResMgr::Instance()
        .SetSpriteHelp(
            image, picture,
            [image, rect, side, owned, life] {
        if (owned && !life) return;
        if (rect != nullptr) rect->SetSizeDelta({side, side});
        UI::FadeGraphic(image, 1.f, kIconFadeDura, life.Get());
            })
        .Forget();
}

void PartnerUpgradeInfo::InstallField()
{
    if (Engine::GameObject* root = SceneObject()) {
        m_PartnerUpgradeInfoAnimator = root->GetComponent<Engine::Animator>();
        m_PartnerUpgradeInfoCanvasGroup = OwnCanvasGroup();
    }
    // Only logged: the other fields still bind, and later uses of the animator check for null.
    if (m_PartnerUpgradeInfoAnimator == nullptr)
        Engine::Log::Error("PartnerUpgradeInfo: the template has no Animator on its root");
    m_AttrInfoText = BindField<Engine::Text>("RimTitle/InfoRim/AttrInfo");
    m_IconImage = BindField<Engine::Image>("Icon");
    m_IconRect = BindField<Engine::RectTransform>("Icon");
    m_BkgButton = BindField<Engine::Button>("Bkg");
}

void PartnerUpgradeInfo::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_BkgButton != nullptr) m_BkgButton->OnClick().AddListener([this] { OnBkgClick(); });
    RegisterUIMessageReceiver("PartnerUpgradeInfoActiveBtn", &PartnerUpgradeInfo::OnActiveBtnMsg);
    RegisterUIMessageReceiver("PartnerUpgradeInfoHide", &PartnerUpgradeInfo::OnHideMsg);
}

void PartnerUpgradeInfo::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    const auto* para = std::any_cast<Logic::UpgradePara>(&userData);
    if (para == nullptr) {
        Engine::Log::Error("PartnerUpgradeInfo: opened without an UpgradePara; it closes");
        // Cleared before closing, so a late timeline message cannot act on this failed opening.
        _showing = false;
        if (auto* ui = CoreHotFix::UI()) ui->Close<PartnerUpgradeInfo>();
        return;
    }
    // Stays disabled until the "PartnerUpgradeInfoActiveBtn" message, so a tap cannot cut "Show"
    // short.
    if (m_BkgButton != nullptr) m_BkgButton->SetInteractable(false);
    _curPartner = para->CurPartner;
    SetText(m_AttrInfoText, para->Info);
    // Size 0 selects the default for the picture found. Passing the popup's lifetime drops the
    // callback if the popup is gone when the load finishes.
    if (_curPartner) SetIconHelp(m_IconImage, m_IconRect, _curPartner->Id(), 0.f, Lifetime());
    SetCloseAction(para->FinishAc);
    // Set before "Show" starts, since OnActiveBtnMsg ignores its message while this is false.
    _showing = true;
    if (m_PartnerUpgradeInfoAnimator != nullptr) m_PartnerUpgradeInfoAnimator->Play(kShow);
}

void PartnerUpgradeInfo::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    // Cleared first, so messages arriving during the base class's close are ignored; the partner
    // is released only after that call returns.
    _showing = false;
    UIFormRoot::OnClose(userData, closeComplete);
    _curPartner = nullptr;
}

void PartnerUpgradeInfo::OnActiveBtnMsg(const std::any&)
{
    if (_showing && m_BkgButton != nullptr) m_BkgButton->SetInteractable(true);
}

void PartnerUpgradeInfo::OnHideMsg(const std::any&)
{
    if (!_showing) return;
    if (auto* ui = CoreHotFix::UI()) ui->Close<PartnerUpgradeInfo>();
}

// A tap only starts "Hide". The popup itself closes in OnHideMsg, so the timeline can play to its
// end first.
void PartnerUpgradeInfo::OnBkgClick()
{
    if (!_showing) return;
    UI::PlayClick(LibSounds::SoundClickNormal);
    // Another tap would start "Hide" again before it ends, and quick taps would keep the popup open.
    if (m_BkgButton != nullptr) m_BkgButton->SetInteractable(false);
    if (m_PartnerUpgradeInfoAnimator != nullptr) m_PartnerUpgradeInfoAnimator->Play(kHide);
}

} // namespace Halvek
