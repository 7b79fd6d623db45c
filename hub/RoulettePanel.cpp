/*
 * Runs the main wheel panel: the treasures set on the wheel, the four attribute numbers, and a row
 * of up to five cards from which waiting treasures or soul score are taken. Opening collects the
 * waiting treasures into canUnlockSoulEquipList; building a card removes its treasure from that
 * queue, so the queue holds what is still to be shown and refills a card after a take. Cards are
 * created asynchronously, and a serial number raised on open and close tells a build that it is
 * out of date. The remaining code fills a treasure's detail popup, sells its level upgrades, and
 * binds the fields of the treasure wheel panel.
 */
#include "hub/RoulettePanel.h"

#include "framework/ui/TemplateInstance.h"
#include "hub/SoulEquipUI.h"
#include "hub/SoulSlotUI.h"
#include "hub/WheelSlotUI.h"

#include "data/config/MetaRecords.h"
#include "data/logic/LogicContext.h"
#include "data/logic/RouletteEquip.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/Toggle.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

constexpr const char* kAttrInfo = "UpRim/WheelBkg/Wheel/WheelIcon/";

// The payload must hold exactly a shared pointer to a RouletteEquip. Anything else gives null,
// which AddEquipToWheelContent turns away.
std::shared_ptr<Logic::RouletteEquip> EquipIn(const std::any& payload)
{
    if (const auto* p = std::any_cast<std::shared_ptr<Logic::RouletteEquip>>(&payload)) return *p;
    return nullptr;
}

} // namespace

RoulettePanel::~RoulettePanel() = default;

void RoulettePanel::InstallField()
{
    m_ReturnButton = BindField<Engine::Button>("TitleBkg/Return");
    m_AttrEntryButton = BindField<Engine::Button>("SoulPart/BottomPart/AttrEntry");
    m_EquipEntryButton = BindField<Engine::Button>("SoulPart/BottomPart/EquipEntry");
    m_SoulPartRect = BindField<Engine::RectTransform>("SoulPart");
    m_WheelItemContentRect = BindField<Engine::RectTransform>("UpRim/WheelBkg/WheelItemContent");
    m_WheelIconRect = BindField<Engine::RectTransform>("UpRim/WheelBkg/Wheel/WheelIcon");
    m_SoulPartSVContentRect = BindField<Engine::RectTransform>("SoulPart/SoulPartSV/Viewport/SoulPartSVContent");
    m_EquipEntryTipRect = BindField<Engine::RectTransform>("SoulPart/BottomPart/EquipEntry/EquipEntryTip");
    m_AttrEntryTipRect = BindField<Engine::RectTransform>("SoulPart/BottomPart/AttrEntry/AttrEntryTip");
    m_LeftAttrPointInfoText = BindField<Engine::Text>(std::string(kAttrInfo) + "LeftAttrPointInfo");
    m_DownAttrPointInfoText = BindField<Engine::Text>(std::string(kAttrInfo) + "DownAttrPointInfo");
    m_RightAttrPointInfoText = BindField<Engine::Text>(std::string(kAttrInfo) + "RightAttrPointInfo");
    m_UpAttrPointInfoText = BindField<Engine::Text>(std::string(kAttrInfo) + "UpAttrPointInfo");
    m_RoulettePanelCanvasGroup = OwnCanvasGroup();
}

void RoulettePanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    RegisterUIMessageReceiver("RoulettePanelAddEquipToWheelContent", &RoulettePanel::OnAddEquipMessage);
    RegisterUIMessageReceiver("RoulettePanelRefreshWheelSlots", &RoulettePanel::OnRefreshWheelSlotsMessage);
    RegisterUIMessageReceiver("RoulettePanelShowEquipEntryTip", &RoulettePanel::OnShowEquipEntryTipMessage);
    RegisterUIMessageReceiver("RoulettePanelRefreshAttrPoint", &RoulettePanel::OnRefreshAttrPointMessage);

    // Only labels that were found go into the map, so RefreshAttrPoint and AttrPointText can use
    // its keys without testing them for null.
    attrPointDic.clear();
    if (m_UpAttrPointInfoText) attrPointDic[m_UpAttrPointInfoText] = Logic::AttrType::Fatigue;
    if (m_RightAttrPointInfoText) attrPointDic[m_RightAttrPointInfoText] = Logic::AttrType::Willpower;
    if (m_DownAttrPointInfoText) attrPointDic[m_DownAttrPointInfoText] = Logic::AttrType::Luck;
    if (m_LeftAttrPointInfoText) attrPointDic[m_LeftAttrPointInfoText] = Logic::AttrType::Wish;
    // The build goes on after OnInit returns, so wheelSlotList may still be incomplete when the
    // panel opens. Binding it to the panel's lifetime keeps it from running on without the panel.
    BuildWheelSlots().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();

    if (m_AttrEntryButton) {
        m_AttrEntryButton->OnClick().AddListener([] {
            UI::PlayClick(LibSounds::SoundClickNormal);
            Logic::UIChannel::Current().OpenForm("RouletteWheelPanel", {});
        });
    }
    if (m_EquipEntryButton) m_EquipEntryButton->OnClick().AddListener([] { UI::PlayClick(LibSounds::SoundClickNormal); });
    if (m_ReturnButton) {
        m_ReturnButton->OnClick().AddListener([this] {
            UI::PlayClick(LibSounds::SoundClickNormal);
            // A second click during the fade would start another fade and another close. OnOpen
            // enables the button again, because the same panel object can be opened more than
            // once.
            if (m_ReturnButton) m_ReturnButton->SetInteractable(false);
            // The form is closed only when the fade has finished, and it is looked up again at
            // that point, so the callback needs no pointer to this panel.
            UI::FadeGroup(m_RoulettePanelCanvasGroup, 0.f, kFadeDura, Lifetime(), [] {
                if (auto* ui = CoreHotFix::UI()) ui->Close<RoulettePanel>();
            });
        });
    }
    roulette = Logic::RouletteInfo::InstancePtr();
}

Engine::Task<> RoulettePanel::BuildWheelSlots()
{
    slotsBuilt_ = false;
    co_await WheelSlotUI::BuildWheel(m_WheelItemContentRect ? m_WheelItemContentRect->GetGameObject() : nullptr,
                                     WheelSlotType::MainWheelSlot, wheelSlotList);
    // Refreshing after the wait lets the new slots show what the record holds now, including
    // changes made while they were being built. The flag follows, so slotsBuilt_ being true means
    // the slots have had this first refresh.
    RefreshWheelSlots();
    slotsBuilt_ = true;
}

void RoulettePanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    if (m_ReturnButton) m_ReturnButton->SetInteractable(true);
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    canUnlockSoulEquipList.clear();
    // The record lists waiting treasures next to owned ones, so IsUnlocked decides which are still
    // to be taken. The queue keeps the order of the record.
    for (const auto& e : wheel.EquipList()) {
        if (e && !e->IsUnlocked()) canUnlockSoulEquipList.push_back(e);
    }
    if (m_RoulettePanelCanvasGroup) m_RoulettePanelCanvasGroup->SetAlpha(0.f);
    UI::FadeGroup(m_RoulettePanelCanvasGroup, 1.f, kFadeDura, Lifetime());
    soulSlotsBuilt_ = false;
    // The raised serial makes a build left over from an earlier opening stop at its next check, so
    // two builds do not fill the row together.
    BuildSoulSlots(++soulSlotSerial_).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
    RefreshAttrPoint();

    std::shared_ptr<Logic::RouletteInfo> record = Logic::RouletteInfo::InstancePtr();
    // An existing subscription is kept as long as it belongs to the current record. If the record
    // was replaced or destroyed, lock() no longer matches and the listener moves to the new one.
    if (attrPointSubscription_ && attrPointSource_.lock() != record) Unsubscribe();
    if (!attrPointSubscription_ && record) {
        attrPointSubscription_ = record->OnSoulAttrPoint.Subscribe([this](int point) { OnSoulAttrPointChange(point); });
        attrPointSource_ = record;
    }
    // Subscribing alone does not set the tip, so the event is raised once with the current number
    // of points.
    if (record) record->OnSoulAttrPoint.Invoke(record->SoulAttrPoint());
    ShowEquipEntryTip(wheel.hasNewUnlockEquipTip);
}

void RoulettePanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    // Raised before the cards are destroyed: a build waiting for a template then discards its
    // result instead of adding a card to the closed panel.
    ++soulSlotSerial_;
    DestroySoulSlots();
    Unsubscribe();
    Logic::LogicContext::Send("BeginSecondPageRefreshRouletteTip");
}

