/*
 * Shows one area of the journey as a set of buildings and starts the main event that belongs to
 * it. An open payload or a UI message leads to a Refresh overload or CreateAimContinentEve, which
 * names the area in the main panel and hands CreateBuilding a callback; once the set stands, that
 * callback picks the event and raises the area tip, whose action sends the event on. Sets load
 * asynchronously, so _curBuildingArea holds the one on show while buildSerial_ tells the newest
 * request from overtaken ones. InstallField has to run before OnInit, because OnInit skips the
 * clock and the Leave listener when they are unbound.
 */
#include "journey/EveAreaPartUIGroup.h"

#include "journey/BaseBuilding.h"
#include "journey/Clock.h"
#include "journey/EveNpc.h"
#include "journey/JourneyParas.h"
#include "journey/MainPanel.h"

#include "data/config/TravelRecords.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/ui/TipParas.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "events/ui/PanelFades.h"
#include "framework/ui/TemplateInstance.h"

#include <algorithm>
#include <cmath>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;
using Corvale::Framework::Runtime::HotFix::UI::TemplateInstance;

// Can be null, so each caller in this file checks the result before reading it.
Logic::PlayerLogic* CurPlayer()
{
    return Logic::LogicContext::Player();
}

// Called when std::any_cast finds another type than the handler expects; the message is then
// dropped without changing anything. An empty payload is reported with the type name of void.
void WrongPayload(const char* key, const std::any& payload)
{
    Engine::Log::Warning(std::string(key) + " 的参数类型不对（" + payload.type().name() + "），已忽略");
}

// Used in log texts only: Id 12 with the name "A" gives "12_A".
std::string TerrainLabel(const Config::TerrainData& terrain)
{
    return std::to_string(terrain.Id) + "_" + terrain.Name;
}

// The payload as a pointer into the configuration, const or not.
template <class T>
const T* RecordOf(const std::any& payload)
{
    // std::any_cast matches the stored type exactly and does not add const, so a payload stored as
    // T* would be missed by the first cast alone.
    if (auto* p = std::any_cast<const T*>(&payload)) return *p;
    if (auto* p = std::any_cast<T*>(&payload)) return *p;
    return nullptr;
}

// Tests the type and not the pointer: a stored null record still counts as held. OnOpen therefore
// picks the matching Refresh overload, and that overload deals with the null.
template <class T>
bool HoldsRecord(const std::any& payload)
{
    return std::any_cast<const T*>(&payload) != nullptr || std::any_cast<T*>(&payload) != nullptr;
}

// The set of a terrain type: a village, a forest clearing, or a town for anything else.
BaseBuilding* AddSet(Engine::GameObject* instance, Config::TerrainType type)
{
    // A set component already on the template instance is reused; adding a second one would leave
    // two of them driving the same objects.
    switch (type) {
    case Config::TerrainType::Village: {
        auto* set = instance->GetComponent<VillageBuilding>();
        return set != nullptr ? set : instance->AddComponent<VillageBuilding>();
    }
    case Config::TerrainType::Forest: {
        auto* set = instance->GetComponent<ForestBuilding>();
        return set != nullptr ? set : instance->AddComponent<ForestBuilding>();
    }
    default: {
        auto* set = instance->GetComponent<CityBuilding>();
        return set != nullptr ? set : instance->AddComponent<CityBuilding>();
    }
    }
}

// Has to map types the same way as AddSet, including the fallback to the town. A terrain type
// added to only one of the two would load one set's template and put another set's component on
// it.
const char* TemplateOf(Config::TerrainType type)
{
    switch (type) {
    case Config::TerrainType::Village: return VillageBuilding::kTemplate;
    case Config::TerrainType::Forest: return ForestBuilding::kTemplate;
    default: return CityBuilding::kTemplate;
    }
}

} // namespace

// --- the group's life ----------------------------------------------------------------------------------

