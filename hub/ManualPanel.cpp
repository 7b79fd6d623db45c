/*
 * Builds the two sections of the collection manual, titles and partners, and passes the slots'
 * messages on to three cards. OnInit creates the slots once and leaves them empty; OnOpen refills
 * them from the collected lists, works out which rewards can be claimed and then marks the slots.
 * That order matters, because the marks compare the registry with slot ids that RefreshPartners
 * has just reassigned. The registry is static and shared with the slots and the reward card, while
 * the slot lists belong to the panel.
 */
#include "hub/ManualPanel.h"

#include "hub/ManualItemUI.h"
#include "hub/ManualSubPanels.h"

#include "data/config/CharacterRecords.h"
#include "data/config/ConfigAssets.h"
#include "data/config/MetaRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicFormat.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIPlaceholder.h"

#include <algorithm>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::UI::UIGroupPlaceholder;
using UI::ManualItemType;

// The sections that the loops over the registry go through. A type missing here would not have its
// registry entry cleared, nor its slots marked.
constexpr ManualItemType kTypes[] = {ManualItemType::Title, ManualItemType::Partner};

// The pointers lead into the config's own list and keep its order, which RefreshPartners uses to
// pair records with slots. Without a config the result is empty and no partner slots are cloned.
std::vector<const Config::PartnerData*> CanBePartners()
{
    std::vector<const Config::PartnerData*> list;
    if (const Config::PartnerConfig* config = Mgr::ConfigDataMgr::Instance().GetPartnerConfig()) {
        for (const Config::PartnerData& record : config->BaseItemList) {
            if (record.CanBePartner) list.push_back(&record);
        }
    }
    return list;
}

int TitleRecordCount()
{
    const Config::TitleConfig* config = Mgr::ConfigDataMgr::Instance().GetTitleConfig();
    return config != nullptr ? static_cast<int>(config->BaseItemList.size()) : 0;
}

// Gives the stored list itself, not a copy, so a caller that holds the reference sees later
// changes to the collection.
std::vector<int>& Collected(ManualItemType type)
{
    return Logic::GeneralInfo::Instance().ManualItemDic()[type];
}

} // namespace

Logic::NetDictionary<ManualItemType, std::vector<int>>& ManualPanel::CanGetRewardSlotDic()
{
    // Created at the first call and kept from then on, so the registry outlives a closed panel and
    // can be used before one has opened.
    static Logic::NetDictionary<ManualItemType, std::vector<int>> dic;
    return dic;
}

void ManualPanel::RefreshCanGetRewardSlots()
{
    auto& dic = CanGetRewardSlotDic();
    // Emptied before the config is checked, so that a missing config leaves no claims from an
    // earlier run behind.
    for (ManualItemType type : kTypes) dic[type].clear();
    const Config::ManualRewardConfig* config = Mgr::ConfigDataMgr::Instance().GetManualRewardConfig();
    if (config == nullptr) return;
    const std::vector<int>& taken = Logic::GeneralInfo::Instance().getManualRewardList;
    for (const Config::ManualRewardItemData& record : config->BaseItemList) {
        // A collect count of 0 would turn into slot id -1, which no shown slot has, and a record
        // without rewards has nothing to claim.
        if (record.CollectCount < 1 || record.Rewards.empty()) continue;
        if (std::find(taken.begin(), taken.end(), record.ID) != taken.end()) continue;
        if (static_cast<int>(Collected(record.ManualItemType).size()) < record.CollectCount) continue;
        // With five titles collected, untaken records for 1, 3 and 10 titles list slots 0 and 2;
        // the one for 10 is not reached yet.
        dic[record.ManualItemType].push_back(record.CollectCount - 1);
    }
}

