/*
 * Shows the wheel's slots and a card for each configured treasure, and keeps both in step with the
 * shared wheel record. OnInit registers the message receivers and starts two builds that may still
 * be running when OnOpen comes, so the refresh methods work on whatever has been built so far.
 * OnOpen compares slots and cards with the record, follows the soul score until OnClose and saves
 * the wheel. Messages from the treasure detail arrive through the On...Message methods, which
 * unpack the payload and pass it on. The toggles only switch cards on and off.
 */
#include "hub/RouletteFBWheelPanelUIGroup.h"

#include "framework/ui/TemplateInstance.h"
#include "hub/RouletteWheelPanel.h"
#include "hub/SoulEquipUI.h"
#include "hub/WheelSlotUI.h"

#include "data/config/ConfigAssets.h"
#include "data/config/MetaRecords.h"
#include "data/logic/LogicContext.h"
#include "data/logic/RouletteEquip.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/RunStateParas.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/Toggle.h"
#include "events/ui/PanelFades.h"
#include "framework/ui/UIFormRoot.h"

#include <algorithm>

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

namespace {

// Accepts null, so a card without a treasure simply has no record.
const Config::RouletteEquipData* RecordOf(const Logic::RouletteEquip* equip)
{
    return equip != nullptr ? Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(equip->Id()) : nullptr;
}

// A message's treasure: the detail sends the shared object itself.
std::shared_ptr<Logic::RouletteEquip> EquipIn(const std::any& payload)
{
    // Matches only this exact pointer type. Any other payload, an empty one included, gives null,
    // which RefreshEquips takes as "all cards".
    if (const auto* p = std::any_cast<std::shared_ptr<Logic::RouletteEquip>>(&payload)) return *p;
    return nullptr;
}

} // namespace

RouletteFBWheelPanelUIGroup::~RouletteFBWheelPanelUIGroup() = default;

// Once the presence is gone, the detail counts this tab as dead and announces a put-on itself.
void RouletteFBWheelPanelUIGroup::OnRelease()
{
    UIGroupBase::OnRelease();
    presence_.reset();
}

void RouletteFBWheelPanelUIGroup::InstallField()
{
    m_WheelContentRect = BindField<Engine::RectTransform>("UpRim/WheelBkg/WheelContent");
    m_JPCountInfoText = BindField<Engine::Text>("EquipPart/Rim/EquipSoulCount/JPCountInfo");
    m_UnlockToggleToggle = BindField<Engine::Toggle>("EquipPart/Rim/UnlockToggle");
    m_AllToggleToggle = BindField<Engine::Toggle>("EquipPart/Rim/TypeToggleGroup/AllToggle");
    m_HelpToggleToggle = BindField<Engine::Toggle>("EquipPart/Rim/TypeToggleGroup/HelpToggle");
    m_FightToggleToggle = BindField<Engine::Toggle>("EquipPart/Rim/TypeToggleGroup/FightToggle");
    m_EventToggleToggle = BindField<Engine::Toggle>("EquipPart/Rim/TypeToggleGroup/EventToggle");
    m_EquipContentRect = BindField<Engine::RectTransform>("EquipPart/Rim/EquipSView/Viewport/EquipContent");
    m_RouletteFBWheelPanelCanvasGroup = OwnCanvasGroup();
}

void RouletteFBWheelPanelUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    // From now until the tab is released it answers the detail's put-on messages, and says "装备成功！".
    presence_.emplace();
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    // Must come before BuildEquips starts, because that reads the same list to find out which
    // treasures the player holds.
    if (wheel.EquipList().empty()) {
        // The first treasure of a new wheel record; the opening saves it.
        if (const Config::RouletteEquipData* record = Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(kFirstEquipId)) {
            auto first = std::make_shared<Logic::RouletteEquip>();
            first->Init(*record);
            wheel.GetEquip(first, false);
        } else {
            Engine::Log::Error("转生法宝配置缺少第一件法宝（id " + std::to_string(kFirstEquipId) + "），不发放");
        }
    }
    // This key and the next are the ones RouletteEquipInfo sends as kTakeOnKey and
    // kRefreshEquipsKey. They are spelled out in both places and have to change together.
    RegisterUIMessageReceiver("RouletteFBWheelPanelTakeOnEquip", &RouletteFBWheelPanelUIGroup::OnTakeOnEquipMessage);
    RegisterUIMessageReceiver("RouletteFBWheelPanelRefreshEquips", &RouletteFBWheelPanelUIGroup::OnRefreshEquipsMessage);
    RegisterUIMessageReceiver("RouletteFBWheelPanelHideWheelSlotLockBySlotId",
                              &RouletteFBWheelPanelUIGroup::OnHideWheelSlotLockMessage);

    // The "all" toggle is left out on purpose of the lookup: MatchesType lets every card pass for
    // a toggle that is not in here.
    toggleDic.clear();
    if (m_FightToggleToggle) toggleDic[m_FightToggleToggle] = Config::EquipType::Battle;
    if (m_EventToggleToggle) toggleDic[m_EventToggleToggle] = Config::EquipType::Event;
    if (m_HelpToggleToggle) toggleDic[m_HelpToggleToggle] = Config::EquipType::Help;

    // Both builds wait for loads in between, so they are tied to the group's lifetime and do not
    // go on filling lists of a released group.
    const Engine::Ref<Engine::Object> life(Lifetime());
    BuildWheelSlots().BindTo(life).Forget();
    BuildEquips().BindTo(life).Forget();

    for (Engine::Toggle* toggle : {m_AllToggleToggle, m_FightToggleToggle, m_EventToggleToggle, m_HelpToggleToggle}) {
        if (toggle) toggle->OnValueChanged().AddListener([this, toggle](bool isOn) { OnTypeToggle(toggle, isOn); });
    }
    if (m_UnlockToggleToggle) m_UnlockToggleToggle->OnValueChanged().AddListener([this](bool isOn) { OnUnlockToggle(isOn); });
}

// The flag stays false while the slots are loading and turns true only when the whole wheel is
// there.
Engine::Task<> RouletteFBWheelPanelUIGroup::BuildWheelSlots()
{
    slotsBuilt_ = false;
    co_await WheelSlotUI::BuildWheel(m_WheelContentRect ? m_WheelContentRect->GetGameObject() : nullptr,
                                     WheelSlotType::FBWheelSlot, wheelSlotList);
    slotsBuilt_ = true;
}

// Makes one card per configured treasure, not per owned one. An owned treasure's card shares the
// wheel record's object; the others get a new object filled from the configuration, which the
// wheel does not hold.
Engine::Task<> RouletteFBWheelPanelUIGroup::BuildEquips()
{
    cardsBuilt_ = false;
    // Clears the cards of an earlier build, so that a second call does not double them.
    DestroyAllEquips();
    // Taken once before the first wait: a treasure gained while the cards load is not picked up by
    // this run.
    std::vector<std::shared_ptr<Logic::RouletteEquip>> owned;
    for (const auto& e : Logic::RouletteInfo::Instance().EquipList()) {
        if (e && e->IsUnlocked()) owned.push_back(e);
    }
    // These point into the configuration's list and are used across the waits below, so that list
    // must stay in place until the build is done.
    std::vector<const Config::RouletteEquipData*> records;
    if (const Config::RouletteConfig* config = Mgr::ConfigDataMgr::Instance().GetRouletteConfig()) {
        for (const Config::RouletteEquipData& record : config->BaseItemList) records.push_back(&record);
    }
    Engine::GameObject* parent = m_EquipContentRect ? m_EquipContentRect->GetGameObject() : nullptr;
    for (const Config::RouletteEquipData* record : records) {
        const auto have = std::find_if(owned.begin(), owned.end(), [record](const auto& e) { return e->Id() == record->ID; });
        std::shared_ptr<Logic::RouletteEquip> equip;
        if (have != owned.end()) {
            equip = *have;
        } else {
            equip = std::make_shared<Logic::RouletteEquip>();
            equip->Init(*record);
        }
        Engine::GameObject* go = (co_await InstantiateTemplate(SoulEquipUI::kTemplate, parent)).Get();
        // A template that fails to load costs only its own card; the others are still built.
        if (go == nullptr) continue;
        go->SetName("SoulEquip" + std::to_string(record->ID));
        auto* card = Varnholt::UIFormRoot::GetOrAddComponect<SoulEquipUI>(go);
        card->Init(equip);
        if (equip->IsUnlocked()) {
            // Each owned card goes in front of the earlier ones: with records 1 and 3 owned, 3
            // ends up ahead of 1. The pointer below therefore ends on the owned card built last,
            // which is the front one.
            go->SetAsFirstSibling();
            firstSlotSoulEquipUI = card;
        }
        // Added only after Init, so a refresh during the build meets finished cards only. The list
        // keeps the configuration's order, whatever the order on screen.
        allSoulEuqipUIList.push_back(card);
    }
    cardsBuilt_ = true;
}

