/*
 * Fills a popup from curPara, which describes an achievement, a wheel treasure or an amount of
 * soul score. Fill picks the source, and FillAchieve hands treasure and score rewards on to
 * FillWheel, so both routes share one layout. Each fill first puts the icon, figure, count and
 * title parts into a known state and then turns on what its kind needs. The take button acts only
 * when there is an achievement: it claims the reward, closes the popup and tells the achievement
 * panel to refresh.
 */
#include "hub/SoulRewardInfo.h"

#include "hub/AchievePanel.h"

#include "data/config/MetaRecords.h"
#include "data/logic/AchieveLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/RouletteEquip.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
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

#include <algorithm>

namespace Halvek {

namespace {

// Replaces each occurrence of a text in place. The search goes on behind the inserted text, so a
// replacement that contains the placeholder is not replaced again. The searched text must not be
// empty, since an empty one is found at every position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The value of a level list for a treasure level: level 0 and 1 read the first entry, level 6 and
// above the sixth, and a shorter list its last.
void ReplaceLevelValue(std::string& text, const char* placeholder, const std::vector<Config::LevelValue>& values, int level)
{
    // Without values the placeholder stays in the text as it is.
    if (values.empty()) return;
    // Level 4 gives index 3; if the list has three values, the next line lowers that to 2, the
    // last one. Level 9 gives 8, which is cut to 5.
    const std::size_t index = static_cast<std::size_t>(std::min(std::max(level - 1, 0), 5));
    ReplaceAll(text, placeholder, std::to_string(values[std::min(index, values.size() - 1)].Value));
}

} // namespace

void SoulRewardInfo::InstallField()
{
    m_SoulRewardInfoCanvasGroup = OwnCanvasGroup();
    m_ItemTitleInfoText = BindField<Engine::Text>("RimBkg/ItemTitle/ItemTitleInfo");
    m_EquipTypeText = BindField<Engine::Text>("RimBkg/EquipType");
    m_EquipUseTypeText = BindField<Engine::Text>("RimBkg/EquipUseType");
    m_EquipDescInfoText = BindField<Engine::Text>("RimBkg/EquipDescInfo");
    m_TakeOnButton = BindField<Engine::Button>("RimBkg/TakeOn");
    m_TakeOnInfoText = BindField<Engine::Text>("RimBkg/TakeOn/TakeOnInfo");
    m_CloseButton = BindField<Engine::Button>("RimBkg/Close");
    m_ItemRimRect = BindField<Engine::RectTransform>("RimBkg/ItemRim");
    m_EquipIconImage = BindField<Engine::Image>("RimBkg/ItemRim/Mask/EquipIcon");
    m_SoulScoreImage = BindField<Engine::Image>("RimBkg/ItemRim/Mask/SoulScore");
    m_PartnerImage = BindField<Engine::Image>("RimBkg/ItemRim/Mask/Partner");
    m_CountText = BindField<Engine::Text>("RimBkg/ItemRim/Count");
    m_TitleRimRect = BindField<Engine::RectTransform>("RimBkg/TitleRim");
    m_TitleInfoText = BindField<Engine::Text>("RimBkg/TitleRim/TitleInfo");
    m_BkgButton = BindField<Engine::Button>("Bkg");
    m_RimBkgRect = BindField<Engine::RectTransform>("RimBkg");
    m_RimBkgCanvasGroup = BindField<Engine::CanvasGroup>("RimBkg");
}

void SoulRewardInfo::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // The figure component sits on the partner image's own object, so hiding that image hides the
    // figure too.
    if (m_PartnerImage != nullptr) m_PartnerSkeleton = GetOrAddComponect<Engine::SkeletonFigure>(m_PartnerImage->GetGameObject());
    BindCard(m_RimBkgRect, m_RimBkgCanvasGroup);
    if (m_TakeOnButton) m_TakeOnButton->OnClick().AddListener([this] { OnTakeOnClick(); });
    if (m_BkgButton) m_BkgButton->OnClick().AddListener([this] { OnBkgClick(); });
}

void SoulRewardInfo::Fill()
{
    // The achievement is tested first, so it wins when the data also carries a treasure or the
    // score flag. With none of the three the popup keeps what it showed.
    if (curPara.AchieveLogic != nullptr) {
        FillAchieve();
    } else if (curPara.SoulEquip != nullptr || curPara.IsSoulScore) {
        FillWheel(curPara.IsSoulScore);
    }
}

// Shows the first reward of the achievement. The common parts are set before the reward is looked
// up, so without a reward the popup still has its heading and button text, with the pictures
// hidden.
void SoulRewardInfo::FillAchieve()
{
    const std::shared_ptr<Logic::AchieveLogic> achieve = RecordAchieve();
    // Without a record the button reads as for an unclaimed reward.
    SetText(m_TakeOnInfoText, achieve != nullptr && achieve->HasGetReward() ? "已领取" : "确认");
    SetActive(m_EquipIconImage, false);
    SetActive(m_SoulScoreImage, false);
    SetActive(m_PartnerImage, false);
    SetActive(m_CountText, true);
    SetActive(m_ItemRimRect, true);
    SetActive(m_TitleRimRect, false);
    SetText(m_ItemTitleInfoText, "详细信息");
    const Config::AchieveReward* reward = FirstReward();
    if (reward == nullptr) return;
    // Written before the switch on purpose: for a treasure or soul score FillWheel puts its own
    // description over it, while the other kinds keep this text.
    SetText(m_EquipDescInfoText, reward->RewardDesc);
    using R = Config::AchieveRewardType;
    switch (reward->RewardType) {
    case R::SoulEquip:
    case R::SoulScore: FillWheel(reward->RewardType == R::SoulScore); break;
    case R::Title: {
        // A title is plain text, so the item frame with its pictures and count gives way to the
        // title frame.
        SetActive(m_ItemRimRect, false);
        SetActive(m_CountText, false);
        SetActive(m_TitleRimRect, true);
        SetText(m_EquipTypeText, "称号");
        const Config::TitleItemData* title = Mgr::ConfigDataMgr::Instance().GetAimTitleItemDataById(reward->TitleId);
        // An unknown title id clears the text, so that no earlier title stays on show.
        SetText(m_TitleInfoText, title != nullptr ? title->Title : std::string());
        break;
    }
    case R::Character:
        SetActive(m_CountText, false);
        ShowFigure(m_PartnerSkeleton, reward->CharacterId, m_PartnerImage);
        SetText(m_EquipTypeText, "新角色");
        break;
    // This kind has no picture of its own; the description set above is all it adds.
    case R::UnlockWheelSlot: break;
    }
}