void RoulettePanel::Unsubscribe()
{
    attrPointSubscription_.Reset();
    attrPointSource_.reset();
}

void RoulettePanel::OnSoulAttrPointChange(int point)
{
    // The tip stands for points still to be spent, so it disappears at 0.
    if (m_AttrEntryTipRect) m_AttrEntryTipRect->GetGameObject()->SetActive(point > 0);
}

void RoulettePanel::DestroySoulSlots()
{
    for (SoulSlotUI* slot : soulSlotList) slot->DestroySelf();
    // The pointers are of no use once the cards have destroyed themselves; leaving them would let
    // SetSoulSlotTaps or a later search reach dead objects.
    soulSlotList.clear();
}

// Returns null both when the template gives no object and when the build is out of date.
// BuildSoulSlots tells the two apart by checking the serial itself, so one failed card does not
// stop the rest.
Engine::Task<SoulSlotUI*> RoulettePanel::CreateSoulSlot(int pos, std::shared_ptr<Logic::RouletteEquip> equip, int serial)
{
    Engine::GameObject* parent = m_SoulPartSVContentRect ? m_SoulPartSVContentRect->GetGameObject() : nullptr;
    Engine::GameObject* go = (co_await InstantiateTemplate(SoulSlotUI::kTemplate, parent)).Get();
    if (go == nullptr) co_return nullptr;
    // The panel may have been closed or reopened during the wait. The object exists by now and
    // belongs to no list, so it has to be destroyed here.
    if (serial != soulSlotSerial_) {
        Engine::GameObject::Destroy(go);
        co_return nullptr;
    }
    go->SetName("SoulSlot" + std::to_string(pos));
    auto* slot = GetOrAddComponect<SoulSlotUI>(go);
    slot->Init(pos, std::move(equip));
    soulSlotList.push_back(slot);
    co_return slot;
}

Engine::Task<> RoulettePanel::BuildSoulSlots(int serial)
{
    soulSlotsBuilt_ = false;
    DestroySoulSlots();
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    // A pending soul score gets a card of its own at position 2, the middle of the five, and
    // leaves four places for treasures.
    const bool soulSlot = wheel._canGetSoulScore > 0;
    if (soulSlot) {
        co_await CreateSoulSlot(2, std::make_shared<Logic::RouletteEquip>(SoulSlotUI::kSoulScoreId), serial);
        if (serial != soulSlotSerial_) co_return;
    }
    const int n = std::min(static_cast<int>(canUnlockSoulEquipList.size()), soulSlot ? 4 : 5);
    // Treasures are taken from the back of the queue and placed from the last position down. With
    // 6 waiting and no score card, positions 4 to 0 are filled and 1 treasure stays queued.
    for (int k = n - 1; k >= 0; --k) {
        // A take handled while a card was being created can shorten the queue, so the count worked
        // out before the loop is not enough.
        if (canUnlockSoulEquipList.empty()) break;
        std::shared_ptr<Logic::RouletteEquip> last = canUnlockSoulEquipList.back();
        canUnlockSoulEquipList.pop_back();
        // Positions from 2 up move by one to leave the middle to the score card: k = 3, 2, 1, 0
        // become 4, 3, 1, 0. Without that card k is used as it is.
        co_await CreateSoulSlot(k > 1 && soulSlot ? k + 1 : k, std::move(last), serial);
        if (serial != soulSlotSerial_) co_return;
    }
    soulSlotsBuilt_ = true;
}

void RoulettePanel::SetSoulSlotTaps(bool enabled)
{
    for (SoulSlotUI* slot : soulSlotList) slot->SetTapEnabled(enabled);
}