void EveAreaPartUIGroup::InstallField()
{
    // Each binding may stay null, and the methods below test for that before use, so the group
    // still works with a template that lacks one of these children.
    m_CanvasGroup = OwnCanvasGroup();
    if (Engine::GameObject* clock = BindChild("Clock")) {
        m_ClockClock = clock->GetComponent<Clock>();
        if (m_ClockClock == nullptr) m_ClockClock = clock->AddComponent<Clock>();
    }
    m_EveNpcArea = BindChild("EveNpcArea");
    // Leave is bound twice: the object to show and hide it in ChangeLeaveState, the button to
    // listen for its click.
    m_Leave = BindChild("Leave");
    m_LeaveButton = BindField<Engine::Button>("Leave");
    m_BuildingArea = BindField<Engine::RectTransform>("BuildingArea");
}

void EveAreaPartUIGroup::InitSubUIGroup(const std::any& userData)
{
    UIGroupBase::InitSubUIGroup(userData);
}

void EveAreaPartUIGroup::UpdateSubUIGroup()
{
    UIGroupBase::UpdateSubUIGroup();
}

void EveAreaPartUIGroup::OpenSubUIGroup(const std::any& userData)
{
    UIGroupBase::OpenSubUIGroup(userData);
}

void EveAreaPartUIGroup::DisposeSubUIGroup()
{
    UIGroupBase::DisposeSubUIGroup();
}

void EveAreaPartUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    // Payloads expected by the handlers: EvePara for CreateAimContinentEve, float for SetCurTime,
    // bool for ChangeLeaveState and SetClockState. The other two ignore theirs.
    RegisterUIMessageReceiver("EveAreaPartRefreshEveByTime", &EveAreaPartUIGroup::OnRefreshEveByTime);
    RegisterUIMessageReceiver("EveAreaPartCreateAimContinentEve", &EveAreaPartUIGroup::OnCreateAimContinentEve);
    RegisterUIMessageReceiver("EveAreaPartClearEveNpc", &EveAreaPartUIGroup::OnClearEveNpc);
    RegisterUIMessageReceiver("EveAreaPartSetCurTime", &EveAreaPartUIGroup::OnSetCurTime);
    RegisterUIMessageReceiver("EveAreaPartChangeLeaveState", &EveAreaPartUIGroup::OnChangeLeaveState);
    RegisterUIMessageReceiver("EveAreaPartSetClockState", &EveAreaPartUIGroup::OnSetClockState);
    if (m_ClockClock != nullptr) m_ClockClock->Init();
    if (m_LeaveButton != nullptr) m_LeaveButton->OnClick().AddListener([this] { OnLeaveClick(); });
}

// With a payload that is none of the three record types, only the clock is set and the group faded
// in; the set and the figures stay as they were.
void EveAreaPartUIGroup::OnOpen(const std::any& userData)
{
    UIGroupBase::OnOpen(userData);
    SetCurTime(kOpenTime);
    if (HoldsRecord<Config::ContinentData>(userData)) {
        Refresh(RecordOf<Config::ContinentData>(userData));
    } else if (HoldsRecord<Config::EventTreeData>(userData)) {
        Refresh(RecordOf<Config::EventTreeData>(userData));
    } else if (HoldsRecord<Config::TerrainData>(userData)) {
        Refresh(RecordOf<Config::TerrainData>(userData));
    }
    FadeIn();
}

void EveAreaPartUIGroup::OnClose(const std::any& userData)
{
    UIGroupBase::OnClose(userData);
    // Stops the clock while the group is closed; the next FadeIn releases it again when its fade
    // is done.
    if (m_ClockClock != nullptr) m_ClockClock->CanRotate = false;
}

void EveAreaPartUIGroup::FadeIn()
{
    if (m_CanvasGroup == nullptr) return;
    // Ends a fade still running on this group, so that two tweens don't write the same alpha when
    // OnOpen and OpenTerrain follow each other closely.
    Engine::Tween::Kill(m_CanvasGroup);
    UI::FadeGroup(m_CanvasGroup, 1.f, kFadeDura, Lifetime(), [this] {
        // The clock is released only at the end of the fade, so the time set by the caller stands
        // still until the area is fully visible.
        if (m_ClockClock != nullptr) m_ClockClock->CanRotate = true;
    });
}

// --- message handlers ----------------------------------------------------------------------------------

void EveAreaPartUIGroup::OnRefreshEveByTime(const std::any&) {}

