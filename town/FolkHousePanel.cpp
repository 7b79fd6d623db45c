/*
 * Builds two lists, begging candidates and help items, keeps one choice from each and sends the
 * chosen candidate begging. OnOpen drops the old choice, ClearSlots empties the lists, and the
 * coroutine RefreshSlots fills them again while the panel fades in. Choices come back as UI
 * messages whose handlers update the _cur fields and the rate text. Beg uses the chosen character
 * and then removes its slot. The counter serial_ ties each RefreshSlots run to the opening that
 * started it.
 */
#include "town/FolkHousePanel.h"

#include "town/BegPartnerSlot.h"
#include "town/BegPersonInfoUIGroup.h"
#include "town/FolkItemSlot.h"
#include "town/FolkRules.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>
#include <string>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

// Gives the parent for new list entries: the scroll view's content, or the view's own object when
// it has no content. A null view gives a null parent.
Engine::GameObject* ContentOf(Engine::ScrollRect* view)
{
    if (view == nullptr) return nullptr;
    Engine::RectTransform* content = view->Content();
    return content != nullptr ? content->GetGameObject() : view->GetGameObject();
}

} // namespace

FolkHousePanel::FolkHousePanel() = default;
FolkHousePanel::~FolkHousePanel() = default;

void FolkHousePanel::InstallField()
{
    m_BegPersonInfoUIGroup = BindSubUIGroup<BegPersonInfoUIGroup>("BegPersonInfo");
    m_ReturnButton = BindField<Engine::Button>("Return");
    m_AskButton = BindField<Engine::Button>("Rim/RateRim/Ask");
    m_BegButton = BindField<Engine::Button>("Rim/Beg");
    m_PersonSViewScrollRect = BindField<Engine::ScrollRect>("Rim/PersonSView");
    m_PropSViewScrollRect = BindField<Engine::ScrollRect>("Rim/PropSView");
    // One node carries both components: the button takes the tap that leads to OnAskPart, and the
    // canvas group does the fading.
    m_AskPartButton = BindField<Engine::Button>("AskPart");
    m_AskPartCanvasGroup = BindField<Engine::CanvasGroup>("AskPart");
    m_RateInfoText = BindField<Engine::Text>("Rim/RateRim/RateInfo");
    m_FolkHousePanelCanvasGroup = OwnCanvasGroup();
}

// This and the next three methods hand the panel's own phases on to the popup, so another sub
// group would need a line in each of them.
void FolkHousePanel::InitSubUIGroup(const std::any& userData)
{
    if (m_BegPersonInfoUIGroup != nullptr) m_BegPersonInfoUIGroup->OnInit(userData);
}

void FolkHousePanel::UpdateSubUIGroup()
{
    if (m_BegPersonInfoUIGroup != nullptr) m_BegPersonInfoUIGroup->OnUpdate();
}

void FolkHousePanel::OpenSubUIGroup(const std::any& userData)
{
    if (m_BegPersonInfoUIGroup != nullptr) m_BegPersonInfoUIGroup->OnFormOpen(userData);
}

void FolkHousePanel::DisposeSubUIGroup()
{
    if (m_BegPersonInfoUIGroup != nullptr) m_BegPersonInfoUIGroup->Release();
}

void FolkHousePanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    const auto hook = [this](Engine::Button* button, void (FolkHousePanel::*handler)()) {
        if (button == nullptr) return;
        // The listener holds a bare this, so the token has to be tested before the handler is
        // called through it.
        button->OnClick().AddListener([this, handler, life = LifeToken()] {
            if (!life.expired()) (this->*handler)();
        });
    };
    hook(m_ReturnButton, &FolkHousePanel::OnReturn);
    hook(m_AskButton, &FolkHousePanel::OnAsk);
    hook(m_AskPartButton, &FolkHousePanel::OnAskPart);
    hook(m_BegButton, &FolkHousePanel::Beg);
    RegisterUIMessageReceiver(kChoosePartnerKey, &FolkHousePanel::OnChoosePartner);
    RegisterUIMessageReceiver(kCancelPartnerKey, &FolkHousePanel::OnCancelPartner);
    RegisterUIMessageReceiver(kChooseItemKey, &FolkHousePanel::OnChooseItem);
    RegisterUIMessageReceiver(kCancelItemKey, &FolkHousePanel::OnCancelItem);
    // The popup's IsShown reads the object's active flag, so it has to start inactive to count as
    // hidden.
    if (m_BegPersonInfoUIGroup != nullptr && m_BegPersonInfoUIGroup->SceneObject() != nullptr)
        m_BegPersonInfoUIGroup->SceneObject()->SetActive(false);
    if (m_AskPartButton != nullptr) m_AskPartButton->GetGameObject()->SetActive(false);
}

void FolkHousePanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // Only a payload of exactly this std::function type sets the close action, as any_cast does
    // not convert.
    if (const auto* action = std::any_cast<std::function<void()>>(&userData)) SetCloseAction(*action);
    // The choice is dropped before ClearSlots, which destroys the slots these pointers refer to,
    // and before RefreshRateInfo, which reads the character.
    _curChooseCharacter = nullptr;
    _curBegPartnerSlot = nullptr;
    _curLogic = nullptr;
    _curItemSlot = nullptr;
    // A popup left open by a closing elsewhere would act on a slot about to go.
    if (m_BegPersonInfoUIGroup != nullptr) m_BegPersonInfoUIGroup->Dismiss();
    ClearSlots();
    // Not awaited, so the fade can start before the lists are full. ListsReady tells when they
    // are.
    RefreshSlots().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
    RefreshRateInfo();
    if (m_FolkHousePanelCanvasGroup != nullptr) m_FolkHousePanelCanvasGroup->SetAlpha(0.f);
    ShowAni();
}

void FolkHousePanel::ShowAni()
{
    UI::FadeGroup(m_FolkHousePanelCanvasGroup, 1.f, kFadeDura, Lifetime());
}

void FolkHousePanel::ClearSlots()
{
    // Outdates a RefreshSlots still waiting for a template. If the first opening runs with serial
    // 1 and a second raises it to 2, the first resumes, finds 1 against 2, destroys its new object
    // and stops.
    ++serial_;
    listsReady_ = false;
    while (!_partnerSlots.empty()) {
        _partnerSlots.back()->DestroySelf();
        _partnerSlots.pop_back();
    }
    while (!_itemSlots.empty()) {
        _itemSlots.back()->DestroySelf();
        _itemSlots.pop_back();
    }
}

Engine::Task<> FolkHousePanel::RefreshSlots()
{
    const int serial = serial_;
    Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    if (player == nullptr) {
        // Empty lists count as ready too, otherwise IsSettled could not become true without a
        // player.
        listsReady_ = true;
        co_return;
    }
    // Both lists are taken before the first co_await, so the loops walk fixed copies while
    // templates load. The candidates remain raw pointers to characters the player's lists own,
    // while the items are shared.
    const std::vector<Logic::CharacterLogic*> candidates = FolkRules::Candidates(*player);
    const std::vector<std::shared_ptr<Logic::BaseItemLogic>> items = FolkRules::BegHelpItems(*player);
    for (Logic::CharacterLogic* candidate : candidates) {
        Engine::GameObject* go = (co_await InstantiateTemplate(kPartnerTemplate, ContentOf(m_PersonSViewScrollRect))).Get();
        // A newer opening took over the lists while this slot was on its way.
        if (serial != serial_) {
            if (go != nullptr) Engine::GameObject::Destroy(go);
            co_return;
        }
        // A template that fails to load costs just its own entry. Names count the slots built, so
        // if the second of three fails, the others become BegPartnerSlot0 and BegPartnerSlot1.
        if (go == nullptr) continue;
        go->SetName(kPartnerTemplate + std::to_string(_partnerSlots.size()));
        auto* slot = GetOrAddComponect<BegPartnerSlot>(go);
        slot->InitComponent();
        slot->RefreshInfo(candidate);
        _partnerSlots.push_back(slot);
    }
    for (const auto& item : items) {
        Engine::GameObject* go = (co_await InstantiateTemplate(kItemTemplate, ContentOf(m_PropSViewScrollRect))).Get();
        // Tested after each wait here as well, or a late item would land in the newer opening's
        // list.
        if (serial != serial_) {
            if (go != nullptr) Engine::GameObject::Destroy(go);
            co_return;
        }
        if (go == nullptr) continue;
        go->SetName(kItemTemplate + std::to_string(_itemSlots.size()));
        auto* slot = GetOrAddComponect<FolkItemSlot>(go);
        // Init binds the icon and count widgets, so it comes before the item is handed over.
        slot->Init(SlotType::FolkHouse);
        slot->RefreshInfo(item);
        _itemSlots.push_back(slot);
    }
    // An outdated run returns before this point and cannot mark the newer lists as ready.
    listsReady_ = true;
}

std::string FolkHousePanel::RateInfo() const
{
    return m_RateInfoText != nullptr ? m_RateInfoText->GetText() : std::string();
}