// Lays out soul score or a treasure. It repeats the visibility reset of FillAchieve because Fill
// also calls it directly for data from the wheel, where FillAchieve has not run.
void SoulRewardInfo::FillWheel(bool isSoulScore)
{
    SetActive(m_EquipIconImage, false);
    SetActive(m_SoulScoreImage, false);
    SetActive(m_PartnerImage, false);
    SetActive(m_CountText, true);
    SetActive(m_ItemRimRect, true);
    SetActive(m_TitleRimRect, false);
    if (isSoulScore) {
        SetText(m_ItemTitleInfoText, "精魄");
        SetActive(m_SoulScoreImage, true);
        SetText(m_CountText, curPara.Count);
        SetActive(m_EquipUseTypeText, false);
        Mgr::ResMgr::Instance().SetSpriteHelp(m_EquipIconImage, kSoulIcon).Forget();
        SetText(m_EquipTypeText, "精魄");
        SetText(m_EquipDescInfoText, kSoulDesc);
        // Soul score has no equipment record, so it must leave before the lookup below.
        return;
    }
    // From an achievement the treasure is the reward's; from the wheel it is the open data's.
    int id = curPara.SoulEquip != nullptr ? curPara.SoulEquip->id : -1;
    int level = curPara.SoulEquip != nullptr ? curPara.SoulEquip->EquipLv().Value() : 0;
    // An achievement's reward replaces both values. Its treasure is described at level 0, which
    // reads the first entry of each value list, even if the open data also carried a treasure with
    // a higher level.
    if (curPara.AchieveLogic != nullptr) {
        if (const Config::AchieveReward* reward = FirstReward()) id = reward->EquipId;
        level = 0;
    }
    const Config::RouletteEquipData* data = Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(id);
    // With an unknown id, such as the -1 used when there is no treasure, the popup stops here: the
    // pictures remain hidden and the texts stay as they were.
    if (data == nullptr) return;
    SetText(m_ItemTitleInfoText, data->Name);
    SetActive(m_CountText, false);
    SetActive(m_EquipTypeText, true);
    SetText(m_EquipTypeText, Logic::FormatText("{0}类法宝", {Mgr::GameMgr::GetEquipTypeName(data->EquipType)}));
    std::string desc = data->Description;
    // Only the first effect supplies numbers: its X list fills {0} and its Y list {1}. If that X
    // list reads 15 at this level, "+{0}%" becomes "+15%".
    if (!data->Effects.empty()) {
        ReplaceLevelValue(desc, "{0}", data->Effects.front().Value_X, level);
        ReplaceLevelValue(desc, "{1}", data->Effects.front().Value_Y, level);
    }
    SetText(m_EquipDescInfoText, desc);
    Engine::Image* icon = m_EquipIconImage;
    // The picture may arrive after this opening has ended. The reference turns null then, and the
    // callback leaves the icon alone; it is tested before the raw icon pointer is used.
    const Engine::Ref<Engine::Object> opening(Opening());
    // The icon was hidden above and is switched on only when its new picture has come, so the
    // picture of an earlier reward does not flash up.
    Mgr::ResMgr::Instance().SetSpriteHelp(icon, data, [icon, opening] {
        if (opening.Get() != nullptr && icon->GetGameObject() != nullptr) icon->GetGameObject()->SetActive(true);
    });
}

// Claims the achievement's reward. For a treasure or score opened from the wheel there is no
// achievement, and the tap only plays its sound.
void SoulRewardInfo::OnTakeOnClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    const std::shared_ptr<Logic::AchieveLogic> achieve = RecordAchieve();
    if (achieve == nullptr) return;
    // The popup stays open after this tip, as nothing was claimed.
    if (!achieve->HasReached()) {
        Logic::LogicContext::ShowTip(kNotReachedTip);
        return;
    }
    // A reward already taken must not be paid out a second time.
    if (achieve->HasGetReward()) return;
    achieve->GetReward();
    CloseSelf();
    // Sent after GetReward, so that the panel redraws from the claimed state.
    Logic::LogicContext::Send(AchievePanel::kRefreshAllKey);
}

void SoulRewardInfo::OnBkgClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    CloseSelf();
}

void SoulRewardInfo::CloseSelf()
{
    // Close is called only while the popup is registered as open, so a second call, for example
    // from two quick taps, does nothing.
    if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI(); ui != nullptr && ui->Get<SoulRewardInfo>() != nullptr)
        ui->Close<SoulRewardInfo>();
}

} // namespace Halvek
