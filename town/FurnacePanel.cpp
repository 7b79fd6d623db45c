/*
 * Shows the furnace and turns taps into calls on FurnacePreparation, which holds the chosen units.
 * Taps arrive as button clicks or as bus messages carrying a slot or an item; each handler changes
 * the preparation or the tab first and then redraws the grid or the three places from it.
 * InstallField must bind the children before OnInit hooks them, and the grid slots are created
 * asynchronously, so redraws must cope with a grid that is still filling. Opening clears the
 * places and the blueprint, while closing releases the chosen units.
 */
#include "town/FurnacePanel.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/ItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "events/ui/PanelFades.h"
#include "events/ui/RewardPanel.h"
#include "events/ui/TipItemPayload.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/UIComponent.h"
#include "town/FurnaceSlot.h"
#include "town/ItemSlot.h"
#include "town/TabSprite.h"

#include <string>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

constexpr const char* kFurnaceIcon = "PreparePanel/FurnaceBkg/FurnaceIcon/";
// Indexed like the places of FurnacePreparation: 0 is top, 1 left and 2 right. Reordering the
// names would show units in the wrong place.
constexpr const char* kPlaceNames[FurnacePreparation::kSlotCount] = {"TopSlot", "LeftSlot", "RightSlot"};

bool IsBlueprint(const Logic::BaseItemLogic& item)
{
    return item.ItemType() == Config::ItemType::Blueprint;
}

// The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
// exact, so senders must put in an ItemSlot*, not a pointer to a derived slot type.
ItemSlot* SlotFromPayload(const std::any& payload)
{
    if (const auto* slot = std::any_cast<ItemSlot*>(&payload)) return *slot;
    return nullptr;
}

} // namespace

void FurnacePanel::InstallField()
{
    m_FurnacePanelCanvasGroup = OwnCanvasGroup();
    m_PreparePanelRect = BindField<Engine::RectTransform>("PreparePanel");
    m_PreparePanelCanvasGroup = BindField<Engine::CanvasGroup>("PreparePanel");
    m_SlotPartRect = BindField<Engine::RectTransform>("PreparePanel/SlotPart");
    m_StartButton = BindField<Engine::Button>("PreparePanel/Start");
    m_ReturnButton = BindField<Engine::Button>("PreparePanel/Return");
    m_MatPartButton = BindField<Engine::Button>("PreparePanel/MatPart");
    m_MatPartImage = BindField<Engine::Image>("PreparePanel/MatPart");
    m_BlueprintPartButton = BindField<Engine::Button>("PreparePanel/BlueprintPart");
    m_BlueprintPartImage = BindField<Engine::Image>("PreparePanel/BlueprintPart");
    for (int i = 0; i < FurnacePreparation::kSlotCount; ++i) {
        Engine::GameObject* place = BindChild(std::string(kFurnaceIcon) + kPlaceNames[i]);
        // A missing child leaves a null entry at its index, so the other places keep their
        // numbers; code that walks this array checks for null.
        furnaceSlots[static_cast<std::size_t>(i)] = place != nullptr ? GetOrAddComponect<FurnaceSlot>(place) : nullptr;
    }
    m_BlueprintSlotButton = BindField<Engine::Button>(std::string(kFurnaceIcon) + "BlueprintSlot");
    m_BpAddIconImage = BindField<Engine::Image>(std::string(kFurnaceIcon) + "BlueprintSlot/BpAddIcon");
    m_BlueprintIconImage = BindField<Engine::Image>(std::string(kFurnaceIcon) + "BlueprintSlot/BlueprintIcon");
}

