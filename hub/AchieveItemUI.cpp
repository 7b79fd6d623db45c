/*
 * Fills one achievement row from two sources: the live achievement, which says whether it was
 * reached and claimed, and its config record, which holds the name, condition and rewards. Init
 * must come first, since it binds the child widgets and looks up the record; RefreshUI can then be
 * repeated and reads the current state each time. Widgets the template lacks are mostly tolerated,
 * because Show and Write skip null pointers.
 */
#include "hub/AchieveItemUI.h"

#include "data/config/CharacterRecords.h"
#include "data/config/MetaRecords.h"
#include "data/logic/AchieveLogic.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"

#include <algorithm>

namespace Halvek {

namespace {

void Show(Engine::Component* widget, bool state)
{
    if (widget != nullptr && widget->GetGameObject() != nullptr) widget->GetGameObject()->SetActive(state);
}

void Write(Engine::Text* text, const std::string& value)
{
    if (text != nullptr) text->SetText(value);
}

} // namespace

void AchieveItemUI::Init(std::shared_ptr<Logic::AchieveLogic> tmpAchieve)
{
    curAchieve = std::move(tmpAchieve);
    // The widgets must be bound before the listeners are attached and before RefreshUI writes to
    // them.
    BindChildren();
    if (btnClickArea != nullptr) {
        // Init can run again on the same row; without clearing the listeners first, one click
        // would send the tip several times.
        btnClickArea->OnClick().RemoveAllListeners();
        btnClickArea->OnClick().AddListener([] {});
    }
    if (btnFinishedMask != nullptr) {
        btnFinishedMask->OnClick().RemoveAllListeners();
        btnFinishedMask->OnClick().AddListener([] { Logic::LogicContext::Send("TipPanelShowTip", std::string(kFinishedTip)); });
    }
    // Null when there is no achievement or no record for its id; RefreshUI then returns early and
    // the row keeps its present content.
    curData = curAchieve != nullptr ? Mgr::ConfigDataMgr::Instance().GetAimAchieveItemDataById(curAchieve->ID()) : nullptr;
    InitComponent();
    RefreshUI();
}

void AchieveItemUI::BindChildren()
{
    Engine::GameObject* root = GetGameObject();
    imgSoulIcon = Engine::Bind<Engine::Image>(root, "Rewards/SoulIcon");
    imgTitleIcon = Engine::Bind<Engine::RectTransform>(root, "Rewards/TitleIcon");
    txtTitleInfo = Engine::Bind<Engine::Text>(root, "Rewards/TitleIcon/TitleInfo");
    wheelSlotIcon = Engine::Bind<Engine::RectTransform>(root, "Rewards/WheelSlotIcon");
    transCount = Engine::Bind<Engine::RectTransform>(root, "Rewards/Count");
    txtRewardCountInfo = Engine::Bind<Engine::Text>(root, "Rewards/Count/CountInfo");
    txtItemName = Engine::Bind<Engine::Text>(root, "Rewards/ItemName");
    txtConditionInfo = Engine::Bind<Engine::Text>(root, "ConditionInfo");
    txtProcessInfo = Engine::Bind<Engine::Text>(root, "ProcessRim/ProcessInfo");
    imgAchievedTip = Engine::Bind<Engine::Image>(root, "ProcessRim/AchievedTip");
    btnFinishedMask = Engine::Bind<Engine::Button>(root, "FinishedMask");
    // The click area is the button on the row's own object, not on a child.
    btnClickArea = root != nullptr ? root->GetComponent<Engine::Button>() : nullptr;
}

void AchieveItemUI::RefreshUI()
{
    if (curData == nullptr || curAchieve == nullptr) return;
    ShowReward();
    Write(txtConditionInfo, Logic::FormatText("<size=40><b>{0}</b></size>\n{1}", {curData->Name, curData->ConditionDesc}));
    const Logic::GeneralInfo& info = Logic::GeneralInfo::Instance();
    // Without a counter for this action type neither widget is switched, and both keep the state
    // they had. With one, exactly one of the two is shown.
    if (info.achieveProcessDic.ContainsKey(curData->ActionType)) {
        Show(imgAchievedTip, curAchieve->HasReached());
        Show(txtProcessInfo, !curAchieve->HasReached());
    }
    // An empty result means there is nothing to show for this type, so the text already in the
    // widget stays.
    if (const std::string process = ProcessText(*curData, info); !process.empty()) Write(txtProcessInfo, process);
    Show(btnFinishedMask, curAchieve->HasGetReward());
}

void AchieveItemUI::ShowReward()
{
    // A record without rewards leaves the reward area as the template has it.
    if (curData->ActionRewards.empty()) return;
    // The row may have shown another kind of reward before, so every reward widget is hidden first
    // and each case switches on only what it needs.
    Show(imgSoulIcon, false);
    Show(imgTitleIcon, false);
    Show(transCount, false);
    Show(wheelSlotIcon, false);
    Mgr::ConfigDataMgr& config = Mgr::ConfigDataMgr::Instance();
    // Only the first reward is displayed, even if the record lists more.
    const Config::AchieveReward& reward = curData->ActionRewards.front();
    using R = Config::AchieveRewardType;
    switch (reward.RewardType) {
    case R::SoulEquip: {
        // The reward is the wheel treasure of that id, so its picture and name are the treasure's.
        const Config::RouletteEquipData* equip = config.GetAimRouletteEquipDataById(reward.EquipId);
        Write(txtItemName, equip != nullptr ? equip->Name : std::string());
        Show(imgSoulIcon, true);
        if (equip != nullptr) Mgr::ResMgr::Instance().SetSpriteHelp(imgSoulIcon, equip);
        break;
    }
    case R::SoulScore: {
        Show(transCount, true);
        Write(txtRewardCountInfo, std::to_string(reward.Count));
        Write(txtItemName, "精魄");
        // A local copy lets the callback capture the widget pointer alone instead of the row.
        Engine::Image* icon = imgSoulIcon;
        // The icon stays hidden until the callback runs. The native size comes from the sprite, so
        // it is set there, and the scale then halves it: a sprite 128 units wide shows as 64.
        Mgr::ResMgr::Instance()
            .SetSpriteHelp(
                icon, kSoulIcon,
                [icon] {
            icon->SetNativeSize();
            if (Engine::RectTransform* rect = icon->GetGameObject()->Transform())
                rect->SetLocalScale({kSoulIconScale, kSoulIconScale});
            icon->GetGameObject()->SetActive(true);
                })
            .Forget();
        break;
    }
    case R::Title: {
        Show(imgTitleIcon, true);
        Write(txtItemName, "称号");
        const Config::TitleItemData* title = config.GetAimTitleItemDataById(reward.TitleId);
        Write(txtTitleInfo, title != nullptr ? title->Title : std::string());
        break;
    }
    case R::Character: {
        Show(imgSoulIcon, true);
        Mgr::ResMgr::Instance().SetSpriteHelp(imgSoulIcon, "PlayerIcon_" + std::to_string(reward.CharacterId)).Forget();
        // A missing role record blanks the name instead of leaving the previous one; the treasure
        // and title cases do the same.
        const Config::CharacterTempData* role = config.GetCharTempDataById(reward.CharacterId);
        Write(txtItemName, role != nullptr ? role->Name : std::string());
        break;
    }
    case R::UnlockWheelSlot:
        Write(txtItemName, "转生轮槽位");
        Show(wheelSlotIcon, true);
        break;
    }
}

std::string AchieveItemUI::ProcessText(const Config::AchieveItemData& data, const Logic::GeneralInfo& info)
{
    using A = Config::AchieveActionType;
    // Null when the action type has no counter. The cases in the switch cope with that themselves,
    // so the null check comes only after it.
    const int* process = info.achieveProcessDic.Find(data.ActionType);
    switch (data.ActionType) {
    case A::CharacterType_FixedTeamType: return "-/-";
    case A::CharacterType_GetAimApprentice0:
        // A single-step goal: a counter of 3 still shows "1/1", and no counter shows "0/1".
        return Logic::FormatText("{0}/1", {std::clamp(process != nullptr ? *process : 0, 0, 1)});
    case A::CharacterType_DefeatAimEnemy: {
        // The enemy the record names, not one fixed enemy for every such achievement.
        const auto& beaten = info.defeatAimCharacterId;
        // Progress comes from the list of defeated ids, not from the counter, so two achievements
        // of this type with different enemies can show different results.
        const bool done = std::find(beaten.begin(), beaten.end(), data.EnemyId) != beaten.end();
        return Logic::FormatText("{0}/1", {done ? 1 : 0});
    }
    default: break;
    }
    if (process == nullptr) return {};
    // Capped at the target, so a counter of 7 against a target of 5 shows "5/5".
    return Logic::FormatText("{0}/{1}", {std::min(*process, data.ActionCount), data.ActionCount});
}

} // namespace Halvek
