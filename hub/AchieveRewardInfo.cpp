/*
 * Fills a popup card with the first reward of one achievement and lets the player claim it. Fill
 * writes the state and title texts and leaves the reward to FillReward, which hides the reward
 * parts and then shows those of the reward's type. Both read the achievement through
 * RecordAchieve(), as does the claim button. Two taps close the card: a successful claim asks the
 * achievement panel to refresh all rows, while a tap on the background claims nothing and names
 * this achievement in its refresh message.
 */
#include "hub/AchieveRewardInfo.h"

#include "hub/AchievePanel.h"

#include "data/config/CharacterRecords.h"
#include "data/config/MetaRecords.h"
#include "data/logic/AchieveLogic.h"
#include "data/logic/LogicContext.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

// OnInit reads the fields bound here, so this has to run first. The paths must match the node
// names of the form.
void AchieveRewardInfo::InstallField()
{
    m_TakeOnButton = BindField<Engine::Button>("RimBkg/TakeOn");
    m_TakeOnInfoText = BindField<Engine::Text>("RimBkg/TakeOn/TakeOnInfo");
    m_RewardsRect = BindField<Engine::RectTransform>("RimBkg/Rewards");
    m_AchieveTitleRect = BindField<Engine::RectTransform>("RimBkg/AchieveTitle");
    m_AchieveTitleInfoText = BindField<Engine::Text>("RimBkg/AchieveTitle/AchieveTitleInfo");
    m_TitleIconRect = BindField<Engine::RectTransform>("RimBkg/TitleIcon");
    m_TitleInfoText = BindField<Engine::Text>("RimBkg/TitleIcon/TitleInfo");
    m_TitleDescInfoText = BindField<Engine::Text>("RimBkg/TitleIcon/TitleDescInfo");
    m_SoulIconImage = BindField<Engine::Image>("RimBkg/Rewards/SoulIcon");
    m_PartnerIconImage = BindField<Engine::Image>("RimBkg/Rewards/PartnerIcon");
    m_CountRect = BindField<Engine::RectTransform>("RimBkg/Rewards/Count");
    m_CountInfoText = BindField<Engine::Text>("RimBkg/Rewards/Count/CountInfo");
    m_ItemNameText = BindField<Engine::Text>("RimBkg/Rewards/ItemName");
    m_FinishedTitleInfoText = BindField<Engine::Text>("RimBkg/Title/FinishedTitleInfo");
    m_BkgButton = BindField<Engine::Button>("Bkg");
    // Two components of the same node: its rect and its canvas group go to BindCard together.
    m_RimBkgRect = BindField<Engine::RectTransform>("RimBkg");
    m_RimBkgCanvasGroup = BindField<Engine::CanvasGroup>("RimBkg");
}

void AchieveRewardInfo::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // The figure has no path of its own. It sits on the partner icon's object and is added there
    // if missing; without the icon the pointer stays null.
    if (m_PartnerIconImage != nullptr)
        m_PartnerIconSkeleton = GetOrAddComponect<Engine::SkeletonFigure>(m_PartnerIconImage->GetGameObject());
    BindCard(m_RimBkgRect, m_RimBkgCanvasGroup);
    if (m_TakeOnButton) m_TakeOnButton->OnClick().AddListener([this] { OnTakeOnClick(); });
    if (m_BkgButton) m_BkgButton->OnClick().AddListener([this] { OnBkgClick(); });
}

// Without an achievement the card keeps what it showed before. IsAutoGetReward hides the claim
// button and leaves the rest of the card as usual.
void AchieveRewardInfo::Fill()
{
    const std::shared_ptr<Logic::AchieveLogic> achieve = RecordAchieve();
    if (achieve == nullptr) return;
    FillReward();
    SetActive(m_TakeOnButton, !curPara.IsAutoGetReward);
    SetText(m_FinishedTitleInfoText, achieve->HasReached() ? "已达成" : "未达成");
    const Config::AchieveItemData* data = AchieveData();
    SetText(m_AchieveTitleInfoText, data != nullptr ? data->Name : std::string());
}