void EveAreaPartUIGroup::OnCreateAimContinentEve(const std::any& userData)
{
    if (const auto* para = std::any_cast<EvePara>(&userData)) return CreateAimContinentEve(*para);
    WrongPayload("EveAreaPartCreateAimContinentEve", userData);
}

void EveAreaPartUIGroup::OnClearEveNpc(const std::any&)
{
    ClearEveNpc();
}

void EveAreaPartUIGroup::OnSetCurTime(const std::any& userData)
{
    // Needs an exact float: a payload sent as 6 or 6.0 holds an int or a double and ends in
    // WrongPayload instead of being converted.
    if (const auto* aim = std::any_cast<float>(&userData)) return SetCurTime(*aim);
    WrongPayload("EveAreaPartSetCurTime", userData);
}

void EveAreaPartUIGroup::OnChangeLeaveState(const std::any& userData)
{
    if (const auto* state = std::any_cast<bool>(&userData)) return ChangeLeaveState(*state);
    WrongPayload("EveAreaPartChangeLeaveState", userData);
}

void EveAreaPartUIGroup::OnSetClockState(const std::any& userData)
{
    if (const auto* state = std::any_cast<bool>(&userData)) return SetClockState(*state);
    WrongPayload("EveAreaPartSetClockState", userData);
}

void EveAreaPartUIGroup::OnLeaveClick()
{
    // The button is hidden before the message goes out. In the reverse order, a receiver that
    // shows Leave again while handling the message would have its change undone.
    UI::PlayClick(kLeaveSound);
    ChangeLeaveState(false);
    Logic::LogicContext::Send("MainPanelContinueGo");
}

// --- opening on an area --------------------------------------------------------------------------------

void EveAreaPartUIGroup::Refresh(const Config::ContinentData* data)
{
    ClearEveNpc();
    if (data == nullptr) return;
    // Collects addresses of the configuration's own elements, which is why the loop below goes by
    // reference: the chosen pointer is used again in the callback after the set has loaded, when a
    // loop copy would be long gone.
    std::vector<const Config::TerrainData*> met;
    for (const Config::TerrainData& terrain : data->TerrainDatas)
        if (terrain.JudgeHasOccured()) met.push_back(&terrain);
    if (const Config::TerrainData* terrain = Mgr::GameMgr::GetRandData(met)) Refresh(terrain);
}

// Shows a bare town, without a building list, under the event's Note. The null callback means that
// no area event starts from here.
void EveAreaPartUIGroup::Refresh(const Config::EventTreeData* data)
{
    ClearEveNpc();
    if (data == nullptr) return;
    Logic::LogicContext::Send("MainPanelRefreshAreaNameInfo", data->Note);
    CreateBuilding({}, Config::TerrainType::City, nullptr);
}

void EveAreaPartUIGroup::Refresh(const Config::TerrainData* data)
{
    if (data == nullptr) return;
    Logic::LogicContext::Send("MainPanelRefreshAreaNameInfo", data->Name);
    const Logic::PlayerLogic* player = CurPlayer();
    // A TerrainId of -1 puts the player in the town set whatever the terrain's own type is;
    // without a player the terrain's type decides.
    const Config::TerrainType type = player != nullptr && player->TerrainId == -1 ? Config::TerrainType::City : data->TerrainType;
    // The callback may run long after this call, so it holds a weak token and checks it before
    // touching this group.
    std::weak_ptr<const void> life = LifeToken();
    CreateBuilding(data->Buildings, type, [this, life, data] {
        if (!life.expired()) StartAreaEvent(data);
    });
}

// Shows an area without starting its event: the callback is null, so StartAreaEvent isn't reached.
// The scene object is activated first, as the group may be hidden when this is called.
void EveAreaPartUIGroup::OpenTerrain(const Config::TerrainData& terrain)
{
    if (Engine::GameObject* o = SceneObject()) o->SetActive(true);
    Logic::LogicContext::Send("MainPanelRefreshAreaNameInfo", terrain.Name);
    const Logic::PlayerLogic* player = CurPlayer();
    const Config::TerrainType type =
        player != nullptr && player->TerrainId == -1 ? Config::TerrainType::City : terrain.TerrainType;
    CreateBuilding(terrain.Buildings, type, nullptr);
    SetCurTime(kOpenTime);
    FadeIn();
}