void RoulettePanel::AddEquipToWheelContent(const std::shared_ptr<Logic::RouletteEquip>& curSoulEquip)
{
    // Cards are matched by pointer and not by id, so the caller must pass the very treasure object
    // the card holds. One that is on no card, or a null, changes nothing.
    const auto it = std::find_if(soulSlotList.begin(), soulSlotList.end(),
                                 [&](const SoulSlotUI* s) { return s->SoulEquip() == curSoulEquip; });
    if (it == soulSlotList.end() || curSoulEquip == nullptr) return;
    SoulSlotUI* slot = *it;
    // While treasures are queued the taps go off until the replacement card has faded in. With an
    // empty queue no replacement follows to switch them on again, so they stay enabled.
    SetSoulSlotTaps(canUnlockSoulEquipList.empty());

    auto* rect = slot->GetGameObject()->GetComponent<Engine::RectTransform>();
    // A fade still running on this group would compete with the new one for the same alpha.
    Engine::Tween::Kill(slot->Group());
    UI::FadeGroup(slot->Group(), 0.f, kTakeDura, Lifetime()).SetEase(Engine::Ease::OutQuart);
    if (rect != nullptr) {
        Engine::Tween::Kill(rect);
        // Without the wheel icon the card's own position is the target, so it fades where it
        // stands.
        const Engine::Vector2 centre = m_WheelIconRect ? m_WheelIconRect->Position() : rect->Position();
        Engine::Tween move = Engine::Tween::Create(rect);
        move.To(&Engine::RectTransform::Position, &Engine::RectTransform::SetPosition, centre, kTakeDura)
            .SetEase(Engine::Ease::OutQuart);
        move.BindTo(Engine::Ref<Engine::Object>(Lifetime()));
        // The move is tied to the panel's lifetime and not to the card's, so the card can be
        // destroyed first. The callback checks this reference before it uses the slot pointer.
        const Engine::Ref<Engine::GameObject> slotRef(slot->GetGameObject());
        move.OnComplete([this, slot, slotRef] {
            if (slotRef.Get() == nullptr) return;
            slot->GetGameObject()->SetActive(false);
            if (canUnlockSoulEquipList.empty()) return;
            // The move has left the card at the centre of the wheel, so it needs its place in the
            // row back before it is shown again.
            slot->ResetPosition();
            // Refills take the front of the queue, whereas BuildSoulSlots takes from the back. The
            // entry is only read here and leaves the queue when the fade below ends.
            slot->RefreshIcon(canUnlockSoulEquipList.front());
            slot->GetGameObject()->SetActive(true);
            UI::FadeGroup(
                slot->Group(), 1.f, kTakeDura, Lifetime(),
                [this] {
                SetSoulSlotTaps(true);
                // Removes the treasure this card now shows. The taps were off from the take until
                // this callback, so that the same front entry is not given to a second card.
                if (!canUnlockSoulEquipList.empty()) canUnlockSoulEquipList.erase(canUnlockSoulEquipList.begin());
                })
                .SetEase(Engine::Ease::OutQuart)
                .SetDelay(kReturnDelay);
        });
    }

    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    // The record is changed and saved at once, without waiting for the animation, so closing the
    // panel halfway does not undo the take. An amount above 0 is what makes BuildSoulSlots add
    // this card, so 0 keeps it away next time. It stands for no treasure and returns before the
    // unlock path and the entry tip.
    if (curSoulEquip->Id() == SoulSlotUI::kSoulScoreId) {
        wheel._canGetSoulScore = 0;
        Mgr::ProfileMgr::Get().SaveRouletteInfo();
        return;
    }
    // Through the unlock path: a waiting treasure is already listed but not owned, so it leaves the list
    // and is taken anew (level 1, owned, listed once, the "got" tip, the treasure achievements).
    if (!curSoulEquip->IsUnlocked()) {
        auto& list = wheel.EquipList();
        // The message handler passes a shared pointer of its own, so erasing the list entry
        // neither changes curSoulEquip nor destroys the treasure before GetEquip receives it.
        list.erase(std::remove(list.begin(), list.end(), curSoulEquip), list.end());
        // The entry for this object has just gone, so an id still held belongs to another object,
        // and the treasure is then not added a second time.
        if (!wheel.HoldsEquipId(curSoulEquip->Id())) wheel.GetEquip(curSoulEquip, true);
        Mgr::ProfileMgr::Get().SaveRouletteInfo();
    }
    ShowEquipEntryTip(true);
}

// Handles three cases: a treasure on the slot is shown, an icon left from a removed treasure is
// hidden, and a slot that is already empty is refreshed without the hide step. The icon change is
// handed over as a callback, and the copy of the shared pointer keeps the treasure alive until it
// has run.
void RoulettePanel::RefreshWheelSlots()
{
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    for (WheelSlotUI* slot : wheelSlotList) {
        std::shared_ptr<Logic::RouletteEquip> on = wheel.EquipOnSlot(slot->PosId());
        if (on) {
            slot->ShowOrHideEquipIcon(true, [slot, on] { slot->RefreshIcon(on); });
        } else if (slot->IconShown()) {
            slot->ShowOrHideEquipIcon(false, [slot] { slot->RefreshIcon(nullptr); });
        } else {
            slot->RefreshIcon(nullptr);
        }
    }
}

