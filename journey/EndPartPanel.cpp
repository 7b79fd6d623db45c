/*
 * Sums up a finished life: OnOpen resets the per-opening state, and ShowInfo picks one of three
 * endings (never started, lost, arrived), writes its text and starts the tasks that build reward
 * slots and party figures. Those tasks wait for templates, so each carries the openSerial_ it
 * started with and destroys an object that arrives after a close or a new opening. An arrival also
 * adds the title scores to the soul score and opens BuddhaPanel. The soul slot is shared by the
 * first reward pass, the title bonus and the doubling, with soulShown_ holding the figure it
 * should show.
 */
#include "journey/EndPartPanel.h"

#include "data/ui/FigureClips.h"
#include "framework/ui/TemplateInstance.h"
#include "journey/BuddhaPanel.h"
#include "journey/CharacterUI.h"
#include "journey/InfoUI.h"
#include "journey/JourneyParas.h"
#include "journey/NextLife.h"
#include "journey/RewardSlot.h"

#include "data/config/ConfigEnums.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteEquip.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/ui/ConfirmPara.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"
#include "services/ADMgr.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

// Asked for anew at each use, since the current player can be null or another one after a wait.
Logic::PlayerLogic* CurPlayer()
{
    return Mgr::GameMgr::Instance().Player();
}

} // namespace

// --- fields and bus ----------------------------------------------------------------------------------

void EndPartPanel::InstallField()
{
    m_ConfirmButton = BindField<Engine::Button>("EndTip/Confirm");
    m_ConfirmInfoText = BindField<Engine::Text>("EndTip/Confirm/ConfirmInfo");
    m_CanvasGroup = OwnCanvasGroup();
    m_EndTip = BindField<Engine::RectTransform>("EndTip");
    m_EndDescText = BindField<Engine::Text>("EndTip/Scroll View/Viewport/Content/EndDesc");
    m_TitleText = BindField<Engine::Text>("EndTip/TitleRim/Title");
    if (auto* rim = BindField<Engine::RectTransform>("EndTip/RewardDescRim")) m_RewardDescRim = rim->GetGameObject();
    m_RewardDescText = BindField<Engine::Text>("EndTip/RewardDescRim/RewardDesc");
    if (auto* list = BindField<Engine::RectTransform>("EndTip/RewardSView")) m_RewardSView = list->GetGameObject();
    if (auto* area = BindField<Engine::RectTransform>("EndTip/PartnerPart")) m_PartnerPart = area->GetGameObject();
    m_DoubleRewardButton = BindField<Engine::Button>("EndTip/DoubleReward");
}

void EndPartPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // Lets the doubling be asked for over the message bus as well as by the button; this way goes
    // straight to DoubleSoul, without the question or the ad.
    RegisterUIMessageReceiver("EndPartPanelDoubleSoul", &EndPartPanel::OnDoubleSoulMsg);
    if (m_ConfirmButton != nullptr) m_ConfirmButton->OnClick().AddListener([this] { OnConfirmClick(); });
    if (m_DoubleRewardButton != nullptr) m_DoubleRewardButton->OnClick().AddListener([this] { OnDoubleRewardClick(); });
}

void EndPartPanel::OnDoubleSoulMsg(const std::any&)
{
    DoubleSoul();
}

// --- open and close ----------------------------------------------------------------------------------

void EndPartPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // Makes tasks of an earlier opening stale before anything new is started below.
    ++openSerial_;
    confirmed_ = false;
    soulSlot = nullptr;
    // -1 means no soul slot has been asked for in this opening; RefreshSoulReward depends on
    // telling that from 0.
    soulShown_ = -1;
    if (const auto* action = std::any_cast<std::function<void()>>(&userData)) {
        SetCloseAction(*action);
    } else if (userData.has_value() && std::any_cast<bool>(&userData) == nullptr) {
        Engine::Log::Warning(std::string("EndPartPanel: a payload of an unknown type (") + userData.type().name() +
                             ") is ignored");
    }
    // Slots of an earlier opening of this same form go; this life's arrive anew.
    if (Engine::GameObject* content = RewardContent()) {
        for (Engine::GameObject* child : content->Children())
            if (child->GetComponent<RewardSlot>() != nullptr) Engine::GameObject::Destroy(child);
    }
    ShowInfo(false);
    if (Logic::GeneralInfo::HasInstance()) {
        Logic::GeneralInfo& meta = Logic::GeneralInfo::Instance();
        meta.totalFinishGameCount += 1;
        meta.AddAchieveCountByType(Config::AchieveActionType::CharacterType_Dead, 1);
    }
}

void EndPartPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    _closeAction = nullptr;
    // Raised before the figures are cleared: a task still waiting for a template then destroys its
    // own object instead of adding a figure to the emptied list.
    ++openSerial_;
    ClearPartner();
}

void EndPartPanel::OnSortOrderChanged(int sortOrder)
{
    UIFormRoot::OnSortOrderChanged(sortOrder);
    // The figures have canvases of their own, so they must be moved along when the panel's order
    // changes.
    RefreshPartnerSortOrder();
}

// --- the summary -------------------------------------------------------------------------------------

void EndPartPanel::ShowInfo(bool)
{
    // Starts from transparent so that the fade runs its full way, also when a reopened form was
    // left at another alpha.
    if (m_CanvasGroup != nullptr) m_CanvasGroup->SetAlpha(0.f);
    UI::FadeGroup(m_CanvasGroup, 1.f, kFadeDura, Lifetime());
    // The reward list and the "no reward" text exclude each other; RefreshSoulReward may swap them
    // later, once the titles have paid.
    const bool has = RefreshReward();
    SetActive(m_RewardSView, has);
    SetActive(m_RewardDescRim, !has);

    Logic::PlayerLogic* p = CurPlayer();
    if (p == nullptr) {
        Engine::Log::Error("EndPartPanel: no current player to sum up");
        return;
    }
    const Engine::Ref<Engine::Object> life(Lifetime());
    // The distance is what remains and counts down, so a full one means the journey never began.
    // This ending returns before Dead() and the save at the bottom.
    if (p->distance >= kJourneyLength) {
        CreateParter(false).BindTo(life).Forget();
        SetText(m_TitleText, kLostTitle);
        SetText(m_ConfirmInfoText, kLostCaption);
        SetText(m_EndDescText, kNeverStartedText);
        return;
    }

    std::string text = kStartText;
    text += Logic::FormatText(kMonthText, {p->GetMonthInfo()});
    text += Logic::FormatText(kDistanceText, {p->GetOverDistance()});
    text += Logic::FormatText(kEventText, {p->GetFinishedEveCount()});
    if (!p->partners.empty()) {
        text += Logic::FormatText(kPartnersText, {static_cast<int>(p->partners.size())});
    } else {
        text += kAloneText;
    }

    // Arriving takes both a distance of 0 or less and a living player; one who dies exactly at the
    // goal still gets the lost ending.
    if (p->distance > 0 || p->IsDead()) {
        CreateParter(false).BindTo(life).Forget();
        SetText(m_TitleText, kLostTitle);
        SetText(m_ConfirmInfoText, kLostCaption);
        std::string place = p->GetCurTerName();
        if (place.empty()) place = kWildPlace;
        // Comes after the other two choices so that the goal wins over a terrain name: with
        // distance 0 the place is kGoalPlace whatever GetCurTerName returned.
        if (p->distance <= 0) place = kGoalPlace;
        const std::string& cause = Mgr::EventMgr::Instance().DieInfo;
        text += cause.empty() ? Logic::FormatText(kDeathText, {place}) : Logic::FormatText(kDeathWithCauseText, {cause, place});
        if (Logic::GeneralInfo::HasInstance()) Logic::GeneralInfo::Instance().canShowJump2TapTip = true;
    } else {
        // The figures' task sorts the partners before it first waits: the titles follow that order.
        CreateParter(true).BindTo(life).Forget();
        SetText(m_TitleText, kWonTitle);
        SetText(m_ConfirmInfoText, kWonCaption);
        text += kArrivedText;
        const Mgr::ConfigDataMgr& config = Mgr::ConfigDataMgr::Instance();
        const auto [name, desc, score] = config.GetBuddhaName(p);
        text += Logic::FormatText(kPlayerTitleText, {name});
        std::vector<BuddhaPara> list;
        list.push_back(BuddhaPara()
                           .SetLogic(Mgr::GameMgr::Instance().PlayerPtr())
                           .SetDesc(Logic::FormatText(kBuddhaDesc, {p->Name(), desc, name}))
                           .SetIsBuddha(true));
        // Sums the player's and the partners' scores into one payment: 30 for the player with
        // partners at 10 and 20 pays 60.
        int total = score;
        if (!p->partners.empty()) {
            text += kPartnersRatedText;
            for (const std::shared_ptr<Logic::PartnerLogic>& partner : p->partners) {
                const auto [partnerName, partnerDesc, partnerScore] = config.GetBuddhaName(partner.get());
                text += Logic::FormatText(kPartnerTitleText, {partner->Name(), partnerName});
                // The comparison is strict: a partner scoring exactly kScoreOfFullBuddha is not
                // marked, while the player's own entry is marked whatever the score.
                list.push_back(BuddhaPara()
                                   .SetLogic(partner)
                                   .SetDesc(Logic::FormatText(kBuddhaDesc, {partner->Name(), partnerDesc, partnerName}))
                                   .SetIsBuddha(partnerScore > kScoreOfFullBuddha));
                total += partnerScore;
            }
        }
        // Must come before RefreshSoulReward, which reads the life's score again to show the
        // bonus.
        if (Logic::RouletteInfo::HasInstance()) Logic::RouletteInfo::Instance().AddSoulScore(static_cast<float>(total));
        RefreshSoulReward();
        // The list is moved away here and must not be read afterwards.
        if (auto* ui = CoreHotFix::UI()) ui->Open<BuddhaPanel>(OpenMode::Cover, std::move(list));
    }
    if (p->isTriAbandon) text += kAbandonText;
    SetText(m_EndDescText, text);
    // Called only after the ending has been chosen and its text built, because both read the
    // player's state, IsDead() included. The save follows so that it covers the ended life and the
    // paid score.
    p->Dead();
    Mgr::ProfileMgr::Get().Save();
}