void RouletteFBWheelPanelUIGroup::OnOpen(const std::any& userData)
{
    UIGroupBase::OnOpen(userData);
    // Starts from 0 on every opening, so the fade does not depend on the alpha the last one left.
    if (m_RouletteFBWheelPanelCanvasGroup) m_RouletteFBWheelPanelCanvasGroup->SetAlpha(0.f);
    UI::FadeGroup(m_RouletteFBWheelPanelCanvasGroup, 1.f, kShowDura, Lifetime());
    // The wheel may have changed while the tab was closed or before the slots were built, so the
    // view is compared with the record each time.
    ReconcileSlots();
    RefreshEquips();

    std::shared_ptr<Logic::RouletteInfo> wheel = Logic::RouletteInfo::InstancePtr();
    // A replaced wheel record has its own event. The subscription to the old one is dropped, so
    // that the count follows the current record.
    if (soulScoreSubscription_ && soulScoreSource_.lock() != wheel) Unsubscribe();
    // Still subscribed to the same record, for instance when opened twice without a close, it is
    // not subscribed again and OnJPCount runs once per change.
    if (!soulScoreSubscription_ && wheel) {
        soulScoreSubscription_ = wheel->OnSoulScore.Subscribe([this](float count) { OnJPCount(count); });
        soulScoreSource_ = wheel;
    }
    // Subscribing alone shows nothing until the next change, so the current balance is sent round
    // once. Other subscribers of this event hear it too.
    if (wheel) wheel->OnSoulScore.Invoke(wheel->SoulScore());

    // Cleared before the save below, so the stored record also knows that the tip has been seen.
    Logic::RouletteInfo::Instance().hasNewUnlockEquipTip = false;
    Logic::LogicContext::Send("RoulettePanelShowEquipEntryTip", std::any(false));
    Mgr::ProfileMgr::Get().SaveRouletteInfo();
    Logic::LogicContext::Send("BeginSecondPageRefreshRouletteTip");
}

// While closed the count no longer follows the wheel; the next OnOpen catches up.
void RouletteFBWheelPanelUIGroup::OnClose(const std::any& userData)
{
    UIGroupBase::OnClose(userData);
    Unsubscribe();
}

// Both go together: the source only tells which record the subscription belongs to, and OnOpen
// compares the two as a pair.
void RouletteFBWheelPanelUIGroup::Unsubscribe()
{
    soulScoreSubscription_.Reset();
    soulScoreSource_.reset();
}

void RouletteFBWheelPanelUIGroup::OnJPCount(float tmpCount)
{
    if (m_JPCountInfoText) m_JPCountInfoText->SetText(Engine::ToString(tmpCount));
    Logic::LogicContext::Send("RouletteJPWheelPanelUIGroupRefreshSoulCount");
}

// Returns the count as displayed, not the balance in the record; empty when the text is not bound.
std::string RouletteFBWheelPanelUIGroup::SoulCountText() const
{
    return m_JPCountInfoText ? m_JPCountInfoText->GetText() : std::string();
}

// Redraws only slots that show something other than the record holds. The comparison is by object,
// so a copy with the same id counts as different, and an emptied slot is refreshed with null.
void RouletteFBWheelPanelUIGroup::ReconcileSlots()
{
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    for (WheelSlotUI* slot : wheelSlotList) {
        slot->ReconcileLock();
        std::shared_ptr<Logic::RouletteEquip> on = wheel.EquipOnSlot(slot->PosId());
        if (on != slot->CurEquip()) {
            slot->ShowOrHideEquipIcon(true);
            slot->RefreshIcon(on);
        }
    }
}