void ManualPanel::InstallField()
{
    m_ManualRewardTipUIGroup = BindSubUIGroup<ManualPanelNS::ManualRewardTipUIGroup>("ManualRewardTip");
    m_ManualRewardTipUIGroupPlaceholder = BindField<UIGroupPlaceholder>("ManualRewardTip");
    m_ManualConfirmTakeTitleUIGroup = BindSubUIGroup<ManualPanelNS::ManualConfirmTakeTitleUIGroup>("ManualConfirmTakeTitle");
    m_ManualConfirmTakeTitleUIGroupPlaceholder = BindField<UIGroupPlaceholder>("ManualConfirmTakeTitle");
    m_PartnerInfoUIGroup = BindSubUIGroup<ManualPanelNS::PartnerInfoUIGroup>("PartnerInfo");
    m_PartnerInfoUIGroupPlaceholder = BindField<UIGroupPlaceholder>("PartnerInfo");
    m_ReturnButton = BindField<Engine::Button>("TitleRim/Return");
    m_TitleCountInfoText = BindField<Engine::Text>("Rim/Scroll View/Viewport/Content/TitlePart/TitleCollectCount/TitleCountInfo");
    m_PartnerCountInfoText =
        BindField<Engine::Text>("Rim/Scroll View/Viewport/Content/PartnerPart/PartnerCollectCount/PartnerCountInfo");
    m_TitleSlotContentRect =
        BindField<Engine::RectTransform>("Rim/Scroll View/Viewport/Content/TitlePart/Scroll View/Viewport/TitleSlotContent");
    // The template slot, which stands first among the content's children: AddSlot clones it, and
    // CreateDefaultSlots skips child 0 because of it.
    m_TitleSlotManualItemUI = BindField<Engine::RectTransform>(
        "Rim/Scroll View/Viewport/Content/TitlePart/Scroll View/Viewport/TitleSlotContent/TitleSlot");
    m_PartnerSlotContentRect =
        BindField<Engine::RectTransform>("Rim/Scroll View/Viewport/Content/PartnerPart/Scroll View/Viewport/PartnerSlotContent");
    m_PartnerItemSlotManualItemUI = BindField<Engine::RectTransform>(
        "Rim/Scroll View/Viewport/Content/PartnerPart/Scroll View/Viewport/PartnerSlotContent/PartnerItemSlot");
}

// The three cards have a life of their own inside the form, so this method and the next three pass
// each stage on to them, base class first. A card added to the panel needs a line in all four, or
// it misses that stage.
void ManualPanel::InitSubUIGroup(const std::any& userData)
{
    UIFormRoot::InitSubUIGroup(userData);
    if (m_ManualRewardTipUIGroup) m_ManualRewardTipUIGroup->OnInit(userData);
    if (m_ManualConfirmTakeTitleUIGroup) m_ManualConfirmTakeTitleUIGroup->OnInit(userData);
    if (m_PartnerInfoUIGroup) m_PartnerInfoUIGroup->OnInit(userData);
}

void ManualPanel::UpdateSubUIGroup()
{
    UIFormRoot::UpdateSubUIGroup();
    if (m_ManualRewardTipUIGroup) m_ManualRewardTipUIGroup->OnUpdate();
    if (m_ManualConfirmTakeTitleUIGroup) m_ManualConfirmTakeTitleUIGroup->OnUpdate();
    if (m_PartnerInfoUIGroup) m_PartnerInfoUIGroup->OnUpdate();
}

// This tells the cards that the form has opened. A card receives the id it is to show later, when
// one of the message handlers calls its Open.
void ManualPanel::OpenSubUIGroup(const std::any& userData)
{
    UIFormRoot::OpenSubUIGroup(userData);
    if (m_ManualRewardTipUIGroup) m_ManualRewardTipUIGroup->OnFormOpen(userData);
    if (m_ManualConfirmTakeTitleUIGroup) m_ManualConfirmTakeTitleUIGroup->OnFormOpen(userData);
    if (m_PartnerInfoUIGroup) m_PartnerInfoUIGroup->OnFormOpen(userData);
}

void ManualPanel::DisposeSubUIGroup()
{
    UIFormRoot::DisposeSubUIGroup();
    if (m_ManualRewardTipUIGroup) m_ManualRewardTipUIGroup->Release();
    if (m_ManualConfirmTakeTitleUIGroup) m_ManualConfirmTakeTitleUIGroup->Release();
    if (m_PartnerInfoUIGroup) m_PartnerInfoUIGroup->Release();
}

void ManualPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    RegisterUIMessageReceiver(kShowRewardInfoKey, &ManualPanel::OnShowRewardInfo);
    RegisterUIMessageReceiver(kShowConfirmTakeTitleTipKey, &ManualPanel::OnShowConfirmTakeTitleTip);
    RegisterUIMessageReceiver(kRefreshManualRewardKey, &ManualPanel::OnRefreshManualReward);
    RegisterUIMessageReceiver(kShowPartnerInfoKey, &ManualPanel::OnShowPartnerInfo);
    // Both dictionaries must be filled before CreateDefaultSlots runs, since it finds the content
    // and, through AddSlot, the template there; without them it would create nothing.
    defaultManualItemUIDic.Set(ManualItemType::Title, m_TitleSlotManualItemUI);
    defaultManualItemUIDic.Set(ManualItemType::Partner, m_PartnerItemSlotManualItemUI);
    manualItemSlotContents.Set(ManualItemType::Title, m_TitleSlotContentRect);
    manualItemSlotContents.Set(ManualItemType::Partner, m_PartnerSlotContentRect);
    CreateDefaultSlots(ManualItemType::Title);
    CreateDefaultSlots(ManualItemType::Partner);
    if (m_ReturnButton) m_ReturnButton->OnClick().AddListener([this] { OnReturnClick(); });
    // Gives both sections an entry without touching one that exists, because the registry may
    // already hold claims from before this panel was created.
    for (ManualItemType type : kTypes) {
        if (!CanGetRewardSlotDic().ContainsKey(type)) CanGetRewardSlotDic().Set(type, {});
    }
}

// Takes over the slots already placed in the layout, then clones the template until there is one
// slot per config record. With 6 slots placed and 10 records, 4 clones are added; with more slots
// than records, none are. All of them start with id -1 and get their content in OnOpen.
void ManualPanel::CreateDefaultSlots(ManualItemType type)
{
    std::vector<ManualItemUI*>& slots = createManualItemDic[type];
    Engine::RectTransform* const* content = manualItemSlotContents.Find(type);
    if (content == nullptr || *content == nullptr) return;
    // Slots placed in the template, after the template slot itself.
    const std::vector<Engine::GameObject*> children = (*content)->GetGameObject()->Children();
    for (std::size_t k = 1; k < children.size(); ++k) {
        ManualItemUI* slot = GetOrAddComponect<ManualItemUI>(children[k]);
        slot->Init(type, -1, static_cast<int>(k) - 1);
        slots.push_back(slot);
    }
    const int records = type == ManualItemType::Title ? TitleRecordCount() : static_cast<int>(CanBePartners().size());
    // AddSlot returns null when the template or the content is missing. The size would then never
    // grow, so the loop has to stop there.
    while (static_cast<int>(slots.size()) < records) {
        if (AddSlot(type, type == ManualItemType::Partner) == nullptr) break;
    }
}

ManualItemUI* ManualPanel::AddSlot(ManualItemType type, bool visible)
{
    Engine::RectTransform* const* original = defaultManualItemUIDic.Find(type);
    Engine::RectTransform* const* content = manualItemSlotContents.Find(type);
    if (original == nullptr || *original == nullptr || content == nullptr || *content == nullptr) return nullptr;
    Engine::GameObject* clone = Engine::GameObject::Instantiate(*(*original)->GetGameObject(), (*content)->GetGameObject());
    std::vector<ManualItemUI*>& slots = createManualItemDic[type];
    // Named by creation, so that each slot has a path of its own.
    clone->SetName(Logic::FormatText("{0}_{1}", {(*original)->GetGameObject()->Name(), static_cast<int>(slots.size())}));
    ManualItemUI* slot = GetOrAddComponect<ManualItemUI>(clone);
    // The size before push_back is the index of the new slot: after 6 slots the next one gets slot
    // id 6, the same number that ends its name.
    slot->Init(type, -1, static_cast<int>(slots.size()));
    // Init with id -1 returns early from drawing and does not switch the clone on, so a slot
    // wanted at once is activated here. Title clones made in advance are left as they are until
    // RefreshTitles gives them a title.
    if (visible) clone->SetActive(true);
    slots.push_back(slot);
    return slot;
}

void ManualPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    RefreshTitles();
    RefreshPartners();
    RefreshCanGetRewardSlots();
    RefreshRewardRims();
    SetText(m_TitleCountInfoText,
            Logic::FormatText("{0}/{1}", {static_cast<int>(Collected(ManualItemType::Title).size()), TitleRecordCount()}));
    SetText(m_PartnerCountInfoText,
            Logic::FormatText("{0}/{1}",
                              {static_cast<int>(Collected(ManualItemType::Partner).size()),
                               Mgr::ConfigDataMgr::Instance().GetCanBePartnerCount()}));
    // Comes last, when slots have been switched on and reordered, so that both layouts are
    // computed from the final content.
    LayoutUpdateImmediate(m_TitleSlotContentRect);
    LayoutUpdateImmediate(m_PartnerSlotContentRect);
}