// Hooks the buttons, registers the bus keys and starts making the grid. Everything that belongs to
// a single showing of the panel is left to OnOpen.
void FurnacePanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    const auto hook = [this](Engine::Button* button, void (FurnacePanel::*handler)()) {
        if (button == nullptr) return;
        // The listener holds a raw pointer to the panel, so it also carries the life token and
        // does nothing once that has expired.
        button->OnClick().AddListener([this, handler, life = LifeToken()] {
            if (!life.expired()) (this->*handler)();
        });
    };
    hook(m_StartButton, &FurnacePanel::OnStart);
    hook(m_ReturnButton, &FurnacePanel::OnReturn);
    hook(m_BlueprintSlotButton, &FurnacePanel::OnBlueprintSlot);
    if (m_MatPartButton != nullptr)
        m_MatPartButton->OnClick().AddListener([this, life = LifeToken()] {
            if (life.expired()) return;
            UI::PlayClick();
            ChangePart(FurnacePartType::Material);
        });
    if (m_BlueprintPartButton != nullptr)
        m_BlueprintPartButton->OnClick().AddListener([this, life = LifeToken()] {
            if (life.expired()) return;
            UI::PlayClick();
            ChangePart(FurnacePartType::Blueprint);
        });
    // The two removal keys differ: kRemovePreparedItemKey carries a slot and takes the item back
    // with all its units, while kRemoveItemKey carries an item and takes out one unit.
    RegisterUIMessageReceiver(kAddPreparedItemKey, &FurnacePanel::OnAddPreparedItemMsg);
    RegisterUIMessageReceiver(kRemovePreparedItemKey, &FurnacePanel::OnRemovePreparedItemMsg);
    RegisterUIMessageReceiver(kRemoveItemKey, &FurnacePanel::OnRemoveItemMsg);
    RegisterUIMessageReceiver(kChangePartKey, &FurnacePanel::OnChangePartMsg);
    RegisterUIMessageReceiver(kSetBlueprintKey, &FurnacePanel::OnSetBlueprintMsg);
    RegisterUIMessageReceiver(kGetRefineItemKey, &FurnacePanel::OnGetRefineItemMsg);

    // Not waited for: OnInit goes on while slots may still be arriving, and InitSlot redraws the
    // grid itself once it has them all.
    InitSlot().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
    _curPartType = FurnacePartType::Material;
    for (FurnaceSlot* place : furnaceSlots) {
        if (place != nullptr) place->InitComponent();
    }
}

// Starts each showing on the materials tab with empty places and no blueprint. The grid is drawn
// once before the fade and again when the fade in has ended.
void FurnacePanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // A caller may pass a function to run on closing; user data of another type is ignored.
    if (const auto* action = std::any_cast<std::function<void()>>(&userData)) SetCloseAction(*action);
    ChangePart(FurnacePartType::Material);
    ResetSlot();
    ShowAni(true, [this] { RefreshSlot(); });
}

void FurnacePanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    // Puts the used counts of the chosen items back to 0. These counts live on the player's own
    // items, so without this the units would still count as chosen after the panel is gone.
    ResetChooseState();
}

void FurnacePanel::OnSortOrderChanged(int sortOrder)
{
    UIFormRoot::OnSortOrderChanged(sortOrder);
    // The canvas is held at its fixed order, whatever order was passed in.
    if (Engine::Canvas* canvas = Canvas()) canvas->SetSortingOrder(kSortingOrder);
}

FurnaceSlot* FurnacePanel::FurnaceSlotAt(int place) const
{
    if (place < 0 || place >= FurnacePreparation::kSlotCount) return nullptr;
    return furnaceSlots[static_cast<std::size_t>(place)];
}

// --- bus keys

void FurnacePanel::OnAddPreparedItemMsg(const std::any& payload)
{
    ItemSlot* slot = SlotFromPayload(payload);
    if (slot == nullptr || slot->CurLogic() == nullptr) return;
    if (IsBlueprint(*slot->CurLogic())) {
        SetBlueprint(slot->CurLogic());
        return;
    }
    AddPreparedItem(slot);
}

void FurnacePanel::OnRemovePreparedItemMsg(const std::any& payload)
{
    if (ItemSlot* slot = SlotFromPayload(payload)) RemovePreparedItem(slot);
}

void FurnacePanel::OnRemoveItemMsg(const std::any& payload)
{
    if (const std::shared_ptr<Logic::BaseItemLogic> item = UI::ItemFromPayload<Logic::BaseItemLogic>(payload))
        RemovePreparedItem(item);
}

void FurnacePanel::OnChangePartMsg(const std::any& payload)
{
    if (const auto* type = std::any_cast<FurnacePartType>(&payload)) ChangePart(*type);
}

// An empty payload clears the blueprint slot. A payload that holds something other than a
// blueprint item leaves the current choice as it was.
void FurnacePanel::OnSetBlueprintMsg(const std::any& payload)
{
    if (!payload.has_value()) {
        SetBlueprint(nullptr);
        return;
    }
    const std::shared_ptr<Logic::BaseItemLogic> item = UI::ItemFromPayload<Logic::BaseItemLogic>(payload);
    if (item != nullptr && IsBlueprint(*item)) SetBlueprint(item);
}

