/*
 * Runs the three cards that open over the manual: the question about wearing a title, the claim of
 * a reward and the partner's card. They share one course: OnOpen reads an int id, clears the
 * hiding flag and starts an entry animation, and a tap on the background plays an exit animation
 * whose end closes the card. Confirming a title or claiming a reward changes the stored progress,
 * saves it and closes without that animation. Because a card can be reopened while it is still
 * leaving, the running tween is killed before another one starts.
 */
#include "hub/ManualSubPanels.h"

#include "hub/ManualPanel.h"

#include "data/config/CharacterRecords.h"
#include "data/config/MetaRecords.h"
#include "data/config/TravelRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/TitleLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"

#include <algorithm>

namespace Halvek::ManualPanelNS {

namespace {

void Write(Engine::Text* text, const std::string& value)
{
    if (text != nullptr) text->SetText(value);
}

// The tween's getter and setter use rect without a check, so callers test it for null first. The
// owner bounds the tween's life, and the tween is returned so that a caller can add a completion
// step, as the partner's card does to close itself.
Engine::Tween ScaleTo(Engine::RectTransform* rect, float to, float duration, Engine::Object* owner)
{
    Engine::Tween tween = Engine::Tween::Create(rect);
    tween
        .To([rect] { return rect->LocalScale(); }, [rect](const Engine::Vector2& s) { rect->SetLocalScale(s); },
            Engine::Vector2{to, to}, duration)
        .SetEase(Engine::Ease::OutQuad)
        .BindTo(Engine::Ref<Engine::Object>(owner));
    return tween;
}

} // namespace

// --- wearing and taking off a title -------------------------------------------------------------------

void ManualConfirmTakeTitleUIGroup::InstallField()
{
    m_ConfirmButton = BindField<Engine::Button>("Rim/Confirm");
    m_CancelButton = BindField<Engine::Button>("Rim/Cancel");
    m_BkgButton = BindField<Engine::Button>("Bkg");
    m_ManualConfirmTakeTitleCanvasGroup = BindField<Engine::CanvasGroup>("");
    m_TitleNameText = BindField<Engine::Text>("Rim/TitleBoard/TitleName");
    m_TitleInfoText = BindField<Engine::Text>("Rim/Title/TitleInfo");
    m_TitleDesInfoText = BindField<Engine::Text>("Rim/TitleDesInfo");
}

void ManualConfirmTakeTitleUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    if (m_ConfirmButton) m_ConfirmButton->OnClick().AddListener([this] { OnConfirmClick(); });
    if (m_CancelButton) m_CancelButton->OnClick().AddListener([this] { HideAni(); });
    if (m_BkgButton) m_BkgButton->OnClick().AddListener([this] { HideAni(); });
}

void ManualConfirmTakeTitleUIGroup::OnOpen(const std::any& userData)
{
    UIGroupBase::OnOpen(userData);
    const int* id = std::any_cast<int>(&userData);
    // Without an int id the card has nothing to show, so the state from the last title, including
    // hiding_, is left untouched.
    if (id == nullptr) return;
    hiding_ = false;
    curTitleId = *id;
    // One title is worn at a time, and -1 stands for none. With title 7 worn, opening 7 asks to
    // take it off, while opening 3 asks to put 3 on, which replaces 7.
    isTakeOn = curTitleId != Logic::GeneralInfo::Instance().curTitleId;
    Write(m_TitleInfoText, isTakeOn ? kTakeOnAsk : kTakeOffAsk);
    const Config::TitleItemData* data = Mgr::ConfigDataMgr::Instance().GetAimTitleItemDataById(curTitleId);
    Write(m_TitleNameText, data != nullptr ? data->Title : std::string());
    Write(m_TitleDesInfoText, data != nullptr ? data->EffectDes : std::string());
    if (m_ManualConfirmTakeTitleCanvasGroup != nullptr) {
        // A fade-out may still be running from the last closing; left alive, it would work against
        // the new fade and close the card at its end.
        Engine::Tween::Kill(m_ManualConfirmTakeTitleCanvasGroup);
        m_ManualConfirmTakeTitleCanvasGroup->SetAlpha(0.f);
        UI::FadeGroup(m_ManualConfirmTakeTitleCanvasGroup, 1.f, kFadeDura, Lifetime());
    }
}