// The list is in order of creation. For partners this differs from the order on screen once
// collected ones have moved forward; SlotId then tells where a slot stands.
const std::vector<ManualItemUI*>& ManualPanel::Slots(ManualItemType type)
{
    return createManualItemDic[type];
}

void ManualPanel::RefreshTitles()
{
    const std::vector<int> titles = Collected(ManualItemType::Title);
    std::vector<ManualItemUI*>& slots = createManualItemDic[ManualItemType::Title];
    // OnInit has already made a slot for each title record, so slots are added here just when the
    // collected list is longer than that.
    while (slots.size() < titles.size()) {
        if (AddSlot(ManualItemType::Title, true) == nullptr) break;
        LayoutUpdateImmediate(m_TitleSlotContentRect);
    }
    // The title at index 2 goes to slot id 2, which is also where the reward for collecting three
    // titles is marked.
    for (std::size_t i = 0; i < titles.size() && i < slots.size(); ++i)
        slots[i]->Init(ManualItemType::Title, titles[i], static_cast<int>(i));
}

void ManualPanel::RefreshPartners()
{
    const std::vector<const Config::PartnerData*> records = CanBePartners();
    std::vector<ManualItemUI*>& slots = createManualItemDic[ManualItemType::Partner];
    // Slot i of the list takes record i, wherever earlier openings have moved it on screen. The
    // slot id given here is provisional and is replaced at the end of the method.
    for (std::size_t i = 0; i < slots.size() && i < records.size(); ++i)
        slots[i]->Init(ManualItemType::Partner, records[i]->Id, static_cast<int>(i));
    // Collected partners go just after the template slot; done in record order, the last collected
    // record ends up first.
    const std::vector<int>& collected = Collected(ManualItemType::Partner);
    // For records A, B and C with A and C collected, A moves to place 1, then C moves to place 1
    // and pushes A to 2, so the screen shows C, A, B. Running it again from that order gives the
    // same result.
    for (ManualItemUI* slot : slots) {
        if (std::find(collected.begin(), collected.end(), slot->ID()) != collected.end())
            slot->GetGameObject()->SetSiblingIndex(1);
    }
    // A slot's id is where it now stands, after the template, so that the reward for n partners is
    // marked on the n-th slot shown.
    for (ManualItemUI* slot : slots) slot->SetSlotId(slot->GetGameObject()->SiblingIndex() - 1);
}

// Compares the slot id and not the position in the list, because partner slots change places.
// Slots that are not listed are set to false explicitly, which clears the mark of a reward claimed
// since the last call.
void ManualPanel::RefreshRewardRims()
{
    for (ManualItemType type : kTypes) {
        const std::vector<int>* waiting = CanGetRewardSlotDic().Find(type);
        for (ManualItemUI* slot : createManualItemDic[type]) {
            const bool listed =
                waiting != nullptr && std::find(waiting->begin(), waiting->end(), slot->SlotId()) != waiting->end();
            slot->SetRewardRim(listed);
        }
    }
}

// The pointer form of any_cast gives null for a payload of another type, so such a message is
// ignored instead of throwing. The handlers for titles and partners work the same way.
void ManualPanel::OnShowRewardInfo(const std::any& payload)
{
    if (const int* id = std::any_cast<int>(&payload); id != nullptr && m_ManualRewardTipUIGroup != nullptr)
        m_ManualRewardTipUIGroup->Open(*id);
}

void ManualPanel::OnShowConfirmTakeTitleTip(const std::any& payload)
{
    if (const int* id = std::any_cast<int>(&payload); id != nullptr && m_ManualConfirmTakeTitleUIGroup != nullptr)
        m_ManualConfirmTakeTitleUIGroup->Open(*id);
}

void ManualPanel::OnRefreshManualReward(const std::any&) {}

void ManualPanel::OnShowPartnerInfo(const std::any& payload)
{
    if (const int* id = std::any_cast<int>(&payload); id != nullptr && m_PartnerInfoUIGroup != nullptr)
        m_PartnerInfoUIGroup->Open(*id);
}

void ManualPanel::OnReturnClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->Close<ManualPanel>();
}

} // namespace Halvek