// Returns whether there is anything to list and starts building the slots without waiting for
// them. A score of 12.7 is shown as 12, and 0.4 as 0, which still counts as a soul slot asked for;
// a score of 0 leaves -1.
bool EndPartPanel::RefreshReward()
{
    const Logic::PlayerLogic* p = CurPlayer();
    if (p == nullptr) return false;
    const float soul = p->CurLifeGetSoulScore();
    soulShown_ = soul > 0.f ? static_cast<int>(soul) : -1;
    const bool has = soul > 0.f || !p->curLifeGetSoulEquips.empty();
    if (has) {
        CreateRewardSlots(soul > 0.f, p->curLifeGetSoulEquips, openSerial_)
            .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
            .Forget();
    }
    return has;
}

// Brings the soul slot up to date after the score has grown. A slot that is already there is
// rewritten, one still loading picks up soulShown_ by itself, and a missing one is created.
void EndPartPanel::RefreshSoulReward()
{
    const Logic::PlayerLogic* p = CurPlayer();
    if (p == nullptr) return;
    const float soul = p->CurLifeGetSoulScore();
    if (soul <= 0.f) return;
    // Read before soulShown_ is overwritten, since afterwards it would be true in every case.
    const bool asked = soulShown_ >= 0;
    soulShown_ = static_cast<int>(soul);
    if (RewardSlot* slot = soulSlot.Get()) {
        slot->RefreshInfo(ConsumablesType::Soul, soulShown_);
        return;
    }
    // A slot on its way shows the new figure when it arrives; a life that had gained nothing before its
    // titles gets its soul slot now.
    if (asked) return;
    SetActive(m_RewardSView, true);
    SetActive(m_RewardDescRim, false);
    CreateRewardSlots(true, {}, openSerial_).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

// Builds the slots one after another, so the treasures keep their order. The list is taken by
// value because the player's own list may change or go away while a template loads.
Engine::Task<> EndPartPanel::CreateRewardSlots(bool withSoul, std::vector<std::shared_ptr<Logic::RouletteEquip>> treasures,
                                               int serial)
{
    const Engine::Ref<Engine::Object> life(Lifetime());
    // Accepts a template with or without the component, and binds the slot's parts before
    // RefreshInfo writes to them.
    const auto make = [](Engine::GameObject* go) {
        RewardSlot* slot = go->GetComponent<RewardSlot>();
        if (slot == nullptr) slot = go->AddComponent<RewardSlot>();
        slot->InitComponent();
        go->SetActive(true);
        return slot;
    };
    if (withSoul) {
        Engine::GameObject* go = (co_await InstantiateTemplate(RewardSlot::kTemplate, RewardContent())).Get();
        // Checked first after each wait: once the panel is gone, even reading openSerial_ would
        // touch a freed object.
        if (life.Get() == nullptr) co_return;
        if (serial != openSerial_) {
            if (go != nullptr) Engine::GameObject::Destroy(go);
            co_return;
        }
        if (go != nullptr) {
            RewardSlot* slot = make(go);
            // The soul comes first in the list, also when it was asked for after the treasures.
            go->SetSiblingIndex(0);
            // Reads the member after the wait, not a value passed in, so a bonus added while the
            // template loaded is already included.
            slot->RefreshInfo(ConsumablesType::Soul, soulShown_);
            soulSlot = slot;
        }
    }
    for (const std::shared_ptr<Logic::RouletteEquip>& treasure : treasures) {
        // An empty entry leaves no gap, as no slot is created for it.
        if (treasure == nullptr) continue;
        Engine::GameObject* go = (co_await InstantiateTemplate(RewardSlot::kTemplate, RewardContent())).Get();
        if (life.Get() == nullptr) co_return;
        if (serial != openSerial_) {
            if (go != nullptr) Engine::GameObject::Destroy(go);
            co_return;
        }
        if (go != nullptr) make(go)->RefreshInfo(treasure);
    }
}

RewardSlot* EndPartPanel::SoulSlot() const
{
    return soulSlot.Get();
}

// Prefers the content the scroll view itself names and falls back to the child path when the
// scroll view or its content is absent; null without a list.
Engine::GameObject* EndPartPanel::RewardContent() const
{
    if (m_RewardSView == nullptr) return nullptr;
    if (const auto* scroll = m_RewardSView->GetComponent<Engine::ScrollRect>())
        if (Engine::RectTransform* content = scroll->Content()) return content->GetGameObject();
    return m_RewardSView->Find("Viewport/Content");
}

// --- the party ---------------------------------------------------------------------------------------

std::vector<Engine::Vector2> EndPartPanel::GetPartnerPos(int count)
{
    std::vector<Engine::Vector2> positions;
    for (int i = 0; i < count; ++i) {
        // Integer division pairs the places: figures 0 and 1 stand one step left and right, 2 and
        // 3 two steps. The centre stays free for the player.
        const float x = kPartnerStepX * static_cast<float>(i / 2) + kPartnerStepX;
        positions.push_back({i % 2 == 0 ? -x : x, kPartnerY});
    }
    return positions;
}

int EndPartPanel::FigureSortOrder() const
{
    // One above the panel's own canvas, so a panel at 10 puts the dialogs at 11; without a canvas
    // the result is 1.
    return (Canvas() != nullptr ? Canvas()->SortingOrder() : 0) + 1;
}

// Reuses the template's component when it has one. Init runs before the figure is activated or
// refreshed, because it binds the children those steps work on.
CharacterUI* EndPartPanel::MakeFigure(Engine::GameObject* go)
{
    CharacterUI* c = go->GetComponent<CharacterUI>();
    if (c == nullptr) c = go->AddComponent<CharacterUI>();
    c->Init();
    go->SetActive(true);
    return c;
}

// Builds the partners one by one and then starts the player's figure. The part before the first
// wait matters to ShowInfo, which walks the same partner list right after starting this task.
Engine::Task<> EndPartPanel::CreateParter(bool isSuc)
{
    const int serial = openSerial_;
    const Engine::Ref<Engine::Object> life(Lifetime());
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) co_return;
    std::vector<std::shared_ptr<Logic::PartnerLogic>> partners;
    float extra = 1.f;
    if (!player->partners.empty()) {
        // Sorts the player's own list, not a copy, so its order changes for other readers too.
        // Smaller bodies end up nearest the centre, and equal ones keep their order.
        std::stable_sort(player->partners.begin(), player->partners.end(),
                         [](const auto& a, const auto& b) { return a->BodyRate < b->BodyRate; });
        // The copy shares ownership, so the partners stay alive through the waits even if the
        // player's list is emptied.
        partners = player->partners;
        const float largest = partners.back()->BodyRate;
        // Shrinks the whole row by one factor when its largest body exceeds the limit: a largest
        // body of twice kLargestShownBody gives 0.5. After sorting, the largest is the last.
        extra = largest > kLargestShownBody ? kLargestShownBody / largest : 1.f;
    }
    const std::vector<Engine::Vector2> positions = GetPartnerPos(static_cast<int>(partners.size()));
    for (std::size_t i = 0; i < partners.size(); ++i) {
        Engine::GameObject* go = (co_await InstantiateTemplate(CharacterUI::kTemplate, m_PartnerPart)).Get();
        if (life.Get() == nullptr) co_return;
        if (serial != openSerial_) {
            if (go != nullptr) Engine::GameObject::Destroy(go);
            co_return;
        }
        // A figure whose template fails is left out; the others keep their places.
        if (go == nullptr) continue;
        // Each new figure is put at index 1, which pushes the earlier ones further back in the
        // child list and leaves the child at index 0 in place.
        go->SetSiblingIndex(1);
        CharacterUI* figure = MakeFigure(go);
        // The lost life's partners grieve once their skeleton is there to play it.
        std::function<void()> shown;
        if (!isSuc) shown = [figure] { figure->ChangePartnerAni(UI::FigureClip::kSad); };
        // The callback goes in with the request because the skeleton is loaded; an animation asked
        // for right away could find no skeleton to play it. After an arrival it stays empty.
        figure->RefreshAni(partners[i].get(), std::move(shown), false);
        // The floor applies before the row factor: a body below kMinBodyRate is drawn as if it had
        // that size, then shrunk with the others.
        const float scale = std::max(partners[i]->BodyRate, kMinBodyRate) * kFigureRate * extra;
        if (Engine::RectTransform* rect = figure->Transform()) {
            rect->SetLocalScale({scale, scale});
            rect->SetAnchoredPosition(positions[i]);
        }
        // On this screen a tap on a partner must not open its sheet.
        figure->DisableBtn();
        figure->SetDialogSortOrder(FigureSortOrder());
        // Recorded so that a change of sort order reaches the figure and the close can destroy it.
        _partners.push_back(figure);
    }
    // Started last, so the player's figure arrives after the partners; with no partners the loop
    // is skipped and this comes at once.
    CreatePlayerFigure(isSuc, serial).BindTo(life).Forget();
}

