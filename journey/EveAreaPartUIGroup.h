#pragma once

#include "data/config/ConfigEnums.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "framework/ui/UIGroupOf.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
} // namespace Engine

namespace Halvek {

namespace Config {
struct ContinentData;
struct EventGroup;
struct EventTreeData;
struct TerrainData;
} // namespace Config

class BaseBuilding;
class Clock;
class EveNpc;
class MainPanel;
struct EvePara;

// The area scene of the journey screen: the buildings of the area reached (a town, a village or a forest
// clearing), the clock, the event figures and the Leave button. Opened on a terrain it names the area,
// builds its buildings, then draws the area's event group and main event, queues the group's other
// events, saves, and announces the area; the main event starts when the announcement is closed. It also
// opens on a single event record (the first and the last event of a life) and on a continent.
class EveAreaPartUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<MainPanel> {
public:
    static constexpr float kOpenTime = 6.f;
    static constexpr float kFadeDura = 0.2f;
    static constexpr int kLeaveSound = 2;
    static constexpr const char* kAreaTipFormat = "西行{0}\n行至{1}地界";
    static constexpr const char* kNoMainEveError = "{0}未配置主线事件";

    // --- the group's life
    void InstallField() override;
    void InitSubUIGroup(const std::any& userData) override;
    void UpdateSubUIGroup() override;
    void OpenSubUIGroup(const std::any& userData) override;
    void OnInit(const std::any& userData) override;
    void DisposeSubUIGroup() override;
    // The payload is a `const Config::ContinentData*`, `const Config::EventTreeData*` or
    // `const Config::TerrainData*` into the configuration; anything else only resets the clock and fades in.
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData) override;

    // --- opening on an area
    // A terrain of the continent whose main event has already been met in this life.
    void Refresh(const Config::ContinentData* data);
    // The first or the last event of a life: a town named after the record; the event starts elsewhere.
    void Refresh(const Config::EventTreeData* data);
    // A new area: its name, buildings, event group, main event, queue, save and announcement.
    void Refresh(const Config::TerrainData* data);
    // A life resumed on the road: only the name, the buildings and the clock come back.
    void OpenTerrain(const Config::TerrainData& terrain);
    // A given area (the continent and terrain ids): name, buildings and the announced main event, with
    // nothing recorded, queued or saved.
    void CreateAimContinentEve(const EvePara& para);

    // --- the buildings
    // Keeps the shown set when its type is `type` (then `extraAc` runs at once); otherwise replaces it
    // by the type's set, and runs `extraAc` once that set has arrived and had time to come in.
    void CreateBuilding(const std::vector<int>& buildings, Config::TerrainType type, std::function<void()> extraAc);
    // The shown set plays its entrance again.
    void RestartBuildingAni();

    // --- the clock and the Leave button
    void SetCurTime(float aim);
    void SetClockState(bool state);
    void ChangeLeaveState(bool state);

    // --- the event figures
    // Every figure walks off (last to first).
    void ClearEveNpc();
    // The figures whose times of day exclude `type` walk off.
    void CheckEveClockTime(Config::ClockTimeType type);
    // Whether an event may appear at that time of day: not without a record; always without times.
    static bool JudgeClockHelp(const Config::EventTreeData* data, Config::ClockTimeType type);
    bool JudgeEveNpcExist(const std::string& guid) const;
    // Whether another figure stands within `distance` of `npc`.
    bool JudgeNpcPos(const EveNpc* npc, float distance) const;

    // --- what tests look at
    Clock* GetClock() const { return m_ClockClock; }
    BaseBuilding* CurBuildingArea() const;
    Engine::GameObject* LeaveObject() const { return m_Leave; }
    Engine::GameObject* EveNpcArea() const { return m_EveNpcArea; }
    std::vector<Engine::Ref<EveNpc>>& EveNpcs() { return _eveNpc; }

private:
    void OnRefreshEveByTime(const std::any& userData);
    void OnCreateAimContinentEve(const std::any& userData);
    void OnClearEveNpc(const std::any& userData);
    void OnSetCurTime(const std::any& userData);
    void OnChangeLeaveState(const std::any& userData);
    void OnSetClockState(const std::any& userData);
    void OnLeaveClick();
    // Fades the scene in; once it is shown the clock may turn.
    void FadeIn();
    // The main event of a group: the entry at the player's MainEveIndex when that lies within the list,
    // else the drawn one, whose index is then kept. Null for an empty list.
    static const Config::EventTreeData* ChooseMainEvent(const Config::EventGroup& group);
    // The main-event step of a new area, once its buildings stand.
    void StartAreaEvent(const Config::TerrainData* terrain);
    // The journey would stall here: go on with the queued events or the next leg.
    void GoOnWithoutMainEvent();
    static void ShowAreaTip(const Config::TerrainData& terrain, const Config::EventTreeData& mainEvent);
    Engine::Task<> CreateBuildingCor(std::vector<int> buildings, Config::TerrainType type, std::function<void()> extraAc,
                                     int serial);

    Engine::CanvasGroup* m_CanvasGroup = nullptr;
    Clock* m_ClockClock = nullptr;
    Engine::GameObject* m_EveNpcArea = nullptr;
    Engine::GameObject* m_Leave = nullptr;
    Engine::Button* m_LeaveButton = nullptr;
    Engine::RectTransform* m_BuildingArea = nullptr;

    std::vector<Engine::Ref<EveNpc>> _eveNpc;
    Engine::Ref<BaseBuilding> _curBuildingArea;
    // Counts the building requests, so that a set arriving after a newer request is dropped.
    int buildSerial_ = 0;
};

} // namespace Halvek