// Keeps the choice stable within a life: a valid MainEveIndex wins over the new draw, otherwise
// the draw is stored. With three events, a stored 1 returns the second one even if 2 was drawn,
// while a stored 5 is out of range and gets replaced. An empty list stores -1 and returns null.
const Config::EventTreeData* EveAreaPartUIGroup::ChooseMainEvent(const Config::EventGroup& group)
{
    const auto& list = group.MainEventGroup;
    Logic::PlayerLogic* player = CurPlayer();
    const int count = static_cast<int>(list.size());
    // Drawn before the stored index is looked at, so a non-empty list takes one number from the
    // shared random source on each call. Moving the draw below the check would shift later results
    // of that source.
    const int drawn = count > 0 ? Mgr::GameRandom::Shared().Range(0, count) : -1;
    if (player == nullptr) return drawn >= 0 ? &list[static_cast<std::size_t>(drawn)] : nullptr;
    if (player->MainEveIndex >= 0 && player->MainEveIndex < count) return &list[static_cast<std::size_t>(player->MainEveIndex)];
    player->MainEveIndex = drawn;
    return drawn >= 0 ? &list[static_cast<std::size_t>(drawn)] : nullptr;
}

// Runs once the set is in place and ends in one of three ways: the event is recorded and
// announced, the journey goes on through GoOnWithoutMainEvent, or nothing happens because there is
// no terrain, no player or no area yet.
void EveAreaPartUIGroup::StartAreaEvent(const Config::TerrainData* terrain)
{
    Logic::PlayerLogic* player = CurPlayer();
    if (terrain == nullptr || player == nullptr) return;
    if (terrain->EventGroups.empty()) {
        Engine::Log::Warning(TerrainLabel(*terrain) + " 没有事件组，旅途继续");
        GoOnWithoutMainEvent();
        return;
    }
    // The result is used directly as an index, which relies on Range leaving out its upper bound;
    // the empty list was turned away above.
    const Config::EventGroup& group = terrain->EventGroups[static_cast<std::size_t>(
        Mgr::GameRandom::Shared().Range(0, static_cast<int>(terrain->EventGroups.size())))];
    // Comes before the check for the first area, so MainEveIndex may already be set when that
    // check returns.
    const Config::EventTreeData* mainEvent = ChooseMainEvent(group);
    if (mainEvent == nullptr) {
        Engine::Log::Error(Engine::Format(kNoMainEveError, TerrainLabel(*terrain)));
        // ChooseMainEvent has just written -1 to MainEveIndex, so the player did change although
        // no event was found.
        Mgr::ProfileMgr::Get().Save();
        GoOnWithoutMainEvent();
        return;
    }
    // Before the first area of a life nothing is announced.
    if (player->TerrainId == -1 && player->CurContinentId == -1) return;
    const auto& occured = player->occuredEvent;
    if (std::find(occured.begin(), occured.end(), mainEvent->Guid) != occured.end()) {
        Engine::Log::Warning(TerrainLabel(*terrain) + " 的主线事件 " + mainEvent->Guid + " 已经发生过，旅途继续");
        GoOnWithoutMainEvent();
        return;
    }
    // Recorded when announced, not when played: from here on, the check above sends a further
    // visit with the same event straight on.
    player->occuredEvent.push_back(mainEvent->Guid);
    // With an event already current, the unlocking and the tip are left out, but the area info is
    // still shown and the player saved.
    if (player->curEventGuid.empty()) {
        if (!group.NormalEvents.empty()) {
            std::vector<std::string> guids;
            for (const Config::EventTreeData& normal : group.NormalEvents) guids.push_back(normal.Guid);
            player->AddUnlockEvent(guids);
        }
        ShowAreaTip(*terrain, *mainEvent);
    }
    Logic::LogicContext::Send("MainPanelShowAreaInfo");
    Mgr::ProfileMgr::Get().Save();
}

void EveAreaPartUIGroup::GoOnWithoutMainEvent()
{
    if (m_Parent != nullptr) m_Parent->EveFinish();
}

