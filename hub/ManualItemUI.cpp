/*
 * Fills one slot of the collection manual and turns a tap on it into a message for the panel. Init
 * binds the widgets that fit the slot's type, stores its type and ids and draws it through
 * RefreshUI, which does nothing for an id of -1. A tap first looks in ManualPanel's shared
 * registry of claimable rewards, and acts on the slot's own title or partner when its section has
 * none waiting. The slot opens no card itself: it sends a key with an id through LogicContext, and
 * ManualPanel registers the receivers for those keys.
 */
#include "hub/ManualItemUI.h"

#include "hub/ManualPanel.h"

#include "data/config/MetaRecords.h"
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
#include "framework/ui/UIFormRoot.h"

#include <algorithm>

namespace Halvek {

namespace {

bool Listed(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Slot ids count from 0 and collect counts from 1, so slot 4 matches the record with CollectCount
// 5. The first match wins, and null means that no reward belongs to this slot. The pointer leads
// into the config's own list and is valid no longer than that list.
const Config::ManualRewardItemData* RewardForSlot(UI::ManualItemType type, int slotId)
{
    const Config::ManualRewardConfig* config = Mgr::ConfigDataMgr::Instance().GetManualRewardConfig();
    if (config == nullptr) return nullptr;
    for (const Config::ManualRewardItemData& record : config->BaseItemList) {
        if (record.ManualItemType == type && record.CollectCount == slotId + 1) return &record;
    }
    return nullptr;
}

} // namespace

void ManualItemUI::Init(UI::ManualItemType tmpType, int tmpId, int tmpSlotId)
{
    Engine::GameObject* root = GetGameObject();
    rewardTipRim = Engine::Bind<Engine::RectTransform>(root, "RewardTipRim");
    if (tmpType == UI::ManualItemType::Title) {
        btnClick = Engine::Bind<Engine::Button>(root, "TitleBoard");
        txtInfo = Engine::Bind<Engine::Text>(root, "TitleBoard/TitleInfo");
    } else {
        btnClick = root->GetComponent<Engine::Button>();
        imgIcon = Engine::Bind<Engine::Image>(root, "Icon");
    }
    curType = tmpType;
    id = tmpId;
    slotId = tmpSlotId;
    if (btnClick != nullptr) {
        // The panel calls Init again on the same slot when it refills a section, so the old
        // listener goes first; otherwise one tap would run OnClick several times.
        btnClick->OnClick().RemoveAllListeners();
        btnClick->OnClick().AddListener([this] { OnClick(); });
    }
    InitComponent();
    RefreshUI();
}

bool ManualItemUI::IsCollected() const
{
    const auto* list = Logic::GeneralInfo::Instance().manualItemDic.Find(curType);
    return list != nullptr && Listed(*list, id);
}

void ManualItemUI::RefreshUI()
{
    if (id == -1) return;
    GetGameObject()->SetActive(true);
    if (curType == UI::ManualItemType::Partner) {
        if (imgIcon != nullptr) {
            // Transparent while the new sprite loads, so that a picture left from an earlier id is
            // not shown meanwhile; ShowOrHideRole sets the final colour in the callback.
            imgIcon->SetColor(Engine::Color{1.f, 1.f, 1.f, 0.f});
            const bool collected = IsCollected();
            Engine::Image* icon = imgIcon;
            Mgr::ResMgr::Instance()
                .SetSpriteHelp(
                    icon, Logic::FormatText(kPartnerIconFormat, {id}),
                    [this, collected] {
                ShowOrHideRole(collected);
                if (imgIcon != nullptr) imgIcon->GetGameObject()->SetActive(true);
                    })
                .BindTo(Engine::Ref<Engine::Object>(this))
                .Forget();
        }
    } else if (txtInfo != nullptr) {
        const Config::TitleItemData* data = Mgr::ConfigDataMgr::Instance().GetAimTitleItemDataById(id);
        txtInfo->SetText(data != nullptr ? data->Title : std::string());
        txtInfo->GetGameObject()->SetActive(true);
    }
    if (Engine::RectTransform* rect = GetGameObject()->Transform()) Varnholt::UIFormRoot::LayoutUpdateImmediate(rect);
}

void ManualItemUI::ShowOrHideRole(bool tmpState)
{
    if (imgIcon != nullptr) imgIcon->SetColor(tmpState ? Engine::Color::White() : Engine::Color::Black());
}

void ManualItemUI::SetRewardRim(bool state)
{
    if (rewardTipRim != nullptr) rewardTipRim->GetGameObject()->SetActive(state);
}

bool ManualItemUI::GetRewardByManualTypeAndSlotId(UI::ManualItemType type, int slotId)
{
    const Config::ManualRewardItemData* record = RewardForSlot(type, slotId);
    if (record == nullptr) return false;
    if (Listed(Logic::GeneralInfo::Instance().getManualRewardList, record->ID)) return true;
    Logic::LogicContext::Send(ManualPanel::kShowRewardInfoKey, record->ID);
    return true;
}

void ManualItemUI::OnClick()
{
    const auto* waiting = ManualPanel::CanGetRewardSlotDic().Find(curType);
    // A waiting reward takes precedence over the slot itself: while the section has one, even a
    // partner not yet collected leads to the reward card and not to the locked tip.
    if (waiting != nullptr && !waiting->empty()) {
        // Copied: the reward tip it opens may change the registry.
        const std::vector<int> slots = *waiting;
        for (int s : slots) {
            if (const Config::ManualRewardItemData* record = RewardForSlot(curType, s))
                Logic::LogicContext::Send(ManualPanel::kShowRewardInfoKey, record->ID);
        }
        return;
    }
    if (curType == UI::ManualItemType::Partner) {
        if (id != -1 && IsCollected()) {
            Logic::LogicContext::Send(ManualPanel::kShowPartnerInfoKey, id);
        } else {
            Logic::LogicContext::ShowTip(kLockedTip);
        }
        return;
    }
    if (id != -1) Logic::LogicContext::Send(ManualPanel::kShowConfirmTakeTitleTipKey, id);
}

} // namespace Halvek
