#pragma once

#include "framework/ui/UIFormRoot.h"

#include "data/logic/LogicEnums.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class SkeletonFigure;
class Text;
} // namespace Engine

namespace Halvek {

namespace Logic {
class CharacterLogic;
class PartnerLogic;
class PlayerLogic;
} // namespace Logic
namespace Event {
class ETNode;
class EventTree;
class EventTreeController;
} // namespace Event

class AttrInfo;
class AttrIntroductionPageUIGroup;
class CharacterUI;
class EveAreaPartUIGroup;
class GroundUIGroup;
class InfoTitleUI;
class InfoUI;
class PlayerUI;
struct ContinueEvePara;
struct EvePara;
struct TakeMisPara;

// Something on the road that comes towards the pilgrim: the road items and the area marker. The road
// widgets come in a later version; until then the area marker is kept as its distance to the pilgrim,
// and reaching the pilgrim runs its finish action.
class BaseTravelItem {
public:
    virtual ~BaseTravelItem() = default;
    // Road units still to cover before it reaches the pilgrim.
    float distance = 0;
    std::function<void()> finish;
    // The leg it was made for; an item of an earlier leg never acts on a later one.
    int leg = 0;
};

class TravelArea final : public BaseTravelItem {};

// The journey screen: the one form on which a life is played. It walks the travel legs (its per-frame
// step), shows the weather and the ground, the attributes, the name and the title, and is driven by
// the other screens and the event graphs through its message keys.
class MainPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* UIPrefabName = "MainPanel";

    // --- constants of the road
    static constexpr float kLegLength = 7700.f;
    static constexpr float kLegWalkCap = 9000.f;
    static constexpr int kMonthDistance = 640;
    static constexpr float kRainstormMonthRate = 1.15f;
    static constexpr int kItemDistance = 1280;
    static constexpr int kFatigueBaseCost = 700;
    static constexpr int kFatiguePartnerCost = 100;
    static constexpr float kRoadSpeed = 320.f;
    static constexpr float kWeatherInterval = 10.f;
    static constexpr float kFirstTalkInterval = 5.f;
    static constexpr float kBannerDura = 0.2f;
    static constexpr float kWalkGroundSpeed = 1.5f;
    static constexpr float kContinueGoWalk = 1.3f;
    static constexpr int kClickSound = 13;
    static constexpr int kMainEventFatigue = 10;
    static constexpr int kAttrPageSortOffset = 20;

    static constexpr const char* kMonthBannerFormat = "西行{0}，距离灵山{1}里";
    static constexpr const char* kMonthBannerTravelFormat = "西行{0}，{1}";
    static constexpr const char* kDistanceFormat = "距离灵山{0}里";
    static constexpr const char* kReEventAsk = "是否看广告起死回生，回到过去";
    static constexpr const char* kOverRestEveAsk = "是否看广告恢复体力继续旅行";
    static constexpr const char* kFirstAreaName = "唐城";
    static constexpr const char* kSandstormTipTail = "生效，体力消耗{0}{1}%";

    // The static flag of the replay of a saved event (kept by the event layer's replay record).
    static bool RevertEventOver();
    static void SetRevertEventOver(bool value);

    MainPanel();
    ~MainPanel() override;

    // --- the form's life
    void InstallField() override;
    void InitSubUIGroup(const std::any& userData) override;
    void UpdateSubUIGroup() override;
    void OpenSubUIGroup(const std::any& userData) override;
    void OnInit(const std::any& userData) override;
    void OnUpdate() override;
    void DisposeSubUIGroup() override;
    void OnOpen(const std::any& userData) override;
    void OnSortOrderChanged(int sortOrder) override;

    bool IsTravel() const { return _isTravel; }
    bool IsPauseTravel() const { return _isPauseTravel; }
    void SetIsPauseTravel(bool value) { _isPauseTravel = value; }

    // --- travel legs
    void StartTravel();
    void ResetTravelPara();
    void ResetInfoInTravel();
    void Travelling();
    // One moving frame of the leg with this scaled delta time (what Travelling runs each frame).
    void Travelling(float dt);
    bool CostFatigueOnTravel(int dis);
    void ShowMonthBkg(std::function<void()> cb = {});
    void HideMonthBkg();
    void TriggerRestEvent();
    void ChangeTravelPauseState(bool state);
    void OverTravel();

    // --- road items (the widgets come later; the area marker ends the leg)
    void CreateRandTravelItem(std::function<void()> finishAc = {});
    void CreateTravelArea(float offset, std::function<void()> finishAc);
    void RefreshTravelItemPos(float dt);
    void ClearTravelItem();
    void RemoveTravelItem(BaseTravelItem* item);

