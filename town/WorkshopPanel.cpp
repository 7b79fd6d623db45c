/*
 * Runs the workshop screen: it turns taps on materials and slots into calls on the rules object
 * and redraws the widgets from the result. Taps arrive as bus messages carrying the widget's
 * pointer, while the panel's own buttons call it directly. Widgets are created by coroutines that
 * can overlap with taps and with each other, so each one checks the lists again after its wait.
 * The widget lists hold raw pointers, so an entry leaves its list whenever its object is
 * destroyed. Refining the needed item or pressing close ends in Over, which leaves through a
 * transition.
 */
#include "town/WorkshopPanel.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/logic/WorkshopLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"
#include "town/WorkshopMat.h"
#include "town/WorkshopSlot.h"

#include <algorithm>
#include <string>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

// Yields the pointer only when the payload holds exactly `T*`; any other content gives null, and
// the handlers then do nothing.
template <class T>
T* FromPayload(const std::any& payload)
{
    if (const auto* p = std::any_cast<T*>(&payload)) return *p;
    return nullptr;
}

} // namespace

void WorkshopPanel::InstallField()
{
    m_SlotAreaRect = BindField<Engine::RectTransform>("SlotArea");
    m_MatSViewScrollRect = BindField<Engine::ScrollRect>("MatSView");
    m_ConfirmButton = BindField<Engine::Button>("Confirm");
    m_UpgradeButton = BindField<Engine::Button>("Upgrade");
    m_TipButton = BindField<Engine::Button>("Tip");
    m_CloseButton = BindField<Engine::Button>("Close");
    m_RefreshButton = BindField<Engine::Button>("Refresh");
    m_AimText = BindField<Engine::TextGraphic>("TopBkg/AimBkg/AimTitleBkg/Aim");
}

void WorkshopPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    const auto hook = [this](Engine::Button* button, int sound, std::function<void()> action) {
        if (button == nullptr) return;
        // The action captures the panel by raw pointer, so the listener holds a life token as well
        // and drops a click that comes after the panel is gone.
        button->OnClick().AddListener([sound, action = std::move(action), life = LifeToken()] {
            if (life.expired()) return;
            UI::PlayClick(sound);
            action();
        });
    };
    hook(m_ConfirmButton, LibSounds::SoundClickNormal, [this] { Refine(); });
    hook(m_UpgradeButton, LibSounds::SoundClickNormal, [this] {
        if (Logic::PlayerLogic* player = Logic::LogicContext::Player()) player->UpgradeWorkshopLv();
        RefreshInfo();
    });
    hook(m_TipButton, LibSounds::SoundClickNormal, [] { Logic::LogicContext::ShowTip(kHintTip); });
    hook(m_RefreshButton, LibSounds::SoundClickNormal, [this] { RefreshInfo(); });
    hook(m_CloseButton, LibSounds::SoundClickClose, [this] { Over(false); });
    // WorkshopMat and WorkshopSlot send under constants of their own, so those strings must stay
    // equal to the panel's keys or taps no longer arrive.
    RegisterUIMessageReceiver(kAddPreparedItemKey, &WorkshopPanel::OnAddPreparedItemMsg);
    RegisterUIMessageReceiver(kRemovePreparedItemKey, &WorkshopPanel::OnRemovePreparedItemMsg);
    RegisterUIMessageReceiver(kRefreshInfoKey, &WorkshopPanel::OnRefreshInfoMsg);
}

void WorkshopPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // Over sets this flag and refuses to run while it is set, so a reopened panel could not be
    // left without the reset.
    over_ = false;
    needId = 0;
    if (const int* id = std::any_cast<int>(&userData)) {
        needId = *id;
        const Config::WorkshopData* record = Mgr::ConfigDataMgr::Instance().GetWorkShopDataById(needId);
        if (record != nullptr && m_AimText != nullptr) m_AimText->SetText(kAimPrefix + record->Name);
    }
    // Must come before RefreshInfo, which lists only items with free units and fills the slots
    // from the chosen ones.
    if (Logic::PlayerLogic* player = Logic::LogicContext::Player()) rules.Reset(*player);
    RefreshInfo();
}

// Units chosen and left behind would look spent to the next screen that counts free units (the
// furnace, the bag): every item has all its units free again once the workshop is shut.
void WorkshopPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    if (Logic::PlayerLogic* player = Logic::LogicContext::Player()) rules.Reset(*player);
    // Reset empties the rules' list, but each slot keeps a shared pointer of its own that has to
    // be dropped too.
    ClearSlot();
}

// --- bus keys

void WorkshopPanel::OnAddPreparedItemMsg(const std::any& payload)
{
    if (WorkshopMat* mat = FromPayload<WorkshopMat>(payload)) AddPreparedItem(mat);
}

void WorkshopPanel::OnRemovePreparedItemMsg(const std::any& payload)
{
    if (WorkshopSlot* slot = FromPayload<WorkshopSlot>(payload)) RemovePreparedItem(slot);
}

void WorkshopPanel::OnRefreshInfoMsg(const std::any&)
{
    RefreshInfo();
}