// Refining has put the made item among the player's items already, so handing it out again would
// grant it twice: this only tells the player what was made, once, and forgets it.
void FurnacePanel::OnGetRefineItemMsg(const std::any&)
{
    if (const auto made = preparation.TakeAimItem()) Logic::LogicContext::ShowTip(Logic::FormatText(kGotTip, {made->Name()}));
}

// --- buttons

void FurnacePanel::OnStart()
{
    UI::PlayClick();
    // Units are counted, not distinct items: two units of one stack and one of another make three
    // and may start.
    if (preparation.ChosenCount() < FurnacePreparation::kSlotCount) {
        Logic::LogicContext::ShowTip(kTooFewTip);
        return;
    }
    StartRefine();
    ResetSlotState();
}

void FurnacePanel::OnReturn()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    // The form is closed only after the fade out has finished. The closing step captures nothing
    // from the panel.
    ShowAni(false, [] {
        if (auto* ui = CoreHotFix::UI()) ui->Close<FurnacePanel>();
    });
}

void FurnacePanel::OnBlueprintSlot()
{
    UI::PlayClick();
    // The same button works both ways: with a blueprint set it takes it out, and without one it
    // opens the blueprints tab to choose from.
    if (_blueprintLogic != nullptr) {
        ResetBlueprint();
    } else {
        ChangePart(FurnacePartType::Blueprint);
    }
}

// --- helpers

Engine::Task<> FurnacePanel::InitSlot()
{
    Engine::GameObject* parent = m_SlotPartRect != nullptr ? m_SlotPartRect->GetGameObject() : nullptr;
    if (parent == nullptr) co_return;
    for (int i = 0; i < kSlotCount; ++i) {
        Engine::GameObject* go = (co_await InstantiateTemplate(kSlotTemplate, parent)).Get();
        if (go == nullptr) continue;
        // Each slot its own path, so that a tap can name the one it means.
        go->SetName("ItemSlot" + std::to_string(i));
        auto* slot = GetOrAddComponect<ItemSlot>(go);
        slot->Init(SlotType::PrePare);
        slots.push_back(slot);
    }
    slotReady_ = true;
    // Redraws that ran while the grid was filling reached only the slots present then, so the
    // whole grid is filled once more here.
    RefreshSlot();
}

// Marks the chosen tab and refills the grid with that tab's items. Chosen units and the blueprint
// are untouched, so the player can switch tabs in the middle of a choice.
void FurnacePanel::ChangePart(FurnacePartType type)
{
    _curPartType = type;
    ShowTabSprite(m_MatPartImage, type == FurnacePartType::Material, {kSelectSprite, kUnSelectSprite}, Lifetime());
    ShowTabSprite(m_BlueprintPartImage, type == FurnacePartType::Blueprint, {kSelectSprite, kUnSelectSprite}, Lifetime());
    RefreshSlot();
}

// Filters the player's items by tab and lays them out in list order. With three matching items,
// slots 0 to 2 show them and the remaining slots are cleared.
void FurnacePanel::RefreshSlot()
{
    std::vector<std::shared_ptr<Logic::BaseItemLogic>> eligible;
    if (Logic::PlayerLogic* player = Logic::LogicContext::Player()) {
        const bool blueprints = _curPartType == FurnacePartType::Blueprint;
        for (const auto& item : player->items) {
            // One comparison serves both tabs: blueprints pass when the blueprints tab is open,
            // and all other items pass when it is not.
            if (item != nullptr && IsBlueprint(*item) == blueprints) eligible.push_back(item);
        }
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        ItemSlot* slot = slots[i];
        if (i < eligible.size()) {
            slot->RefreshInfo(eligible[i]);
            // The mark is read back from the preparation, so an item chosen earlier is still
            // marked after a change of tab.
            slot->ChangeChooseState(preparation.IsPrepared(eligible[i].get()));
        } else {
            slot->RefreshInfo(nullptr);
            slot->ResetSlotState();
        }
    }
}

// Clears what is on show: grid marks, furnace places and blueprint. The list of chosen items and
// their used counts are not touched; those are released by ResetChooseState or spent by refining.
void FurnacePanel::ResetSlot()
{
    ResetSlotState();
    preparation.ResetSlot();
    RefreshFurnaceSlots();
    ResetBlueprint();
}

void FurnacePanel::ResetSlotState()
{
    for (ItemSlot* slot : slots) slot->ResetSlotState();
}

void FurnacePanel::ResetChooseState()
{
    ResetSlotState();
    preparation.ResetChooseState();
}

void FurnacePanel::ResetBlueprint()
{
    SetBlueprint(nullptr);
}