void EveAreaPartUIGroup::ShowAreaTip(const Config::TerrainData& terrain, const Config::EventTreeData& mainEvent)
{
    const Logic::PlayerLogic* player = CurPlayer();
    const std::string month = player != nullptr ? player->GetMonthInfo() : std::string();
    // The tip's action can run much later, so it carries its own copy of the event instead of a
    // reference to the caller's.
    Config::EventTreeData record = mainEvent;
    Logic::LogicContext::Send("TipPanelShowAreaTip",
                              UI::BaseTipPara().SetInfo(Engine::Format(kAreaTipFormat, month, terrain.Name)).SetAction([record] {
                                  Logic::LogicContext::Send("MainPanelOccurEvent", record);
                              }));
}

// Goes to the area named by the message. Unlike Refresh it keeps the terrain's own type even at
// TerrainId -1, and its callback neither checks nor extends occuredEvent. An unknown continent or
// terrain id changes nothing.
void EveAreaPartUIGroup::CreateAimContinentEve(const EvePara& para)
{
    const Config::ContinentData* continent = Mgr::ConfigDataMgr::Instance().GetContinentDataById(para.ContinentId);
    if (continent == nullptr) return;
    const Config::TerrainData* terrain = nullptr;
    for (const Config::TerrainData& t : continent->TerrainDatas) {
        if (t.Id == para.TerrainId) {
            terrain = &t;
            break;
        }
    }
    if (terrain == nullptr) return;
    Logic::LogicContext::Send("MainPanelRefreshAreaNameInfo", terrain->Name);
    CreateBuilding(terrain->Buildings, terrain->TerrainType, [terrain] {
        if (terrain->EventGroups.empty()) return;
        const Config::EventGroup& group = terrain->EventGroups[static_cast<std::size_t>(
            Mgr::GameRandom::Shared().Range(0, static_cast<int>(terrain->EventGroups.size())))];
        if (group.MainEventGroup.empty()) {
            Engine::Log::Error(Engine::Format(kNoMainEveError, TerrainLabel(*terrain)));
            return;
        }
        if (const Config::EventTreeData* mainEvent = ChooseMainEvent(group)) ShowAreaTip(*terrain, *mainEvent);
    });
}

// --- the buildings -------------------------------------------------------------------------------------

void EveAreaPartUIGroup::CreateBuilding(const std::vector<int>& buildings, Config::TerrainType type,
                                        std::function<void()> extraAc)
{
    // A set of the same type is refilled in place and the callback runs before this method
    // returns. Another type removes the old set and loads a new one, so callers can't count on the
    // callback being either immediate or delayed.
    if (BaseBuilding* shown = _curBuildingArea.Get()) {
        if (shown->CurType == type) {
            shown->RefreshBuilding(buildings);
            if (extraAc) extraAc();
            return;
        }
        shown->DestroySelf();
        _curBuildingArea = {};
    }
    // The serial is raised for each load, which makes loads still under way outdated. Binding to
    // the group's lifetime ties the task to it, since nobody awaits the result.
    CreateBuildingCor(buildings, type, std::move(extraAc), ++buildSerial_)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .Forget();
}

// Takes the list and the callback by value, because references to the caller's arguments would
// dangle after the first suspension.
Engine::Task<> EveAreaPartUIGroup::CreateBuildingCor(std::vector<int> buildings, Config::TerrainType type,
                                                     std::function<void()> extraAc, int serial)
{
    const char* name = TemplateOf(type);
    if (m_BuildingArea == nullptr) {
        Engine::Log::Error(std::string("EveAreaPart: no way to build the set ") + name);
        co_return;
    }
    const TemplateInstance made = co_await InstantiateTemplate(name, m_BuildingArea->GetGameObject());
    Engine::GameObject* instance = made.Get();
    // A newer request (another area in the meantime) has the scene now.
    if (serial != buildSerial_) {
        // The overtaken instance already hangs under m_BuildingArea and has to go, or two sets
        // would stand in one scene. Example: request 1 is loading when request 2 raises
        // buildSerial_ to 2; when 1 arrives, 1 != 2 and it is destroyed.
        if (instance != nullptr) Engine::GameObject::Destroy(instance);
        co_return;
    }
    if (instance == nullptr) co_return;
    BaseBuilding* set = AddSet(instance, type);
    set->InitComponent();
    set->RefreshBuilding(buildings);
    // Stored before the wait, so a request of the same type made while the set is still arriving
    // refills it instead of loading another.
    _curBuildingArea = Engine::Ref<BaseBuilding>(set);
    // Holds the callback back for the time the set itself asks for, so the area event starts after
    // its arrival.
    co_await Engine::Delay(set->ArriveWait());
    if (extraAc) extraAc();
}