void AchieveRewardInfo::FillReward()
{
    const std::shared_ptr<Logic::AchieveLogic> achieve = RecordAchieve();
    // An achievement that is not yet reached gets the same label as one ready to be claimed;
    // OnTakeOnClick tells the two apart.
    SetText(m_TakeOnInfoText, achieve != nullptr && achieve->HasGetReward() ? "已领取" : "确认");
    // The parts go off first and each case switches on its own, so a refill from a character to a
    // title leaves no partner icon behind. With no reward they all stay hidden.
    SetActive(m_SoulIconImage, false);
    SetActive(m_PartnerIconImage, false);
    SetActive(m_CountRect, false);
    SetActive(m_AchieveTitleRect, false);
    SetActive(m_RewardsRect, false);
    SetActive(m_TitleIconRect, false);
    const Config::AchieveReward* reward = FirstReward();
    if (reward == nullptr) return;
    Mgr::ConfigDataMgr& config = Mgr::ConfigDataMgr::Instance();
    using R = Config::AchieveRewardType;
    switch (reward->RewardType) {
    case R::SoulEquip: {
        SetActive(m_AchieveTitleRect, true);
        SetActive(m_RewardsRect, true);
        SetActive(m_SoulIconImage, true);
        // The reward is the wheel treasure of that id: its picture and name.
        const Config::RouletteEquipData* equip = config.GetAimRouletteEquipDataById(reward->EquipId);
        if (equip != nullptr) Mgr::ResMgr::Instance().SetSpriteHelp(m_SoulIconImage, equip);
        SetText(m_ItemNameText, equip != nullptr ? equip->Name : std::string());
        break;
    }
    case R::SoulScore: {
        SetActive(m_AchieveTitleRect, true);
        SetActive(m_RewardsRect, true);
        SetActive(m_CountRect, true);
        SetText(m_CountInfoText, reward->Count);
        SetText(m_ItemNameText, "精魄");
        // The icon stays hidden until its sprite has loaded, so an earlier picture does not show
        // meanwhile. If this opening has ended by then, the callback leaves the icon alone; a late
        // load could otherwise show it over another reward.
        Engine::Image* icon = m_SoulIconImage;
        const Engine::Ref<Engine::Object> opening(Opening());
        Mgr::ResMgr::Instance()
            .SetSpriteHelp(
                icon, kSoulIcon,
                [icon, opening] {
            if (opening.Get() == nullptr || icon == nullptr) return;
            // Native size first, then half scale: a sprite of 200 by 120 shows as 100 by 60.
            icon->SetNativeSize();
            if (Engine::RectTransform* rect = icon->GetGameObject()->Transform()) rect->SetLocalScale({0.5f, 0.5f});
            icon->GetGameObject()->SetActive(true);
                })
            .Forget();
        break;
    }
    // A title has its own block, so the rewards and the achievement title stay hidden. Its name
    // comes from the title record, its description from the reward.
    case R::Title: {
        SetActive(m_TitleIconRect, true);
        const Config::TitleItemData* title = config.GetAimTitleItemDataById(reward->TitleId);
        SetText(m_TitleInfoText, title != nullptr ? title->Title : std::string());
        SetText(m_TitleDescInfoText, reward->RewardDesc);
        break;
    }
    case R::Character: {
        SetActive(m_AchieveTitleRect, true);
        SetActive(m_RewardsRect, true);
        ShowFigure(m_PartnerIconSkeleton, reward->CharacterId, m_PartnerIconImage);
        const Config::CharacterTempData* role = config.GetCharTempDataById(reward->CharacterId);
        SetText(m_ItemNameText, role != nullptr ? role->Name : std::string());
        break;
    }
    // Nothing is switched on for this type, so the card shows just its texts and button.
    case R::UnlockWheelSlot: break;
    }
}

void AchieveRewardInfo::OnTakeOnClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    const std::shared_ptr<Logic::AchieveLogic> achieve = RecordAchieve();
    if (achieve == nullptr) return;
    if (!achieve->HasReached()) {
        Logic::LogicContext::ShowTip(kNotReachedTip);
        return;
    }
    // A claimed achievement stops here and is not granted twice. Like the tip above, this one
    // leaves the card open.
    if (achieve->HasGetReward()) {
        Logic::LogicContext::ShowTip(kClaimedTip);
        return;
    }
    // The claim comes before the message, so the rows are refreshed from the claimed state.
    achieve->GetReward();
    CloseSelf();
    Logic::LogicContext::Send(AchievePanel::kRefreshAllKey);
}

void AchieveRewardInfo::OnBkgClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    // Copied before closing: the shared pointer keeps the achievement for the message, whatever
    // closing does to curPara.
    const std::shared_ptr<Logic::AchieveLogic> achieve = curPara.AchieveLogic;
    CloseSelf();
    Logic::LogicContext::Send(AchievePanel::kRefreshAimKey, achieve);
}

void AchieveRewardInfo::CloseSelf()
{
    if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
        ui != nullptr && ui->Get<AchieveRewardInfo>() != nullptr)
        ui->Close<AchieveRewardInfo>();
}

} // namespace Halvek