// --- the widgets

void WorkshopPanel::Start(Engine::Task<> task)
{
    // Tied to the panel's lifetime object because the coroutines go on using the panel's members
    // after their waits.
    std::move(task).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

// Starts two separate tasks and does not wait for them, so widgets may still be missing on return;
// IsBusy tells while one is being made. Without a player or a level record the slots stay as they
// are, but the materials are still refreshed.
void WorkshopPanel::RefreshInfo()
{
    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (player != nullptr) {
        if (const Config::WorkshopLvData* level = Mgr::ConfigDataMgr::Instance().GetWorkshopLvDataByLv(player->WorkshopLv))
            Start(RefreshSLot(level->SlotCount));
    }
    Start(RefreshMat());
}

// Brings the slot list to `count` widgets, reusing those present and creating the rest one at a
// time, then binds each slot by its index to the chosen unit at that index.
Engine::Task<> WorkshopPanel::RefreshSLot(int count)
{
    ClearRedundantSlot(count);
    // A reference, not a copy, so that units chosen or taken back during a wait are seen when the
    // later slots are filled.
    const auto& prepared = rules.PreparedItems();
    for (int i = 0; i < count; ++i) {
        if (i >= static_cast<int>(_workshopSlots.size())) {
            Engine::GameObject* parent = m_SlotAreaRect != nullptr ? m_SlotAreaRect->GetGameObject() : nullptr;
            if (parent == nullptr) co_return;
            // A counter and not a flag, because several creations can be under way together; it
            // drops right after the wait, before any early return.
            ++pending_;
            Engine::GameObject* go = (co_await InstantiateTemplate(kSlotTemplate, parent)).Get();
            --pending_;
            if (go == nullptr) co_return;
            // Another refresh may have made this slot meanwhile, or the count may have gone down.
            if (i < static_cast<int>(_workshopSlots.size()) || i >= count) {
                Engine::GameObject::Destroy(go);
            } else {
                go->SetName("WorkshopSlot" + std::to_string(i));
                auto* slot = GetOrAddComponect<WorkshopSlot>(go);
                slot->Init();
                _workshopSlots.push_back(slot);
            }
        }
        // Binding by index closes gaps: with A, B, C chosen and B taken back, the slots read A,
        // empty, C until a refresh makes them A, C, empty.
        if (i < static_cast<int>(_workshopSlots.size()))
            _workshopSlots[static_cast<std::size_t>(i)]->RefreshInfo(
                i < static_cast<int>(prepared.size()) ? prepared[static_cast<std::size_t>(i)] : nullptr);
    }
}

// Matches entries to the usable items by position: existing entries are bound again in place,
// surplus ones are removed first, and missing ones are created one at a time.
Engine::Task<> WorkshopPanel::RefreshMat()
{
    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    auto usable = player != nullptr ? WorkshopRules::UsableItems(*player) : std::vector<std::shared_ptr<Logic::BaseItemLogic>>{};
    ClearRedundantMat(static_cast<int>(usable.size()));
    for (std::size_t i = 0; i < usable.size(); ++i) {
        if (i < _workshopMats.size()) {
            _workshopMats[i]->RefreshItem(usable[i]);
            continue;
        }
        Engine::GameObject* parent = MatParent();
        if (parent == nullptr) co_return;
        ++pending_;
        Engine::GameObject* go = (co_await InstantiateTemplate(kMatTemplate, parent)).Get();
        --pending_;
        if (go == nullptr) co_return;
        // The taps handled while the entry was being made may have changed which items are usable.
        usable = player != nullptr ? WorkshopRules::UsableItems(*player) : usable;
        // Either another task has filled this position during the wait or the list of usable items
        // has become shorter; the new object is surplus in both cases.
        if (i < _workshopMats.size() || i >= usable.size()) {
            Engine::GameObject::Destroy(go);
            continue;
        }
        auto* mat = GetOrAddComponect<WorkshopMat>(go);
        mat->InitComponent();
        mat->RefreshItem(usable[i]);
        _workshopMats.push_back(mat);
    }
}

// Adds an entry at the end for an item whose entry was removed when its last free unit was chosen.
// The number is read after the wait, so units given back in the meantime are included.
Engine::Task<> WorkshopPanel::AppendMat(std::shared_ptr<Logic::BaseItemLogic> item)
{
    Engine::GameObject* parent = MatParent();
    if (parent == nullptr) co_return;
    ++pending_;
    Engine::GameObject* go = (co_await InstantiateTemplate(kMatTemplate, parent)).Get();
    --pending_;
    if (go == nullptr) co_return;
    // If both units of a stack of two are taken back quickly, two of these tasks run; the first to
    // finish lists the item and the second finds it here and discards its object. Items are
    // compared by identity, not by id.
    const bool listed =
        std::any_of(_workshopMats.begin(), _workshopMats.end(), [&](WorkshopMat* m) { return m->CurLogic() == item; });
    if (listed) {
        Engine::GameObject::Destroy(go);
        co_return;
    }
    auto* mat = GetOrAddComponect<WorkshopMat>(go);
    mat->InitComponent();
    mat->RefreshItem(std::move(item));
    _workshopMats.push_back(mat);
}

Engine::GameObject* WorkshopPanel::MatParent() const
{
    if (m_MatSViewScrollRect == nullptr) return nullptr;
    Engine::RectTransform* content = m_MatSViewScrollRect->Content();
    return content != nullptr ? content->GetGameObject() : nullptr;
}

// Removes from the back so that the remaining slots keep their indices. The clamp matters for a
// negative count: with -1 the loop would otherwise go on at size 0 and call back() on an empty
// vector.
void WorkshopPanel::ClearRedundantSlot(int count)
{
    while (static_cast<int>(_workshopSlots.size()) > std::max(count, 0)) {
        _workshopSlots.back()->DestroySelf();
        _workshopSlots.pop_back();
    }
}

void WorkshopPanel::ClearRedundantMat(int count)
{
    while (static_cast<int>(_workshopMats.size()) > std::max(count, 0)) {
        _workshopMats.back()->DestroySelf();
        _workshopMats.pop_back();
    }
}

// Gives the first empty slot in list order, so a gap left by a unit taken back is filled before
// the slots after it; null when there is none.
WorkshopSlot* WorkshopPanel::GetEmptySlot() const
{
    const auto it = std::find_if(_workshopSlots.begin(), _workshopSlots.end(), [](WorkshopSlot* s) { return s->JudgeIsEmpty(); });
    return it != _workshopSlots.end() ? *it : nullptr;
}

void WorkshopPanel::ClearSlot()
{
    for (WorkshopSlot* slot : _workshopSlots) slot->RefreshInfo(nullptr);
}

// --- choosing

void WorkshopPanel::AddPreparedItem(WorkshopMat* mat)
{
    if (mat == nullptr || mat->CurLogic() == nullptr) return;
    // Looked up before the unit is counted, so that a full workshop leaves the rules and the item
    // unchanged.
    WorkshopSlot* slot = GetEmptySlot();
    if (slot == nullptr) {
        Logic::LogicContext::ShowTip(kFullTip);
        return;
    }
    const std::shared_ptr<Logic::BaseItemLogic> item = mat->CurLogic();
    if (!rules.AddUnit(item)) return;
    slot->RefreshInfo(item);
    // Asked after AddUnit has counted the unit: for a stack of two, the first tap updates the
    // number and the second removes the entry.
    if (item->JudgeHasEnableCount()) {
        mat->RefreshInfo();
    } else {
        // Taken out of the list before its object is destroyed, so the list never holds a dead
        // pointer.
        std::erase(_workshopMats, mat);
        mat->DestroySelf();
    }
}

void WorkshopPanel::RemovePreparedItem(WorkshopSlot* slot)
{
    if (slot == nullptr) return;
    // Copied because CurLogic returns a reference to the slot's own pointer, which the
    // RefreshInfo(nullptr) below sets to null while the item is still needed.
    const std::shared_ptr<Logic::BaseItemLogic> item = slot->CurLogic();
    if (item == nullptr) return;
    rules.RemoveUnit(item.get());
    slot->RefreshInfo(nullptr);
    const auto it =
        std::find_if(_workshopMats.begin(), _workshopMats.end(), [&](WorkshopMat* m) { return m->CurLogic() == item; });
    if (it != _workshopMats.end()) {
        (*it)->RefreshInfo();
    } else {
        Start(AppendMat(item));
    }
}

// --- refining and leaving

void WorkshopPanel::Refine()
{
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (rules.PreparedItems().empty() || player == nullptr) {
        Logic::LogicContext::ShowTip(kNoMatTip);
        return;
    }
    ClearSlot();
    const std::optional<WorkshopOutcome> outcome = rules.Refine(*player, needId);
    if (outcome && outcome->made != nullptr) {
        // Converted to the base pointer type before sending, since a payload held in std::any is
        // matched by its exact type and not by inheritance.
        if (outcome->isNeeded) Logic::LogicContext::Send(kRefineOverKey, std::shared_ptr<Logic::BaseItemLogic>(outcome->made));
        Logic::LogicContext::ShowTip(outcome->message);
    }
    RefreshInfo();
    if (outcome && outcome->isNeeded) Over(true);
}

void WorkshopPanel::Over(bool isSuc)
{
    if (over_) return;
    auto* ui = CoreHotFix::UI();
    // Returning before the flag is set leaves a later call free to try again.
    if (ui == nullptr) return;
    over_ = true;
    // Neither callback captures the panel, because the first one closes it; the result is copied
    // in and sent as 0 for success and 1 otherwise.
    ui->Open<TransitionPanel>(OpenMode::Cover,
                              UI::TransPara()
                                  .SetMidAc([] {
                                      if (auto* forms = CoreHotFix::UI()) forms->Close<WorkshopPanel>();
                                      Logic::UIChannel::Current().OpenForm("MainPanel", {});
                                  })
                                  .SetEndAc([isSuc] { Logic::LogicContext::Send(kContinueKey, isSuc ? 0 : 1); }));
}

} // namespace Halvek