// Null for an unknown id, and also for a slot that has not been built yet, so callers have to
// check.
WheelSlotUI* RouletteFBWheelPanelUIGroup::SlotById(int id) const
{
    const auto it =
        std::find_if(wheelSlotList.begin(), wheelSlotList.end(), [id](const WheelSlotUI* s) { return s->PosId() == id; });
    return it != wheelSlotList.end() ? *it : nullptr;
}

void RouletteFBWheelPanelUIGroup::RefreshEquips(const std::shared_ptr<Logic::RouletteEquip>& aimSlotSoulEquip)
{
    // Looks for the card by id, because the card may hold another object for the same treasure.
    // Only the look is renewed: the card keeps its place, and an id without a card does nothing.
    if (aimSlotSoulEquip) {
        const auto it = std::find_if(allSoulEuqipUIList.begin(), allSoulEuqipUIList.end(), [&](const SoulEquipUI* c) {
            return c->CurEquip() && c->CurEquip()->Id() == aimSlotSoulEquip->Id();
        });
        if (it != allSoulEuqipUIList.end()) (*it)->RefreshUI();
        return;
    }
    // Goes through the list in build order, so owned cards end in the same order BuildEquips gives
    // them: the last owned one in front.
    for (SoulEquipUI* card : allSoulEuqipUIList) {
        card->RefreshUI();
        if (card->CurEquip() && card->CurEquip()->IsUnlocked()) card->GetGameObject()->SetAsFirstSibling();
    }
}

// Brings the slots in line with a put-on or take-off, and makes the change in the wheel record
// only if the sender has not done so.
void RouletteFBWheelPanelUIGroup::TakeOnEquip(const Logic::ShowSoulEquipInfoPara& tmpPara)
{
    const std::shared_ptr<Logic::RouletteEquip>& equip = tmpPara.CurSoulEquip;
    if (!equip) return;
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    if (tmpPara.IsEquip) {
        // The detail has put it on already; anything else asking is served by the wheel record here.
        if (!equip->IsEquiped() || wheel.EquipOnSlot(equip->CurWheelSlotId()) != equip) {
            // Also reached when the treasure says it is on but the wheel holds something else on
            // that slot.
            const Logic::RouletteInfo::TakeOnResult result = wheel.TakeOnEquip(equip);
            if (result != Logic::RouletteInfo::TakeOnResult::Equipped) {
                Logic::LogicContext::ShowTip(Logic::RouletteInfo::TakeOnTip(result));
                // A refusal leaves the slots alone; the cards are still redrawn to show what the
                // record says.
                RefreshEquips();
                return;
            }
        }
        if (WheelSlotUI* slot = SlotById(equip->CurWheelSlotId())) {
            // The slot learns its treasure at once, before the icon has loaded, so a search by
            // CurEquip finds it during the animation.
            slot->SetCurEquip(equip);
            slot->ShowOrHideEquipIcon(true, [] { Logic::LogicContext::ShowTip(kTakeOnTip); });
            slot->RefreshIcon(equip, [slot] {
                slot->GetGameObject()->SetActive(true);
                Logic::LogicContext::Send("RoulettePanelRefreshWheelSlots");
            });
        }
    } else {
        // Skipped when the detail has already taken it off.
        if (equip->IsEquiped()) wheel.TakeOffEquip(equip);
        // The slot is found by the treasure it shows, not by the treasure's own slot id as above,
        // because the record has let go of the treasure by now.
        const auto it = std::find_if(wheelSlotList.begin(), wheelSlotList.end(),
                                     [&](const WheelSlotUI* s) { return s->CurEquip() == equip; });
        if (it != wheelSlotList.end()) {
            WheelSlotUI* slot = *it;
            // Cleared at once, while the icon is still on its way out.
            slot->SetCurEquip(nullptr);
            slot->ShowOrHideEquipIcon(false, [slot] {
                // Whatever the wheel record holds there by now (another treasure may have come meanwhile).
                slot->RefreshIcon(Logic::RouletteInfo::Instance().EquipOnSlot(slot->PosId()));
                Logic::LogicContext::Send("RoulettePanelRefreshWheelSlots");
            });
        }
    }
    // Put-on and take-off both change what cards show, so all are redrawn, even when no slot was
    // found.
    RefreshEquips();
}