void ManualConfirmTakeTitleUIGroup::OnConfirmClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    Logic::GeneralInfo& info = Logic::GeneralInfo::Instance();
    if (isTakeOn) {
        // Set before the message goes out, so that a receiver reading the current title finds the
        // new one.
        info.curTitleId = curTitleId;
        Logic::LogicContext::Send("MainPanelRefreshNameAndTitle");
        Mgr::ProfileMgr::Get().Save();
        Logic::LogicContext::ShowTip(kTakenOnTip);
    } else {
        info.curTitleId = -1;
        // Saved at once as well: a title taken off must not come back after a quit.
        Mgr::ProfileMgr::Get().SaveGeneralInfo();
        Logic::LogicContext::ShowTip(kTakenOffTip);
    }
    // The card closes without a fade here, so one still running, such as the fade-in after a quick
    // tap, is stopped first.
    if (m_ManualConfirmTakeTitleCanvasGroup != nullptr) Engine::Tween::Kill(m_ManualConfirmTakeTitleCanvasGroup);
    Close({});
}

void ManualConfirmTakeTitleUIGroup::HideAni()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    // A further tap during the fade-out would start it anew and delay the closing. The flag is
    // cleared by the next OnOpen.
    if (hiding_) return;
    hiding_ = true;
    // With no canvas group there is no fade whose end could close the card, so it closes directly.
    if (m_ManualConfirmTakeTitleCanvasGroup == nullptr) {
        Close({});
        return;
    }
    Engine::Tween::Kill(m_ManualConfirmTakeTitleCanvasGroup);
    UI::FadeGroup(m_ManualConfirmTakeTitleCanvasGroup, 0.f, kFadeDura, Lifetime(), [this] { Close({}); });
}

// --- a manual reward -------------------------------------------------------------------------------------

void ManualRewardTipUIGroup::InstallField()
{
    m_TakeOnButton = BindField<Engine::Button>("Rim/TakeOn");
    m_BkgButton = BindField<Engine::Button>("Bkg");
    m_ManualRewardTipCanvasGroup = BindField<Engine::CanvasGroup>("");
    m_ManualRewardTipRect = BindField<Engine::RectTransform>("");
    m_RewardIconImage = BindField<Engine::Image>("Rim/Rewards/RewardIcon");
    m_TitleInfoText = BindField<Engine::Text>("Rim/Title/TitleInfo");
    m_CountInfoText = BindField<Engine::Text>("Rim/Rewards/Count/CountInfo");
}

void ManualRewardTipUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    if (m_TakeOnButton) m_TakeOnButton->OnClick().AddListener([this] { OnTakeOnClick(); });
    if (m_BkgButton) m_BkgButton->OnClick().AddListener([this] { OnBkgClick(); });
}

void ManualRewardTipUIGroup::OnOpen(const std::any& userData)
{
    UIGroupBase::OnOpen(userData);
    const int* id = std::any_cast<int>(&userData);
    if (id == nullptr) return;
    hiding_ = false;
    curManualRewardId = *id;
    if (m_ManualRewardTipCanvasGroup != nullptr) {
        Engine::Tween::Kill(m_ManualRewardTipCanvasGroup);
        // Set to 0 at once, so that the card does not flash at the alpha left from its last
        // showing before the fade-in begins.
        m_ManualRewardTipCanvasGroup->SetAlpha(0.f);
    }
    const Config::ManualRewardItemData* record = Mgr::ConfigDataMgr::Instance().GetAimManualRewardDataById(curManualRewardId);
    // The card shows a single amount, taken from the first reward when that is soul score; the
    // claim below goes through the record's whole list.
    if (record != nullptr && !record->Rewards.empty()) {
        const Config::RewardData& first = record->Rewards.front();
        if (first.RewardType == Config::RewardType::Consumables && first.ConsumablesType == Logic::ConsumablesType::Soul)
            Write(m_CountInfoText, std::to_string(first.ConsumableValue));
    }
    UI::FadeGroup(m_ManualRewardTipCanvasGroup, 1.f, kFadeDura, Lifetime());
}

