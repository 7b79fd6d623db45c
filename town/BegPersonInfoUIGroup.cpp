/*
 * Fills a popup from a payload and fades it in and out. A "BegPersonInfoShow" message hands its
 * BegPersonPara to Open, and OnOpen puts the texts, icon and action into the bound widgets and
 * _confirmAc before calling ShowAni. Both buttons end in Hide, which closes once its fade is over,
 * while Dismiss closes without a fade. ShowAni, Hide and Dismiss share fade_ and kill the running
 * tween first.
 */
#include "town/BegPersonInfoUIGroup.h"

#include "town/FolkRules.h"

#include "data/logic/CharacterLogic.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PartnerLogic.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"

namespace Halvek {

void BegPersonInfoUIGroup::InstallField()
{
    m_ConfirmButton = BindField<Engine::Button>("Rim/Confirm");
    m_ConfirmInfoText = BindField<Engine::Text>("Rim/Confirm/ConfirmInfo");
    m_CancelButton = BindField<Engine::Button>("Rim/Cancel");
    m_RimRect = BindField<Engine::RectTransform>("Rim");
    m_ExtraInfoRimRect = BindField<Engine::RectTransform>("Rim/ExtraInfoRim");
    m_ExtraInfoText = BindField<Engine::Text>("Rim/ExtraInfoRim/ExtraInfo");
    m_EffectInfoText = BindField<Engine::Text>("Rim/TopRim/EffectRim/EffectInfo");
    m_NameText = BindField<Engine::Text>("Rim/TopRim/NameBkg/Name");
    m_MonsTypeInfoText = BindField<Engine::Text>("Rim/TopRim/MonsTypeInfo");
    m_IconImage = BindField<Engine::Image>("Rim/TopRim/IconRim/IconMask/Icon");
    m_BegPersonInfoCanvasGroup = OwnCanvasGroup();
}

void BegPersonInfoUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    if (m_ConfirmButton != nullptr)
        m_ConfirmButton->OnClick().AddListener([this, life = LifeToken()] {
            if (!life.expired()) OnConfirm();
        });
    if (m_CancelButton != nullptr)
        m_CancelButton->OnClick().AddListener([this, life = LifeToken()] {
            if (!life.expired()) OnCancel();
        });
    // The text has to stay equal to BegPartnerSlot::kShowInfoKey, since the two are separate
    // literals.
    RegisterUIMessageReceiver("BegPersonInfoShow", &BegPersonInfoUIGroup::OnShowMessage);
}

void BegPersonInfoUIGroup::OnOpen(const std::any& userData)
{
    // The pointer form of any_cast gives null for any other payload type, and then the texts and
    // the action stay as they were and just the fade runs.
    if (const auto* para = std::any_cast<BegPersonPara>(&userData)) {
        _confirmAc = para->ConfirmAction;
        if (m_ConfirmInfoText != nullptr) m_ConfirmInfoText->SetText(para->ConfirmInfo);
        if (const Logic::CharacterLogic* c = para->Character; c != nullptr) {
            if (m_NameText != nullptr) m_NameText->SetText(c->Name());
            if (m_IconImage != nullptr) Mgr::ResMgr::Instance().SetSpriteHelp(m_IconImage, c->GetIconAddress()).Forget();
            // The cast tells partners from the player: a character that is no PartnerLogic gets
            // the fixed kPlayerType label.
            if (const auto* partner = dynamic_cast<const Logic::PartnerLogic*>(c)) {
                if (m_MonsTypeInfoText != nullptr)
                    m_MonsTypeInfoText->SetText(Logic::PartnerLogic::GetMonsterTypeName(partner->MonsterType()));
                if (m_EffectInfoText != nullptr)
                    m_EffectInfoText->SetText(Logic::FormatText(FolkRules::kEffectText, {FolkRules::RatePercent(c)}));
            } else if (m_MonsTypeInfoText != nullptr) {
                m_MonsTypeInfoText->SetText(kPlayerType);
            }
        }
        // The extra rim shows when the area does not suit the candidate, and the frame makes room
        // for it: 1123 high with it, 915 without, so 208 less.
        if (m_ExtraInfoRimRect != nullptr) m_ExtraInfoRimRect->GetGameObject()->SetActive(!para->IsSuitArea);
        if (m_RimRect != nullptr) m_RimRect->SetSizeDelta({kWidth, para->IsSuitArea ? kSuitHeight : kHeight});
    }
    ShowAni();
}

void BegPersonInfoUIGroup::ShowAni()
{
    // A Hide may still be running. Without the kill, two tweens would pull one alpha towards 0 and
    // 1, and Hide's would end by closing the reopened popup.
    fade_.Kill();
    fade_ = UI::FadeGroup(m_BegPersonInfoCanvasGroup, 1.f, kFadeDura, Lifetime());
}

void BegPersonInfoUIGroup::Hide()
{
    fade_.Kill();
    fade_ = UI::FadeGroup(m_BegPersonInfoCanvasGroup, 0.f, kFadeDura, Lifetime(), [this] { Close({}); });
}

void BegPersonInfoUIGroup::Dismiss()
{
    fade_.Kill();
    _confirmAc = nullptr;
    // With no fade to bring it down, alpha is set by hand so that the next ShowAni starts from
    // transparent.
    if (m_BegPersonInfoCanvasGroup != nullptr) m_BegPersonInfoCanvasGroup->SetAlpha(0.f);
    if (IsShown()) Close({});
}

bool BegPersonInfoUIGroup::IsShown() const
{
    const Engine::GameObject* o = SceneObject();
    return o != nullptr && o->ActiveSelf();
}

bool BegPersonInfoUIGroup::IsSettled() const
{
    // A fade in either direction counts as unsettled: a shown popup at alpha 0.5 gives false.
    return !IsShown() || m_BegPersonInfoCanvasGroup == nullptr || m_BegPersonInfoCanvasGroup->Alpha() == 1.f;
}

void BegPersonInfoUIGroup::OnConfirm()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    // Taken out first: the action may reopen this popup.
    std::function<void()> action = std::move(_confirmAc);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly. A second
    // tap during Hide's fade then finds no action to run.
    _confirmAc = nullptr;
    if (action) action();
    Hide();
}

void BegPersonInfoUIGroup::OnCancel()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    Hide();
}

} // namespace Halvek