bool FolkHousePanel::IsSettled() const
{
    // A group is at rest when it is inactive or its alpha is exactly 0 or 1. The panel itself must
    // be at 1, so fading out on return counts as unsettled.
    const auto done = [](const Engine::CanvasGroup* group) {
        return group == nullptr || !group->GetGameObject()->ActiveInHierarchy() || group->Alpha() == 0.f || group->Alpha() == 1.f;
    };
    return listsReady_ && m_FolkHousePanelCanvasGroup != nullptr && m_FolkHousePanelCanvasGroup->Alpha() == 1.f &&
        done(m_AskPartCanvasGroup) && (m_BegPersonInfoUIGroup == nullptr || m_BegPersonInfoUIGroup->IsSettled());
}

void FolkHousePanel::RefreshRateInfo()
{
    // The character is null after opening and after a cancel, so RateText has to accept null.
    SetText(m_RateInfoText, FolkRules::RateText(_curChooseCharacter));
}

void FolkHousePanel::Beg()
{
    if (_curChooseCharacter == nullptr) {
        Logic::LogicContext::ShowTip(FolkRules::kChooseTip);
        return;
    }
    if (Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player()) FolkRules::Beg(*player, *_curChooseCharacter);
    // Saved first because OnCancelPartner sets _curBegPartnerSlot to null. The cancel still
    // touches the slot's mark, so it has to run before the slot is destroyed.
    BegPartnerSlot* begged = _curBegPartnerSlot;
    OnCancelPartner({});
    OnCancelItem({});
    if (begged == nullptr) return;
    // Taking the slot out of the list is what stops a second begging, until OnOpen rebuilds the
    // list. It also keeps ClearSlots from calling DestroySelf on it again.
    _partnerSlots.erase(std::remove(_partnerSlots.begin(), _partnerSlots.end(), begged), _partnerSlots.end());
    begged->DestroySelf();
}

void FolkHousePanel::OnChoosePartner(const std::any& payload)
{
    const auto* slot = std::any_cast<BegPartnerSlot*>(&payload);
    if (slot == nullptr || *slot == nullptr) return;
    // Clears the old slot's mark and leaves the new slot's as it is, whereas OnChooseItem sets the
    // new mark itself.
    if (_curBegPartnerSlot != nullptr && _curBegPartnerSlot != *slot) _curBegPartnerSlot->ChangeChooseState(false);
    _curBegPartnerSlot = *slot;
    _curChooseCharacter = (*slot)->Character();
    RefreshRateInfo();
}

// Serves as message receiver and as a direct call from Beg, so it ignores the payload and accepts
// that nothing is chosen.
void FolkHousePanel::OnCancelPartner(const std::any&)
{
    if (_curBegPartnerSlot != nullptr) _curBegPartnerSlot->ChangeChooseState(false);
    _curBegPartnerSlot = nullptr;
    _curChooseCharacter = nullptr;
    RefreshRateInfo();
}

void FolkHousePanel::OnChooseItem(const std::any& payload)
{
    const auto* slot = std::any_cast<ItemSlot*>(&payload);
    if (slot == nullptr || *slot == nullptr) return;
    _curLogic = (*slot)->CurLogic();
    // Clearing comes before setting, so choosing the current slot again still ends with its mark
    // on.
    if (_curItemSlot != nullptr) _curItemSlot->ChangeChooseState(false);
    _curItemSlot = *slot;
    _curItemSlot->ChangeChooseState(true);
    RefreshRateInfo();
}

void FolkHousePanel::OnCancelItem(const std::any&)
{
    _curLogic = nullptr;
    if (_curItemSlot != nullptr) _curItemSlot->ChangeChooseState(false);
    _curItemSlot = nullptr;
    RefreshRateInfo();
}

void FolkHousePanel::OnReturn()
{
    // The panel is closed when the fade ends, since closing at once would hide it.
    UI::FadeGroup(m_FolkHousePanelCanvasGroup, 0.f, kFadeDura, Lifetime(), [] {
        if (auto* ui = CoreHotFix::UI()) ui->Close<FolkHousePanel>();
    });
}

void FolkHousePanel::OnAsk()
{
    if (m_AskPartCanvasGroup == nullptr) return;
    // Made transparent before it is activated, so it does not appear at full alpha ahead of the
    // fade.
    m_AskPartCanvasGroup->SetAlpha(0.f);
    m_AskPartCanvasGroup->GetGameObject()->SetActive(true);
    UI::FadeGroup(m_AskPartCanvasGroup, 1.f, kFadeDura, Lifetime());
}

void FolkHousePanel::OnAskPart()
{
    Engine::CanvasGroup* group = m_AskPartCanvasGroup;
    // Deactivated after the fade, so that the invisible node no longer takes taps.
    UI::FadeGroup(group, 0.f, kFadeDura, Lifetime(), [group] {
        if (group != nullptr) group->GetGameObject()->SetActive(false);
    });
}

} // namespace Halvek
