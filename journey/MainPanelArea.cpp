// The journey screen between two legs: the walk into the next area and its event, the first event of a
// life, a life resumed on the road or inside an event, and the ways out to the rest and travel screens.

#include "journey/MainPanel.h"

#include "data/ui/FigureClips.h"
#include "journey/EveAreaPartUIGroup.h"
#include "journey/JourneyParas.h"

#include "data/config/CharacterRecords.h"
#include "data/config/EventTreeData.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/ui/TipParas.h"
#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

Logic::PlayerLogic* CurPlayer()
{
    // The player is looked up again on each call and may be null, so the methods here test the
    // result before using it.
    return Mgr::GameMgr::Instance().Player();
}

} // namespace

// --- the area change -----------------------------------------------------------------------------------

void MainPanel::ContinueGo()
{
    // Binding the coroutine to the form's lifetime keeps a wait inside it from resuming on a panel
    // that is gone.
    ContinueGoCor().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

// Plays the short walk between two areas and then hands over to the run. The fade, the walk clip
// and the building animation start together; only the delay holds back the entry into the next
// area.
Engine::Task<> MainPanel::ContinueGoCor()
{
    Mgr::EventMgr::Instance().ExtraInfo.clear();
    // The fade is not awaited. It takes 0.2 s of the 1.3 s walk, so the cards are switched off and
    // the area plate hides while the figure is still walking. The card view is deactivated in the
    // callback because doing it at once would cut the fade short.
    UI::FadeGroup(m_InfoSViewCanvasGroup, 0.f, 0.2f, Lifetime(), [this] {
        SetActive(m_InfoSView, false);
        if (m_AreaPartAnimator) m_AreaPartAnimator->Play("Hide");
    });
    if (m_EveAreaPartUIGroup) m_EveAreaPartUIGroup->ClearEveNpc();
    ChangePlayerAni(UI::FigureClip::kWalk);
    ResetInfoInTravel();
    if (m_EveAreaPartUIGroup) m_EveAreaPartUIGroup->RestartBuildingAni();
    co_await Engine::Delay(kContinueGoWalk);
    // A draw from 0 to 1 picks the standing clip, so each of the two comes up about half the time.
    ChangePlayerAni(Mgr::GameRandom::Engine().Range(0.f, 1.f) < 0.5f ? UI::FigureClip::kIdle : UI::FigureClip::kIdleAlt);
    ChangeEvePart(true);
    CLearInfos();
}

// With false it only brings the card view back. With true it hides the view and lets the run
// choose what comes next; the run answers through the view methods such as StartEndEvent, OpenArea
// or SkipArea.
void MainPanel::ChangeEvePart(bool isArea)
{
    if (!isArea) {
        SetActive(m_InfoSView, true);
        UI::FadeGroup(m_InfoSViewCanvasGroup, 1.f, 0.2f, Lifetime());
        return;
    }
    SetActive(m_InfoSView, false);
    run_.EnterNextArea();
}

void MainPanel::StartEndEvent(const Config::EventTreeData& asset)
{
    if (m_EveAreaPartUIGroup) m_EveAreaPartUIGroup->Open(&asset);
    // The empty finish action selects the default one, EveFinish, so the journey goes on from
    // there when this event ends.
    OccurEvent(&asset, {});
}

void MainPanel::OpenArea(const Config::TerrainData& terrain)
{
    if (m_EveAreaPartUIGroup) m_EveAreaPartUIGroup->Open(&terrain);
}

void MainPanel::SkipArea()
{
    // An area without a stop counts as finished at once, on the same path as an event that has
    // ended.
    EveFinish();
}

void MainPanel::EveFinish()
{
    run_.EveFinish();
}

void MainPanel::OnMainEventOver()
{
    run_.OnMainEventOver();
}

void MainPanel::CreateFirstEvent()
{
    CreateFirstEventCor().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

// The start of the screen: a new life, a life resumed on the road, or one resumed inside an event.
Engine::Task<> MainPanel::CreateFirstEventCor()
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) co_return;
    if (!player->hasTriggerFirstEvent) {
        SetRevertEventOver(true);
        if (m_CanvasGroup) m_CanvasGroup->SetAlpha(1.f);
        ChangePlayerAni(UI::FigureClip::kWalk);
        co_await Engine::Delay(0.8f);
        // The player is fetched again after the wait, since the pointer taken before it may no
        // longer be the current one.
        player = CurPlayer();
        if (player == nullptr) co_return;
        const Config::CharacterTempData* temp = Mgr::ConfigDataMgr::Instance().GetCharTempDataById(player->Id());
        // The key has the continent_terrain form that TriggerEveByTerId writes; -1 for both stands
        // for the time before the first area.
        player->AddOverMainEve("-1_-1");
        const Config::EventTreeData* first = nullptr;
        if (temp != nullptr) {
            int i = Logic::GeneralInfo::Instance().GetFirstEveIndex(player->Id());
            const int n = static_cast<int>(temp->EveAssets.size());
            // An index outside the list is replaced by a random one. With three assets, 0 to 2 are
            // kept and 3 or -1 is redrawn; with an empty list the index becomes -1 and no event is
            // chosen.
            if (i < 0 || i >= n) i = n > 0 ? Mgr::GameRandom::Shared().Range(0, n) : -1;
            if (i >= 0) first = &temp->EveAssets[static_cast<std::size_t>(i)];
        }
        std::string tip;
        if (temp != nullptr && first != nullptr) {
            tip = first->Note;
            if (m_EveAreaPartUIGroup) m_EveAreaPartUIGroup->Open(first);
        }
        RefreshAreaNameInfo(kFirstAreaName);
        SetActive(m_InfoSView, false);
        ChangePlayerAni(Mgr::GameRandom::Engine().Range(0.f, 1.f) < 0.5f ? UI::FigureClip::kIdle : UI::FigureClip::kIdleAlt);
        // The record is copied because the tip's action runs later, and the copy it captures does
        // not depend on the pointer into the character's data.
        std::optional<Config::EventTreeData> record;
        if (first != nullptr) record = *first;
        std::weak_ptr<const void> life = LifeToken();
        Logic::LogicContext::Send("TipPanelShowAreaTip", UI::BaseTipPara().SetInfo(tip).SetAction([this, life, record] {
            // The tip can outlast this panel, so the life token is tested before any member is
            // touched. Without a record nothing starts and hasTriggerFirstEvent stays false.
            if (life.expired() || !record) return;
            OccurEvent(&*record, {});
            if (Logic::PlayerLogic* p = CurPlayer()) {
                // The flag is set only once the event has been started. A life left while the tip
                // is still open therefore comes through the first-event branch again.
                p->hasTriggerFirstEvent = true;
                p->curEventGuid = record->Guid;
                p->LastestEveGuid = record->Guid;
                p->curEventCanReStart = true;
            }
            Mgr::ProfileMgr::Get().Save();
        }));
        ShowAreaInfo();
        Mgr::ProfileMgr::Get().Save();
        co_return;
    }
    if (!player->curEventGuid.empty()) {
        // A saved guid means the life stopped inside an event. The second argument tells whether
        // any options had already been recorded for it, and the callback leads back to the road.
        run_.Events().ResumeEvent(player->curEventGuid, !player->curEventNodeOptions.empty(), [this] { run_.ResumeOnRoad(); });
    } else if (player->IsDead() || player->isTriAbandon || player->_isLastEvent) {
        // A life that ended inside an event shows its end, not the road.
        SetRevertEventOver(true);
        if (m_CanvasGroup) m_CanvasGroup->SetAlpha(1.f);
        ChangeEvePart(false);
        SetRestartButtonState(true);
    } else {
        run_.ResumeOnRoad();
    }
    // The area scene of the saved area: its name, buildings and clock only.
    const Config::ContinentData* continent =
        Mgr::ConfigDataMgr::Instance().GetContinentDataById(player->CurContinentId == -1 ? 0 : player->CurContinentId);
    const Config::TerrainData* terrain = nullptr;
    if (continent != nullptr) {
        const int terId = player->TerrainId == -1 ? 0 : player->TerrainId;
        // The loop must bind by reference: the address of the match is kept after the loop and has
        // to point into the continent's own list.
        for (const auto& t : continent->TerrainDatas)
            if (t.Id == terId) {
                terrain = &t;
                break;
            }
        if (terrain != nullptr && m_EveAreaPartUIGroup) m_EveAreaPartUIGroup->OpenTerrain(*terrain);
    }
    // The fixed first name is used only when both ids are -1, although the scenery then comes from
    // continent 0 and terrain 0. Otherwise the terrain's name is shown, or an empty text when none
    // was found.
    RefreshAreaNameInfo(player->CurContinentId == -1 && player->TerrainId == -1
                            ? std::string(kFirstAreaName)
                            : (terrain != nullptr ? terrain->Name : std::string()));
    ShowAreaInfo();
}