// Null clears the slot. The blueprint's icon and the add icon are switched in opposition, so at
// most one of them is active.
void FurnacePanel::SetBlueprint(std::shared_ptr<Logic::BaseItemLogic> blueprint)
{
    _blueprintLogic = std::move(blueprint);
    const bool has = _blueprintLogic != nullptr;
    if (m_BlueprintIconImage != nullptr) {
        m_BlueprintIconImage->GetGameObject()->SetActive(has);
        if (has) _blueprintLogic->SetIconHelp(m_BlueprintIconImage);
    }
    if (m_BpAddIconImage != nullptr) m_BpAddIconImage->GetGameObject()->SetActive(!has);
}

void FurnacePanel::AddPreparedItem(ItemSlot* slot)
{
    if (slot->CurLogic() == nullptr) return;
    // Fullness is checked here as well as in the preparation, because only this case has a tip; an
    // item with no unit left to choose is refused silently.
    if (preparation.IsFull()) {
        Logic::LogicContext::ShowTip(kFullTip);
        return;
    }
    if (!preparation.AddPreparedItem(slot->CurLogic())) return;
    slot->ChangeChooseState(true);
    RefreshFurnaceSlots();
}

// Takes the slot's item back whole, so a stack that held two places frees both of them.
void FurnacePanel::RemovePreparedItem(ItemSlot* slot)
{
    if (slot->CurLogic() == nullptr) return;
    preparation.RemovePreparedItem(slot->CurLogic().get());
    RefreshFurnaceSlots();
}

// Takes one unit of the item out. If a stack holds top and right and the right one was tapped,
// both places match the item, but only right shows nothing, so right is freed and top stays.
void FurnacePanel::RemovePreparedItem(const std::shared_ptr<Logic::BaseItemLogic>& logic)
{
    // The tapped place has emptied itself already; among the places holding the item it is the one
    // showing nothing.
    std::optional<int> place;
    for (int i = 0; i < FurnacePreparation::kSlotCount && !place; ++i) {
        const FurnaceSlot* shown = furnaceSlots[static_cast<std::size_t>(i)];
        if (preparation.HeldAt(i) == logic && shown != nullptr && shown->CurLogic() == nullptr) place = i;
    }
    // Fallback when no matching place shows itself empty: the first place holding the item is
    // used.
    for (int i = 0; i < FurnacePreparation::kSlotCount && !place; ++i) {
        if (preparation.HeldAt(i) == logic) place = i;
    }
    if (!place) return;
    preparation.TakeOutAt(*place);
    // The grid mark stays while other units of the same stack are still in the furnace, and goes
    // with the last one.
    if (!preparation.IsPrepared(logic.get())) {
        for (ItemSlot* slot : slots) {
            if (slot->CurLogic() == logic) slot->ResetSlotState();
        }
    }
    RefreshFurnaceSlots();
}

// Redraws all three places from the preparation, which passes null for an empty place. Call it
// after any change to the places.
void FurnacePanel::RefreshFurnaceSlots()
{
    for (int i = 0; i < FurnacePreparation::kSlotCount; ++i) {
        if (FurnaceSlot* shown = furnaceSlots[static_cast<std::size_t>(i)]) shown->RefreshIcon(preparation.HeldAt(i));
    }
}

void FurnacePanel::StartRefine()
{
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (player == nullptr) return;
    // The preparation spends the units and adds the made item to the player, so the reward card
    // only has to show it.
    if (const std::shared_ptr<Logic::FormulaItemLogic> made = preparation.StartRefine(*player)) {
        if (auto* ui = CoreHotFix::UI())
            ui->Open<RewardPanel>(OpenMode::Cover, std::any(std::shared_ptr<Logic::BaseItemLogic>(made)));
    }
    // Refining can use up stacks, so the places are emptied and the grid is built again from the
    // player's items.
    ResetSlot();
    RefreshSlot();
}

// Fades the whole panel to 1 or 0, then runs the given action, which may be empty.
void FurnacePanel::ShowAni(bool isShow, std::function<void()> ac)
{
    animating_ = true;
    UI::FadeGroup(m_FurnacePanelCanvasGroup, isShow ? 1.f : 0.f, kAniDura, Lifetime(), [this, ac = std::move(ac)] {
        // Cleared before the action runs, since the action may close the panel and nothing of it
        // should be touched afterwards.
        animating_ = false;
        if (ac) ac();
    });
}

} // namespace Halvek