void RoulettePanel::RefreshAttrPoint()
{
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    for (const auto& [text, type] : attrPointDic) text->SetText(std::to_string(wheel.GetSoulAttrByType(type)));
}

// Reads the label and not the record, so it gives the number as of the last RefreshAttrPoint. An
// attribute without a label gives an empty string.
std::string RoulettePanel::AttrPointText(Logic::AttrType type) const
{
    for (const auto& [text, t] : attrPointDic) {
        if (t == type) return text->GetText();
    }
    return {};
}

void RoulettePanel::ShowEquipEntryTip(bool isActive)
{
    if (m_EquipEntryTipRect) m_EquipEntryTipRect->GetGameObject()->SetActive(isActive);
}

// A tip object that was not found counts as not shown.
bool RoulettePanel::EquipEntryTipShown() const
{
    return m_EquipEntryTipRect && m_EquipEntryTipRect->GetGameObject()->ActiveSelf();
}

bool RoulettePanel::AttrEntryTipShown() const
{
    return m_AttrEntryTipRect && m_AttrEntryTipRect->GetGameObject()->ActiveSelf();
}

void RoulettePanel::UpgradeWheelLevel()
{
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    // A score equal to the price is enough and goes down to 0. The level and the attribute point
    // rise together, one of each per payment; with too little score nothing changes and only the
    // tip appears.
    if (wheel.SoulScore() >= kWheelLevelPrice) {
        wheel.SetSoulScore(wheel.SoulScore() - kWheelLevelPrice);
        wheel._soulLv += 1;
        wheel.SetSoulAttrPoint(wheel.SoulAttrPoint() + 1);
    } else {
        Logic::LogicContext::ShowTip(kNoSoulTip);
    }
}

void RoulettePanel::OnAddEquipMessage(const std::any& payload)
{
    AddEquipToWheelContent(EquipIn(payload));
}
void RoulettePanel::OnRefreshWheelSlotsMessage(const std::any&)
{
    RefreshWheelSlots();
}
void RoulettePanel::OnRefreshAttrPointMessage(const std::any&)
{
    RefreshAttrPoint();
}

void RoulettePanel::OnShowEquipEntryTipMessage(const std::any& payload)
{
    // A payload that is not a bool leaves the tip as it is.
    if (const bool* shown = std::any_cast<bool>(&payload)) ShowEquipEntryTip(*shown);
}

// ---------------------------------------------------------------------------------------------------------

void EquipInfoUIGroup::InstallField()
{
    m_EquipNameText = BindField<Engine::Text>("EquipTitle/EquipName");
    m_EquipTypeText = BindField<Engine::Text>("EquipType");
    m_EquipUseTypeText = BindField<Engine::Text>("EquipUseType");
    m_EquipDescInfoText = BindField<Engine::Text>("EquipDescPart/EquipDescInfo");
    m_UpgradeButton = BindField<Engine::Button>("Upgrade");
    m_UseButton = BindField<Engine::Button>("Use");
    m_LvPartRect = BindField<Engine::RectTransform>("Rim/Mask/LvPart");
    m_CloseButton = BindField<Engine::Button>("Close");
    m_EquipIconImage = BindField<Engine::Image>("Rim/Mask/EquipIcon");
    // The text and the rect are two components of the same child, so both lines use one path.
    m_UnlockConditionText = BindField<Engine::Text>("UnlockCondition");
    m_UnlockConditionRect = BindField<Engine::RectTransform>("UnlockCondition");
    m_EquipInfoCanvasGroup = OwnCanvasGroup();
}

void EquipInfoUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    if (m_UseButton) {
        m_UseButton->OnClick().AddListener([] {
            UI::PlayClick(LibSounds::SoundClickNormal);
            Logic::LogicContext::ShowTip(kUseTip);
        });
    }
    if (m_UpgradeButton) {
        m_UpgradeButton->OnClick().AddListener([this] {
            UI::PlayClick(LibSounds::SoundClickNormal);
            Upgrade();
        });
    }
    if (m_CloseButton) {
        m_CloseButton->OnClick().AddListener([this] {
            UI::PlayClick(LibSounds::SoundClickClose);
            // Goes through HideAni, which calls Close only at the end of the fade; a direct Close
            // here would skip the fade.
            HideAni();
        });
    }
}