Engine::Task<> EndPartPanel::CreatePlayerFigure(bool isSuc, int serial)
{
    const Engine::Ref<Engine::Object> life(Lifetime());
    Engine::GameObject* go = (co_await InstantiateTemplate(CharacterUI::kTemplate, m_PartnerPart)).Get();
    if (life.Get() == nullptr) co_return;
    // Fetched after the wait, since the life may have been replaced while the template loaded; a
    // pointer taken earlier could dangle.
    Logic::PlayerLogic* player = CurPlayer();
    if (serial != openSerial_ || player == nullptr) {
        if (go != nullptr) Engine::GameObject::Destroy(go);
        co_return;
    }
    if (go == nullptr) co_return;
    CharacterUI* figure = MakeFigure(go);
    std::function<void()> shown;
    if (!isSuc) shown = [figure] { figure->ChangePartnerAni(UI::FigureClip::kDie); };
    figure->RefreshAni(player, std::move(shown), false);
    // Unlike the partners, the player is not shrunk by the row factor, so a very large partner
    // does not make the player smaller.
    const float scale = std::max(player->BodyRate, kMinBodyRate) * kFigureRate;
    if (Engine::RectTransform* rect = figure->Transform()) {
        rect->SetLocalScale({scale, scale});
        rect->SetAnchoredPosition({0.f, kPartnerY});
    }
    figure->SetDialogSortOrder(FigureSortOrder());
    _partners.push_back(figure);
}