// Pays the reward, closes the card, marks the reward as taken, saves, and then updates the marks
// on the slots. It works on the id stored by OnOpen and looks the record up again.
void ManualRewardTipUIGroup::OnTakeOnClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    Logic::GeneralInfo& info = Logic::GeneralInfo::Instance();
    // A reference to the stored list: the push_back below must reach GeneralInfo, or the save and
    // the refreshed registry would not know of the claim.
    std::vector<int>& taken = info.getManualRewardList;
    // Guards against paying twice. Once the id has been added below, another tap for the same
    // reward ends here with a tip and changes nothing.
    if (std::find(taken.begin(), taken.end(), curManualRewardId) != taken.end()) {
        Logic::LogicContext::ShowTip(kTakenTip);
        return;
    }
    if (const Config::ManualRewardItemData* record =
            Mgr::ConfigDataMgr::Instance().GetAimManualRewardDataById(curManualRewardId)) {
        for (const Config::RewardData& reward : record->Rewards) {
            if (reward.RewardType != Config::RewardType::Consumables) continue;
            if (reward.ConsumablesType != Logic::ConsumablesType::Soul) {
                // Only soul score exists between lives; paying coins or wish as soul would pay the wrong thing.
                Engine::Log::Info("manual reward " + std::to_string(record->ID) + ": " +
                                  Logic::MissionLogic::GetConsumableName(reward.ConsumablesType) + " is not paid in the hub");
                continue;
            }
            // For a record with 50 soul and a second consumable of another type, 50 is added to
            // the soul score and the other entry is just logged.
            Logic::RouletteInfo::Instance().AddSoulScore(static_cast<float>(reward.ConsumableValue));
            Logic::LogicContext::ShowTip(Logic::FormatText(
                "获得{0}个{1}", {reward.ConsumableValue, Logic::MissionLogic::GetConsumableName(reward.ConsumablesType)}));
        }
    }
    if (m_ManualRewardTipCanvasGroup != nullptr) Engine::Tween::Kill(m_ManualRewardTipCanvasGroup);
    Close({});
    taken.push_back(curManualRewardId);
    // The wheel first: the soul score paid must be on disk before the reward is marked taken.
    Mgr::ProfileMgr::Get().SaveRouletteInfo();
    Mgr::ProfileMgr::Get().SaveGeneralInfo();
    // Needs the id to be in the taken list already. After the reward for three titles is claimed,
    // slot 2 drops out of the registry, and RefreshRewardRims then clears its mark; in the reverse
    // order the mark would stay.
    ManualPanel::RefreshCanGetRewardSlots();
    if (m_Parent != nullptr) m_Parent->RefreshRewardRims();
}

void ManualRewardTipUIGroup::OnBkgClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    // Like the title question, the card ignores more taps on the background once it is fading out,
    // though the click sound still plays.
    if (hiding_) return;
    hiding_ = true;
    if (m_ManualRewardTipCanvasGroup == nullptr) {
        Close({});
        return;
    }
    Engine::Tween::Kill(m_ManualRewardTipCanvasGroup);
    UI::FadeGroup(m_ManualRewardTipCanvasGroup, 0.f, kFadeDura, Lifetime(), [this] { Close({}); });
}

// --- a partner's card ------------------------------------------------------------------------------------

void PartnerInfoUIGroup::InstallField()
{
    m_RoleImage = BindField<Engine::Image>("Rim/Role");
    m_TypeNameText = BindField<Engine::Text>("Rim/PartnerType/TypeName");
    m_NameInfoText = BindField<Engine::Text>("Rim/NameRim/NameInfo");
    m_PartnerInfoRect = BindField<Engine::RectTransform>("");
    m_BkgButton = BindField<Engine::Button>("Bkg");
}

void PartnerInfoUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    if (m_BkgButton) m_BkgButton->OnClick().AddListener([this] { OnBkgClick(); });
}

void PartnerInfoUIGroup::OnOpen(const std::any& userData)
{
    UIGroupBase::OnOpen(userData);
    const int* id = std::any_cast<int>(&userData);
    if (id == nullptr) return;
    hiding_ = false;
    if (m_PartnerInfoRect != nullptr) {
        // A shrink still running would pull the scale back to 0 and close the card on completion,
        // so it is stopped before the card grows again from kStartScale to 1.
        Engine::Tween::Kill(m_PartnerInfoRect);
        m_PartnerInfoRect->SetLocalScale({kStartScale, kStartScale});
        ScaleTo(m_PartnerInfoRect, 1.f, kShowDura, Lifetime());
    }
    const Config::PartnerData* data = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(*id);
    if (data == nullptr) return;
    // Partner 12 uses PartnerIcon_12, the same name that the slot builds from kPartnerIconFormat,
    // so both must change together. The load is not awaited, and the texts below are written
    // without waiting for the picture.
    if (m_RoleImage != nullptr) Mgr::ResMgr::Instance().SetSpriteHelp(m_RoleImage, "PartnerIcon_" + std::to_string(*id)).Forget();
    Write(m_TypeNameText, Logic::PartnerLogic::GetMonsterTypeName(data->MonsterType));
    Write(m_NameInfoText, data->Name);
}

void PartnerInfoUIGroup::OnBkgClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    if (hiding_) return;
    hiding_ = true;
    if (m_PartnerInfoRect == nullptr) {
        Close({});
        return;
    }
    Engine::Tween::Kill(m_PartnerInfoRect);
    // Closing is left to the completion step, so that the shrink can be seen to its end; calling
    // Close right after starting the tween would cut it off.
    ScaleTo(m_PartnerInfoRect, 0.f, kHideDura, Lifetime()).OnComplete([this] { Close({}); });
}

} // namespace Halvek::ManualPanelNS