    // --- weather
    void InitWeather();
    void ChangeWeather(WeatherType type);
    void RefreshChangeWeather(float dt);
    void DebugWeather();
    void SetWeatherSort(int order);

    // --- attribute bar and names
    void InitAttr();
    void RefreshAttrInfo();
    void RefreshNameAndTitle();
    void RefreshName(Logic::CharacterLogic* c);
    void ShowUpgradeTip(Logic::CharacterLogic* c);

    // --- party figures (the player's figure; the partners' figures come later)
    void RefreshCharacter();
    void RefreshPlayerIcon();
    void RefreshPlayerUI();
    void SetCharacterOrder(int order);
    void ChangePlayerAni(const std::string& ani);
    void ChangePartnerAni(const std::string& ani);
    void ChangeWalkAniSpeed(float rate);
    void SetDieAni();
    void CatchPartner(const std::vector<Logic::PartnerLogic*>& partners);
    void CatchAimPartner(Logic::CharacterLogic* c);
    void CatchAimPartner(int id);
    void ShowGetPartnerEffect();
    void ShowRandPartnerDialog();
    void ShowFirstPartnerWord();

    // --- the area and the events (the story of an area comes in a later version)
    void ContinueGo();
    void ChangeEvePart(bool isArea);
    void EveFinish();
    void OnMainEventOver();
    void CreateFirstEvent();
    void CreateContinentEve();
    void TriggerEveByTerId(const EvePara& para);
    void RefreshAreaNameInfo(const std::string& info);
    void ShowAreaInfo();
    void ContinueEvent(int index);
    void ContinueEvent(const ContinueEvePara& para);
    void OccurEvent(Event::EventTree* curEvent);
    void OccurEvent(const std::string& dataGuid, std::function<void()> ac);
    void CreateByInfo(Event::EventTree* etree);
    void ChooseInfo(InfoUI* info);
    void ClearMulInfos();
    void CreateEventByNode(Event::ETNode* node);
    void CreateRandEventByKey(const std::string& key);
    void CreateEventByKey(const std::string& key);
    void RefreshCurEvent(Event::EventTree* tree);
    void TestContinue();
    void SimulateRollResult();
    void AddTakeMisTip(const TakeMisPara& para);

    // --- end of a life
    void SetRestartButtonState(bool state);
    void ResetInfo();
    void CLearInfos();
    void OverCurEvent();
    void RebornPlayer();
    void RestartCurEve();
    void RestartRestEve();

    // --- operation area
    void ChangeOperationPart();
    void SetOrderHelp(int order);

    // --- what tests and the benchmark look at
    float CurNeedDis() const { return _curNeedDis; }
    void SetCurNeedDis(float value) { _curNeedDis = value; }
    float CostFatigueDistance() const { return _costFatigueDistance; }
    float TalkingInterval() const { return _rdTalkingInterval; }
    float ChangeWeatherDura() const { return _changeWeatherDura; }
    bool HasShowSandstormTipInfo() const { return hasShowSandstormTipInfo; }
    const std::vector<std::unique_ptr<BaseTravelItem>>& TravelItems() const { return _travelItems; }
    GroundUIGroup* Ground() const { return m_GroundUIGroup; }
    PlayerUI* Player() const { return m_PlayerPlayerUI; }
    Engine::GameObject* WeatherLayer(WeatherType type) const;
    Engine::GameObject* CurWeather() const;
    Engine::Canvas* CardCanvas() const { return m_InfoSViewCanvas; }
    Engine::Canvas* RimCanvas() const { return m_RimCanvas; }
    Engine::Canvas* AttrIntroductionPageCanvas() const { return m_AttrIntroductionPageCanvas; }
    bool IsShowOperation() const { return _isShowOperation; }
    bool HasFinishAc() const { return static_cast<bool>(_finishAc); }

    std::vector<CharacterUI*> Characters;
    std::vector<int> choosedOptionIndex;
    std::vector<InfoUI*> infos;
    std::vector<InfoUI*> mulInfos;
    std::vector<std::function<void()>> revertEventOverAc;

private:
    void RegisterKeys1To16();
    void RegisterButtons();
    void OnRestartClick();
    void OnReEventClick();
    void OnOverRestEveClick();
    void OnSettingClick();
    void OnHeadClick();
    void OnAttrIntroductionClick();
    void OnMissionClick();
    void OnContinueEventMessage(const std::any& payload);
    void OnOccurEventMessage(const std::any& payload);
    // The month banner's text while walking: "西行{0}，{1}" with the distance label.
    void SetMonthText(const std::string& text);
    std::string DistanceLabel() const;
    // The stand-in for the story of the area (and of the first event): a labelled panel with the outcomes.
    void OpenStoryStandIn(const std::string& title, const std::string& notice);
    void FinishStandInEvent();
    Engine::Task<> ContinueGoCor();
    Engine::Task<> CreateFirstEventCor();