void EndPartPanel::ClearPartner()
{
    // The list holds raw pointers, so it is emptied straight after the figures are destroyed; a
    // later sort order change would otherwise reach freed ones.
    for (std::size_t i = _partners.size(); i-- > 0;)
        if (_partners[i] != nullptr) _partners[i]->DestroySelf();
    _partners.clear();
}

void EndPartPanel::RefreshPartnerSortOrder()
{
    // Covers the figures present now; one still loading takes the current order when it is made.
    const int order = FigureSortOrder();
    for (CharacterUI* c : _partners)
        if (c != nullptr) c->SetDialogSortOrder(order);
}

// --- the soul score ----------------------------------------------------------------------------------

void EndPartPanel::DoubleSoul()
{
    Logic::PlayerLogic* p = CurPlayer();
    if (p == nullptr || !Logic::RouletteInfo::HasInstance()) return;
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    // Read before the field is changed, as both the payment and the new total derive from it. With
    // 40 received and 100 on the wheel, the wheel goes to 140, and the field and the slot to 80.
    const float received = p->CurLifeGetSoulScore();
    wheel.SetSoulScore(wheel.SoulScore() + received);
    p->curLifeGetSoulScore = 2.f * received;
    // Set here but tested by the callers: DoubleRewardConfirmed before the ad and its callback
    // after it.
    p->hasGetDoubleSoulScore = true;
    // The reading adds the title bonus on top of the field once more; the slot shows what this life
    // really paid: the score before doubling, twice.
    soulShown_ = static_cast<int>(2.f * received);
    if (RewardSlot* slot = soulSlot.Get()) slot->RefreshInfo(ConsumablesType::Soul, soulShown_);
    Mgr::ProfileMgr::Get().SaveRouletteInfo();
}