void MainPanel::CreateContinentEve()
{
    SetActive(m_InfoSView, false);
    const Config::ContinentData* continent = Mgr::ConfigDataMgr::Instance().GetRandContinentData();
    if (continent != nullptr && m_EveAreaPartUIGroup) m_EveAreaPartUIGroup->Open(continent);
}

void MainPanel::TriggerEveByTerId(const EvePara& para)
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;
    const Config::TerrainData* terrain = Mgr::ConfigDataMgr::Instance().GetTerrainDataById(para.ContinentId, para.TerrainId);
    player->CurContinentId = para.ContinentId;
    player->TerrainId = para.TerrainId;
    // Records the area as visited under a joined key; continent 2 and terrain 5 give "2_5".
    player->AddOverMainEve(std::to_string(para.ContinentId) + "_" + std::to_string(para.TerrainId));
    if (m_EveAreaPartUIGroup) m_EveAreaPartUIGroup->Open(terrain);
}

void MainPanel::GoToRestPanel()
{
    GoToRestPanelCor().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

Engine::Task<> MainPanel::GoToRestPanelCor()
{
    ChangePlayerAni(UI::FigureClip::kWalk);
    co_await Engine::Delay(1.f);
    OpenInPlaceOfJourney("RestPanel");
}

void MainPanel::OnRestStopClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    // A click counts only while a leg is being walked and is not already paused; otherwise just
    // the sound plays.
    if (!IsTravel() || IsPauseTravel()) return;
    // Marks this pause as the rest stop's own, so that it can be told from other pauses through
    // IsRestStopPause.
    restStopPause_ = true;
    ChangeTravelPauseState(true);
    GoToRestPanel();
}

void MainPanel::ChangeToTravelPanel()
{
    OpenInPlaceOfJourney("TravelPanel");
}

// Covers the screen, then opens `form` and closes the journey screen.
void MainPanel::OpenInPlaceOfJourney(const std::string& form)
{
    auto* ui = CoreHotFix::UI();
    if (ui == nullptr) return;
    // The swap happens in the transition's middle action, when the screen is covered. The action
    // captures only the form name, not the panel, because it closes that very panel, and it asks
    // for the UI manager anew since it runs later.
    ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetMidAc([form] {
        Logic::UIChannel::Current().OpenForm(form, {});
        if (auto* manager = CoreHotFix::UI()) manager->Close<MainPanel>();
    }));
}

void MainPanel::RefreshAreaNameInfo(const std::string& info)
{
    SetText(m_AreaNameText, info);
}

void MainPanel::ShowAreaInfo()
{
    if (m_AreaPartAnimator) m_AreaPartAnimator->Play("Show");
}

} // namespace Halvek