void EquipInfoUIGroup::Open(const std::any& userData)
{
    UIGroupBase::Open(userData);
    // The first test covers a payload of another type, the second a null card. In both cases the
    // previous card and its texts stay in place, and the popup still fades in.
    if (const auto* card = std::any_cast<SoulEquipUI*>(&userData); card != nullptr && *card != nullptr) {
        // The popup keeps a plain pointer and does not own the card. Upgrade uses it later, so the
        // card has to outlive the time the popup is open.
        curEquipUi = *card;
        if (const auto& equip = curEquipUi->CurEquip()) {
            // A treasure without a configuration record keeps the name and description shown
            // before, but its icon is still set.
            if (const Config::RouletteEquipData* record =
                    Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(equip->Id())) {
                if (m_EquipNameText) m_EquipNameText->SetText(record->Name);
                if (m_EquipDescInfoText) m_EquipDescInfoText->SetText(record->Description);
            }
            if (m_EquipIconImage) equip->SetIconHelp(m_EquipIconImage);
        }
    }
    ShowAni();
}

void EquipInfoUIGroup::ShowAni()
{
    UI::FadeGroup(m_EquipInfoCanvasGroup, 1.f, kFadeDura, Lifetime());
}

void EquipInfoUIGroup::HideAni()
{
    UI::FadeGroup(m_EquipInfoCanvasGroup, 0.f, kFadeDura, Lifetime(), [this] { Close({}); });
}

void EquipInfoUIGroup::Upgrade()
{
    if (curEquipUi == nullptr || curEquipUi->CurEquip() == nullptr) return;
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    // The score is checked before the level is touched, because Upgrade() changes the treasure. A
    // player with too little score therefore gets the shortage tip even when the treasure is at
    // its highest level.
    if (wheel.SoulScore() < kUpgradePrice) {
        Logic::LogicContext::ShowTip("精魄不足");
        return;
    }
    // The price is taken only after the upgrade reports success, so a treasure that can go no
    // higher costs nothing.
    if (curEquipUi->CurEquip()->Upgrade()) {
        wheel.SetSoulScore(wheel.SoulScore() - kUpgradePrice);
        curEquipUi->RefreshLv();
    } else {
        Logic::LogicContext::ShowTip("已满级");
    }
}

// ---------------------------------------------------------------------------------------------------------

void RouletteFBWheelPanel::InstallField()
{
    m_WheelContentRect = BindField<Engine::RectTransform>("UpRim/WheelBkg/WheelContent");
    // The path has to match the object's name in the hierarchy exactly, including the space and
    // the "(1)"; renaming the object means changing this string as well.
    m_ReturnButton = BindField<Engine::Button>("TitleBkg (1)/Return");
    m_JPCountInfoText = BindField<Engine::Text>("EquipPart/Rim/EquipSoulCount/JPCountInfo");
    m_UnlockToggleToggle = BindField<Engine::Toggle>("EquipPart/Rim/UnlockToggle");
    m_AllToggleToggle = BindField<Engine::Toggle>("EquipPart/Rim/TypeToggleGroup/AllToggle");
    m_HelpToggleToggle = BindField<Engine::Toggle>("EquipPart/Rim/TypeToggleGroup/HelpToggle");
    m_FightToggleToggle = BindField<Engine::Toggle>("EquipPart/Rim/TypeToggleGroup/FightToggle");
    m_EventToggleToggle = BindField<Engine::Toggle>("EquipPart/Rim/TypeToggleGroup/EventToggle");
    m_EquipContentRect = BindField<Engine::RectTransform>("EquipPart/Rim/EquipSView/Viewport/EquipContent");
    m_TogJPToggle = BindField<Engine::Toggle>("BottomPart/TogJP");
    m_TogFBToggle = BindField<Engine::Toggle>("BottomPart/TogFB");
    m_FirstEquipSlotPosRect = BindField<Engine::RectTransform>("FirstEquipSlotPos");
    m_RouletteFBWheelPanelCanvasGroup = OwnCanvasGroup();
}

} // namespace Halvek