// An id without a built slot is ignored.
void RouletteFBWheelPanelUIGroup::HideWheelSlotLockBySlotId(int slotId)
{
    if (WheelSlotUI* slot = SlotById(slotId)) slot->HideLock();
}

// Empties the list and the front pointer along with the cards, so nothing keeps pointing at a
// destroyed one. BuildEquips starts with this.
void RouletteFBWheelPanelUIGroup::DestroyAllEquips()
{
    for (SoulEquipUI* card : allSoulEuqipUIList) card->DestroySelf();
    allSoulEuqipUIList.clear();
    firstSlotSoulEquipUI = nullptr;
}

void RouletteFBWheelPanelUIGroup::DestroyWheelSlots()
{
    for (WheelSlotUI* slot : wheelSlotList) slot->DestroySelf();
    wheelSlotList.clear();
}

void RouletteFBWheelPanelUIGroup::OnTakeOnEquipMessage(const std::any& payload)
{
    if (const auto* para = std::any_cast<Logic::ShowSoulEquipInfoPara>(&payload)) TakeOnEquip(*para);
    else Engine::Log::Warning("RouletteFBWheelPanelTakeOnEquip: the message holds no treasure parameter");
}

void RouletteFBWheelPanelUIGroup::OnRefreshEquipsMessage(const std::any& payload)
{
    RefreshEquips(EquipIn(payload));
}

// Takes only a plain int; another payload is ignored without a log entry.
void RouletteFBWheelPanelUIGroup::OnHideWheelSlotLockMessage(const std::any& payload)
{
    if (const int* id = std::any_cast<int>(&payload)) HideWheelSlotLockBySlotId(*id);
}

// Asks the wheel record by id instead of trusting the flag on the card's object, which may not be
// the wheel's own.
bool RouletteFBWheelPanelUIGroup::Owned(const SoulEquipUI* card)
{
    return card->CurEquip() && Logic::RouletteInfo::Instance().JudgeUnlockAimEquipById(card->CurEquip()->Id());
}

bool RouletteFBWheelPanelUIGroup::MatchesType(const SoulEquipUI* card, const Engine::Toggle* toggle) const
{
    const auto type = toggleDic.find(toggle);
    // True for the "all" toggle, and for null, since OnInit puts no null toggle into the lookup.
    if (type == toggleDic.end()) return true;
    const Config::RouletteEquipData* record = RecordOf(card->CurEquip().get());
    // With a type chosen, a card without a configuration record never matches.
    return record != nullptr && record->EquipType == type->second;
}

void RouletteFBWheelPanelUIGroup::OnTypeToggle(Engine::Toggle* toggle, bool isOn)
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    // Switching from one type to another also reports the old toggle going off. Only the one going
    // on sets the filter.
    if (!isOn) return;
    curChoosedToggle = toggle;
    const bool ownedOnly = m_UnlockToggleToggle && m_UnlockToggleToggle->IsOn();
    for (SoulEquipUI* card : allSoulEuqipUIList) {
        // Both filters apply: with the battle toggle and "owned only" on, an unowned battle
        // treasure is hidden, and so is an owned event one.
        card->GetGameObject()->SetActive(MatchesType(card, toggle) && (!ownedOnly || Owned(card)));
    }
}

void RouletteFBWheelPanelUIGroup::OnUnlockToggle(bool isOn)
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    for (SoulEquipUI* card : allSoulEuqipUIList) {
        Engine::GameObject* go = card->GetGameObject();
        if (isOn) {
            // Switching the filter on only takes cards away, so those already hidden by their type
            // stay hidden.
            if (go->ActiveSelf() && !Owned(card)) go->SetActive(false);
        } else if (m_AllToggleToggle && m_AllToggleToggle->IsOn()) {
            go->SetActive(true);
        } else {
            // With the filter off, unowned cards come back, but only those of the type chosen
            // last.
            go->SetActive(MatchesType(card, curChoosedToggle));
        }
    }
}

} // namespace Halvek