// Null while a set is loading, since CreateBuilding drops the old one before the new one is there.
BaseBuilding* EveAreaPartUIGroup::CurBuildingArea() const
{
    return _curBuildingArea.Get();
}

void EveAreaPartUIGroup::RestartBuildingAni()
{
    if (BaseBuilding* shown = _curBuildingArea.Get()) shown->RestartBuildingAni();
}

// --- the clock and the Leave button --------------------------------------------------------------------

void EveAreaPartUIGroup::SetCurTime(float aim)
{
    if (m_ClockClock != nullptr) m_ClockClock->SetCurTime(aim);
}

void EveAreaPartUIGroup::SetClockState(bool state)
{
    if (m_ClockClock != nullptr) m_ClockClock->CanRotate = state;
}

void EveAreaPartUIGroup::ChangeLeaveState(bool state)
{
    if (m_Leave != nullptr) m_Leave->SetActive(state);
}

// --- the event figures ---------------------------------------------------------------------------------

void EveAreaPartUIGroup::ClearEveNpc()
{
    // Taken out first: a figure walking off may not be walked off twice.
    std::vector<Engine::Ref<EveNpc>> figures = std::move(_eveNpc);
    _eveNpc.clear();
    // The member list is already empty here, so code that reaches this group again from HideAni
    // finds no figures to handle.
    for (auto it = figures.rbegin(); it != figures.rend(); ++it)
        if (EveNpc* npc = it->Get()) npc->HideAni();
}

void EveAreaPartUIGroup::CheckEveClockTime(Config::ClockTimeType type)
{
    // Runs backwards because erasing moves the later entries down. With three figures, erasing
    // index 1 moves the last one from 2 to 1, and that one has been checked already; a forward
    // loop would skip it.
    for (std::size_t i = _eveNpc.size(); i-- > 0;) {
        EveNpc* npc = _eveNpc[i].Get();
        if (npc == nullptr) {
            _eveNpc.erase(_eveNpc.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A true result takes the figure off the list, so later checks and ClearEveNpc no longer
        // reach it.
        if (npc->CheckClockTime(type)) _eveNpc.erase(_eveNpc.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// An event without clock times fits any time; otherwise the given time has to be in its list.
bool EveAreaPartUIGroup::JudgeClockHelp(const Config::EventTreeData* data, Config::ClockTimeType type)
{
    if (data == nullptr) return false;
    if (data->ClockTimeTypes.empty()) return true;
    return std::find(data->ClockTimeTypes.begin(), data->ClockTimeTypes.end(), type) != data->ClockTimeTypes.end();
}

bool EveAreaPartUIGroup::JudgeEveNpcExist(const std::string& guid) const
{
    return std::any_of(_eveNpc.begin(), _eveNpc.end(), [&guid](const Engine::Ref<EveNpc>& ref) {
        const EveNpc* npc = ref.Get();
        return npc != nullptr && npc->JudgeSameEve(guid);
    });
}

// True when another listed figure stands nearer than `distance`; the figure itself is left out, so
// it may already be in the list. The limit is exclusive: figures at (0, 0) and (30, 40) are 50
// apart, which counts as too near for 60 but not for 50.
bool EveAreaPartUIGroup::JudgeNpcPos(const EveNpc* npc, float distance) const
{
    if (npc == nullptr || npc->Transform() == nullptr) return false;
    const Engine::Vector2 at = npc->Transform()->AnchoredPosition();
    return std::any_of(_eveNpc.begin(), _eveNpc.end(), [&](const Engine::Ref<EveNpc>& ref) {
        const EveNpc* other = ref.Get();
        if (other == nullptr || other == npc || other->Transform() == nullptr) return false;
        const Engine::Vector2 p = other->Transform()->AnchoredPosition();
        return std::hypot(p.x - at.x, p.y - at.y) < distance;
    });
}

} // namespace Halvek