    // Sub-panels
    EveAreaPartUIGroup* m_EveAreaPartUIGroup = nullptr;
    GroundUIGroup* m_GroundUIGroup = nullptr;
    AttrIntroductionPageUIGroup* m_AttrIntroductionPageUIGroup = nullptr;

    // Bound widgets
    Engine::GameObject* m_InfoSView = nullptr;
    Engine::Canvas* m_InfoSViewCanvas = nullptr;
    Engine::CanvasGroup* m_InfoSViewCanvasGroup = nullptr;
    Engine::RectTransform* m_InfoSViewContent = nullptr;
    Engine::GameObject* m_ChoicePart = nullptr;
    Engine::Button* m_RestButton = nullptr;
    Engine::Button* m_RestartButton = nullptr;
    Engine::Button* m_ReEventButton = nullptr;
    Engine::Text* m_ReEveInfoText = nullptr;
    Engine::Button* m_OverRestEveButton = nullptr;
    Engine::GameObject* m_EventTree = nullptr;
    Engine::RectTransform* m_PartnerPart = nullptr;
    PlayerUI* m_PlayerPlayerUI = nullptr;
    Engine::SkeletonFigure* m_PlayerSkeleton = nullptr;
    Engine::RectTransform* m_TravelItemPart = nullptr;
    Engine::GameObject* m_MiddleGround = nullptr;
    std::array<Engine::GameObject*, 5> m_WeatherLayers{};
    Engine::Canvas* m_RimCanvas = nullptr;
    Engine::Canvas* m_AttrIntroductionPageCanvas = nullptr;
    Engine::GameObject* m_ConfettiBlast = nullptr;
    AttrInfo* m_PietyInfoAttrInfo = nullptr;
    AttrInfo* m_IntelligenceInfoAttrInfo = nullptr;
    AttrInfo* m_FatigueInfoAttrInfo = nullptr;
    AttrInfo* m_WillpowerInfoAttrInfo = nullptr;
    Engine::Button* m_AttrIntroductionButton = nullptr;
    Engine::Image* m_HeadIconImage = nullptr;
    Engine::Button* m_HeadClickAreaButton = nullptr;
    Engine::Text* m_NameInfoText = nullptr;
    Engine::Button* m_SettingButton = nullptr;
    Engine::Animator* m_OperationAreaAnimator = nullptr;
    Engine::Button* m_ClickTipButton = nullptr;
    Engine::Button* m_MissionButton = nullptr;
    Engine::GameObject* m_MissionTip = nullptr;
    Engine::GameObject* m_TakeMisTip = nullptr;
    Engine::Button* m_BagButton = nullptr;
    Engine::Text* m_DistanceInfoText = nullptr;
    Engine::RectTransform* m_MonthBkg = nullptr;
    Engine::Text* m_MonthInfoText = nullptr;
    Engine::Animator* m_AreaPartAnimator = nullptr;
    Engine::Text* m_AreaNameText = nullptr;
    Engine::GameObject* m_TitlePart = nullptr;
    Engine::Text* m_PlayerTitleInfoText = nullptr;
    Engine::CanvasGroup* m_CanvasGroup = nullptr;

    // State
    InfoTitleUI* _infoTitleUI = nullptr;
    std::function<void()> _finishAc;
    Event::ETNode* _preNode = nullptr;
    bool _isShowOperation = false;
    std::vector<std::unique_ptr<BaseTravelItem>> _travelItems;
    Engine::Tween _monthAni;
    float _costFatigueDistance = 0;
    bool _isTravel = false;
    float _curNeedDis = 0;
    bool _isPauseTravel = false;
    float _rdTalkingInterval = kFirstTalkInterval;
    bool _isTalking = false;
    bool hasShowSandstormTipInfo = false;
    Engine::GameObject* _curWeather = nullptr;
    std::map<WeatherType, Engine::GameObject*> _totalWeather;
    float _changeWeatherDura = kWeatherInterval;
    // Counts the legs, so that a road item of an earlier leg is known as stale.
    int legSerial_ = 0;
    std::unique_ptr<Event::EventTreeController> eventTreeController_;
};

} // namespace Halvek