void EndPartPanel::OnDoubleRewardClick()
{
    // The question can outlast this panel, so the answer tests the token before it uses the
    // captured pointer.
    const std::weak_ptr<const void> life = LifeToken();
    ConfirmPanel::Show(UI::ConfirmPara().SetDesc(kDoubleAsk).SetConfirmAction([this, life] {
        if (!life.expired()) DoubleRewardConfirmed();
    }));
}

void EndPartPanel::DoubleRewardConfirmed()
{
    const Logic::PlayerLogic* p = CurPlayer();
    if (p == nullptr) return;
    // Without a soul slot on screen there is nothing to double; this also holds while the slot is
    // still loading.
    if (soulSlot.Get() == nullptr) {
        Logic::LogicContext::ShowTip(kNoSoulTip);
        return;
    }
    if (p->hasGetDoubleSoulScore) {
        Logic::LogicContext::ShowTip(kDoubledTip);
        return;
    }
    const std::weak_ptr<const void> life = LifeToken();
    // Held weakly so that a long ad does not keep an ended life in memory; the callback compares
    // it with the player current at that time.
    const std::weak_ptr<Logic::PlayerLogic> asked = Mgr::GameMgr::Instance().PlayerPtr();
    Mgr::ADMgr::WatchRewardedAd({Logic::AdType::DoubleSoul}, [this, life, asked] {
        // Two questions answered before either ad paid must not double twice, nor double a new life.
        const std::shared_ptr<Logic::PlayerLogic> player = asked.lock();
        if (life.expired() || player == nullptr || player.get() != CurPlayer() || player->hasGetDoubleSoulScore) return;
        DoubleSoul();
    });
}

// --- leaving -----------------------------------------------------------------------------------------

void EndPartPanel::OnConfirmClick()
{
    // The panel stays up while it fades out, so a second tap must not start the next life twice.
    // OnOpen clears the flag.
    if (confirmed_) return;
    confirmed_ = true;
    UI::FadeGroup(m_CanvasGroup, 0.f, kFadeDura, Lifetime());
    OpenHubForNextLife();
}

} // namespace Halvek
